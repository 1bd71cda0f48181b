/*
 * Tests CPhysicsWorld, which runs ODE bodies and hinges kept in the plane z = 0, against textbook
 * motion and against its own rules. Each test starts from the fixture's world, which has Accept as
 * its contact handler and holds a static floor. Helpers from the shared fixtures build models and
 * placements, step the world and read back state. Contact handlers are plain function pointers, so
 * they write into globals that a test sets before stepping and resets afterwards. The last tests
 * compare whole runs bit for bit, and also compare the final state with a digest recorded on one
 * toolchain.
 */
#include "game/machines/PhysicsWorld.h"

#include <gtest/gtest.h>
#include <ode/version.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/LogFile.h"
#include "game/machines/PhysicsBody.h"
#include "tests/game/machines/PhysicsFixtures.h"

namespace physics_world_test {

using namespace physics_test;

namespace {

// Time step used wherever a test does the arithmetic itself; 200 steps make 1 s.
constexpr double kStep = 0.005;
// Magnitude of the default downward gravity, checked in the first test and used in expected
// curves.
constexpr float kGravity = 9.81f;
// Single-precision pi, used for the pendulum period and the ball's mass.
constexpr float kPi = 3.14159265f;

// A world with a static floor whose top is at y = 0.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // The floor is added with third argument 1, the value the tests use for static bodies; Clear
    // removes it too, so tests that clear the world add their own floor.
    void SetUp() override { m_floor = m_world.AddBody(m_floorModel.get(), nullptr, 1, &kFloorAt, -1, 0); }

    // Floor centre half a unit down: with the floor model's half-height of 0.5, its top sits at y
    // = 0.
    static inline const CMatrix kFloorAt = At(0.0f, -0.5f);
    // Built with Accept as contact handler, so contacts hold bodies unless a test installs another
    // handler.
    CPhysicsWorld m_world{&Accept};
    std::unique_ptr<CModel> m_floorModel = BoxModel(10.0f, 0.5f);
    // Ball of radius 0.1, so resting on the floor its centre is at y = 0.1.
    std::unique_ptr<CModel> m_ball = SphereModel(0.1f);
    // Crate of half-size 0.25, so resting on the floor its centre is at y = 0.25.
    std::unique_ptr<CModel> m_crate = BoxModel(0.25f, 0.25f);
    // Points to the floor SetUp added; some tests change its no-collide fields.
    CPhysicsBody* m_floor = nullptr;
};

// A default-built world has CFM 1e-5, ERP 0.2 and gravity only along y. SetGravity takes the y
// component itself, so -1.7 gives gravity -1.7, not +1.7.
TEST_F(PhysicsWorldTest, SetsUpTheWorldAsTheMachinesExpect) {
    CPhysicsWorld world;
    EXPECT_EQ(world.m_bPrecisionMatches, 1);
    EXPECT_EQ(world.m_bActive, 0);
    EXPECT_DOUBLE_EQ(dWorldGetCFM(world.m_World), 1e-5);
    EXPECT_DOUBLE_EQ(dWorldGetERP(world.m_World), 0.2);
    dVector3 gravity;
    dWorldGetGravity(world.m_World, gravity);
    EXPECT_FLOAT_EQ(static_cast<float>(gravity[1]), -kGravity);
    EXPECT_EQ(gravity[0], 0.0);
    EXPECT_EQ(gravity[2], 0.0);

    world.SetGravity(-1.7f);
    dWorldGetGravity(world.m_World, gravity);
    EXPECT_FLOAT_EQ(static_cast<float>(gravity[1]), -1.7f);
    EXPECT_FLOAT_EQ(world.m_fGravityY, -1.7f);
}

// A body added as static (third argument 1) leaves the world inactive even after a step; only when
// Rebuild with 0 turns it dynamic does m_bActive become 1. Clear drops every body, the fixture's
// floor included, so the count is 0.
TEST_F(PhysicsWorldTest, OnlyADynamicBodyMakesTheWorldActive) {
    EXPECT_EQ(m_world.m_bActive, 0);
    const CMatrix above = At(0.0f, 1.0f);
    CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 1, &above, -1, 0);
    m_world.Step(kStep);
    EXPECT_EQ(m_world.m_bActive, 0);
    ball->Rebuild(0, nullptr);
    EXPECT_EQ(m_world.m_bActive, 1);
    m_world.Clear();
    EXPECT_EQ(m_world.m_bActive, 0);
    EXPECT_EQ(m_world.m_pBodies->m_nCount, 0);
}

// The ball is dropped from (2, 10) and touches nothing for 1 s. At t = 1 the exact height is 10 −
// 4.905 = 5.095, and the tolerance 0.5 · 9.81 · 1 · 0.005 + 1e-4 ≈ 0.0246 covers the integrator's
// one-step lead.
TEST_F(PhysicsWorldTest, FreeFallFollowsHalfGTSquared) {
    const CMatrix high = At(2.0f, 10.0f);
    CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 0, &high, -1, 0);
    for (int step = 1; step <= 200; ++step) {
        m_world.Step(kStep);
        // Time at the end of this step, computed in double, then narrowed.
        const float t = static_cast<float>(step * kStep);
        // Checks only every 20th step, that is every 0.1 s.
        if (step % 20 != 0)
            continue;
        SCOPED_TRACE(t);
        // The integrator is a step ahead of the exact curve: at most g t dt / 2 apart.
        EXPECT_NEAR(PositionOf(ball).y, 10.0f - 0.5f * kGravity * t * t, 0.5f * kGravity * t * kStep + 1e-4f);
        EXPECT_NEAR(VelocityOf(ball).y, -kGravity * t, 1e-3f);
        // No horizontal force acts, so x stays exactly where it began.
        EXPECT_FLOAT_EQ(PositionOf(ball).x, 2.0f);
    }
}

// Crate placed exactly at rest (centre at its half-size 0.25) beside the origin; after 2000 steps
// it must not drift, sink, tip or bounce by more than 0.01.
TEST_F(PhysicsWorldTest, BoxRestsOnAStaticBoxForTenSeconds) {
    const CMatrix onTop = At(0.5f, 0.25f);
    CPhysicsBody* crate = m_world.AddBody(m_crate.get(), nullptr, 0, &onTop, -1, 0);
    // Friction 0.5 on the crate; the check on x then expects no sliding.
    crate->m_fFriction = 0.5f;
    StepFor(&m_world, 2000);
    const CVector3 p = PositionOf(crate);
    EXPECT_NEAR(p.x, 0.5f, 0.01f);
    EXPECT_NEAR(p.y, 0.25f, 0.01f);
    EXPECT_NEAR(crate->GetAngleZ(), 0.0f, 0.01f);
    EXPECT_NEAR(VelocityOf(crate).y, 0.0f, 0.01f);
}

// Pivot at (0, 3), bob started 0.1 rad out on a circle of radius 1 about it. For a sphere of
// radius 0.1 on a massless rod of length 1, T = 2π √((0.4 · 0.01 + 1) / 9.81) ≈ 2.01 s, so 2000
// steps (10 s) give four or five downward crossings.
TEST_F(PhysicsWorldTest, PendulumSwingsWithTheSmallAnglePeriod) {
    constexpr float kLength = 1.0f;
    constexpr float kRadius = 0.1f;
    constexpr float kStart = 0.1f;
    const CMatrix swungOut = At(kLength * std::sin(kStart), 3.0f - kLength * std::cos(kStart));
    CPhysicsBody* bob = m_world.AddBody(m_ball.get(), nullptr, 0, &swungOut, -1, 0);
    // A null first body hinges the bob to the world at the pivot; fifth argument 0 leaves the
    // hinge without stops, where the stop test passes 1 with limits ±0.3.
    ASSERT_NE(m_world.AddHinge(nullptr, bob, CVector3(0.0f, 3.0f, 0.0f), 0.0f, 0, 0.0f, 0.0f), nullptr);

    // Times at which x crosses 0 going the same way.
    std::vector<double> crossings;
    float previous = PositionOf(bob).x;
    for (int step = 1; step <= 2000; ++step) {
        m_world.Step(kStep);
        const float x = PositionOf(bob).x;
        if (previous > 0.0f && x <= 0.0f)
            crossings.push_back(step * kStep - kStep * x / (x - previous));
        previous = x;
    }
    ASSERT_GE(crossings.size(), 3u);
    // Mean period: the time from first to last crossing, divided by the number of gaps between
    // them.
    const double measured = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    // A sphere on a rod: I = m (2/5 r² + L²) about the pivot.
    const double expected = 2.0 * kPi * std::sqrt((0.4 * kRadius * kRadius + kLength * kLength) / (kGravity * kLength));
    // 2 % of about 2.01 s is about 0.04 s.
    EXPECT_NEAR(measured, expected, 0.02 * expected);
}

// Without gravity the wheel, a crate hinged at its own centre, turns only through the hinge, and
// its centre must stay at (0, 3) throughout.
TEST_F(PhysicsWorldTest, HingeMotorReachesItsSpeedAndBrakesAtRest) {
    m_world.SetGravity(0.0f);
    const CMatrix centre = At(0.0f, 3.0f);
    CPhysicsBody* wheel = m_world.AddBody(m_crate.get(), nullptr, 0, &centre, -1, 0);
    // Made with 10 as fourth argument; the first check relies on the motor holding the wheel at
    // speed zero straight after creation.
    dJointID hinge = m_world.AddHinge(wheel, nullptr, CVector3(0.0f, 3.0f, 0.0f), 10.0f, 0, 0.0f, 0.0f);
    ASSERT_NE(hinge, nullptr);

    // As made, the motor holds the wheel: a spin dies away.
    dBodySetAngularVel(wheel->m_Body, 0.0, 0.0, 3.0);
    // A spin of 3 rad/s about z must fall below 1e-3 within 20 steps.
    StepFor(&m_world, 20);
    EXPECT_NEAR(dBodyGetAngularVel(wheel->m_Body)[2], 0.0, 1e-3);

    // The second argument is the target speed, 2 rad/s, which the wheel reaches in either sense;
    // over 100 steps of kStep (0.5 s) it then turns about 2 × 0.5 = 1 rad.
    CPhysicsWorld::SetHingeMotor(hinge, 10.0f, 2.0f);
    const float before = CPhysicsWorld::GetHingeAngle(hinge);
    StepFor(&m_world, 100);
    EXPECT_NEAR(std::fabs(dBodyGetAngularVel(wheel->m_Body)[2]), 2.0, 0.02);
    EXPECT_NEAR(std::fabs(CPhysicsWorld::GetHingeAngle(hinge) - before), 2.0f * 0.5f, 0.05f);
    const CVector3 p = PositionOf(wheel);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
}

// Arm hanging one unit below the pivot, hinged to the world with stops at ±0.3 rad. The motor is
// driven each way in turn, and the second run starts from where the first stopped.
TEST_F(PhysicsWorldTest, HingeStopsHoldAgainstTheMotor) {
    const CMatrix below = At(0.0f, 2.0f);
    CPhysicsBody* arm = m_world.AddBody(m_crate.get(), nullptr, 0, &below, -1, 0);
    dJointID hinge = m_world.AddHinge(nullptr, arm, CVector3(0.0f, 3.0f, 0.0f), 0.0f, 1, -0.3f, 0.3f);
    ASSERT_NE(hinge, nullptr);
    for (float speed : {3.0f, -3.0f}) {
        SCOPED_TRACE(speed);
        CPhysicsWorld::SetHingeMotor(hinge, 10.0f, speed);
        StepFor(&m_world, 400);
        const float angle = CPhysicsWorld::GetHingeAngle(hinge);
        // fabs, because which sign of angle goes with which motor direction is not what is tested
        // here.
        EXPECT_NEAR(std::fabs(angle), 0.3f, 0.03f);
        // The arm's own direction from the pivot agrees.
        const CVector3 p = PositionOf(arm);
        // Angle of the arm from straight down: atan2 of its horizontal offset over its depth below
        // the pivot at y = 3.
        EXPECT_NEAR(std::atan2(std::fabs(p.x), 3.0f - p.y), 0.3f, 0.03f);
    }
}

// Twelve bodies of three shapes, thrown with out-of-plane linear and angular velocity, fall onto
// the floor and onto one another. After every one of 600 steps, each must have z exactly 0, a
// rotation only about z and no spin about x or y.
TEST_F(PhysicsWorldTest, DynamicBodiesStayInThePlaneAfterCollisions) {
    // A model made of two parts, used as the third kind of body.
    std::unique_ptr<CModel> lever = MakeModel({{CVector3(-0.3f, 0.0f, 0.0f), 0.1f}},
                                              {{CVector3(0.1f, 0.0f, 0.0f), 0.3f, 0.05f, 0.4f}});
    std::vector<CPhysicsBody*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Bodies cycle ball, crate, lever by i % 3.
        CModel* model = i % 3 == 0 ? m_ball.get() : (i % 3 == 1 ? m_crate.get() : lever.get());
        const CMatrix where = TurnedAt(0.3f * static_cast<float>(i), 0.2f * static_cast<float>(i % 4),
                                       0.6f + 0.55f * static_cast<float>(i));
        CPhysicsBody* body = m_world.AddBody(model, nullptr, 0, &where, -1, 0);
        // The z velocity of 2 and the spins about x and y lie out of the plane; the checks below
        // show that none of them survives a step.
        body->SetLinearVelocity(CVector3(0.5f, -1.0f, 2.0f));
        dBodySetAngularVel(body->m_Body, 3.0, -2.0, 1.0);
        body->m_fFriction = 0.4f;
        body->m_fBounce = 0.3f;
        bodies.push_back(body);
    }
    for (int step = 0; step < 600; ++step) {
        m_world.Step(kStep);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const dReal* p = dBodyGetPosition(bodies[i]->m_Body);
            const dReal* q = dBodyGetQuaternion(bodies[i]->m_Body);
            const dReal* w = dBodyGetAngularVel(bodies[i]->m_Body);
            // Exact equality: the out-of-plane parts must be zero, not merely small.
            ASSERT_EQ(p[2], 0.0) << "body " << i << " step " << step;
            ASSERT_EQ(q[1], 0.0) << "body " << i << " step " << step;
            ASSERT_EQ(q[2], 0.0) << "body " << i << " step " << step;
            ASSERT_EQ(w[0], 0.0) << "body " << i << " step " << step;
            ASSERT_EQ(w[1], 0.0) << "body " << i << " step " << step;
            // With q1 = q2 = 0 the quaternion is a pure turn about z, so q0² + q3² must stay 1.
            ASSERT_NEAR(q[0] * q[0] + q[3] * q[3], 1.0, 1e-9);
        }
    }
    // They did meet the floor and each other.
    for (CPhysicsBody* body : bodies)
        EXPECT_LT(PositionOf(body).y, 3.0f);
}

// The contacts a handler saw, and the bodies' state as it saw them.
struct Seen {
    // Copy of the info made inside the handler, so it stays readable after the step.
    PhysicsContactInfo info;
    CVector3 velocityA;
    CVector3 positionA;
};
// Where Record writes; a test points it at a local vector before stepping and sets it back to null
// afterwards.
std::vector<Seen>* g_pSeen = nullptr;

// Records each contact along with body A's velocity and position, read during the handler call,
// and returns 1 so the contact takes effect.
int Record(PhysicsContactInfo* info) {
    Seen seen{*info, CVector3(0, 0, 0), CVector3(0, 0, 0)};
    info->pBodyA->GetLinearVelocity(&seen.velocityA);
    info->pBodyA->GetPosition(&seen.positionA);
    g_pSeen->push_back(seen);
    return 1;
}

// Ball released at (1, 0.3) moving at (1, −2) meets the floor within 100 steps. The loop stops
// after the first step in which the handler ran, so front() is the first contact.
TEST_F(PhysicsWorldTest, ContactHandlerSeesThePair) {
    std::vector<Seen> seen;
    g_pSeen = &seen;
    m_world.m_pfnContactHandler = &Record;
    const CMatrix above = At(1.0f, 0.3f);
    CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 0, &above, -1, 0);
    ball->SetLinearVelocity(CVector3(1.0f, -2.0f, 0.0f));
    for (int step = 0; step < 100 && seen.empty(); ++step)
        m_world.Step(kStep);
    g_pSeen = nullptr;
    ASSERT_FALSE(seen.empty());

    const PhysicsContactInfo& info = seen.front().info;
    // The dynamic ball comes as body A and the static floor as body B.
    EXPECT_EQ(info.pBodyA, ball);
    EXPECT_EQ(info.pBodyB, m_floor);
    EXPECT_NEAR(info.vNormal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(info.vNormal.y, 1.0f, 1e-4f);
    EXPECT_EQ(info.vNormal.z, 0.0f);
    const CVector3 v = seen.front().velocityA;
    EXPECT_FLOAT_EQ(info.vVelocityA.x, v.x);
    EXPECT_FLOAT_EQ(info.vVelocityA.y, v.y);
    EXPECT_EQ(info.vVelocityA.z, 0.0f);
    // By the time of contact, gravity has added to the initial −2.
    EXPECT_LT(v.y, -2.0f);
    EXPECT_EQ(info.vVelocityB.x, 0.0f);
    EXPECT_EQ(info.vVelocityB.y, 0.0f);
    // The touch is on the floor's top, under the ball.
    EXPECT_NEAR(info.vPosition.x, seen.front().positionA.x, 1e-3f);
    // Within 0.015 of the floor's top, since the ball may have sunk slightly into the floor when
    // the contact is found.
    EXPECT_NEAR(info.vPosition.y, 0.0f, 0.015f);
    EXPECT_EQ(info.vPosition.z, 0.0f);
    // Normal speed is n · v, negative while approaching, here below −2.
    EXPECT_LT(info.fNormalSpeed, -2.0f);
    EXPECT_FLOAT_EQ(info.fNormalSpeed, info.vNormal.x * v.x + info.vNormal.y * v.y);
    // Matches v.x² + v.y², since the ball was never set spinning.
    EXPECT_NEAR(info.fPointSpeedSq, v.x * v.x + v.y * v.y, 1e-4f);
    // Ball mass is 4/3 · π · 0.1³ ≈ 0.00419, that is density 1; the floor's mass is 20.
    EXPECT_NEAR(info.massA.mass, 4.0 / 3.0 * kPi * 0.001, 1e-6);
    EXPECT_NEAR(info.massB.mass, 20.0 * 1.0 * 1.0, 1e-3);
}

// The crate's centre at 0.249 is one thousandth below its resting height, so it touches the floor
// in the first step. The handler is called once for the box, at the mean of its contacts, which
// lies under the crate's x of 0.3.
TEST_F(PhysicsWorldTest, HandlerSeesTheMeanOfTheContactsOfAFlatBox) {
    std::vector<Seen> seen;
    g_pSeen = &seen;
    m_world.m_pfnContactHandler = &Record;
    const CMatrix resting = At(0.3f, 0.249f);
    m_world.AddBody(m_crate.get(), nullptr, 0, &resting, -1, 0);
    m_world.Step(kStep);
    g_pSeen = nullptr;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].info.vPosition.x, 0.3f, 0.01f);
    EXPECT_NEAR(seen[0].info.vPosition.y, 0.0f, 0.01f);
}

// One row of the handler table: its label, the handler to install and whether the ball must come
// to rest.
struct HandlerCase {
    const char* name;
    PhysicsContactHandler handler;
    bool bRests;
};

// Ball at 0.5 over a fresh floor for 200 steps: when held it rests at its radius 0.1, and
// otherwise it falls through the floor past −1, also with no handler at all.
TEST_F(PhysicsWorldTest, OnlyAnAcceptedContactHoldsTheBodies) {
    const HandlerCase cases[] = {
        {"accepting", &Accept, true},
        {"vetoing", &Veto, false},
        {"none", nullptr, false},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear also drops the fixture's floor, so each case adds its own floor after the ball.
        m_world.Clear();
        m_world.m_pfnContactHandler = c.handler;
        const CMatrix above = At(0.0f, 0.5f);
        CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 0, &above, -1, 0);
        const CMatrix floorAt = At(0.0f, -0.5f);
        m_world.AddBody(m_floorModel.get(), nullptr, 1, &floorAt, -1, 0);
        StepFor(&m_world, 200);
        if (c.bRests)
            EXPECT_NEAR(PositionOf(ball).y, 0.1f, 0.01f);
        else
            EXPECT_LT(PositionOf(ball).y, -1.0f);
    }
}

// Counted by CountStaticPairs and reset at the start of the test that uses it.
int g_nStaticPairs = 0;

// Counts contacts between two static bodies, and returns 1 so every contact still acts.
int CountStaticPairs(PhysicsContactInfo* info) {
    if (info->pBodyA->m_bStatic && info->pBodyB->m_bStatic)
        ++g_nStaticPairs;
    return 1;
}

// Static pairs never reach the handler. Category-2 balls pass through the floor yet land on a
// crate. A matching no-collide id on either side keeps a ball from meeting the floor.
TEST_F(PhysicsWorldTest, CategoriesAndNoCollideIdsDecideWhatMeets) {
    g_nStaticPairs = 0;
    m_world.m_pfnContactHandler = &CountStaticPairs;
    // Overlapping scenery.
    const CMatrix wall = At(-3.0f, 0.2f);
    // The lower half of this static crate dips 0.05 into the floor, so the two overlap the whole
    // time.
    m_world.AddBody(m_crate.get(), nullptr, 1, &wall, -1, 0);
    // A crate on the floor and a passing-through ball above it, another over bare floor.
    const CMatrix onFloor = At(0.0f, 0.25f);
    CPhysicsBody* crate = m_world.AddBody(m_crate.get(), nullptr, 0, &onFloor, -1, 0);
    const CMatrix overCrate = At(0.0f, 1.0f);
    // Argument 2 gives its geoms category 2, as checked below, while −1 leaves category 1.
    CPhysicsBody* ghostOnCrate = m_world.AddBody(m_ball.get(), nullptr, 0, &overCrate, 2, 0);
    const CMatrix overFloor = At(3.0f, 1.0f);
    CPhysicsBody* ghost = m_world.AddBody(m_ball.get(), nullptr, 0, &overFloor, 2, 0);
    // A ball the floor ignores by its ids, either way round.
    const CMatrix left = At(5.0f, 1.0f);
    CPhysicsBody* ignored = m_world.AddBody(m_ball.get(), nullptr, 0, &left, -1, 0);
    // The ball's id 7 matches the floor's no-collide-with value.
    ignored->m_nNoCollideId = 7;
    m_floor->m_nNoCollideWith = 7;
    const CMatrix right = At(7.0f, 1.0f);
    CPhysicsBody* ignoring = m_world.AddBody(m_ball.get(), nullptr, 0, &right, -1, 0);
    // The reverse: the ball refuses id 9, which the floor carries.
    ignoring->m_nNoCollideWith = 9;
    m_floor->m_nNoCollideId = 9;

    EXPECT_EQ(dGeomGetCategoryBits(crate->m_pTransforms[0]), 1ul);
    EXPECT_EQ(dGeomGetCategoryBits(ghost->m_pTransforms[0]), 2ul);
    // The static floor, added with −1, has category bits 0.
    EXPECT_EQ(dGeomGetCategoryBits(m_floor->m_pTransforms[0]), 0ul);
    StepFor(&m_world, 300);
    EXPECT_EQ(g_nStaticPairs, 0);
    // Crate top at 0.25 + 0.25 = 0.5, plus the ball's radius 0.1, gives 0.6.
    EXPECT_NEAR(PositionOf(ghostOnCrate).y, 0.6f, 0.02f);
    EXPECT_LT(PositionOf(ghost).y, -1.0f);
    EXPECT_LT(PositionOf(ignored).y, -1.0f);
    EXPECT_LT(PositionOf(ignoring).y, -1.0f);
    EXPECT_NEAR(PositionOf(crate).y, 0.25f, 0.01f);
}

// Shared with MeddlingHandler, which cannot take extra arguments.
CPhysicsWorld* g_pWorld = nullptr;
CModel* g_pModel = nullptr;
int g_nAdded = 0;

// From inside a contact, tries to add a body, remove both bodies, clear the world, make body A
// static and change its density; the test expects none of it to take effect.
int MeddlingHandler(PhysicsContactInfo* info) {
    // Counts only a non-null result from AddBody.
    if (g_pWorld->AddBody(g_pModel, nullptr, 0, nullptr, -1, 0))
        ++g_nAdded;
    g_pWorld->RemoveBody(info->pBodyA);
    g_pWorld->RemoveBody(info->pBodyB);
    g_pWorld->Clear();
    info->pBodyA->Rebuild(1, nullptr);
    info->pBodyA->SetDensity(5.0f);
    return 1;
}

// The ball starts just inside the floor (0.099 against radius 0.1), so it touches the floor from
// the first step. Afterwards floor and ball are both still listed, nothing is queued for removal,
// the ball is still dynamic with density 1, and it rests.
TEST_F(PhysicsWorldTest, HandlerCannotChangeTheBodiesDuringTheStep) {
    g_pWorld = &m_world;
    g_pModel = m_ball.get();
    g_nAdded = 0;
    m_world.m_pfnContactHandler = &MeddlingHandler;
    const CMatrix resting = At(0.0f, 0.099f);
    CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 0, &resting, -1, 0);
    StepFor(&m_world, 10);
    g_pWorld = nullptr;
    EXPECT_EQ(g_nAdded, 0);
    EXPECT_EQ(m_world.m_pBodies->m_nCount, 2);
    EXPECT_EQ(m_world.m_pRemovedBodies->m_nCount, 0);
    EXPECT_EQ(ball->m_bStatic, 0);
    EXPECT_EQ(ball->m_fDensity, 1.0f);
    EXPECT_NEAR(PositionOf(ball).y, 0.1f, 0.01f);
}

// A heap of 50 mixed bodies between two walls: balls, crates, turned planks and levers.
void BuildHeap(CPhysicsWorld* world, const std::vector<CModel*>& models, CModel* floor, CModel* wall) {
    const CMatrix floorAt = At(0.0f, -0.5f);
    world->AddBody(floor, nullptr, 1, &floorAt, -1, 0);
    for (float x : {-2.0f, 2.0f}) {
        const CMatrix wallAt = At(x, 2.0f);
        world->AddBody(wall, nullptr, 1, &wallAt, -1, 0);
    }
    // Fifty bodies in ten rows of five: the second argument steps through −1.2, −0.6, 0, 0.6 and
    // 1.2; the third rises 0.45 per row from 0.5; the first grows by 0.37 per body.
    for (int i = 0; i < 50; ++i) {
        const CMatrix where = TurnedAt(0.37f * static_cast<float>(i), -1.2f + 0.6f * static_cast<float>(i % 5),
                                       0.5f + 0.45f * static_cast<float>(i / 5));
        // Models are taken in turn, so with four models body i uses models[i % 4].
        CPhysicsBody* body = world->AddBody(models[static_cast<size_t>(i) % models.size()], nullptr, 0, &where, -1, 0);
        body->m_fFriction = 0.6f;
        body->m_fBounce = 0.2f;
    }
}

// Seven doubles per body, position then quaternion, in the order of the world's body list, so two
// snapshots line up only when the bodies were added in the same order.
std::vector<double> Snapshot(const CPhysicsWorld& world) {
    std::vector<double> values;
    for (auto* node = world.m_pBodies->m_pHead; node; node = node->m_pNext) {
        const dReal* p = dBodyGetPosition(node->m_data->m_Body);
        const dReal* q = dBodyGetQuaternion(node->m_data->m_Body);
        values.insert(values.end(), {p[0], p[1], p[2], q[0], q[1], q[2], q[3]});
    }
    return values;
}

// Builds the heap, steps it 400 times, then does it all again after Clear. The two final snapshots
// must agree byte for byte, so Clear must leave nothing behind that changes the next run.
TEST_F(PhysicsWorldTest, SameSceneRunsBitIdenticallyAfterClear) {
    std::unique_ptr<CModel> plank = BoxModel(0.4f, 0.06f);
    std::unique_ptr<CModel> lever = MakeModel({{CVector3(-0.25f, 0.0f, 0.0f), 0.12f}},
                                              {{CVector3(0.1f, 0.0f, 0.0f), 0.25f, 0.05f, 0.2f}});
    std::unique_ptr<CModel> wall = BoxModel(0.2f, 3.0f);
    const std::vector<CModel*> models = {m_ball.get(), m_crate.get(), plank.get(), lever.get()};

    std::vector<double> runs[2];
    for (std::vector<double>& run : runs) {
        m_world.Clear();
        BuildHeap(&m_world, models, m_floorModel.get(), wall.get());
        const std::vector<double> start = Snapshot(m_world);
        StepFor(&m_world, 400);
        run = Snapshot(m_world);
        ASSERT_EQ(run.size(), start.size());
        // The heap must actually have moved, or equal runs would prove nothing.
        EXPECT_NE(run, start);
        ASSERT_TRUE(AllFinite(m_world));
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // memcmp rather than ==, so −0.0 and 0.0 count as different and NaN as equal to itself.
    EXPECT_EQ(memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(double)), 0);
}

// FNV-1a over the bytes of the values: equal exactly when every bit is.
uint64_t Digest(const std::vector<double>& values) {
    uint64_t hash = 0xCBF29CE484222325u;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (size_t i = 0; i < values.size() * sizeof(double); ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3u;
    }
    return hash;
}

// What the results depend on besides the code: the compiler that built the program and the
// ODE library it runs on.
std::string Toolchain() {
    // Builds the compiler name and version, the architecture where known and the ODE version, in
    // the same form as kHeapDigestToolchain, so the two can be compared as strings.
    std::ostringstream out;
#if defined(__clang__)
    out << "Clang " << __clang_major__ << "." << __clang_minor__ << "." << __clang_patchlevel__;
#elif defined(__GNUC__)
    out << "GNU " << __GNUC__ << "." << __GNUC_MINOR__ << "." << __GNUC_PATCHLEVEL__;
#else
    out << "unknown compiler";
#endif
#if defined(__x86_64__)
    out << " x86_64";
#elif defined(__aarch64__)
    out << " aarch64";
#endif
    out << ", ODE " << dODE_VERSION;
    return out.str();
}

// The heap's final positions and orientations after 400 steps, as recorded with the toolchain
// below. A change of the physics results between commits shows here: when it is meant, the
// value is updated in the same commit with a line in its message saying so. Another compiler,
// version or ODE may round differently and so give another value without anything being
// wrong: there the test is skipped with the digest in its message, to be looked at.
constexpr uint64_t kHeapDigest = 0xA3D0FCD50BD77B82u;
// Must equal Toolchain()'s output exactly, or the digest test skips.
constexpr const char* kHeapDigestToolchain = "GNU 12.2.0 x86_64, ODE 0.16.2";

// The same heap as the bit-identity test, built after Clear. The digest is always reported as a
// test property, but compared only when the toolchain string matches.
TEST_F(PhysicsWorldTest, TheHeapEndsWhereItEndedWhenTheDigestWasRecorded) {
    std::unique_ptr<CModel> plank = BoxModel(0.4f, 0.06f);
    std::unique_ptr<CModel> lever = MakeModel({{CVector3(-0.25f, 0.0f, 0.0f), 0.12f}},
                                              {{CVector3(0.1f, 0.0f, 0.0f), 0.25f, 0.05f, 0.2f}});
    std::unique_ptr<CModel> wall = BoxModel(0.2f, 3.0f);
    m_world.Clear();
    BuildHeap(&m_world, {m_ball.get(), m_crate.get(), plank.get(), lever.get()}, m_floorModel.get(), wall.get());
    StepFor(&m_world, 400);
    ASSERT_TRUE(AllFinite(m_world));

    const uint64_t digest = Digest(Snapshot(m_world));
    std::ostringstream shown;
    // Upper-case hex with 0x, the form kHeapDigest is written in, so a reported digest can be
    // pasted into it.
    shown << "0x" << std::hex << std::uppercase << digest;
    RecordProperty("digest", shown.str());
    const std::string toolchain = Toolchain();
    if (toolchain != kHeapDigestToolchain)
        GTEST_SKIP() << "heap digest " << shown.str() << " on " << toolchain << " (recorded on "
                     << kHeapDigestToolchain << ", so not compared)";
    EXPECT_EQ(digest, kHeapDigest) << "the physics results changed: the heap's digest is now " << shown.str();
}

// Removing a body twice queues it once. It leaves the live list, which keeps the floor and the
// other ball, and joins the removed list with its ODE body, pin joint and geoms gone.
TEST_F(PhysicsWorldTest, RemovedBodyStaysValidAndOutOfTheSimulation) {
    const CMatrix above = At(0.0f, 2.0f);
    const CMatrix beside = At(1.0f, 2.0f);
    CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 0, &above, -1, 0);
    CPhysicsBody* other = m_world.AddBody(m_ball.get(), nullptr, 0, &beside, -1, 0);
    dJointID hinge = m_world.AddHinge(ball, other, CVector3(0.5f, 2.0f, 0.0f), 1.0f, 0, 0.0f, 0.0f);
    ball->Pin(1, nullptr);
    m_world.RemoveBody(ball);
    m_world.RemoveBody(ball);
    EXPECT_EQ(m_world.m_pBodies->m_nCount, 2);
    EXPECT_EQ(m_world.m_pRemovedBodies->m_nCount, 1);
    EXPECT_EQ(m_world.m_pRemovedBodies->m_pHead->m_data, ball);
    EXPECT_EQ(ball->m_Body, nullptr);
    EXPECT_EQ(ball->m_PinJoint, nullptr);
    EXPECT_EQ(ball->m_nGeoms, 0u);

    // What elements may still do with the pointer.
    CVector3 p(7.0f, 7.0f, 7.0f);
    // GetPosition on a removed body leaves its output untouched, so p keeps its 7s.
    ball->GetPosition(&p);
    EXPECT_EQ(p.x, 7.0f);
    // None of these calls brings the body back: afterwards it still has no ODE body and no geoms.
    ball->Rebuild(0, nullptr);
    ball->SetDensity(3.0f);
    ball->SetPosition(CVector3(1.0f, 1.0f, 0.0f));
    ball->AddForce(CVector3(1.0f, 1.0f, 0.0f));
    ball->Pin(1, &p);
    EXPECT_EQ(ball->m_Body, nullptr);
    EXPECT_EQ(ball->m_nGeoms, 0u);
    EXPECT_EQ(ball->GetAngleZ(), 0.0f);
    // A hinge whose body was removed reads angle 0.
    EXPECT_EQ(CPhysicsWorld::GetHingeAngle(hinge), 0.0f);
    CPhysicsWorld::SetHingeMotor(hinge, 1.0f, 1.0f);

    // The other ball falls on as before, no longer held by the hinge.
    StepFor(&m_world, 100);
    EXPECT_LT(PositionOf(other).y, 1.0f);
    EXPECT_TRUE(AllFinite(m_world));
}

// Without gravity: four balls along y = 3 and an explosion at (5, 3) with strength 2 and radius 4.
// The ball at the centre gets no push and the one at 9.5 lies outside the radius; those at 4 and 6
// are pushed apart along x. For mass ≈ 0.00419, one step gives 1.5 / 0.00419 · 0.005 ≈ 1.79.
TEST_F(PhysicsWorldTest, ExplosionPushesAwayWithFalloff) {
    m_world.SetGravity(0.0f);
    struct Placed {
        float x;
        float expectedSign;
    } placed[] = {{5.0f, 0.0f}, {6.0f, 1.0f}, {4.0f, -1.0f}, {9.5f, 0.0f}};
    std::vector<CPhysicsBody*> bodies;
    for (const Placed& p : placed) {
        const CMatrix where = At(p.x, 3.0f);
        bodies.push_back(m_world.AddBody(m_ball.get(), nullptr, 0, &where, -1, 0));
    }
    m_world.ApplyExplosion(CVector3(5.0f, 3.0f, 0.0f), 2.0f, 4.0f);
    m_world.Step(kStep);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(placed[i].x);
        const CVector3 v = VelocityOf(bodies[i]);
        EXPECT_EQ(v.y, 0.0f);
        if (placed[i].expectedSign == 0.0f) {
            EXPECT_EQ(v.x, 0.0f);
            continue;
        }
        dMass mass;
        bodies[i]->GetMass(&mass);
        // One unit off centre in a radius of 4: three quarters of the strength.
        const double expected = placed[i].expectedSign * 2.0 * 0.75 / mass.mass * kStep;
        EXPECT_NEAR(v.x, expected, 1e-4 * std::fabs(expected));
    }
}

// Each bad step (zero, negative, as small as 1e-50, NaN or infinite) must leave the ball where it
// was placed and at rest, with no gravity applied.
TEST_F(PhysicsWorldTest, StepsThatAreNotPositiveLeaveTheWorldAlone) {
    const CMatrix above = At(0.0f, 2.0f);
    CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 0, &above, -1, 0);
    for (double dt : {0.0, -0.005, 1e-50, static_cast<double>(NAN), -static_cast<double>(INFINITY),
                      static_cast<double>(INFINITY)}) {
        SCOPED_TRACE(dt);
        m_world.Step(dt);
        EXPECT_EQ(PositionOf(ball).y, 2.0f);
        EXPECT_EQ(VelocityOf(ball).y, 0.0f);
    }
}

// A damping far beyond what a light body can take in a step stops it instead of pushing it
// back past rest, wider at every step; a small one only slows it.
TEST_F(PhysicsWorldTest, DampingSlowsALightBodyWithoutSwingingItWider) {
    struct Case {
        const char* name;
        float linear;
        float angular;
        bool moves;
        bool spins;
    } cases[] = {
        {"small dampings", 1e-5f, 1e-5f, true, true},
        {"heavy linear damping", 50.0f, 0.0f, false, true},
        {"heavy angular damping", 0.0f, 50.0f, true, false},
    };
    m_world.SetGravity(0.0f);
    std::unique_ptr<CModel> flake = BoxModel(0.05f, 0.05f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMatrix where = At(0.0f, 3.0f);
        // A fresh light box for each case, removed at the end so the next case's box, placed at
        // the same spot, starts alone.
        CPhysicsBody* body = m_world.AddBody(flake.get(), nullptr, 0, &where, -1, 0);
        body->m_fLinearDamping = c.linear;
        body->m_fAngularDamping = c.angular;
        dBodySetLinearVel(body->m_Body, 1.0, 0.0, 0.0);
        dBodySetAngularVel(body->m_Body, 0.0, 0.0, 1.0);
        double speed = 1.0;
        double spin = 1.0;
        for (int i = 0; i < 20; ++i) {
            m_world.Step(kStep);
            ASSERT_NE(body->m_Body, nullptr);
            const double nowSpeed = dBodyGetLinearVel(body->m_Body)[0];
            const double nowSpin = dBodyGetAngularVel(body->m_Body)[2];
            // Speed and spin must never change sign, which would mean being pushed back past rest,
            // and never grow.
            EXPECT_GE(nowSpeed, 0.0);
            EXPECT_LE(nowSpeed, speed + 1e-9);
            EXPECT_GE(nowSpin, 0.0);
            EXPECT_LE(nowSpin, spin + 1e-9);
            speed = nowSpeed;
            spin = nowSpin;
        }
        // Over 20 steps, small dampings leave both above 0.9, while 50 on either kind brings that
        // motion to 0.9 or less.
        EXPECT_EQ(speed > 0.9, c.moves);
        EXPECT_EQ(spin > 0.9, c.spins);
        m_world.RemoveBody(body);
    }
}

// ODE's collision aborts the process on a body whose bounds are not finite: such a body is
// taken out after the step that made it, with a line in the log; a fast but sane one stays.
TEST_F(PhysicsWorldTest, ABodyThatRanAwayIsTakenOutWithALogLine) {
    struct Case {
        const char* name;
        dReal position[2];
        dReal velocity[2];
        dReal spin;
        bool takenOut;
    } cases[] = {
        {"fast but sane", {0.0, 2.0}, {900.0, 0.0}, 0.0, false},
        {"absurd velocity", {0.0, 2.0}, {0.0, 1e33}, 0.0, true},
        {"infinite velocity", {0.0, 2.0}, {static_cast<dReal>(INFINITY), 0.0}, 0.0, true},
        {"velocity not a number", {0.0, 2.0}, {static_cast<dReal>(NAN), 0.0}, 0.0, true},
        {"far away", {3e6, 2.0}, {0.0, 0.0}, 0.0, true},
        {"absurd spin", {0.0, 2.0}, {0.0, 0.0}, 1e30, true},
    };
    // Each case builds its own world with a log, a floor, the crate to be tampered with and a ball
    // that must stay unaffected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path serves every case; the exact-text check below needs each new CLogFile to
        // start it empty.
        const std::string logPath = ::testing::TempDir() + "physics-runaway.log";
        auto log = std::make_unique<CLogFile>(logPath.c_str());
        CPhysicsWorld world{&Accept};
        world.m_pLog = log.get();
        const CMatrix floorAt = kFloorAt;
        world.AddBody(m_floorModel.get(), nullptr, 1, &floorAt, -1, 0);
        const CMatrix above = At(0.0f, 2.0f);
        const CMatrix beside = At(1.0f, 1.0f);
        CPhysicsBody* runner = world.AddBody(m_crate.get(), nullptr, 0, &above, -1, 0);
        CPhysicsBody* other = world.AddBody(m_ball.get(), nullptr, 0, &beside, -1, 0);
        // Set directly on the ODE body after AddBody, so the world first meets these values in the
        // step.
        dBodySetPosition(runner->m_Body, c.position[0], c.position[1], 0.0);
        dBodySetLinearVel(runner->m_Body, c.velocity[0], c.velocity[1], 0.0);
        dBodySetAngularVel(runner->m_Body, 0.0, 0.0, c.spin);

        StepFor(&world, 200);
        // Only the runner can be taken out; the crate moving at 900 along x stays.
        EXPECT_EQ(world.m_pRemovedBodies->m_nCount, c.takenOut ? 1 : 0);
        EXPECT_EQ(runner->m_Body == nullptr, c.takenOut);
        EXPECT_TRUE(AllFinite(world));
        EXPECT_NEAR(PositionOf(other).y, 0.1f, 0.01f) << "the other body fell and rests on the floor";
        // The log is destroyed before the file is read, so the read sees what it wrote.
        log.reset();
        std::ifstream in(logPath);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Exactly one log line for a removed body and nothing otherwise, though the world ran 200
        // steps.
        EXPECT_EQ(text, c.takenOut ? "CPhysicsWorld::Step - ERROR: a body ran away; it is taken out of the simulation\n"
                                   : "");
    }
}

}  // namespace

}  // namespace physics_world_test
