// The press on the board: a linked cable end taken off its connector, an element picked up away
// from its connectors, an inert node ignored, new elements placed within the limits or dropped on
// the palette's desk, and placed elements added to or taken out of the held group with Ctrl or
// made the held elements' target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/ui/Captions.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/ScanCodes.h"
#include "tests/support/TestElements.h"
#include "winapi/window/WindowTestHooks.h"

namespace place_element_test {

namespace {

using namespace test_elements;

constexpr float kNear = 1e-4f;

class PlaceElementTest : public ElementActionTest {
protected:
    void SetUp() override {
        ElementActionTest::SetUp();
        if (HasFatalFailure())
            return;
        winapi::ForceActiveWindow(1);
        Controller().m_bStartScreen = 0;
    }
    void TearDown() override {
        SetCtrl(false);
        winapi::ForceActiveWindow(-1);
        ElementActionTest::TearDown();
    }
    // Ctrl held or let go of, as the input device reads it in a frame.
    void SetCtrl(bool down) {
        if (!m_game || !m_game->m_pInputDevice)
            return;
        winapi::InjectKey(SdlScancodeOf(RODAGame::kCtrlKey), down);
        PumpMessages();
        m_dInputTime += 0.1;
        m_game->m_pInputDevice->Update(m_dInputTime);
    }
    // The pointer on element, at (dx, dy) from it.
    void PointAt(M3DOMObject* element, float dx = 0.0f, float dy = 0.0f) {
        RODAGame& controller = Controller();
        controller.m_pMOCursor->m_vPos =
            element ? CVector3(element->m_vPos.x + dx, element->m_vPos.y + dy, 0.0f) : CVector3(0.0f, 0.0f, 0.0f);
        controller.HitMO = element;
        controller.HitSubMO = element;
    }
    M3DOMObject* PlacedAt(const char* name, int32_t type, float x, float y, const char* model = nullptr) {
        return PlaceAt(Build(name, type, 0, 1, 0, model), x, y);
    }
    // A copy of name held new from the palette at x, y.
    M3DOMObject* HoldCopy(const char* name, float x, float y) {
        return HoldNew(name, Controller().m_pMOElementBars, x, y);
    }
    int Held() const { return Controller().m_pMOSelection->m_pList->m_nCount; }
    int Placed() const { return Level().m_pElements->m_pList->m_nCount; }

    double m_dInputTime = 0.0;
};

TEST_F(PlaceElementTest, APressAwayFromTheConnectorsPicksTheElementUp) {
    M3DOMObject* post = PlacedAt(kPost, 0, 1.0f, 1.0f, "MODEL_TEST_POST");
    PointAt(post, 0.08f, 0.0f);
    // Near the wheel: a point with no link is no reason to leave the element.
    Controller().PlaceElement(0);
    EXPECT_EQ(post->GetParent(), Controller().m_pMOSelection);
    EXPECT_EQ(Controller().m_pMOPickSource, Level().m_pElements);
    EXPECT_EQ(Controller().m_pMOGrabbed, post);
    EXPECT_EQ(Controller().m_pDraggedLink, nullptr);
}

// A node of class -1 above the element makes the press do nothing.
TEST_F(PlaceElementTest, AnElementInAnInertNodeIgnoresThePress) {
    M3DOMObject* ball = PlacedAt(kBall, kBallType, 1.0f, 1.0f);
    Level().m_pElements->m_nBKS = -1;
    PointAt(ball);
    Controller().PlaceElement(0);
    Level().m_pElements->m_nBKS = M3DOMObject::kWholeElementBKS;
    EXPECT_EQ(ball->GetParent(), Level().m_pElements);
    EXPECT_EQ(Held(), 0);
}

// A press on a cable point with a link takes the link's end off it: the link dragged, the plug
// dummy held with its plug shown, the plug pending.
TEST_F(PlaceElementTest, APressOnALinkedCableEndTakesTheEnd) {
    Load(LinkedExperiment(true));
    RODAGame& controller = Controller();
    controller.m_bStartScreen = 0;
    M3DOMObject* post = ElementAt(Level(), kPostB);
    ConnectionPoint* cable = PointOf(post, kPostCableTag);
    ASSERT_NE(cable, nullptr);
    ASSERT_NE(cable->m_pLink, nullptr);
    ASSERT_NE(cable->m_pPartner, nullptr);
    ASSERT_EQ(cable->m_fValue2, 0.0f);
    CConnection* link = cable->m_pLink;
    // The connector click refuses a post whose first object is static.
    post->GetO(0)->m_fValue = 1.0f;
    // The palette's plug dummy: its coil and its plug.
    M3DOMObject* dummy = controller.m_pMOElementBars->FindByName(kPowerPlugDummyTemplate, 0);
    if (!dummy) {
        dummy = Tree()->CreateMO(kPowerPlugDummyTemplate);
        for (const char* part : {"coil", "plug"})
            M3DOMTree::Reparent(dummy, Tree()->CreateMO(part));
        M3DOMTree::Reparent(controller.m_pMOElementBars, dummy);
    }
    controller.HitMO = post;
    controller.HitSubMO = post;
    controller.m_pMOCursor->m_vPos = cable->m_vWorldPos;

    controller.PlaceElement(0);

    EXPECT_EQ(controller.m_pDraggedLink, link);
    EXPECT_EQ(cable->m_pLink, nullptr);
    EXPECT_EQ(controller.m_bPendingPlug, 1);
    ASSERT_EQ(Held(), 1);
    M3DOMObject* held = controller.m_pMOSelection->GetChild(0);
    EXPECT_STREQ(held->m_szName, kPowerPlugDummyTemplate);
    EXPECT_EQ(held->GetChild(0)->m_bVisible, 0);
    EXPECT_EQ(held->GetChild(1)->m_bVisible, 1);
    EXPECT_EQ(controller.m_pMOPickSource, controller.m_pMOElementBars);
    controller.CancelDraggedLink();
}

// A new element refused by the limits stays held and nothing else changes; a zone is taken
// while fewer than 20 exist.
TEST_F(PlaceElementTest, ARefusedDropLeavesTheElementHeld) {
    M3DOMObject* plank = PlacedAt(kPlank, kPlankType, 2.0f, 2.0f, kPlankModel);
    plank->m_nCount = 50;
    M3DOMObject* held = HoldCopy(kBall, -1.0f, -1.0f);
    const int placed = Placed();

    Controller().PlaceElement(0);

    EXPECT_EQ(Placed(), placed);
    EXPECT_EQ(held->GetParent(), Controller().m_pMOSelection);
    EXPECT_EQ(Controller().m_pMOPickSource, Controller().m_pMOElementBars);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), std::string(TextOf(Controller().m_StringTable, "no_more_elements")));

    Level().RemoveElement(Controller().m_pMOSelection, held);
    HoldCopy("tmo_zone", -1.0f, -1.0f);
    Controller().PlaceElement(0);
    EXPECT_EQ(Placed(), placed + 1);
    EXPECT_EQ(Level().CountElementsNamed("tmo_zone", 0), 1u);
}

// Touching the palette's desk, the press is replayed as a cancel, which drops the new element,
// and a plain press, which takes the element under the pointer.
TEST_F(PlaceElementTest, OnThePaletteDeskThePressIsReplayed) {
    RODAGame& controller = Controller();
    M3DOMObject* desk = PlaceAt(Build("test_desk", 0, 0, 1, 0, kPlankModel), -1.0f, -1.0f);
    M3DOMTree::Reparent(Tree()->m_pRoot, desk);
    M3DOMObject* pult = controller.m_pMOBarsPult;
    controller.m_pMOBarsPult = desk;
    M3DOMObject* ball = PlacedAt(kBall, kBallType, 1.0f, 1.0f);
    HoldCopy(kBall, -1.0f, -1.0f);
    const int placed = Placed();
    controller.HitMO = ball;
    controller.HitSubMO = ball;

    controller.PlaceElement(0);

    controller.m_pMOBarsPult = pult;
    Tree()->m_pRoot->RemoveChild(desk, 1);
    EXPECT_EQ(Placed(), placed - 1);
    ASSERT_EQ(Held(), 1);
    EXPECT_EQ(controller.m_pMOSelection->GetChild(0), ball);
    EXPECT_EQ(controller.m_pMOPickSource, Level().m_pElements);
}

// Ctrl adds a placed element to the held group and takes a held one out of it.
TEST_F(PlaceElementTest, CtrlAddsToTheHeldGroupAndTakesOut) {
    RODAGame& controller = Controller();
    M3DOMObject* first = PlacedAt(kBall, kBallType, -1.0f, 1.0f);
    M3DOMObject* second = PlacedAt(kBall, kBallType, 1.0f, 1.0f);
    PointAt(first);
    controller.PlaceElement(0);
    ASSERT_EQ(first->GetParent(), controller.m_pMOSelection);

    SetCtrl(true);
    ASSERT_TRUE(controller.IsCtrlDown());
    PointAt(second);
    controller.PlaceElement(0);
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(second->GetParent(), controller.m_pMOSelection);
    EXPECT_NEAR(second->m_vPos.x, 1.0f, kNear);

    PointAt(first);
    controller.PlaceElement(0);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(first->GetParent(), Level().m_pElements);
    EXPECT_NEAR(first->m_vPos.x, -1.0f, kNear);
    EXPECT_NEAR(first->m_vPos.y, 1.0f, kNear);

    // Without Ctrl a placed element alone becomes the held group.
    SetCtrl(false);
    controller.PlaceElement(0);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(first->GetParent(), controller.m_pMOSelection);
    EXPECT_EQ(second->GetParent(), Level().m_pElements);
}

// While picking a target, the press makes the element under the pointer every held element's
// target: its lock and its own target cleared, and the picking ends.
TEST_F(PlaceElementTest, TargetPickingSetsTheTargetOfEveryHeldElement) {
    RODAGame& controller = Controller();
    M3DOMObject* first = PlacedAt(kBall, kBallType, -1.0f, 1.0f);
    M3DOMObject* second = PlacedAt(kBall, kBallType, 0.0f, 1.0f);
    M3DOMObject* zone = PlacedAt(kGoalZone, kGoalZoneType, 2.0f, -1.0f);
    zone->m_nUnlocked = 1;
    zone->m_pTarget = first;
    zone->m_nConnectedTo = 0;
    PointAt(first);
    controller.PlaceElement(0);
    SetCtrl(true);
    PointAt(second);
    controller.PlaceElement(0);
    SetCtrl(false);
    ASSERT_EQ(Held(), 2);

    controller.m_bPickingTarget = 1;
    PointAt(zone);
    controller.PlaceElement(0);

    EXPECT_EQ(first->m_pTarget, zone);
    EXPECT_EQ(second->m_pTarget, zone);
    EXPECT_EQ(zone->m_nUnlocked, 0);
    EXPECT_EQ(zone->m_pTarget, nullptr);
    EXPECT_EQ(zone->m_nConnectedTo, -1);
    EXPECT_EQ(controller.m_bPickingTarget, 0);
    EXPECT_EQ(Held(), 2);
}

// Two new elements on the desk: the cancel lets go of one held element only, so the press is
// not replayed and both stay held.
TEST_F(PlaceElementTest, OnTheDeskTwoNewElementsStayHeld) {
    RODAGame& controller = Controller();
    M3DOMObject* desk = PlaceAt(Build("test_desk", 0, 0, 1, 0, kPlankModel), -1.0f, -1.0f);
    M3DOMTree::Reparent(Tree()->m_pRoot, desk);
    M3DOMObject* pult = controller.m_pMOBarsPult;
    controller.m_pMOBarsPult = desk;
    HoldCopy(kBall, -1.0f, -1.0f);
    HoldCopy(kBall, -1.2f, -1.0f);
    const int placed = Placed();

    controller.PlaceElement(0);

    controller.m_pMOBarsPult = pult;
    Tree()->m_pRoot->RemoveChild(desk, 1);
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(Placed(), placed);
}

struct PropCase {
    const char* name;
    int32_t valn;
    float spin;         // of the lever before the press
    float spinAfter;    // and after
    int32_t valnAfter;  // of the prop, or of the gear's parent
};

// On the start screen a press moves the desk's props and does nothing else.
TEST_F(PlaceElementTest, OnTheStartScreenThePropsMove) {
    RODAGame& controller = Controller();
    controller.m_bStartScreen = 1;
    M3DOMObject* desk = Tree()->CreateMO("test_start_desk");
    M3DOMTree::Reparent(Tree()->m_pRoot, desk);
    const std::vector<PropCase> cases = {
        {"mo_pipe_ventil_lever_menu", 0, 0.0f, -10.0f, 0},
        {"mo_pipe_ventil_lever_menu", 1, 0.0f, 10.0f, 1},
        {"mo_pipe_ventil_lever_menu", 0, 3.0f, 3.0f, 0},
        {"mo_startmenu_bt", 0, 0.0f, 0.0f, 1},
        {"mo_startmenu_bt", 1, 0.0f, 0.0f, 0},
        {"mo_gear", 0, 0.0f, 0.0f, 1},
        {"mo_gear", 1, 0.0f, 0.0f, 0},
        {"test_other_prop", 0, 0.0f, 0.0f, 0},
    };
    M3DOMObject* ball = PlacedAt(kBall, kBallType, 1.0f, 1.0f);
    for (const PropCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.valn) + " " + std::to_string(c.spin));
        M3DOMObject* prop = Tree()->CreateMO(c.name);
        M3DOMTree::Reparent(desk, prop);
        prop->m_nValN = c.valn;
        prop->m_vAngularVelocity.z = c.spin;
        desk->m_nValN = c.valn;
        controller.HitSubMO = prop;
        controller.HitMO = ball;
        controller.m_pMOGrabbed = ball;

        controller.PlaceElement(0);

        EXPECT_EQ(prop->m_vAngularVelocity.z, c.spinAfter);
        const bool gear = std::string(c.name) == "mo_gear";
        EXPECT_EQ(gear ? desk->m_nValN : prop->m_nValN, c.valnAfter);
        EXPECT_EQ(controller.m_pMOGrabbed, std::string(c.name) == "test_other_prop" ? nullptr : ball);
        EXPECT_EQ(ball->GetParent(), Level().m_pElements);
        EXPECT_EQ(Held(), 0);
        desk->RemoveChild(prop, 1);
    }
    Tree()->m_pRoot->RemoveChild(desk, 1);
}

}  // namespace

}  // namespace place_element_test
