/*
 * Tests the engine's vector, matrix, quaternion and matrix-stack maths, checking results against
 * hand-worked values. Matrices are row-major 4x4 and act on row vectors: the translation sits in
 * elements 12 to 14, and Product(a, b) applies a first. Most outputs are first filled with NaN so
 * that any element a method fails to write shows up as a mismatch. The helpers return gtest
 * assertion results, which print the whole actual matrix or vector when a check fails. The
 * quaternion comparisons accept q or -q, since both describe the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Matrix.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include "tests/support/MatrixBuilders.h"

namespace math_test {

namespace {

// This is the default absolute tolerance for each element. Tests whose results must be exact pass
// 0.0f instead.
constexpr float kTolerance = 1e-5f;
// kPi is only a single-precision approximation, so a quarter-turn cosine comes out slightly off
// zero and those checks need a tolerance.
constexpr float kPi = 3.14159265f;
// kNaN fails every comparison, so an output prefilled with it only passes if the method under test
// overwrites it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kRootHalf = std::sqrt(0.5f);

// Copies the sixteen values in storage order, so values[12..14] become the translation.
CMatrix FromValues(const float (&values)[16]) {
    CMatrix m;
    for (int i = 0; i < 16; ++i)
        m.m_f[i] = values[i];
    return m;
}

// A matrix whose every element is garbage, to show that setters write all sixteen.
CMatrix Garbage() {
    // Every element is set to NaN, and MatrixNear reports any NaN it finds as a mismatch.
    CMatrix m;
    for (float& f : m.m_f)
        f = kNaN;
    return m;
}

// Wraps the static Multiply so that a product can be used as a value in tables and nested calls.
CMatrix Product(const CMatrix& a, const CMatrix& b) {
    CMatrix out;
    CMatrix::Multiply(&out, a, b);
    return out;
}

::testing::AssertionResult MatrixNear(const CMatrix& actual, const float (&expected)[16],
                                      float tolerance = kTolerance) {
    for (int i = 0; i < 16; ++i) {
        // The test is written as "not within tolerance" rather than "beyond tolerance" because
        // fabs of a NaN difference compares false both ways. This way a NaN element counts as a
        // failure.
        if (!(std::fabs(actual.m_f[i] - expected[i]) <= tolerance)) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            failure << "element " << i << " is " << actual.m_f[i] << ", expected " << expected[i]
                    << "\nactual:";
            // Prints the actual matrix as four rows, with row r taken from elements 4r to 4r+3.
            for (int r = 0; r < 4; ++r) {
                failure << "\n ";
                for (int c = 0; c < 4; ++c)
                    failure << ' ' << actual.m_f[4 * r + c];
            }
            return failure;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatrixNear(const CMatrix& actual, const CMatrix& expected,
                                      float tolerance = kTolerance) {
    // This overload compares against another matrix's raw elements, with the same tolerance rule.
    return MatrixNear(actual, expected.m_f, tolerance);
}

::testing::AssertionResult VectorNear(const CVector3& actual, const CVector3& expected,
                                      float tolerance = kTolerance) {
    // A NaN component makes its comparison false, so such a vector never passes.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// q and -q stand for the same rotation.
::testing::AssertionResult SameRotation(const CQuaternion& actual, const CQuaternion& expected,
                                        float tolerance = 1e-5f) {
    // A negative dot product means actual sits near -expected, so expected is flipped before
    // comparing. Example: actual (0, 0, 0, -1) and expected (0, 0, 0, 1) give a dot of -1, so sign
    // is -1 and the two match.
    const float sign = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                                   actual.w * expected.w <
                               0.0f
                           ? -1.0f
                           : 1.0f;
    // Each of the four components must lie within tolerance of the sign-corrected expected value.
    if (std::fabs(actual.x - sign * expected.x) <= tolerance &&
        std::fabs(actual.y - sign * expected.y) <= tolerance &&
        std::fabs(actual.z - sign * expected.z) <= tolerance &&
        std::fabs(actual.w - sign * expected.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << "), expected +/-(" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

// The identity matrix in storage order, with ones at elements 0, 5, 10 and 15.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// ---------------------------------------------------------------------------------------------
// CVector3

TEST(MathVector3, AddAndSubtractWriteOutAndLeaveOperandsAlone) {
    // The operands are const, so only out may change. out starts at 9s, so a result left unwritten
    // would show.
    const CVector3 a(1.0f, 2.0f, 3.0f);
    const CVector3 b(4.0f, -5.0f, 6.5f);
    CVector3 out(9.0f, 9.0f, 9.0f);

    // Add and Subtract both return the out pointer they were given, which lets calls be chained.
    EXPECT_EQ(a.Add(&out, b), &out);
    EXPECT_TRUE(VectorNear(out, CVector3(5.0f, -3.0f, 9.5f)));
    EXPECT_EQ(a.Subtract(&out, b), &out);
    // Worked: (1-4, 2-(-5), 3-6.5) gives (-3, 7, -3.5).
    EXPECT_TRUE(VectorNear(out, CVector3(-3.0f, 7.0f, -3.5f)));
    // Swapping the operands negates every component.
    EXPECT_EQ(b.Subtract(&out, a), &out);
    EXPECT_TRUE(VectorNear(out, CVector3(3.0f, -7.0f, 3.5f)));
    // Both operands still hold their original values after the three calls.
    EXPECT_TRUE(VectorNear(a, CVector3(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(VectorNear(b, CVector3(4.0f, -5.0f, 6.5f)));
}

TEST(MathVector3, AssigningOperationsChangeThisAndCopyItToOut) {
    CVector3 v(1.0f, 2.0f, 3.0f);
    CVector3 out(0.0f, 0.0f, 0.0f);

    // AddAssign changes v itself and also copies the new value into out.
    EXPECT_EQ(v.AddAssign(&out, CVector3(0.5f, -4.0f, 10.0f)), &out);
    EXPECT_TRUE(VectorNear(v, CVector3(1.5f, -2.0f, 13.0f)));
    EXPECT_TRUE(VectorNear(out, CVector3(1.5f, -2.0f, 13.0f)));

    // Worked: (1.5, -2, 13) times -2 gives (-3, 4, -26), written to both v and out.
    EXPECT_EQ(v.ScaleAssign(&out, -2.0f), &out);
    EXPECT_TRUE(VectorNear(v, CVector3(-3.0f, 4.0f, -26.0f)));
    EXPECT_TRUE(VectorNear(out, CVector3(-3.0f, 4.0f, -26.0f)));

    // The out vector may be the vector itself.
    EXPECT_EQ(v.ScaleAssign(&v, 0.5f), &v);
    // Halving (-3, 4, -26) gives (-1.5, 2, -13). Passing v as out must not disturb the result.
    EXPECT_TRUE(VectorNear(v, CVector3(-1.5f, 2.0f, -13.0f)));
}

TEST(MathVector3, CrossFollowsTheRightHandRuleAndAnticommutes) {
    struct Case {
        CVector3 a, b, expected;
    };
    // Worked: (1,2,3) x (4,5,6) gives (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3). Parallel inputs
    // give the zero vector.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {{4, 5, 6}, {1, 2, 3}, {3, -6, 3}},
        {{2, -1, 0.5f}, {4, -2, 1}, {0, 0, 0}},  // parallel
    };
    for (const Case& c : cases) {
        CVector3 out(7.0f, 7.0f, 7.0f);
        // Cross writes into out and returns it. out starts at 7s, so a component left unwritten
        // would show.
        EXPECT_EQ(c.a.Cross(&out, c.b), &out);
        EXPECT_TRUE(VectorNear(out, c.expected))
            << "(" << c.a.x << ", " << c.a.y << ", " << c.a.z << ") x (" << c.b.x << ", " << c.b.y << ", "
            << c.b.z << ")";
    }
}

TEST(MathVector3, CrossIntoOneOfItsOperandsUsesTheOriginalValues) {
    CVector3 a(1.0f, 2.0f, 3.0f);
    // The result must equal the non-aliased product (-3, 6, -3). Every component of a therefore
    // has to be read before any is written.
    a.Cross(&a, CVector3(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(VectorNear(a, CVector3(-3.0f, 6.0f, -3.0f)));
}

TEST(MathVector3, LengthIsEuclidean) {
    // Worked: 4 + 9 + 36 = 49, and its square root is 7.
    EXPECT_NEAR(CVector3(2.0f, 3.0f, 6.0f).Length(), 7.0f, kTolerance);
    EXPECT_NEAR(CVector3(-3.0f, 0.0f, -4.0f).Length(), 5.0f, kTolerance);
    // The zero vector has a length of exactly zero, so this check needs no tolerance.
    EXPECT_EQ(CVector3(0.0f, 0.0f, 0.0f).Length(), 0.0f);
}

TEST(MathVector3, NormalizeScalesToUnitLengthAndLeavesZeroAlone) {
    struct Case {
        CVector3 input, expected;
    };
    // Worked: (-2, 3, 6) has length 7, so each component is divided by 7.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{-2, 3, 6}, {-2.0f / 7, 3.0f / 7, 6.0f / 7}},
        {{1e-20f, 0, 0}, {1, 0, 0}},  // tiny but positive length
        {{0, 0, 0}, {0, 0, 0}},       // no direction: unchanged
    };
    for (const Case& c : cases) {
        CVector3 v = c.input;
        CVector3 out(9.0f, 9.0f, 9.0f);
        // Normalize rescales v in place, copies the result to out, and returns out. A zero vector
        // comes back unchanged.
        EXPECT_EQ(v.Normalize(&out), &out);
        EXPECT_TRUE(VectorNear(v, c.expected)) << "input (" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")";
        EXPECT_TRUE(VectorNear(out, c.expected));
    }
}

// ---------------------------------------------------------------------------------------------
// CMatrix: builders

TEST(MathMatrix, IdentityIsSharedAndHoldsTheIdentity) {
    // Identity returns a reference to one shared object, so its address is the same on every call.
    EXPECT_EQ(&CMatrix::Identity(), &CMatrix::Identity());
    EXPECT_TRUE(MatrixNear(CMatrix::Identity(), kIdentity, 0.0f));
    // SetIdentity must replace all sixteen NaN elements, not just the diagonal.
    CMatrix m = Garbage();
    m.SetIdentity();
    EXPECT_TRUE(MatrixNear(m, kIdentity, 0.0f));
}

TEST(MathMatrix, SimpleBuildersWriteEveryElement) {
    CMatrix m = Garbage();
    // With tolerance 0, the off-diagonal elements must be exactly zero.
    m.SetScale(2.0f, -3.0f, 0.5f);
    EXPECT_TRUE(MatrixNear(m, {2, 0, 0, 0, 0, -3, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}, 0.0f));

    m = Garbage();
    // The translation goes in the last row, elements 12 to 14, as row vectors require.
    m.SetTranslation(4.0f, -5.0f, 6.0f);
    EXPECT_TRUE(MatrixNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, -5, 6, 1}, 0.0f));

    m = Garbage();
    // The vector form gives the same layout as the three-float form.
    m.SetTranslationVector(CVector3(-1.0f, 2.5f, 7.0f));
    EXPECT_TRUE(MatrixNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 2.5f, 7, 1}, 0.0f));
}

TEST(MathMatrix, RotationBuildersPlaceSinesAndCosines) {
    const float a = 0.3f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    CMatrix m = Garbage();
    // For X, sine sits at element 6 and minus sine at element 9, which together with cosine fill
    // the y-z block.
    m.SetRotationX(a);
    EXPECT_TRUE(MatrixNear(m, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}));
    m = Garbage();
    m.SetRotationY(a);
    EXPECT_TRUE(MatrixNear(m, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}));
    m = Garbage();
    m.SetRotationZ(a);
    // For Z, the turn lives in the top-left 2x2 block.
    EXPECT_TRUE(MatrixNear(m, {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(MathMatrix, QuarterTurnsMoveAxesRightHanded) {
    struct Case {
        const char* name;
        void (CMatrix::*set)(float);
        CVector3 input, expected;
    };
    // Worked for Z: the row vector (1, 0, 0) picks the first row (cos, sin, 0), which at a quarter
    // turn is (0, 1, 0).
    const Case cases[] = {
        {"Z", &CMatrix::SetRotationZ, {1, 0, 0}, {0, 1, 0}},
        {"Z", &CMatrix::SetRotationZ, {0, 1, 0}, {-1, 0, 0}},
        {"X", &CMatrix::SetRotationX, {0, 1, 0}, {0, 0, 1}},
        {"X", &CMatrix::SetRotationX, {0, 0, 1}, {0, -1, 0}},
        {"Y", &CMatrix::SetRotationY, {0, 0, 1}, {1, 0, 0}},
        {"Y", &CMatrix::SetRotationY, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // m is not prefilled, since each setter rebuilds the whole matrix. The call goes through a
        // pointer to member so that one table covers all three axes.
        CMatrix m;
        (m.*c.set)(kPi / 2);
        CVector3 out;
        // TransformPoint returns the out pointer it was given.
        EXPECT_EQ(m.TransformPoint(&out, c.input), &out);
        EXPECT_TRUE(VectorNear(out, c.expected))
            << c.name << " quarter turn of (" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")";
    }
}

TEST(MathMatrix, TransposeSwapsRowsAndColumnsInPlace) {
    CMatrix m = FromValues({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // Transpose works in place, so element (r, c) becomes element (c, r).
    m.Transpose();
    EXPECT_TRUE(MatrixNear(m, {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// CMatrix: products

const float kGeneralA[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// kGeneralB swaps the x and y rows, scales z by 3, and adds a translation of (1, 0, 0).
const float kGeneralB[16] = {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 1};

// Element (r, c) is the row r of a dotted with the column c of b. Worked for (0, 0): (1,2,3,4)
// with the column (0,2,0,1) gives 4 + 4 = 8.
TEST(MathMatrix, MultiplyIsRowByColumnInOperandOrder) {
    const CMatrix a = FromValues(kGeneralA);
    const CMatrix b = FromValues(kGeneralB);
    CMatrix out = Garbage();
    EXPECT_EQ(CMatrix::Multiply(&out, a, b), &out);
    EXPECT_TRUE(MatrixNear(out, {8, 1, 9, 4, 20, 5, 21, 8, 32, 9, 33, 12, 44, 13, 45, 16}, 0.0f));
    // Reversed, the first row of b is (0,1,0,0), which picks out the second row of a, (5,6,7,8).
    // So the operand order matters.
    CMatrix::Multiply(&out, b, a);
    EXPECT_TRUE(MatrixNear(out, {5, 6, 7, 8, 2, 4, 6, 8, 27, 30, 33, 36, 14, 16, 18, 20}, 0.0f));
}

TEST(MathMatrix, MultiplyMayWriteIntoEitherOperand) {
    CMatrix a = FromValues(kGeneralA);
    CMatrix b = FromValues(kGeneralB);
    // With out aliasing the left operand, the result must equal the non-aliased one. The product
    // has to be formed before anything is written back.
    CMatrix::Multiply(&a, a, b);
    EXPECT_TRUE(MatrixNear(a, {8, 1, 9, 4, 20, 5, 21, 8, 32, 9, 33, 12, 44, 13, 45, 16}, 0.0f));

    a = FromValues(kGeneralA);
    CMatrix::Multiply(&b, b, a);
    EXPECT_TRUE(MatrixNear(b, {5, 6, 7, 8, 2, 4, 6, 8, 27, 30, 33, 36, 14, 16, 18, 20}, 0.0f));

    a = FromValues(kGeneralA);
    b = FromValues(kGeneralB);
    // The right operand may be the output too.
    CMatrix::Multiply(&b, a, b);
    EXPECT_TRUE(MatrixNear(b, {8, 1, 9, 4, 20, 5, 21, 8, 32, 9, 33, 12, 44, 13, 45, 16}, 0.0f));
}

// Drawn scenes and recorded runs are compared to the bit: the product is the sum of each row
// by column in that order, rounded as it goes.
TEST(MathMatrix, MultiplyRoundsAsTheOrderedSumsDo) {
    // Rows whose large terms cancel: a small one added before the cancelling one is lost to
    // rounding, added after it is kept.
    CMatrix a;
    // Every row of b is (1, 1.25, 1.5, 1.75), so each column c is constant down its length.
    CMatrix b;
    for (int r = 0; r < 4; ++r) {
        // Worked for row 0, column 0: 1e8 + 1 rounds back to 1e8, because floats there are 8
        // apart. Subtracting 1e8 then gives 0, and adding 1/3 gives 0.333 rather than the exact
        // 1.333.
        const float row[4] = {1e8f, 1.0f + static_cast<float>(r), -1e8f, 1.0f / 3.0f};
        for (int c = 0; c < 4; ++c) {
            a.At(r, c) = row[c];
            b.At(r, c) = 1.0f + 0.25f * static_cast<float>(c);
        }
    }
    CMatrix out;
    CMatrix::Multiply(&out, a, b);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The test repeats the same four-term sum, left to right, so an exact match shows that
            // Multiply adds in the same order.
            float sum = a.At(r, 0) * b.At(0, c);
            sum += a.At(r, 1) * b.At(1, c);
            sum += a.At(r, 2) * b.At(2, c);
            sum += a.At(r, 3) * b.At(3, c);
            EXPECT_EQ(out.At(r, c), sum) << "row " << r << ", column " << c;
        }
    }
}

// The point is transformed by a and then by b, as row vectors require.
TEST(MathMatrix, ProductAppliesTheLeftOperandFirst) {
    struct Case {
        const char* name;
        CMatrix a, b;
        CVector3 point, expected;
    };
    // Worked: the origin translated by (1, 2, 3) and then scaled by (2, 3, 4) lands at (2, 6, 12).
    // Scaling first leaves the origin where it is, so only the translation shows.
    const Case cases[] = {
        {"translate then scale", Translation(1, 2, 3), Scale(2, 3, 4), {0, 0, 0}, {2, 6, 12}},
        {"scale then translate", Scale(2, 3, 4), Translation(1, 2, 3), {0, 0, 0}, {1, 2, 3}},
        {"scale then translate", Scale(2, 3, 4), Translation(1, 2, 3), {1, 1, 1}, {3, 5, 7}},
        {"rotate then translate", RotationZ(kPi / 2), Translation(5, 0, 0), {1, 0, 0}, {5, 1, 0}},
        {"translate then rotate", Translation(5, 0, 0), RotationZ(kPi / 2), {1, 0, 0}, {0, 6, 0}},
    };
    for (const Case& c : cases) {
        CVector3 out;
        // Worked for rotate then translate: the quarter turn takes (1, 0, 0) to (0, 1, 0), and the
        // translation then adds (5, 0, 0).
        Product(c.a, c.b).TransformPoint(&out, c.point);
        EXPECT_TRUE(VectorNear(out, c.expected)) << c.name;
    }
    // Whole matrix of translate-then-scale: the translation is scaled too.
    EXPECT_TRUE(MatrixNear(Product(Translation(1, 2, 3), Scale(2, 3, 4)),
                           {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1}, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// CMatrix: transforming points and vectors

// Translation (1, 2, 3) with a w column of (0.5, 0, 0.25, 1).
const float kProjective[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0.25f, 1, 2, 3, 1};

// A point is extended with w = 1 and multiplied through the matrix, and then x, y and z are
// divided by the resulting w.
TEST(MathMatrix, TransformPointDividesByW) {
    struct Case {
        CVector3 point;
        CVector3 unprojected;
        float w;
    };
    // Worked for (2, 0, 4): the translation gives (3, 2, 7), and w = 0.5*2 + 0.25*4 + 1 = 3. A
    // negative w, as for (-4, 6, 0), still divides.
    const Case cases[] = {
        {{2, 0, 4}, {3, 2, 7}, 3.0f},
        {{0, 0, 0}, {1, 2, 3}, 1.0f},
        {{-4, 6, 0}, {-3, 8, 3}, -1.0f},
        {{6, 1, -4}, {7, 3, -1}, 3.0f},
    };
    const CMatrix m = FromValues(kProjective);
    for (const Case& c : cases) {
        const CVector3 expected(c.unprojected.x / c.w, c.unprojected.y / c.w, c.unprojected.z / c.w);
        CVector3 out;
        EXPECT_EQ(m.TransformPoint(&out, c.point), &out);
        EXPECT_TRUE(VectorNear(out, expected)) << "member, point x = " << c.point.x;
        CVector3 freeOut;
        // The free function takes its matrix last, but it must match the member form.
        EXPECT_EQ(TransformPoint(&freeOut, c.point, m), &freeOut);
        EXPECT_TRUE(VectorNear(freeOut, expected)) << "free, point x = " << c.point.x;

        // w is prefilled with NaN so that TransformPointW must write it. This variant returns the
        // undivided coordinates and hands w back separately.
        float w = kNaN;
        CVector3 raw;
        EXPECT_EQ(m.TransformPointW(&raw, c.point, &w), &raw);
        EXPECT_TRUE(VectorNear(raw, c.unprojected)) << "without division, point x = " << c.point.x;
        EXPECT_NEAR(w, c.w, kTolerance);
    }
}

TEST(MathMatrix, TransformPointMayWriteOverItsInput) {
    const CMatrix m = FromValues(kProjective);
    CVector3 p(2.0f, 0.0f, 4.0f);
    // Worked: (3, 2, 7) divided by w = 3 gives (1, 2/3, 7/3). The input must be read in full
    // before out, which is the same object, is written.
    m.TransformPoint(&p, p);
    EXPECT_TRUE(VectorNear(p, CVector3(1.0f, 2.0f / 3.0f, 7.0f / 3.0f)));
    CVector3 q(2.0f, 0.0f, 4.0f);
    TransformPoint(&q, q, m);
    EXPECT_TRUE(VectorNear(q, CVector3(1.0f, 2.0f / 3.0f, 7.0f / 3.0f)));
    float w;
    CVector3 r(2.0f, 0.0f, 4.0f);
    // Without the division, the in-place result is the undivided (3, 2, 7).
    m.TransformPointW(&r, r, &w);
    EXPECT_TRUE(VectorNear(r, CVector3(3.0f, 2.0f, 7.0f)));
    EXPECT_NEAR(w, 3.0f, kTolerance);
}

TEST(MathMatrix, TransformVectorTurnsAndScalesButDoesNotMove) {
    struct Case {
        const char* name;
        CMatrix m;
        CVector3 v, expected;
    };
    // TransformVector uses only the upper-left 3x3 block. The translation and the w column have no
    // effect, as the unchanged projective case shows.
    const Case cases[] = {
        {"rotate then translate", Product(RotationZ(kPi / 2), Translation(10, 20, 30)), {1, 0, 0}, {0, 1, 0}},
        {"scale then translate", Product(Scale(2, 3, 4), Translation(10, 20, 30)), {1, 1, -1}, {2, 3, -4}},
        {"projective", FromValues(kProjective), {2, 0, 4}, {2, 0, 4}},
        {"general", FromValues(kGeneralA), {1, 0, -1}, {-8, -8, -8}},
    };
    for (const Case& c : cases) {
        CVector3 out;
        EXPECT_EQ(c.m.TransformVector(&out, c.v), &out);
        EXPECT_TRUE(VectorNear(out, c.expected)) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// CMatrix: inverse

TEST(MathMatrix, InverseOfGeneralMatrixMatchesHandComputedValues) {
    struct Case {
        const char* name;
        float m[16];
        float expected[16];
    };
    const Case cases[] = {
        {"with zeros",
         {2, 1, 0, 1, 0, 1, 3, 0, 1, 0, 1, 2, 4, 0, -1, 1},
         {-0.15f, 0.15f, -0.1f, 0.35f, 1.05f, -0.05f, -0.3f, -0.45f, -0.35f, 0.35f, 0.1f, 0.15f, 0.25f, -0.25f,
          0.5f, -0.25f}},
        {"dense",
         {-2, 1, 2, -3, -3, 1, 3, -3, -2, 2, -1, -2, 3, -3, 2, 2},
         {5, -3, -7, -4, 9, -5, -15, -9, 4, -2, -7, -4, 2, -1, -5, -3}},
    };
    for (const Case& c : cases) {
        const CMatrix m = FromValues(c.m);
        // The inverse starts as NaN, so Inverse must write every element. It returns 1 on success.
        CMatrix inverse = Garbage();
        ASSERT_EQ(m.Inverse(&inverse), 1) << c.name;
        EXPECT_TRUE(MatrixNear(inverse, c.expected, 1e-4f)) << c.name;
        // Both orders of multiplication must give the identity within 1e-4, which also checks the
        // hand-computed values.
        EXPECT_TRUE(MatrixNear(Product(m, inverse), kIdentity, 1e-4f)) << c.name;
        EXPECT_TRUE(MatrixNear(Product(inverse, m), kIdentity, 1e-4f)) << c.name;
    }
}

TEST(MathMatrix, InverseUndoesTransforms) {
    struct Case {
        const char* name;
        CMatrix m;
        CMatrix expected;
    };
    // Each case inverts to a known transform. The inverse of rotate then translate is the reverse
    // translation followed by the reverse turn.
    const Case cases[] = {
        {"translation", Translation(1, -2, 3), Translation(-1, 2, -3)},
        {"scale", Scale(2, 4, -8), Scale(0.5f, 0.25f, -0.125f)},
        {"rotation", RotationZ(0.7f), RotationZ(-0.7f)},
        {"rotate then translate", Product(RotationZ(kPi / 2), Translation(1, 2, 3)),
         Product(Translation(-1, -2, -3), RotationZ(-kPi / 2))},
        {"asymmetric", FromValues({3, 0, 2, 0, 2, 0, -2, 0, 0, 1, 1, 0, 0, 0, 0, 1}),
         FromValues({0.2f, 0.2f, 0, 0, -0.2f, 0.3f, 1, 0, 0.2f, -0.3f, 0, 0, 0, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        CMatrix inverse = Garbage();
        ASSERT_EQ(c.m.Inverse(&inverse), 1) << c.name;
        EXPECT_TRUE(MatrixNear(inverse, c.expected)) << c.name;
        // The inverse must undo the matrix from either side.
        EXPECT_TRUE(MatrixNear(Product(c.m, inverse), kIdentity)) << c.name;
        EXPECT_TRUE(MatrixNear(Product(inverse, c.m), kIdentity)) << c.name;
    }
}

TEST(MathMatrix, InverseMayWriteOverItself) {
    CMatrix m = Translation(4.0f, 5.0f, 6.0f);
    // Inverse may write into the matrix it reads from.
    EXPECT_EQ(m.Inverse(&m), 1);
    EXPECT_TRUE(MatrixNear(m, Translation(-4.0f, -5.0f, -6.0f)));
}

TEST(MathMatrix, InverseOfDegenerateMatrixGivesIdentityAndZero) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        CMatrix m;
    };
    // Each case is expected to fail. Rows 1 to 4 of kGeneralA are in arithmetic progression, so it
    // has rank two. A scale of 1e20 on three axes has a determinant of 1e60, which is beyond the
    // float range.
    const Case cases[] = {
        {"rank two", FromValues(kGeneralA)},
        {"flattening scale", Scale(1, 0, 1)},
        {"zero", FromValues({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"NaN element", FromValues({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, kNaN, 0, 0, 0, 0, 1})},
        {"NaN translation", Translation(kNaN, 0, 0)},
        {"infinite element", FromValues({inf, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"determinant overflows", Scale(1e20f, 1e20f, 1e20f)},
    };
    for (const Case& c : cases) {
        // The output starts as a non-identity matrix, so the check shows that a failed inverse
        // writes the identity and returns 0.
        CMatrix inverse = FromValues(kGeneralA);
        EXPECT_EQ(c.m.Inverse(&inverse), 0) << c.name;
        EXPECT_TRUE(MatrixNear(inverse, kIdentity, 0.0f)) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// CMatrix: projection and view

TEST(MathMatrix, PerspectiveMatchesHandComputedMatrices) {
    // fov 60 degrees: cot(30 degrees) = sqrt(3); near 2, far 10.
    const float h = std::sqrt(3.0f);
    // The flag is an int, and any nonzero value counts as left-handed, as the case with 7 shows.
    struct Case {
        int bLeftHanded;
        float expected[16];
    };
    // Worked: the x scale is sqrt(3)/aspect and the y scale is sqrt(3). Depth scales by
    // far/(far-near) = 10/8 = 1.25 and is offset by -near*far/(far-near) = -2.5. Right-handed
    // negates the depth scale and the w column.
    const Case cases[] = {
        {1, {h / 1.5f, 0, 0, 0, 0, h, 0, 0, 0, 0, 1.25f, 1, 0, 0, -2.5f, 0}},
        {7, {h / 1.5f, 0, 0, 0, 0, h, 0, 0, 0, 0, 1.25f, 1, 0, 0, -2.5f, 0}},
        {0, {h / 1.5f, 0, 0, 0, 0, h, 0, 0, 0, 0, -1.25f, -1, 0, 0, -2.5f, 0}},
    };
    for (const Case& c : cases) {
        CMatrix m = Garbage();
        // Fov is the vertical angle in radians, followed by aspect, near, far and the handedness
        // flag.
        m.SetPerspective(kPi / 3, 1.5f, 2.0f, 10.0f, c.bLeftHanded);
        EXPECT_TRUE(MatrixNear(m, c.expected)) << "handedness flag " << c.bLeftHanded;
    }
}

TEST(MathMatrix, PerspectiveMapsNearAndFarToDepthZeroAndOne) {
    struct Case {
        int bLeftHanded;
        CVector3 point, expected;
    };
    // fov 90 degrees (cot 45 = 1), aspect 2, near 1, far 11.
    const Case cases[] = {
        {1, {0, 0, 1}, {0, 0, 0}},
        {1, {0, 0, 11}, {0, 0, 1}},
        {1, {4, 4, 4}, {0.5f, 1, 1.1f - 1.1f / 4}},
        {0, {0, 0, -1}, {0, 0, 0}},
        {0, {0, 0, -11}, {0, 0, 1}},
        {0, {4, 4, -4}, {0.5f, 1, 1.1f - 1.1f / 4}},
    };
    for (const Case& c : cases) {
        CMatrix m;
        m.SetPerspective(kPi / 2, 2.0f, 1.0f, 11.0f, c.bLeftHanded);
        CVector3 out;
        // Dividing by w maps the near plane to depth 0 and the far plane to depth 1. For a
        // right-handed matrix, this happens on negative z.
        m.TransformPoint(&out, c.point);
        EXPECT_TRUE(VectorNear(out, c.expected))
            << "handedness flag " << c.bLeftHanded << ", point z = " << c.point.z;
    }
}

TEST(MathMatrix, LookAtMatchesHandComputedMatrices) {
    struct Case {
        const char* name;
        CVector3 eye, at, up;
        int bLeftHanded;
        float expected[16];
    };
    // Worked for "left, skew": the view direction is (3, -4, 0)/5 = (0.6, -0.8, 0), which fills
    // the third column. Up x forward gives the side axis (0.8, 0.6, 0). The translation is minus
    // each axis dotted with the eye, giving (-2, -3, 1).
    const Case cases[] = {
        {"left, down +z", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 1, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}},
        {"right, down +z", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -5, 1}},
        // A long up vector that is not perpendicular to the view direction.
        {"left, slanted up", {0, 0, -5}, {0, 0, 7}, {0, 3, 2}, 1, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}},
        {"left, down -x", {3, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 3, 1}},
        {"left, skew",
         {1, 2, 3},
         {4, -2, 3},
         {0, 0, 1},
         1,
         {0.8f, 0, 0.6f, 0, 0.6f, 0, -0.8f, 0, 0, 1, 0, 0, -2, -3, 1, 1}},
        {"right, skew",
         {1, 2, 3},
         {4, -2, 3},
         {0, 0, 1},
         0,
         {-0.8f, 0, -0.6f, 0, -0.6f, 0, 0.8f, 0, 0, 1, 0, 0, 2, -3, -1, 1}},
    };
    for (const Case& c : cases) {
        // The output starts as NaN, so SetLookAt must write all sixteen elements.
        CMatrix m = Garbage();
        m.SetLookAt(c.eye, c.at, c.up, c.bLeftHanded);
        EXPECT_TRUE(MatrixNear(m, c.expected)) << c.name;
    }
}

TEST(MathMatrix, LookAtPutsTheEyeAtTheOriginAndTheTargetOnTheDepthAxis) {
    struct Case {
        CVector3 eye, at, up;
        int bLeftHanded;
        float depth;
    };
    // The depth equals the eye-to-target distance, positive when left-handed and negative when
    // right-handed. Worked: (12, -4, -6) has length sqrt(196) = 14.
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 1, 5},
        {{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0, -5},
        {{1, 2, 3}, {4, -2, 3}, {0, 0, 1}, 1, 5},
        {{1, 2, 3}, {4, -2, 3}, {0, 0, 1}, 0, -5},
        {{-2, 7, 1}, {10, 3, -5}, {0, 1, 0}, 1, 14},
        {{-2, 7, 1}, {10, 3, -5}, {0, 1, 0}, 0, -14},
    };
    for (const Case& c : cases) {
        CMatrix m;
        m.SetLookAt(c.eye, c.at, c.up, c.bLeftHanded);
        CVector3 out;
        m.TransformPoint(&out, c.eye);
        // The eye maps to the origin, within 1e-4 to allow for rounding in the translation.
        EXPECT_TRUE(VectorNear(out, CVector3(0, 0, 0), 1e-4f)) << "eye x = " << c.eye.x << ", flag " << c.bLeftHanded;
        m.TransformPoint(&out, c.at);
        EXPECT_TRUE(VectorNear(out, CVector3(0, 0, c.depth), 1e-4f))
            << "eye x = " << c.eye.x << ", flag " << c.bLeftHanded;
        // The up vector ends up in the upper half of the view plane.
        m.TransformVector(&out, c.up);
        EXPECT_GT(out.y, 0.0f);
        // The test expects the side axis to be perpendicular to up, so the turned up vector has no
        // x component.
        EXPECT_NEAR(out.x, 0.0f, 1e-5f);
    }
}

// ---------------------------------------------------------------------------------------------
// Quaternions

CQuaternion AxisAngle(float ax, float ay, float az, float angle) {
    // The axis is normalised here, so tests may pass axes of any length. The quaternion holds the
    // half-angle sine on the axis and the half-angle cosine as w.
    const float length = std::sqrt(ax * ax + ay * ay + az * az);
    const float s = std::sin(angle / 2) / length;
    return CQuaternion{ax * s, ay * s, az * s, std::cos(angle / 2)};
}

TEST(MathQuaternion, SetFromQuaternionBuildsTheRotationMatrix) {
    // The matrix starts as NaN, so SetFromQuaternion must also write the translation row and
    // element 15.
    CMatrix m = Garbage();
    m.SetFromQuaternion(CQuaternion{0.5f, 0.5f, 0.5f, 0.5f});
    // 120 degrees about (1, 1, 1): x goes to y, y to z, z to x.
    EXPECT_TRUE(MatrixNear(m, {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));

    // x, y and z squared sum to 0.01 + 0.09 + 0.25 = 0.35, so this w makes the quaternion unit
    // length.
    const CQuaternion q{0.1f, -0.3f, 0.5f, std::sqrt(1.0f - 0.35f)};
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m = Garbage();
    m.SetFromQuaternion(q);
    // The expected matrix is the standard unit-quaternion rotation, laid out for row vectors, with
    // no translation.
    EXPECT_TRUE(MatrixNear(m, {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0,  //
                               2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0,  //
                               2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0,  //
                               0, 0, 0, 1}));
}

TEST(MathQuaternion, AxisRotationsHaveTheAxisAngleQuaternion) {
    struct Axis {
        const char* name;
        void (CMatrix::*set)(float);
        float x, y, z;
    };
    const Axis axes[] = {
        {"X", &CMatrix::SetRotationX, 1, 0, 0},
        {"Y", &CMatrix::SetRotationY, 0, 1, 0},
        {"Z", &CMatrix::SetRotationZ, 0, 0, 1},
    };
    // The angles run up to and past pi, including -pi. There w nears zero, so GetQuaternion cannot
    // rely on w to recover the axis.
    const float angles[] = {0.0f, 0.3f, 1.0f, kPi / 2, 2.0f, 2 * kPi / 3, 2.5f, 3 * kPi / 4, 3.0f, kPi,
                            -0.4f, -2.2f, -kPi};
    for (const Axis& axis : axes) {
        for (const float angle : angles) {
            CMatrix rotation;
            (rotation.*axis.set)(angle);
            const CQuaternion expected = AxisAngle(axis.x, axis.y, axis.z, angle);

            // The expected quaternion really describes this rotation matrix.
            CMatrix fromExpected;
            fromExpected.SetFromQuaternion(expected);
            // This asserts that the expected quaternion rebuilds the same matrix, so a failure
            // below points at GetQuaternion rather than at the expectation.
            ASSERT_TRUE(MatrixNear(fromExpected, rotation)) << axis.name << " " << angle;

            // The quaternion starts as NaN, so all four components must be written.
            CQuaternion q{kNaN, kNaN, kNaN, kNaN};
            rotation.GetQuaternion(&q);
            EXPECT_TRUE(SameRotation(q, expected)) << axis.name << " by " << angle;
        }
    }
}

TEST(MathQuaternion, HandBuiltRotationsGiveTheirQuaternions) {
    struct Case {
        const char* name;
        float rotation[16];
        CQuaternion expected;
    };
    const float h = kRootHalf;
    // Most cases are half turns, where w is zero and the axis must come from the diagonal. The
    // last case adds a translation, which must be ignored. The 240-degree case expects a negative
    // w, which SameRotation accepts either way.
    const Case cases[] = {
        {"120 about (1,1,1)", {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"240 about (1,1,1)", {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, -0.5f}},
        {"180 about (1,1,0)", {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, {h, h, 0, 0}},
        {"180 about (0,1,1)", {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, h, h, 0}},
        {"180 about (1,0,1)", {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {h, 0, h, 0}},
        {"180 about (1,-1,0)", {0, -1, 0, 0, -1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, {h, -h, 0, 0}},
        {"90 about z", {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, h, h}},
        {"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0, 1}},
        {"180 about x", {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, {1, 0, 0, 0}},
        {"180 about y", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, {0, 1, 0, 0}},
        {"180 about z", {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 0}},
        {"rotation with translation", {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 7, -8, 9, 1}, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        CMatrix check;
        check.SetFromQuaternion(c.expected);
        float rotationOnly[16];
        for (int i = 0; i < 16; ++i)
            rotationOnly[i] = i >= 12 ? (i == 15 ? 1.0f : 0.0f) : c.rotation[i];
        ASSERT_TRUE(MatrixNear(check, rotationOnly)) << c.name;

        CQuaternion q{kNaN, kNaN, kNaN, kNaN};
        // GetQuaternion reads from the full matrix, translation included.
        FromValues(c.rotation).GetQuaternion(&q);
        EXPECT_TRUE(SameRotation(q, c.expected)) << c.name;
    }
}

TEST(MathQuaternion, RoundTripThroughMatrixReturnsTheQuaternion) {
    struct Case {
        float ax, ay, az, angle;
    };
    const Case cases[] = {
        {1, 0, 0, 0.5f},        {0, 1, 0, 1.2f},        {0, 0, 1, 2.0f},        {1, 0, 0, 2 * kPi / 3},
        {0, 1, 0, 2.3f},        {0, 0, 1, 2.9f},        {1, 0, 0, 3.1f},        {0, 1, 0, kPi},
        {0, 0, 1, kPi},         {1, 1, 1, 0.7f},        {1, 1, 1, 2 * kPi / 3}, {1, 1, 1, 2.8f},
        {1, -2, 3, 1.9f},       {1, -2, 3, 2.6f},       {-4, 1, 2, 3.0f},       {0.2f, 5, -1, 2.2f},
        {2, 1, -7, 3.1f},       {3, -3, 1, kPi},        {-1, -1, 4, 2.1f},      {0, 1, 1, 2.5f},
    };
    for (const Case& c : cases) {
        const CQuaternion q = AxisAngle(c.ax, c.ay, c.az, c.angle);
        CMatrix m;
        m.SetFromQuaternion(q);

        CQuaternion back{kNaN, kNaN, kNaN, kNaN};
        m.GetQuaternion(&back);
        EXPECT_TRUE(SameRotation(back, q))
            << "axis (" << c.ax << ", " << c.ay << ", " << c.az << "), angle " << c.angle;
        // The recovered quaternion must be unit length, not just pointing in the right direction.
        EXPECT_NEAR(back.x * back.x + back.y * back.y + back.z * back.z + back.w * back.w, 1.0f, 1e-5f);

        // The matrix keeps its axis fixed.
        const float length = std::sqrt(c.ax * c.ax + c.ay * c.ay + c.az * c.az);
        const CVector3 axis(c.ax / length, c.ay / length, c.az / length);
        CVector3 turned;
        m.TransformVector(&turned, axis);
        // A rotation leaves its own axis unchanged, which checks the matrix independently of the
        // quaternion comparison.
        EXPECT_TRUE(VectorNear(turned, axis));
    }
}

// ---------------------------------------------------------------------------------------------
// CMatrixStack

TEST(MathMatrixStack, EmptyStackReadsAsTheSharedIdentity) {
    CMatrixStack stack;
    EXPECT_TRUE(stack.IsEmpty());
    // An empty stack hands out a reference to the shared identity rather than to a copy.
    EXPECT_EQ(&stack.GetTop(), &CMatrix::Identity());
    EXPECT_TRUE(MatrixNear(stack.GetTop(), kIdentity, 0.0f));
}

TEST(MathMatrixStack, ChangesToAnEmptyStackDoNothing) {
    CMatrixStack stack;
    // Pop, SetTop and Translate on an empty stack are all no-ops. In particular, they must not
    // write through to the shared identity.
    stack.Pop();
    stack.SetTop(Translation(1, 2, 3));
    stack.Translate(4, 5, 6);
    stack.Pop();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(&stack.GetTop(), &CMatrix::Identity());
    // The shared identity is untouched.
    EXPECT_TRUE(MatrixNear(CMatrix::Identity(), kIdentity, 0.0f));

    // A pop too many leaves the stack usable.
    stack.Push();
    // After the stray pops, one Push gives a normal entry holding the identity.
    EXPECT_FALSE(stack.IsEmpty());
    EXPECT_TRUE(MatrixNear(stack.GetTop(), kIdentity, 0.0f));
}

TEST(MathMatrixStack, PushCopiesTheTopIntoItsOwnEntry) {
    CMatrixStack stack;
    stack.Push();
    // Push gives the stack its own entry, so the top is no longer the shared object but still
    // holds the identity.
    EXPECT_NE(&stack.GetTop(), &CMatrix::Identity());
    EXPECT_TRUE(MatrixNear(stack.GetTop(), kIdentity, 0.0f));

    const CMatrix first = FromValues(kGeneralA);
    stack.SetTop(first);
    EXPECT_TRUE(MatrixNear(stack.GetTop(), first, 0.0f));
    // Push copies the current top into a new entry, so both levels start with the same value.
    stack.Push();
    EXPECT_TRUE(MatrixNear(stack.GetTop(), first, 0.0f));

    // Changing the copy leaves the entry below alone.
    stack.SetTop(Scale(2, 2, 2));
    EXPECT_TRUE(MatrixNear(stack.GetTop(), Scale(2, 2, 2), 0.0f));
    stack.Pop();
    // Pop uncovers the lower entry, unchanged by the SetTop on the copy above it.
    EXPECT_TRUE(MatrixNear(stack.GetTop(), first, 0.0f));

    // Popping the last entry returns to the shared identity.
    stack.Pop();
    EXPECT_TRUE(stack.IsEmpty());
    // Popping the last entry brings back the shared identity.
    EXPECT_EQ(&stack.GetTop(), &CMatrix::Identity());
}

TEST(MathMatrixStack, PopsComeBackInReverseOrder) {
    CMatrixStack stack;
    const int depth = 10;
    for (int i = 0; i < depth; ++i) {
        stack.Push();
        stack.SetTop(Translation(static_cast<float>(i), 0, 0));
    }
    for (int i = depth - 1; i >= 0; --i) {
        // Entries come back in last-in, first-out order, each still holding the translation it was
        // given.
        EXPECT_TRUE(MatrixNear(stack.GetTop(), Translation(static_cast<float>(i), 0, 0), 0.0f)) << i;
        stack.Pop();
    }
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(MathMatrixStack, PushAfterPopCopiesTheCurrentTopNotTheOldEntry) {
    CMatrixStack stack;
    stack.Push();
    stack.SetTop(Translation(1, 2, 3));
    stack.Push();
    stack.SetTop(Scale(5, 5, 5));
    stack.Pop();
    stack.Push();
    // The new Push copies the now-current top, the translation, rather than the scale that was
    // popped.
    EXPECT_TRUE(MatrixNear(stack.GetTop(), Translation(1, 2, 3), 0.0f));

    stack.Pop();
    stack.Pop();
    stack.Push();
    // Emptying the stack and pushing again starts from the identity.
    EXPECT_TRUE(MatrixNear(stack.GetTop(), kIdentity, 0.0f));
}

TEST(MathMatrixStack, TranslateAppliesAfterTheTop) {
    struct Case {
        const char* name;
        CMatrix top;
        CVector3 point, expected;
    };
    // Worked: the top is applied first. (1, 1, 1) scaled by (2, 3, 4) gives (2, 3, 4), and adding
    // (1, 2, 3) gives (3, 5, 7). The quarter turn takes (1, 0, 0) to (0, 1, 0), which gives (1, 3,
    // 3).
    const Case cases[] = {
        {"identity", CMatrix::Identity(), {1, 1, 1}, {2, 3, 4}},
        {"scale", Scale(2, 3, 4), {1, 1, 1}, {3, 5, 7}},
        {"quarter turn", RotationZ(kPi / 2), {1, 0, 0}, {1, 3, 3}},
    };
    for (const Case& c : cases) {
        CMatrixStack stack;
        stack.Push();
        stack.SetTop(c.top);
        stack.Translate(1, 2, 3);
        CVector3 out;
        stack.GetTop().TransformPoint(&out, c.point);
        EXPECT_TRUE(VectorNear(out, c.expected)) << c.name;
    }

    CMatrixStack stack;
    stack.Push();
    stack.SetTop(Scale(2, 3, 4));
    stack.Translate(1, 2, 3);
    // The translation lands unscaled in the last row, which shows the top is multiplied by the
    // translation and not the other way round.
    EXPECT_TRUE(MatrixNear(stack.GetTop(), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}, 0.0f));
    stack.Translate(-1, 0.5f, 0);
    // Translations add up: (1, 2, 3) plus (-1, 0.5, 0) gives (0, 2.5, 3).
    EXPECT_TRUE(MatrixNear(stack.GetTop(), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 2.5f, 3, 1}, 0.0f));
}

TEST(MathMatrixStack, TranslateChangesOnlyTheTop) {
    CMatrixStack stack;
    stack.Push();
    stack.SetTop(Scale(2, 2, 2));
    stack.Push();
    // Translate changes only the copy made by the second Push.
    stack.Translate(5, 0, 0);
    EXPECT_TRUE(MatrixNear(stack.GetTop(), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1}, 0.0f));
    stack.Pop();
    // The entry below still holds the plain scale.
    EXPECT_TRUE(MatrixNear(stack.GetTop(), Scale(2, 2, 2), 0.0f));
}

}  // namespace

}  // namespace math_test
