// The shipped balloon in its scenes on the default data set: risen against a beam in the path of
// the crossbow's bolt, which bursts it, and set free under the hammer's shelf, where it rises onto
// the nail's point. Each scene runs twice from the same start to the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace balloon_scene_test {

namespace {

constexpr int kShotSteps = 150;
constexpr int kMostRiseSteps = 300;
constexpr int32_t kWhole = 0;
constexpr int32_t kPierced = 1;
constexpr int32_t kBurst = 2;
// The balloon's envelope, about its origin.
constexpr float kEnvelopeRadius = 0.2f;

bool HasBody(const std::vector<CPhysicsBody*>& bodies, const CPhysicsBody* body) {
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

using BalloonSceneTest = TemplateSceneTest;

// The bolt flies into the balloon risen against the beam: it bursts, reports its goal and its
// body leaves the world.
TEST_F(BalloonSceneTest, TheBoltBurstsTheBalloon) {
    const M3DOMObject* balloon = StartScene("balloon_crossbow");
    const CPhysicsBody* body = balloon->m_pBody;
    ASSERT_NE(body, nullptr) << "the balloon moves";
    ASSERT_TRUE(HasBody(LevelBodies(), body));
    Steps(kShotSteps);
    EXPECT_EQ(balloon->m_nValN, kBurst) << "it burst";
    EXPECT_EQ(balloon->m_bGoalReached, 1);
    EXPECT_EQ(balloon->m_bVisible, 0);
    EXPECT_FALSE(HasBody(LevelBodies(), body)) << "its body left the world";
    StopRun();
}

// Set free under the hammer's shelf, the balloon rises straight onto the point of the nail
// standing out of the shelf's underside: the nail pierces it there, the next pass bursts it, it
// reports its goal and its body leaves the world.
TEST_F(BalloonSceneTest, TheRisingBalloonBurstsOnTheHammersNail) {
    const M3DOMObject* balloon = StartScene("balloon_hammer_nail");
    const M3DOMObject* nail = Placed(1)->FindByName("tmo_hammer_nail", 0);
    ASSERT_NE(nail, nullptr);
    const ConnectionPoint* pike = nail->FindTag("Pike");
    ASSERT_NE(pike, nullptr);
    const CPhysicsBody* body = balloon->m_pBody;
    ASSERT_NE(body, nullptr) << "the balloon moves";
    const float start = balloon->m_vPos.y;
    ASSERT_LT(start + kEnvelopeRadius, pike->m_vWorldPos.y) << "it starts clear of the point";
    StepUntil([&] { return balloon->m_nValN != kWhole; }, kMostRiseSteps);
    ASSERT_EQ(balloon->m_nValN, kPierced) << "the nail pierced it";
    EXPECT_GT(balloon->m_vPos.y, start + 0.2f) << "it rose";
    EXPECT_NEAR(balloon->m_vPos.y + kEnvelopeRadius, pike->m_vWorldPos.y, 0.01f) << "up against the nail's point";
    EXPECT_NEAR(balloon->m_vPos.x, pike->m_vWorldPos.x, 1e-4f) << "straight under it";
    EXPECT_EQ(balloon->m_bGoalReached, 0);
    Steps(1);
    EXPECT_EQ(balloon->m_nValN, kBurst) << "the next pass burst it";
    EXPECT_EQ(balloon->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    EXPECT_EQ(balloon->m_bVisible, 0);
    EXPECT_FALSE(HasBody(LevelBodies(), body)) << "its body left the world";
    StopRun();
}

class BalloonSceneRepeatTest : public BalloonSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BalloonSceneRepeatTest, RunsTwiceFromTheSameStartToTheSameBits) {
    constexpr int kRepeatSteps = 200;
    ExpectSameBitsTwice(GetParam(), kRepeatSteps, {},
                        [this](std::vector<float>& state) { state.push_back(static_cast<float>(Placed(0)->m_nValN)); });
}

INSTANTIATE_TEST_SUITE_P(Scenes, BalloonSceneRepeatTest, ::testing::Values("balloon_crossbow", "balloon_hammer_nail"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

}  // namespace balloon_scene_test
