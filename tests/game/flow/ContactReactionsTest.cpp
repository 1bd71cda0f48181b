// The contact reactions of the elements on direct calls of the handler with touch records
// between real bodies: targets, robot buttons and their cooldown on the game clock, nails,
// candles, springs, bellows, the switch lever, the hit speeds of the airship, gramophone, bonus
// body, nitro and power element, and the cutting of balloons.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/ShaderHandler.h"
#include "engine/sound/ScriptSound.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ContactScene.h"

namespace contact_reactions_test {

namespace {

using namespace element_type;

// Both values lie past the gate's hard and loud thresholds of -1.0 and 1.0.
constexpr float kHard = -2.0f;
constexpr float kSlide = 2.0f;

class ContactReactionsTest : public ContactSceneTest {
protected:
    // A still block element, static (value 0) or moving (1).
    M3DOMObject* Block(const char* name, int32_t type, float x, float y, float value = 1.0f) {
        return Build(MachineElement(name, type, {MachineObject(kContactBlock, value)}), name, x, y);
    }
};

TEST_F(ContactReactionsTest, TouchOfAnOwnerlessBodyIsAcceptedWithoutReaction) {
    M3DOMObject* catapult = Block("tmo_contact_catapult", kCatapult, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(catapult, nullptr);
    // This body is built from the catapult's own model but has no owning element. Touched either
    // way round, it is accepted and leaves the button unreleased.
    CPhysicsBody* ownerless = PhysicsWorld().AddBody(catapult->GetO(0)->GetModel(), nullptr, 0, nullptr, -1, 0);
    ASSERT_NE(ownerless, nullptr);
    EXPECT_EQ(Contact(Touch(ownerless, catapult->m_pBody, TagAt(catapult, "Button"))), 1);
    EXPECT_EQ(Contact(Touch(catapult->m_pBody, ownerless, TagAt(catapult, "Button"))), 1);
    EXPECT_EQ(catapult->m_fValF, 0.0f);
}

TEST_F(ContactReactionsTest, ElementTouchingItsTargetReportsItOnce) {
    M3DOMObject* mover = Block("tmo_mover", kFreeBodySmooth, 0.0f, 1.0f);
    M3DOMObject* target = Block("tmo_target", kStaticPartA, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(target, nullptr);
    mover->m_pTarget = target;
    const uint32_t before = Level().m_nGoalsReached;
    // The target is body A here with no approach or slide. Three touches still mark only the
    // mover, which holds m_pTarget, and raise the level's goal count by one, not three.
    for (int i = 0; i < 3; ++i)
        Contact(Touch(target->m_pBody, mover->m_pBody, CVector3(0.0f, 0.5f, 0.0f), 0.0f, 0.0f));
    EXPECT_EQ(mover->m_bTargetReached, 1);
    EXPECT_EQ(target->m_bTargetReached, 0);
    EXPECT_EQ(Level().m_nGoalsReached, before + 1);
}

TEST_F(ContactReactionsTest, RobotButtonSwitchesOncePerSecondOfGameClock) {
    M3DOMObject* robot = Block("tmo_contact_robot", kRobot, 0.0f, 0.0f, 0.0f);
    M3DOMObject* ball = Block("tmo_presser", kFreeBodySmooth, 0.0f, 0.3f);
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(Sound(RODAGame::kContactRobot), nullptr);
    const CVector3 button = TagAt(robot, "Button");
    // The total step time stands far ahead of the game clock, which the run's start reset.
    struct PressRow {
        double clock;
        float valF;
        bool playing;
    };
    // The first press at 0.5 switches on. Presses at 1.0 and 1.5 come no more than 1.0 after it
    // and change nothing. 1.51 is 1.01 later and switches off. 2.0 is only 0.49 after that. 2.6 is
    // 1.09 after 1.51 and switches on again. m_dTimer is left at 2.6, the clock of the last
    // switch.
    const PressRow rows[] = {{0.5, 1.0f, true},   {1.0, 1.0f, true},  {1.5, 1.0f, true},
                             {1.51, 0.0f, false}, {2.0, 0.0f, false}, {2.6, 1.0f, true}};
    for (const PressRow& row : rows) {
        SCOPED_TRACE(row.clock);
        SetClocks(row.clock, 1000.0);
        // Every press uses an approach of -0.5 and no slide, and the handler accepts each one
        // whether or not it switches.
        EXPECT_EQ(Contact(Touch(ball->m_pBody, robot->m_pBody, button, -0.5f, 0.0f)), 1);
        EXPECT_EQ(robot->m_fValF, row.valF);
        // m_nSortKey is other than -1 exactly in the rows where the robot's sound is expected to
        // play.
        EXPECT_EQ(robot->m_nSortKey != -1, row.playing);
        EXPECT_EQ(PlayingVoices(RODAGame::kContactRobot), row.playing ? 1 : 0);
    }
    EXPECT_DOUBLE_EQ(robot->m_dTimer, 2.6);
}

TEST_F(ContactReactionsTest, RobotButtonNeedsAPressNearIt) {
    M3DOMObject* robot = Block("tmo_contact_robot", kRobot, 0.0f, 0.0f, 0.0f);
    M3DOMObject* ball = Block("tmo_presser", kFreeBodySmooth, 0.0f, 0.3f);
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(ball, nullptr);
    SetClocks(5.0);
    const CVector3 button = TagAt(robot, "Button");
    // Not moving in, and too far from the button.
    Contact(Touch(ball->m_pBody, robot->m_pBody, button, -0.01f, kSlide));
    // An approach of -0.01 at the button is too weak, and a hard press 0.09 off the button is too
    // far. The press on the robot's side below succeeds with -0.02 at 0.08 off, so both limits lie
    // between these values.
    Contact(Touch(ball->m_pBody, robot->m_pBody, Offset(button, 0.09f, 0.0f), kHard, kSlide));
    EXPECT_EQ(robot->m_fValF, 0.0f);
    // The robot on the moving side is pressed too.
    Contact(Touch(robot->m_pBody, ball->m_pBody, Offset(button, 0.08f, 0.0f), -0.02f, 0.0f));
    EXPECT_EQ(robot->m_fValF, 1.0f);
}

TEST_F(ContactReactionsTest, NailPiercesBalloonNearItsPointByItsKind) {
    struct NailRow {
        const char* nail;
        float distance;
        bool nailMoves;  // the nail on body A, the balloon on body B
        bool bursts;
    };
    // The reach is measured from the "Pike" tag along x. It falls between 0.13 and 0.15 for a
    // hammer nail and between 0.04 and 0.06 for a board nail. A board nail at 0.13 shows that its
    // shorter reach holds when it moves too. Either side of the touch can hold the nail.
    const NailRow rows[] = {
        {"tmo_hammer_nail", 0.13f, false, true}, {"tmo_hammer_nail", 0.15f, false, false},
        {"tmo_board_nail", 0.04f, false, true},  {"tmo_board_nail", 0.06f, false, false},
        {"tmo_hammer_nail", 0.13f, true, true},  {"tmo_board_nail", 0.06f, true, false},
        {"tmo_board_nail", 0.04f, true, true},   {"tmo_board_nail", 0.13f, true, false},
    };
    int index = 0;
    for (const NailRow& row : rows) {
        SCOPED_TRACE(std::string(row.nail) + " at " + std::to_string(row.distance) + (row.nailMoves ? " moving" : ""));
        const std::string nailName = row.nail + std::to_string(index);
        const std::string balloonName = "tmo_contact_balloon" + std::to_string(index);
        ++index;
        M3DOMObject* nail = Block(nailName.c_str(), kStaticPartA, 0.0f, 0.0f, 0.0f);
        M3DOMObject* balloon = Block(balloonName.c_str(), kBalloon, 0.5f, 0.0f);
        ASSERT_NE(nail, nullptr);
        ASSERT_NE(balloon, nullptr);
        const CVector3 at = Offset(TagAt(nail, "Pike"), row.distance, 0.0f);
        if (row.nailMoves)
            Contact(Touch(nail->m_pBody, balloon->m_pBody, at));
        else
            Contact(Touch(balloon->m_pBody, nail->m_pBody, at));
        // A burst shows as m_nValN set to 1 on the balloon.
        EXPECT_EQ(balloon->m_nValN, row.bursts ? 1 : 0);
    }
}

TEST_F(ContactReactionsTest, BurningCandleTouchedNearItsFlameGoesOut) {
    struct CandleRow {
        float distance;
        bool candleMoves;
        bool goesOut;
    };
    const CandleRow rows[] = {{0.06f, false, true}, {0.08f, false, false}, {0.06f, true, true}, {0.08f, true, false}};
    int index = 0;
    for (const CandleRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.distance) + (row.candleMoves ? " moving" : ""));
        const std::string name = "tmo_candle_" + std::to_string(index++);
        M3DOMObject* candle =
            Build(MachineElement(name.c_str(), kStaticPartA,
                                 {MachineObject(kContactBlock, 1.0f), MachineObject(kMachineWheel, 5.0f)}),
                  name.c_str(), 0.0f, 0.0f);
        M3DOMObject* other = Block(("tmo_toucher" + name).c_str(), kStaticPartA, 1.0f, 0.0f, 0.0f);
        ASSERT_NE(candle, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(candle->GetConnection(kFlameHolderKind, 0), nullptr);
        // The candle starts with a value of 1, and the test reads a value of 0 as gone out.
        candle->m_fValF = 1.0f;
        // The touch lies below the flame holder point by the row's distance. It goes out at 0.06
        // and not at 0.08, with the candle on either side.
        const CVector3 at = Offset(candle->GetConnection(kFlameHolderKind, 0)->m_vWorldPos, 0.0f, -row.distance);
        if (row.candleMoves)
            Contact(Touch(candle->m_pBody, other->m_pBody, at, 0.0f, 0.0f));
        else
            Contact(Touch(other->m_pBody, candle->m_pBody, at, 0.0f, 0.0f));
        EXPECT_EQ(candle->m_fValF, row.goesOut ? 0.0f : 1.0f);
    }
}

TEST_F(ContactReactionsTest, SpringThrowsWhatLandsOnIt) {
    struct SpringRow {
        const char* what;
        float springY;
        bool bodyRemoved;
        bool throws;
    };
    // The box stands at (0.1, 0.2).
    const SpringRow rows[] = {
        {"landing on it", 0.0f, false, true},
        {"touching it from below", 0.5f, false, false},
        {"taken out of the world", 0.0f, true, false},
    };
    int index = 0;
    for (const SpringRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string suffix = std::to_string(index++);
        M3DOMObject* spring = Block(("tmo_spring" + suffix).c_str(), kSingleSwing, 0.0f, row.springY, 0.0f);
        M3DOMObject* box = Block(("tmo_box" + suffix).c_str(), kFreeBodySmooth, 0.1f, 0.2f);
        ASSERT_NE(spring, nullptr);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(Sound(RODAGame::kContactSpring), nullptr);
        Sound(RODAGame::kContactSpring)->Stop(-1);
        // The record is built before the body is removed, so it still names that body afterwards.
        const PhysicsContactInfo touch = Touch(box->m_pBody, spring->m_pBody, CVector3(0.05f, 0.1f, 0.0f));
        if (row.bodyRemoved) {
            PhysicsWorld().RemoveBody(box->m_pBody);
            // Removing the body strips its shapes. The throw then leaves the box still, and the
            // handler still returns 1.
            ASSERT_EQ(box->m_pBody->HasShapes(), 0);
        }
        // m_dTimer is expected to record 3.25, the game clock, not the 900 of the step time.
        SetClocks(3.25, 900.0);
        EXPECT_EQ(Contact(touch), 1);
        CVector3 velocity(0.0f, 0.0f, 0.0f);
        box->m_pBody->GetLinearVelocity(&velocity);
        // 20 times the way from the spring to the box.
        EXPECT_NEAR(velocity.x, row.throws ? 20.0f * 0.1f : 0.0f, 1e-4f);
        EXPECT_NEAR(velocity.y, row.throws ? 20.0f * 0.2f : 0.0f, 1e-4f);
        EXPECT_EQ(velocity.z, 0.0f);
        EXPECT_EQ(spring->m_fValF, row.throws ? 1.0f : 0.0f);
        EXPECT_DOUBLE_EQ(spring->m_dTimer, row.throws ? 3.25 : 0.0);
        EXPECT_EQ(PlayingVoices(RODAGame::kContactSpring), row.throws ? 1 : 0);
    }
}

TEST_F(ContactReactionsTest, BellowsLeverStruckFromAboveStartsTheBellows) {
    struct BellowsRow {
        float normalY;
        bool starts;
    };
    // A normal of 0.95 upward counts as struck from above and 0.9 does not, so the limit lies
    // between them.
    const BellowsRow rows[] = {{0.95f, true}, {0.9f, false}};
    int index = 0;
    for (const BellowsRow& row : rows) {
        SCOPED_TRACE(row.normalY);
        const std::string name = "tmo_wind_bellows" + std::to_string(index);
        const std::string lever = "tmo_wind_bellows_lever" + std::to_string(index);
        ++index;
        M3DOMObject* bellows =
            Build(MachineElement(name.c_str(), kBellows, {MachineObject(kContactBlock, 0.0f)},
                                 MachinePart(lever.c_str(), 0.0f, 0.3f, {MachineObject(kContactBlock, 0.5f)})),
                  name.c_str(), 0.0f, 0.0f);
        M3DOMObject* hammer = Block(("tmo_hammer" + name).c_str(), kFreeBodySmooth, 0.0f, 1.0f);
        ASSERT_NE(bellows, nullptr);
        ASSERT_NE(hammer, nullptr);
        M3DOMObject* part = bellows->GetChild(0);
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->m_pBody, nullptr);
        ConnectionPoint* wind = bellows->GetConnection(kWindPointKind, 0);
        ASSERT_NE(wind, nullptr);
        // With a goal set, m_bGoalReached can show that the start counted as reaching it.
        bellows->m_nGoal = 1;
        // Starting the bellows copies this lever angle into the lever part's m_fValF, and the
        // start also sets the wind point's value to 5.
        part->m_vRot.z = 0.3f;
        if (Sound(RODAGame::kContactBellow))
            Sound(RODAGame::kContactBellow)->Stop(-1);
        PhysicsContactInfo touch = Touch(hammer->m_pBody, part->m_pBody, CVector3(0.0f, 0.4f, 0.0f));
        // Touch's own normal is replaced, so only the row's normal decides the outcome.
        touch.vNormal = CVector3(0.0f, row.normalY, 0.0f);
        Contact(touch);
        EXPECT_EQ(bellows->m_fValF, row.starts ? 1.0f : 0.0f);
        EXPECT_EQ(wind->m_fValue, row.starts ? 5.0f : 0.0f);
        EXPECT_EQ(part->m_fValF, row.starts ? 0.3f : 0.0f);
        EXPECT_EQ(bellows->m_bGoalReached, row.starts ? 1 : 0);
        EXPECT_EQ(PlayingVoices(RODAGame::kContactBellow), row.starts ? 1 : 0);
    }
}

TEST_F(ContactReactionsTest, ThrownSwitchLeverSpringsBackWithItsSoundOnce) {
    M3DOMObject* lever = Block("tmo_power_switch_lever_struck", kStaticPartA, 0.0f, 0.0f, 0.0f);
    M3DOMObject* ball = Block("tmo_ball_light", kFreeBodySmooth, 0.0f, 0.3f);
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(ball, nullptr);
    // With the lever unturned, a touch gives no spring-back.
    Contact(Touch(ball->m_pBody, lever->m_pBody, CVector3(0.0f, 0.1f, 0.0f), 0.0f, 0.0f));
    EXPECT_EQ(lever->m_vAngularVelocity.x, 0.0f);
    lever->m_vRot.x = 1.0f;
    Contact(Touch(ball->m_pBody, lever->m_pBody, CVector3(0.0f, 0.1f, 0.0f), 0.0f, 0.0f));
    // Once m_vRot.x is 1, the next touch sends the lever back at -10, marks m_nValN and plays the
    // switch sound. A third touch adds no second voice.
    EXPECT_EQ(lever->m_vAngularVelocity.x, -10.0f);
    EXPECT_EQ(lever->m_nValN, 1);
    EXPECT_EQ(PlayingVoices(RODAGame::kContactPowerSwitch), 1);
    Contact(Touch(ball->m_pBody, lever->m_pBody, CVector3(0.0f, 0.1f, 0.0f), 0.0f, 0.0f));
    ASSERT_NE(Sound(RODAGame::kContactPowerSwitch), nullptr);
    EXPECT_EQ(Sound(RODAGame::kContactPowerSwitch)->m_Voices.size(), 1u);
}

// Each element hit by a body moving at the hit speed, and just below it.
class HitSpeedTest : public ContactReactionsTest {
protected:
    // The element hit at speed by a plain block: the handler's result.
    int HitAt(M3DOMObject* element, float speed, bool elementMoves = false) {
        // Each call builds a new mover with a unique name, 2 above the element.
        M3DOMObject* mover = Block(("tmo_mover" + std::to_string(m_nMovers++)).c_str(), kStaticPartB, 0.0f, 2.0f);
        // -1 stands apart from the handler's expected 1, so a failed build shows up in the
        // callers' checks.
        if (!mover || !element || !element->m_pBody)
            return -1;
        // An approach of -0.6 and a slide of 0.5 pass the gate's -0.5 and 0.15 limits, so only the
        // speed decides the outcome.
        PhysicsContactInfo touch =
            elementMoves ? Touch(element->m_pBody, mover->m_pBody, CVector3(0.0f, 1.0f, 0.0f), -0.6f, 0.5f)
                         : Touch(mover->m_pBody, element->m_pBody, CVector3(0.0f, 1.0f, 0.0f), -0.6f, 0.5f);
        // Each side carries half the speed, downward, and the two halves add up to speed.
        touch.vVelocityA = CVector3(0.0f, -speed * 0.5f, 0.0f);
        touch.vVelocityB = CVector3(0.0f, -speed * 0.5f, 0.0f);
        return Contact(touch);
    }
    int m_nMovers = 0;
};

TEST_F(HitSpeedTest, AirshipSwitchesAboveThree) {
    M3DOMObject* airship = Block("tmo_contact_airship", kAirship, 0.0f, 0.0f);
    ASSERT_NE(airship, nullptr);
    SetClocks(2.0, 500.0);
    // Exactly 3.0 leaves the airship as it was. 3.01 switches it, stores the clock of 2.0 in
    // m_dTimer, sets a sort key and plays its sound.
    EXPECT_EQ(HitAt(airship, 3.0f), 1);
    EXPECT_EQ(airship->m_fValF, 0.0f);
    EXPECT_EQ(HitAt(airship, 3.01f), 1);
    EXPECT_EQ(airship->m_fValF, 1.0f);
    EXPECT_DOUBLE_EQ(airship->m_dTimer, 2.0);
    EXPECT_NE(airship->m_nSortKey, -1);
    EXPECT_EQ(PlayingVoices(RODAGame::kContactAirship), 1);
}

TEST_F(HitSpeedTest, GramophoneLiftsItsArmAboveThree) {
    M3DOMObject* gramophone =
        Build(MachineElement("tmo_gramophone", kGramophone, {MachineObject(kContactBlock, 0.0f)},
                             MachinePart("tmo_gramophone_arm", 0.0f, 0.2f, {MachineObject(kMachineWheel, 5.0f)})),
              "tmo_gramophone", 0.0f, 0.0f);
    ASSERT_NE(gramophone, nullptr);
    ASSERT_NE(gramophone->GetChild(0), nullptr);
    C3DObject* arm = gramophone->GetChild(0)->GetO(0);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(HitAt(gramophone, 3.0f), 1);
    EXPECT_EQ(gramophone->m_nValN, 0);
    // The gramophone moving at 3.01 reacts too, turning its arm's own rotation to -0.2.
    EXPECT_EQ(HitAt(gramophone, 3.01f, true), 1);
    EXPECT_EQ(gramophone->m_nValN, 1);
    EXPECT_EQ(arm->m_vOwnRot.x, -0.2f);
}

TEST_F(HitSpeedTest, BonusBodyReachesItsGoalAboveFiveOncePerSecond) {
    M3DOMObject* bonus = Block("tmo_bonus", kFreeBodyPlain, 0.0f, 0.0f);
    ASSERT_NE(bonus, nullptr);
    bonus->m_nGoal = 1;
    SetClocks(4.0);
    EXPECT_EQ(HitAt(bonus, 5.0f), 1);
    EXPECT_EQ(bonus->m_bGoalReached, 0);
    EXPECT_EQ(PlayingVoices(RODAGame::kContactBonusBird), 0);
    EXPECT_EQ(HitAt(bonus, 5.01f), 1);
    EXPECT_EQ(bonus->m_bGoalReached, 1);
    EXPECT_DOUBLE_EQ(bonus->m_dTimer, 4.0);
    EXPECT_EQ(PlayingVoices(RODAGame::kContactBonusBird), 1);
    // Half a second after the goal, a faster hit adds no second bird voice.
    SetClocks(4.5);
    HitAt(bonus, 6.0f);
    EXPECT_EQ(Sound(RODAGame::kContactBonusBird)->m_Voices.size(), 1u);
}

TEST_F(HitSpeedTest, NitroFiresAboveFour) {
    M3DOMObject* nitro = Block("tmo_nitro_block", kNitro, 0.0f, 0.0f);
    ASSERT_NE(nitro, nullptr);
    EXPECT_EQ(HitAt(nitro, 4.0f), 1);
    EXPECT_EQ(nitro->m_nValN, 0);
    // Exactly 4.0 leaves the nitro unfired. 4.01 fires it, here with the nitro as the moving body.
    EXPECT_EQ(HitAt(nitro, 4.01f, true), 1);
    EXPECT_EQ(nitro->m_nValN, 1);
}

TEST_F(HitSpeedTest, PowerElementStepsOnceAboveAQuarterAndSoundsOnTheSecondBodyOnly) {
    // The first object is a contact block and the other five are wheels. Object 5, the last, is
    // the one expected to turn green.
    std::vector<MachineObjectText> objects(6, MachineObject(kContactBlock, 0.0f));
    for (size_t i = 1; i < objects.size(); ++i)
        objects[i] = MachineObject(kMachineWheel, 5.0f);
    M3DOMObject* hit =
        Build(MachineElement("tmo_power_element_hit", kPowerElement, objects), "tmo_power_element_hit", 0.0f, 0.0f);
    M3DOMObject* moving = Build(MachineElement("tmo_power_element_moving", kPowerElement, objects),
                                "tmo_power_element_moving", 3.0f, 0.0f);
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(moving, nullptr);
    hit->m_nGoal = 1;
    // Both sort keys start at 0, so a step shows as the key going to 1.
    hit->m_nSortKey = 0;
    moving->m_nSortKey = 0;
    ASSERT_NE(hit->GetO(5), nullptr);

    // Exactly 0.25 is not above a quarter, so nothing steps.
    EXPECT_EQ(HitAt(hit, 0.25f), 1);
    EXPECT_EQ(hit->m_nValN, 0);
    EXPECT_EQ(HitAt(moving, 0.26f, true), 1);
    EXPECT_EQ(moving->m_nValN, 1);
    // The moving element steps at 0.26 but plays no push button sound. Only the hit side sounds.
    EXPECT_EQ(PlayingVoices(RODAGame::kContactPushButton), 0);

    EXPECT_EQ(HitAt(hit, 0.26f), 1);
    EXPECT_EQ(hit->m_nValN, 1);
    EXPECT_EQ(hit->m_nSortKey, 1);
    EXPECT_EQ(hit->m_bGoalReached, 1);
    const CShader* green = m_game->m_pShaderHandler->GetShader("green");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(hit->GetO(5)->m_pShader, green);
    EXPECT_EQ(PlayingVoices(RODAGame::kContactPushButton), 1);
    // Latched until something undoes it.
    EXPECT_EQ(HitAt(hit, 1.0f), 1);
    EXPECT_EQ(hit->m_nValN, 1);
}

TEST_F(ContactReactionsTest, BoltOrScissorsCutBalloonAtTheirCutTagAndPassThrough) {
    struct CutRow {
        const char* cutter;
        const char* model;
        const char* tag;
        bool cutterMoves;
        float offset;
        int result;
    };
    // A return of 0 goes with a cut balloon and 1 with an intact one. A bolt cuts at 0.05 from its
    // "Cut" tag, with the bolt on either side, and not at 0.1. Scissors use "Cut01" and cut only
    // as body B.
    const CutRow rows[] = {
        {"tmo_rope_crossbow_arrow", kContactBolt, "Cut", false, 0.05f, 0},
        {"tmo_rope_crossbow_arrow", kContactBolt, "Cut", true, 0.05f, 0},
        {"tmo_rope_crossbow_arrow", kContactBolt, "Cut", false, 0.1f, 1},
        {"tmo_rope_scissors_blade", kContactBlade, "Cut01", false, 0.05f, 0},
        {"tmo_rope_scissors_blade", kContactBlade, "Cut01", false, 0.1f, 1},
        // Scissors on the moving side cut nothing.
        {"tmo_rope_scissors_blade", kContactBlade, "Cut01", true, 0.05f, 1},
    };
    int index = 0;
    for (const CutRow& row : rows) {
        SCOPED_TRACE(std::string(row.cutter) + (row.cutterMoves ? " moving" : "") + " " + std::to_string(row.offset));
        const std::string cutterName = row.cutter + std::to_string(index);
        const std::string balloonName = "tmo_contact_balloon" + std::to_string(index);
        ++index;
        M3DOMObject* cutter = Build(MachineElement(cutterName.c_str(), kStaticPartA, {MachineObject(row.model, 1.0f)}),
                                    cutterName.c_str(), 0.0f, 0.0f);
        M3DOMObject* balloon = Block(balloonName.c_str(), kBalloon, 1.0f, 0.0f);
        ASSERT_NE(cutter, nullptr);
        ASSERT_NE(balloon, nullptr);
        // Slow and without approach: only the bolt's special pair passes the gate.
        const CVector3 at = Offset(TagAt(cutter, row.tag), row.offset, 0.0f);
        const int result = row.cutterMoves ? Contact(Touch(cutter->m_pBody, balloon->m_pBody, at, kHard, 0.5f))
                                           : Contact(Touch(balloon->m_pBody, cutter->m_pBody, at, kHard, 0.5f));
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(balloon->m_nValN, row.result == 0 ? 1 : 0);
    }
}

TEST_F(ContactReactionsTest, MissingTagsChildrenAndPointsDoNothing) {
    // Plank models carry no tags and no points.
    M3DOMObject* robot =
        Build(MachineElement("tmo_contact_robot", kRobot, {MachineObject(kMachinePlank, 0.0f)}), "tmo_contact_robot", 0.0f,
              0.0f);
    M3DOMObject* balloon = Block("tmo_contact_balloon", kBalloon, 0.0f, 1.0f);
    M3DOMObject* nail = Build(MachineElement("tmo_board_nail", kStaticPartA, {MachineObject(kMachinePlank, 0.0f)}),
                              "tmo_board_nail", 0.0f, -1.0f);
    M3DOMObject* bolt =
        Build(MachineElement("tmo_rope_crossbow_arrow_bare", kStaticPartA, {MachineObject(kMachinePlank, 0.0f)}),
              "tmo_rope_crossbow_arrow_bare", 0.0f, -2.0f);
    M3DOMObject* candle = Build(MachineElement("tmo_candle_plain", kStaticPartA, {MachineObject(kMachinePlank, 0.0f)}),
                                "tmo_candle_plain", 0.0f, -3.0f);
    // This gramophone is built without an arm child.
    M3DOMObject* gramophone = Block("tmo_gramophone", kGramophone, 2.0f, 0.0f, 0.0f);
    ASSERT_TRUE(robot && balloon && nail && bolt && candle && gramophone);
    candle->m_fValF = 1.0f;
    const CVector3 at(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Contact(Touch(balloon->m_pBody, robot->m_pBody, at)), 1);
    EXPECT_EQ(Contact(Touch(balloon->m_pBody, nail->m_pBody, at)), 1);
    EXPECT_EQ(Contact(Touch(balloon->m_pBody, bolt->m_pBody, at)), 1);
    EXPECT_EQ(Contact(Touch(balloon->m_pBody, candle->m_pBody, at)), 1);
    PhysicsContactInfo hit = Touch(balloon->m_pBody, gramophone->m_pBody, at);
    // A downward 4 on body A alone is above the 3.0 at which a gramophone with an arm lifts it.
    hit.vVelocityA = CVector3(0.0f, -4.0f, 0.0f);
    EXPECT_EQ(Contact(hit), 1);
    EXPECT_EQ(robot->m_fValF, 0.0f);
    EXPECT_EQ(balloon->m_nValN, 0);
    EXPECT_EQ(candle->m_fValF, 1.0f);
    EXPECT_EQ(gramophone->m_nValN, 0);
}

}  // namespace

}  // namespace contact_reactions_test
