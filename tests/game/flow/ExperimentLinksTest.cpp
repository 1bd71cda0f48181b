// The level's side of the links between elements: drawn links cut on both sides and counted by
// kind, snaps left alone; targets dropped; elements locked with their links' points; the held
// group given back and reset; and the experiment cleared of all of it.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/NamedEntryList.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace experiment_links_test {

namespace {

using namespace test_elements;

constexpr int kFirstDrawnKind = 253;

// Every connection point of the level's elements.
std::vector<const ConnectionPoint*> PointsOf(const RODALevel& level) {
    std::vector<const ConnectionPoint*> points;
    for (const M3DOMObject* element : ChildrenOf(level.m_pElements)) {
        const C3DObject* o = element->GetO(0);
        for (int i = 0; o && i < o->m_nPoints; ++i)
            points.push_back(&o->m_pPoints[i]);
    }
    return points;
}

bool IsDrawn(const ConnectionPoint* point) {
    return point->m_pKind && static_cast<int>(point->m_pKind->m_nID) >= kFirstDrawnKind;
}

// No drawn point keeps a partner, and every partner left names its point back.
void ExpectNoDrawnLinkLeft(const RODALevel& level) {
    for (const ConnectionPoint* point : PointsOf(level)) {
        SCOPED_TRACE(point->m_szName);
        if (IsDrawn(point)) {
            EXPECT_EQ(point->m_pPartner, nullptr);
        } else if (point->m_pPartner) {
            EXPECT_EQ(point->m_pPartner->m_pPartner, point);
        }
    }
}

using ExperimentLinksTest = ExperimentTest;

TEST_F(ExperimentLinksTest, DisconnectAllCutsTheDrawnLinksAndCountsThemByKind) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    M3DOMObject* pipeA = ElementAt(level, kPipeA);
    ASSERT_EQ(pipeA->SnapConnect(ElementAt(level, kPipeB)), 2);
    level.m_nConnections += 2;
    ASSERT_EQ(level.m_nConnections, 8);

    int32_t counts[RODALevel::kLinkCountSize] = {9, 9, 9};
    level.DisconnectAll(counts, level.m_pElements);

    EXPECT_EQ(counts[RODALevel::kBeltsFreed], 1);
    EXPECT_EQ(counts[RODALevel::kCablesFreed], 1);
    EXPECT_EQ(counts[RODALevel::kRopesFreed], 1);
    EXPECT_EQ(level.m_nConnections, 2);
    ExpectNoDrawnLinkLeft(level);
    // The snap stays: it is no drawn link.
    EXPECT_NE(PointOf(pipeA, kPipeEndTag)->m_pPartner, nullptr);

    level.DisconnectAll(counts, level.m_pLevelBar);
    EXPECT_EQ(counts[RODALevel::kBeltsFreed] + counts[RODALevel::kCablesFreed] + counts[RODALevel::kRopesFreed], 0);
    level.DisconnectAll(nullptr, level.m_pElements);
    level.DisconnectAll(counts, nullptr);
    EXPECT_EQ(level.m_nConnections, 2);
}

// One post alone: its links are cut on both sides, the other post's points freed as well.
TEST_F(ExperimentLinksTest, DisconnectAllOfOneElementFreesBothEnds) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    M3DOMObject* postA = ElementAt(level, kPostA);
    const M3DOMObject* postB = ElementAt(level, kPostB);
    // The post alone under a node of its own, as the held group holds an element.
    ASSERT_EQ(M3DOMTree::Reparent(Controller().m_pMOSelection, postA), 1);
    int32_t counts[RODALevel::kLinkCountSize] = {};
    level.DisconnectAll(counts, Controller().m_pMOSelection);
    EXPECT_EQ(counts[RODALevel::kBeltsFreed] + counts[RODALevel::kCablesFreed] + counts[RODALevel::kRopesFreed], 3);
    for (const char* tag : kDrawnTags) {
        EXPECT_EQ(PointOf(postA, tag)->m_pPartner, nullptr) << tag;
        EXPECT_EQ(PointOf(postB, tag)->m_pPartner, nullptr) << tag;
    }
    EXPECT_EQ(level.m_nConnections, 0);
}

TEST_F(ExperimentLinksTest, RemoveElementLinksDropsTheTargetsOnTheListsChildren) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    M3DOMObject* ball = ElementAt(level, kAimingBall);
    ASSERT_EQ(ball->m_pTarget, ElementAt(level, kZone));

    level.RemoveElementLinks(level.m_pLevelBar);
    EXPECT_EQ(ball->m_pTarget, ElementAt(level, kZone));

    level.RemoveElementLinks(level.m_pElements);
    EXPECT_EQ(ball->m_pTarget, nullptr);
    EXPECT_EQ(ball->m_nConnectedTo, -1);
}

TEST_F(ExperimentLinksTest, RefreshLockFlagsFixesTheLockedElementsAndLocksTheirLinks) {
    Load(LinkedExperiment(true));
    RODALevel& level = Level();
    const M3DOMObject* locked = ElementAt(level, kPostA);
    const M3DOMObject* unlocked = ElementAt(level, kPostB);
    ASSERT_EQ(unlocked->m_nUnlocked, 1);

    level.RefreshLockFlags();

    EXPECT_EQ(locked->m_nFixed, 1);
    EXPECT_EQ(unlocked->m_nFixed, 0);
    EXPECT_EQ(ElementAt(level, kLoosePlank)->m_nFixed, 1);
    for (const char* tag : kDrawnTags) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(PointOf(locked, tag)->m_fValue2, 1.0f);
        EXPECT_EQ(PointOf(unlocked, tag)->m_fValue2, 0.0f);
    }
    // Snap points carry no lock.
    EXPECT_EQ(PointOf(ElementAt(level, kPipeA), kPipeEndTag)->m_fValue2, 0.0f);
}

// Held elements come back under the placed ones and snap to them; then every drawn link and
// target goes, and no link is counted.
TEST_F(ExperimentLinksTest, ClearGivesBackTheHeldElementsAndCutsEveryLinkAndTarget) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    RODAGame& controller = Controller();
    M3DOMObject* pipeB = ElementAt(level, kPipeB);
    ASSERT_EQ(M3DOMTree::Reparent(controller.m_pMOSelection, pipeB), 1);
    M3DOMObject* ball = ElementAt(level, kAimingBall);

    level.Clear();

    EXPECT_EQ(controller.m_pMOSelection->m_pList->m_nCount, 0);
    EXPECT_EQ(pipeB->GetParent(), level.m_pElements);
    EXPECT_EQ(PointOf(ElementAt(level, kPipeA), kPipeEndTag)->m_pPartner, PointOf(pipeB, kPipeStartTag));
    ExpectNoDrawnLinkLeft(level);
    EXPECT_EQ(ball->m_pTarget, nullptr);
    EXPECT_EQ(ball->m_nConnectedTo, -1);
    EXPECT_EQ(level.m_nConnections, 0);
}

// The held elements stand on their own again, the group at no offset; the placed elements'
// links are snapped and counted.
TEST_F(ExperimentLinksTest, ResetHeldGroupPlacesTheHeldAndSnapsThePlaced) {
    Load(LinkedExperiment());
    RODALevel& level = Level();
    RODAGame& controller = Controller();
    M3DOMObject* plank = ElementAt(level, kLoosePlank);
    ASSERT_EQ(M3DOMTree::Reparent(controller.m_pMOSelection, plank), 1);
    ASSERT_EQ(plank->m_bRelative, 1);
    plank->m_vTargetRel = CVector3(3.0f, 3.0f, 0.0f);
    M3DOMObject* group = controller.m_pMOSelection;
    group->m_bRelative = 0;
    group->m_vPos = CVector3(1.0f, 2.0f, 0.0f);
    group->m_vPosRel = CVector3(1.0f, 2.0f, 0.0f);
    const int32_t before = level.m_nConnections;

    controller.ResetHeldGroup();

    EXPECT_EQ(plank->m_bRelative, 0);
    EXPECT_EQ(plank->m_vTarget.x, plank->m_vPos.x);
    EXPECT_EQ(plank->m_vTarget.y, plank->m_vPos.y);
    EXPECT_EQ(group->m_bRelative, 1);
    EXPECT_EQ(group->m_vPosRel.x, 0.0f);
    EXPECT_EQ(group->m_vPosRel.y, 0.0f);
    EXPECT_EQ(group->m_vTargetRel.x, 0.0f);
    EXPECT_EQ(group->m_vTargetRel.y, 0.0f);
    // The two pipes end to end.
    EXPECT_EQ(level.m_nConnections, before + 2);
    EXPECT_NE(PointOf(ElementAt(level, kPipeA), kPipeEndTag)->m_pPartner, nullptr);
}

}  // namespace

}  // namespace experiment_links_test
