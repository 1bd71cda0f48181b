/*
 * Table-driven checks of the bounding-volume routines: slab clipping of a ray interval, ray
 * against an oriented box or a sphere (given directly, or placed by a matrix first), carrying a
 * box through a matrix, and two XY-plane overlap tests (circle against box, box against box).
 * Boxes are built from a centre, half extents and three axes, and Chain composes matrices in the
 * order they take effect. Ray distances are in units of the direction vector, so a direction of
 * length 2 halves them. Out distances start at kUntouched, so a miss must leave them unwritten.
 */
#include "engine/graphics/BoundingVolumes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "engine/core/Matrix.h"
#include "engine/core/OrientedBox.h"
#include "engine/core/Vector3.h"

#include "tests/support/MatrixBuilders.h"

namespace bounding_volumes_test {

namespace {

constexpr float kTolerance = 1e-4f;
// Only as close to pi as a float allows, so quarter turns are not exact; results are compared
// within kTolerance.
constexpr float kPi = 3.14159265f;
// Both the cosine and the sine of 45 degrees, used to build diagonal axes and points.
const float kRootHalf = std::sqrt(0.5f);
const float kRootTwo = std::sqrt(2.0f);
// What an out distance holds before a call, to see whether the call wrote it.
constexpr float kUntouched = -12345.0f;

CVector3 V(float x, float y, float z) {
    return CVector3(x, y, z);
}

// Stores the axes as given, without normalising them. Tables rely on this to pass a long axis such
// as (0, 3, 0) or an arbitrary third axis such as (7, -3, 5).
COrientedBox Box(const CVector3& centre, const CVector3& halfExtents, const CVector3& axis0, const CVector3& axis1,
                 const CVector3& axis2) {
    COrientedBox box;
    box.vCentre = centre;
    box.vHalfExtents = halfExtents;
    box.vAxes[0] = axis0;
    box.vAxes[1] = axis1;
    box.vAxes[2] = axis2;
    return box;
}

COrientedBox AlignedBox(const CVector3& centre, const CVector3& halfExtents) {
    return Box(centre, halfExtents, V(1, 0, 0), V(0, 1, 0), V(0, 0, 1));
}

// A box turned about z by the angle: its first axis is (cos, sin, 0).
COrientedBox TurnedBox(const CVector3& centre, const CVector3& halfExtents, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Box(centre, halfExtents, V(c, s, 0), V(-s, c, 0), V(0, 0, 1));
}

// The matrices applied in the order given.
CMatrix Chain(std::initializer_list<CMatrix> steps) {
    CMatrix out = CMatrix::Identity();
    for (const CMatrix& step : steps)
        CMatrix::Multiply(&out, out, step);
    return out;
}

::testing::AssertionResult VectorNear(const CVector3& actual, const CVector3& expected,
                                      float tolerance = kTolerance) {
    // Each component is compared on its own within the tolerance (a box test, not a distance
    // test), and both vectors are printed on failure.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// ---------------------------------------------------------------------------------------------
// ClipRaySlab

struct SlabCase {
    const char* what;
    // The slab's start or end lies at numerator / denominator along the ray. The sign of the
    // denominator decides which end of the enter..exit interval may move.
    float denominator;
    float numerator;
    float enterIn;
    float exitIn;
    int result;
    float enterOut;
    float exitOut;
};

// Positive denominator: enter becomes the larger of enter and numerator / denominator, so 3 / 2 =
// 1.5 lifts enter from 0. Negative denominator: exit becomes the smaller one, so -6 / -2 = 3
// lowers exit from 4. enter equal to exit still counts as a hit, while enter above exit returns 0.
// A zero denominator leaves the interval alone and hits only when the numerator is at most 0.
TEST(BoundingVolumesSlab, NarrowsTheEndThatTheDenominatorSignSelects) {
    const SlabCase cases[] = {
        // Positive denominator: the slab starts at numerator / denominator.
        {"enter moved forward", 2.0f, 3.0f, 0.0f, 4.0f, 1, 1.5f, 4.0f},
        {"enter already past the slab", 2.0f, 1.0f, 1.0f, 4.0f, 1, 1.0f, 4.0f},
        {"slab starts exactly at the exit", 2.0f, 8.0f, 0.0f, 4.0f, 1, 4.0f, 4.0f},
        {"slab starts after the exit", 2.0f, 10.0f, 0.0f, 4.0f, 0, 0.0f, 0.0f},
        // Negative denominator: the slab ends at numerator / denominator.
        {"exit moved back", -2.0f, -6.0f, 1.0f, 4.0f, 1, 1.0f, 3.0f},
        {"exit already before the slab end", -2.0f, -10.0f, 1.0f, 4.0f, 1, 1.0f, 4.0f},
        {"slab ends exactly at the enter", -2.0f, -2.0f, 1.0f, 4.0f, 1, 1.0f, 1.0f},
        {"slab ends before the enter", -2.0f, -1.0f, 1.0f, 4.0f, 0, 0.0f, 0.0f},
        // Zero denominator: the ray runs parallel to the planes; inside (numerator <= 0) or not.
        {"parallel inside", 0.0f, -1.0f, 1.0f, 4.0f, 1, 1.0f, 4.0f},
        {"parallel on the plane", 0.0f, 0.0f, 1.0f, 4.0f, 1, 1.0f, 4.0f},
        {"parallel outside", 0.0f, 1.0f, 1.0f, 4.0f, 0, 0.0f, 0.0f},
        {"parallel, negative zero", -0.0f, 0.5f, 1.0f, 4.0f, 0, 0.0f, 0.0f},
    };
    for (const SlabCase& c : cases) {
        SCOPED_TRACE(c.what);
        float enter = c.enterIn;
        float exit = c.exitIn;
        EXPECT_EQ(ClipRaySlab(c.denominator, c.numerator, &enter, &exit), c.result);
        // Enter and exit are compared only on a hit; after a miss their values are not part of the
        // contract.
        if (c.result) {
            EXPECT_NEAR(enter, c.enterOut, kTolerance);
            EXPECT_NEAR(exit, c.exitOut, kTolerance);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// RayIntersectsBox

struct RayBoxCase {
    const char* what;
    COrientedBox box;
    CVector3 origin;
    CVector3 direction;
    int result;
    float t;
};

// Against half extents (1, 2, 3): from (-3, -5) along (1, 1), x lies inside for t in [2, 4] and y
// for t in [3, 7], so the entry is 3. A ray that starts inside, or exactly on a face, gets the
// exit distance; from (-1, 0, 0) that is 2. Touching a face, an edge or a single point counts as a
// hit. A zero direction always misses, even from inside.
TEST(BoundingVolumesRayBox, GivesTheEntryOrExitDistanceOrAMiss) {
    const COrientedBox aligned = AlignedBox(V(0, 0, 0), V(1, 2, 3));
    const COrientedBox unitCube = AlignedBox(V(0, 0, 0), V(1, 1, 1));
    // Centre (1, 1, 0), 2 by 1 in its plane, turned 45 degrees about z.
    const COrientedBox turned = TurnedBox(V(1, 1, 0), V(2, 1, 1), kPi / 4);
    const RayBoxCase cases[] = {
        {"from outside along +x", aligned, V(-5, 0, 0), V(1, 0, 0), 1, 4.0f},
        {"from outside along -z", aligned, V(0.5f, -1, 10), V(0, 0, -1), 1, 7.0f},
        {"from outside, oblique", aligned, V(-3, -5, 0), V(1, 1, 0), 1, 3.0f},
        {"starting inside gives the exit", aligned, V(0, 0, 0), V(1, 0, 0), 1, 1.0f},
        {"starting inside off centre", aligned, V(0.5f, 0, 0), V(-1, 0, 0), 1, 1.5f},
        {"starting on the entry face", aligned, V(-1, 0, 0), V(1, 0, 0), 1, 2.0f},
        {"parallel to a slab and outside it", aligned, V(-5, 3, 0), V(1, 0, 0), 0, 0.0f},
        {"parallel, outside in z", aligned, V(-5, 0, -3.5f), V(1, 0, 0), 0, 0.0f},
        {"pointing away", aligned, V(-5, 0, 0), V(-1, 0, 0), 0, 0.0f},
        {"pointing away from beyond", aligned, V(0, 5, 0), V(0, 1, 0), 0, 0.0f},
        {"passing beside", aligned, V(-5, 0, 0), V(1, 1, 0), 0, 0.0f},
        {"grazing a face", aligned, V(-5, 2, 0), V(1, 0, 0), 1, 4.0f},
        {"grazing an edge", aligned, V(-5, 2, 3), V(1, 0, 0), 1, 4.0f},
        {"touching an edge in one point", unitCube, V(-3, -1, 0), V(1, 1, 0), 1, 2.0f},
        {"direction of length 2 halves the distance", aligned, V(-5, 0, 0), V(2, 0, 0), 1, 2.0f},
        {"direction of length 0.5 doubles it", aligned, V(-5, 0, 0), V(0.5f, 0, 0), 1, 8.0f},
        {"zero-length direction outside", aligned, V(-5, 0, 0), V(0, 0, 0), 0, 0.0f},
        {"zero-length direction inside", aligned, V(0, 0, 0), V(0, 0, 0), 0, 0.0f},
        // The turned box across its centre line: |u| <= 2 for t in [6 - 2 sqrt 2, 6 + 2 sqrt 2],
        // |v| <= 1 for t in [6 - sqrt 2, 6 + sqrt 2].
        {"turned box along +x", turned, V(-5, 1, 0), V(1, 0, 0), 1, 6.0f - kRootTwo},
        {"turned box from its centre", turned, V(1, 1, 0), V(1, 0, 0), 1, kRootTwo},
        {"turned box along its own long axis", turned, V(1 - 10 * kRootHalf, 1 - 10 * kRootHalf, 0),
         V(kRootHalf, kRootHalf, 0), 1, 8.0f},
        // (1.9, 0.9) from the centre lies inside the turned box, (1.9, -0.9) only inside the
        // unturned one.
        {"turned box, corner region inside", turned, V(2.9f, 1.9f, -10), V(0, 0, 1), 1, 9.0f},
        {"turned box, corner region cut away", turned, V(2.9f, 0.1f, -10), V(0, 0, 1), 0, 0.0f},
    };
    for (const RayBoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        float t = kUntouched;
        EXPECT_EQ(RayIntersectsBox(c.box, c.origin, c.direction, &t), c.result);
        // On a miss the out distance must still hold kUntouched, so the function may write it only
        // on a hit.
        if (c.result)
            EXPECT_NEAR(t, c.t, kTolerance);
        else
            EXPECT_EQ(t, kUntouched);
    }
}

// ---------------------------------------------------------------------------------------------
// RayIntersectsSphere

struct RaySphereCase {
    const char* what;
    float radius;
    CVector3 centre;
    CVector3 origin;
    CVector3 direction;
    int result;
    float t;
};

// The nearer root is returned even when it lies behind the origin: from the centre of a radius-2
// sphere it is -2, and a sphere wholly behind gives -6. A single touching root counts only at t >=
// 0. That is why a tangent at 5 hits, a tangent behind misses, a zero-radius sphere behind misses,
// and one at the origin gives 0. A zero direction always misses. Off axis: centre (0, 3, 10),
// radius 5, half-chord 4, so the hit is at 10 - 4 = 6.
TEST(BoundingVolumesRaySphere, GivesTheNearerCrossingAndATangentOnlyAhead) {
    const RaySphereCase cases[] = {
        {"hit in front", 1.0f, V(5, 0, 0), V(0, 0, 0), V(1, 0, 0), 1, 4.0f},
        {"hit in front, off axis", 5.0f, V(0, 3, 10), V(0, 0, 0), V(0, 0, 1), 1, 6.0f},
        {"direction of length 2", 1.0f, V(5, 0, 0), V(0, 0, 0), V(2, 0, 0), 1, 2.0f},
        {"origin at the centre gives the root behind", 2.0f, V(0, 0, 0), V(0, 0, 0), V(1, 0, 0), 1, -2.0f},
        {"origin inside off centre", 2.0f, V(1, 0, 0), V(0, 0, 0), V(1, 0, 0), 1, -1.0f},
        {"sphere wholly behind", 1.0f, V(-5, 0, 0), V(0, 0, 0), V(1, 0, 0), 1, -6.0f},
        {"tangent in front", 1.0f, V(5, 1, 0), V(0, 0, 0), V(1, 0, 0), 1, 5.0f},
        {"tangent behind", 1.0f, V(-5, 1, 0), V(0, 0, 0), V(1, 0, 0), 0, 0.0f},
        {"miss", 1.0f, V(5, 2, 0), V(0, 0, 0), V(1, 0, 0), 0, 0.0f},
        {"miss behind", 1.0f, V(-5, -2, 0), V(0, 0, 0), V(1, 0, 0), 0, 0.0f},
        {"zero radius on the ray", 0.0f, V(5, 0, 0), V(0, 0, 0), V(1, 0, 0), 1, 5.0f},
        {"zero radius beside the ray", 0.0f, V(5, 0.5f, 0), V(0, 0, 0), V(1, 0, 0), 0, 0.0f},
        {"zero radius behind the ray", 0.0f, V(-5, 0, 0), V(0, 0, 0), V(1, 0, 0), 0, 0.0f},
        {"zero radius at the origin", 0.0f, V(0, 0, 0), V(0, 0, 0), V(1, 0, 0), 1, 0.0f},
        {"zero-length direction outside", 1.0f, V(5, 0, 0), V(0, 0, 0), V(0, 0, 0), 0, 0.0f},
        {"zero-length direction inside", 1.0f, V(0, 0, 0), V(0, 0, 0), V(0, 0, 0), 0, 0.0f},
        {"zero-length direction on the surface", 1.0f, V(1, 0, 0), V(0, 0, 0), V(0, 0, 0), 0, 0.0f},
    };
    for (const RaySphereCase& c : cases) {
        SCOPED_TRACE(c.what);
        float t = kUntouched;
        EXPECT_EQ(RayIntersectsSphere(c.radius, c.centre, c.origin, c.direction, &t), c.result);
        if (c.result)
            EXPECT_NEAR(t, c.t, kTolerance);
        else
            EXPECT_EQ(t, kUntouched);
    }
}

// ---------------------------------------------------------------------------------------------
// RayPickSphere

struct PickSphereCase {
    const char* what;
    float radius;
    CVector3 centre;
    CMatrix matrix;
    CVector3 origin;
    CVector3 direction;
    int result;
    float t;
};

// The matrix moves the centre, and the radius is multiplied by the length of the image of the x
// axis. For the stretched cases the centre lands at (0, 10, 0): Scale(3, 1, 1) gives radius 3 and
// a hit at 10 - 3 = 7, while Scale(1, 3, 1) leaves radius 1 and gives 9. Turning first sends x
// onto y, where the 3 applies. The scale-turn-move chain gives centre (10, 2, 0) and radius 2, so
// a ray at y = 4.5 passes 2.5 away and misses.
TEST(BoundingVolumesPickSphere, PlacesTheSphereAndScalesItsRadiusByTheImageOfX) {
    const PickSphereCase cases[] = {
        {"identity", 1.0f, V(5, 0, 0), CMatrix::Identity(), V(0, 0, 0), V(1, 0, 0), 1, 4.0f},
        // Centre (1, 0, 0) -> scaled (2, 0, 0) -> turned (0, 2, 0) -> moved (10, 2, 0); radius 2.
        {"scaled, turned and moved", 1.0f, V(1, 0, 0),
         Chain({Scale(2, 2, 2), RotationZ(kPi / 2), Translation(10, 0, 0)}), V(0, 2, 0), V(1, 0, 0), 1, 8.0f},
        {"scaled, turned and moved, missed above", 1.0f, V(1, 0, 0),
         Chain({Scale(2, 2, 2), RotationZ(kPi / 2), Translation(10, 0, 0)}), V(0, 4.5f, 0), V(1, 0, 0), 0, 0.0f},
        // Only the x scale reaches the radius.
        {"x stretched", 1.0f, V(0, 0, 0), Chain({Scale(3, 1, 1), Translation(0, 10, 0)}), V(0, 0, 0), V(0, 1, 0),
         1, 7.0f},
        {"y stretched", 1.0f, V(0, 0, 0), Chain({Scale(1, 3, 1), Translation(0, 10, 0)}), V(0, 0, 0), V(0, 1, 0),
         1, 9.0f},
        // Turned first, x lands on y and takes the y scale.
        {"turned then y stretched", 1.0f, V(0, 0, 0),
         Chain({RotationZ(kPi / 2), Scale(1, 3, 1), Translation(0, 10, 0)}), V(0, 0, 0), V(0, 1, 0), 1, 7.0f},
        {"moved behind the ray", 1.0f, V(0, 0, 0), Translation(-5, 0, 0), V(0, 0, 0), V(1, 0, 0), 1, -6.0f},
    };
    for (const PickSphereCase& c : cases) {
        SCOPED_TRACE(c.what);
        float t = kUntouched;
        EXPECT_EQ(RayPickSphere(c.radius, c.centre, c.matrix, c.origin, c.direction, &t), c.result);
        if (c.result)
            EXPECT_NEAR(t, c.t, kTolerance);
        else
            EXPECT_EQ(t, kUntouched);
    }
}

// ---------------------------------------------------------------------------------------------
// TransformBox

struct TransformBoxCase {
    const char* what;
    COrientedBox box;
    CMatrix matrix;
    COrientedBox expected;
};

// The centre goes through the whole matrix. Each axis goes through it and is normalised, and its
// half extent is multiplied by the axis's stretched length. Scale(2, 3, 4) then Translation(10,
// 20, 30) sends centre (1, 2, 3) to (12, 26, 42) with extents (2, 6, 12). The quarter turn sends
// the x axis to (0, 1, 0) and the centre to (-2, 1, 3), then on to (8, 1, 3). Mirroring flips the
// axis but keeps the extent positive.
TEST(BoundingVolumesTransformBox, MovesTheCentreKeepsUnitAxesAndScalesTheExtents) {
    const COrientedBox box = AlignedBox(V(1, 2, 3), V(1, 2, 3));
    // Stretched along x, the turned axes (±1, 1)/sqrt 2 become (±2, 1)/sqrt 2 of length sqrt 2.5.
    const float stretched = std::sqrt(2.5f);
    // The components of the stretched diagonal axis after normalising: (2, 1) / sqrt 2 divided by
    // its length sqrt 2.5.
    const float ax = 2.0f * kRootHalf / stretched;
    const float ay = kRootHalf / stretched;
    const TransformBoxCase cases[] = {
        {"identity", box, CMatrix::Identity(), box},
        {"moved", box, Translation(10, 20, 30), AlignedBox(V(11, 22, 33), V(1, 2, 3))},
        {"uniform scale", box, Scale(2, 2, 2), AlignedBox(V(2, 4, 6), V(2, 4, 6))},
        {"non-uniform scale and move", box, Chain({Scale(2, 3, 4), Translation(10, 20, 30)}),
         AlignedBox(V(12, 26, 42), V(2, 6, 12))},
        {"turned a quarter about z and moved", box, Chain({RotationZ(kPi / 2), Translation(10, 0, 0)}),
         Box(V(8, 1, 3), V(1, 2, 3), V(0, 1, 0), V(-1, 0, 0), V(0, 0, 1))},
        {"turned box stretched along x", TurnedBox(V(1, 1, 0), V(1, 2, 3), kPi / 4), Scale(2, 1, 1),
         Box(V(2, 1, 0), V(stretched, 2 * stretched, 3), V(ax, ay, 0), V(-ax, ay, 0), V(0, 0, 1))},
        {"mirrored", box, Scale(-2, 1, 1), Box(V(-2, 2, 3), V(2, 2, 3), V(-1, 0, 0), V(0, 1, 0), V(0, 0, 1))},
    };
    for (const TransformBoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with -99 so that any field TransformBox fails to write shows up as a mismatch.
        COrientedBox out = AlignedBox(V(-99, -99, -99), V(-99, -99, -99));
        TransformBox(&out, c.box, c.matrix);
        EXPECT_TRUE(VectorNear(out.vCentre, c.expected.vCentre));
        EXPECT_TRUE(VectorNear(out.vHalfExtents, c.expected.vHalfExtents));
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(VectorNear(out.vAxes[k], c.expected.vAxes[k]));
            // Every output axis must have unit length whatever the scale, since the scale has
            // moved into the extents.
            EXPECT_NEAR(out.vAxes[k].Length(), 1.0f, kTolerance);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// RayPickBox

TEST(BoundingVolumesPickBox, TestsTheRayAgainstThePlacedBox) {
    // The box is placed by the matrix and then tested as in the ray-box table. With Scale(2, 2,
    // 2), a ray at y = 1.5 hits, although it would pass the unscaled cube. Scale(1, 4, 1) then
    // Translation(0, 10, 0) spans y 6..14, so the hit is at 6. The turned slab cases must give the
    // same distances as the directly turned box.
    const COrientedBox cube = AlignedBox(V(0, 0, 0), V(1, 1, 1));
    const COrientedBox slab = AlignedBox(V(0, 0, 0), V(2, 1, 1));
    struct Case {
        const char* what;
        COrientedBox box;
        CMatrix matrix;
        CVector3 origin;
        CVector3 direction;
        int result;
        float t;
    };
    const Case cases[] = {
        {"identity", cube, CMatrix::Identity(), V(-5, 0, 0), V(1, 0, 0), 1, 4.0f},
        // Doubled and moved: the cube spans x 8..12.
        {"scaled and moved", cube, Chain({Scale(2, 2, 2), Translation(10, 0, 0)}), V(0, 0, 0), V(1, 0, 0), 1,
         8.0f},
        {"scaled and moved, passing above", cube, Chain({Scale(2, 2, 2), Translation(10, 0, 0)}), V(0, 2.5f, 0),
         V(1, 0, 0), 0, 0.0f},
        {"scaled and moved, hit inside the scaled extent", cube, Chain({Scale(2, 2, 2), Translation(10, 0, 0)}),
         V(0, 1.5f, 0), V(1, 0, 0), 1, 8.0f},
        {"non-uniform scale, along the stretched side", cube, Chain({Scale(1, 4, 1), Translation(0, 10, 0)}),
         V(0, 0, 0), V(0, 1, 0), 1, 6.0f},
        // The same turned box as in the ray-box table, placed by the matrix instead.
        {"turned and moved", slab, Chain({RotationZ(kPi / 4), Translation(1, 1, 0)}), V(-5, 1, 0), V(1, 0, 0), 1,
         6.0f - kRootTwo},
        {"turned and moved, starting inside", slab, Chain({RotationZ(kPi / 4), Translation(1, 1, 0)}),
         V(1, 1, 0), V(1, 0, 0), 1, kRootTwo},
        {"moved out of the ray's way", cube, Translation(0, 0, 5), V(-5, 0, 0), V(1, 0, 0), 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = kUntouched;
        EXPECT_EQ(RayPickBox(c.box, c.matrix, c.origin, c.direction, &t), c.result);
        if (c.result)
            EXPECT_NEAR(t, c.t, kTolerance);
        else
            EXPECT_EQ(t, kUntouched);
    }
}

// ---------------------------------------------------------------------------------------------
// CircleOverlapsBoxXY

struct CircleCase {
    const char* what;
    COrientedBox box;
    float radius;
    CVector3 point;
    int result;
};

// Only x and y count: the point's z and the box's z extent play no part. A distance exactly equal
// to the radius is a hit: (6, 3) lies 2 from the side x = 4. Near the corner, (5, 5) lies sqrt 2,
// about 1.414, from (4, 4), so radius 1.4 misses and 1.5 reaches. In the long-second-axis box the
// extents stay unscaled. (2, 4.6) lies 1.6 above the centre against a half extent of 1, so it is
// 0.6 out, beyond a radius of 0.5.
TEST(BoundingVolumesCircleBox, ComparesTheDistanceToTheRectangleWithTheRadius) {
    // x 0..4, y 2..4; the z extent plays no part.
    const COrientedBox aligned = AlignedBox(V(2, 3, 0), V(2, 1, 0.1f));
    // The same rectangle about the origin turned a quarter: x -1..1, y -2..2.
    const COrientedBox quarter = TurnedBox(V(0, 0, 0), V(2, 1, 1), kPi / 2);
    const COrientedBox plus45 = TurnedBox(V(0, 0, 0), V(2, 1, 1), kPi / 4);
    const COrientedBox minus45 = TurnedBox(V(0, 0, 0), V(2, 1, 1), -kPi / 4);
    // Only the direction of the second axis sets the angle.
    const COrientedBox longSecondAxis = Box(V(2, 3, 0), V(2, 1, 1), V(1, 0, 0), V(0, 3, 0), V(0, 0, 1));
    const float d = 2.5f * kRootHalf;  // 2.5 along a diagonal
    const CircleCase cases[] = {
        {"centre inside", aligned, 0.1f, V(2.5f, 3.2f, 0), 1},
        {"inside with zero radius", aligned, 0.0f, V(1, 2.5f, 0), 1},
        {"inside, far off in z", aligned, 0.0f, V(1, 2.5f, 100), 1},
        {"outside to the right", aligned, 1.0f, V(6, 3, 0), 0},
        {"outside below", aligned, 0.5f, V(2, 1, 0), 0},
        {"touching exactly at the radius", aligned, 2.0f, V(6, 3, 0), 1},
        {"reaching over the left side", aligned, 1.5f, V(-1, 3, 0), 1},
        // Beyond the corner (4, 4) by (1, 1): within 1.4 of both side lines, not of the corner.
        {"near a corner, short of it", aligned, 1.4f, V(5, 5, 0), 0},
        {"near a corner, reaching it", aligned, 1.5f, V(5, 5, 0), 1},
        {"zero radius on the edge", aligned, 0.0f, V(4, 3.5f, 0), 1},
        {"zero radius on a corner", aligned, 0.0f, V(0, 2, 0), 1},
        {"zero radius just off the edge", aligned, 0.0f, V(4.01f, 3.5f, 0), 0},
        {"long second axis, inside", longSecondAxis, 0.0f, V(3.9f, 3.9f, 0), 1},
        {"long second axis, outside", longSecondAxis, 0.5f, V(2, 4.6f, 0), 0},
        {"quarter turn, inside along y", quarter, 0.0f, V(0, 1.8f, 0), 1},
        {"quarter turn, outside along x", quarter, 0.5f, V(1.8f, 0, 0), 0},
        {"quarter turn, reaching from along x", quarter, 0.9f, V(1.8f, 0, 0), 1},
        // 2.5 along the first axis: 0.5 beyond the end.
        {"+45, along the first axis, reaching", plus45, 0.6f, V(d, d, 0), 1},
        {"+45, along the first axis, short", plus45, 0.4f, V(d, d, 0), 0},
        // 2.5 along the negative second axis: 1.5 beyond the side.
        {"+45, along the second axis", plus45, 0.6f, V(d, -d, 0), 0},
        {"-45, along the first axis, reaching", minus45, 0.6f, V(d, -d, 0), 1},
        {"-45, along the first axis, short", minus45, 0.4f, V(d, -d, 0), 0},
        {"-45, along the second axis", minus45, 0.6f, V(d, d, 0), 0},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CircleOverlapsBoxXY(c.box, c.radius, c.point), c.result);
    }
}

// ---------------------------------------------------------------------------------------------
// BoxesOverlapXY

struct BoxPairCase {
    const char* what;
    COrientedBox a;
    COrientedBox b;
    int result;
};

// The boxes overlap unless the projections on one of four in-plane axes (two from each box) leave
// a gap. Sides 2 + 1 = 3 apart still touch, and 3.01 apart are separate. For the crossed boxes at
// (2.9, 2.9), the reaches are 2 + 1 = 3 along x and 1 + 2 = 3 along y, both above 2.9, so they
// overlap. The third axis and any z offset or extent are ignored.
TEST(BoundingVolumesBoxPair, SeparatesOnAnyOfTheFourPlaneAxes) {
    const CVector3 wide(2, 1, 1);
    const CVector3 square(1, 1, 1);
    const COrientedBox a = AlignedBox(V(0, 0, 0), wide);
    const COrientedBox aSquare = AlignedBox(V(0, 0, 0), square);
    const COrientedBox aDiamond = TurnedBox(V(0, 0, 0), square, kPi / 4);
    const BoxPairCase cases[] = {
        {"identical", a, a, 1},
        {"overlapping", a, AlignedBox(V(2.5f, 0.5f, 0), square), 1},
        {"apart along x", a, AlignedBox(V(3.5f, 0, 0), square), 0},
        {"apart along -x", a, AlignedBox(V(-3.5f, 0, 0), square), 0},
        {"apart along y", a, AlignedBox(V(0, 2.5f, 0), square), 0},
        {"touching sides", a, AlignedBox(V(3, 0, 0), square), 1},
        {"touching corners", a, AlignedBox(V(-3, 2, 0), square), 1},
        {"just apart", a, AlignedBox(V(3.01f, 0, 0), square), 0},
        // A turned square (a diamond reaching sqrt 2 along x and y) on the diagonal: at 2 only
        // its own first axis separates; its bounding square would still overlap.
        {"diamond apart along its first axis", aSquare, TurnedBox(V(2, 2, 0), square, kPi / 4), 0},
        {"diamond apart along its second axis", aSquare, TurnedBox(V(-2, 2, 0), square, kPi / 4), 0},
        {"diamond close on the diagonal", aSquare, TurnedBox(V(1.6f, 1.6f, 0), square, kPi / 4), 1},
        {"square apart along the diamond's first axis", aDiamond, AlignedBox(V(2, 2, 0), square), 0},
        {"square apart along the diamond's second axis", aDiamond, AlignedBox(V(-2, 2, 0), square), 0},
        {"square close to the diamond", aDiamond, AlignedBox(V(1.6f, -1.6f, 0), square), 1},
        // A quarter-turned copy of the wide box reaches 1 along x and 2 along y.
        {"crossed boxes overlapping", a, TurnedBox(V(2.9f, 2.9f, 0), wide, kPi / 2), 1},
        {"crossed boxes apart along x", a, TurnedBox(V(3.1f, 0, 0), wide, kPi / 2), 0},
        {"crossed boxes apart along y", a, TurnedBox(V(0, 3.1f, 0), wide, kPi / 2), 0},
        {"z distance ignored", a, AlignedBox(V(1, 0, 100), square), 1},
        {"z extents ignored", AlignedBox(V(0, 0, 0), V(2, 1, 0)), AlignedBox(V(3.5f, 0, 0), V(1, 1, 1000)), 0},
        {"third axis ignored", a, Box(V(2.5f, 0, 0), square, V(1, 0, 0), V(0, 1, 0), V(7, -3, 5)), 1},
    };
    for (const BoxPairCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoxesOverlapXY(c.a, c.b), c.result);
        // The result must not depend on the order of the two boxes.
        EXPECT_EQ(BoxesOverlapXY(c.b, c.a), c.result) << "with the boxes swapped";
    }
}

}  // namespace

}  // namespace bounding_volumes_test
