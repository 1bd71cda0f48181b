// The shipped heat elements in their scenes on the default data set: a chain of flames from one
// candle to the next, along a fuze to a rocket and a cannon; a candle heating a boiler that feeds a
// whistle; a candle under a gas flask; a blowtorch lighting a bomb and a fuze; a twin rotor over a
// candle; a lit candlestick tumbling down a steep plank. Each reaches its outcome and runs twice
// from the same start to the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Shader.h"
#include "game/app/Game.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/TemplateScene.h"

namespace heat_scene_test {

namespace {

constexpr float kLit = 1.0f;
constexpr float kFired = 3.0f;
constexpr int32_t kSpent = 2;
constexpr int kFlameKind = 3;
// The plank: half its length and thickness. The candlestick's body is at least this far across
// from its centre to its side.
constexpr float kPlankHalfLength = 0.8f;
constexpr float kPlankHalfHeight = 0.08f;
constexpr float kStickHalfWidth = 0.1f;
constexpr int kMostSlideSteps = 400;

class HeatSceneTest : public TemplateSceneTest {
protected:
    void SetUp() override {
        TemplateSceneTest::SetUp();
        // The particles move on as in a shown window: the flask counts its live gas.
        m_game->m_bWindowEnabled = 1;
    }
    // The scene started as the game starts it, its clock at 0: its first element.
    M3DOMObject* StartAtZero(const char* scene) {
        LoadScene(scene);
        m_game->m_fSceneClock = 0.0;
        StartRun();
        return Placed(0);
    }
    static float HeatAt(const M3DOMObject* element) {
        const ConnectionPoint* point = element->GetConnection(kFlameKind, 0);
        return point ? point->m_fValue : -1.0f;
    }
};

// The lower candle lights the upper one, which starts the fuze; the fuze lights the rocket, which
// takes off, and then the cannon, which fires; the rocket bursts in the air.
TEST_F(HeatSceneTest, AChainOfFlamesFromCandleToCannon) {
    StartAtZero("fire_candle_chain");
    const M3DOMObject* upper = Placed(1);
    const M3DOMObject* fuze = Placed(2);
    const M3DOMObject* rocket = Placed(3);
    const M3DOMObject* cannon = Placed(4);
    ASSERT_EQ(upper->m_fValF, 0.0f);
    StepUntil([&] { return upper->m_fValF == kLit; }, 50);
    EXPECT_EQ(upper->m_fValF, kLit) << "lit by the lower one's cone";
    EXPECT_EQ(upper->m_bGoalReached, 1);
    StepUntil([&] { return fuze->m_pFuzePath->m_pList->m_nCount > 0; }, 100);
    ASSERT_GT(fuze->m_pFuzePath->m_pList->m_nCount, 0) << "the upper flame starts the fuze";
    StepUntil([&] { return rocket->m_fValF != 0.0f; }, 1500);
    ASSERT_EQ(rocket->m_fValF, kLit) << "the fuze reached the rocket";
    // Once launched, the rocket's place is the world's.
    const float launchY = rocket->m_vPos.y;
    StepUntil([&] { return rocket->m_fValF == kFired; }, 700);
    EXPECT_EQ(rocket->m_fValF, kFired) << "it flew and burst";
    EXPECT_EQ(rocket->m_bGoalReached, 1);
    EXPECT_GT(rocket->GetChild(0)->m_vPos.y, launchY + 0.5f) << "up along its stand";
    StepUntil([&] { return cannon->m_fValF == kFired; }, 1500);
    EXPECT_EQ(cannon->m_fValF, kFired) << "its ball left the muzzle";
    EXPECT_EQ(cannon->m_bGoalReached, 1);
    Steps(20);
    EXPECT_GT(cannon->GetChild(1)->m_vPos.x, cannon->m_vPos.x + 0.5f) << "the ball flies ahead";
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StopRun();
}

// The candle heats the boiler, whose steam reaches the pressed whistle.
TEST_F(HeatSceneTest, ACandleUnderABoilerMakesSteamForTheWhistle) {
    const M3DOMObject* boiler = StartAtZero("fire_candle_boiler");
    Steps(200);
    EXPECT_GT(HeatAt(boiler), 1.0f);
    EXPECT_EQ(boiler->m_bGoalReached, 1);
    EXPECT_GT(Placed(1)->GetConnection(1, 0)->m_fValue, 0.0f) << "steam at the whistle";
    StopRun();
}

// The flask heated by the candle lets its gas out: a cloud of more than 5 particles, its goal.
TEST_F(HeatSceneTest, ACandleUnderAGasFlaskMakesAGasCloud) {
    M3DOMObject* flask = StartAtZero("fire_candle_flask");
    const ConnectionPoint* gas = flask->FindTag("Gas");
    ASSERT_NE(gas, nullptr);
    StepUntil([&] { return flask->m_bGoalReached != 0; }, 300);
    EXPECT_GT(gas->m_fValue, 1.0f);
    EXPECT_GT(SystemOf(gas->m_pEffect)->m_nLive, 5u);
    EXPECT_EQ(flask->m_bGoalReached, 1);
    EXPECT_GE(flask->m_nSortKey, 0) << "it hisses";
    StopRun();
}

// The torch lights the bomb ahead of it, which goes off 3 s later, and the fuze ahead of its flame.
TEST_F(HeatSceneTest, ABlowtorchLightsABombAndAFuze) {
    const M3DOMObject* torch = StartAtZero("fire_blowtorch_bomb");
    const M3DOMObject* bomb = Placed(1);
    const M3DOMObject* fuze = Placed(3);
    Steps(1);
    EXPECT_EQ(bomb->m_fValF, kLit);
    EXPECT_GT(fuze->m_pFuzePath->m_pList->m_nCount, 0);
    EXPECT_EQ(fuze->m_bGoalReached, 1);
    EXPECT_EQ(torch->m_nValN, 1) << "a flame reached a fuze in its turn";
    StepUntil([&] { return bomb->m_nValN == kSpent; }, 400);
    EXPECT_EQ(bomb->m_nValN, kSpent);
    EXPECT_EQ(bomb->m_bGoalReached, 1);
    StopRun();
}

// Over the candle the rotor heats up, its glow following the heat, and darkens without a belt.
TEST_F(HeatSceneTest, ATwinRotorOverACandleHeatsAndDarkens) {
    const M3DOMObject* rotor = StartAtZero("fire_twin_rotor");
    const C3DObject* look = rotor->GetO(0);
    ASSERT_EQ(look->m_bShaderOwned, 1);
    Steps(300);
    const CShaderPass* pass = look->m_pShader->GetPass(0);
    EXPECT_GT(HeatAt(rotor), 0.0f);
    EXPECT_LT(pass->m_Diffuse[0].Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(pass->m_Diffuse[3].Evaluate(0.0f), HeatAt(rotor) * 0.1f);
    EXPECT_EQ(rotor->m_bGoalReached, 0);
    StopRun();
}

// Where a point lies against a plank: along its length from its centre, and across it, above
// its top when positive.
struct PlankOffset {
    float along;
    float across;
};
PlankOffset OffsetFromPlank(const M3DOMObject* plank, const CVector3& at) {
    const float turn = plank->m_vRot.z;
    const float dx = at.x - plank->m_vPos.x;
    const float dy = at.y - plank->m_vPos.y;
    return {dx * std::cos(turn) + dy * std::sin(turn), -dx * std::sin(turn) + dy * std::cos(turn)};
}

// Dropped onto the upper end of a steep plank, the lit candlestick never sinks into it while it
// tumbles down, nor into the flat plank at its foot, where it comes to rest still burning.
TEST_F(HeatSceneTest, ALitCandlestickTumblesDownASteepSlide) {
    const M3DOMObject* slide = StartAtZero("fire_candlestick_slide");
    const M3DOMObject* foot = Placed(1);
    const M3DOMObject* stick = Placed(2);
    ASSERT_NE(stick->m_pBody, nullptr);
    ASSERT_EQ(stick->m_fValF, kLit);
    ASSERT_LT(slide->m_vRot.z, -0.6f) << "a steep slide";
    const float slideLowEnd = slide->m_vPos.x + kPlankHalfLength * std::cos(slide->m_vRot.z);
    float lowestOverSlide = 1.0f;
    float lowestOverFoot = 1.0f;
    CVector3 last = stick->m_vPos;
    int still = 0;
    const int steps = StepUntil(
        [&] { return still >= 10; }, kMostSlideSteps,
        [&] {
            Steps(1);
            for (const auto& [plank, lowest] : {std::pair{slide, &lowestOverSlide}, std::pair{foot, &lowestOverFoot}}) {
                const PlankOffset offset = OffsetFromPlank(plank, stick->m_vPos);
                if (std::fabs(offset.along) < kPlankHalfLength)
                    *lowest = std::min(*lowest, offset.across);
            }
            const CVector3 now = stick->m_vPos;
            still = now.x == last.x && now.y == last.y ? still + 1 : 0;
            last = now;
        });
    EXPECT_LT(steps, kMostSlideSteps) << "it comes to rest";
    EXPECT_GE(lowestOverSlide, kPlankHalfHeight + kStickHalfWidth - 0.01f) << "never into the slide";
    EXPECT_GE(lowestOverFoot, kPlankHalfHeight + kStickHalfWidth - 0.01f) << "never into the flat plank";
    EXPECT_GT(stick->m_vPos.x, slideLowEnd) << "down past the slide's lower end";
    const PlankOffset rest = OffsetFromPlank(foot, stick->m_vPos);
    EXPECT_LT(std::fabs(rest.along), kPlankHalfLength) << "on the flat plank";
    EXPECT_NEAR(rest.across, kPlankHalfHeight + kStickHalfWidth, 0.01f) << "lying on its side on top of it";
    EXPECT_EQ(stick->m_fValF, kLit) << "never fast enough to be blown out";
    StopRun();
}

// A standing candle and one turned by 2.4 about z, its flame pointing down at y -0.74, stay lit;
// the one turned upside down goes out in the first frames, its glow with it.
TEST_F(HeatSceneTest, ACandleTurnedOverGoesOut) {
    StartAtZero("fire_candle_turned_over");
    Steps(5);
    const float expected[] = {kLit, kLit, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const M3DOMObject* candle = Placed(i);
        ASSERT_NE(candle, nullptr);
        EXPECT_EQ(candle->m_fValF, expected[i]) << "candle " << i;
        const C3DObject* glow = candle->GetO(1);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->m_bVisible != 0, expected[i] == kLit) << "candle " << i;
    }
    StopRun();
}

struct RepeatCase {
    const char* scene;
    int steps;
    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.scene; }
};

class HeatSceneRepeatTest : public HeatSceneTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(HeatSceneRepeatTest, RunsToTheSameBitsTwice) {
    const RepeatCase c = GetParam();
    LoadScene(c.scene);
    std::vector<float> runs[2];
    for (std::vector<float>& state : runs) {
        // The goals count once the experiment is solved no more: they are not compared. The
        // fuses and the candles' timers run on the game clock, which the game's start sets to 0.
        m_game->m_fSceneClock = 0.0;
        StartRun();
        Steps(c.steps);
        state = SceneState();
        for (int i = 0; const M3DOMObject* element = Placed(i); ++i)
            state.insert(state.end(), {HeatAt(element), static_cast<float>(element->m_nValN)});
        StopRun();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, HeatSceneRepeatTest,
                         ::testing::Values(RepeatCase{"fire_candle_chain", 1500}, RepeatCase{"fire_candle_boiler", 300},
                                           RepeatCase{"fire_candle_flask", 300},
                                           RepeatCase{"fire_blowtorch_bomb", 400},
                                           RepeatCase{"fire_twin_rotor", 300},
                                           RepeatCase{"fire_candlestick_slide", 300}));

}  // namespace

}  // namespace heat_scene_test
