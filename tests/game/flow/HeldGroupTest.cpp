// The held group on experiments made from lab texts: an element picked up where it stands with
// its snap links cut and given back by the reset, the group put back at the pick point, snapped
// to a free counterpart within reach or gliding back, and let go of: deleted in the editor,
// back on the level bar with its links as loose-end dummies in game mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace held_group_test {

namespace {

using namespace test_elements;

// A held element snaps within this reach, and stays this far apart along its point's direction.
constexpr float kSnapReach = 0.2f;
constexpr float kSnapGap = 0.004f;
constexpr float kGlideBackVelocity = 10.0f;
constexpr float kNear = 1e-4f;
constexpr const char* kHalfTurnY = "ROT xyz 0, 3.1415927, 0";

class HeldGroupTest : public RunTest {
protected:
    M3DOMObject* Group() const { return Controller().m_pMOSelection; }
    M3DOMObject* Cursor() const { return Controller().m_pMOCursor; }

    // The element picked up with the cursor at it, as a press on it does.
    void PickUpAtElement(M3DOMObject* element) {
        Cursor()->m_vPos = element->m_vPos;
        Controller().PickUpElement(element);
    }

    // The group dragged to `to` (its offset from the board, whose node lies at the origin), as
    // the drag leaves it before it snaps: shown where it stands, aiming at the pointer.
    void DragGroupTo(const CVector3& to) {
        M3DOMObject* group = Group();
        group->m_bRelative = 1;
        group->m_vPosRel = group->m_vPos;
        group->m_vTargetRel = to;
        group->m_fVelocity = 0.0f;
    }
};

// --- picking up -------------------------------------------------------------------------------

// The middle of three pipes snapped end to end, whose links count as whole elements' links.
TEST_F(HeldGroupTest, PickingUpCutsTheSnapLinksAndTheResetGivesThemBack) {
    LoadPlaced(PlacedAt(kPipe, -1.0f, 0.0f) + PlacedAt(kPipe, 0.0f, 0.0f) + PlacedAt(kPipe, 1.0f, 0.0f));
    RODALevel& level = Level();
    PlaceScene();
    M3DOMObject* left = ElementAt(level, 0);
    M3DOMObject* middle = ElementAt(level, 1);
    M3DOMObject* right = ElementAt(level, 2);
    level.m_nConnections += level.m_pElements->SnapConnectSubtrees(level.m_pElements);
    ConnectionPoint* middleStart = PointOf(middle, kPipeStartTag);
    ConnectionPoint* middleEnd = PointOf(middle, kPipeEndTag);
    ASSERT_EQ(middleStart->m_pPartner, PointOf(left, kPipeEndTag));
    ASSERT_EQ(middleEnd->m_pPartner, PointOf(right, kPipeStartTag));
    const int32_t links = level.m_nConnections;
    const CVector3 placed = middle->m_vPos;
    Cursor()->m_vPos = CVector3(0.25f, 0.5f, 0.0f);

    Controller().PickUpElement(middle);

    EXPECT_EQ(middle->GetParent(), Group());
    EXPECT_EQ(middle->m_bRelative, 1);
    // It stays where it stood, the group at the cursor.
    EXPECT_NEAR(middle->m_vPos.x, placed.x, kNear);
    EXPECT_NEAR(middle->m_vPos.y, placed.y, kNear);
    EXPECT_EQ(Group()->m_vPos.x, 0.25f);
    EXPECT_EQ(Group()->m_vPos.y, 0.5f);
    EXPECT_NEAR(middle->m_vPosRel.x, placed.x - 0.25f, kNear);
    EXPECT_NEAR(middle->m_vPosRel.y, placed.y - 0.5f, kNear);
    EXPECT_EQ(Controller().m_vPickPoint.x, 0.25f);
    EXPECT_EQ(Controller().m_vPickPoint.y, 0.5f);
    EXPECT_EQ(Controller().m_pMOGrabbed, middle);
    EXPECT_EQ(Controller().m_pMOPickSource, level.m_pElements);
    EXPECT_EQ(Controller().m_pMOGrabbedLooseEnd, nullptr);
    EXPECT_EQ(middleStart->m_pPartner, nullptr);
    EXPECT_EQ(middleEnd->m_pPartner, nullptr);
    EXPECT_EQ(level.m_nConnections, links - 4);

    Controller().ResetHeldGroup();
    level.ReleaseHeldElements();

    EXPECT_EQ(middle->GetParent(), level.m_pElements);
    EXPECT_EQ(middleStart->m_pPartner, PointOf(left, kPipeEndTag));
    EXPECT_EQ(middleEnd->m_pPartner, PointOf(right, kPipeStartTag));
    EXPECT_EQ(level.m_nConnections, links);
}

TEST_F(HeldGroupTest, NothingIsPickedUpWithoutAnElementOrUnderItself) {
    LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f));
    Controller().PickUpElement(nullptr);
    EXPECT_EQ(Group()->m_pList->m_nCount, 0);
    // The group cannot hang under itself.
    M3DOMObject* parent = Group()->GetParent();
    Controller().PickUpElement(parent);
    EXPECT_EQ(Group()->GetParent(), parent);
    EXPECT_EQ(Controller().m_pMOGrabbed, nullptr);
}

TEST_F(HeldGroupTest, RestoringPutsTheGroupBackAtThePickPoint) {
    LoadPlaced(PlacedAt(kBall, 1.0f, 1.0f));
    PlaceScene();
    M3DOMObject* ball = ElementAt(Level(), 0);
    PickUpAtElement(ball);
    const CVector3 placed = ball->m_vPos;
    Group()->m_vPos = CVector3(-2.0f, -1.0f, 0.0f);
    Group()->UpdateTransform(nullptr);

    Controller().RestoreHeldPosition();

    EXPECT_EQ(Group()->m_vPos.x, Controller().m_vPickPoint.x);
    EXPECT_EQ(Group()->m_vPos.y, Controller().m_vPickPoint.y);
    EXPECT_NEAR(ball->m_vPos.x, placed.x, kNear);
    EXPECT_NEAR(ball->m_vPos.y, placed.y, kNear);
}

// --- snapping ---------------------------------------------------------------------------------

struct SnapCase {
    const char* name;
    const char* element;
    bool heldSnaps;   // the held element's TAGSNAP
    float distance;   // between the held point and the placed one when dragged
    bool snaps;
};

class SnapHeldGroupTest : public HeldGroupTest, public ::testing::WithParamInterface<SnapCase> {};

// A placed element at the origin and one far away, picked up and dragged so that its point
// facing the placed one's lies the case's distance from it: the pipe's start to the other's
// end along x, the gears' axles along y.
TEST_P(SnapHeldGroupTest, SnapsToAFreeCounterpartWithinReach) {
    const SnapCase& c = GetParam();
    const bool pipes = std::string(c.element) == kPipe;
    // Gears snap face to face: the held one is turned round.
    LoadPlaced(PlacedAt(c.element, 0.0f, 0.0f) +
               PlacedAt(c.element, 3.0f, 2.0f, pipes ? std::vector<std::string>{} : std::vector<std::string>{kHalfTurnY}));
    M3DOMObject* placed = ElementAt(Level(), 0);
    M3DOMObject* held = ElementAt(Level(), 1);
    // Gears do not snap by their template: these do.
    placed->m_nTagSnap = 1;
    held->m_nTagSnap = c.heldSnaps ? 1 : 0;
    PlaceScene();
    PickUpAtElement(held);
    const ConnectionPoint* placedPoint = PointOf(placed, pipes ? kPipeEndTag : kGearTag);
    const ConnectionPoint* heldPoint = PointOf(held, pipes ? kPipeStartTag : kGearTag);
    ASSERT_NE(placedPoint, nullptr);
    ASSERT_NE(heldPoint, nullptr);
    // Where the held element's centre goes for its point to lie at the distance.
    const CVector3 centre = pipes ? CVector3(2.0f * kPipeHalfLength + c.distance, 0.0f, 0.0f)
                                  : CVector3(0.0f, c.distance, 0.0f);
    const CVector3 shown = Group()->m_vPos;
    DragGroupTo(CVector3(centre.x - held->m_vPosRel.x, centre.y - held->m_vPosRel.y, 0.0f));
    const CVector3 dragged = Group()->m_vTargetRel;

    const int result = Controller().SnapHeldGroup();

    EXPECT_EQ(result, c.snaps ? 1 : 0);
    EXPECT_EQ(Controller().m_bSnapped, c.snaps ? 1 : 0);
    if (c.snaps) {
        // The held point on the placed one, kept 0.004 back along its own direction.
        EXPECT_NEAR(heldPoint->m_vWorldPos.x, placedPoint->m_vWorldPos.x - kSnapGap * heldPoint->m_vWorldDir.x, kNear);
        EXPECT_NEAR(heldPoint->m_vWorldPos.y, placedPoint->m_vWorldPos.y - kSnapGap * heldPoint->m_vWorldDir.y, kNear);
        EXPECT_EQ(Group()->m_vTargetRel.x, Group()->m_vPosRel.x);
        EXPECT_EQ(Group()->m_vTargetRel.y, Group()->m_vPosRel.y);
    } else {
        // Tried where it was dragged, then on its way back to where it was shown.
        EXPECT_NEAR(Group()->m_vPosRel.x, dragged.x, kNear);
        EXPECT_NEAR(Group()->m_vPosRel.y, dragged.y, kNear);
        EXPECT_EQ(Group()->m_vTargetRel.x, shown.x);
        EXPECT_EQ(Group()->m_vTargetRel.y, shown.y);
        EXPECT_EQ(Group()->m_fVelocity, kGlideBackVelocity);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SnapHeldGroupTest,
    ::testing::Values(SnapCase{"PipeWithinReach", kPipe, true, 0.15f, true},
                      SnapCase{"PipeOutOfReach", kPipe, true, 0.21f, false},
                      SnapCase{"GearWithinReach", kGear, true, 0.15f, true},
                      SnapCase{"GearOutOfReach", kGear, true, 0.21f, false},
                      SnapCase{"PipeWithoutTagSnap", kPipe, false, 0.15f, false},
                      SnapCase{"GearWithoutTagSnap", kGear, false, 0.05f, false}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

static_assert(0.15f < kSnapReach && 0.21f > kSnapReach);

// --- letting go -------------------------------------------------------------------------------

// The zone the ball aims at and the first post, linked to the second, held and let go of.
class DropHeldElementsTest : public HeldGroupTest {
protected:
    void SetUp() override {
        HeldGroupTest::SetUp();
        if (HasFatalFailure())
            return;
        Load(LinkedExperiment());
        PlaceScene();
        RODALevel& level = Level();
        m_ball = ElementAt(level, kAimingBall);
        m_zone = ElementAt(level, kZone);
        m_postA = ElementAt(level, kPostA);
        m_postB = ElementAt(level, kPostB);
        ASSERT_EQ(m_ball->m_pTarget, m_zone);
        m_placed = level.m_pElements->m_pList->m_nCount;
        m_links = level.m_nConnections;
        PickUpAtElement(m_zone);
        PickUpAtElement(m_postA);
        ASSERT_EQ(Group()->m_pList->m_nCount, 2);
        // The menu open on the zone, as a delete from it leaves things.
        Controller().m_pMOHitLast = m_zone;
        Controller().HitMO = m_zone;
        Controller().m_pMOContextMenu->SetVisible(1);
    }

    void ExpectLetGo() {
        RODALevel& level = Level();
        EXPECT_EQ(Group()->m_pList->m_nCount, 0);
        EXPECT_EQ(level.m_pElements->m_pList->m_nCount, m_placed - 2);
        for (const M3DOMObject* element : ChildrenOf(level.m_pElements))
            EXPECT_TRUE(element != m_zone && element != m_postA);
        EXPECT_EQ(m_ball->m_pTarget, nullptr);
        EXPECT_EQ(m_ball->m_nConnectedTo, -1);
        for (const char* tag : kDrawnTags)
            EXPECT_EQ(PointOf(m_postB, tag)->m_pPartner, nullptr) << tag;
        EXPECT_EQ(level.m_nConnections, m_links - 2 * kLinkedLinks);
        EXPECT_EQ(Controller().m_pMOHitLast, nullptr);
        EXPECT_EQ(Controller().HitMO, nullptr);
        EXPECT_EQ(Controller().m_pMOContextMenu->m_bVisible, 0);
        EXPECT_EQ(Controller().m_nElementsPlaced, static_cast<int32_t>(level.CountPlayableElements()));
    }

    M3DOMObject* m_ball = nullptr;
    M3DOMObject* m_zone = nullptr;
    M3DOMObject* m_postA = nullptr;
    M3DOMObject* m_postB = nullptr;
    int m_placed = 0;
    int32_t m_links = 0;
};

// Deleted: nothing of them is left, neither in the level nor on its bar.
TEST_F(DropHeldElementsTest, TheEditorDeletesTheHeldElements) {
    Controller().m_bModeGame = 0;
    Controller().m_nElementsPlaced = -1;
    const std::vector<std::pair<std::string, int>> bar = EntriesOf(Level().m_pLevelBar);

    Controller().DropHeldElements();

    ExpectLetGo();
    EXPECT_EQ(EntriesOf(Level().m_pLevelBar), bar);
    EXPECT_EQ(Level().CountElementsNamed(kGoalZone, 0), 0u);
    EXPECT_EQ(Level().CountElementsNamed(kPost, 0), 1u);
}

// Back on the tidied bar, the post's links given back as their loose-end dummies.
TEST_F(DropHeldElementsTest, GameModePutsTheHeldElementsBackOnTheBar) {
    Controller().m_bModeGame = 1;
    Controller().m_nElementsPlaced = -1;

    Controller().DropHeldElements();

    ExpectLetGo();
    std::vector<std::pair<std::string, int>> bar = EntriesOf(Level().m_pLevelBar);
    std::sort(bar.begin(), bar.end());
    std::vector<std::pair<std::string, int>> expected = {
        {kBall, 2}, {kGoalZone, 1}, {kPost, 1}, {kBeltDummyTemplate, 1}, {kPowerPlugDummyTemplate, 1},
        {kRopeDummyTemplate, 1}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bar, expected);
}

}  // namespace

}  // namespace held_group_test
