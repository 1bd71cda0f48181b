// A rope in a run on real ODE: hung on a chain between the bodies of its two ends when the run's
// world is built, it holds the lower body up under gravity, and its drawn path follows the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/Polyline.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsChain.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace rope_run_test {

namespace {

using namespace test_elements;

// The upper post and, 1 below it, the post that hangs from it.
constexpr int kUpper = 0;
constexpr int kLower = 1;
constexpr float kUpperY = 1.0f;
constexpr float kLowerY = 0.0f;
// Fixed steps of 0.01 s: one second of the run.
constexpr int kSteps = 100;

using RopeRunTest = RunTest;

TEST_F(RopeRunTest, ARopeHoldsOneBodyHangingFromTheOther) {
    SetTemplateValue(kPost, 1.0f);
    ExperimentText experiment;
    experiment.name = "Rope";
    // Free bodies, which the run gives a body each.
    const std::vector<std::string> freeBody{"ID " + std::to_string(element_type::kFreeBodyPlain)};
    experiment.elements = PlacedAt(kPost, -1.0f, kUpperY, freeBody) + PlacedAt(kPost, -1.0f, kLowerY, freeBody);
    experiment.links.push_back(std::string("0 ") + kPostRopeTag + " 1 " + kPostRopeTag);
    Load(experiment);

    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 1u);
    CConnection* rope = PointOf(ElementAt(Level(), kUpper), kPostRopeTag)->m_pLink;
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(rope->GetChain(), nullptr);
    // Five inner segments and the two at the ends' side.
    EXPECT_EQ(rope->GetChain()->m_nSegments, 6u);
    CPhysicsBody* upper = ElementAt(Level(), kUpper)->m_pBody;
    CPhysicsBody* lower = ElementAt(Level(), kLower)->m_pBody;
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(rope->GetChain()->m_pStartBody, upper);
    EXPECT_EQ(rope->GetChain()->m_pEndBody, lower);
    // The upper post held where it is: the rope's only hold.
    upper->Pin(1, nullptr);

    Controller().m_bStartScreen = 0;
    m_game->m_fStepTime = 0.01;
    for (int step = 0; step < kSteps; ++step)
        Controller().Step();

    // A free fall would have taken it 4.9 down.
    const CVector3 hanging = BodyPosition(lower);
    EXPECT_GT(hanging.y, kLowerY - 0.5f);
    EXPECT_LT(hanging.y, kLowerY + 0.2f);
    EXPECT_NEAR(BodyPosition(upper).y, kUpperY, 0.05f);
    // The drawn rope runs along the chain, finite.
    const CPointArray& path = rope->m_pPath->m_Points;
    ASSERT_GT(path.m_nCount, 2);
    for (int i = 0; i < path.m_nCount; ++i)
        EXPECT_TRUE(std::isfinite(path.m_pPoints[i].y)) << i;

    // The stop frees the chain with the run's copy of the level.
    Level().StartStop();
    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_TRUE(Bodies().empty());
    EXPECT_NE(PointOf(ElementAt(Level(), kUpper), kPostRopeTag)->m_pLink, nullptr);
}

}  // namespace

}  // namespace rope_run_test
