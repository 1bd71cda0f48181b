// The level's queries around a run: arrows picked by a ray, the nearest snap of a held pipe,
// overlaps among the held elements, the flames kept or put out, and a candle lit on the scene
// clock.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace run_queries_test {

namespace {

using namespace test_elements;

// --- picking arrows ------------------------------------------------------------------------------

enum Aim { kAtArrow, kAtZone, kAtNothing };

struct PickCase {
    const char* name;
    Aim aim;
    bool hit;

    friend void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }
};

class PickEditorElementTest : public RunTest, public ::testing::WithParamInterface<PickCase> {};

// Only arrows are picked: a ray through a zone of the same model picks nothing.
TEST_P(PickEditorElementTest, PicksTheArrowTheRayHits) {
    LoadPlaced(PlacedAt(kGoalZone, -2.0f, 0.0f) + PlacedAt(kArrow, 1.0f, 1.0f));
    PlaceScene();
    M3DOMObject* zone = ElementAt(Level(), 0);
    M3DOMObject* arrow = ElementAt(Level(), 1);
    const CVector3 at = GetParam().aim == kAtArrow  ? arrow->GetO(0)->m_vPos
                        : GetParam().aim == kAtZone ? zone->GetO(0)->m_vPos
                                                    : CVector3(arrow->GetO(0)->m_vPos.x + 2.0f, arrow->GetO(0)->m_vPos.y + 2.0f,
                                                               arrow->GetO(0)->m_vPos.z);

    M3DOMObject* picked = Level().PickEditorElement(CVector3(at.x, at.y, at.z - 5.0f), CVector3(0.0f, 0.0f, 1.0f));

    EXPECT_EQ(picked, GetParam().hit ? arrow : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rays, PickEditorElementTest,
                         ::testing::Values(PickCase{"Arrow", kAtArrow, true}, PickCase{"Zone", kAtZone, false},
                                           PickCase{"Nothing", kAtNothing, false}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

// --- the nearest snap ------------------------------------------------------------------------------

struct SnapCase {
    const char* name;
    float leftPipeX;  // its end 0.5 to the right
    bool leftSnaps;   // else the right pipe is the nearest that snaps
    float distance;

    friend void PrintTo(const SnapCase& c, std::ostream* out) { *out << c.name; }
};

class FindNearestSnapTest : public RunTest, public ::testing::WithParamInterface<SnapCase> {};

// The held pipe at 0 between a left and a right pipe, and a nearer one on the right that does
// not snap: the nearest pair of pipe points among the snapping pipes.
TEST_P(FindNearestSnapTest, ChoosesTheNearestPipePairOfTheSnappingElements) {
    const SnapCase& c = GetParam();
    LoadPlaced(PlacedAt(kPipe, 0.0f, 0.0f) + PlacedAt(kPipe, c.leftPipeX, 0.0f) +
               PlacedAt(kPipe, 1.3f, 0.0f) + PlacedAt(kPipe, 1.15f, 0.0f));
    M3DOMObject* held = ElementAt(Level(), 0);
    M3DOMObject* left = ElementAt(Level(), 1);
    M3DOMObject* right = ElementAt(Level(), 2);
    ElementAt(Level(), 3)->m_nTagSnap = 0;
    PlaceScene();

    RODALevel::SnapPair pair;
    const float distance = Level().FindNearestSnap(&pair, held);

    EXPECT_NEAR(distance, c.distance, 1e-4f);
    M3DOMObject* partner = c.leftSnaps ? left : right;
    EXPECT_EQ(pair.pElement, partner);
    EXPECT_EQ(pair.pPoint, PointOf(partner, c.leftSnaps ? kPipeEndTag : kPipeStartTag));
    EXPECT_EQ(pair.pO, partner->GetO(0));
    EXPECT_EQ(pair.pHeldO, held->GetO(0));
    ASSERT_GE(pair.nHeldPoint, 0);
    EXPECT_EQ(&held->GetO(0)->m_pPoints[pair.nHeldPoint], PointOf(held, c.leftSnaps ? kPipeStartTag : kPipeEndTag));
}

INSTANTIATE_TEST_SUITE_P(Pipes, FindNearestSnapTest,
                         ::testing::Values(SnapCase{"LeftNearer", -1.1f, true, 0.1f},
                                           SnapCase{"RightNearer", -1.5f, false, 0.3f}),
                         [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

TEST_F(RunTest, WithoutASnappingPartnerNoSnapIsFound) {
    LoadPlaced(PlacedAt(kPipe, 0.0f, 0.0f) + PlacedAt(kPipe, 1.1f, 0.0f) + PlacedAt(kBall, -1.0f, 0.0f));
    ElementAt(Level(), 1)->m_nTagSnap = 0;
    PlaceScene();
    RODALevel::SnapPair pair;

    EXPECT_EQ(Level().FindNearestSnap(&pair, ElementAt(Level(), 0)), RODALevel::kNoSnap);
    EXPECT_EQ(pair.pElement, nullptr);
    EXPECT_EQ(pair.nHeldPoint, -1);
    EXPECT_EQ(Level().FindNearestSnap(&pair, nullptr), RODALevel::kNoSnap);
}

// --- overlaps among the held elements ----------------------------------------------------------------

struct OverlapCase {
    const char* name;
    int held;          // balls taken into the held group
    float apart;       // between the first two
    float secondValue; // VALUE of the second ball's object
    uint32_t overlap;

    friend void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }
};

class HeldOverlapTest : public RunTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(HeldOverlapTest, TellsWhetherTwoHeldElementsTouch) {
    const OverlapCase& c = GetParam();
    LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f) + PlacedAt(kBall, 0.0f, 0.0f) + PlacedAt(kBall, 3.0f, 0.0f));
    std::vector<M3DOMObject*> balls = ChildrenOf(Level().m_pElements);
    M3DOMObject* group = Controller().m_pMOSelection;
    ASSERT_NE(group, nullptr);
    for (int i = 0; i < c.held; ++i) {
        M3DOMObject* ball = balls[static_cast<size_t>(i)];
        ASSERT_TRUE(M3DOMTree::Reparent(group, ball));
        ball->m_bRelative = 1;
        ball->m_vPosRel = CVector3(static_cast<float>(i) * c.apart, 0.0f, 0.0f);
    }
    balls[1]->GetO(0)->m_fValue = c.secondValue;
    PlaceScene();

    EXPECT_EQ(Level().HeldElementsOverlap(), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(Groups, HeldOverlapTest,
                         ::testing::Values(OverlapCase{"Empty", 0, 0.0f, 0.0f, 0},
                                           OverlapCase{"One", 1, 0.0f, 0.0f, 0},
                                           OverlapCase{"Touching", 2, 0.3f, 0.0f, 1},
                                           OverlapCase{"Apart", 2, 0.5f, 0.0f, 0},
                                           OverlapCase{"PickedLast", 2, 0.3f, 3.0f, 0},
                                           OverlapCase{"NeverTouches", 2, 0.3f, 4.0f, 0},
                                           OverlapCase{"ThirdApart", 3, 1.0f, 0.0f, 0}),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// --- flames ------------------------------------------------------------------------------------------

TEST_F(RunTest, StoppingFlamesKeepsAFlameSourcesEmittersAndClearsTheOthers) {
    LoadPlaced(PlacedAt(kCandle, 0.0f, 0.0f) + PlacedAt(kBall, 1.0f, 0.0f) +
               PlacedAt(kPost, 2.0f, 0.0f, {"ID 48"}) + PlacedAt(kPost, 3.0f, 0.0f, {"ID 50"}));
    const std::vector<M3DOMObject*> elements = ChildrenOf(Level().m_pElements);
    ASSERT_EQ(elements.size(), 4u);
    for (M3DOMObject* element : elements) {
        ASSERT_NE(element->AddEmitter(1, 1, 0, 0), nullptr);
        ASSERT_NE(element->AddEmitter(2, 1, 0, 0), nullptr);
    }

    Level().StopFlames();

    // The candle by its name, 0x30 by its type id; the ball and 0x32 burn nothing.
    EXPECT_EQ(elements[0]->m_pEmitterList->m_nCount, 2);
    EXPECT_EQ(elements[1]->m_pEmitterList->m_nCount, 0);
    EXPECT_EQ(elements[2]->m_pEmitterList->m_nCount, 2);
    EXPECT_EQ(elements[3]->m_pEmitterList->m_nCount, 0);
}

TEST_F(RunTest, LightingACandleKeepsTheSceneClocksTime) {
    LoadPlaced(PlacedAt(kCandle, 0.0f, 0.0f));
    M3DOMObject* candle = ElementAt(Level(), 0);
    candle->m_fValF = 0.0f;
    m_game->m_fSceneClock = 12.5;
    m_game->m_fTotalStepTime = 99.0;

    Level().LightCandle(candle);
    EXPECT_EQ(candle->m_fValF, 1.0f);
    EXPECT_EQ(candle->m_dTimer, 12.5);

    // A lit candle stays as it was lit.
    m_game->m_fSceneClock = 20.0;
    Level().LightCandle(candle);
    EXPECT_EQ(candle->m_dTimer, 12.5);
    Level().LightCandle(nullptr);
}

}  // namespace

}  // namespace run_queries_test
