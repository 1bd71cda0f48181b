// The shipped fire elements in their scenes on the default data set: a fuze lit at its start
// burns along to the candle at its wick and lights it, and a lit candlestick dropped from the top
// of the board falls too fast for its flame.
#include <gtest/gtest.h>

#include "engine/core/Vector3.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/FuzePathFixture.h"
#include "tests/game/flow/TemplateScene.h"

namespace fire_scene_test {

// The fuze, about 1.7 units long, burns 0.3 units a second: room for the whole path.
constexpr int kMostBurnSteps = 3000;
constexpr int kMostFallSteps = 300;
constexpr float kLit = 1.0f;
constexpr int kGlow = 1;

using FireSceneTest = TemplateSceneTest;

// A flame held at the fuze's start lights it there; its front burns along the bend to the
// candle's wick and lights the candle, which glows and reports its goal, and the fuze burns out.
TEST_F(FireSceneTest, TheFuzeBurnsToTheCandleAndLightsIt) {
    M3DOMObject* fuze = StartScene("fuze_candle");
    const M3DOMObject* candle = Placed(1);
    ASSERT_NE(fuze->m_pFuzePath, nullptr);
    ASSERT_EQ(candle->m_fValF, 0.0f);
    ASSERT_EQ(candle->GetO(kGlow)->m_bVisible, 0);
    const ConnectionPoint* wick = candle->FindTag("Heat");
    ASSERT_NE(wick, nullptr);
    EXPECT_NEAR(wick->m_vWorldDir.y, 1.0f, 1e-4f) << "its flame points up";
    const CVector3 start = fuze->GetChild(0)->m_vPos;
    Level().IgniteNear(nullptr, &start, 1.0f);
    ASSERT_EQ(FrontsOf(fuze->m_pFuzePath).size(), 1u) << "lit at its start, it burns one way";
    const int steps = StepUntil([&] { return candle->m_fValF == kLit; }, kMostBurnSteps);
    EXPECT_LT(steps, kMostBurnSteps) << "the front reached the candle";
    EXPECT_EQ(candle->GetO(kGlow)->m_bVisible, 1);
    EXPECT_EQ(candle->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StepUntil([&] { return FrontsOf(fuze->m_pFuzePath).empty(); }, kMostBurnSteps);
    EXPECT_TRUE(FrontsOf(fuze->m_pFuzePath).empty());
    EXPECT_NE(fuze->m_pFuzePath->FindIncluding(0.99f), nullptr) << "burnt to its end";
    StopRun();
}

// Shown whole, as a placement shows its clone, a candle shows its glow again only while it burns
// once the level refreshes it.
TEST_F(FireSceneTest, ACandleShowsItsGlowOnlyWhileItBurns) {
    LoadScene("fuze_candle");
    M3DOMObject* candle = Placed(1);
    for (const float valF : {0.0f, kLit}) {
        SCOPED_TRACE(valF);
        candle->m_fValF = valF;
        candle->SetVisible(1);
        Level().RefreshElement(Level().m_pElements);
        EXPECT_EQ(candle->GetO(kGlow)->m_bVisible, valF == kLit ? 1 : 0);
        EXPECT_EQ(candle->GetO(0)->m_bVisible, 1);
    }
    candle->SetVisible(0);
    Level().RefreshElement(Level().m_pElements);
    EXPECT_EQ(candle->GetO(kGlow)->m_bVisible, 0) << "nor while the candle is hidden";
}

// Dropped lit, the candlestick burns until it falls faster than its flame bears; then it goes
// out and reports its goal, its glow hidden.
TEST_F(FireSceneTest, TheFallingCandlestickGoesOut) {
    const M3DOMObject* stick = StartScene("candle_stick");
    ASSERT_NE(stick->m_pBody, nullptr) << "it falls";
    ASSERT_EQ(stick->m_fValF, kLit);
    const float top = stick->m_vPos.y;
    Steps(20);
    EXPECT_EQ(stick->m_fValF, kLit) << "still slow";
    const int steps = StepUntil([&] { return stick->m_fValF != kLit; }, kMostFallSteps);
    EXPECT_LT(steps, kMostFallSteps);
    EXPECT_EQ(stick->m_fValF, 0.0f);
    EXPECT_LT(stick->m_vPos.y, top - 2.0f) << "it fell far";
    EXPECT_EQ(stick->GetO(kGlow)->m_bVisible, 0);
    EXPECT_EQ(stick->m_bGoalReached, 1);
    StopRun();
}

}  // namespace fire_scene_test
