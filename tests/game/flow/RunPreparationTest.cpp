// Preparing a run on real ODE: an element's bodies by its objects' VALUE, the goals a run
// needs, the controller's physics world with the element bars as furniture and the level's
// gravity, and a ball that falls onto a plank once the run has started.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace run_preparation_test {

namespace {

using namespace test_elements;

constexpr double kHalfStep = 0.005;
// ODE lets touching bodies sink into each other a little.
constexpr float kSink = 0.01f;

// --- an element's bodies ----------------------------------------------------------------------

struct BodyCase {
    const char* name;
    float value;
    bool billboard;
    bool body;
    int bStatic;
    int category;
    uint32_t mask;

    friend void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }
};

class CreatePhysicsTest : public RunTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(CreatePhysicsTest, GivesABodyByTheObjectsValue) {
    const BodyCase& c = GetParam();
    LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f));
    M3DOMObject* ball = ElementAt(Level(), 0);
    ASSERT_NE(ball, nullptr);
    ball->GetO(0)->m_fValue = c.value;
    ball->GetO(0)->m_bBillboard = c.billboard ? 1 : 0;

    Level().CreatePhysics(ball, 0);

    const std::vector<CPhysicsBody*> bodies = Bodies();
    if (!c.body) {
        EXPECT_TRUE(bodies.empty());
        EXPECT_EQ(ball->m_pBody, nullptr);
        return;
    }
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ball->m_pBody, bodies[0]);
    EXPECT_EQ(bodies[0]->m_pOwner, ball);
    EXPECT_EQ(bodies[0]->m_bStatic, c.bStatic);
    EXPECT_EQ(bodies[0]->m_nCategory, c.category);
    EXPECT_EQ(bodies[0]->m_nFieldMask, c.mask);
    EXPECT_EQ(PhysicsWorld().m_bActive, c.bStatic ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CreatePhysicsTest,
    ::testing::Values(BodyCase{"Static", 0.5f, false, true, 1, -1, 0}, BodyCase{"Pushed", 1.0f, false, true, 0, -1, 1},
                      BodyCase{"NotPushed", 1.5f, false, true, 0, -1, 0},
                      BodyCase{"NegativeStatic", -0.5f, false, true, 1, -1, 0},
                      BodyCase{"PickedLast", 3.0f, false, false, 0, 0, 0},
                      BodyCase{"SecondKind", 4.0f, false, true, 0, 2, 1},
                      BodyCase{"NotANumber", NAN, false, false, 0, 0, 0},
                      BodyCase{"Billboard", 0.5f, true, false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

TEST_F(RunTest, CreatePhysicsSkipsTheChildrenWhenToldAndKeepsTheLastBody) {
    LoadPlaced(PlacedAt(kAirship, 0.0f, 0.0f));
    M3DOMObject* airship = ElementAt(Level(), 0);
    ASSERT_NE(airship, nullptr);
    M3DOMObject* gondola = airship->GetChild(0);
    ASSERT_NE(gondola, nullptr);
    // A second object of the hull's model: the later one's body is the node's.
    C3DObject* second = airship->AddO(kPlankModel, CVector3(0.0f, 0.5f, 0.0f));
    ASSERT_NE(second, nullptr);
    second->m_fValue = 1.0f;
    PlaceScene();

    Level().CreatePhysics(airship, 1);
    std::vector<CPhysicsBody*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(airship->m_pBody, bodies[1]);
    EXPECT_EQ(bodies[1]->m_bStatic, 0);
    EXPECT_EQ(gondola->m_pBody, nullptr);

    PhysicsWorld().Clear();
    Level().CreatePhysics(airship, 0);
    bodies = Bodies();
    ASSERT_EQ(bodies.size(), 3u);
    // The children first.
    EXPECT_EQ(gondola->m_pBody, bodies[0]);
    EXPECT_EQ(bodies[0]->m_pOwner, gondola);
    EXPECT_EQ(airship->m_pBody, bodies[2]);
}

// A clone never shares the body of its original; it keeps the plain values.
TEST_F(RunTest, AClonedElementHasNoBodyButTheRunsValues) {
    LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f));
    M3DOMObject* ball = ElementAt(Level(), 0);
    Level().CreatePhysics(ball, 0);
    ASSERT_NE(ball->m_pBody, nullptr);
    ball->m_bGoalReached = 1;
    ball->m_bTargetReached = 1;
    ball->m_nAimedAt = 3;
    ball->m_dTimer = 2.5;

    M3DOMObject* clone = ball->Clone(ball->m_pTree, nullptr);
    EXPECT_EQ(clone->m_pBody, nullptr);
    EXPECT_EQ(clone->m_bGoalReached, 1);
    EXPECT_EQ(clone->m_bTargetReached, 1);
    EXPECT_EQ(clone->m_nAimedAt, 3);
    EXPECT_EQ(clone->m_dTimer, 2.5);
    delete clone;

    ball->Reset(ball->GetParent());
    EXPECT_EQ(ball->m_pBody, nullptr);
    EXPECT_EQ(ball->m_bGoalReached, 0);
    EXPECT_EQ(ball->m_bTargetReached, 0);
    EXPECT_EQ(ball->m_nAimedAt, 0);
    EXPECT_EQ(ball->m_dTimer, 0.0);
}

// --- the goals a run needs ---------------------------------------------------------------------

struct GoalCase {
    const char* name;
    std::string elements;
    uint32_t goals;

    friend void PrintTo(const GoalCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<GoalCase> GoalCases() {
    return {
        {"ALoneZone", PlacedAt(kGoalZone, 0.0f, 0.0f), 1},
        {"TwoAimingAtOneZone",
         PlacedAt(kGoalZone, 0.0f, 0.0f) + PlacedAt(kBall, -1.0f, 1.0f, {"CONNECTED_TO 0"}) +
             PlacedAt(kBall, 1.0f, 1.0f, {"CONNECTED_TO 0"}),
         2},
        {"AimingAtAZoneOfFailure",
         PlacedAt(kGoalZone, 0.0f, 0.0f, {"GOAL 2"}) + PlacedAt(kBall, -1.0f, 1.0f, {"CONNECTED_TO 0"}), 0},
        {"AGoalAimingAtAPlank",
         PlacedAt(kPlank, 0.0f, 0.0f) + PlacedAt(kBall, -1.0f, 1.0f, {"GOAL 1", "CONNECTED_TO 0"}), 2},
        {"AFailureIsNoGoal", PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 2"}), 0},
        {"NoGoals", PlacedAt(kBall, 0.0f, 0.0f) + PlacedAt(kPlank, 0.0f, -1.0f), 0},
    };
}

class CountGoalsTest : public RunTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(CountGoalsTest, CountsTheGoalsAndClearsTheRunsFlags) {
    LoadPlaced(GetParam().elements);
    std::vector<M3DOMObject*> elements = ChildrenOf(Level().m_pElements);
    for (M3DOMObject* element : elements) {
        element->m_bGoalReached = 1;
        element->m_bTargetReached = 1;
    }

    EXPECT_EQ(Level().CountGoals(), GetParam().goals);

    for (const M3DOMObject* element : elements) {
        EXPECT_EQ(element->m_bGoalReached, 0) << element->m_szName;
        EXPECT_EQ(element->m_bTargetReached, 0) << element->m_szName;
        // A zone without a goal kind has become one to reach.
        if (element->m_nTypeID == kGoalZoneType) {
            EXPECT_NE(element->m_nGoal, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Experiments, CountGoalsTest, ::testing::ValuesIn(GoalCases()),
                         [](const ::testing::TestParamInfo<GoalCase>& info) { return info.param.name; });

// --- the run's world ---------------------------------------------------------------------------

// The bars' pult and signal, given objects of the plank's model, stand in the world as static
// bodies of their own; the rest of the world is the elements'.
TEST_F(RunTest, TheWorldHoldsTheBarsAsFurnitureAndTheElementsBodies) {
    LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f) + PlacedAt(kPlank, 0.0f, -1.0f));
    CGfx* plank = m_game->m_pGameGfx->Find(kPlankModel);
    ASSERT_NE(plank, nullptr);
    M3DOMObject* pult = Controller().m_pMOBarsPult;
    M3DOMObject* signal = Controller().m_pMOSignalLamp;
    ASSERT_NE(pult, nullptr);
    ASSERT_NE(signal, nullptr);
    ASSERT_NE(pult->AddO(kPlankModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    // The signal's body is of its second object.
    ASSERT_NE(signal->AddO(kBallModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    ASSERT_NE(signal->AddO(kPlankModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    PlaceScene();
    // Left over from before: the build empties the world.
    PhysicsWorld().AddBody(plank->GetModel(), nullptr, 0, nullptr, -1, 0);

    Controller().BuildPhysicsWorld();

    const std::vector<CPhysicsBody*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(pult->m_pBody, bodies[0]);
    EXPECT_EQ(signal->m_pBody, bodies[1]);
    EXPECT_EQ(bodies[0]->m_bStatic, 1);
    EXPECT_EQ(bodies[1]->m_bStatic, 1);
    EXPECT_EQ(bodies[1]->m_pModel, plank->GetModel());
    EXPECT_EQ(ElementAt(Level(), 0)->m_pBody, bodies[2]);
    EXPECT_EQ(ElementAt(Level(), 1)->m_pBody, bodies[3]);

    // Emptied again, the bars forget their bodies.
    Controller().ClearPhysicsWorld();
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(pult->m_pBody, nullptr);
    EXPECT_EQ(signal->m_pBody, nullptr);
}

struct GravityCase {
    const char* gravity;
    uint32_t mode;
    float acceleration;

    friend void PrintTo(const GravityCase& c, std::ostream* out) { *out << c.gravity; }
};

class RunGravityTest : public RunTest, public ::testing::WithParamInterface<GravityCase> {};

// After 1 s of half-steps a lone body has fallen about g / 2. A gear, whose kind the run's set-up
// gives no damping (the test ball's kind is damped).
TEST_P(RunGravityTest, ABallFallsByTheLevelsGravity) {
    const GravityCase& c = GetParam();
    SetTemplateValue(kGear, 1.0f);
    LoadPlaced(PlacedAt(kGear, 0.0f, 2.0f), c.gravity);
    Level().m_nGravityCurrent = 7;

    Level().StartStop();

    EXPECT_EQ(Level().m_nGravityCurrent, c.mode);
    const CPhysicsBody* body = ElementAt(Level(), 0)->m_pBody;
    ASSERT_NE(body, nullptr);
    const float startY = BodyPosition(body).y;
    for (int step = 0; step < 200; ++step)
        PhysicsWorld().Step(kHalfStep);
    const float fallen = startY - BodyPosition(body).y;
    // Semi-implicit steps fall 0.5025 g in 200 steps of 1/200 s.
    EXPECT_NEAR(fallen, -0.5025f * c.acceleration, 0.002f * std::fabs(c.acceleration) + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunGravityTest,
                         ::testing::Values(GravityCase{"earth", 0, -9.81f}, GravityCase{"moon", 1, -1.7f},
                                           GravityCase{"none", 2, 0.0f}),
                         [](const ::testing::TestParamInfo<GravityCase>& info) { return info.param.gravity; });

// Started, the run's ball falls and comes to rest on the plank below it.
TEST_F(RunTest, AStartedBallFallsOntoThePlankAndRests) {
    SetTemplateValue(kBall, 1.0f);
    LoadPlaced(PlacedAt(kPlank, 0.0f, 0.0f) + PlacedAt(kBall, 0.0f, 1.0f));

    Level().StartStop();

    ASSERT_EQ(Level().m_bRunning, 1u);
    const M3DOMObject* plank = ElementAt(Level(), 0);
    const CPhysicsBody* ball = ElementAt(Level(), 1)->m_pBody;
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(plank->m_pBody, nullptr);
    EXPECT_EQ(plank->m_pBody->m_bStatic, 1);
    EXPECT_EQ(ball->m_bStatic, 0);
    const float startY = BodyPosition(ball).y;
    for (int step = 0; step < 400; ++step)
        PhysicsWorld().Step(kHalfStep);

    const float plankY = plank->GetO(0)->m_vPos.y;
    EXPECT_LT(BodyPosition(ball).y, startY - 0.5f);
    EXPECT_NEAR(BodyPosition(ball).y, plankY + kPlankHalfThickness + kBallRadius, kSink);
    CVector3 velocity(NAN, NAN, NAN);
    ball->GetLinearVelocity(&velocity);
    EXPECT_NEAR(velocity.y, 0.0f, 0.01f);
}

}  // namespace

}  // namespace run_preparation_test
