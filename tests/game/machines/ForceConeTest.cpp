/*
 * Tests for CForceCone, checked against strengths and directions worked out by hand. Some cones
 * are built by writing fields directly and others through SetPosition, SetDirection,
 * SetOpeningAngle and SetReach. The derived fields depend on one another: SetReach reads the inner
 * distance and extends it by the given amount, and the direction and position setters rebuild the
 * apex from the anchor, the axis and the inner distance. Influence measures in three dimensions,
 * while InfluenceBody measures in the board plane only. The cone is also drawn into a recording
 * device and used as a field in a CPhysicsWorld, where each step adds strength × factor ×
 * m_fStrength / mass × dt to a matching body's velocity.
 */
#include "game/machines/ForceCone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/VertexBuffer.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "tests/game/machines/PhysicsFixtures.h"
#include "tools/render/RecordingRenderDevice.h"

namespace force_cone_test {

using namespace physics_test;

namespace {

// π to float precision, so expected angles agree with the setters within the 1e-6 tolerances
// below.
constexpr float kPi = 3.14159265f;

// A cone at the origin along +x, half-angle 0.5 with the falloff 2, from 1 to 3 out.
CForceCone MeasuredCone() {
    // Fields are written directly so the half-angle stays exactly 0.5 and the angle scale stays
    // exactly its reciprocal, 2. m_fMinDistSq is not derived here and must be kept equal to
    // m_fMinDist squared by hand.
    CForceCone cone;
    cone.m_fHalfAngle = 0.5f;
    cone.m_fAngleScale = 2.0f;
    cone.m_fMinDist = 1.0f;
    cone.m_fMinDistSq = 1.0f;
    // SetReach measures from the inner distance: the reach becomes 1 + 2 = 3, the squared maximum
    // distance 9, and the inverse range 1 / (9 − 1) = 1/8.
    cone.SetReach(2.0f);
    return cone;
}

// A point at the given distance from the origin and angle from +x in the x-y plane, with z passed
// through unchanged.
CVector3 Polar(float distance, float angle, float z = 0.0f) {
    return CVector3(distance * std::cos(angle), distance * std::sin(angle), z);
}

TEST(ForceConeTest, ANewConePushesABodyOnItsAxisAlongXWithStrengthOneWithinItsReach) {
    CPhysicsWorld world(&Accept);
    // With no gravity, the field is the only thing that changes a body's velocity during the step.
    world.SetGravity(0.0f);
    std::unique_ptr<CModel> ballModel = SphereModel(0.05f);
    // From the apex at the origin along +x, reaching 1 out, the opening closed to the axis.
    struct Placed {
        const char* name;
        float x;
        float y;
        float pushed;  // the field's strength there: 1 - d²
    } placed[] = {
        {"near the apex", 0.2f, 0.0f, 0.96f},
        {"halfway", 0.5f, 0.0f, 0.75f},
        {"beyond the reach", 1.5f, 0.0f, 0.0f},
        {"off the axis", 0.5f, 0.1f, 0.0f},
        {"behind the apex", -0.5f, 0.0f, 0.0f},
    };
    std::vector<CPhysicsBody*> bodies;
    for (const Placed& p : placed) {
        const CMatrix where = At(p.x, p.y);
        // Bodies are stored in table order, so bodies[i] pairs with placed[i].
        bodies.push_back(world.AddBody(ballModel.get(), nullptr, 0, &where, -1, 1));
    }
    CForceCone cone;
    // The field factor of 2 and the group 1 both reappear in the expected push below.
    world.AddForceField(&cone, 2.0f, 1);
    world.Step(0.005);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(placed[i].name);
        dMass mass;
        bodies[i]->GetMass(&mass);
        // One step of the push: the field's strength x the factor x the cone's own strength.
        const double expected = placed[i].pushed * 2.0 * 1.0 / mass.mass * 0.005;
        // Where the expected push is zero, the tolerance is also zero, so bodies outside the cone
        // must not move at all.
        EXPECT_NEAR(VelocityOf(bodies[i]).x, expected, 1e-4 * expected);
        // The push lies along the axis, so no y velocity may appear, even for the body placed off
        // the axis.
        EXPECT_EQ(VelocityOf(bodies[i]).y, 0.0f);
    }
}

TEST(ForceConeTest, SetReachCountsFromTheInnerDistance) {
    const CForceCone cone = MeasuredCone();
    // 1 + 2 = 3, as traced in MeasuredCone.
    EXPECT_FLOAT_EQ(cone.m_fReach, 3.0f);
    EXPECT_FLOAT_EQ(cone.m_fMaxDistSq, 9.0f);
    // Reciprocal of the squared range, 9 − 1.
    EXPECT_FLOAT_EQ(cone.m_fInvRange, 1.0f / 8.0f);
}

// The expected return, strength and unit direction from Influence, plus the strength from
// InfluenceBody, which ignores z.
struct PointCase {
    const char* name;
    CVector3 point;
    int inside;
    float strength;
    CVector3 direction;
    float bodyStrength;  // in the board plane
};

TEST(ForceConeTest, InfluenceInsideOutsideAndOnTheEdges) {
    // Half the half-angle, so the angle term is 1 − (0.25 × 2)² = 0.75. At distance 2 the distance
    // term is 1 − (4 − 1)/8 = 0.625, which is where the 0.75 × 0.625 cases come from.
    const float a = 0.25f;
    const PointCase cases[] = {
        {"on the axis at the inner distance", CVector3(1, 0, 0), 1, 1.0f, CVector3(1, 0, 0), 1.0f},
        {"on the axis halfway", CVector3(2, 0, 0), 1, 0.625f, CVector3(1, 0, 0), 0.625f},
        {"on the axis at the reach", CVector3(3, 0, 0), 1, 0.0f, CVector3(1, 0, 0), 0.0f},
        {"beyond the reach", CVector3(3.01f, 0, 0), 0, 0.0f, CVector3(1, 0, 0), 0.0f},
        {"short of the inner distance", CVector3(0.99f, 0, 0), 0, 0.0f, CVector3(1, 0, 0), 0.0f},
        {"off the axis", Polar(2, a), 1, 0.75f * 0.625f, Polar(1, a), 0.75f * 0.625f},
        {"below the axis", Polar(2, -a), 1, 0.75f * 0.625f, Polar(1, -a), 0.75f * 0.625f},
        {"just inside the edge", Polar(2, 0.4999f), 1, 0.0f, Polar(1, 0.4999f), 0.0f},
        {"outside the edge", Polar(2, 0.51f), 0, 0.0f, CVector3(1, 0, 0), 0.0f},
        {"behind the apex", CVector3(-2, 0, 0), 0, 0.0f, CVector3(1, 0, 0), 0.0f},
        // Out of the plane: the full test sees an angle and a distance the plane test drops.
        {"above the plane", CVector3(2, 0, 1), 1, (1.0f - 4.0f * std::atan(0.5f) * std::atan(0.5f)) * 0.5f,
         CVector3(2.0f / std::sqrt(5.0f), 0, 1.0f / std::sqrt(5.0f)), 0.625f},
    };
    // The inner distance 1 and reach 3 give the on-axis strengths 1, 0.625 and 0 at distances 1, 2
    // and 3. Points at 0.4999 rad leave an angle term of about 0.0004, which is within the
    // tolerance of 0.
    const CForceCone cone = MeasuredCone();
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel values make every case check that both outputs are written, including on
        // the paths that return outside.
        float strength = -1.0f;
        CVector3 direction(9, 9, 9);
        EXPECT_EQ(cone.Influence(&c.point, &strength, &direction), c.inside);
        EXPECT_NEAR(strength, c.strength, 1e-3f);
        // Outside the cone, the direction must be reset to +x, not left as (9,9,9).
        EXPECT_TRUE(Near(direction, c.direction, 1e-5f));

        float bodyStrength = -1.0f;
        CVector3 bodyDirection(9, 9, 9);
        // For the point above the plane, the body test drops z. That leaves distance 2 and angle
        // 0, giving 0.625 where the full test gives 0.5 × its angle term.
        EXPECT_EQ(cone.InfluenceBody(&c.point, &bodyStrength, &bodyDirection), c.inside);
        EXPECT_NEAR(bodyStrength, c.bodyStrength, 1e-3f);
        // The body direction always lies in the plane. Its x is the full direction's x
        // renormalised over x and y, or 1 when outside.
        EXPECT_EQ(bodyDirection.z, 0.0f);
        // For the point (2,0,1), the full direction's x is 2/√5, and the in-plane normalisation
        // brings it back to 1.
        EXPECT_NEAR(bodyDirection.x, c.inside ? c.direction.x / std::hypot(c.direction.x, c.direction.y) : 1.0f,
                    1e-5f);
    }
}

// Each case makes one term degenerate: a zero-length apex vector, an infinite angle scale, a zero
// range, or a NaN coordinate. Each must be reported as outside.
TEST(ForceConeTest, PointsWhereTheTermsBreakAreOutside) {
    struct Case {
        const char* name;
        float halfAngleDegrees;
        float minDist;
        float reach;  // beyond the inner distance
        CVector3 point;
    } cases[] = {
        // With no inner distance the apex itself has no angle.
        {"the apex", 30.0f, 0.0f, 2.0f, CVector3(0, 0, 0)},
        {"a closed cone, on its axis", 0.0f, 1.0f, 2.0f, CVector3(1, 0, 0)},
        {"a closed cone, off its axis", 0.0f, 1.0f, 2.0f, Polar(1, 0.1f)},
        {"no range, at the inner distance", 30.0f, 1.0f, 0.0f, CVector3(1, 0, 0)},
        {"a broken point", 30.0f, 1.0f, 2.0f, CVector3(NAN, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CForceCone cone;
        // Degrees to radians.
        cone.m_fHalfAngle = c.halfAngleDegrees * 0.017453292f;
        // For the closed cone this is 1/0, which gives +infinity.
        cone.m_fAngleScale = 1.0f / cone.m_fHalfAngle;
        cone.m_fMinDist = c.minDist;
        cone.m_fMinDistSq = c.minDist * c.minDist;
        // With a reach of 0, the maximum distance equals the inner distance, so the range used for
        // the inverse is zero.
        cone.SetReach(c.reach);
        float strength = -1.0f;
        CVector3 direction;
        EXPECT_EQ(cone.Influence(&c.point, &strength, &direction), 0);
        EXPECT_EQ(strength, 0.0f);
        // A rejected point still leaves the default +x direction.
        EXPECT_TRUE(Near(direction, CVector3(1, 0, 0)));
        EXPECT_EQ(cone.InfluenceBody(&c.point, &strength, &direction), 0);
        EXPECT_EQ(strength, 0.0f);
    }
    CForceCone cone;
    // Null output and input pointers give 0 from both influence tests.
    EXPECT_EQ(cone.Influence(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(cone.InfluenceBody(nullptr, nullptr, nullptr), 0);
}

TEST(ForceConeTest, CandleFlameSetUp) {
    CForceCone cone;
    // The length must be set before the setters, because they derive the inner distance from it.
    cone.m_fLength = 0.2f;
    const CVector3 flame(1.0f, 2.0f, 0.0f);
    cone.SetPosition(&flame);
    const CVector3 up(0.0f, 1.0f, 0.0f);
    cone.SetDirection(&up);
    cone.SetOpeningAngle(17.0f);
    cone.SetReach(0.8f);

    // An upward direction gives the angle π/2.
    EXPECT_NEAR(cone.m_fAngle, kPi / 2, 1e-6f);
    EXPECT_TRUE(Near(cone.m_vAxis, CVector3(0, 1, 0)));
    // The opening of 17 becomes a half-angle of 17° in radians, with an angle scale of 1/0.296706
    // ≈ 3.37034.
    EXPECT_NEAR(cone.m_fHalfAngle, 0.296706f, 1e-6f);
    EXPECT_NEAR(cone.m_fAngleScale, 3.3703399f, 1e-5f);
    // tan(0.296706 + 90) x 0.2: the plain 90 puts the apex 0.2099 behind the flame.
    EXPECT_NEAR(cone.m_fMinDist, 0.2098728f, 1e-4f);
    EXPECT_TRUE(Near(cone.m_vApex, CVector3(1.0f, 2.0f - 0.2098728f, 0.0f), 1e-4f));
    // SetReach adds 0.8 to the inner distance.
    EXPECT_NEAR(cone.m_fReach, 0.2098728f + 0.8f, 1e-4f);
    EXPECT_NEAR(cone.m_fMinDistSq, 0.2098728f * 0.2098728f, 1e-4f);

    // Full strength at the flame, none at the reach straight above.
    float strength;
    // 0.001 above the flame is just past the inner distance, so the distance and angle terms are
    // both near 1.
    const CVector3 atFlame(1.0f, 2.001f, 0.0f);
    EXPECT_EQ(cone.Influence(&atFlame, &strength, nullptr), 1);
    EXPECT_NEAR(strength, 1.0f, 1e-3f);
    // 0.799 above the flame is just short of the reach, so the strength nears 0; the tolerance is
    // looser for that reason.
    const CVector3 top(1.0f, 2.0f + 0.799f, 0.0f);
    EXPECT_EQ(cone.Influence(&top, &strength, nullptr), 1);
    EXPECT_NEAR(strength, 0.0f, 3e-3f);
}

TEST(ForceConeTest, SettersTurnAndMoveTheCone) {
    struct Case {
        const char* name;
        CVector3 direction;
        float angle;
    } cases[] = {
        {"right", CVector3(2, 0, 0), 0.0f},
        {"up", CVector3(0, 3, 0), kPi / 2},
        {"left", CVector3(-1, 0, 0), kPi},
        {"down", CVector3(0, -1, 0), -kPi / 2},
        {"down and left", CVector3(-1, -1, 0), -3 * kPi / 4},
        {"nowhere", CVector3(0, 0, 0), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CForceCone cone;
        // The angle is set first, so SetDirection has an inner distance to place the apex with.
        cone.SetAngle(1.0f);
        // The directions need not be unit length. The angle comes from the direction's y and x,
        // and the zero vector gives angle 0.
        cone.SetDirection(&c.direction);
        EXPECT_NEAR(cone.m_fAngle, c.angle, 1e-6f);
        // The axis is rebuilt from the angle as a unit vector in the plane.
        EXPECT_TRUE(Near(cone.m_vAxis, CVector3(std::cos(c.angle), std::sin(c.angle), 0.0f)));
        // The apex lies behind the anchor on the axis, by the inner distance.
        const CVector3 behind(-cone.m_vAxis.x * cone.m_fMinDist, -cone.m_vAxis.y * cone.m_fMinDist, 0.0f);
        // The anchor is still the origin, so the apex is just −axis × inner distance.
        EXPECT_TRUE(Near(cone.m_vApex, behind, 1e-5f));
    }

    CForceCone cone;
    cone.SetOpeningAngle(30.0f);
    const CVector3 apex = cone.m_vApex;
    const CVector3 there(3.0f, -1.0f, 0.5f);
    // Moving the anchor shifts the apex by the same offset, (3, −1, 0.5).
    cone.SetPosition(&there);
    EXPECT_TRUE(Near(cone.m_vAnchor, there));
    EXPECT_TRUE(Near(cone.m_vApex, CVector3(apex.x + 3.0f, apex.y - 1.0f, apex.z + 0.5f)));
    // The reach keeps its extent beyond the inner distance when the opening changes.
    cone.SetReach(2.0f);
    // Changing the opening changes the inner distance, and the reach is recomputed to stay 2
    // beyond it.
    cone.SetOpeningAngle(20.0f);
    EXPECT_NEAR(cone.m_fReach - cone.m_fMinDist, 2.0f, 1e-5f);

    // Broken values change nothing.
    const CForceCone before = cone;
    const CVector3 broken(NAN, 0.0f, 0.0f);
    cone.SetPosition(&broken);
    cone.SetDirection(&broken);
    cone.SetDirection(nullptr);
    cone.SetPosition(nullptr);
    cone.SetAngle(INFINITY);
    cone.SetOpeningAngle(NAN);
    cone.SetReach(NAN);
    // Compares the 19 floats laid out in memory from m_vApex onward, so every one of them must be
    // unchanged by the rejected inputs.
    EXPECT_EQ(std::memcmp(&before.m_vApex, &cone.m_vApex, sizeof(float) * 19), 0);
}

TEST(ForceConeTest, DrawsItsOutlineAsALineStrip) {
    CRecordingRenderDevice device;
    // A pool sized 16 fits the outline, while the pool sized 4 further down does not.
    ASSERT_EQ(device.InitForTest(0, 16, 0), 1);
    CForceCone cone = MeasuredCone();
    cone.Draw(&device);
    ASSERT_FALSE(device.m_Calls.empty());
    // The outline's draw must be the last call the device recorded.
    EXPECT_EQ(device.m_Calls.back(), "DrawPrimitive 2 0 4");
    auto* pool = device.VertexBuffer(device.m_pPoolPCT2->GetHandle());
    ASSERT_NE(pool, nullptr);
    // Read-back layout of the pool's vertices: position, packed colour and four floats.
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float uv[4];
    };
    const auto* v = reinterpret_cast<const Vertex*>(pool->bytes.data());
    // The strip runs from the far end of the upper edge, in to the inner distance, to the apex,
    // then out along the lower edge at ±0.5 rad. The reach is 3 and the inner distance 1.
    EXPECT_TRUE(Near(CVector3(v[0].x, v[0].y, v[0].z), Polar(3, 0.5f)));
    EXPECT_TRUE(Near(CVector3(v[1].x, v[1].y, v[1].z), Polar(1, 0.5f)));
    EXPECT_TRUE(Near(CVector3(v[2].x, v[2].y, v[2].z), CVector3(0, 0, 0)));
    EXPECT_TRUE(Near(CVector3(v[3].x, v[3].y, v[3].z), Polar(1, -0.5f)));
    EXPECT_TRUE(Near(CVector3(v[4].x, v[4].y, v[4].z), Polar(3, -0.5f)));

    // Without room in the pool nothing is drawn.
    CRecordingRenderDevice small;
    ASSERT_EQ(small.InitForTest(0, 4, 0), 1);
    cone.Draw(&small);
    for (const std::string& call : small.m_Calls)
        EXPECT_EQ(call.find("DrawPrimitive"), std::string::npos);
    // A null device is accepted.
    cone.Draw(nullptr);
}

TEST(ForceConeTest, BlowerPushesABodyAlongItsCone) {
    CPhysicsWorld world(&Accept);
    world.SetGravity(0.0f);
    std::unique_ptr<CModel> ballModel = SphereModel(0.1f);
    const CMatrix inFront = At(1.0f, 0.0f);
    CPhysicsBody* ball = world.AddBody(ballModel.get(), nullptr, 0, &inFront, -1, 1);
    // The density sets the ball's mass, which the expected push below divides by.
    ball->SetDensity(100.0f);
    const CMatrix aside = At(1.0f, 0.05f);
    // This body lies inside the cone but was added with group 2 while the field uses 1, and the
    // test expects it to stay still.
    CPhysicsBody* unaffected = world.AddBody(ballModel.get(), nullptr, 0, &aside, -1, 2);
    unaffected->m_nNoCollideId = 1;
    // The spheres overlap, with centres 0.05 apart and radius 0.1, so these ids must stop them
    // pushing each other. Otherwise the y velocities checked below would not stay zero.
    ball->m_nNoCollideWith = 1;

    CForceCone blower;
    blower.SetOpeningAngle(30.0f);
    blower.SetReach(5.0f);
    blower.m_fStrength = 0.5f;
    world.AddForceField(&blower, 4.0f, 1);

    float strength;
    CVector3 start;
    ball->GetPosition(&start);
    // The ball's strength is taken before stepping, because the step integrates from the starting
    // position.
    ASSERT_EQ(blower.InfluenceBody(&start, &strength, nullptr), 1);
    dMass mass;
    ball->GetMass(&mass);
    world.Step(0.005);
    // One step of the push: strength x factor x the cone's own strength.
    EXPECT_NEAR(VelocityOf(ball).x, strength * 4.0f * 0.5f / mass.mass * 0.005, 1e-4 * strength / mass.mass);
    EXPECT_EQ(VelocityOf(ball).y, 0.0f);

    float previous = VelocityOf(ball).x;
    // Over 40 steps the ball stays within the reach of 5, so every step must add a positive push.
    for (int step = 0; step < 40; ++step) {
        world.Step(0.005);
        const float now = VelocityOf(ball).x;
        EXPECT_GT(now, previous);
        previous = now;
    }
    EXPECT_EQ(VelocityOf(ball).y, 0.0f);
    EXPECT_EQ(VelocityOf(unaffected).x, 0.0f);

    // A factor of 0 leaves the field in place but makes its push zero, so the velocity must not
    // change at all.
    world.SetForceFieldFactor(&blower, 0.0f);
    world.Step(0.005);
    EXPECT_EQ(VelocityOf(ball).x, previous);
}

}  // namespace

}  // namespace force_cone_test
