/*
 * Tests CPhysicsBody as CPhysicsWorld::AddBody builds it from a model of spheres and boxes under a
 * placement matrix. They cover mass and inertia, the z angle read back from the placement, where
 * the collision shapes sit and how DrawDebug draws them, and how categories, field masks,
 * rebuilding, disabled shapes, pins, constant force and damping act during steps. CShapeRecorder
 * keeps each drawn box and sphere so placement can be checked through DrawDebug. The last test
 * spoils a small fresh world with one kind of bad input per case, steps it, and checks that every
 * value stays finite and a dropped ball still lands on the floor.
 */
#include "game/machines/PhysicsBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "game/machines/ForceCone.h"
#include "game/machines/PhysicsWorld.h"
#include "tests/game/machines/PhysicsFixtures.h"
#include "tools/render/RecordingRenderDevice.h"

namespace physics_body_test {

using namespace physics_test;

namespace {

// Used as a double in the mass formulas and cast to float for the half-turn angle.
constexpr double kPi = 3.14159265358979;

// Keeps where the wire shapes go, which the recording device does not.
class CShapeRecorder : public CRecordingRenderDevice {
public:
    // One record per drawn wire shape: a box fills half and axes and has radius 0, a sphere fills
    // radius and has half and axes zeroed.
    struct Shape {
        std::string kind;
        CVector3 centre;
        CVector3 half;
        CVector3 axes[3];
        float radius;
        uint32_t color;
    };

    // Copies the pointed-to vectors before forwarding, so a record does not depend on the caller's
    // storage; the base call still logs into m_Calls.
    int DrawBox(const CVector3* centre, const CVector3* halfExtents, const CVector3* axes, uint32_t color) override {
        m_Shapes.push_back(Shape{"box", *centre, *halfExtents, {axes[0], axes[1], axes[2]}, 0.0f, color});
        return CRecordingRenderDevice::DrawBox(centre, halfExtents, axes, color);
    }
    int DrawSphere(const CVector3* centre, float radius, uint32_t color, int segments) override {
        m_Shapes.push_back(Shape{"sphere", *centre, {}, {}, radius, color});
        return CRecordingRenderDevice::DrawSphere(centre, radius, color, segments);
    }

    // Kept in draw order, which the tests index into (sphere first, then box).
    std::vector<Shape> m_Shapes;
};

// A uniform scale by s on all three axes, passed to AddBody as the placement.
CMatrix Scaled(float s) {
    CMatrix m;
    m.SetScale(s, s, s);
    return m;
}

class PhysicsBodyTest : public ::testing::Test {
protected:
    CPhysicsWorld m_world{&Accept};
    // Radius 0.2.
    std::unique_ptr<CModel> m_ball = SphereModel(0.2f);
    // Half-extents 0.3 by 0.2, as the mass test reads them: 0.6 × 0.4 × a depth of 1.
    std::unique_ptr<CModel> m_crate = BoxModel(0.3f, 0.2f);
    // A sphere one unit off the body's centre beside a box: masses are added where they are
    // not, at the centre.
    std::unique_ptr<CModel> m_lever =
        MakeModel({{CVector3(1.0f, 0.0f, 0.0f), 0.2f}}, {{CVector3(0.0f, 0.0f, 0.0f), 0.3f, 0.2f}});
};

// Expected values at density 1: a sphere of r = 0.2 has m = 4/3·pi·r³ with r³ = 0.008 and Iz =
// 2/5·m·r² with r² = 0.04. A box has m = 0.6·0.4·1 and Iz = m/12·(0.6² + 0.4²). Doubling the scale
// multiplies the sphere's mass by 8 and its inertia by 8·4 = 32. The box's area grows 4 times and
// its depth does not, so Iz becomes 4m/12·(1.2² + 0.8²).
TEST_F(PhysicsBodyTest, MassComesFromTheShapesUntranslated) {
    const double sphereMass = 4.0 / 3.0 * kPi * 0.008;
    const double sphereInertia = 0.4 * sphereMass * 0.04;
    const double boxMass = 0.6 * 0.4 * 1.0;
    const double boxInertia = boxMass / 12.0 * (0.36 + 0.16);
    struct Case {
        const char* name;
        CModel* model;
        float scale;
        double mass;
        double inertiaZ;
    } cases[] = {
        {"sphere", m_ball.get(), 1.0f, sphereMass, sphereInertia},
        {"box", m_crate.get(), 1.0f, boxMass, boxInertia},
        {"sphere and box", m_lever.get(), 1.0f, sphereMass + boxMass, sphereInertia + boxInertia},
        // A doubled sphere; a box keeps its depth of 1.
        {"scaled sphere", m_ball.get(), 2.0f, 8.0 * sphereMass, 32.0 * sphereInertia},
        {"scaled box", m_crate.get(), 2.0f, 4.0 * boxMass, 4.0 * boxMass / 12.0 * (1.44 + 0.64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMatrix scale = Scaled(c.scale);
        // A dynamic body (third argument 0) under the scale; -1 is the automatic category, as the
        // category test names it.
        CPhysicsBody* body = m_world.AddBody(c.model, nullptr, 0, &scale, -1, 0);
        dMass mass;
        body->GetMass(&mass);
        EXPECT_NEAR(mass.mass, c.mass, 1e-6 * c.mass);
        // I[10] is the zz entry of ODE's inertia matrix, which is stored as 3 rows of 4 (row 2,
        // column 2).
        EXPECT_NEAR(mass.I[10], c.inertiaZ, 1e-6 * c.inertiaZ);
        // The centre of mass stays at the body's origin.
        EXPECT_EQ(mass.c[0], 0.0);
        EXPECT_EQ(mass.c[1], 0.0);

        // SetDensity must scale the mass linearly: three times the density gives three times each
        // expected mass.
        body->SetDensity(3.0f);
        body->GetMass(&mass);
        EXPECT_NEAR(mass.mass, 3.0 * c.mass, 3e-6 * c.mass);
    }
}

// The object model turns counter-clockwise by a positive rotation z; the body reads that turn
// back as it is, a half turn as +pi.
TEST_F(PhysicsBodyTest, AngleIsTheTurnOfTheObjectItWasBuiltFrom) {
    // The half turn as a float, to check the reading comes back as +pi and not -pi.
    constexpr float kHalfTurn = static_cast<float>(kPi);
    // Angles of both signs, some past a quarter turn, one at about pi/2 and the half turn itself.
    for (float angle : {0.5f, -0.5f, 2.0f, -2.5f, 3.0f, 1.5707964f, kHalfTurn}) {
        SCOPED_TRACE(angle);
        const CMatrix turned = TurnedAt(angle, 1.0f, 2.0f);
        // Static and dynamic bodies must read the same angle and rotation.
        for (int bStatic : {0, 1}) {
            CPhysicsBody* body = m_world.AddBody(m_crate.get(), nullptr, bStatic, &turned, -1, 0);
            EXPECT_NEAR(body->GetAngleZ(), angle, 1e-5f);
            CMatrix rotation;
            body->GetRotation(&rotation);
            for (int k = 0; k < 16; ++k) {
                // GetRotation must give back only the rotation part: elements 0–11 as in the
                // placement, elements 12–14 zero and element 15 one.
                const float expected = k < 12 ? turned.m_f[k] : (k == 15 ? 1.0f : 0.0f);
                EXPECT_NEAR(rotation.m_f[k], expected, 1e-6f) << "element " << k;
            }
        }
    }
}

// A placement with a tilt out of the xy plane must still give one z angle for the body and a flat
// drawn box axis.
TEST_F(PhysicsBodyTest, PlacementTiltedOutOfThePlaneTurnsByItsTilt) {
    // Tilted about x by t, then turned about z by a, a y axis goes to
    // (-sin a cos t, cos a cos t, sin t): the body turns by acos(cos a cos t) clockwise when it
    // leans to positive x, and reads that turn counter-clockwise positive. A box turned by b in
    // its model has its second axis at (-sin b, cos b cos t, ...) under the tilt alone; the
    // box angle is the drawn axis's lean to positive x.
    struct Case {
        const char* name;
        float tilt;
        float turn;
        float boxTurn;
        // Expected GetAngleZ; a tilt of +0.6 and of -0.6 with no turn both read -0.6, because
        // acos(cos t) drops the sign of t.
        float bodyAngle;
        // Expected lean to positive x of the drawn box's second axis, checked as (sin, cos, 0).
        float boxAngle;
    } cases[] = {
        {"tilted about x", 0.6f, 0.0f, 0.0f, -0.6f, 0.6f},
        {"tilted back about x", -0.6f, 0.0f, 0.0f, -0.6f, 0.6f},
        {"tilted, then turned", 0.6f, 0.5f, 0.0f, std::acos(std::cos(0.5f) * std::cos(0.6f)),
         -std::acos(std::cos(0.5f) * std::cos(0.6f))},
        {"tilted, then turned the other way", 0.6f, -0.5f, 0.0f, -std::acos(std::cos(0.5f) * std::cos(0.6f)),
         std::acos(std::cos(0.5f) * std::cos(0.6f))},
        {"tilted, box turned in the model", 0.6f, 0.0f, 0.4f, -0.6f, -std::acos(std::cos(0.4f) * std::cos(0.6f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A single box whose model turn is the case's boxTurn.
        std::unique_ptr<CModel> model = MakeModel({}, {{CVector3(0.0f, 0.0f, 0.0f), 0.3f, 0.2f, c.boxTurn}});
        CMatrix tilt;
        tilt.SetRotationX(c.tilt);
        const CMatrix turn = TurnedAt(c.turn, 1.0f, 2.0f);
        CMatrix placement;
        // Tilt first and then the turn, as the case names read.
        CMatrix::Multiply(&placement, tilt, turn);
        for (int bStatic : {0, 1}) {
            SCOPED_TRACE(bStatic);
            // A fresh world each pass, so DrawDebug draws only this body's one box.
            CPhysicsWorld world;
            CPhysicsBody* body = world.AddBody(model.get(), nullptr, bStatic, &placement, -1, 0);
            EXPECT_NEAR(body->GetAngleZ(), c.bodyAngle, 1e-5f);
            CShapeRecorder device;
            world.DrawDebug(&device);
            ASSERT_EQ(device.m_Shapes.size(), 1u);
            EXPECT_TRUE(Near(device.m_Shapes[0].axes[1], CVector3(std::sin(c.boxAngle), std::cos(c.boxAngle), 0.0f)));
        }
    }
}

TEST_F(PhysicsBodyTest, AngleGrowsWhileTheBodySpinsCounterClockwise) {
    // No gravity, so only the applied couple moves the body.
    m_world.SetGravity(0.0f);
    const CMatrix where = At(0.0f, 0.0f);
    CPhysicsBody* body = m_world.AddBody(m_crate.get(), nullptr, 0, &where, -1, 0);
    // Pushed up at its right: a counter-clockwise turn about z.
    body->AddForceAtPos(CVector3(0.0f, 1.0f, 0.0f), CVector3(0.3f, 0.0f, 0.0f));
    body->AddForceAtPos(CVector3(0.0f, -1.0f, 0.0f), CVector3(-0.3f, 0.0f, 0.0f));
    float last = body->GetAngleZ();
    EXPECT_EQ(last, 0.0f);
    for (int step = 0; step < 20; ++step) {
        StepFor(&m_world, 1);
        const float angle = body->GetAngleZ();
        // The angle must grow strictly at every step, with no jump or sign flip in the reading.
        EXPECT_GT(angle, last) << "step " << step;
        last = angle;
    }
}

TEST_F(PhysicsBodyTest, UprightBodyHasAngleZeroWhateverItsScale) {
    // Rounding may put the cosine a hair above 1; the angle must still be 0, not broken.
    for (float scale : {1e-23f, 1e-22f, 1.0721353e-22f, 1e-3f, 0.1f, 0.3f, 0.7f, 1.7f, 3.3f, 7.77f, 123.4f}) {
        SCOPED_TRACE(scale);
        const CMatrix scaled = Scaled(scale);
        CPhysicsBody* body = m_world.AddBody(m_crate.get(), nullptr, 0, &scaled, -1, 0);
        EXPECT_EQ(body->GetAngleZ(), 0.0f);
    }
}

// Each shape must be wrapped in a transform shape owned by the world's space, and be drawn where
// the placement puts the model's offsets.
TEST_F(PhysicsBodyTest, ShapesSitWhereTheTransformPutsThem) {
    std::unique_ptr<CModel> model = MakeModel({{CVector3(-0.3f, 0.1f, 0.0f), 0.1f}},
                                              {{CVector3(0.2f, -0.1f, 0.0f), 0.3f, 0.05f, 0.4f}});
    const CMatrix placement = TurnedAt(0.7f, 1.0f, 2.0f);
    CVector3 sphereAt;
    CVector3 boxAt;
    // Expected centres are the model offsets pushed through the placement, with z then set to 0
    // because the drawn shapes lie in z = 0.
    placement.TransformPoint(&sphereAt, CVector3(-0.3f, 0.1f, 0.0f));
    placement.TransformPoint(&boxAt, CVector3(0.2f, -0.1f, 0.0f));
    sphereAt.z = 0.0f;
    boxAt.z = 0.0f;
    for (int bStatic : {0, 1}) {
        SCOPED_TRACE(bStatic);
        CPhysicsWorld world;
        CPhysicsBody* body = world.AddBody(model.get(), nullptr, bStatic, &placement, -1, 0);
        // One shape per volume: one sphere and one box.
        ASSERT_EQ(body->m_nGeoms, 2u);
        for (uint32_t i = 0; i < 2; ++i) {
            // The outer transform shapes carry the body: no body when static, category bits 0 when
            // static and 1 when dynamic, and the CPhysicsBody as user data. Only the outer shapes
            // are in the world's space; the inner ones are in none.
            EXPECT_EQ(dGeomGetBody(body->m_pTransforms[i]), bStatic ? nullptr : body->m_Body);
            EXPECT_EQ(dGeomGetCategoryBits(body->m_pTransforms[i]), bStatic ? 0ul : 1ul);
            EXPECT_EQ(dGeomGetData(body->m_pTransforms[i]), body);
            EXPECT_EQ(dGeomGetSpace(body->m_pTransforms[i]), world.m_Space);
            EXPECT_EQ(dGeomGetSpace(body->m_pGeoms[i]), nullptr);
        }
        // A static body still has an ODE body, but it is disabled.
        EXPECT_EQ(dBodyIsEnabled(body->m_Body), bStatic ? 0 : 1);

        CShapeRecorder device;
        world.DrawDebug(&device);
        ASSERT_EQ(device.m_Shapes.size(), 2u);
        const CShapeRecorder::Shape& sphere = device.m_Shapes[0];
        EXPECT_EQ(sphere.kind, "sphere");
        EXPECT_TRUE(Near(sphere.centre, sphereAt));
        EXPECT_NEAR(sphere.radius, 0.1f, 1e-6f);
        EXPECT_EQ(sphere.color, 0xFF7F7F7Fu);
        const CShapeRecorder::Shape& box = device.m_Shapes[1];
        EXPECT_EQ(box.kind, "box");
        EXPECT_TRUE(Near(box.centre, boxAt));
        // A half-depth of 0.5 matches the depth of 1 used in the mass test.
        EXPECT_TRUE(Near(box.half, CVector3(0.3f, 0.05f, 0.5f)));
        // 1.1 = the placement's 0.7 plus the box's own 0.4 turn in the model.
        EXPECT_TRUE(Near(box.axes[0], CVector3(std::cos(1.1f), std::sin(1.1f), 0.0f)));
        EXPECT_TRUE(Near(box.axes[1], CVector3(-std::sin(1.1f), std::cos(1.1f), 0.0f)));
        EXPECT_TRUE(Near(box.axes[2], CVector3(0.0f, 0.0f, 1.0f)));
        // Lighting off around the shapes.
        ASSERT_GE(device.m_Calls.size(), 4u);
        // The first and last recorded calls, so the state change brackets every shape drawn.
        EXPECT_EQ(device.m_Calls.front(), "SetRenderState 40 0");
        EXPECT_EQ(device.m_Calls.back(), "SetRenderState 40 1");
    }
}

// Checks that the category and mask passed to AddBody, and the mask passed to AddForceField,
// decide what each ball meets.
TEST_F(PhysicsBodyTest, TheCategoryAndFieldMaskGivenDecideWhatTheBodyMeets) {
    // Two balls over static scenery under a cone blowing down: one of category 2 that the
    // field's mask takes, one of the automatic category that the mask leaves out.
    const CMatrix crateAt = At(0.5f, 0.0f);
    // Static crate at (0.5, 0) with its top at y = 0.2.
    m_world.AddBody(m_crate.get(), nullptr, 1, &crateAt, -1, 0);
    const CMatrix overCrate = At(0.5f, 0.6f);
    CPhysicsBody* ghost = m_world.AddBody(m_ball.get(), nullptr, 0, &overCrate, 2, 1);
    CPhysicsBody* plain = m_world.AddBody(m_ball.get(), nullptr, 0, &overCrate, -1, 2);
    // The two balls start at the same point; these ids are set so they do not collide with each
    // other.
    plain->m_nNoCollideId = 1;
    ghost->m_nNoCollideWith = 1;
    CForceCone blower;
    blower.SetOpeningAngle(30.0f);
    const CVector3 down(0.0f, -1.0f, 0.0f);
    blower.SetDirection(&down);
    blower.SetReach(5.0f);
    const CVector3 above(0.5f, 2.0f, 0.0f);
    blower.SetPosition(&above);
    // Added with factor 1 and mask 1.
    m_world.AddForceField(&blower, 1.0f, 1);

    // After one 0.005 step from rest, the cone must already make the ghost fall faster than the
    // plain ball.
    m_world.Step(0.005);
    EXPECT_LT(VelocityOf(ghost).y, VelocityOf(plain).y) << "the field takes the mask it was given";
    StepFor(&m_world, 200);
    EXPECT_LT(PositionOf(ghost).y, 0.0f) << "category 2 passes through the scenery";
    // 0.4 = the crate's top at 0.2 plus the ball's radius of 0.2.
    EXPECT_NEAR(PositionOf(plain).y, 0.4f, 0.02f) << "resting on the crate";
}

TEST_F(PhysicsBodyTest, RebuildTurnsSceneryIntoAMovingBody) {
    const CMatrix high = At(0.0f, 5.0f);
    CPhysicsBody* body = m_world.AddBody(m_crate.get(), nullptr, 1, &high, -1, 0);
    StepFor(&m_world, 20);
    // A static body must not move at all, so y stays exactly 5.
    EXPECT_EQ(PositionOf(body).y, 5.0f);
    const CMatrix higher = At(1.0f, 6.0f);
    // A dynamic rebuild at a new placement moves the body there and sets the world's m_bActive to
    // 1.
    body->Rebuild(0, &higher);
    EXPECT_EQ(m_world.m_bActive, 1);
    EXPECT_EQ(PositionOf(body).x, 1.0f);
    StepFor(&m_world, 20);
    EXPECT_LT(PositionOf(body).y, 6.0f);
    // With no transform, the rebuild puts the body back at its last given placement (y = 6), not
    // where it fell to; m_bActive reads 0 again.
    body->Rebuild(1, nullptr);
    EXPECT_EQ(m_world.m_bActive, 0);
    EXPECT_EQ(PositionOf(body).y, 6.0f);
}

TEST_F(PhysicsBodyTest, DisabledShapesLetOtherBodiesThroughUntilEnabledAgain) {
    const CMatrix floorPlace = At(0.0f, 0.0f);
    CPhysicsBody* floor = m_world.AddBody(m_crate.get(), nullptr, 1, &floorPlace, -1, 0);
    const CMatrix above = At(0.0f, 1.0f);
    CPhysicsBody* ball = m_world.AddBody(m_ball.get(), nullptr, 0, &above, -1, 0);
    StepFor(&m_world, 100);
    // Resting on the crate: its top at 0.2, the ball's radius 0.2.
    EXPECT_NEAR(PositionOf(ball).y, 0.4f, 0.02f);

    // Turning off the crate's shapes lets the ball fall through, although the crate is still in
    // the world.
    floor->EnableGeoms(0);
    StepFor(&m_world, 100);
    // Through it and below its bottom.
    EXPECT_LT(PositionOf(ball).y, -0.5f);

    const CMatrix aboveAgain = At(0.0f, 1.0f);
    // The ball is put back above the crate before the crate's shapes come back.
    ball->Rebuild(0, &aboveAgain);
    floor->EnableGeoms(1);
    StepFor(&m_world, 100);
    EXPECT_NEAR(PositionOf(ball).y, 0.4f, 0.02f);
}

// A pin at an anchor (a hinge) and a pin without one (fixed) must both hold the body against
// gravity and an upward push, and release it on Pin(0).
TEST_F(PhysicsBodyTest, PinsHoldTheBodyUntilReleased) {
    struct Case {
        const char* name;
        bool bAnchor;
    } cases[] = {{"hinge at a point", true}, {"fixed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_world.Clear();
        const CMatrix where = At(0.0f, 2.0f);
        CPhysicsBody* body = m_world.AddBody(m_crate.get(), nullptr, 0, &where, -1, 0);
        const CVector3 anchor(0.0f, 2.5f, 0.0f);
        body->Pin(1, c.bAnchor ? &anchor : nullptr);
        // Pinning again must not add a second joint; the body keeps exactly one.
        body->Pin(1, c.bAnchor ? &anchor : nullptr);
        EXPECT_EQ(dBodyGetNumJoints(body->m_Body), 1);
        // An upward push at the crate's right edge gives both lift and a turn, which the pin must
        // resist.
        body->AddForceAtPos(CVector3(0.0f, 1.0f, 0.0f), CVector3(0.3f, 2.0f, 0.0f));
        StepFor(&m_world, 200);
        EXPECT_NEAR(PositionOf(body).y, 2.0f, 0.01f);
        // The pin must keep the body level to within 0.012.
        EXPECT_NEAR(body->GetAngleZ(), 0.0f, 0.012f);
        body->Pin(0, nullptr);
        // Releasing clears the pin joint, and the body then falls freely below y = 1 within 100
        // steps.
        EXPECT_EQ(body->m_PinJoint, nullptr);
        StepFor(&m_world, 100);
        EXPECT_LT(PositionOf(body).y, 1.0f);
    }
}

TEST_F(PhysicsBodyTest, ConstantForceAndDampingActInThePlane) {
    m_world.SetGravity(0.0f);
    const CMatrix where = At(0.0f, 0.0f);
    CPhysicsBody* body = m_world.AddBody(m_ball.get(), nullptr, 0, &where, -1, 0);
    dMass mass;
    body->GetMass(&mass);
    // Setting the x force to the mass gives an acceleration of 1; the z part of 5 must be ignored,
    // so velocity z stays exactly 0.
    body->m_vConstantForce = CVector3(static_cast<float>(mass.mass), 0.0f, 5.0f);
    StepFor(&m_world, 201);
    // The force acts from the step after the first: 200 steps of a = 1.
    EXPECT_NEAR(VelocityOf(body).x, 1.0f, 1e-4f);
    EXPECT_EQ(VelocityOf(body).z, 0.0f);

    body->m_vConstantForce = CVector3(0.0f, 0.0f, 0.0f);
    // Damping scaled by the mass; over the next 200 steps the speed must drop below half but stay
    // positive.
    body->m_fLinearDamping = static_cast<float>(mass.mass) * 10.0f;
    StepFor(&m_world, 200);
    EXPECT_LT(VelocityOf(body).x, 0.5f);
    EXPECT_GT(VelocityOf(body).x, 0.0f);
}

// A world to spoil: a floor, a ball resting on it and a crate.
struct Spoilt {
    CPhysicsWorld world{&Accept};
    // Floor half-height 0.5 centred at y = -0.5, so its top is at y = 0.
    std::unique_ptr<CModel> floorModel = BoxModel(10.0f, 0.5f);
    // Ball of radius 0.1 at y = 0.1, resting on the floor.
    std::unique_ptr<CModel> ballModel = SphereModel(0.1f);
    // Crate of half-size 0.25 at y = 0.25, also resting on the floor.
    std::unique_ptr<CModel> crateModel = BoxModel(0.25f, 0.25f);
    std::unique_ptr<CModel> odd;  // a model the case builds
    CForceCone cone;
    CPhysicsBody* floor = nullptr;
    CPhysicsBody* ball = nullptr;
    CPhysicsBody* crate = nullptr;

    Spoilt() {
        const CMatrix floorAt = At(0.0f, -0.5f);
        floor = world.AddBody(floorModel.get(), nullptr, 1, &floorAt, -1, 0);
        const CMatrix ballAt = At(0.0f, 0.1f);
        ball = world.AddBody(ballModel.get(), nullptr, 0, &ballAt, -1, 1);
        const CMatrix crateAt = At(1.0f, 0.25f);
        crate = world.AddBody(crateModel.get(), nullptr, 0, &crateAt, -1, 1);
    }

    // A dynamic body of the model under the transform: it must have no shapes and no mass.
    void ExpectEmptyBody(std::unique_ptr<CModel> model, const CMatrix* transform = nullptr) {
        // odd owns the model, so it lives as long as this Spoilt and its world, which keep the
        // body.
        odd = std::move(model);
        CPhysicsBody* body = world.AddBody(odd.get(), nullptr, 0, transform, -1, 1);
        EXPECT_EQ(body->m_nGeoms, 0u);
        dMass mass;
        body->GetMass(&mass);
        EXPECT_EQ(mass.mass, 0.0);
        EXPECT_EQ(body->GetAngleZ(), 0.0f);
        // A sentinel: GetPosition on an empty body must leave p untouched, so x stays 3.
        CVector3 p(3.0f, 3.0f, 3.0f);
        body->GetPosition(&p);
        EXPECT_EQ(p.x, 3.0f);
    }
};

// A named action that spoils a fresh Spoilt before it is stepped and probed.
struct BadInput {
    const char* name;
    std::function<void(Spoilt&)> spoil;
};

TEST(PhysicsBadInputTest, NeitherAbortsNorPoisonsTheWorld) {
    const float nan = NAN;
    const float inf = INFINITY;
    const CVector3 nanVector(nan, 0.0f, 0.0f);
    const BadInput cases[] = {
        {"model without volumes", [](Spoilt& s) { s.ExpectEmptyBody(MakeModel({}, {})); }},
        {"no model", [](Spoilt& s) { s.ExpectEmptyBody(nullptr); }},
        {"zero radius", [](Spoilt& s) { s.ExpectEmptyBody(SphereModel(0.0f)); }},
        {"negative radius", [](Spoilt& s) { s.ExpectEmptyBody(SphereModel(-0.2f)); }},
        {"broken radius", [=](Spoilt& s) { s.ExpectEmptyBody(SphereModel(nan)); }},
        {"infinite radius", [=](Spoilt& s) { s.ExpectEmptyBody(SphereModel(inf)); }},
        {"radius overflowing under the scale",
         [](Spoilt& s) {
             // A radius of 3e38 scaled by 2 gives 6e38, which overflows float (max about 3.4e38)
             // to infinity.
             const CMatrix doubled = Scaled(2.0f);
             s.ExpectEmptyBody(SphereModel(3e38f), &doubled);
         }},
        {"zero-size box", [](Spoilt& s) { s.ExpectEmptyBody(BoxModel(0.0f, 0.3f)); }},
        {"flat box", [](Spoilt& s) { s.ExpectEmptyBody(BoxModel(0.3f, 0.0f)); }},
        {"negative box", [](Spoilt& s) { s.ExpectEmptyBody(BoxModel(-0.3f, 0.3f)); }},
        {"box at no place",
         [=](Spoilt& s) { s.ExpectEmptyBody(MakeModel({}, {{CVector3(nan, 0.0f, 0.0f), 0.2f, 0.2f}})); }},
        {"broken sphere centre",
         [=](Spoilt& s) { s.ExpectEmptyBody(MakeModel({{CVector3(0.0f, inf, 0.0f), 0.2f}}, {})); }},
        {"zero scale",
         [](Spoilt& s) {
             const CMatrix zero = Scaled(0.0f);
             s.ExpectEmptyBody(SphereModel(0.2f), &zero);
         }},
        {"broken transform",
         [=](Spoilt& s) {
             CMatrix broken = At(0.0f, 1.0f);
             // Element 12 of the placement set to NaN.
             broken.m_f[12] = nan;
             s.ExpectEmptyBody(BoxModel(0.2f, 0.2f), &broken);
         }},
        {"transform without w",
         [](Spoilt& s) {
             CMatrix flat = At(0.0f, 1.0f);
             // The matrix's w element, element 15, set to 0.
             flat.m_f[15] = 0.0f;
             s.ExpectEmptyBody(SphereModel(0.2f), &flat);
         }},
        {"zero density written and rebuilt",
         [](Spoilt& s) {
             // Written directly, bypassing SetDensity; the rebuild then reads 0 and builds no
             // shapes.
             s.ball->m_fDensity = 0.0f;
             s.ball->Rebuild(0, nullptr);
             EXPECT_EQ(s.ball->m_nGeoms, 0u);
         }},
        {"bad densities set",
         [=](Spoilt& s) {
             for (float density : {0.0f, -1.0f, nan, inf})
                 s.ball->SetDensity(density);
             // SetDensity must refuse each of zero, negative, NaN and infinity, so the density
             // stays 1 and the ball keeps its one shape.
             EXPECT_EQ(s.ball->m_fDensity, 1.0f);
             EXPECT_EQ(s.ball->m_nGeoms, 1u);
         }},
        {"rebuilt at a broken place",
         [=](Spoilt& s) {
             CMatrix broken = At(nan, 1.0f);
             // Rebuilt at a NaN x, the crate must end up with no shapes.
             s.crate->Rebuild(0, &broken);
             EXPECT_EQ(s.crate->m_nGeoms, 0u);
         }},
        {"broken position, velocity and forces",
         [=](Spoilt& s) {
             s.ball->SetPosition(nanVector);
             s.ball->SetLinearVelocity(CVector3(0.0f, inf, 0.0f));
             s.ball->AddForce(nanVector);
             s.ball->AddForceAtPos(CVector3(1.0f, 0.0f, 0.0f), CVector3(0.0f, nan, 0.0f));
             s.ball->AddForceAtPos(CVector3(-inf, 0.0f, 0.0f), CVector3(0.0f, 0.0f, 0.0f));
             // Each call must be refused; the NaN position is not taken, so x stays 0.
             EXPECT_EQ(PositionOf(s.ball).x, 0.0f);
         }},
        {"broken fields the element passes write",
         [=](Spoilt& s) {
             // Fields written directly and read during stepping, including a negative friction and
             // a huge bounce; only the final finite check judges them.
             s.ball->m_vConstantForce = CVector3(nan, 1.0f, 0.0f);
             s.ball->m_fLinearDamping = nan;
             s.ball->m_fAngularDamping = inf;
             s.ball->m_fFriction = nan;
             s.ball->m_fBounce = 1e30f;
             s.floor->m_fConveyorSpeed = inf;
             s.crate->m_fFriction = -2.0f;
             s.crate->m_fBounce = nan;
         }},
        {"turned half round about x",
         [](Spoilt& s) {
             // ODE's quaternion order is (w, x, y, z), so this is a half turn about x, flipping
             // the body out of the plane.
             const dQuaternion over = {0.0, 1.0, 0.0, 0.0};
             dBodySetQuaternion(s.crate->m_Body, over);
         }},
        {"broken explosions",
         [=](Spoilt& s) {
             s.world.ApplyExplosion(nanVector, 5.0f, 1.0f);
             s.world.ApplyExplosion(CVector3(0.0f, 0.0f, 0.0f), nan, 1.0f);
             s.world.ApplyExplosion(CVector3(0.0f, 0.0f, 0.0f), 5.0f, 0.0f);
             s.world.ApplyExplosion(CVector3(0.5f, 0.0f, 0.0f), 5.0f, nan);
             s.world.ApplyExplosion(CVector3(0.5f, 0.0f, 0.0f), 5.0f, -inf);
         }},
        {"bad hinges",
         [=](Spoilt& s) {
             const CVector3 at(0.0f, 0.5f, 0.0f);
             // Each bad hinge must be refused with nullptr: a body hinged to itself, a NaN anchor,
             // a NaN fourth argument, or NaN or infinity in the last two arguments when the fifth
             // is 1.
             EXPECT_EQ(s.world.AddHinge(s.ball, s.ball, at, 1.0f, 0, 0.0f, 0.0f), nullptr);
             EXPECT_EQ(s.world.AddHinge(s.ball, nullptr, nanVector, 1.0f, 0, 0.0f, 0.0f), nullptr);
             EXPECT_EQ(s.world.AddHinge(s.ball, nullptr, at, nan, 0, 0.0f, 0.0f), nullptr);
             EXPECT_EQ(s.world.AddHinge(s.ball, nullptr, at, 1.0f, 1, nan, 0.0f), nullptr);
             EXPECT_EQ(s.world.AddHinge(s.ball, nullptr, at, 1.0f, 1, 0.0f, -inf), nullptr);
             // Scenery without its own body stands for the static world on both sides.
             EXPECT_NE(s.world.AddHinge(s.floor, nullptr, at, 1.0f, 0, 0.0f, 0.0f), nullptr);
             // A valid hinge between two dynamic bodies, used below to feed bad motor values.
             dJointID hinge = s.world.AddHinge(s.ball, s.crate, at, 1.0f, 1, 0.5f, -0.5f);
             ASSERT_NE(hinge, nullptr);
             // Motor calls with non-finite values or a null joint must do nothing harmful.
             CPhysicsWorld::SetHingeMotor(hinge, nan, 1.0f);
             CPhysicsWorld::SetHingeMotor(hinge, 1.0f, inf);
             CPhysicsWorld::SetHingeMotor(nullptr, 1.0f, 1.0f);
             EXPECT_EQ(CPhysicsWorld::GetHingeAngle(nullptr), 0.0f);
             // A fixed joint, not a hinge, passed to the hinge functions; the angle must read 0,
             // and the test destroys the joint itself.
             dJointID fixed = dJointCreateFixed(s.world.m_World, nullptr);
             CPhysicsWorld::SetHingeMotor(fixed, 1.0f, 1.0f);
             EXPECT_EQ(CPhysicsWorld::GetHingeAngle(fixed), 0.0f);
             dJointDestroy(fixed);
         }},
        {"pin at no place",
         [=](Spoilt& s) {
             // A pin at a NaN anchor must be refused, leaving no joint; the release after it must
             // also be harmless.
             s.ball->Pin(1, &nanVector);
             EXPECT_EQ(s.ball->m_PinJoint, nullptr);
             s.ball->Pin(0, nullptr);
         }},
        {"broken force fields",
         [=](Spoilt& s) {
             // A cone over everything.
             s.cone.SetPosition(&nanVector);
             // Written directly, bypassing setters; with a half angle of 3 the cone opens almost
             // all the way round.
             s.cone.m_fHalfAngle = 3.0f;
             s.cone.m_fAngleScale = 0.3f;
             s.cone.SetReach(20.0f);
             // Bad factors (NaN, then infinity), a null field, and a factor set for a field never
             // added.
             s.world.AddForceField(&s.cone, nan, 1);
             s.world.AddForceField(nullptr, 1.0f, 1);
             s.world.SetForceFieldFactor(nullptr, 2.0f);
             CForceCone other;
             s.world.SetForceFieldFactor(&other, 2.0f);
             s.world.AddForceField(&s.cone, inf, 1);
         }},
        {"broken gravity",
         [=](Spoilt& s) {
             s.world.SetGravity(nan);
             // A NaN gravity is ignored; the default -9.81 stays.
             EXPECT_FLOAT_EQ(s.world.m_fGravityY, -9.81f);
         }},
        {"bodies removed wrongly",
         [](Spoilt& s) {
             // A null body, a body from no world, and the crate removed twice; then the removed
             // crate is rebuilt and has its density set.
             s.world.RemoveBody(nullptr);
             CPhysicsBody stranger;
             s.world.RemoveBody(&stranger);
             s.world.RemoveBody(s.crate);
             s.world.RemoveBody(s.crate);
             s.crate->Rebuild(0, nullptr);
             s.crate->SetDensity(2.0f);
             // Only the floor and the ball remain in the world.
             EXPECT_EQ(s.world.m_pBodies->m_nCount, 2);
         }},
        {"bad steps",
         [=](Spoilt& s) {
             // A negative, a NaN, an infinite and a vanishingly small step.
             for (double dt : {-1.0, static_cast<double>(nan), static_cast<double>(inf), 1e-300})
                 s.world.Step(dt);
         }},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh world.
        Spoilt s;
        c.spoil(s);
        StepFor(&s.world, 300);
        EXPECT_TRUE(AllFinite(s.world));
        // The world still works: a dropped ball lands on the floor.
        const CMatrix above = At(-3.0f, 1.0f);
        // The probe drops at x = -3, clear of the ball and crate; it must rest at y = 0.1, the
        // floor's top plus its radius.
        CPhysicsBody* probe = s.world.AddBody(s.ballModel.get(), nullptr, 0, &above, -1, 0);
        StepFor(&s.world, 300);
        EXPECT_NEAR(PositionOf(probe).y, 0.1f, 0.01f);
        EXPECT_TRUE(AllFinite(s.world));
    }
}

}  // namespace

}  // namespace physics_body_test
