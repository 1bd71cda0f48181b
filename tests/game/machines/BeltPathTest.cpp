/*
 * Checks the closed belt that BuildBeltPath lays round two wheels for the connection list. Points
 * 0 to kStepsOnA must lie on wheel a and the rest on wheel b, each at its wheel's radius. The
 * cases cover equal wheels, where each arc is half a turn and the straight runs run parallel to
 * the axis, and unequal wheels, where both runs must be tangent to both rims. Degenerate pairs
 * (one place, nested, zero radii) must still give finite points on their rims. A second build into
 * the same polyline must reuse its array. The helpers measure in double so float rounding stays
 * under the 1e-5 tolerances.
 */
#include "game/machines/BeltPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/Polyline.h"

namespace belt_path_test {

namespace {

// The connection list's belt: 10 steps round the first wheel, 20 round the second.
constexpr uint32_t kStepsOnA = 10;
constexpr uint32_t kStepsOnB = 20;
// Each arc holds its steps plus one point, so both of its ends are included: 10 + 1 + 20 + 1 = 32
// points.
constexpr int kBeltPoints = kStepsOnA + 1 + kStepsOnB + 1;
constexpr double kPi = 3.14159265358979323846;

struct Wheel {
    CVector3 centre;
    float radius;
};

double Distance(const CVector3& a, const CVector3& b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y,
                      static_cast<double>(a.z) - b.z);
}

// The angle of p about the wheel's centre, in the board plane.
double AngleAbout(const CVector3& p, const CVector3& centre) {
    // Only x and y enter, so the height of the points plays no part in the angle.
    return std::atan2(static_cast<double>(p.y) - centre.y, static_cast<double>(p.x) - centre.x);
}

// The cosine of the angle between the segment from p to q and the radius of the wheel at p:
// 0 where the segment leaves the wheel along its rim.
double CosineToRadius(const CVector3& p, const CVector3& q, const Wheel& wheel) {
    const double rx = p.x - wheel.centre.x, ry = p.y - wheel.centre.y;
    const double sx = q.x - p.x, sy = q.y - p.y;
    // A dot product over the product of the lengths; a straight run that touches the rim is square
    // to the radius, so the result is near 0.
    return (rx * sx + ry * sy) / (std::hypot(rx, ry) * std::hypot(sx, sy));
}

void Build(CPolyline* path, const Wheel& a, const Wheel& b) {
    // The step counts are fixed here so every test can check against kBeltPoints.
    BuildBeltPath(path, a.centre, a.radius, kStepsOnA, b.centre, b.radius, kStepsOnB);
}

TEST(BeltPathTest, EqualWheelsEachCarryHalfATurn) {
    const Wheel a{CVector3(1.0f, 2.0f, 0.5f), 0.4f};
    const Wheel b{CVector3(3.0f, 3.5f, 0.5f), 0.4f};
    CPolyline path;
    Build(&path, a, b);
    ASSERT_EQ(path.m_Points.m_nCount, kBeltPoints);
    EXPECT_EQ(path.m_bClosed, 1);
    const CVector3* p = path.m_Points.m_pPoints;
    for (int i = 0; i < kBeltPoints; ++i) {
        // Indices 0 to 10 belong to a, and 11 to 31 belong to b.
        const Wheel& on = i <= static_cast<int>(kStepsOnA) ? a : b;
        EXPECT_NEAR(Distance(p[i], on.centre), on.radius, 1e-5) << "point " << i;
        // The belt stays at its wheel's height; both centres here share z = 0.5.
        EXPECT_FLOAT_EQ(p[i].z, on.centre.z) << "point " << i;
    }
    // α = π/2: each arc runs between the two ends of a diameter square to the axis, over the
    // wheel's far side.
    const double axis = AngleAbout(b.centre, a.centre);
    const CVector3& lastOnA = p[kStepsOnA];
    const CVector3& firstOnB = p[kStepsOnA + 1];
    EXPECT_NEAR(std::cos(AngleAbout(p[0], a.centre) - axis), 0.0, 1e-5);
    EXPECT_NEAR(Distance(p[0], lastOnA), 2.0 * a.radius, 1e-5);
    EXPECT_NEAR(Distance(firstOnB, p[kBeltPoints - 1]), 2.0 * b.radius, 1e-5);
    // Index 5 is the middle of a's arc and must point away from b (cosine -1); index 21 is the
    // middle of b's arc and must point away from a (cosine +1).
    EXPECT_NEAR(std::cos(AngleAbout(p[kStepsOnA / 2], a.centre) - axis), -1.0, 1e-5) << "far side of A";
    EXPECT_NEAR(std::cos(AngleAbout(p[kStepsOnA + 1 + kStepsOnB / 2], b.centre) - axis), 1.0, 1e-5)
        << "far side of B";
    // The straight runs are parallel to the axis, one on each side.
    EXPECT_NEAR(Distance(lastOnA, firstOnB), Distance(a.centre, b.centre), 1e-5);
    EXPECT_NEAR(Distance(p[kBeltPoints - 1], p[0]), Distance(a.centre, b.centre), 1e-5);
}

TEST(BeltPathTest, UnequalWheelsAreLeftAlongBothTangents) {
    const struct Case {
        const char* name;
        Wheel a;
        Wheel b;
    } cases[] = {
        {"a larger", {CVector3(0.0f, 0.0f, 0.0f), 0.8f}, {CVector3(2.0f, 0.5f, 0.0f), 0.25f}},
        {"b larger", {CVector3(0.0f, 0.0f, 0.0f), 0.2f}, {CVector3(-1.5f, 1.0f, 0.0f), 0.7f}},
        {"nearly touching", {CVector3(0.0f, 0.0f, 0.0f), 0.5f}, {CVector3(0.0f, -0.9f, 0.0f), 0.45f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline path;
        Build(&path, c.a, c.b);
        ASSERT_EQ(path.m_Points.m_nCount, kBeltPoints);
        const CVector3* p = path.m_Points.m_pPoints;
        for (int i = 0; i < kBeltPoints; ++i) {
            const Wheel& on = i <= static_cast<int>(kStepsOnA) ? c.a : c.b;
            EXPECT_NEAR(Distance(p[i], on.centre), on.radius, 1e-5) << "point " << i;
        }
        // Each straight run leaves one wheel and meets the other square to their radii.
        const CVector3& lastOnA = p[kStepsOnA];
        const CVector3& firstOnB = p[kStepsOnA + 1];
        const CVector3& lastOnB = p[kBeltPoints - 1];
        // All four ends of the two straight runs are checked, each against the radius of the wheel
        // it sits on.
        EXPECT_NEAR(CosineToRadius(lastOnA, firstOnB, c.a), 0.0, 1e-5);
        EXPECT_NEAR(CosineToRadius(firstOnB, lastOnA, c.b), 0.0, 1e-5);
        EXPECT_NEAR(CosineToRadius(lastOnB, p[0], c.b), 0.0, 1e-5);
        EXPECT_NEAR(CosineToRadius(p[0], lastOnB, c.a), 0.0, 1e-5);
    }
}

TEST(BeltPathTest, DegenerateWheelsGiveFinitePoints) {
    const struct Case {
        const char* name;
        Wheel a;
        Wheel b;
    } cases[] = {
        {"one place, equal", {CVector3(1.0f, 1.0f, 0.0f), 0.5f}, {CVector3(1.0f, 1.0f, 0.0f), 0.5f}},
        {"one place, a larger", {CVector3(1.0f, 1.0f, 0.0f), 0.5f}, {CVector3(1.0f, 1.0f, 0.0f), 0.2f}},
        {"one place, b larger", {CVector3(1.0f, 1.0f, 0.0f), 0.2f}, {CVector3(1.0f, 1.0f, 0.0f), 0.5f}},
        {"a holds b", {CVector3(0.0f, 0.0f, 0.0f), 1.0f}, {CVector3(0.3f, 0.0f, 0.0f), 0.2f}},
        {"b holds a", {CVector3(0.0f, 0.0f, 0.0f), 0.1f}, {CVector3(0.0f, 0.2f, 0.0f), 0.9f}},
        {"no radii", {CVector3(0.0f, 0.0f, 0.0f), 0.0f}, {CVector3(1.0f, 0.0f, 0.0f), 0.0f}},
        {"no radii, one place", {CVector3(0.0f, 0.0f, 0.0f), 0.0f}, {CVector3(0.0f, 0.0f, 0.0f), 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolyline path;
        Build(&path, c.a, c.b);
        ASSERT_EQ(path.m_Points.m_nCount, kBeltPoints);
        for (int i = 0; i < kBeltPoints; ++i) {
            const CVector3& point = path.m_Points.m_pPoints[i];
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) << "point " << i;
            const Wheel& on = i <= static_cast<int>(kStepsOnA) ? c.a : c.b;
            EXPECT_NEAR(Distance(point, on.centre), on.radius, 1e-5) << "point " << i;
        }
    }
    // Where the larger wheel holds the other, the belt wraps it whole.
    CPolyline path;
    // Here a holds b, so a's first and last points meet in a full turn, and the middle point lies
    // at angle π, on the side away from b at +x.
    Build(&path, {CVector3(0.0f, 0.0f, 0.0f), 1.0f}, {CVector3(0.3f, 0.0f, 0.0f), 0.2f});
    const CVector3* p = path.m_Points.m_pPoints;
    EXPECT_NEAR(Distance(p[0], p[kStepsOnA]), 0.0, 1e-5);
    EXPECT_NEAR(std::fabs(AngleAbout(p[kStepsOnA / 2], CVector3(0.0f, 0.0f, 0.0f))), kPi, 1e-5);
}

TEST(BeltPathTest, ARebuildKeepsTheArray) {
    CPolyline path;
    Build(&path, {CVector3(0.0f, 0.0f, 0.0f), 0.5f}, {CVector3(2.0f, 0.0f, 0.0f), 0.3f});
    const CVector3* points = path.m_Points.m_pPoints;
    const int capacity = path.m_Points.m_nCapacity;
    Build(&path, {CVector3(0.5f, 1.0f, 0.0f), 0.5f}, {CVector3(-2.0f, 0.0f, 0.0f), 0.3f});
    EXPECT_EQ(path.m_Points.m_nCount, kBeltPoints);
    // The second belt has the same 32 points, so the pointer and the capacity must both be
    // unchanged.
    EXPECT_EQ(path.m_Points.m_pPoints, points);
    EXPECT_EQ(path.m_Points.m_nCapacity, capacity);
}

}  // namespace

}  // namespace belt_path_test
