// The shipped explosives in their scenes on the default data set: a row of dynamite lit by a fuze
// goes off in order, each bomb after its own fuse, nitro dropped onto a plank, a brick wall broken
// by dynamite beside it, and a bomb bursting a balloon and blowing out a candle; each scene run
// twice from the same start ends in the same bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/app/Game.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace explosion_scene_test {

namespace {

constexpr int32_t kSpent = 2;
constexpr int32_t kBurst = 2;
constexpr double kStep = 0.01;
// Long enough for the fuze to burn to the first dynamite and the row to go off.
constexpr int kRowSteps = 1500;
constexpr int kFuseSteps = 700;
constexpr int kDropSteps = 150;

// How a scene is set going at its start: the fuze at its start, every bomb, the first or the
// second placed element at its fuse, or nothing.
enum class Lighting { kFuzeStart, kEveryOne, kFirst, kSecond, kNone };

class ExplosionSceneTest : public TemplateSceneTest {
protected:
    void Light(Lighting light) {
        switch (light) {
        case Lighting::kFuzeStart:
            LightFuzeStart(Placed(0));
            break;
        case Lighting::kEveryOne:
            for (int i = 0; i < 3; ++i)
                LightAtFuse(Placed(i));
            break;
        case Lighting::kFirst:
            LightAtFuse(Placed(0));
            break;
        case Lighting::kSecond:
            LightAtFuse(Placed(1));
            break;
        case Lighting::kNone:
            break;
        }
    }
    double Clock() const { return m_game->m_fSceneClock; }
    // The element lit by a flame held at its fuse.
    void LightAtFuse(const M3DOMObject* element) {
        const ConnectionPoint* fuse = element->FindTag("Heat");
        ASSERT_NE(fuse, nullptr) << element->m_szName;
        const CVector3 flame = fuse->m_vWorldPos;
        Level().IgniteNear(nullptr, &flame, 1.0f);
    }
    // The fuze of the row lit at its start.
    void LightFuzeStart(const M3DOMObject* fuze) {
        const CVector3 start = fuze->GetChild(0)->m_vPos;
        Level().IgniteNear(nullptr, &start, 1.0f);
    }
    // Steps at most most; the clock at which each of the placed elements at indices went off,
    // -1 for one that did not.
    std::vector<double> StepAndTime(const std::vector<int>& indices, int most) {
        std::vector<double> times(indices.size(), -1.0);
        for (int step = 0; step < most; ++step) {
            Steps(1);
            for (size_t i = 0; i < indices.size(); ++i) {
                if (times[i] < 0.0 && Placed(indices[i])->m_nValN == kSpent)
                    times[i] = Clock();
            }
        }
        return times;
    }
};

// Lit at its start, the fuze burns to the first dynamite and lights it; 3 s later it goes off and
// sets off the second 0.6 away 0.3 s later, which sets off the third: both thrown by the first
// blast, at most 1.0 apart, so within half a second.
TEST_F(ExplosionSceneTest, TheRowOfDynamiteGoesOffInOrder) {
    const M3DOMObject* fuze = StartScene("explosives_row");
    LightFuzeStart(fuze);
    const CVector3 second = Placed(2)->m_vPos;
    const CVector3 third = Placed(3)->m_vPos;
    const std::vector<double> times = StepAndTime({1, 2, 3}, kRowSteps);
    ASSERT_GT(times[0], 0.0) << "the fuze lit the first";
    EXPECT_NEAR(times[1] - times[0], 0.3, kStep + 1e-9);
    ASSERT_GT(times[2], 0.0) << "the second set off the third";
    EXPECT_GT(times[2], times[1]);
    EXPECT_LE(times[2] - times[1], 0.5 + 1e-9);
    // The blasts move what they push, and the elements are where their bodies were thrown.
    EXPECT_NE(Placed(2)->m_vPos.x, second.x);
    EXPECT_NE(Placed(3)->m_vPos.x, third.x);
    EXPECT_EQ(Placed(1)->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Placed(i)->GetO(0)->m_bVisible, 0) << i;
    StopRun();
}

// Lit together, the bombs go off after their own fuses: the quick one after 1 s, the middle one
// after 3 s, the slow one after 6 s.
TEST_F(ExplosionSceneTest, EachBombGoesOffAfterItsOwnFuse) {
    StartScene("bombs");
    for (int i = 0; i < 3; ++i)
        LightAtFuse(Placed(i));
    const double lit = Clock();
    const std::vector<double> times = StepAndTime({0, 1, 2}, kFuseSteps);
    const double fuses[] = {6.0, 3.0, 1.0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(Placed(i)->m_szName);
        EXPECT_GT(times[i] - lit, fuses[i]);
        EXPECT_LE(times[i] - lit, fuses[i] + kStep + 1e-9);
    }
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StopRun();
}

// Dropped onto the plank, the nitro is triggered as it lands and goes off in the next pass.
TEST_F(ExplosionSceneTest, DroppedNitroGoesOffOnThePlank) {
    const M3DOMObject* nitro = StartScene("nitro_drop");
    const float top = nitro->m_vPos.y;
    const int steps = StepUntil([&] { return nitro->m_nValN != 0; }, kDropSteps);
    EXPECT_LT(steps, kDropSteps);
    EXPECT_LT(nitro->m_vPos.y, top - 1.5f) << "it fell onto the plank";
    Steps(1);
    EXPECT_EQ(nitro->m_nValN, kSpent);
    EXPECT_EQ(nitro->m_bGoalReached, 1);
    StopRun();
}

// Lit, the dynamite beside the wall goes off and every brick of the wall breaks: the wall reports
// its goal.
TEST_F(ExplosionSceneTest, TheWallFallsApart) {
    const M3DOMObject* wall = StartScene("wall_dynamite");
    LightAtFuse(Placed(1));
    StepUntil([&] { return Placed(1)->m_nValN == kSpent; }, kFuseSteps);
    ASSERT_EQ(Placed(1)->m_nValN, kSpent);
    int bricks = 0;
    for (int i = 0; const M3DOMObject* brick = wall->GetChild(i); ++i) {
        EXPECT_EQ(brick->m_nValN, 1) << i;
        EXPECT_EQ(brick->m_bVisible, 0) << i;
        ++bricks;
    }
    EXPECT_EQ(bricks, 8);
    EXPECT_EQ(wall->m_bGoalReached, 1);
    StopRun();
}

// Lit, the quick bomb goes off a second later: the balloon beside it bursts and the candle goes
// out.
TEST_F(ExplosionSceneTest, TheBombBurstsTheBalloonAndBlowsOutTheCandle) {
    const M3DOMObject* bomb = StartScene("bomb_balloon_candle");
    const M3DOMObject* balloon = Placed(1);
    const M3DOMObject* candle = Placed(2);
    ASSERT_EQ(candle->m_fValF, 1.0f);
    LightAtFuse(bomb);
    StepUntil([&] { return bomb->m_nValN == kSpent; }, kFuseSteps);
    ASSERT_EQ(bomb->m_nValN, kSpent);
    EXPECT_EQ(balloon->m_nValN, kBurst);
    EXPECT_EQ(candle->m_fValF, 0.0f);
    EXPECT_EQ(candle->GetO(1)->m_bVisible, 0) << "its glow hidden";
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StopRun();
}

// Each scene, lit the same way at its start, ends in the same bits when run twice.
TEST_F(ExplosionSceneTest, EachSceneRunTwiceEndsInTheSameBits) {
    const struct {
        const char* scene;
        Lighting light;
        int steps;
    } scenes[] = {
        {"explosives_row", Lighting::kFuzeStart, kRowSteps}, {"bombs", Lighting::kEveryOne, kFuseSteps},
        {"nitro_drop", Lighting::kNone, kDropSteps},         {"wall_dynamite", Lighting::kSecond, 400},
        {"bomb_balloon_candle", Lighting::kFirst, 200},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.scene);
        LoadScene(s.scene);
        std::vector<std::vector<float>> runs;
        for (int run = 0; run < 2; ++run) {
            // The fuses run on the game clock, which the game's start sets to 0.
            m_game->m_fSceneClock = 0.0;
            StartRun();
            Light(s.light);
            Steps(s.steps);
            runs.push_back(SceneState());
            StopRun();
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        ASSERT_FALSE(runs[0].empty());
        EXPECT_EQ(memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
    }
}

}  // namespace

}  // namespace explosion_scene_test
