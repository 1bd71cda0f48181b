// The cloth flag: the grid Init lays out with its neighbour lists, the steps under gravity and
// wind with the pinned column held, moving the grid, grids that cannot be laid out or that are
// too small for faces, and what is handed to the device.
#include "game/machines/ParticleEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/machines/PhysicsFixtures.h"
#include "tools/render/RecordingRenderDevice.h"

namespace particle_effect_test {

using physics_test::Near;

namespace {

// A 7 × 7 grid, 0.07 apart, stepped 0.01 at a time.
constexpr int kSide = 7;
constexpr float kSpacing = 0.07f;
constexpr double kStep = 0.01;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The anchor for every grid, with non-zero components so that shifts and offsets show up.
const CVector3 kPole(1.0f, 2.0f, 0.5f);

// Bitwise, so pinned points must not drift by even one bit.
bool SameBits(const CVector3& a, const CVector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool IsFinite(const CVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every coordinate a point holds is a number.
::testing::AssertionResult AllFinite(const CParticleEffect& effect) {
    // Checks all four vectors of every point and names the first one that is not finite.
    for (int i = 0; i < effect.m_nCount; ++i) {
        const CClothPoint& p = effect.m_pPoints[i];
        if (!IsFinite(p.vPosition) || !IsFinite(p.vNewPosition) || !IsFinite(p.vVelocity) || !IsFinite(p.vForce))
            return ::testing::AssertionFailure() << "point " << i << " is not finite";
    }
    return ::testing::AssertionSuccess();
}

std::vector<CVector3> Positions(const CParticleEffect& effect) {
    std::vector<CVector3> positions;
    for (int i = 0; i < effect.m_nCount; ++i)
        positions.push_back(effect.m_pPoints[i].vPosition);
    return positions;
}

void Steps(CParticleEffect* effect, int steps) {
    for (int i = 0; i < steps; ++i)
        effect->Update(kStep);
}

// Copies the first count entries of a fixed index list so whole lists compare with ==.
std::vector<uint32_t> List(const uint32_t* indices, uint32_t count) {
    return std::vector<uint32_t>(indices, indices + count);
}

TEST(ParticleEffectTest, InitLaysOutTheGridPinnedAtColumnZero) {
    float gravity = -9.81f;
    CParticleEffect flag(&gravity);
    // Init returns 1 when the grid is laid out. The rest lengths follow the spacing: straight,
    // diagonal √2 × spacing and two-apart 2 × spacing.
    ASSERT_EQ(flag.Init(kPole, kSide, kSide, kSpacing), 1);
    ASSERT_EQ(flag.m_nCount, kSide * kSide);
    EXPECT_EQ(flag.m_fStructRest, kSpacing);
    EXPECT_FLOAT_EQ(flag.m_fShearRest, std::sqrt(2.0f) * kSpacing);
    EXPECT_FLOAT_EQ(flag.m_fBendRest, 2.0f * kSpacing);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            SCOPED_TRACE("column " + std::to_string(c) + ", row " + std::to_string(r));
            // Points are stored row-major, with index = row × 7 + column.
            const int index = r * kSide + c;
            const CClothPoint& p = flag.m_pPoints[index];
            // The top row at the pole's y, each point 0.01 further back than the one before.
            const CVector3 expected(1.0f + c * kSpacing, 2.0f - (kSide - 1 - r) * kSpacing, -0.01f * index);
            EXPECT_TRUE(Near(p.vPosition, expected, 1e-6f));
            EXPECT_TRUE(SameBits(p.vNewPosition, p.vPosition));
            EXPECT_TRUE(SameBits(p.vVelocity, CVector3(0.0f, 0.0f, 0.0f)));
            // Only column 0 is pinned.
            EXPECT_EQ(p.bPinned, c == 0 ? 1u : 0u);
        }
    }
    // The effect's position is the pole passed to Init.
    EXPECT_TRUE(SameBits(flag.m_vPosition, kPole));
}

TEST(ParticleEffectTest, NeighbourListsInTheirOrders) {
    // A null gravity is accepted when laying out.
    CParticleEffect flag(nullptr);
    ASSERT_EQ(flag.Init(kPole, kSide, kSide, kSpacing), 1);
    struct Case {
        int c, r;
        std::vector<uint32_t> structural, shear, bend;
    } cases[] = {
        {0, 0, {1, 7}, {8}, {2, 14}},
        {6, 0, {5, 13}, {12}, {4, 20}},
        {0, 6, {35, 43}, {36}, {28, 44}},
        {6, 6, {47, 41}, {40}, {46, 34}},
        {1, 0, {0, 2, 8}, {7, 9}, {3, 15}},
        {1, 1, {7, 1, 9, 15}, {0, 14, 2, 16}, {10, 22}},
        {3, 3, {23, 17, 25, 31}, {16, 30, 18, 32}, {22, 10, 26, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.c) + ", row " + std::to_string(c.r));
        const CClothPoint& p = flag.m_pPoints[c.r * kSide + c.c];
        EXPECT_EQ(List(p.nStructuralIndex, p.nStructural), c.structural);
        EXPECT_EQ(List(p.nShearIndex, p.nShear), c.shear);
        EXPECT_EQ(List(p.nBendIndex, p.nBend), c.bend);
    }
    // Two points in from every edge each point has all four of each kind.
    for (int r = 2; r <= 4; ++r) {
        for (int c = 2; c <= 4; ++c) {
            const CClothPoint& p = flag.m_pPoints[r * kSide + c];
            EXPECT_EQ(p.nStructural, 4u);
            EXPECT_EQ(p.nShear, 4u);
            EXPECT_EQ(p.nBend, 4u);
        }
    }
}

TEST(ParticleEffectTest, UnderGravityTheFreeCornerFallsAndThePinnedColumnStays) {
    float gravity = -9.81f;
    CParticleEffect flag(&gravity);
    ASSERT_EQ(flag.Init(kPole, kSide, kSide, kSpacing), 1);
    const std::vector<CVector3> start = Positions(flag);
    // Index 48, column 6 and row 6: the top corner farthest from the pinned column.
    const int freeTopCorner = kSide * kSide - 1;
    Steps(&flag, 300);
    // After 3 seconds, the corner must have dropped more than one spacing.
    EXPECT_LT(flag.m_pPoints[freeTopCorner].vPosition.y, start[freeTopCorner].y - kSpacing);
    // Up to 100 seconds in total: the cloth must stay finite and the corner must stay down rather
    // than spring back.
    Steps(&flag, 10000 - 300);
    EXPECT_TRUE(AllFinite(flag));
    for (int r = 0; r < kSide; ++r)
        EXPECT_TRUE(SameBits(flag.m_pPoints[r * kSide].vPosition, start[r * kSide])) << "row " << r;
    EXPECT_LT(flag.m_pPoints[freeTopCorner].vPosition.y, start[freeTopCorner].y - kSpacing);
}

TEST(ParticleEffectTest, WindAlongZPushesTheFreeEdgeAlongZ) {
    float gravity = -9.81f;
    CParticleEffect still(&gravity);
    CParticleEffect blown(&gravity);
    ASSERT_EQ(still.Init(kPole, kSide, kSide, kSpacing), 1);
    ASSERT_EQ(blown.Init(kPole, kSide, kSide, kSpacing), 1);
    const std::vector<CVector3> start = Positions(blown);
    // Only the blown flag feels wind, so the difference between the two flags is the wind's
    // effect.
    blown.m_vWind = CVector3(0.0f, 0.0f, 4.0f);
    Steps(&still, 500);
    Steps(&blown, 500);
    for (int r = 0; r < kSide; ++r) {
        SCOPED_TRACE(r);
        // The last column, farthest from the pole.
        const int edge = r * kSide + kSide - 1;
        // At least 0.05 further along z than the same point on the flag without wind.
        EXPECT_GT(blown.m_pPoints[edge].vPosition.z, still.m_pPoints[edge].vPosition.z + 0.05f);
        EXPECT_TRUE(SameBits(blown.m_pPoints[r * kSide].vPosition, start[r * kSide]));
    }
    EXPECT_TRUE(AllFinite(blown));
}

TEST(ParticleEffectTest, MoveToShiftsEveryPointAndKeepsThePosition) {
    float gravity = -9.81f;
    CParticleEffect flag(&gravity);
    ASSERT_EQ(flag.Init(kPole, kSide, kSide, kSpacing), 1);
    Steps(&flag, 50);
    // A point on its way somewhere else moves with the rest.
    flag.m_pPoints[10].vNewPosition.x += 0.5f;
    const std::vector<CVector3> before = Positions(flag);
    const CVector3 heading = flag.m_pPoints[10].vNewPosition;
    const CVector3 target(3.0f, -1.0f, 0.25f);
    flag.MoveTo(&target);
    EXPECT_TRUE(SameBits(flag.m_vPosition, target));
    // The target minus the old position: (3, −1, 0.25) − (1, 2, 0.5).
    const CVector3 shift(2.0f, -3.0f, -0.25f);
    for (int i = 0; i < flag.m_nCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(flag.m_pPoints[i].vPosition,
                         CVector3(before[i].x + shift.x, before[i].y + shift.y, before[i].z + shift.z), 1e-6f));
        if (i != 10) {
            EXPECT_TRUE(SameBits(flag.m_pPoints[i].vNewPosition, flag.m_pPoints[i].vPosition));
        }
    }
    EXPECT_TRUE(Near(flag.m_pPoints[10].vNewPosition,
                     CVector3(heading.x + shift.x, heading.y + shift.y, heading.z + shift.z), 1e-6f));

    // A position that is not a number would spoil every point.
    const std::vector<CVector3> moved = Positions(flag);
    const CVector3 nowhere(kNaN, 0.0f, 0.0f);
    // A NaN target and a null one are both ignored, leaving the position and every point as they
    // were.
    flag.MoveTo(&nowhere);
    flag.MoveTo(nullptr);
    EXPECT_TRUE(SameBits(flag.m_vPosition, target));
    for (int i = 0; i < flag.m_nCount; ++i)
        EXPECT_TRUE(SameBits(flag.m_pPoints[i].vPosition, moved[i])) << i;
}

TEST(ParticleEffectTest, AnEffectWithoutPointsStaysAsItWas) {
    CParticleEffect empty(nullptr);
    const CVector3 target(3.0f, -1.0f, 0.25f);
    // With no points, MoveTo does not even record the position, which stays zero.
    empty.MoveTo(&target);
    EXPECT_TRUE(SameBits(empty.m_vPosition, CVector3(0.0f, 0.0f, 0.0f)));
    empty.Update(kStep);
    EXPECT_EQ(empty.m_pPoints, nullptr);
    CRecordingRenderDevice device;
    // Draw reports 0 and makes no device calls.
    EXPECT_EQ(empty.Draw(&device), 0);
    EXPECT_TRUE(device.m_Calls.empty());
}

TEST(ParticleEffectTest, GridsThatCannotBeLaidOutLeaveNoPoints) {
    struct Case {
        const char* name;
        CVector3 position;
        int width, height;
        float spacing;
    } cases[] = {
        {"no columns", kPole, 0, 7, kSpacing},
        {"negative rows", kPole, 7, -1, kSpacing},
        {"zero spacing", kPole, 7, 7, 0.0f},
        {"negative spacing", kPole, 7, 7, -kSpacing},
        {"spacing not a number", kPole, 7, 7, kNaN},
        {"infinite spacing", kPole, 7, 7, kInf},
        {"position not a number", CVector3(0.0f, kNaN, 0.0f), 7, 7, kSpacing},
        {"ten billion points", kPole, 100000, 100000, kSpacing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh, and after a grid that is freed.
        for (const bool bHadPoints : {false, true}) {
            CParticleEffect flag(nullptr);
            if (bHadPoints) {
                ASSERT_EQ(flag.Init(kPole, kSide, kSide, kSpacing), 1);
            }
            // A failed Init returns 0 and leaves no grid, even when a grid was laid out before.
            EXPECT_EQ(flag.Init(c.position, c.width, c.height, c.spacing), 0);
            EXPECT_EQ(flag.m_pPoints, nullptr);
            EXPECT_EQ(flag.m_nCount, 0);
            // Update and MoveTo on the empty result are accepted.
            flag.Update(kStep);
            flag.MoveTo(&kPole);
        }
    }
}

TEST(ParticleEffectTest, SmallGridsStayFiniteAndASingleRowFeelsNoWind) {
    struct Case {
        int width, height;
    } cases[] = {{1, 1}, {1, 7}, {7, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 1}, {3, 2}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        float gravity = -9.81f;
        CParticleEffect flag(&gravity);
        ASSERT_EQ(flag.Init(kPole, c.width, c.height, kSpacing), 1);
        // The wind has all three components, so every direction of push is tried.
        flag.m_vWind = CVector3(1.0f, 0.5f, 3.0f);
        Steps(&flag, 2000);
        EXPECT_TRUE(AllFinite(flag));
    }
    // A row has no faces for the wind to push, and without gravity nothing moves.
    float none = 0.0f;
    // The zero lives in a variable because the effect takes a pointer to the gravity.
    CParticleEffect row(&none);
    ASSERT_EQ(row.Init(kPole, kSide, 1, kSpacing), 1);
    row.m_vWind = CVector3(1.0f, 2.0f, 5.0f);
    const std::vector<CVector3> start = Positions(row);
    Steps(&row, 100);
    for (int i = 0; i < row.m_nCount; ++i)
        EXPECT_TRUE(SameBits(row.m_pPoints[i].vPosition, start[i])) << i;
}

TEST(ParticleEffectTest, PointsAtOnePlaceAndStepsThatAreNotNumbers) {
    struct Case {
        const char* name;
        float gravity;
        CVector3 wind;
    } cases[] = {
        // Nothing parts the two before their spring, the first one held, has no direction.
        {"still", 0.0f, CVector3(0.0f, 0.0f, 0.0f)},
        {"falling in wind", -9.81f, CVector3(0.0f, 0.0f, 2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float gravity = c.gravity;
        CParticleEffect flag(&gravity);
        ASSERT_EQ(flag.Init(kPole, 3, 3, kSpacing), 1);
        // In a 3 × 3 grid, points 1 and 2 are row-0 structural neighbours. Putting them in one
        // place makes the spring between them have zero length, and point 0 in the pinned column
        // is held.
        flag.m_pPoints[2].vPosition = flag.m_pPoints[1].vPosition;
        flag.m_pPoints[2].vNewPosition = flag.m_pPoints[1].vPosition;
        flag.m_vWind = c.wind;
        Steps(&flag, 1000);
        EXPECT_TRUE(AllFinite(flag));

        const std::vector<CVector3> before = Positions(flag);
        // A NaN step and an infinite step are both ignored.
        for (const double dt : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
            flag.Update(dt);
        for (int i = 0; i < flag.m_nCount; ++i)
            EXPECT_TRUE(SameBits(flag.m_pPoints[i].vPosition, before[i])) << i;
    }
}

TEST(ParticleEffectTest, WithoutGravityAFlagHangsStill) {
    CParticleEffect flag(nullptr);
    ASSERT_EQ(flag.Init(kPole, kSide, kSide, kSpacing), 1);
    // A null gravity pointer must behave exactly like a gravity of 0.
    float zero = 0.0f;
    CParticleEffect zeroed(&zero);
    ASSERT_EQ(zeroed.Init(kPole, kSide, kSide, kSpacing), 1);
    Steps(&flag, 200);
    Steps(&zeroed, 200);
    for (int i = 0; i < flag.m_nCount; ++i)
        EXPECT_TRUE(SameBits(flag.m_pPoints[i].vPosition, zeroed.m_pPoints[i].vPosition)) << i;
}

TEST(ParticleEffectTest, DrawHandsTheGridToTheDeviceFrontThenBack) {
    // A point: four vectors, the pinned flag, mass and inverse mass, three counts and three
    // lists of four indices, four bytes each.
    constexpr uint32_t kPointSize = 4 * 12 + 3 * 4 + 3 * 4 + 12 * 4;
    CParticleEffect flag(nullptr);
    ASSERT_EQ(flag.Init(kPole, kSide, kSide, kSpacing), 1);
    CRecordingRenderDevice device;
    EXPECT_EQ(flag.Draw(&device), 1);
    // Stride, width and height, then a 1 and a last number that is 0 for the front call and 1 for
    // the back call.
    const std::string grid = "DrawGridMesh " + std::to_string(kPointSize) + " 7 7 1 ";
    EXPECT_EQ(device.m_Calls, (std::vector<std::string>{grid + "0", grid + "1"}));
    // Without a device, Draw returns 0.
    EXPECT_EQ(flag.Draw(nullptr), 0);
}

}  // namespace

}  // namespace particle_effect_test
