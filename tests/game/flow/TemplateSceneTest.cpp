// The default data set's element templates in their scenes: each lab text under
// tests/data/machines/ made into a record by the lab tool, restored by the game and run on the
// machine scene with the real set-up. A free body, ball or goal body dropped from 1.0 comes to
// rest on the static plank below it within 5 s, its node where its body is; balls dropped
// together bounce back in the order of their materials; a static part stays where it is when a
// crate lands on it; and every scene run twice from the same start ends in the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace template_scene_test {

namespace {

// Each scene places a static part first, then what falls onto it from kDropHeight.
const char* const kFallingScenes[] = {
    "crate",        "domino",        "ice_block",   "paint_can",         "tin_box",
    "anvil",        "weight",        "cage",        "bonus_bird",        "ball_beach",
    "ball_basket",  "ball_tennis",   "ball_billiard", "ball_table_tennis", "ball_steel",
    "ball_bowling", "goal_cage",     "goal_bucket",
};
// A crate dropped onto each static part.
const char* const kStaticScenes[] = {"plank", "ramp", "wall", "beam"};
// Two planks, then the balls side by side, in this order.
constexpr char kBallsScene[] = "balls_bouncing";
enum BallInScene { kBeach, kBasket, kTennis, kBilliard, kTableTennis, kSteel, kBowling, kBallCount };
constexpr int kBallsFirst = 2;

constexpr float kDropHeight = 1.0f;
// The static plank's top (its model is 0.16 thick, at y 0).
constexpr float kPlankTop = 0.08f;
constexpr int kStepsToRest = 500;  // 5 s
// A body this slow has come to rest: the table tennis ball, bouncing back nine tenths of its
// speed, still hops by less than a millimetre after 5 s.
constexpr float kRestSpeed = 0.1f;
// How far a node may stand from its body after the read-back.
constexpr float kSynced = 1e-5f;
constexpr int kRepeatedSteps = 200;
// Long enough for every ball to land and rise once.
constexpr int kBounceSteps = 150;

float Speed(const CPhysicsBody* body) {
    CVector3 v;
    body->GetLinearVelocity(&v);
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST_F(TemplateSceneTest, EachElementFallsOntoThePlankAndComesToRestThere) {
    for (const char* scene : kFallingScenes) {
        SCOPED_TRACE(scene);
        const M3DOMObject* plank = StartScene(scene);
        const M3DOMObject* element = Placed(1);
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->m_pBody, nullptr) << "a free body gets a body";
        const CVector3 plankBefore = BodyPosition(plank->m_pBody);
        Steps(kStepsToRest);
        const CVector3 p = BodyPosition(element->m_pBody);
        EXPECT_LT(p.y, kDropHeight - 0.3f) << "it fell";
        EXPECT_GT(p.y, kPlankTop) << "it lies on the plank, not through it";
        EXPECT_LT(std::fabs(p.x), 0.8f) << "it stayed on the plank";
        EXPECT_LT(Speed(element->m_pBody), kRestSpeed) << "it came to rest";
        EXPECT_NEAR(element->m_vPos.x, p.x, kSynced);
        EXPECT_NEAR(element->m_vPos.y, p.y, kSynced);
        // Placed by the experiment relative to the board, it is still drawn where its body
        // is after the frame's motion step.
        Level().m_pElements->UpdateChildren();
        EXPECT_NEAR(element->m_vPos.x, p.x, kSynced);
        EXPECT_NEAR(element->m_vPos.y, p.y, kSynced);
        const CVector3 plankAfter = BodyPosition(plank->m_pBody);
        EXPECT_EQ(plankAfter.x, plankBefore.x);
        EXPECT_EQ(plankAfter.y, plankBefore.y);
        StopRun();
    }
}

TEST_F(TemplateSceneTest, AStaticPartStaysWhereItIsWhenACrateLandsOnIt) {
    for (const char* scene : kStaticScenes) {
        SCOPED_TRACE(scene);
        const M3DOMObject* part = StartScene(scene);
        const M3DOMObject* crate = Placed(1);
        ASSERT_NE(part->m_pBody, nullptr) << "a static part gets static geometry";
        ASSERT_NE(crate->m_pBody, nullptr);
        const CVector3 before = BodyPosition(part->m_pBody);
        const CVector3 nodeBefore = part->m_vPos;
        Steps(kStepsToRest);
        const CVector3 after = BodyPosition(part->m_pBody);
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(part->m_vPos.x, nodeBefore.x);
        EXPECT_EQ(part->m_vPos.y, nodeBefore.y);
        EXPECT_LT(BodyPosition(crate->m_pBody).y, kDropHeight - 0.2f) << "the crate landed";
        StopRun();
    }
}

// The height each ball rises to after its first bounce, over where it would rest.
TEST_F(TemplateSceneTest, BallsBounceInTheOrderOfTheirMaterials) {
    LoadScene(kBallsScene);
    StartRun();
    std::vector<const CPhysicsBody*> balls;
    for (int i = 0; i < kBallCount; ++i) {
        const M3DOMObject* ball = Placed(kBallsFirst + i);
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(ball->m_pBody, nullptr) << ball->m_szName;
        balls.push_back(ball->m_pBody);
    }
    std::vector<bool> risen(kBallCount, false);
    std::vector<float> peak(kBallCount, -1.0f);
    std::vector<float> lowest(kBallCount, kDropHeight);
    for (int step = 0; step < kBounceSteps; ++step) {
        Steps(1);
        for (int i = 0; i < kBallCount; ++i) {
            CVector3 v;
            balls[static_cast<size_t>(i)]->GetLinearVelocity(&v);
            const float y = BodyPosition(balls[static_cast<size_t>(i)]).y;
            lowest[static_cast<size_t>(i)] = std::min(lowest[static_cast<size_t>(i)], y);
            if (v.y > 0.0f)
                risen[static_cast<size_t>(i)] = true;
            if (risen[static_cast<size_t>(i)])
                peak[static_cast<size_t>(i)] = std::max(peak[static_cast<size_t>(i)], y);
        }
    }
    // The rebound over the lowest point, where each touched the plank.
    std::vector<float> rebound(kBallCount);
    for (int i = 0; i < kBallCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(risen[static_cast<size_t>(i)]) << "it bounced";
        EXPECT_GT(lowest[static_cast<size_t>(i)], kPlankTop) << "it stayed on the plank";
        rebound[static_cast<size_t>(i)] = peak[static_cast<size_t>(i)] - lowest[static_cast<size_t>(i)];
    }
    // Bounce 0.9 over 0.7 (basket and tennis) over 0.5 (beach) over 0.2 (billiard, steel, bowling).
    EXPECT_GT(rebound[kTableTennis], rebound[kBasket]);
    EXPECT_GT(rebound[kTableTennis], rebound[kTennis]);
    EXPECT_GT(std::min(rebound[kBasket], rebound[kTennis]), rebound[kBeach]);
    EXPECT_GT(rebound[kBeach], std::max({rebound[kBilliard], rebound[kSteel], rebound[kBowling]}));
    StopRun();
}

// Every body's position after the same steps from the same start, bit for bit.
TEST_F(TemplateSceneTest, EachSceneSteppedTwiceEndsInTheSameBits) {
    std::vector<const char*> scenes(std::begin(kFallingScenes), std::end(kFallingScenes));
    scenes.insert(scenes.end(), std::begin(kStaticScenes), std::end(kStaticScenes));
    scenes.push_back(kBallsScene);
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        LoadScene(scene);
        std::vector<std::vector<float>> runs;
        for (int run = 0; run < 2; ++run) {
            StartRun();
            Steps(kRepeatedSteps);
            std::vector<float> positions;
            for (const CPhysicsBody* body : LevelBodies()) {
                const CVector3 p = BodyPosition(body);
                positions.insert(positions.end(), {p.x, p.y, p.z});
            }
            runs.push_back(positions);
            StopRun();
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        ASSERT_FALSE(runs[0].empty());
        EXPECT_EQ(memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
    }
}

}  // namespace

}  // namespace template_scene_test
