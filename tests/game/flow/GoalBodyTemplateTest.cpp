// The default data set's goal bodies in the per-element pass: the cage reports a tennis ball
// closer than 0.1 to its "Catch" tag, the bucket one closer than 0.1 to its "Test" tag, and
// neither a ball farther away. The scene is a lab text under tests/data/machines/, without
// gravity; the ball's body, its shapes not colliding, is put where the test wants it and its
// node follows by the read-back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/game/flow/TemplateScene.h"

namespace goal_body_template_test {

namespace {

enum SceneElement { kCage, kBucket, kBall };

struct ShippedGoalCase {
    const char* name;
    SceneElement goalBody;
    const char* tag;
    float offset;  // from the tag, along x
    bool reports;

    friend void PrintTo(const ShippedGoalCase& c, std::ostream* out) { *out << c.name; }
};

const ShippedGoalCase kShippedGoalCases[] = {
    {"CageNear", kCage, "Catch", 0.03f, true},
    {"CageFar", kCage, "Catch", 0.2f, false},
    {"BucketNear", kBucket, "Test", -0.03f, true},
    {"BucketFar", kBucket, "Test", -0.2f, false},
};

class GoalBodyTemplateTest : public MachineSceneTest, public ::testing::WithParamInterface<ShippedGoalCase> {
protected:
    GoalBodyTemplateTest() : MachineSceneTest(ERoot::kPristine) {}
};

TEST_P(GoalBodyTemplateTest, ReportsOnlyABallCloserThanATenthToItsTag) {
    const ShippedGoalCase& c = GetParam();
    LoadLabText(std::string(MACHINE_SCENES_DIR) + "/goal_bodies_and_ball.txt");
    StartRun();
    M3DOMObject* goalBody = Placed(c.goalBody);
    CPhysicsBody* ball = Placed(kBall)->m_pBody;
    ASSERT_NE(ball, nullptr);
    const ConnectionPoint* tag = goalBody->FindTag(c.tag);
    ASSERT_NE(tag, nullptr);
    Steps(5);
    EXPECT_EQ(goalBody->m_bGoalReached, 0);
    const CVector3 at = tag->m_vWorldPos;
    // The tag lies inside the goal body's shapes, which would push a colliding ball out.
    ball->EnableGeoms(0);
    ball->SetPosition(CVector3(at.x + c.offset, at.y, at.z));
    Steps(3);
    EXPECT_EQ(goalBody->m_bGoalReached, c.reports ? 1 : 0);
    EXPECT_EQ(Placed(c.goalBody == kCage ? kBucket : kCage)->m_bGoalReached, 0);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Shipped, GoalBodyTemplateTest, ::testing::ValuesIn(kShippedGoalCases),
                         [](const ::testing::TestParamInfo<ShippedGoalCase>& info) {
                             return std::string(info.param.name);
                         });

using BucketSceneTest = TemplateSceneTest;

// A ball dropped into the bucket falls in, comes to rest on its bottom and reaches its goal; the
// ball is drawn where it lies, in the bucket below its rim.
TEST_F(BucketSceneTest, ADroppedBallFallsInAndReachesTheGoal) {
    M3DOMObject* bucket = StartScene("bucket_catches_ball");
    M3DOMObject* ball = Placed(1);
    const int steps = StepUntil([&] { return bucket->m_bGoalReached != 0; }, 300);
    EXPECT_LT(steps, 300) << "the ball reached the bucket's goal";
    // A tennis ball bounces a while, out over the rim and back.
    Steps(400);
    Level().m_pElements->UpdateChildren();
    EXPECT_LT(ball->m_vPos.y, bucket->m_vPos.y) << "at rest in the bucket, below its middle";
    EXPECT_NEAR(ball->m_vPos.x, bucket->m_vPos.x, 0.12f);
    EXPECT_EQ(Level().m_nGoalsReached, Level().m_nGoalsNeeded);
    StopRun();
}

}  // namespace

}  // namespace goal_body_template_test
