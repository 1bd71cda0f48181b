// The shipped powered elements in their scenes on the default data set: a battery lighting a lamp,
// ringing a bell through every kind of gate, turning a gauge's needle, lighting a candle with a
// lightning and setting off a crate of dynamite, a bolt cutting a lamp's cable and a ball throwing
// a switch; each scene run twice
// from the same start ends in the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace power_scene_test {

namespace {

constexpr int kPowerKind = 254;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kSpent = 2;
constexpr int kSteps = 300;

class PowerSceneTest : public TemplateSceneTest {
protected:
    static float PowerAt(const M3DOMObject* element, int n = 0) {
        const ConnectionPoint* point = element->GetConnection(kPowerKind, n);
        return point ? point->m_fValue : -1.0f;
    }
};

// The battery's full power reaches the lamp through the cable.
TEST_F(PowerSceneTest, TheBatteryLightsTheLamp) {
    StartScene("power_battery_lamp");
    Steps(3);
    EXPECT_FLOAT_EQ(PowerAt(Placed(1)), 10.0f);
    EXPECT_EQ(Placed(1)->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StopRun();
}

// The switch, the static power part across and the run-down indicator of VALN 0 let the power
// through, the dimmer at 0 nine tenths of it: the bell rings.
TEST_F(PowerSceneTest, EveryGateLetsThePowerThroughToTheBell) {
    StartScene("power_gates_bell");
    Steps(3);
    const M3DOMObject* bell = Placed(5);
    EXPECT_FLOAT_EQ(PowerAt(bell), 9.0f);
    EXPECT_EQ(bell->m_bGoalReached, 1);
    EXPECT_GE(bell->m_nSortKey, 0) << "it rings";
    StopRun();
}

// The dimmer's knob set a step further takes a tenth more away: 10 x (9 - setting) x 0.1.
TEST_F(PowerSceneTest, TheDimmerPassesItsShareToTheBell) {
    for (int setting : {0, 3, 9}) {
        LoadScene("power_gates_bell");
        StartRun();
        Placed(2)->GetChild(0)->m_nValN = setting;
        Steps(3);
        EXPECT_NEAR(PowerAt(Placed(5)), 10.0f * static_cast<float>(9 - setting) * 0.1f, 1e-5f) << setting;
        StopRun();
    }
}

// The gauge's needle settles at its reading of full power.
TEST_F(PowerSceneTest, TheGaugeReadsFullPower) {
    const M3DOMObject* battery = StartScene("power_gauge");
    ASSERT_NE(battery, nullptr);
    Steps(kSteps * 2);
    const M3DOMObject* gauge = Placed(1);
    EXPECT_NEAR(gauge->GetChild(0)->m_vRotRel.z, kPi / 4 - kPi / 2, 1e-3f);
    EXPECT_EQ(gauge->m_bGoalReached, 1);
    StopRun();
}

// The arc's flickering end reaches the candle's wick and lights it.
TEST_F(PowerSceneTest, TheLightningLightsTheCandle) {
    StartScene("power_lightning_candle");
    const M3DOMObject* candle = Placed(2);
    ASSERT_EQ(candle->m_fValF, 0.0f);
    StepUntil([&] { return candle->m_fValF != 0.0f; }, kSteps);
    EXPECT_EQ(candle->m_fValF, 1.0f);
    EXPECT_EQ(candle->m_bGoalReached, 1);
    StopRun();
}

// The battery's power sets the crate of dynamite off.
TEST_F(PowerSceneTest, TheBatterySetsOffTheDynamite) {
    StartScene("power_dynamite");
    Steps(3);
    EXPECT_EQ(Placed(1)->m_nValN, kSpent);
    EXPECT_EQ(Placed(1)->m_bGoalReached, 1);
    StopRun();
}

// The lamp is lit until the flying bolt cuts its cable; in the step of the cut its power is gone.
TEST_F(PowerSceneTest, TheBoltCuttingTheCableTakesTheLampsPower) {
    StartScene("power_crossbow_lamp");
    const M3DOMObject* lamp = Placed(1);
    const ConnectionPoint* point = lamp->GetConnection(kPowerKind, 0);
    ASSERT_NE(point, nullptr);
    Steps(3);
    ASSERT_NE(point->m_pLink, nullptr);
    EXPECT_FLOAT_EQ(point->m_fValue, 10.0f);
    StepUntil([&] { return point->m_pLink == nullptr; }, kSteps);
    EXPECT_EQ(point->m_pLink, nullptr) << "the bolt cut the cable";
    EXPECT_EQ(point->m_fValue, 0.0f);
    Steps(3);
    EXPECT_EQ(point->m_fValue, 0.0f);
    StopRun();
}

// The falling ball throws the lever, which swings over out of the world to its rest at -1.0: the
// goal.
TEST_F(PowerSceneTest, AFallingBallThrowsTheSwitch) {
    const M3DOMObject* element = StartScene("power_switch_ball");
    const M3DOMObject* lever = element->GetChild(0);
    ASSERT_NE(lever, nullptr);
    const CPhysicsBody* body = lever->m_pBody;
    ASSERT_NE(body, nullptr);
    StepUntil([&] { return element->m_bGoalReached != 0; }, kSteps);
    EXPECT_EQ(lever->m_vRot.x, -1.0f);
    EXPECT_EQ(lever->m_vAngularVelocity.x, 0.0f);
    EXPECT_EQ(element->m_bGoalReached, 1);
    const std::vector<CPhysicsBody*> bodies = LevelBodies();
    EXPECT_EQ(std::find(bodies.begin(), bodies.end(), body), bodies.end()) << "the swinging lever left the world";
    StopRun();
}

struct RepeatCase {
    const char* scene;
    int steps;

    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.scene; }
};

class PowerSceneRepeatTest : public PowerSceneTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(PowerSceneRepeatTest, RunsToTheSameBitsTwice) {
    ExpectSameBitsTwice(GetParam().scene, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PowerSceneRepeatTest,
                         ::testing::Values(RepeatCase{"power_battery_lamp", 50}, RepeatCase{"power_gates_bell", 100},
                                           RepeatCase{"power_gauge", 100}, RepeatCase{"power_lightning_candle", 150},
                                           RepeatCase{"power_dynamite", 50}, RepeatCase{"power_switch_ball", 150},
                                           RepeatCase{"power_crossbow_lamp", 150}));

}  // namespace

}  // namespace power_scene_test
