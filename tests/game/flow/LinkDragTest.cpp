// A drawn link picked up by one end and dragged, its loose end following the pointer, the drag
// cancelled, links picked under the pointer, and the links stepped by the controller's fixed step.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/PointArray.h"
#include "engine/graphics/Polyline.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace link_drag_test {

namespace {

using namespace test_elements;

class LinkDragTest : public ExperimentTest {
protected:
    void SetUp() override {
        ExperimentTest::SetUp();
        if (!HasFatalFailure())
            Prepare();
    }
    // The linked posts loaded, a plug at each end of the cable, and the plug dummy held with
    // its two plugs shown. Again for each case: the load takes what was held into the old level.
    void Prepare() {
        Load(LinkedExperiment());
        for (int post : {kPostA, kPostB}) {
            M3DOMObject* element = ElementAt(Level(), post);
            PointOf(element, kPostCableTag)->m_pPlug = AddPlugNode(element, 0.0f);
        }
        M3DOMObject* selection = Controller().m_pMOSelection;
        m_pDummy = selection->m_pTree->CreateMO(kPowerPlugDummyTemplate);
        for (const char* part : {"plug_1", "plug_2", "coil"})
            M3DOMTree::Reparent(m_pDummy, selection->m_pTree->CreateMO(part));
        M3DOMTree::Reparent(selection, m_pDummy);
    }

    ConnectionPoint* CablePoint(int post) const { return PointOf(ElementAt(Level(), post), kPostCableTag); }
    int LinkCount() const { return Controller().m_pConnections->m_pList->m_nCount; }
    // The link's drawn path made the straight line from a to b.
    static void LayPath(CConnection* link, const CVector3& a, const CVector3& b) {
        CPointArray& points = link->m_pPath->m_Points;
        points.m_nCount = 0;
        const int first = points.AddPoints(2);
        points.m_pPoints[first] = a;
        points.m_pPoints[first + 1] = b;
    }

    M3DOMObject* m_pDummy = nullptr;
};

struct DetachCase {
    const char* name;
    int pickedPost;     // the end picked up
    int remainingPost;  // the end that stays, first afterwards
    int32_t endWord;
};

// Picked up by either end, the end that stays is the link's first, its radii with it.
TEST_F(LinkDragTest, DetachDraggedEndFromEitherEnd) {
    const DetachCase cases[] = {
        {"first", kPostA, kPostB, 1},
        {"second", kPostB, kPostA, 0},
    };
    for (const DetachCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pickedPost != kPostA)
            Prepare();
        RODALevel& level = Level();
        RODAGame& controller = Controller();
        ConnectionPoint* picked = CablePoint(c.pickedPost);
        ConnectionPoint* remaining = CablePoint(c.remainingPost);
        CConnection* link = picked->m_pLink;
        ASSERT_NE(link, nullptr);
        ASSERT_EQ(link->m_pEndA, CablePoint(kPostA));
        link->m_fRadiusA = 1.0f;
        link->m_fRadiusB = 2.0f;
        const float remainingRadius = c.remainingPost == kPostA ? 1.0f : 2.0f;
        const float pickedRadius = c.remainingPost == kPostA ? 2.0f : 1.0f;
        M3DOMObject* source = level.m_pLevelBar;

        EXPECT_EQ(controller.DetachDraggedEnd(source, picked), 1);

        EXPECT_EQ(controller.m_pDraggedLink, link);
        EXPECT_EQ(controller.m_bDraggedFirstEnd, c.endWord);
        EXPECT_EQ(link->m_pEndA, remaining);
        EXPECT_EQ(link->m_pEndB, nullptr);
        EXPECT_EQ(link->m_fRadiusA, remainingRadius);
        EXPECT_EQ(link->m_fRadiusB, pickedRadius);
        EXPECT_EQ(picked->m_pPartner, nullptr);
        EXPECT_EQ(remaining->m_pPartner, nullptr);
        EXPECT_EQ(picked->m_pLink, nullptr);
        EXPECT_EQ(remaining->m_pLink, link);
        EXPECT_EQ(level.m_nConnections, 2 * kLinkedLinks - 2);
        EXPECT_EQ(picked->m_pPlug, nullptr);
        EXPECT_EQ(CountChildrenNamed(picked->m_pO->m_pOwner, kPowerPlugTemplate), 0);
        EXPECT_NE(remaining->m_pPlug, nullptr);
        EXPECT_EQ(m_pDummy->GetChild(0)->m_bVisible, 0);
        EXPECT_EQ(m_pDummy->GetChild(1)->m_bVisible, 0);
        EXPECT_EQ(m_pDummy->GetChild(2)->m_bVisible, 1);
        EXPECT_EQ(controller.m_pMOPickSource, source);
        EXPECT_EQ(controller.m_bPendingPlug, 1);
        EXPECT_EQ(LinkCount(), kLinkedLinks);
    }
}

TEST_F(LinkDragTest, DetachDraggedEndNeedsAConnectorWithALink) {
    RODAGame& controller = Controller();
    EXPECT_EQ(controller.DetachDraggedEnd(nullptr, nullptr), 0);
    EXPECT_EQ(controller.DetachDraggedEnd(nullptr, PointOf(ElementAt(Level(), kPipeA), kPipeEndTag)), 0);
    EXPECT_EQ(controller.m_pDraggedLink, nullptr);
    EXPECT_EQ(Level().m_nConnections, 2 * kLinkedLinks);
}

// Cancelled, the link leaves the connector it hung from with its plug; a loose end that came
// from a dummy (no pick source) also lets go of what is held.
TEST_F(LinkDragTest, CancelDraggedLinkFreesTheLinkAndItsConnector) {
    for (bool withSource : {true, false}) {
        SCOPED_TRACE(withSource ? "with a pick source" : "without");
        if (!withSource)
            Prepare();
        RODALevel& level = Level();
        RODAGame& controller = Controller();
        M3DOMObject* source = withSource ? level.m_pLevelBar : nullptr;
        ASSERT_EQ(controller.DetachDraggedEnd(source, CablePoint(kPostB)), 1);
        CConnection* link = controller.m_pDraggedLink;
        controller.m_pMenuLink = link;
        controller.m_pHoveredLink = link;
        controller.m_bRubberBand = 1;
        controller.m_pMOGrabbed = m_pDummy;

        controller.CancelDraggedLink();

        EXPECT_EQ(controller.m_pDraggedLink, nullptr);
        EXPECT_EQ(controller.m_pMenuLink, nullptr);
        EXPECT_EQ(controller.m_pHoveredLink, nullptr);
        EXPECT_EQ(LinkCount(), kLinkedLinks - 1);
        EXPECT_EQ(CablePoint(kPostA)->m_pLink, nullptr);
        EXPECT_EQ(CablePoint(kPostA)->m_pPlug, nullptr);
        EXPECT_EQ(CountChildrenNamed(ElementAt(level, kPostA), kPowerPlugTemplate), 0);
        EXPECT_EQ(controller.m_pMOPickSource, withSource ? level.m_pLevelBar : level.m_pElements);
        EXPECT_EQ(controller.m_bRubberBand, withSource ? 1 : 0);
        EXPECT_EQ(controller.m_pMOGrabbed, withSource ? m_pDummy : nullptr);
        // Nothing left to cancel.
        controller.CancelDraggedLink();
        EXPECT_EQ(LinkCount(), kLinkedLinks - 1);
    }
}

float Distance(const CVector3& a, const CVector3& b) {
    CVector3 d;
    return a.Subtract(&d, b)->Length();
}

bool Near(const CVector3& a, const CVector3& b) {
    return Distance(a, b) < 1e-5f;
}

struct FollowCase {
    const char* name;
    const char* tag;
    int pickedPost;
};

// Each frame the dragged end follows the pointer: a rope straight from the connector that holds
// it to the pointer; a power cable from the plug's wire (the connector without one) to just
// behind the pointer, the other way round when it was picked up by its first end; a belt round
// its wheel to a small loose wheel beside the pointer.
TEST_F(LinkDragTest, TheDraggedEndFollowsThePointerByItsKind) {
    const FollowCase cases[] = {
        {"rope", kPostRopeTag, kPostB},  {"cable by its second end", kPostCableTag, kPostB},
        {"cable by its first end", kPostCableTag, kPostA}, {"belt", kPostBeltTag, kPostB},
    };
    const CVector3 pointer(0.7f, 0.4f, 0.0f);
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        RODAGame& controller = Controller();
        ASSERT_NE(controller.m_pMOCursor, nullptr);
        ConnectionPoint* picked = PointOf(ElementAt(Level(), c.pickedPost), c.tag);
        ASSERT_EQ(controller.DetachDraggedEnd(Level().m_pLevelBar, picked), 1);
        CConnection* link = controller.m_pDraggedLink;
        const ConnectionPoint* holder = link->m_pEndA;
        controller.m_pMOCursor->m_vPos = pointer;

        controller.FollowDraggedLooseEnd();

        const CPointArray& path = link->m_pPath->m_Points;
        if (c.tag == kPostRopeTag) {
            ASSERT_EQ(path.m_nCount, 2);
            EXPECT_TRUE(Near(path.m_pPoints[0], holder->m_vWorldPos));
            EXPECT_TRUE(Near(path.m_pPoints[1], pointer));
        } else if (c.tag == kPostCableTag) {
            const CRopeSim* cable = link->GetRopeSim();
            ASSERT_NE(cable, nullptr);
            const auto* plug = static_cast<const M3DOMObject*>(holder->m_pPlug);
            const ConnectionPoint* wire = plug ? plug->FindTag("Wire") : nullptr;
            const CVector3 fixed = wire ? wire->m_vWorldPos : holder->m_vWorldPos;
            const CVector3 loose(pointer.x, pointer.y, pointer.z + 0.1f);
            const bool swapped = controller.m_bDraggedFirstEnd != 0;
            EXPECT_EQ(swapped, c.pickedPost == kPostA);
            EXPECT_TRUE(Near(cable->m_vStart, swapped ? loose : fixed));
            EXPECT_TRUE(Near(cable->m_vEnd, swapped ? fixed : loose));
        } else {
            // The loose wheel's centre is offset from the pointer; the path runs round it.
            const CVector3 wheel(pointer.x - 0.3f, pointer.y - 0.2f, pointer.z + 0.1f);
            ASSERT_GT(path.m_nCount, 2);
            float nearest = 1e9f;
            for (int i = 0; i < path.m_nCount; ++i)
                nearest = std::min(nearest, Distance(path.m_pPoints[i], wheel));
            EXPECT_NEAR(nearest, CConnectionList::kLooseEndRadius, 1e-3f);
        }
    }
}

// The start key while a loose end is dragged with one element held: the drag ends first, the
// link with it, then the run starts with nothing held.
TEST_F(LinkDragTest, TheStartKeyDropsTheDraggedEndBeforeTheRun) {
    for (const int game : {0, 1}) {
        SCOPED_TRACE(game ? "game mode" : "editor");
        Prepare();
        RODAGame& controller = Controller();
        controller.m_bModeGame = game;
        ASSERT_EQ(controller.m_pMOSelection->m_pList->m_nCount, 1);
        ASSERT_EQ(controller.DetachDraggedEnd(Level().m_pLevelBar, CablePoint(kPostB)), 1);
        controller.m_pMenuLink = controller.m_pDraggedLink;

        controller.StartStopByKey();

        EXPECT_EQ(controller.m_pDraggedLink, nullptr);
        EXPECT_EQ(controller.m_pMenuLink, nullptr);
        EXPECT_EQ(controller.m_bPendingPlug, 0);
        EXPECT_EQ(LinkCount(), kLinkedLinks - 1);
        EXPECT_EQ(CablePoint(kPostA)->m_pLink, nullptr);
        EXPECT_EQ(controller.m_pMOSelection->m_pList->m_nCount, 0);
        EXPECT_EQ(Level().m_bRunning, 1u);
        controller.StartStopByKey();
        EXPECT_EQ(Level().m_bRunning, 0u);
    }
}

// The link hangs from a connector of the old level: a load ends the drag before it goes.
TEST_F(LinkDragTest, ALoadEndsTheDragOfALinkOfTheOldLevel) {
    ASSERT_EQ(Controller().DetachDraggedEnd(Level().m_pElements, CablePoint(kPostB)), 1);
    Load(LinkedExperiment());
    EXPECT_EQ(Controller().m_pDraggedLink, nullptr);
    EXPECT_EQ(LinkCount(), kLinkedLinks);
    EXPECT_EQ(Level().m_nConnections, 2 * kLinkedLinks);
}

// The reach is a squared distance: 0.070 from a path picks it, 0.071 does not; of two links
// within reach the nearer wins.
TEST_F(LinkDragTest, PickLinkTakesTheNearestPathWithinReach) {
    RODALevel& level = Level();
    CConnection* belt = PointOf(ElementAt(level, kPostA), kPostBeltTag)->m_pLink;
    CConnection* cable = CablePoint(kPostA)->m_pLink;
    CConnection* rope = PointOf(ElementAt(level, kPostA), kPostRopeTag)->m_pLink;
    LayPath(belt, CVector3(0.0f, 0.0f, 0.0f), CVector3(1.0f, 0.0f, 0.0f));
    LayPath(cable, CVector3(0.0f, 0.1f, 0.0f), CVector3(1.0f, 0.1f, 0.0f));
    LayPath(rope, CVector3(0.0f, 5.0f, 0.0f), CVector3(1.0f, 5.0f, 0.0f));
    const struct {
        float y;
        CConnection* picked;
    } cases[] = {
        {-0.070f, belt}, {-0.071f, nullptr}, {0.04f, belt}, {0.06f, cable}, {0.170f, cable}, {0.171f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(level.PickLink(CVector3(0.5f, c.y, 0.0f)), c.picked);
    }
}

// The fixed step brings the links' paths up to date: the list's cables while their ends are
// set, and the cable whose loose end is dragged.
TEST_F(LinkDragTest, TheFixedStepStepsTheLinksAndTheDraggedCable) {
    for (bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "dragged" : "hanging");
        if (dragged) {
            ASSERT_EQ(Controller().DetachDraggedEnd(nullptr, CablePoint(kPostB)), 1);
        }
        CConnection* cable = CablePoint(kPostA)->m_pLink;
        cable->m_pPath->m_Points.m_nCount = 0;
        Controller().m_bStartScreen = 0;
        m_game->m_fStepTime = 0.01;
        Controller().Step();
        EXPECT_GT(cable->m_pPath->m_Points.m_nCount, 2);
    }
}

}  // namespace

}  // namespace link_drag_test
