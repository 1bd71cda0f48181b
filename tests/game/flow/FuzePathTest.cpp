// The fuze path on a straight fuze under the controller's level: its fronts burning, stopping
// and going with their sparks, its burnt stretches and their merging, the limits of fronts and
// intervals, lighting a fuze at a point, what its fronts light, and its life with its element.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/graphics/ParticleSystem.h"
#include "game/app/Game.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/FuzeIgnition.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/FuzePathFixture.h"
#include "tests/support/TestElements.h"

namespace fuze_path_test {

namespace {

using Intervals = std::vector<std::vector<float>>;

// Most tests lay a fuze of 2 units, so a fraction times kLength gives units: a front at 0.3 units
// a second moves 0.15 of this path each second.
constexpr float kLength = 2.0f;
// Each front this file starts gets this place for its sparks, at namespace scope so its address
// stays valid through every test; the sparks still follow the front along the path, as
// AMovingFrontCarriesItsSparksAlongThePath checks.
const CVector3 kSparkPlace(0.0f, 0.0f, 0.0f);

// Reaches the particle system behind a front's spark emitter, so tests can read whether it still
// emits and how many particles live.
CParticleSystem* SparksOf(const CFuzePath::Front* front) {
    return SystemOf(front->pSparks);
}

// --- burning ------------------------------------------------------------------------------------

struct StartedFront {
    // A fraction of the path, 0 at its start and 1 at its end.
    float pos;
    // A negative speed runs toward the start.
    float speed;  // length units a second
};

// One burning scenario: stretches marked burnt, fronts started in order, and what the active
// intervals look like once the path has burnt out.
struct BurnCase {
    const char* name;
    Intervals burnt;  // marked before the fronts start
    // Started with AddFront in this order, which is the order FrontsOf returns them in.
    std::vector<StartedFront> fronts;
    bool stopsAtOnce;  // every front stopped by the first update
    Intervals finished;  // once every front has gone
    // gtest prints only the case's name when a case fails.
    friend void PrintTo(const BurnCase& c, std::ostream* out) { *out << c.name; }
};

class FuzeBurnTest : public FuzePathTest, public ::testing::WithParamInterface<BurnCase> {};

// One update tells a front that leaves the path at once apart from one still moving: in 0.02 s a
// front at 0.3 units a second covers 0.006 units, 0.003 of the path, which reaches no end or
// stretch in any case below.
TEST_P(FuzeBurnTest, FrontsStopAndTheirStretchesMerge) {
    const BurnCase& c = GetParam();
    // The burnt stretches are marked before any front starts.
    CFuzePath* path = LayFuzeOfLength(kLength, nullptr, c.burnt);
    ASSERT_NE(path, nullptr);
    for (const StartedFront& front : c.fronts)
        ASSERT_NE(path->AddFront(front.pos, front.speed, &kSparkPlace), nullptr);

    Step(path);
    for (const CFuzePath::Front* front : FrontsOf(path))
        EXPECT_EQ(front->fSpeed == 0.0f, c.stopsAtOnce) << "front from " << front->pInterval->fFrom;

    // BurnOut fails the test when a front is still there after a minute of steps.
    ASSERT_TRUE(BurnOut(path));
    // Compared as exact floats, so a stretch that reaches an end must end at exactly 0 or 1.
    EXPECT_EQ(ActiveIntervals(path), c.finished);
}

// In RunningAtEachOther the fronts from 0.2 and 0.8 meet and their two stretches end as the one
// {0.2, 0.8}; in BothWaysFromTheMiddle both run from 0.5 to an end, leaving {0, 1}.
INSTANTIATE_TEST_SUITE_P(
    Stretches, FuzeBurnTest,
    ::testing::Values(
        // Started at the start, running backwards: it leaves the path at once.
        BurnCase{"BackwardsFromTheStart", {}, {{0.0f, -0.3f}}, true, {{0.0f, 0.0f}}},
        BurnCase{"ForwardsToTheEnd", {}, {{0.9f, 0.3f}}, false, {{0.9f, 1.0f}}},
        BurnCase{"RunningAtEachOther", {}, {{0.2f, 0.3f}, {0.8f, -0.3f}}, false, {{0.2f, 0.8f}}},
        BurnCase{"BothWaysFromTheMiddle", {}, {{0.5f, 0.3f}, {0.5f, -0.3f}}, false, {{0.0f, 1.0f}}},
        BurnCase{"IntoABurntStretch", {{0.6f, 0.7f}}, {{0.3f, 0.3f}}, false, {{0.3f, 0.7f}}},
        // A stretch that begins inside another and ends before it leaves the outer end burnt.
        BurnCase{"AStretchInsideAnother", {{0.2f, 0.8f}, {0.3f, 0.5f}}, {{0.9f, 0.3f}}, false,
                 {{0.2f, 0.8f}, {0.9f, 1.0f}}},
        // A single point merges from the side of the stretch that ends there.
        BurnCase{"APointAtAStretchsEnd", {{0.4f, 0.4f}, {0.1f, 0.4f}}, {{0.9f, 0.3f}}, false,
                 {{0.1f, 0.4f}, {0.9f, 1.0f}}}),
    [](const ::testing::TestParamInfo<BurnCase>& info) { return info.param.name; });

// The fronts must cover 0.6 of a 2-unit path, 1.2 units, closing at 0.6 units a second together:
// about 2 s, or 100 steps, well inside the 1000-step cap.
TEST_F(FuzePathTest, FrontsRunningAtEachOtherStopInsideEachOthersStretch) {
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    CFuzePath::Front* up = path->AddFront(0.2f, 0.3f, &kSparkPlace);
    CFuzePath::Front* down = path->AddFront(0.8f, -0.3f, &kSparkPlace);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    for (int i = 0; i < 1000 && (up->fSpeed != 0.0f || down->fSpeed != 0.0f); ++i)
        Step(path);

    ASSERT_EQ(up->fSpeed, 0.0f);
    ASSERT_EQ(down->fSpeed, 0.0f);
    // Given a front's own interval, FindContaining is expected to return the slot index of the
    // other front's interval, found by subtracting the array's base from its pointer.
    EXPECT_EQ(path->FindContaining(up->fPos, up->pInterval), down->pInterval - path->m_Intervals);
    EXPECT_EQ(path->FindContaining(down->fPos, down->pInterval), up->pInterval - path->m_Intervals);
    // Apart while their fronts are there.
    EXPECT_EQ(ActiveIntervals(path).size(), 2u);
}

TEST_F(FuzePathTest, AFrontAtTheEndKeepsItsSparksUntilTheLastOneDies) {
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    // Counted before the front starts, so the one extra emitter is its sparks.
    const int emitters = EmitterCount();
    CFuzePath::Front* front = path->AddFront(0.9f, 0.3f, &kSparkPlace);
    ASSERT_NE(front, nullptr);
    // Kept only for comparison with the list's entries later, after the emitter has gone.
    const CEmitterEntry* sparks = front->pSparks;
    EXPECT_EQ(EmitterCount(), emitters + 1);
    CFuzePath::Interval* interval = front->pInterval;
    // An interval points back at the front that grows it.
    EXPECT_EQ(interval->pFront, front);
    // From 0.9 the front has 0.2 units to go at 0.3 units a second, about 34 steps.
    while (front->fSpeed != 0.0f)
        Step(path);

    EXPECT_EQ(interval->fTo, 1.0f);
    // Emission stops at the end, while the particles already out go on living.
    EXPECT_EQ(SparksOf(front)->m_bEmitting, 0);
    ASSERT_GT(SparksOf(front)->m_nLive, 0u);
    // The sparks die out on their own; the front waits for the last.
    while (SparksOf(front)->m_nLive > 0) {
        path->Update(kStep);
        ASSERT_EQ(path->m_pList->m_nCount, 1);
        Emitters().Update(kStep);
    }
    EXPECT_EQ(EmitterCount(), emitters + 1);
    // The first path update after the last spark has died removes the front and its emitter.
    path->Update(kStep);
    EXPECT_EQ(path->m_pList->m_nCount, 0);
    EXPECT_EQ(EmitterCount(), emitters);
    // Makes sure the kept emitter entry is no longer in the world's list.
    for (CPointerList::Node* node = Emitters().m_pList->m_pHead; node; node = node->m_pNext)
        EXPECT_NE(node->m_data, sparks);
    // The interval outlives its front: still active, with no front.
    EXPECT_EQ(interval->pFront, nullptr);
    EXPECT_EQ(interval->bActive, 1u);
}

TEST_F(FuzePathTest, AMovingFrontCarriesItsSparksAlongThePath) {
    // The post stands 3 below the origin, but the path runs in world space from (1, 2) to (1, 4),
    // a 2-unit chord along y.
    CFuzePath* path = LayFuze(Place(test_elements::kPost, CVector3(0.0f, -3.0f, 0.0f)), CVector3(1.0f, 2.0f, 0.0f),
                              CVector3(1.0f, 4.0f, 0.0f));
    CFuzePath::Front* front = path->AddFront(0.5f, 0.3f, &kSparkPlace);
    ASSERT_NE(front, nullptr);
    for (int i = 0; i < 10; ++i)
        Step(path);

    // After 10 steps, 0.2 s, the front has gone 0.06 units, 0.03 of the path, to about 0.53, so
    // the sparks sit near y = 2 + 2 x 0.53 = 3.06.
    const CVector3& origin = SparksOf(front)->m_vPosition;
    EXPECT_FLOAT_EQ(origin.x, 1.0f);
    EXPECT_NEAR(origin.y, 2.0f + 2.0f * front->fPos, 1e-5f);
    EXPECT_EQ(SparksOf(front)->m_bEmitting, 1);
}

// --- limits ------------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    int fronts;     // started first, one an interval
    int intervals;  // marked first, beside the fronts'
    float keyGap;   // the second key's distance from the first
    // Where the refused front would start, as a fraction.
    float pos;
    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class FuzeRefusalTest : public FuzePathTest, public ::testing::WithParamInterface<RefusalCase> {};

// The path is filled to a limit first, then the counts are taken, so only the refused AddFront is
// measured.
TEST_P(FuzeRefusalTest, ARefusedFrontLeavesNothingBehind) {
    const RefusalCase& c = GetParam();
    // The post's path runs along x with its keys keyGap apart: 0 puts both at one place.
    CFuzePath* path = LayFuzeOfLength(c.keyGap);
    ASSERT_NE(path, nullptr);
    for (int i = 0; i < c.fronts; ++i)
        ASSERT_NE(path->AddFront(0.5f, 0.3f, &kSparkPlace), nullptr) << "front " << i;
    for (int i = 0; i < c.intervals; ++i)
        ASSERT_NE(path->AddInterval(0.9f, 0.95f, nullptr), nullptr) << "interval " << i;
    // Taken after the setup, which adds emitters of its own.
    const int emitters = EmitterCount();
    const Intervals intervals = ActiveIntervals(path);

    EXPECT_EQ(path->AddFront(c.pos, 0.3f, &kSparkPlace), nullptr);
    EXPECT_EQ(EmitterCount(), emitters);
    EXPECT_EQ(path->m_pList->m_nCount, c.fronts);
    EXPECT_EQ(ActiveIntervals(path), intervals);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// NoFreeInterval uses 4 fronts, each holding an interval, and fills every other slot with marked
// intervals, so the new front finds no interval for itself.
INSTANTIATE_TEST_SUITE_P(
    Limits, FuzeRefusalTest,
    ::testing::Values(RefusalCase{"SeventeenthFront", CFuzePath::kMaxFronts, 0, kLength, 0.5f},
                      RefusalCase{"NoFreeInterval", 4, CFuzePath::kIntervalCount - 4, kLength, 0.5f},
                      RefusalCase{"TwoKeysAtOnePlace", 0, 0, 0.0f, 0.5f},
                      RefusalCase{"LengthNotFinite", 0, 0, kInfinity, 0.5f},
                      RefusalCase{"PositionNotANumber", 0, 0, kLength, kNaN}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Keys as a stored experiment might hold them: none, one, not a number, beyond float's range.
struct KeysCase {
    const char* name;
    // Added as they are, with zero tangents.
    std::vector<CVector3> keys;
    friend void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }
};

class FuzeKeysTest : public FuzePathTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(FuzeKeysTest, AFuzeWithoutAUsableLengthIsNeverLitAndDrawsAtMostOnePiece) {
    // Built by hand instead of with LayFuze so that its keys can be any of the cases below.
    auto* path = new CFuzePath(&Level(), Place(test_elements::kPost, CVector3(0.0f, -3.0f, 0.0f)), nullptr);
    // Links the element back to its path, as LayFuze gives its path to the element.
    path->m_pElement->m_pFuzePath = path;
    const CVector3 none(0.0f, 0.0f, 0.0f);
    for (const CVector3& key : GetParam().keys)
        path->m_Spline.AddKey(key, none, none, 0);
    const int emitters = EmitterCount();

    // IgniteFuzeAt returns 0 when it lights nothing.
    EXPECT_EQ(IgniteFuzeAt(path, 0.5f, kSparkPlace), 0);
    EXPECT_EQ(path->AddFront(0.0f, 0.3f, &kSparkPlace), nullptr);
    // Update and Draw still have to run on such a path; Draw records how many pieces it drew.
    path->Update(kStep);
    path->Draw();

    EXPECT_EQ(EmitterCount(), emitters);
    EXPECT_LE(path->m_nPiecesDrawn, 1u);
}

// Each key is finite, but the distance between two keys at -3e38 and 3e38, 6e38, lies beyond
// float's largest value of about 3.4e38.
constexpr float kHuge = 3e38f;

INSTANTIATE_TEST_SUITE_P(
    Keys, FuzeKeysTest,
    ::testing::Values(KeysCase{"None", {}}, KeysCase{"One", {CVector3(1.0f, 2.0f, 0.0f)}},
                      KeysCase{"TwoAtOnePlace", {CVector3(1.0f, 2.0f, 0.0f), CVector3(1.0f, 2.0f, 0.0f)}},
                      KeysCase{"NotANumber", {CVector3(kNaN, 0.0f, 0.0f), CVector3(1.0f, 0.0f, 0.0f)}},
                      KeysCase{"BeyondFloatsRange", {CVector3(-kHuge, 0.0f, 0.0f), CVector3(kHuge, 0.0f, 0.0f)}}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

TEST_F(FuzePathTest, TheTwentyFirstIntervalIsRefused) {
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    // Zero-length intervals at 0, 0.01, 0.02 and so on; each is expected to take the next slot in
    // order.
    for (int i = 0; i < CFuzePath::kIntervalCount; ++i)
        EXPECT_EQ(path->AddInterval(0.01f * static_cast<float>(i), 0.01f * static_cast<float>(i), nullptr),
                  &path->m_Intervals[i]);
    // The interval after the last slot is refused.
    EXPECT_EQ(path->AddInterval(0.5f, 0.6f, nullptr), nullptr);
}

// --- lighting a fuze -------------------------------------------------------------------------

struct IgniteCase {
    const char* name;
    float length;
    Intervals burnt;
    float position;
    // What IgniteFuzeAt returns.
    int result;
    // Whether a front runs toward the end.
    bool forward;
    // Whether a front runs toward the start.
    bool backward;
    friend void PrintTo(const IgniteCase& c, std::ostream* out) { *out << c.name; }
};

class FuzeIgniteTest : public FuzePathTest, public ::testing::WithParamInterface<IgniteCase> {};

TEST_P(FuzeIgniteTest, StartsAFrontEachWayThereIsFuzeToBurn) {
    const IgniteCase& c = GetParam();
    CFuzePath* path = LayFuzeOfLength(c.length, nullptr, c.burnt);
    ASSERT_NE(path, nullptr);
    const int emitters = EmitterCount();

    EXPECT_EQ(IgniteFuzeAt(path, c.position, kSparkPlace), c.result);

    // The expected list puts a forward front before a backward one, so IgniteFuzeAt is expected to
    // start them in that order.
    std::vector<bool> ways;
    for (const CFuzePath::Front* front : FrontsOf(path)) {
        ways.push_back(front->fSpeed > 0.0f);
        EXPECT_EQ(front->fPos, c.position);
    }
    std::vector<bool> expected;
    if (c.forward)
        expected.push_back(true);
    if (c.backward)
        expected.push_back(false);
    EXPECT_EQ(ways, expected);
    // One spark emitter for each front started.
    EXPECT_EQ(EmitterCount(), emitters + static_cast<int>(expected.size()));
}

// AtTheStart has no fuze behind it and AtTheEnd none ahead; a point inside a burnt stretch lights
// nothing and returns 0.
INSTANTIATE_TEST_SUITE_P(
    Positions, FuzeIgniteTest,
    ::testing::Values(IgniteCase{"AtTheStart", kLength, {}, 0.0f, 1, true, false},
                      IgniteCase{"InTheMiddle", kLength, {}, 0.5f, 1, true, true},
                      IgniteCase{"AtTheEnd", kLength, {}, 1.0f, 1, false, true},
                      IgniteCase{"InABurntStretch", kLength, {{0.4f, 0.6f}}, 0.5f, 0, false, false},
                      // A fuze shorter than one unit still burns ahead of a point past its length.
                      IgniteCase{"ShortFuzePastItsLength", 0.5f, {}, 0.75f, 1, true, true},
                      IgniteCase{"NotANumber", kLength, {}, kNaN, 0, false, false},
                      IgniteCase{"NoLength", 0.0f, {}, 0.5f, 0, false, false},
                      IgniteCase{"LengthNotFinite", kInfinity, {}, 0.5f, 0, false, false}),
    [](const ::testing::TestParamInfo<IgniteCase>& info) { return info.param.name; });

TEST_F(FuzePathTest, ALitFuzeBurnsBothWaysAtThreeTenthsOfAUnitASecond) {
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(IgniteFuzeAt(path, 0.5f, kSparkPlace), 1);
    const std::vector<CFuzePath::Front*> fronts = FrontsOf(path);
    ASSERT_EQ(fronts.size(), 2u);
    constexpr int kSteps = 50;
    for (int i = 0; i < kSteps; ++i)
        Step(path);

    // 50 steps of 0.02 s make 1 s, so each front goes 0.3 units, 0.15 of the path: fronts[0] near
    // 0.65, fronts[1] near 0.35.
    const double seconds = kSteps * kStep;
    EXPECT_NEAR((fronts[0]->fPos - 0.5f) * kLength, 0.3 * seconds, 1e-4);
    EXPECT_NEAR((0.5f - fronts[1]->fPos) * kLength, 0.3 * seconds, 1e-4);
    // A forward front grows the end of its stretch and a backward one its start.
    EXPECT_EQ(fronts[0]->pInterval->fTo, fronts[0]->fPos);
    EXPECT_EQ(fronts[1]->pInterval->fFrom, fronts[1]->fPos);
}

TEST_F(FuzePathTest, WithoutAFuzeNothingIsLit) {
    EXPECT_EQ(IgniteFuzeAt(nullptr, 0.5f, kSparkPlace), 0);
}

// --- what a front lights -----------------------------------------------------------------------

// Candles stand in a row; the fuze runs along their flame holders' height. The first candle
// carries the fuze; the second's holder lies on the path, the third's 0.06 below it.
TEST_F(FuzePathTest, AFrontLightsTheCandlesItPassesButNotItsOwnFuze) {
    using test_elements::kCandle;
    // Three candles 0.5 apart along x; the third stands 0.06 lower.
    M3DOMObject* own = Place(kCandle, CVector3(0.0f, 0.0f, 0.0f));
    M3DOMObject* near = Place(kCandle, CVector3(0.5f, 0.0f, 0.0f));
    M3DOMObject* far = Place(kCandle, CVector3(1.0f, -0.06f, 0.0f));
    ASSERT_TRUE(own && near && far);
    std::vector<ConnectionPoint*> holders;
    for (M3DOMObject* candle : {own, near, far}) {
        // Cleared so that the lit candle alone shows 1.
        candle->m_fValF = 0.0f;
        ConnectionPoint* holder = FlameHolderOf(candle);
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(Controller().CreateCandleFlame(holder, 0), nullptr);
        holders.push_back(holder);
    }
    ASSERT_NEAR(holders[2]->m_vWorldPos.y, holders[1]->m_vWorldPos.y - 0.06f, 1e-5f);
    const float y = holders[1]->m_vWorldPos.y;
    const float z = holders[1]->m_vWorldPos.z;
    // The path starts 0.5 before the first holder and ends 0.5 past the third, at the second
    // holder's height.
    CFuzePath* path = LayFuze(own, CVector3(holders[0]->m_vWorldPos.x - 0.5f, y, z),
                              CVector3(holders[2]->m_vWorldPos.x + 0.5f, y, z));
    ASSERT_NE(path->AddFront(0.0f, 0.3f, &kSparkPlace), nullptr);
    // The time a candle is lit is taken from the scene clock, so the near candle's timer should
    // read 3.5.
    m_game->m_fSceneClock = 3.5;

    ASSERT_TRUE(BurnOut(path));

    // The first candle carries the fuze; its holder is passed but it stays unlit.
    EXPECT_EQ(own->m_fValF, 0.0f);
    EXPECT_EQ(SystemOf(holders[0]->m_pEffect)->m_bEmitting, 0);
    EXPECT_EQ(near->m_fValF, 1.0f);
    EXPECT_EQ(near->m_dTimer, 3.5);
    EXPECT_EQ(SystemOf(holders[1]->m_pEffect)->m_bEmitting, 1);
    // A holder 0.06 off the path stays unlit.
    EXPECT_EQ(far->m_fValF, 0.0f);
    EXPECT_EQ(SystemOf(holders[2]->m_pEffect)->m_bEmitting, 0);
}

// --- the path's life with its element ---------------------------------------------------------

TEST_F(FuzePathTest, DeletingABurningFuzeTakesItsPathAndItsSparks) {
    const int emitters = EmitterCount();
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(IgniteFuzeAt(path, 0.5f, kSparkPlace), 1);
    // One update, so the fronts are burning when the fuze goes.
    Step(path);
    // Lit in the middle, the fuze has two fronts, each with its own spark emitter.
    ASSERT_EQ(EmitterCount(), emitters + 2);

    M3DOMObject* fuze = path->m_pElement;
    // The test expects the element's removal to take its path and both fronts' sparks with it.
    Level().m_pElements->RemoveChild(fuze, 1);

    // The sanitizers see the path and its fronts freed once.
    EXPECT_EQ(EmitterCount(), emitters);
}

TEST_F(FuzePathTest, ACloneOfAFuzeHasNoPathAndLeavesTheOriginalsAlone) {
    CFuzePath* path = LayFuzeOfLength(kLength);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(IgniteFuzeAt(path, 0.5f, kSparkPlace), 1);
    M3DOMObject* fuze = path->m_pElement;

    // The clone goes into the instance tree and is deleted straight after, before the original's
    // path is checked.
    M3DOMObject* clone = M3DOMTree::CloneMO(fuze, m_game->m_pWorld->m_pInstanceTree);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_pFuzePath, nullptr);
    delete clone;

    EXPECT_EQ(fuze->m_pFuzePath, path);
    EXPECT_EQ(path->m_pList->m_nCount, 2);
    ASSERT_TRUE(BurnOut(path));
    // Parenthesised because the comma inside the braces would otherwise split the macro's
    // arguments; the fronts from 0.5 burn both ways to the ends.
    EXPECT_EQ(ActiveIntervals(path), (Intervals{{0.0f, 1.0f}}));
}

}  // namespace

}  // namespace fuze_path_test
