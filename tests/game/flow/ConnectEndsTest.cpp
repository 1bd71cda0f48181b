// Links drawn by hand between posts built in code: a loose end's dummy held at the pointer, a
// link started at a connector, its loose end plugged in or refused, and a loose end from the
// level bar using up its bar item.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/PointArray.h"
#include "engine/graphics/Polyline.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/game/flow/ExperimentFixture.h"
#include "tests/support/TestElements.h"

namespace connect_ends_test {

namespace {

using namespace test_elements;

constexpr char kPostModel[] = "MODEL_TEST_POST";
// The posts' wheels.
constexpr float kRadiusA = 0.3f;
constexpr float kRadiusB = 0.2f;
constexpr float kNear = 1e-4f;

class ConnectEndsTest : public ElementActionTest {
protected:
    void SetUp() override {
        ElementActionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The sounds as the application's start-up loads them, and on.
        ASSERT_EQ(m_game->InitSound(), 1);
        m_game->m_pSoundHandler->m_nSoundEnabled = 1;
        // Apart in both x and y, so that a swap of the ends shows.
        m_pA = Post(-1.0f, 0.5f, kRadiusA, 2);
        m_pB = Post(1.0f, -0.5f, kRadiusB);
        m_pC = Post(0.0f, 1.5f, kRadiusB);
        // The plug dummy held, its two plugs shown.
        M3DOMObject* hand = Controller().m_pMOSelection;
        m_pDummy = Tree()->CreateMO(kPowerPlugDummyTemplate);
        for (const char* part : {"plug_1", "plug_2", "coil"})
            M3DOMTree::Reparent(m_pDummy, Tree()->CreateMO(part));
        M3DOMTree::Reparent(hand, m_pDummy);
        Controller().m_pMOCursor->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
        Tree()->UpdateTransforms(nullptr);
    }

    // A post of `objects` objects, each with a point of every drawn kind, its wheel's radius
    // as VALF.
    M3DOMObject* Post(float x, float y, float radius, int objects = 1) {
        M3DOMObject* post = Build(kPost, 0, 0, objects, 0, kPostModel);
        post->m_fValF = radius;
        post->m_vPos = CVector3(x, y, 0.0f);
        post->ResetMoveTarget();
        Tree()->PlaceSubtree(post);
        return post;
    }
    static ConnectionPoint* Point(const M3DOMObject* post, int kind, int n = 0) { return post->GetConnection(kind, n); }
    // A new link of the kind dragged out of post's point.
    CConnection* DragFrom(M3DOMObject* post, int kind, int n = 0) {
        EXPECT_EQ(Controller().ClickConnector(post, Point(post, kind, n)), 0);
        return Controller().m_pDraggedLink;
    }
    int PlugVoices() const {
        const CScriptSound* sound = m_game->m_pSoundHandler->Find("SOUND_FX_CABLE_PLUG");
        return sound ? static_cast<int>(sound->m_Voices.size()) : -1;
    }
    M3DOMObject* Template(const char* name) const { return m_game->m_pWorld->m_pTemplateTree->FindByName(name); }

    M3DOMObject* m_pA = nullptr;
    M3DOMObject* m_pB = nullptr;
    M3DOMObject* m_pC = nullptr;
    M3DOMObject* m_pDummy = nullptr;
};

struct RefusalCase {
    const char* name;
    int kind;
};

// Refused, the dragged link stays dragged and nothing is linked or counted.
TEST_F(ConnectEndsTest, ConnectEndsRefusesAndChangesNothing) {
    const RefusalCase cases[] = {
        {"other kind", kConnectionCable}, {"the start itself", kConnectionCable}, {"same element", kConnectionCable},
        {"occupied", kConnectionCable},   {"overlap", kConnectionCable},          {"belt unhovered", kConnectionBelt},
    };
    RODAGame& controller = Controller();
    ASSERT_NE(controller.m_pShaderSelectionInvalid, nullptr);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CConnection* link = DragFrom(m_pA, c.kind);
        ASSERT_NE(link, nullptr);
        const std::string name = c.name;
        ConnectionPoint* target = Point(m_pB, c.kind);
        if (name == "other kind")
            target = Point(m_pB, kConnectionRope);
        else if (name == "the start itself")
            target = link->m_pEndA;
        else if (name == "same element")
            target = Point(m_pA, c.kind, 1);
        else if (name == "occupied")
            target->m_pLink = link;
        else if (name == "overlap")
            controller.m_pShaderSelection = controller.m_pShaderSelectionInvalid;
        // The start holds its own link; an occupied point keeps its one.
        CConnection* const occupant = target->m_pLink;
        controller.HitMO = nullptr;
        const int32_t connections = Level().m_nConnections;

        EXPECT_EQ(controller.ConnectEnds(target), 0);

        EXPECT_EQ(controller.m_pDraggedLink, link);
        EXPECT_EQ(link->m_pEndB, nullptr);
        EXPECT_EQ(Level().m_nConnections, connections);
        EXPECT_EQ(link->m_pEndA->m_pPartner, nullptr);
        EXPECT_EQ(target->m_pLink, occupant);
        EXPECT_EQ(target->m_pPartner, nullptr);
        if (target != link->m_pEndA)
            target->m_pLink = nullptr;
        controller.m_pShaderSelection = nullptr;
        controller.CancelDraggedLink();
    }
}

// Plugged in, each kind links the two points both ways and ends the drag; a cable's plug stands
// at the target, mirrored with a flipped element, and is heard; a belt goes round the hovered
// post's wheel.
TEST_F(ConnectEndsTest, ConnectEndsLinksEachKind) {
    const struct {
        const char* name;
        int kind;
        bool flipped;
    } cases[] = {
        {"cable", kConnectionCable, false}, {"flipped cable", kConnectionCable, true},
        {"rope", kConnectionRope, false},   {"belt", kConnectionBelt, false},
    };
    RODAGame& controller = Controller();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* target = c.flipped ? m_pC : m_pB;
        if (c.flipped) {
            target->SetScale(-1.0f, 1.0f, 1.0f, 1);
            Tree()->PlaceSubtree(target);
        }
        // The flipped cable hangs from the first post's other cable point.
        const int from = c.flipped ? 1 : 0;
        CConnection* link = DragFrom(m_pA, c.kind, from);
        ASSERT_NE(link, nullptr);
        ConnectionPoint* start = Point(m_pA, c.kind, from);
        ConnectionPoint* end = Point(target, c.kind);
        controller.HitMO = c.kind == kConnectionBelt ? target : nullptr;
        const int32_t connections = Level().m_nConnections;
        const int voices = PlugVoices();

        EXPECT_EQ(controller.ConnectEnds(c.kind == kConnectionBelt ? nullptr : end), 1);

        EXPECT_EQ(controller.m_pDraggedLink, nullptr);
        EXPECT_EQ(start->m_pPartner, end);
        EXPECT_EQ(end->m_pPartner, start);
        EXPECT_EQ(end->m_pLink, link);
        EXPECT_EQ(link->m_pEndA, start);
        EXPECT_EQ(link->m_pEndB, end);
        EXPECT_EQ(Level().m_nConnections, connections + 2);
        EXPECT_EQ(m_pDummy->GetChild(0)->m_bVisible, 1);
        EXPECT_EQ(m_pDummy->GetChild(1)->m_bVisible, 1);
        if (c.kind == kConnectionCable) {
            auto* plug = static_cast<M3DOMObject*>(end->m_pPlug);
            ASSERT_NE(plug, nullptr);
            EXPECT_STREQ(plug->m_szName, kPowerPlugTemplate);
            EXPECT_EQ(plug->GetParent(), target);
            EXPECT_NEAR(plug->m_vPos.x, end->m_vWorldPos.x, kNear);
            EXPECT_NEAR(plug->m_vPos.y, end->m_vWorldPos.y, kNear);
            EXPECT_EQ(plug->m_vScale.x, c.flipped ? -1.0f : 1.0f);
            EXPECT_GT(PlugVoices(), voices);
        }
        if (c.kind == kConnectionBelt) {
            EXPECT_EQ(link->m_fRadiusB, kRadiusB);
            EXPECT_EQ(link->m_pPath->m_Points.m_nCount, 32);
        }
    }
}

// A cable picked up by its first end and plugged in elsewhere has its ends change places back,
// so that its first end is where the cable starts.
TEST_F(ConnectEndsTest, ConnectEndsSwapsTheEndsOfACableStartedFromTheOtherEnd) {
    RODAGame& controller = Controller();
    CConnection* link = DragFrom(m_pA, kConnectionCable);
    ASSERT_EQ(controller.ConnectEnds(Point(m_pB, kConnectionCable)), 1);
    ASSERT_EQ(controller.DetachDraggedEnd(m_pA, Point(m_pA, kConnectionCable)), 1);
    ASSERT_EQ(link->m_pEndA, Point(m_pB, kConnectionCable));

    EXPECT_EQ(controller.ConnectEnds(Point(m_pC, kConnectionCable)), 1);

    EXPECT_EQ(link->m_pEndA, Point(m_pC, kConnectionCable));
    EXPECT_EQ(link->m_pEndB, Point(m_pB, kConnectionCable));
}

// A loose end taken off a connector takes the links of what is held with it once plugged in.
TEST_F(ConnectEndsTest, APendingPlugLetsTheHeldLinksGo) {
    RODAGame& controller = Controller();
    M3DOMObject* held = Build(kBall, kBallType, 0);
    M3DOMObject* aiming = Build(kBall, kBallType, 0);
    aiming->m_pTarget = held;
    M3DOMTree::Reparent(controller.m_pMOSelection, held);
    DragFrom(m_pA, kConnectionRope);
    controller.m_bPendingPlug = 1;

    EXPECT_EQ(controller.ConnectEnds(Point(m_pB, kConnectionRope)), 1);

    EXPECT_EQ(aiming->m_pTarget, nullptr);
}

// A new cable hangs from its connector with its plug, the held plug hidden; a belt rings its
// connector alone.
TEST_F(ConnectEndsTest, ClickConnectorStartsALinkAtAFreeConnector) {
    RODAGame& controller = Controller();
    ConnectionPoint* connector = Point(m_pA, kConnectionCable);
    const int voices = PlugVoices();

    CConnection* cable = DragFrom(m_pA, kConnectionCable);

    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(connector->m_pLink, cable);
    EXPECT_EQ(cable->m_pEndA, connector);
    auto* plug = static_cast<M3DOMObject*>(connector->m_pPlug);
    ASSERT_NE(plug, nullptr);
    EXPECT_STREQ(plug->m_szName, kPowerPlugTemplate);
    EXPECT_EQ(plug->GetParent(), m_pA);
    EXPECT_GT(PlugVoices(), voices);
    EXPECT_EQ(m_pDummy->GetChild(0)->m_bVisible, 0);
    EXPECT_EQ(m_pDummy->GetChild(1)->m_bVisible, 0);
    EXPECT_EQ(m_pDummy->GetChild(2)->m_bVisible, 1);
    const CPointArray& points = cable->m_pPath->m_Points;
    ASSERT_GT(points.m_nCount, 2);
    float lowest = points.m_pPoints[0].y;
    for (int i = 0; i < points.m_nCount; ++i) {
        const CVector3& p = points.m_pPoints[i];
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        lowest = std::fmin(lowest, p.y);
    }
    EXPECT_LT(lowest, connector->m_vWorldPos.y - 0.1f) << "sags";
    controller.CancelDraggedLink();

    CConnection* belt = DragFrom(m_pA, kConnectionBelt);
    ASSERT_NE(belt, nullptr);
    EXPECT_EQ(belt->m_pPath->m_Points.m_nCount, 32);
    EXPECT_EQ(Point(m_pA, kConnectionBelt)->m_pLink, belt);
}

// A static hovered element takes no click; an occupied connector is picked up by that end.
TEST_F(ConnectEndsTest, ClickConnectorRefusesAStaticHoverAndHandsOverAnOccupiedConnector) {
    RODAGame& controller = Controller();
    controller.HitMO = m_pB;
    m_pB->GetO(0)->m_fValue = 0.0f;
    EXPECT_EQ(controller.ClickConnector(m_pA, Point(m_pA, kConnectionRope)), 0);
    EXPECT_EQ(controller.m_pDraggedLink, nullptr);
    EXPECT_EQ(Point(m_pA, kConnectionRope)->m_pLink, nullptr);
    controller.HitMO = nullptr;

    CConnection* rope = DragFrom(m_pA, kConnectionRope);
    ASSERT_EQ(controller.ConnectEnds(Point(m_pB, kConnectionRope)), 1);

    EXPECT_EQ(controller.ClickConnector(m_pB, Point(m_pB, kConnectionRope)), 1);

    EXPECT_EQ(controller.m_pDraggedLink, rope);
    EXPECT_EQ(rope->m_pEndB, nullptr);
    EXPECT_EQ(controller.m_pMOPickSource, m_pB);
}

// A cable from the level bar's plug dummy, plugged in, is placed and uses up one of the item;
// the last one leaves the bar.
TEST_F(ConnectEndsTest, ALooseEndFromTheLevelBarUsesUpItsItem) {
    RODAGame& controller = Controller();
    RODALevel& level = Level();
    const struct {
        int32_t count;
        int fromPoint;  // of the first post
        M3DOMObject* to;
    } cases[] = {{2, 0, m_pB}, {1, 1, m_pC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        level.PutInLevelBar(Template(kPowerPlugDummyTemplate));
        M3DOMObject* item = level.m_pLevelBar->FindByName(kPowerPlugDummyTemplate, 0);
        ASSERT_NE(item, nullptr);
        item->m_nCount = c.count;
        ASSERT_NE(controller.StartConnection(item, level.m_pLevelBar), nullptr);
        CConnection* link = DragFrom(m_pA, kConnectionCable, c.fromPoint);
        ASSERT_NE(link, nullptr);

        EXPECT_EQ(controller.ClickConnector(c.to, Point(c.to, kConnectionCable)), 0);

        EXPECT_EQ(controller.m_pDraggedLink, nullptr);
        EXPECT_EQ(link->m_pEndB, Point(c.to, kConnectionCable));
        EXPECT_EQ(link->m_nValue, 1);
        if (c.count == 2) {
            EXPECT_EQ(item->m_nCount, 1);
            EXPECT_EQ(item->GetParent(), level.m_pLevelBar);
        } else {
            EXPECT_EQ(level.m_pLevelBar->FindByName(kPowerPlugDummyTemplate, 0), nullptr);
        }
    }
}

struct StartCase {
    const char* dummy;
    CVector3 offset;
};

// The loose end's dummy is held at its row's place from the pointer instead of what was held.
TEST_F(ConnectEndsTest, StartConnectionHoldsTheDummyAtItsPlace) {
    const StartCase cases[] = {
        {kBeltDummyTemplate, CVector3(0.3f, 0.2f, -0.1f)},
        {kPowerPlugDummyTemplate, CVector3(0.0f, 0.0f, -0.25f)},
        {kRopeDummyTemplate, CVector3(0.0f, 0.0f, -0.1f)},
        {kFuzeDummyTemplate, CVector3(0.0f, -0.25f, -0.1f)},
    };
    RODAGame& controller = Controller();
    M3DOMObject* hand = controller.m_pMOSelection;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.dummy);
        M3DOMObject* held = Build(kBall, kBallType, 0);
        Hold(held);
        M3DOMObject* dummy = Template(c.dummy);
        ASSERT_NE(dummy, nullptr);
        controller.m_bPendingPlug = 1;

        M3DOMObject* end = controller.StartConnection(dummy, Level().m_pLevelBar);

        ASSERT_NE(end, nullptr);
        EXPECT_EQ(held->GetParent(), Level().m_pElements) << "let go of";
        EXPECT_EQ(end->GetParent(), hand);
        EXPECT_EQ(hand->m_pList->m_nCount, 1);
        EXPECT_STREQ(end->m_szName, c.dummy);
        EXPECT_EQ(end->m_vPosRel.x, c.offset.x);
        EXPECT_EQ(end->m_vPosRel.y, c.offset.y);
        EXPECT_EQ(end->m_vPosRel.z, c.offset.z);
        EXPECT_EQ(end->m_bRelative, 1);
        EXPECT_EQ(end->m_bVisible, 1);
        for (int i = 0; C3DObject* o = end->GetO(i); ++i)
            EXPECT_EQ(o->m_bHit, 0) << i;
        EXPECT_EQ(end->m_nCount, 1);
        EXPECT_EQ(controller.m_pMOPickSource, Level().m_pLevelBar);
        EXPECT_EQ(controller.m_pMOGrabbedLooseEnd, dummy);
        EXPECT_EQ(controller.m_bPendingPlug, 0);
        controller.DropHeldElements();
    }
}

TEST_F(ConnectEndsTest, StartConnectionWithoutATemplateHoldsNothingNew) {
    RODAGame& controller = Controller();
    M3DOMObject* held = Build(kBall, kBallType, 0);
    Hold(held);
    EXPECT_EQ(controller.StartConnection(nullptr, Level().m_pLevelBar), nullptr);
    EXPECT_EQ(held->GetParent(), controller.m_pMOSelection);
}

}  // namespace

}  // namespace connect_ends_test
