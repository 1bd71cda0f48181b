// The shipped blades in their scenes on the default data set: scissors closing across a laid fuze
// cut a gap into it, and the crossbow's flying bolt cuts the rope tied between two balloons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Vector3.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/game/flow/FuzePathFixture.h"
#include "tests/game/flow/TemplateScene.h"

namespace blade_scene_test {

constexpr int kMostSteps = 300;
constexpr int32_t kScissorsCut = 2;
constexpr int32_t kBoltFlying = 2;
constexpr int32_t kBalloonWhole = 0;
constexpr char kRopeTag[] = "Rope01";

using BladeSceneTest = TemplateSceneTest;

// The weight closes the scissors; in that frame their first blade cuts one gap into the upright
// fuze where it crosses it, and the fuze reports its goal.
TEST_F(BladeSceneTest, TheScissorsCutTheFuzeAcrossTheirBlade) {
    M3DOMObject* fuze = StartScene("fuze_scissors");
    const M3DOMObject* scissors = Placed(1);
    ASSERT_NE(fuze->m_pFuzePath, nullptr);
    StepUntil([&] {
        EXPECT_TRUE(ActiveIntervals(fuze->m_pFuzePath).empty() || scissors->m_nValN == kScissorsCut)
            << "no gap before the cut";
        return scissors->m_nValN == kScissorsCut;
    }, kMostSteps);
    ASSERT_EQ(scissors->m_nValN, kScissorsCut) << "they closed";
    const std::vector<std::vector<float>> gaps = ActiveIntervals(fuze->m_pFuzePath);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_TRUE(FrontsOf(fuze->m_pFuzePath).empty()) << "a cut, not a burning stretch";
    EXPECT_NEAR((gaps[0][1] - gaps[0][0]) * fuze->m_pFuzePath->GetLength(), 0.1f, 1e-3f);
    EXPECT_EQ(fuze->m_bGoalReached, 1);
    StopRun();
}

// The ball pulls the trigger; the flying bolt passes between the balloons and cuts the rope
// across its path: the rope leaves the connection list and neither end keeps it, both balloons
// stay whole, and the stop restores the rope.
TEST_F(BladeSceneTest, TheFlyingBoltCutsTheRopeAcrossItsPath) {
    StartScene("crossbow_rope");
    const M3DOMObject* crossbow = Placed(2);
    ConnectionPoint* ends[] = {PointOf(Placed(0), kRopeTag), PointOf(Placed(1), kRopeTag)};
    ASSERT_NE(ends[0]->m_pLink, nullptr);
    ASSERT_EQ(Controller().m_pConnections->m_pList->m_nCount, 1);
    StepUntil([&] { return ends[0]->m_pLink == nullptr; }, kMostSteps);
    EXPECT_EQ(crossbow->m_nValN, kBoltFlying);
    EXPECT_EQ(ends[0]->m_pLink, nullptr);
    EXPECT_EQ(ends[1]->m_pLink, nullptr);
    EXPECT_EQ(Controller().m_pConnections->m_pList->m_nCount, 0);
    EXPECT_EQ(Placed(0)->m_nValN, kBalloonWhole);
    EXPECT_EQ(Placed(1)->m_nValN, kBalloonWhole);
    StopRun();
    EXPECT_NE(PointOf(Placed(0), kRopeTag)->m_pLink, nullptr);
}

}  // namespace blade_scene_test
