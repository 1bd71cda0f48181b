// The shipped motors and powered mechanisms in their scenes on the default data set: a motor
// driving a conveyor and a gramophone's crank by belt, a gravity tube over a falling ball until
// its cable is cut, a toaster popping its toast and a powered flap swinging up; each scene run
// twice from the same start ends in the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Vector3.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace motor_scene_test {

namespace {

constexpr int kPowerKind = 254;
constexpr int kSteps = 300;
constexpr float kEarth = -9.81f;
constexpr float kMoon = -1.7f;

class MotorSceneTest : public TemplateSceneTest {
protected:
    static ConnectionPoint* Power(const M3DOMObject* element) { return element->GetConnection(kPowerKind, 0); }
    size_t Voices(const char* name) const {
        const CScriptSound* sound = m_game->m_pSoundHandler->Find(name);
        return sound ? sound->m_Voices.size() : 0;
    }
    // The body's mean vertical acceleration over steps.
    float FallOver(const CPhysicsBody* body, int steps) {
        CVector3 before;
        CVector3 after;
        body->GetLinearVelocity(&before);
        Steps(steps);
        body->GetLinearVelocity(&after);
        return (after.y - before.y) / (static_cast<float>(steps) * 0.01f);
    }
};

// Fed by the battery, the motor turns at -10 and its belt runs the conveyor, whose band carries
// the crate.
TEST_F(MotorSceneTest, TheMotorDrivesTheConveyor) {
    StartScene("power_motor_conveyor");
    const M3DOMObject* motor = Placed(1);
    const M3DOMObject* conveyor = Placed(2);
    const M3DOMObject* crate = Placed(3);
    Steps(3);
    EXPECT_FLOAT_EQ(motor->FindByName("tmo_power_motor_rotor", 0)->m_vAngularVelocity.z, -10.0f);
    EXPECT_EQ(motor->m_bGoalReached, 0) << "not a goal of the scene";
    EXPECT_GE(motor->m_nSortKey, 0) << "it hums";
    const float start = crate->m_vPos.x;
    StepUntil([&] { return std::fabs(crate->m_vPos.x - start) > 0.2f; }, kSteps);
    EXPECT_GT(std::fabs(crate->m_vPos.x - start), 0.2f) << "the crate travelled along the band";
    EXPECT_EQ(conveyor->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StopRun();
}

// The motor's belt turns the crank at -10 x 0.08 / 0.09, within 1.0 of -9.0: the record plays
// forward and the gramophone reports.
TEST_F(MotorSceneTest, TheMotorPlaysTheGramophoneForward) {
    StartScene("power_motor_gramophone");
    const M3DOMObject* gramophone = Placed(2);
    Steps(3);
    const float crank = gramophone->GetChild(1)->m_vAngularVelocity.z;
    EXPECT_FLOAT_EQ(crank, -10.0f * 0.08f / 0.09f);
    EXPECT_FLOAT_EQ(gramophone->GetChild(2)->m_vAngularVelocity.y, crank);
    EXPECT_EQ(gramophone->GetChild(2)->m_nValN, 1) << "forward";
    EXPECT_GE(gramophone->m_nSortKey, 0);
    EXPECT_EQ(gramophone->m_bGoalReached, 1);
    StopRun();
}

// Through the switch the tube holds the moon's gravity: the ball falls at it. Once the tube's
// cable is cut the level's earth is back in the same frame and the ball falls at it.
TEST_F(MotorSceneTest, TheBallFallsAtTheMoonsGravityUntilTheTubesCableIsCut) {
    StartScene("power_gravity_tube_ball");
    const M3DOMObject* tube = Placed(2);
    const CPhysicsBody* ball = Placed(3)->m_pBody;
    ASSERT_NE(ball, nullptr);
    Steps(2);
    EXPECT_EQ(tube->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_nGravityCurrent, 1u);
    EXPECT_NEAR(FallOver(ball, 40), kMoon, 0.05f);

    const CVector3 a = Placed(1)->GetConnection(kPowerKind, 1)->m_vWorldPos;
    const CVector3 b = Power(tube)->m_vWorldPos;
    const float x = (a.x + b.x) / 2.0f;
    ASSERT_EQ(Level().CutConnections(CVector3(x, a.y - 1.0f, 0.0f), CVector3(x, a.y + 1.0f, 0.0f)), 1u);
    Steps(1);
    EXPECT_EQ(PhysicsWorld().m_fGravityY, kEarth);
    EXPECT_EQ(Level().m_nGravityCurrent, 0u);
    EXPECT_FALSE(tube->GetO(3)->m_bVisible);
    EXPECT_NEAR(FallOver(ball, 30), kEarth, 0.2f);
    StopRun();
}

// The lever runs down from 0.6 at 0.5 a second; at its rest the toast, browned, pops once with
// its sound and rises through the toaster's top.
TEST_F(MotorSceneTest, TheToasterPopsItsToastOnce) {
    StartScene("power_toaster");
    const M3DOMObject* toaster = Placed(1);
    const C3DObject* lever = toaster->GetO(0);
    const M3DOMObject* toast = toaster->FindByName("tmo_power_toaster_toast", 0);
    const M3DOMObject* top = toaster->FindByName("tmo_power_toaster_dummy", 0);
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(top, nullptr);
    const size_t pops = Voices("SOUND_FX_TOASTER");
    Steps(61);
    EXPECT_NEAR(lever->m_vOwnRot.z, 0.3f, 1e-3f);
    EXPECT_NEAR(toast->m_fValF, 0.6f, 2e-3f);
    EXPECT_EQ(toaster->m_nValN, 0);
    float highest = toast->m_vPos.y;
    const int steps = StepUntil([&] {
        highest = std::fmax(highest, toast->m_vPos.y);
        return highest > top->m_vPos.y + 0.3f;
    }, kSteps);
    EXPECT_LT(steps, kSteps) << "the toast rose through the top";
    EXPECT_EQ(lever->m_vOwnRot.z, 0.0f);
    EXPECT_EQ(toaster->m_nValN, 1);
    EXPECT_EQ(toaster->m_bGoalReached, 1);
    Steps(50);
    EXPECT_EQ(Voices("SOUND_FX_TOASTER") - pops, 1u) << "one pop";
    StopRun();
}

// The popped toast rises a little above the top, falls back through it and comes to rest on the
// toaster, in the simulation.
TEST_F(MotorSceneTest, ThePoppedToastFallsBackAndRestsInTheToaster) {
    StartScene("power_toaster");
    const M3DOMObject* toaster = Placed(1);
    const M3DOMObject* toast = toaster->FindByName("tmo_power_toaster_toast", 0);
    const M3DOMObject* top = toaster->FindByName("tmo_power_toaster_dummy", 0);
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(toast->m_pBody, nullptr);
    const float start = toast->m_vPos.y;
    float highest = start;
    StepUntil([&] { return toaster->m_nValN == 1; }, kSteps);
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        highest = std::fmax(highest, toast->m_vPos.y);
    }
    EXPECT_GT(highest, top->m_vPos.y + 0.3f);
    EXPECT_LT(highest, top->m_vPos.y + 1.5f) << "a pop, not a launch";
    ASSERT_NE(toast->m_pBody->m_Body, nullptr) << "the toast is still simulated";
    CVector3 v;
    toast->m_pBody->GetLinearVelocity(&v);
    EXPECT_LT(std::fabs(v.y), 0.05f);
    EXPECT_NEAR(toast->m_vPos.x, toaster->m_vPos.x, 0.2f);
    EXPECT_NEAR(toast->m_vPos.y, start, 0.1f) << "back where it was";
    StopRun();
}

// The battery's power drives the hinge up until the board stands at its stop.
TEST_F(MotorSceneTest, TheBatteryOpensTheFlap) {
    StartScene("power_flap");
    const M3DOMObject* board = Placed(1)->GetChild(0);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->m_pHinge, nullptr);
    Steps(kSteps);
    EXPECT_NEAR(CPhysicsWorld::GetHingeAngle(board->m_pHinge), 1.4f, 0.05f);
    EXPECT_GT(board->m_vRot.z, 1.0f) << "read back standing up";
    StopRun();
}

struct RepeatCase {
    const char* scene;
    int steps;

    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.scene; }
};

class MotorSceneRepeatTest : public MotorSceneTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(MotorSceneRepeatTest, RunsToTheSameBitsTwice) {
    ExpectSameBitsTwice(GetParam().scene, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MotorSceneRepeatTest,
                         ::testing::Values(RepeatCase{"power_motor_conveyor", 150},
                                           RepeatCase{"power_motor_gramophone", 50},
                                           RepeatCase{"power_gravity_tube_ball", 100},
                                           RepeatCase{"power_toaster", 200}, RepeatCase{"power_flap", 150}));

}  // namespace

}  // namespace motor_scene_test
