// The shipped light-driven elements in their scenes on the default data set: a battery's lamp
// lighting a photocell that rings a bell, a pocket lamp switched on by a falling ball opening a
// light-sensitive flower, and two lamps before a burning lens setting fire to the candle at its
// lit focus; each scene run twice from the same start ends in the same bits.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/graphics/Shader.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace light_scene_test {

namespace {

constexpr int kPowerKind = 254;
constexpr int kSteps = 300;

class LightSceneTest : public TemplateSceneTest {
protected:
    static float PowerAt(const M3DOMObject* element) {
        const ConnectionPoint* point = element->GetConnection(kPowerKind, 0);
        return point ? point->m_fValue : -1.0f;
    }
    static float Red(const C3DObject* o) { return o->m_pShader->GetPass(0)->m_Diffuse[0].Evaluate(0.0f); }
};

// The lamp half a unit away gives the photocell 0.4 of light, 4.0 power for the bell.
TEST_F(LightSceneTest, TheLampsLightRingsTheBellThroughThePhotocell) {
    StartScene("light_photocell_bell");
    Steps(3);
    const M3DOMObject* photocell = Placed(2);
    const M3DOMObject* bell = Placed(3);
    EXPECT_NEAR(PowerAt(photocell), 4.0f, 0.02f);
    EXPECT_FLOAT_EQ(PowerAt(bell), PowerAt(photocell));
    EXPECT_EQ(bell->m_bGoalReached, 1);
    EXPECT_GE(bell->m_nSortKey, 0) << "it rings";
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StopRun();
}

// The ball switches the lamp on; the flower opens to half and reports.
TEST_F(LightSceneTest, TheBallSwitchesOnThePocketLampAndTheFlowerOpens) {
    const M3DOMObject* lamp = StartScene("light_pocketlamp_sensor");
    const M3DOMObject* sensor = Placed(1);
    ASSERT_EQ(lamp->m_fValF, 0.0f);
    StepUntil([&] { return lamp->m_fValF != 0.0f; }, kSteps);
    EXPECT_NE(lamp->m_fValF, 0.0f) << "the ball switched it on";
    StepUntil([&] { return sensor->m_bGoalReached != 0; }, kSteps * 2);
    EXPECT_LE(sensor->GetO(0)->m_fFrameBlend, 0.5f);
    EXPECT_EQ(sensor->m_bGoalReached, 1);
    EXPECT_NE(lamp->m_fValF, 0.0f) << "and it stays on";
    StopRun();
}

// Together the two lamps give the right focus more than half the light: the candle there
// catches fire; nothing reaches the left focus.
TEST_F(LightSceneTest, TwoLampsSetFireAtTheLensesLitFocus) {
    StartScene("light_lens_candle");
    const M3DOMObject* lens = Placed(4);
    const M3DOMObject* candle = Placed(5);
    ASSERT_EQ(candle->m_fValF, 0.0f);
    StepUntil([&] { return candle->m_fValF != 0.0f; }, kSteps);
    EXPECT_EQ(candle->m_fValF, 1.0f);
    EXPECT_EQ(candle->m_bGoalReached, 1);
    // About 0.42 from the nearer lamp and 0.16 from the farther.
    EXPECT_GE(Red(lens->GetO(3)), 0.5f);
    EXPECT_LT(Red(lens->GetO(3)), 0.6f);
    EXPECT_EQ(Red(lens->GetO(2)), 0.0f) << "the left focus stays dark";
    StopRun();
}

struct RepeatCase {
    const char* scene;
    int steps;

    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.scene; }
};

class LightSceneRepeatTest : public LightSceneTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(LightSceneRepeatTest, RunsToTheSameBitsTwice) {
    ExpectSameBitsTwice(GetParam().scene, GetParam().steps, {}, [this](std::vector<float>& state) {
        for (int i = 0; const M3DOMObject* element = Placed(i); ++i) {
            if (const C3DObject* o = element->GetO(0))
                state.push_back(o->m_fFrameBlend);
            for (int n = 0; const ConnectionPoint* point = element->GetConnection(kPowerKind, n); ++n)
                state.push_back(point->m_fValue);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Scenes, LightSceneRepeatTest,
                         ::testing::Values(RepeatCase{"light_photocell_bell", 100},
                                           RepeatCase{"light_pocketlamp_sensor", 300},
                                           RepeatCase{"light_lens_candle", 100}));

}  // namespace

}  // namespace light_scene_test
