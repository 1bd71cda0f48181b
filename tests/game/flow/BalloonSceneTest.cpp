// The shipped balloon in its scene on the default data set: risen against a beam in the path of
// the crossbow's bolt, which bursts it.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int32_t kBurst = 2;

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

}  // namespace

}  // namespace balloon_scene_test
