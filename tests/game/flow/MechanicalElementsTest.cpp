// The mechanical cases of the per-element pass on the machine scene, real ODE and OpenAL Soft's
// null output: goal bodies, the catapult, the push button, the swing and a spring hit after a
// long time, the crossbow, the cannon, the rocket, and the lift of the balloon and the airship.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/graphics/ParticleSystem.h"
#include "game/app/Game.h"
#include "game/files/ExperimentBody.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/MechanicalScene.h"
#include "tests/support/TestElements.h"

namespace mechanical_elements_test {

using namespace element_type;

namespace {

constexpr float kStill = 0.0f;

CVector3 VelocityOf(const CPhysicsBody* body) {
    CVector3 v(NAN, NAN, NAN);
    body->GetLinearVelocity(&v);
    return v;
}

struct GoalBodyCase {
    const char* name;
    int id;
    const char* tag;
    float offset;  // from the tag, along x
    bool reports;

    friend void PrintTo(const GoalBodyCase& c, std::ostream* out) { *out << c.name; }
};

const GoalBodyCase kGoalBodyCases[] = {
    {"CatchNear", kGoalBodyCatch, "Catch", 0.05f, true},
    {"CatchFar", kGoalBodyCatch, "Catch", 0.15f, false},
    {"TestNear", kGoalBodyTest, "Test", -0.09f, true},
    {"TestFar", kGoalBodyTest, "Test", 0.11f, false},
};

class GoalBodyTest : public MechanicalSceneTest, public ::testing::WithParamInterface<GoalBodyCase> {};

// Without gravity nothing moves: a ball closer than 0.1 to the tag reports the goal body's
// goal, one farther does not.
TEST_P(GoalBodyTest, ReportsOnlyABallCloserThanATenth) {
    const GoalBodyCase& c = GetParam();
    DefineBall();
    DefineUnreachedGoal();
    DefineElements(MachineElement("tmo_pass_goal_body", c.id, {MachineObject(kMachineTagged, kStill)}));
    const float tagY = c.id == kGoalBodyCatch ? 0.3f : -0.3f;
    Place(PlacedAt("tmo_pass_goal_body", 0.0f, 1.0f, {"GOAL 1"}) +
          PlacedAt(kPassBallName, c.offset, 1.0f + tagY) + PlacedAt(kUnreachedGoalName, 5.0f, 3.0f, {"GOAL 1"}));
    Level().m_nGravity = CExperimentBody::kGravityNone;
    StartRun();
    Steps(5);
    EXPECT_EQ(Placed(0)->m_bGoalReached, c.reports ? 1 : 0);
    EXPECT_EQ(Level().m_nGoalsReached, c.reports ? 1u : 0u);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Table, GoalBodyTest, ::testing::ValuesIn(kGoalBodyCases),
                         [](const ::testing::TestParamInfo<GoalBodyCase>& info) { return std::string(info.param.name); });

class CatapultTest : public MechanicalSceneTest, public ::testing::WithParamInterface<bool> {};

// The catapult let go flings the ball on its sling upwards, its arm swinging to the side it
// faces; it reports its goal and plays its sound once.
TEST_P(CatapultTest, FlingsTheBallOnItsSling) {
    const bool flipped = GetParam();
    DefineCatapult();
    DefineBall();
    DefineUnreachedGoal();
    const float side = flipped ? 1.0f : -1.0f;
    Place(PlacedAt(kCatapultName, 0.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kPassBallName, 0.2f * side, 1.421f) +
          PlacedAt(kUnreachedGoalName, 5.0f, 3.0f, {"GOAL 1"}));
    if (flipped)
        Flip(Placed(0));
    StartRun();
    Steps(20);
    M3DOMObject* catapult = Placed(0);
    const CPhysicsBody* ball = Placed(1)->m_pBody;
    const float resting = BodyPosition(ball).y;
    EXPECT_EQ(catapult->GetChild(0)->m_pBody->m_bStatic, 1) << "held until let go";
    const int sounds = VoicesOf("SOUND_FX_CATAPULT");
    SwitchOnNow(catapult);
    Steps(1);
    EXPECT_EQ(catapult->m_fValF, 2.0f);
    EXPECT_EQ(catapult->m_bGoalReached, 1);
    EXPECT_EQ(VoicesOf("SOUND_FX_CATAPULT"), sounds + 1);
    EXPECT_EQ(catapult->GetChild(0)->m_pBody->m_bStatic, 0);
    // The arm swings to its side and back onto its stop; the ball leaves the sling upwards.
    float highest = resting;
    float fastestUp = 0.0f;
    float armTurn = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        highest = std::fmax(highest, BodyPosition(ball).y);
        fastestUp = std::fmax(fastestUp, VelocityOf(ball).y);
        const float turn = catapult->GetChild(0)->m_pBody->GetAngleZ();
        if (std::fabs(turn) > std::fabs(armTurn))
            armTurn = turn;
    }
    // The sling's body is heavy for its throw: the fixture's ball leaves it at 0.3 per second.
    EXPECT_GT(fastestUp, 0.2f);
    EXPECT_GT(highest, resting + 0.005f);
    EXPECT_GT(std::fabs(armTurn), 0.01f);
    EXPECT_EQ(armTurn < 0.0f, !flipped) << armTurn;
    EXPECT_EQ(VoicesOf("SOUND_FX_CATAPULT"), sounds + 1);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(BothSides, CatapultTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Flipped" : "Plain"; });

// The button's lever counts as pressed while it lies within 0.01 of its rest: the goal is
// reported while pressed, and each press plays the sound once.
TEST_F(MechanicalSceneTest, PushButtonReportsWhilePressedAndSoundsOncePerPress) {
    DefinePushButton();
    DefineUnreachedGoal();
    Place(PlacedAt(kPushButtonName, 0.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kUnreachedGoalName, 5.0f, 3.0f, {"GOAL 1"}));
    StartRun();
    M3DOMObject* button = Placed(0);
    M3DOMObject* lever = button->GetChild(0);
    ASSERT_EQ(lever->m_bRotRel, 0);
    const int before = VoicesOf("SOUND_FX_PUSH_BUTTON");
    // The lever's turn as the read-back would write it, step by step.
    struct Turn {
        float angle;
        int latched;
        int sounds;
    };
    const Turn kTurns[] = {{0.2f, 0, 0}, {0.0f, 1, 1}, {-0.005f, 1, 1}, {0.2f, 0, 1}, {0.01f, 1, 2}, {-0.3f, 0, 2}};
    bool reported = false;
    for (const Turn& turn : kTurns) {
        SCOPED_TRACE(turn.angle);
        lever->m_vRot.z = turn.angle;
        Steps(1);
        EXPECT_EQ(lever->m_nValN, turn.latched);
        EXPECT_EQ(VoicesOf("SOUND_FX_PUSH_BUTTON"), before + turn.sounds);
        reported = reported || turn.latched;
        EXPECT_EQ(button->m_bGoalReached, reported ? 1 : 0);
    }
    StopRun();
}

// The single swing shows sin(30 t) x 0.5 between its frames 0 and 1 and ends at frame 0 once
// 30 t reaches pi.
TEST_F(MechanicalSceneTest, TheSwingEndsAfterPiOverThirtySecondsAtFrameZero) {
    DefineSwing();
    Place(PlacedAt(kSwingName, 0.0f, 1.0f));
    StartRun();
    M3DOMObject* swing = Placed(0);
    SwitchOnNow(swing);
    const double start = swing->m_dTimer;
    const C3DObject* look = swing->GetO(0);
    int steps = 0;
    while (swing->m_fValF == 1.0f && steps < 100) {
        Steps(1);
        ++steps;
        if (swing->m_fValF == 1.0f) {
            EXPECT_EQ(look->m_nFrameA, 0u);
            EXPECT_EQ(look->m_nFrameB, 1u);
            EXPECT_NEAR(look->m_fFrameBlend, std::sin(30.0 * (Now() - start)) * 0.5, 1e-6);
        }
    }
    EXPECT_EQ(swing->m_fValF, 2.0f);
    EXPECT_EQ(look->m_fFrameBlend, 0.0f);
    EXPECT_EQ(steps, static_cast<int>(std::ceil(std::numbers::pi / 30.0 / 0.01)));
    StopRun();
}

// A spring (a single swing) hit by a falling ball after the program has run for half a minute: its
// timer is on the game clock, which the run's start set to 0, so it swings once, for pi / 30 s.
TEST_F(MechanicalSceneTest, ASpringHitAfterALongTimeSwingsOnce) {
    DefineSwing();
    DefineBall();
    Place(PlacedAt(kSwingName, 0.0f, 1.0f) + PlacedAt(kPassBallName, 0.0f, 1.6f));
    Steps(3000);
    StartRun();
    M3DOMObject* spring = Placed(0);
    const CPhysicsBody* ball = Placed(1)->m_pBody;
    int steps = 0;
    // What the contact handler does when the ball lands on the spring: the spring switched on
    // the game clock.
    while (BodyPosition(ball).y > 1.0f + kMachineBlockHalf + test_elements::kBallRadius + 0.01f && steps < 200) {
        Steps(1);
        ++steps;
    }
    ASSERT_LT(steps, 200) << "the ball landed";
    SwitchOnNow(spring);
    int swinging = 0;
    while (spring->m_fValF == 1.0f && swinging < 1000) {
        Steps(1);
        ++swinging;
    }
    EXPECT_EQ(swinging, static_cast<int>(std::ceil(std::numbers::pi / 30.0 / 0.01)));
    EXPECT_EQ(spring->GetO(0)->m_fFrameBlend, 0.0f);
    StopRun();
}

// The crossbow triggered shoots its bolt at (20 dx, dy, 0) along its aim, reports and sounds.
TEST_F(MechanicalSceneTest, TheCrossbowsBoltFliesAfterItsTrigger) {
    DefineCrossbow();
    DefineUnreachedGoal();
    Place(PlacedAt(kCrossbowName, 0.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kUnreachedGoalName, 5.0f, 3.0f, {"GOAL 1"}));
    StartRun();
    M3DOMObject* crossbow = Placed(0);
    const CPhysicsBody* bolt = crossbow->GetChild(0)->m_pBody;
    Steps(10);
    EXPECT_EQ(bolt->m_bStatic, 1) << "waits for its trigger";
    const CVector3 aim = crossbow->FindTag("Direction")->m_vWorldDir;
    ASSERT_GT(std::fabs(aim.x), 0.5f);
    const CVector3 start = BodyPosition(bolt);
    const int sounds = VoicesOf("SOUND_FX_CROSSBOW");
    crossbow->m_nValN = 1;
    Steps(1);
    EXPECT_EQ(crossbow->m_nValN, 2);
    EXPECT_EQ(crossbow->m_dTimer, Now());
    EXPECT_EQ(crossbow->m_bGoalReached, 1);
    EXPECT_EQ(VoicesOf("SOUND_FX_CROSSBOW"), sounds + 1);
    EXPECT_EQ(bolt->m_bStatic, 0);
    EXPECT_NEAR(VelocityOf(bolt).x, 20.0f * aim.x, 0.5f);
    Steps(10);
    EXPECT_NEAR(BodyPosition(bolt).x - start.x, 20.0f * aim.x * 0.11f, 0.5f);
    StopRun();
}

// The cannon fires 3 s after its fuse was lit: its ball rolls to the muzzle, 0.8 along the
// barrel's aim, and only there becomes a moving body, fired along the cannon's aim.
TEST_F(MechanicalSceneTest, TheCannonFiresThreeSecondsAfterItsFuseAndLaunchesAtTheMuzzle) {
    DefineCannon();
    DefineUnreachedGoal();
    Place(PlacedAt(kCannonName, 0.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kUnreachedGoalName, 5.0f, 3.0f, {"GOAL 1"}));
    StartRun();
    M3DOMObject* cannon = Placed(0);
    M3DOMObject* ball = cannon->GetChild(1);
    const CPhysicsBody* body = ball->m_pBody;
    SwitchOnNow(cannon);
    const int sounds = VoicesOf("SOUND_FX_CANNON");
    Steps(299);
    EXPECT_EQ(cannon->m_fValF, 1.0f) << "the fuse still burns";
    Steps(2);
    ASSERT_EQ(cannon->m_fValF, 2.0f);
    EXPECT_EQ(cannon->m_bGoalReached, 1);
    EXPECT_EQ(VoicesOf("SOUND_FX_CANNON"), sounds + 1);
    EXPECT_EQ(ball->m_fValF, 1.0f);
    EXPECT_EQ(ball->m_bRelative, 0);
    const CVector3 muzzle = ball->m_vTarget;
    CVector3 aim = cannon->FindTag("Direction")->m_vWorldDir;
    aim.Normalize(&aim);
    EXPECT_NEAR(std::hypot(muzzle.x - cannon->m_vPos.x, muzzle.y - cannon->m_vPos.y), 0.8f, 1e-4f);
    int rolling = 0;
    while (cannon->m_fValF == 2.0f && rolling < 200) {
        EXPECT_EQ(body->m_bStatic, 1) << "not launched before the muzzle";
        Steps(1);
        ++rolling;
    }
    // 0.8 at 2 per second.
    EXPECT_NEAR(rolling, 40, 2);
    EXPECT_EQ(cannon->m_fValF, 3.0f);
    EXPECT_EQ(ball->m_fValF, 2.0f);
    EXPECT_EQ(ball->m_fVelocity, 0.0f);
    EXPECT_EQ(body->m_bStatic, 0);
    const CVector3 velocity = VelocityOf(body);
    EXPECT_NEAR(velocity.x, aim.x * kCannonBallSpeed, 0.1f);
    EXPECT_NEAR(BodyPosition(body).x, muzzle.x + velocity.x * 0.01f, 0.05f);
    StopRun();
}

// The rocket lights 3 s after its fuse, flies on its thrust, and 3 s after its own ignition
// bursts: hidden, out of the world, its body forgotten; the launcher reports and sounds.
TEST_F(MechanicalSceneTest, TheRocketBurstsThreeSecondsAfterItsIgnition) {
    DefineRocket();
    DefineUnreachedGoal();
    Place(PlacedAt(kRocketName, 0.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kUnreachedGoalName, 5.0f, 3.0f, {"GOAL 1"}));
    StartRun();
    M3DOMObject* launcher = Placed(0);
    M3DOMObject* rocket = launcher->GetChild(0);
    CPhysicsBody* body = rocket->m_pBody;
    SwitchOnNow(launcher);
    while (launcher->m_fValF == 1.0f && Now() < 4.0)
        Steps(1);
    ASSERT_EQ(launcher->m_fValF, 2.0f);
    const double ignition = rocket->m_dTimer;
    EXPECT_GT(ignition, 3.0);
    EXPECT_EQ(rocket->m_fValF, 1.0f);
    EXPECT_EQ(body->m_bStatic, 0);
    EXPECT_EQ(body->m_PinJoint, nullptr);
    const ConnectionPoint* engine = rocket->FindTag("Engine");
    ASSERT_NE(SystemOf(engine->m_pEffect), nullptr);
    EXPECT_EQ(SystemOf(engine->m_pEffect)->m_bEmitting, 1);
    const int sounds = VoicesOf("SOUND_FX_ROCKET_EXPLODE");
    const CVector3 start = BodyPosition(body);
    while (Now() - ignition < 2.95)
        Steps(1);
    EXPECT_EQ(launcher->m_fValF, 2.0f);
    EXPECT_TRUE(IsInWorld(PhysicsWorld(), body));
    const float aimX = launcher->FindTag("Direction")->m_vWorldDir.x;
    EXPECT_GT((BodyPosition(body).x - start.x) * aimX, 1.0f) << "pushed along its aim";
    Steps(10);
    EXPECT_EQ(launcher->m_fValF, 3.0f);
    EXPECT_FALSE(IsInWorld(PhysicsWorld(), body));
    EXPECT_EQ(rocket->m_pBody, nullptr);
    EXPECT_EQ(rocket->m_bVisible, 0);
    EXPECT_EQ(SystemOf(engine->m_pEffect)->m_bEmitting, 0);
    EXPECT_EQ(launcher->m_bGoalReached, 1);
    EXPECT_EQ(VoicesOf("SOUND_FX_ROCKET_EXPLODE"), sounds + 1);
    StopRun();
}

struct LiftCase {
    const char* name;
    uint32_t gravity;
    bool lifted;

    friend void PrintTo(const LiftCase& c, std::ostream* out) { *out << c.name; }
};

const LiftCase kLiftCases[] = {
    {"Earth", CExperimentBody::kGravityEarth, true},
    {"Moon", CExperimentBody::kGravityMoon, true},
    {"None", CExperimentBody::kGravityNone, false},
};

class LiftTest : public MechanicalSceneTest, public ::testing::WithParamInterface<LiftCase> {};

// The balloon and the airship rise under earth's and the moon's gravity; without gravity the
// lift is gone too and they stay where they are.
TEST_P(LiftTest, LiftFollowsTheGravityPreset) {
    const LiftCase& c = GetParam();
    DefineBalloonAndAirship();
    Place(PlacedAt(kBalloonName, -1.0f, 1.0f) + PlacedAt(kAirshipName, 1.0f, 1.0f));
    Level().m_nGravity = c.gravity;
    StartRun();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(Placed(i)->m_szName);
        const CPhysicsBody* body = Placed(i)->m_pBody;
        ASSERT_NE(body, nullptr);
        const CVector3 start = BodyPosition(body);
        Steps(10);
        if (c.lifted) {
            EXPECT_GT(VelocityOf(body).y, 0.0f);
            EXPECT_GT(BodyPosition(body).y, start.y);
        } else {
            EXPECT_EQ(VelocityOf(body).y, 0.0f);
            EXPECT_EQ(BodyPosition(body).y, start.y);
        }
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Table, LiftTest, ::testing::ValuesIn(kLiftCases),
                         [](const ::testing::TestParamInfo<LiftCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace mechanical_elements_test
