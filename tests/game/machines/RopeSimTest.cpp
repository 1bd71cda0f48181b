/*
 * Drives CRopeSim through its public calls and reads its fields directly: a test cable is laid out
 * with Init, given anchors with SetStart and SetEnd, then settled by a fixed run of Step calls
 * before its points or its BuildSpline polyline are measured. CableState snapshots every field and
 * all three point arrays, by content and by address, so Unchanged can show that a refused call or
 * a zero step left the cable exactly as it was. Edge cases run from a table of named lambdas, each
 * on a fresh default-constructed cable under SCOPED_TRACE.
 */
#include "game/machines/RopeSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/graphics/Polyline.h"

namespace rope_sim_test {

namespace {

// The settling the controller runs when links are rebuilt.
constexpr int kSettleSteps = 200;
// 200 steps of 0.01 add up to 2.0 of simulated time per Settle call.
constexpr double kSettleDt = 0.01;
constexpr float kLength = 3.0f;
// With kLength 3, each of the 16 segments is 3 / 16 = 0.1875 long, and a cable has 17 points,
// indices 0 to 16.
constexpr uint32_t kSegments = 16;
// Non-finite inputs for the refusal test, which expects every setter and Step to leave the cable
// alone when given these.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Plain Euclidean distance, used for the tolerance checks on anchors, segment lengths and
// movement.
float Distance(const CVector3& a, const CVector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Byte-wise equality is stricter than float ==: 0.0 and -0.0 differ, and an untouched NaN still
// compares equal to itself, so "unchanged" means not even rewritten with an equal value.
bool SameBits(const CVector3& a, const CVector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything a cable holds, arrays by content and by address.
struct CableState {
    CVector3 start, end, gravity;
    uint32_t segments;
    float length, invLength, segLength, segLengthSq, depth;
    // The buffer addresses themselves, so a reallocation is caught even when the new buffer holds
    // the same points.
    const CVector3* arrays[3];
    // Copies of segments + 1 points from each array, one per node of the cable.
    std::vector<CVector3> draw, points, previous;

    // Reads m_nSegments + 1 entries from each array, so it relies on every array holding at least
    // that many points.
    explicit CableState(const CRopeSim& c)
        : start(c.m_vStart),
          end(c.m_vEnd),
          gravity(c.m_vGravity),
          segments(c.m_nSegments),
          length(c.m_fLength),
          invLength(c.m_fInvLength),
          segLength(c.m_fSegLength),
          segLengthSq(c.m_fSegLengthSq),
          depth(c.m_fDepth),
          arrays{c.m_pDrawPoints, c.m_pPoints, c.m_pPrevPoints},
          draw(c.m_pDrawPoints, c.m_pDrawPoints + c.m_nSegments + 1),
          points(c.m_pPoints, c.m_pPoints + c.m_nSegments + 1),
          previous(c.m_pPrevPoints, c.m_pPrevPoints + c.m_nSegments + 1) {}
};

::testing::AssertionResult Unchanged(const CableState& before, const CRopeSim& cable) {
    // Takes a second snapshot and checks in a fixed order (anchors, sizes, array addresses, point
    // contents), so the failure message names the first kind of change found.
    const CableState after(cable);
    auto same = [](const std::vector<CVector3>& a, const std::vector<CVector3>& b) {
        // Sizes are compared first: memcmp only covers a.size() elements, and a size mismatch
        // already means the segment count changed.
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CVector3)) == 0;
    };
    if (!SameBits(before.start, after.start) || !SameBits(before.end, after.end) ||
        !SameBits(before.gravity, after.gravity))
        return ::testing::AssertionFailure() << "an anchor or the pull changed";
    // These compare with ==, so a size that turned into NaN is reported as changed.
    if (before.segments != after.segments || before.length != after.length || before.invLength != after.invLength ||
        before.segLength != after.segLength || before.segLengthSq != after.segLengthSq || before.depth != after.depth)
        return ::testing::AssertionFailure() << "a size changed";
    // Compares the pointer values, not what they point to.
    if (std::memcmp(before.arrays, after.arrays, sizeof before.arrays) != 0)
        return ::testing::AssertionFailure() << "an array was replaced";
    if (!same(before.draw, after.draw) || !same(before.points, after.points) || !same(before.previous, after.previous))
        return ::testing::AssertionFailure() << "a point moved";
    return ::testing::AssertionSuccess();
}

// Tests that expect rest, such as a movement under 1e-4 after one more step, depend on this many
// steps being enough.
void Settle(CRopeSim* cable) {
    for (int i = 0; i < kSettleSteps; ++i)
        cable->Step(kSettleDt);
}

// A cable of the connection list's size between two anchors.
void Hang(CRopeSim* cable, const CVector3& start, const CVector3& end) {
    // ASSERT_EQ inside a void helper only returns from Hang; the calling test goes on, with the
    // failure already recorded.
    ASSERT_EQ(cable->Init(kLength, kSegments), 1);
    cable->SetStart(start);
    cable->SetEnd(end);
}

TEST(RopeSimTest, EdgeCases) {
    const CVector3 origin(0.0f, 0.0f, 0.0f);
    struct Case {
        const char* name;
        std::function<void(CRopeSim*)> check;
    };
    const Case cases[] = {
        {"a step of 0 changes nothing",
         [&](CRopeSim* cable) {
             Hang(cable, origin, CVector3(1.0f, 0.0f, 0.0f));
             for (int i = 0; i < 20; ++i)
                 cable->Step(kSettleDt);  // moving, not yet at rest
             // The snapshot is taken while the cable is still moving, so a zero step cannot pass
             // merely because nothing would have moved anyway.
             const CableState before(*cable);
             cable->Step(0.0);
             EXPECT_TRUE(Unchanged(before, *cable));
         }},
        {"anchors at one place: no straightening, a free hang",
         [&](CRopeSim* cable) {
             // Both anchors share one point, so there is no span between them to straighten along.
             const CVector3 hook(0.5f, 2.0f, 0.0f);
             Hang(cable, hook, hook);
             Settle(cable);
             float lowest = hook.y;
             for (uint32_t i = 0; i <= kSegments; ++i) {
                 // Draw points equal simulated points bit for bit: nothing was laid over the
                 // simulation for drawing.
                 EXPECT_TRUE(SameBits(cable->m_pDrawPoints[i], cable->m_pPoints[i])) << "point " << i;
                 lowest = std::fmin(lowest, cable->m_pPoints[i].y);
             }
             // Doubled over, it hangs about half its length below the hook.
             EXPECT_LT(lowest, hook.y - 0.45f * kLength);
             // With the hook at y = 2 and length 3, the lowest point must fall between 2 - 1.65 =
             // 0.35 and 2 - 1.35 = 0.65.
             EXPECT_GT(lowest, hook.y - 0.55f * kLength);
         }},
        {"a fresh cable samples to two points a segment and one",
         [&](CRopeSim* cable) {
             // Re-running Init on the same cable for each count also checks that a later Init
             // resizes what BuildSpline emits; the counts run from 1 up to the allowed maximum.
             for (uint32_t n : {1u, kSegments, 20u, CRopeSim::kMaxSegments}) {
                 ASSERT_EQ(cable->Init(kLength, n), 1) << n;
                 CPolyline path;
                 cable->BuildSpline(&path);
                 // n segments give 2n + 1 points: 16 segments give 33.
                 EXPECT_EQ(path.m_Points.m_nCount, static_cast<int>(2 * n + 1)) << n;
             }
         }},
    };
    // Each case builds its own default-constructed cable, so no case sees another's state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRopeSim cable;
        c.check(&cable);
    }
    // The default cable, too: 20 segments.
    CRopeSim cable;
    CPolyline path;
    cable.BuildSpline(&path);
    // The default 20 segments give 2 * 20 + 1 = 41 points.
    EXPECT_EQ(path.m_Points.m_nCount, 41);
}

TEST(RopeSimTest, AnAnchorStaysWithinTheCableLengthOfTheOther) {
    const CVector3 other(1.0f, 2.0f, -0.1f);
    struct Case {
        const char* name;
        bool bStart;
        bool bXYZ;
        CVector3 target;
        // True when the target lies farther than kLength from the other anchor, so the moved
        // anchor must be pulled in.
        bool bBeyond;
    };
    const Case cases[] = {
        {"start, beyond", true, false, CVector3(11.0f, 2.0f, -0.1f), true},
        {"start by coordinates, beyond, slanting", true, true, CVector3(-5.0f, 10.0f, 1.0f), true},
        {"end, beyond", false, false, CVector3(1.0f, -7.0f, -0.1f), true},
        {"end by coordinates, beyond", false, true, CVector3(4.0f, 6.0f, 2.0f), true},
        {"start, within", true, false, CVector3(2.0f, 0.5f, -0.1f), false},
        {"end by coordinates, at the length", false, true, CVector3(1.0f, 5.0f, -0.1f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRopeSim cable;
        // Init lays the cable out first, which puts the other anchor within reach before the
        // clamped setter is called.
        ASSERT_EQ(cable.Init(kLength, kSegments), 1);
        // The other anchor first; it is within reach of the laid-out one.
        if (c.bStart)
            cable.SetEnd(other);
        else
            cable.SetStart(other);
        // Picks one of the four setters, the vector and the coordinate form for each end, from the
        // case flags.
        if (c.bStart && c.bXYZ)
            cable.SetStartXYZ(c.target.x, c.target.y, c.target.z);
        else if (c.bStart)
            cable.SetStart(c.target);
        else if (c.bXYZ)
            cable.SetEndXYZ(c.target.x, c.target.y, c.target.z);
        else
            cable.SetEnd(c.target);
        // References to the members, read only after the setter has run.
        const CVector3& moved = c.bStart ? cable.m_vStart : cable.m_vEnd;
        const CVector3& kept = c.bStart ? cable.m_vEnd : cable.m_vStart;
        // Clamping moves only the anchor being set; the other one keeps its exact bits.
        EXPECT_TRUE(SameBits(kept, other));
        if (!c.bBeyond) {
            // Within reach, or exactly at it, the target is taken unchanged: the end at (1, 5,
            // -0.1) is exactly 3 from (1, 2, -0.1) and stays there.
            EXPECT_TRUE(SameBits(moved, c.target));
            continue;
        }
        // Beyond reach the anchor lands exactly kLength away: the start aimed 10 along +x from (1,
        // 2, -0.1) ends at (4, 2, -0.1).
        EXPECT_NEAR(Distance(moved, other), kLength, 1e-5f);
        // On the way from the other anchor to the target.
        const float toTarget = Distance(c.target, other);
        const float toMoved = Distance(moved, other);
        // Comparing unit directions axis by axis puts the moved anchor on the ray from the other
        // anchor through the target, not just anywhere at the right distance.
        EXPECT_NEAR((moved.x - other.x) / toMoved, (c.target.x - other.x) / toTarget, 1e-6f);
        EXPECT_NEAR((moved.y - other.y) / toMoved, (c.target.y - other.y) / toTarget, 1e-6f);
        EXPECT_NEAR((moved.z - other.z) / toMoved, (c.target.z - other.z) / toTarget, 1e-6f);
    }
}

// A 3-long cable between anchors only 1 apart has slack, so it must hang below them.
TEST(RopeSimTest, SettlesSaggingBetweenAnchorsOneApart) {
    CRopeSim cable;
    const CVector3 start(0.0f, 1.0f, -0.1f);
    const CVector3 end(1.0f, 1.0f, -0.1f);
    Hang(&cable, start, end);
    Settle(&cable);

    // Copy of the settled positions, taken before one more step is run to measure movement.
    const std::vector<CVector3> settled(cable.m_pPoints, cable.m_pPoints + kSegments + 1);
    cable.Step(kSettleDt);
    float moved = 0.0f;
    float longest = 0.0f;
    for (uint32_t i = 0; i <= kSegments; ++i) {
        // Largest movement of any single point during that one step.
        moved = std::fmax(moved, Distance(settled[i], cable.m_pPoints[i]));
        if (i < kSegments)
            longest = std::fmax(longest, Distance(cable.m_pPoints[i], cable.m_pPoints[i + 1]));
    }
    EXPECT_LE(moved, 1e-4f) << "at rest";
    // No segment may stretch past 5% of its rest length: 1.05 * 3 / 16 is about 0.197.
    EXPECT_LE(longest, 1.05f * kLength / static_cast<float>(kSegments)) << "held together";
    // The end points sit exactly on the anchors, bit for bit, after settling.
    EXPECT_TRUE(SameBits(cable.m_pPoints[0], start));
    EXPECT_TRUE(SameBits(cable.m_pPoints[kSegments], end));

    CPolyline path;
    cable.BuildSpline(&path);
    ASSERT_EQ(path.m_Points.m_nCount, static_cast<int>(2 * kSegments + 1));
    float lowest = start.y;
    for (int i = 0; i < path.m_Points.m_nCount; ++i)
        lowest = std::fmin(lowest, path.m_Points.m_pPoints[i].y);
    // The spline must dip at least 0.1 below the anchors' height of 1.
    EXPECT_LT(lowest, start.y - 0.1f) << "sags below its plugs";
}

TEST(RopeSimTest, ACablePulledToItsLengthIsDrawnStraight) {
    CRopeSim cable;
    // 3 apart: 2.4 along x and 1.8 along y.
    const CVector3 start(0.0f, 1.0f, -0.1f);
    const CVector3 end(2.4f, 2.8f, -0.1f);
    Hang(&cable, start, end);
    Settle(&cable);
    CPolyline path;
    cable.BuildSpline(&path);
    ASSERT_EQ(path.m_Points.m_nCount, static_cast<int>(2 * kSegments + 1));
    // Across the line, in the plane and out of it, and along it within the plugs.
    const CVector3 along((end.x - start.x) / kLength, (end.y - start.y) / kLength, 0.0f);
    for (int i = 0; i < path.m_Points.m_nCount; ++i) {
        const CVector3& p = path.m_Points.m_pPoints[i];
        const float x = p.x - start.x;
        const float y = p.y - start.y;
        // The 2D cross product with the unit direction is the signed distance from the line in the
        // xy plane.
        EXPECT_NEAR(-x * along.y + y * along.x, 0.0f, 1e-5f) << "point " << i;
        EXPECT_NEAR(p.z, start.z, 1e-6f) << "point " << i;
        // Projection onto the line: every point must lie between the anchors, t in [0, 3].
        const float t = x * along.x + y * along.y;
        EXPECT_GE(t, -1e-5f) << "point " << i;
        EXPECT_LE(t, kLength + 1e-5f) << "point " << i;
    }
    // On a straight cable the half-way point is start + 0.5 * (2.4, 1.8, 0) = (1.2, 1.9).
    const CVector3 middle = cable.GetPoint(0.5f);
    EXPECT_NEAR(middle.x, 1.2f, 1e-3f);
    EXPECT_NEAR(middle.y, 1.9f, 1e-3f);
}

TEST(RopeSimTest, RefusedValuesLeaveTheCableAsItWas) {
    CRopeSim cable;
    Hang(&cable, CVector3(0.0f, 0.0f, 0.0f), CVector3(1.0f, 0.0f, 0.0f));
    // Twenty steps leave the cable moving, so a call that stepped or relaid it would show up.
    for (int i = 0; i < 20; ++i)
        cable.Step(kSettleDt);
    const CableState before(cable);

    struct Init {
        float length;
        uint32_t segments;
    };
    // Lengths that are zero, negative or non-finite, and segment counts of zero, one past the
    // maximum, and the largest uint32_t.
    const Init refused[] = {
        {0.0f, kSegments}, {-1.0f, kSegments},        {kNaN, kSegments},
        {kInf, kSegments}, {-kInf, kSegments},        {kLength, 0},
        {kLength, CRopeSim::kMaxSegments + 1},        {kLength, std::numeric_limits<uint32_t>::max()},
    };
    for (const Init& init : refused) {
        SCOPED_TRACE(::testing::Message() << "Init(" << init.length << ", " << init.segments << ")");
        // A refused Init reports 0, where an accepted one reports 1.
        EXPECT_EQ(cable.Init(init.length, init.segments), 0);
        EXPECT_TRUE(Unchanged(before, cable));
    }
    // Non-finite time steps, converted from the float constants to the double Step takes.
    for (double dt : {static_cast<double>(kNaN), static_cast<double>(kInf), -static_cast<double>(kInf)}) {
        SCOPED_TRACE(::testing::Message() << "Step(" << dt << ")");
        cable.Step(dt);
        EXPECT_TRUE(Unchanged(before, cable));
    }
    // Each bad point goes through all four anchor setters before the single check, so a change by
    // any of them fails.
    for (const CVector3& p : {CVector3(kNaN, 0.0f, 0.0f), CVector3(0.0f, kInf, 0.0f), CVector3(0.0f, 0.0f, -kInf)}) {
        cable.SetStart(p);
        cable.SetEnd(p);
        cable.SetStartXYZ(p.x, p.y, p.z);
        cable.SetEndXYZ(p.x, p.y, p.z);
        EXPECT_TRUE(Unchanged(before, cable));
    }
    // SetLength reports nothing back; only the untouched state shows that it refused.
    for (float length : {0.0f, -1.0f, kNaN, kInf}) {
        SCOPED_TRACE(::testing::Message() << "SetLength(" << length << ")");
        cable.SetLength(length);
        EXPECT_TRUE(Unchanged(before, cable));
    }
}

// A new length keeps the segment count: the reciprocal and the segments' length follow it.
TEST(RopeSimTest, SetLengthSpreadsTheLengthOverTheSegments) {
    CRopeSim cable;
    ASSERT_EQ(cable.Init(kLength, 16), 1);
    // The derived values: 1 / 3, 3 / 16 = 0.1875 and 0.1875 squared = 0.03515625.
    cable.SetLength(3.0f);
    EXPECT_EQ(cable.m_nSegments, 16u);
    EXPECT_FLOAT_EQ(cable.m_fLength, 3.0f);
    EXPECT_FLOAT_EQ(cable.m_fInvLength, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(cable.m_fSegLength, 3.0f / 16.0f);
    EXPECT_FLOAT_EQ(cable.m_fSegLengthSq, (3.0f / 16.0f) * (3.0f / 16.0f));
}

}  // namespace

}  // namespace rope_sim_test
