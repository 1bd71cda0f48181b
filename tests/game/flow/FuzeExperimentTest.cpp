// Laid fuzes in the experiment, loaded from lab texts: their paths laid through their points by
// a restore, measured against the board, picked and selected by their samples, the point being
// laid taken back, prepared for a run, and every way a fuze goes freeing its path once.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/app/Game.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/elements/FuzeIgnition.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace fuze_experiment_test {

namespace {

using namespace test_elements;

// Each component is compared with EXPECT_FLOAT_EQ, which allows a few units in the last place, and
// the checks are non-fatal, so all three components are reported, each labelled with what.
void ExpectVector(const CVector3& actual, const CVector3& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

// Counts the paths the nodes free while it lives; the constructor of a path puts the plain
// deleter back, so a count covers the deletions before the next path is made.
class PathDeletions {
public:
    // The current deleter is saved and Count installed in its place, so the count only covers the
    // object's scope; the destructor restores the saved one. The count is static because the hook
    // is a plain function pointer with no object to carry it.
    PathDeletions() : m_pfnSaved(M3DOMObject::s_pfnDeleteFuzePath) {
        s_nCount = 0;
        M3DOMObject::s_pfnDeleteFuzePath = &Count;
    }
    ~PathDeletions() { M3DOMObject::s_pfnDeleteFuzePath = m_pfnSaved; }
    PathDeletions(const PathDeletions&) = delete;
    PathDeletions& operator=(const PathDeletions&) = delete;
    int Counted() const { return s_nCount; }

private:
    // The path is still deleted after being counted, so the hook changes nothing but the count;
    // each call is one path freed.
    static void Count(CFuzePath* path) {
        ++s_nCount;
        delete path;
    }
    // Shared by every instance and reset by each constructor, so only one PathDeletions should
    // live at a time.
    static inline int s_nCount = 0;
    void (*m_pfnSaved)(CFuzePath*);
};

// Placed(index) is the element at that position in the level's element list, in the order the lab
// text lists them; PlacedCount is that list's length.
class FuzeExperimentTest : public RunTest {
protected:
    M3DOMObject* Placed(int index) const { return ElementAt(Level(), index); }
    int PlacedCount() const { return Level().m_pElements->m_pList->m_nCount; }
};

// --- the paths a restore lays -------------------------------------------------------------------

TEST_F(FuzeExperimentTest, ARestoreLaysAPathThroughTheFuzePoints) {
    const std::vector<CVector3> points = {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
                                          {2.0f, 0.5f, 0.0f}};
    // The fuze comes first and the ball second, so index 0 is the fuze with a path and index 1 the
    // element that must get none.
    LoadPlaced(FuzeText(points) + PlacedAt(kBall, 1.0f, 1.0f));
    M3DOMObject* fuze = Placed(0);
    ASSERT_NE(fuze, nullptr);
    const CFuzePath* path = fuze->m_pFuzePath;
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_pElement, fuze);
    EXPECT_EQ(path->m_pLevel, &Level());
    EXPECT_EQ(path->m_pShader, Controller().m_pShaderFuze);
    // The restore lays the keys but leaves the spline marked dirty; the run test below shows a
    // start clearing the flag and measuring the length.
    EXPECT_EQ(path->m_Spline.m_bDirty, 1);
    ASSERT_EQ(path->m_Spline.m_nKeys, 4u);
    const CSplineKey* keys = path->m_Spline.m_pKeys;
    for (int i = 0; i < 4; ++i)
        ExpectVector(keys[i].m_vPosition, points[static_cast<size_t>(i)], "key position");
    const CVector3 zero(0.0f, 0.0f, 0.0f);
    // Keys 0 and 3 are the ends, and both their tangents stay zero.
    for (const int end : {0, 3}) {
        ExpectVector(keys[end].m_vTangentIn, zero, "end tangent in");
        ExpectVector(keys[end].m_vTangentOut, zero, "end tangent out");
    }
    // Half the difference of the neighbours.
    ExpectVector(keys[1].m_vTangentIn, {1.0f, 0.0f, 0.0f}, "inner tangent in");
    ExpectVector(keys[1].m_vTangentOut, {1.0f, 0.0f, 0.0f}, "inner tangent out");
    // Key 2 lies between keys 1 and 3: ((2 - 0) / 2, (0.5 - 1) / 2) = (1, -0.25); key 1 between
    // keys 0 and 2 gives (2 / 2, 0) = (1, 0).
    ExpectVector(keys[2].m_vTangentIn, {1.0f, -0.25f, 0.0f}, "inner tangent in");
    ExpectVector(keys[2].m_vTangentOut, {1.0f, -0.25f, 0.0f}, "inner tangent out");
    // Other elements get none.
    EXPECT_EQ(Placed(1)->m_pFuzePath, nullptr);
}

TEST_F(FuzeExperimentTest, ASecondRestoreFreesTheOldPathsOnceAndLaysNewOnes) {
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}) + FuzeText({{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}));
    // A nonzero return from Store means the snapshot was taken, and the restore below needs it.
    ASSERT_NE(Level().Store(Level().m_pSnapshotStart), 0u);
    {
        // The braces end the counting before the checks below, so only the restore's deletions are
        // counted: one per old fuze, none twice.
        const PathDeletions deletions;
        ASSERT_NE(Level().Restore(Level().m_pSnapshotStart), 0u);
        EXPECT_EQ(deletions.Counted(), 2);
    }
    ASSERT_EQ(PlacedCount(), 2);
    // Each new path points back to its own element and carries the two keys of its lab text.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Placed(i)->m_pFuzePath, nullptr);
        EXPECT_EQ(Placed(i)->m_pFuzePath->m_pElement, Placed(i));
        EXPECT_EQ(Placed(i)->m_pFuzePath->m_Spline.m_nKeys, 2u);
    }
}

// --- the board's bounds ---------------------------------------------------------------------------

struct BoundsCase {
    const char* name;
    // The first point is sampled exactly; the path runs from it to the second.
    CVector3 from;
    CVector3 to;
    // The value FuzesInBounds is expected to return: 1 when the fuze passes, 0 when it leaves the
    // board.
    uint32_t inBounds;

    friend void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }
};

class FuzeBoundsTest : public FuzeExperimentTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(FuzeBoundsTest, AFuzePassesWhileItsExtentStaysOnTheBoard) {
    const BoundsCase& c = GetParam();
    LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f) + FuzeText({c.from, c.to}));
    EXPECT_EQ(Level().FuzesInBounds(Level().m_pElements), c.inBounds);
}

// Each touching and beyond pair differs by 0.01: -4.56 and -4.57 on the left, -2.22 and -2.23 at
// the bottom, 2.94 and 2.95 on the right, 3.4 and 3.41 at the top. A sample lying exactly on an
// edge still passes. The last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Edges, FuzeBoundsTest,
    ::testing::Values(BoundsCase{"Inside", {-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 1},
                      BoundsCase{"TouchingLeft", {-4.56f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1},
                      BoundsCase{"TouchingBottom", {0.0f, -2.22f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1},
                      BoundsCase{"TouchingRight", {2.94f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1},
                      BoundsCase{"TouchingTop", {0.0f, 3.4f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1},
                      BoundsCase{"BeyondLeft", {-4.57f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
                      BoundsCase{"BeyondBottom", {0.0f, -2.23f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
                      BoundsCase{"BeyondRight", {2.95f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
                      BoundsCase{"BeyondTop", {0.0f, 3.41f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
                      // No length, no sample: nothing to leave the board with.
                      BoundsCase{"NoLengthBeyond", {9.0f, 9.0f, 0.0f}, {9.0f, 9.0f, 0.0f}, 1},
                      // A length that overflows reaches beyond any board.
                      BoundsCase{"EndlessLength", {-3e38f, 0.0f, 0.0f}, {3e38f, 0.0f, 0.0f}, 0}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

TEST_F(FuzeExperimentTest, TheExtentSpansTheSamplesInXAndY) {
    // The second fuze has a single point, which lays a path with no length and so no samples.
    LoadPlaced(FuzeText({{-1.0f, -0.5f, 0.3f}, {2.0f, 1.5f, 0.3f}}) + FuzeText({{1.0f, 1.0f, 0.0f}}));
    CVector3 min;
    CVector3 max;
    RODALevel::GetFuzeExtent(Placed(0)->m_pFuzePath, &min, &max);
    // The points lie at z 0.3, yet the extent's z is 0: only x and y are spanned.
    ExpectVector(min, {-1.0f, -0.5f, 0.0f}, "min");
    // The end itself lies at the length, which is not sampled.
    EXPECT_LT(max.x, 2.0f);
    EXPECT_GT(max.x, 1.9f);
    EXPECT_LT(max.y, 1.5f);
    EXPECT_GT(max.y, 1.4f);
    EXPECT_EQ(max.z, 0.0f);

    RODALevel::GetFuzeExtent(Placed(1)->m_pFuzePath, &min, &max);
    // With no samples the extent keeps its starting values, min at 9999 and max at -9999, so min
    // lies above max.
    ExpectVector(min, {9999.0f, 9999.0f, 0.0f}, "min without samples");
    ExpectVector(max, {-9999.0f, -9999.0f, 0.0f}, "max without samples");
}

// --- picking and selecting ------------------------------------------------------------------------

TEST_F(FuzeExperimentTest, APickTakesTheFirstLooseFuzeWithASampleWithinReach) {
    const std::vector<CVector3> course = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // Index 0 is the ball, 1 the fixed fuze, 2 the loose fuze on the same course and 3 a fuze of
    // no length. The fixed fuze comes first on the course but is passed over, and the ball is
    // never returned.
    LoadPlaced(PlacedAt(kBall, -0.04f, 0.0f) + FuzeText(course, {"FIXED 1"}) + FuzeText(course) +
               FuzeText({{3.0f, 3.0f, 0.0f}, {3.0f, 3.0f, 0.0f}}));
    M3DOMObject* loose = Placed(2);
    // The first sample is the path's start; every other lies further along x.
    EXPECT_EQ(RODALevel::PickFuze(Level().m_pElements, {-0.049f, 0.0f, 0.0f}), loose);
    EXPECT_EQ(RODALevel::PickFuze(Level().m_pElements, {0.0f, 0.0f, 0.049f}), loose);
    // A sample is reached at 0.049 from it but not at 0.051, along x and along z alike.
    EXPECT_EQ(RODALevel::PickFuze(Level().m_pElements, {-0.051f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(RODALevel::PickFuze(Level().m_pElements, {0.0f, 0.0f, -0.051f}), nullptr);
    // Half way along the course a sample lies close enough to (0.5, 0.02).
    EXPECT_EQ(RODALevel::PickFuze(Level().m_pElements, {0.5f, 0.02f, 0.0f}), loose);
    // A path of no length has no sample to pick.
    EXPECT_EQ(RODALevel::PickFuze(Level().m_pElements, {3.0f, 3.0f, 0.0f}), nullptr);
    // A null element list yields no fuze.
    EXPECT_EQ(RODALevel::PickFuze(nullptr, {0.0f, 0.0f, 0.0f}), nullptr);
}

TEST_F(FuzeExperimentTest, ARectangleSelectsTheLooseFuzesItCrosses) {
    LoadPlaced(FuzeText({{-2.0f, -1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}}) +
               FuzeText({{1.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}}) +
               FuzeText({{-2.0f, -1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}}, {"FIXED 1"}) + PlacedAt(kBall, -1.3f, -1.0f));
    M3DOMObject* crossed = Placed(0);
    M3DOMObject* missed = Placed(1);
    M3DOMObject* group = Controller().m_pMOSelection;
    ASSERT_NE(group, nullptr);
    const int groupBefore = group->m_pList->m_nCount;

    // The corners in either order.
    EXPECT_EQ(Level().SelectFuzesInRect(group, {-1.2f, 0.0f, 0.0f}, {-1.5f, -2.0f, 0.0f}), 1u);

    EXPECT_EQ(crossed->GetParent(), group);
    EXPECT_EQ(group->m_pList->m_nCount, groupBefore + 1);
    EXPECT_EQ(missed->GetParent(), Level().m_pElements);
    // The selected fuze was moved into the group, so four placed elements become three.
    EXPECT_EQ(PlacedCount(), 3);
    EXPECT_EQ(Level().SelectFuzesInRect(group, {5.0f, 5.0f, 0.0f}, {6.0f, 6.0f, 0.0f}), 0u);
}

// --- the fuze being laid ---------------------------------------------------------------------------

TEST_F(FuzeExperimentTest, CancellingAFuzeOfOnePointRemovesIt) {
    LoadPlaced(PlacedAt(kBall, 2.0f, 0.0f) + FuzeText({{0.0f, 0.0f, 0.0f}}));
    // Marks the one-point fuze at index 1 as the fuze being laid.
    Controller().MOFuze = Placed(1);
    const PathDeletions deletions;

    Controller().CancelFuzeAndHeld();

    EXPECT_EQ(Controller().MOFuze, nullptr);
    EXPECT_EQ(PlacedCount(), 1);
    // The fuze and its path go together, the path freed once, leaving the ball.
    EXPECT_EQ(deletions.Counted(), 1);
}

TEST_F(FuzeExperimentTest, CancellingALongerFuzeTakesBackItsLastPoint) {
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}));
    M3DOMObject* fuze = Placed(0);
    CSpline& spline = fuze->m_pFuzePath->m_Spline;
    // Measured here so that the dirty flag seen at the end is the cancel's doing rather than the
    // restore's.
    spline.ComputeLength();
    Controller().MOFuze = fuze;

    Controller().CancelFuzeAndHeld();

    EXPECT_EQ(Controller().MOFuze, nullptr);
    ASSERT_EQ(PlacedCount(), 1);
    EXPECT_EQ(Placed(0), fuze);
    ASSERT_EQ(spline.m_nKeys, 2u);
    // The last key (2, 0) is dropped, and (1, 1) becomes the end, taking zero tangents as an end
    // key does.
    ExpectVector(spline.m_pKeys[1].m_vPosition, {1.0f, 1.0f, 0.0f}, "new last key");
    ExpectVector(spline.m_pKeys[1].m_vTangentIn, {0.0f, 0.0f, 0.0f}, "new last tangent in");
    ExpectVector(spline.m_pKeys[1].m_vTangentOut, {0.0f, 0.0f, 0.0f}, "new last tangent out");
    EXPECT_EQ(spline.m_bDirty, 1);
}

// --- a run ----------------------------------------------------------------------------------------

TEST_F(FuzeExperimentTest, ARunStartsOnFreshMeasuredUnlitPaths) {
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}));
    // StartStop toggles the run; this call starts it.
    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 1u);
    const CFuzePath* path = Placed(0)->m_pFuzePath;
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->m_Spline.m_bDirty, 0);
    // The two keys lie 1 apart on a straight course, so the measured length is 1; a fresh path has
    // no burning fronts.
    EXPECT_NEAR(path->m_Spline.m_fLength, 1.0f, 1e-3f);
    EXPECT_EQ(path->m_pList->m_nCount, 0);
    Level().StartStop();
    EXPECT_EQ(Level().m_bRunning, 0u);
    // Stopping the run keeps the path on its fuze.
    EXPECT_NE(Placed(0)->m_pFuzePath, nullptr);
}

// --- every way a fuze goes frees its path once ------------------------------------------------

TEST_F(FuzeExperimentTest, RemovingAFuzeFreesItsPathOnce) {
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}) + PlacedAt(kBall, 2.0f, 0.0f));
    const PathDeletions deletions;
    // A return of 1 means the element was removed; its path goes with it, and the ball remains.
    EXPECT_EQ(Level().RemoveElement(Level().m_pElements, Placed(0)), 1u);
    EXPECT_EQ(deletions.Counted(), 1);
    EXPECT_EQ(PlacedCount(), 1);
}

TEST_F(FuzeExperimentTest, AFuzePutIntoTheBarBecomesTheDummyAndFreesItsPathOnce) {
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, {"COUNT 2"}));
    // The fuze is moved into the bar before counting starts, so only the tidy's deletions are
    // counted.
    M3DOMTree::Reparent(Level().m_pLevelBar, Placed(0));
    const PathDeletions deletions;
    Level().TidyLevelBar();
    EXPECT_EQ(deletions.Counted(), 1);
    // The fuze's entry becomes the dummy template, keeping the COUNT 2 from its lab text.
    EXPECT_EQ(EntriesOf(Level().m_pLevelBar), (std::vector<std::pair<std::string, int>>{{kFuzeDummyTemplate, 2}}));
}

TEST_F(FuzeExperimentTest, LayingTheFuzesAgainFreesTheirOldPathsFirst) {
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}) + PlacedAt(kBall, 2.0f, 0.0f));
    // The old path burns: its two fronts' sparks leave the world's emitters with it.
    ASSERT_EQ(IgniteFuzeAt(Placed(0)->m_pFuzePath, 0.5f, CVector3(0.5f, 0.0f, 0.0f)), 1);
    const CPointerList* emitters = m_game->m_pWorld->m_pEmitters->m_pList;
    // Taken after the ignition, so it includes the sparks of both fronts.
    const int withSparks = emitters->m_nCount;

    Level().LayFuzePaths();

    // The fresh path starts with no fronts and the same two keys.
    EXPECT_EQ(emitters->m_nCount, withSparks - 2);
    ASSERT_NE(Placed(0)->m_pFuzePath, nullptr);
    EXPECT_EQ(Placed(0)->m_pFuzePath->m_pList->m_nCount, 0);
    EXPECT_EQ(Placed(0)->m_pFuzePath->m_Spline.m_nKeys, 2u);
}

// The level's destruction at the fixture's end frees the paths it holds, under the sanitizers'
// watch.
TEST_F(FuzeExperimentTest, TheLevelGoesWithItsFuzePaths) {
    // The second fuze has a single point and still gets a path, so two paths are left for the
    // level to free.
    LoadPlaced(FuzeText({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}) + FuzeText({{0.0f, 1.0f, 0.0f}}));
    EXPECT_NE(Placed(0)->m_pFuzePath, nullptr);
    EXPECT_NE(Placed(1)->m_pFuzePath, nullptr);
}

}  // namespace

}  // namespace fuze_experiment_test
