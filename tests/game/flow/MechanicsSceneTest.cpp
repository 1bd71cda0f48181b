// The default data set's mechanics in their scenes, each lab text under tests/data/machines/
// restored and run on the machine scene with the real set-up, each scene on a fresh game. A
// flippable element's scene comes as built and mirrored through x: the mirrored one moves
// mirrored, its hinge turning the other way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/graphics/ShaderHandler.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/game/flow/TemplateScene.h"

namespace mechanics_scene_test {

namespace {

// A scene and the sign its hinges turn with: 1 as built, -1 mirrored.
struct SidedScene {
    const char* scene;
    float side;
};

std::string SideName(const testing::TestParamInfo<SidedScene>& info) {
    return info.param.side > 0.0f ? "AsBuilt" : "Mirrored";
}

class SidedSceneTest : public TemplateSceneTest, public testing::WithParamInterface<SidedScene> {};

// The push button counts as pressed while its lever lies within this turn of flat.
constexpr float kButtonPressedTurn = 0.01f;
// The button's lever has risen before the weight, dropped from 0.6, reaches it.
constexpr int kLeverRiseSteps = 20;
constexpr int kWeightRestSteps = 200;

class PushButtonSceneTest : public SidedSceneTest {};

TEST_P(PushButtonSceneTest, TheLeverRisesThenTheWeightHoldsItPressedAndItReportsItsGoal) {
    const M3DOMObject* button = StartScene(GetParam().scene);
    const M3DOMObject* lever = button->GetChild(0);
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(lever->m_pBody, nullptr) << "the lever gets a body";
    Steps(kLeverRiseSteps);
    EXPECT_GT(GetParam().side * lever->m_vRot.z, kButtonPressedTurn) << "the lever rose to its side";
    EXPECT_EQ(lever->m_nValN, 0) << "it is not pressed";
    Steps(kWeightRestSteps);
    EXPECT_LE(std::fabs(lever->m_vRot.z), kButtonPressedTurn) << "the weight holds it down";
    EXPECT_EQ(lever->m_nValN, 1) << "it is pressed";
    EXPECT_EQ(button->m_bGoalReached, 1);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Scenes, PushButtonSceneTest,
                         testing::Values(SidedScene{"power_pushbutton", 1.0f},
                                         SidedScene{"power_pushbutton_flipped", -1.0f}),
                         SideName);

// The flap hangs still until the ball, rolling left along the plank, swings its lower end well
// up to the left.
constexpr int kFlapStillSteps = 20;
constexpr int kBallRollSteps = 300;
constexpr float kStillTurn = 0.005f;
constexpr float kFlapSwungUp = 0.5f;

TEST_F(TemplateSceneTest, TheFlapTurnsWhenTheRollingBallHitsIt) {
    const M3DOMObject* flap = StartScene("flap")->GetChild(0);
    ASSERT_NE(flap, nullptr);
    ASSERT_NE(flap->m_pBody, nullptr) << "the flap gets a body";
    Steps(kFlapStillSteps);
    EXPECT_NEAR(flap->m_vRot.z, 0.0f, kStillTurn) << "it hangs still before the ball comes";
    float swing = 0.0f;
    for (int step = 0; step < kBallRollSteps; ++step) {
        Steps(1);
        swing = std::min(swing, flap->m_vRot.z);
    }
    EXPECT_LT(swing, -kFlapSwungUp) << "the ball swung its lower end up to the left";
    StopRun();
}

// The trap door's lever, hit by the weight, turns down past the release and lets the board swing
// open once; the ball on it drops through onto the floor on the board's side.
constexpr int kBeforeWeightSteps = 20;
constexpr int kDropThroughSteps = 200;
constexpr float kLeverRelease = 0.39f;
constexpr float kBoardOpen = 1.0f;
constexpr float kBoardTop = 0.0f;
constexpr float kBelowTheDoor = -0.8f;

class TrapDoorSceneTest : public SidedSceneTest {};

TEST_P(TrapDoorSceneTest, TheWeightOpensItOnceAndTheBallDropsThroughOnItsSide) {
    const float side = GetParam().side;
    const M3DOMObject* door = StartScene(GetParam().scene);
    const M3DOMObject* lever = door->GetChild(0);
    const M3DOMObject* board = door->GetChild(1);
    const M3DOMObject* ball = Placed(1);
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(board, nullptr);
    Steps(kBeforeWeightSteps);
    EXPECT_EQ(door->m_nValN, 0) << "it is closed";
    EXPECT_GT(ball->m_vPos.y, kBoardTop) << "the ball lies on the board";
    Steps(kDropThroughSteps);
    EXPECT_EQ(door->m_nValN, 1) << "it opened";
    EXPECT_EQ(door->m_bGoalReached, 1);
    EXPECT_LT(side * lever->m_vRot.z, -kLeverRelease) << "the lever turned down";
    EXPECT_GT(side * board->m_vRot.z, kBoardOpen) << "the board swung open";
    EXPECT_LT(ball->m_vPos.y, kBelowTheDoor) << "the ball dropped through";
    EXPECT_LT(side * ball->m_vPos.x, 0.0f) << "on the board's side";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Scenes, TrapDoorSceneTest,
                         testing::Values(SidedScene{"trap_door", 1.0f}, SidedScene{"trap_door_flipped", -1.0f}),
                         SideName);

// The weight lands on the catapult's button, which lets the sling go: the ball in it is thrown
// high up, off the sling.
constexpr int kBeforeButtonSteps = 10;
constexpr int kThrowSteps = 60;
constexpr float kLoadedSling = 1.0f;
constexpr float kSpentSling = 2.0f;
constexpr float kThrownAbove = 1.0f;

TEST_F(TemplateSceneTest, TheCatapultReleasedByItsButtonThrowsTheBallUp) {
    const M3DOMObject* catapult = StartScene("catapult");
    const M3DOMObject* ball = Placed(1);
    const float ballStart = ball->m_vPos.y;
    Steps(kBeforeButtonSteps);
    EXPECT_LT(catapult->m_fValF, kLoadedSling) << "nothing hit its button yet";
    EXPECT_NEAR(ball->m_vPos.y, ballStart, 0.02f) << "the ball lies in the sling";
    float highest = ball->m_vPos.y;
    for (int step = 0; step < kThrowSteps; ++step) {
        Steps(1);
        highest = std::max(highest, ball->m_vPos.y);
    }
    EXPECT_EQ(catapult->m_fValF, kSpentSling) << "the sling was let go";
    EXPECT_EQ(catapult->m_bGoalReached, 1);
    EXPECT_GT(highest, ballStart + kThrownAbove) << "the ball flew up";
    StopRun();
}

// The crate lands on the spring, which shows itself pressed, throws the crate back up and swings
// back to its rest frame.
constexpr int kSpringSteps = 150;
constexpr float kSpringSpent = 2.0f;
constexpr float kCrateDrop = 1.0f;

TEST_F(TemplateSceneTest, TheSpringPressedByTheCrateThrowsItUpAndSwingsBackToRest) {
    const M3DOMObject* spring = StartScene("spring");
    const M3DOMObject* crate = Placed(1);
    const C3DObject* look = spring->GetO(0);
    ASSERT_NE(look, nullptr);
    float pressed = 0.0f;
    float lowest = kCrateDrop;
    float risen = 0.0f;
    for (int step = 0; step < kSpringSteps; ++step) {
        Steps(1);
        pressed = std::max(pressed, look->m_fFrameBlend);
        lowest = std::min(lowest, crate->m_vPos.y);
        risen = std::max(risen, crate->m_vPos.y - lowest);
    }
    EXPECT_GT(pressed, 0.0f) << "it showed itself pressed";
    EXPECT_GT(risen, kCrateDrop / 2.0f) << "it threw the crate back up";
    EXPECT_EQ(spring->m_fValF, kSpringSpent) << "its swing ended";
    EXPECT_EQ(look->m_nFrameA, 0);
    EXPECT_EQ(look->m_fFrameBlend, 0.0f) << "at its rest frame";
    StopRun();
}

// The weight lands on the first blade's handle and closes that blade on the second, which stays
// where it rests: past a turn of pi/6 between them the scissors cut, once.
constexpr int kBeforeCutSteps = 10;
constexpr int kCutSteps = 150;
constexpr float kScissorsCutTurn = 0.5236f;
constexpr int32_t kScissorsOpen = 0;
constexpr int32_t kScissorsCut = 2;
// The second blade rests against its stop, a hundredth of a radian past where it was drawn.
constexpr float kBladeAtRest = 0.02f;

class ScissorsSceneTest : public SidedSceneTest {};

TEST_P(ScissorsSceneTest, TheWeightClosesTheFirstBladeAndTheyCutOnce) {
    const float side = GetParam().side;
    const M3DOMObject* scissors = StartScene(GetParam().scene);
    const M3DOMObject* first = MovingPart(scissors, 0);
    const M3DOMObject* second = MovingPart(scissors, 1);
    ASSERT_TRUE(first && second) << "the blades move";
    Steps(kBeforeCutSteps);
    EXPECT_EQ(scissors->m_nValN, kScissorsOpen) << "they rest open";
    EXPECT_NEAR(first->m_vRot.z, second->m_vRot.z, kBladeAtRest) << "neither blade moved";
    Steps(kCutSteps);
    EXPECT_EQ(scissors->m_nValN, kScissorsCut) << "they cut";
    EXPECT_EQ(scissors->m_bGoalReached, 1);
    EXPECT_EQ(Controller().m_pLevel->m_nGoalsReached, 1u) << "once";
    EXPECT_LT(side * first->m_vRot.z, -kScissorsCutTurn) << "the first blade closed";
    EXPECT_LE(std::fabs(second->m_vRot.z), kBladeAtRest) << "the second stayed";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScissorsSceneTest,
                         testing::Values(SidedScene{"rope_scissors", 1.0f},
                                         SidedScene{"rope_scissors_flipped", -1.0f}),
                         SideName);

// The ball presses the raised trigger down past its pull, and the bolt flies off along the
// stock's "Direction", forward as built and backward mirrored.
constexpr int kBeforeTriggerSteps = 10;
constexpr int kShotSteps = 60;
constexpr int32_t kBoltReady = 0;
constexpr int32_t kBoltFlying = 2;
constexpr float kBoltFlown = 1.0f;
constexpr float kTriggerPull = 0.3f;

class CrossbowSceneTest : public SidedSceneTest {};

TEST_P(CrossbowSceneTest, TheBallOnTheTriggerShootsTheBoltAlongItsDirection) {
    const float side = GetParam().side;
    const M3DOMObject* crossbow = StartScene(GetParam().scene);
    const M3DOMObject* bolt = MovingPart(crossbow, 0);
    const M3DOMObject* trigger = MovingPart(crossbow, 1);
    ASSERT_TRUE(bolt && trigger) << "the bolt and the trigger move";
    const float boltStart = bolt->m_vPos.x;
    Steps(kBeforeTriggerSteps);
    EXPECT_EQ(crossbow->m_nValN, kBoltReady) << "it waits";
    EXPECT_EQ(bolt->m_vPos.x, boltStart) << "the bolt lies still";
    Steps(kShotSteps);
    EXPECT_EQ(crossbow->m_nValN, kBoltFlying) << "it shot";
    EXPECT_EQ(crossbow->m_bGoalReached, 1);
    EXPECT_GT(side * (bolt->m_vPos.x - boltStart), kBoltFlown) << "the bolt flew along its direction";
    EXPECT_LT(side * trigger->m_vRot.z, -kTriggerPull) << "the trigger turned down to its side";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Scenes, CrossbowSceneTest,
                         testing::Values(SidedScene{"rope_crossbow", 1.0f},
                                         SidedScene{"rope_crossbow_flipped", -1.0f}),
                         SideName);

// The vehicle lands on the ramp and rolls down it to the left on its two wheels, which turn
// counter-clockwise as they roll, and stays upright.
constexpr int kRollSteps = 100;
constexpr float kRolledDown = 0.4f;
constexpr float kWheelRolled = 2.0f;
constexpr float kUpright = 0.6f;

// The turn from one angle in (-pi, pi] to the next, the short way round.
float TurnSince(float before, float after) {
    return std::remainder(after - before, 2.0f * std::numbers::pi_v<float>);
}

TEST_F(TemplateSceneTest, TheVehicleRollsDownTheRampOnItsTwoWheels) {
    const M3DOMObject* vehicle = StartScene("vehicle");
    ASSERT_NE(vehicle->m_pBody, nullptr) << "the body moves";
    const M3DOMObject* wheels[] = {MovingPart(vehicle, 0), MovingPart(vehicle, 1)};
    ASSERT_TRUE(wheels[0] && wheels[1]) << "the wheels turn";
    const CVector3 start = vehicle->m_vPos;
    float turned[2] = {};
    for (int step = 0; step < kRollSteps; ++step) {
        const float before[2] = {wheels[0]->m_vRot.z, wheels[1]->m_vRot.z};
        Steps(1);
        for (int i = 0; i < 2; ++i)
            turned[i] += TurnSince(before[i], wheels[i]->m_vRot.z);
    }
    EXPECT_LT(vehicle->m_vPos.x, start.x - kRolledDown) << "it rolled down to the left";
    EXPECT_LT(vehicle->m_vPos.y, start.y - kRolledDown * 0.3f) << "and down";
    EXPECT_LT(std::fabs(vehicle->m_vRot.z), kUpright) << "upright";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(wheels[i]->m_szName);
        EXPECT_GT(turned[i], kWheelRolled) << "it rolled";
        EXPECT_LT(wheels[i]->m_vPos.y, vehicle->m_vPos.y) << "under the body";
    }
    StopRun();
}

// The magnet's upper pole draws the steel ball, floating on its axis, until it lies against it.
// Its cones open by no angle: they reach a body on a pole's axis only, so the scene is weightless.
constexpr int kPullSteps = 150;
constexpr float kPolesAhead = 0.1f;
constexpr float kAtThePoles = 0.1f;

TEST_F(TemplateSceneTest, TheMagnetDrawsTheSteelBallToItsPoles) {
    const M3DOMObject* magnet = StartScene("magnet");
    const M3DOMObject* ball = Placed(1);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->m_pBody, nullptr);
    const float poles = magnet->m_vPos.x + kPolesAhead;
    const float start = ball->m_vPos.x;
    Steps(kPullSteps);
    EXPECT_LT(ball->m_vPos.x, start - kAtThePoles) << "it was drawn towards the magnet";
    EXPECT_LT(ball->m_vPos.x - poles, kAtThePoles) << "up to its poles";
    EXPECT_GT(ball->m_vPos.x, poles) << "not through them";
    StopRun();
}

// The ball lands on the robot's button and switches it on: it shows "robot_green" and drives
// along the plank the way its x scale faces, left as built, right mirrored.
constexpr int kBeforeButtonHitSteps = 10;
constexpr int kDriveSteps = 150;
constexpr float kDriven = 0.2f;
constexpr float kRobotOn = 1.0f;

class RobotSceneTest : public SidedSceneTest {};

TEST_P(RobotSceneTest, TheBallOnItsButtonSwitchesItOnAndItDrivesTheWayItFaces) {
    const float side = GetParam().side;
    const M3DOMObject* robot = StartScene(GetParam().scene);
    ASSERT_NE(robot->m_pBody, nullptr) << "the body moves";
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(robot->GetChild(i), nullptr);
        ASSERT_NE(robot->GetChild(i)->m_pHinge, nullptr) << "each wheel is hinged to the body";
    }
    const CShaderHandler* shaders = robot->m_pTree->m_pOList->m_pShaderHandler;
    ASSERT_NE(shaders, nullptr);
    const float start = robot->m_vPos.x;
    Steps(kBeforeButtonHitSteps);
    EXPECT_EQ(robot->m_fValF, 0.0f) << "it is off";
    EXPECT_EQ(robot->GetO(0)->m_pShader, shaders->GetShader("robot_red"));
    Steps(kDriveSteps);
    EXPECT_EQ(robot->m_fValF, kRobotOn) << "the ball switched it on";
    EXPECT_EQ(robot->GetO(0)->m_pShader, shaders->GetShader("robot_green"));
    EXPECT_LT(side * (robot->m_vPos.x - start), -kDriven) << "it drove the way it faces";
    EXPECT_LT(std::fabs(robot->m_vRot.z), kUpright) << "upright";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Scenes, RobotSceneTest,
                         testing::Values(SidedScene{"robot", 1.0f}, SidedScene{"robot_flipped", -1.0f}), SideName);

}  // namespace

}  // namespace mechanics_scene_test
