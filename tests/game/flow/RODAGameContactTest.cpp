// The controller's contact handler in the controller's own physics world on ODE, with the test
// elements' models: a plank dropped onto a fixed plank and a ball dropped onto it collide and
// come to rest on each other instead of falling through.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Matrix.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "game/flow/RODAGame.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TestElements.h"

namespace roda_game_contact_test {

namespace {

using namespace test_elements;

constexpr double kHalfStep = 0.005;
// Three seconds of the game's half-steps.
constexpr int kSteps = 600;
// ODE lets touching bodies sink into each other a little.
constexpr float kSink = 0.01f;

CMatrix At(float x, float y) {
    CMatrix m;
    m.SetTranslation(x, y, 0.0f);
    return m;
}

CVector3 PositionOf(const CPhysicsBody* body) {
    CVector3 p(NAN, NAN, NAN);
    body->GetPosition(&p);
    return p;
}

CVector3 VelocityOf(const CPhysicsBody* body) {
    CVector3 v(NAN, NAN, NAN);
    body->GetLinearVelocity(&v);
    return v;
}

using RODAGameContactTest = GameFlowTest;

TEST_F(RODAGameContactTest, BodiesDroppedOntoEachOtherCollideAndRest) {
    ASSERT_TRUE(StartWithController());
    CPhysicsWorld* world = Controller().m_pPhysicsWorld;
    ASSERT_EQ(world->m_pfnContactHandler, &RODAGame::OnContact);
    const CGfx* plankGfx = m_game->m_pGameGfx->Find(kPlankModel);
    const CGfx* ballGfx = m_game->m_pGameGfx->Find(kBallModel);
    ASSERT_NE(plankGfx, nullptr);
    ASSERT_NE(ballGfx, nullptr);
    CModel* plank = plankGfx->GetModel();
    CModel* ball = ballGfx->GetModel();
    ASSERT_NE(plank, nullptr);
    ASSERT_NE(ball, nullptr);

    const CMatrix floorAt = At(0.0f, 0.0f);
    const CMatrix plankAt = At(0.0f, 1.0f);
    const CMatrix ballAt = At(0.0f, 2.0f);
    ASSERT_NE(world->AddBody(plank, nullptr, 1, &floorAt, -1, 0), nullptr);
    CPhysicsBody* falling = world->AddBody(plank, nullptr, 0, &plankAt, -1, 0);
    CPhysicsBody* dropped = world->AddBody(ball, nullptr, 0, &ballAt, -1, 0);
    ASSERT_NE(falling, nullptr);
    ASSERT_NE(dropped, nullptr);
    for (int step = 0; step < kSteps; ++step)
        world->Step(kHalfStep);

    // Each lies on what is below it.
    const float plankRests = 2.0f * kPlankHalfThickness;
    const float ballRests = plankRests + kPlankHalfThickness + kBallRadius;
    EXPECT_NEAR(PositionOf(falling).y, plankRests, kSink);
    EXPECT_NEAR(PositionOf(dropped).y, ballRests, kSink);
    EXPECT_NEAR(PositionOf(dropped).x, 0.0f, kSink);
    EXPECT_NEAR(VelocityOf(falling).y, 0.0f, 0.01f);
    EXPECT_NEAR(VelocityOf(dropped).y, 0.0f, 0.01f);
}

}  // namespace

}  // namespace roda_game_contact_test
