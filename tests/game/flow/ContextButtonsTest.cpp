// The context menu's buttons clicked as the input update hands a press on: each action on the
// menu's element, which the click takes into the hand, and on the menu's link; a disabled
// button doing nothing; a turn that would overlap turned back.
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/MouseButtons.h"
#include "tests/support/TestElements.h"

namespace context_buttons_test {

using namespace element_type;
using namespace element_bits;
using namespace test_elements;

constexpr float kPi = std::numbers::pi_v<float>;
// A turn button is expected to rotate the element's z angle by pi/16 each click, about 0.196 rad
// or 11.25 degrees, and kNear is the tolerance for every float comparison below.
constexpr float kTurnStep = kPi / 16.0f;
constexpr float kNear = 1e-4f;
// The element, the cursor and the menu's opening point all sit at the origin, which
// ContextMenuTest's refusal cases treat as on the board.
const CVector3 kElementAt(0.0f, 0.0f, 0.0f);

class ContextButtonsTest : public ElementActionTest {
protected:
    void SetUp() override {
        ElementActionTest::SetUp();
        // A fatal assertion in the base SetUp leaves no controller to configure, so stop here.
        if (HasFatalFailure())
            return;
        RODAGame& c = Controller();
        // These three flags are cleared so that every test starts in the editor, off the start
        // screen; the link delete test sets m_bModeGame itself for its game pass.
        c.m_bStartScreen = 0;
        c.m_bModeGame = 0;
        c.GameMode = 0;
        // The game's script rings the menu with its buttons; the fixture's scene names them.
        for (const char* name : kContextButtons) {
            M3DOMObject* button = c.m_pMOGame->FindByName(name, 0);
            ASSERT_NE(button, nullptr) << name;
            // Reparent only when needed, and require it to report 1, so every button ends up as a
            // direct child of the menu that MenuButton searches.
            if (button->GetParent() != c.m_pMOContextMenu) {
                ASSERT_EQ(M3DOMTree::Reparent(c.m_pMOContextMenu, button), 1) << name;
            }
            // Whatever class the scene loaded each button with, it is given the controller's
            // button class.
            button->m_nBKS = RODAGame::kButtonClass;
        }
        // Hidden, so that WithMenu's OpenContextMenu is not refused; ContextMenuTest shows that an
        // open with the menu already up changes nothing.
        c.m_pMOContextMenu->SetVisible(0);
        // TearDown undoes these two settings in reverse order.
        winapi::ForceActiveWindow(1);
        g_pFocusWindow = m_game->m_pDesktop;
    }
    void TearDown() override {
        // The global focus pointer is cleared before the base TearDown, so no later test starts
        // with this fixture's desktop as the focus.
        g_pFocusWindow = nullptr;
        winapi::ForceActiveWindow(-1);
        ElementActionTest::TearDown();
    }

    // Returns nullptr for a name missing from the menu's subtree; after SetUp, every
    // kContextButtons name is found.
    M3DOMObject* MenuButton(const char* name) const { return Controller().m_pMOContextMenu->FindByName(name, 0); }
    // The element placed and its menu opened at it, as a right click on it does.
    M3DOMObject* WithMenu(M3DOMObject* element) {
        RODAGame& c = Controller();
        PlaceAt(element, kElementAt.x, kElementAt.y);
        c.m_pMOCursor->m_vPos = kElementAt;
        // Not forced (0): by ContextMenuTest, an unforced open needs an element that is not fixed,
        // a stopped level and a cursor on the board, all of which hold here.
        c.OpenContextMenu(element, &kElementAt, 0);
        // Set after the open, as the right click leaves it.
        c.m_pMOHitLast = element;
        return element;
    }
    // The button clicked: button 0 down over it as the input device reads it, then let go of.
    void Click(const char* name) {
        RODAGame& c = Controller();
        // The press is aimed at the button alone: no element under the pointer, only the menu's
        // sub-object.
        c.HitMO = nullptr;
        c.HitSubMO = MenuButton(name);
        // The input time rises by 0.5 at each edge, so the first click presses at 0.5 and releases
        // at 1.0, and the second presses at 1.5, keeping every event later than the last.
        SetLeftButton(m_game.get(), true, m_dInputTime += 0.5);
        c.OnButton();
        SetLeftButton(m_game.get(), false, m_dInputTime += 0.5);
        // The release is only fed to the device, with no second OnButton, so the controller's down
        // flag and hit are cleared by hand for the next click.
        c.m_bButtonDown[0] = 0;
        c.HitSubMO = nullptr;
    }
    // An element is in the hand exactly when its parent is the selection node.
    bool Held(const M3DOMObject* element) const { return element->GetParent() == Controller().m_pMOSelection; }

    double m_dInputTime = 0.0;
};

// --- on the menu's element ---------------------------------------------------------------------

struct ElementCase {
    const char* label;
    const char* button;
    // Makes the element for the case on the fixture, for example Plank.
    M3DOMObject* (*build)(ElementActionTest&);
    // Runs after the click, with the element that was clicked on.
    void (*check)(RODAGame&, M3DOMObject*);

    // Lets gtest print the label instead of raw bytes when a case fails.
    friend void PrintTo(const ElementCase& c, std::ostream* out) { *out << c.label; }
};

M3DOMObject* Plank(ElementActionTest& t) {
    // Offers turn, flip, goal and target but not on/off, which is why the on/off case builds a
    // gramophone instead.
    return t.Build(kPlank, kStaticPartA, kTurn | kFlip | kGoal | kTarget, 1, 0, kPlankModel);
}

const ElementCase kElementCases[] = {
    {"FlipMirrors", "mo_button_context_flip", Plank,
     [](RODAGame&, M3DOMObject* e) { EXPECT_TRUE(e->GetO(0)->IsMirrored()); }},
    {"LockUnlocks", "mo_button_context_lock", Plank, [](RODAGame&, M3DOMObject* e) { EXPECT_EQ(e->m_nUnlocked, 1); }},
    {"TurnCounterClockwise", "mo_button_context_turn_cc", Plank,
     [](RODAGame&, M3DOMObject* e) { EXPECT_NEAR(e->m_vRot.z, kTurnStep, kNear); }},
    {"TurnClockwise", "mo_button_context_turn_cw", Plank,
     [](RODAGame&, M3DOMObject* e) { EXPECT_NEAR(e->m_vRot.z, -kTurnStep, kNear); }},
    {"GoalCycles", "mo_button_context_goal", Plank, [](RODAGame&, M3DOMObject* e) { EXPECT_EQ(e->m_nGoal, 1); }},
    {"TargetStartsPicking", "mo_button_context_target", Plank,
     [](RODAGame& c, M3DOMObject* e) {
         // Before the click the test gave the plank a target ball, link slot 1 and m_nUnlocked 1;
         // picking a new target drops all three and starts picking mode.
         EXPECT_EQ(c.m_bPickingTarget, 1);
         EXPECT_EQ(e->m_pTarget, nullptr);
         EXPECT_EQ(e->m_nConnectedTo, -1);
         EXPECT_EQ(e->m_nUnlocked, 0);
     }},
    {"OnOffSwitches", "mo_button_context_on_off",
     [](ElementActionTest& t) { return t.Build("tmo_gramophone_test", kGramophone, kOnOff, 1, 1); },
     [](RODAGame&, M3DOMObject* e) { EXPECT_EQ(e->m_nValN, 1); }},
};

class ElementActionsTest : public ContextButtonsTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ElementActionsTest, ActOnTheMenusElementTakenIntoTheHand) {
    const ElementCase& e = GetParam();
    RODAGame& c = Controller();
    M3DOMObject* element = WithMenu(e.build(*this));
    // e.button is a const char*, so it is compared as a std::string; comparing the pointer would
    // compare addresses.
    if (e.button == std::string("mo_button_context_target")) {
        M3DOMObject* aim = PlaceAt(Build(kBall, kBallType, 0), -2.0f, -1.0f);
        element->m_pTarget = aim;
        element->m_nConnectedTo = 1;
        element->m_nUnlocked = 1;
    }
    // A nonzero m_nValN marks the button enabled, as ContextMenuTest's enable cases check with 1
    // and 0.
    ASSERT_NE(MenuButton(e.button)->m_nValN, 0) << "enabled for the element";
    // Both flags are cleared first, so the expectations below can only be met by the click itself.
    Level().bChanged = 0;
    c.m_bSkipRelease = 0;

    Click(e.button);

    // Every action on the element also takes it into the hand, sets the skip-release flag and
    // marks the level changed.
    EXPECT_TRUE(Held(element));
    EXPECT_EQ(c.m_bSkipRelease, 1);
    EXPECT_EQ(Level().bChanged, 1u);
    e.check(c, element);
}

// The generator makes each label the test's name, for example
// Actions/ElementActionsTest.ActOnTheMenusElementTakenIntoTheHand/FlipMirrors.
INSTANTIATE_TEST_SUITE_P(Actions, ElementActionsTest, ::testing::ValuesIn(kElementCases),
                         [](const ::testing::TestParamInfo<ElementCase>& info) { return info.param.label; });

TEST_F(ContextButtonsTest, DeleteTakesTheElementOutOfTheExperiment) {
    RODAGame& c = Controller();
    WithMenu(Plank(*this));
    ASSERT_EQ(Level().CountElementsNamed(kPlank, 0), 1u);
    Click("mo_button_context_delete");
    EXPECT_EQ(Level().CountElementsNamed(kPlank, 0), 0u);
    // Unlike the other actions, delete leaves nothing in the hand.
    EXPECT_EQ(c.m_pMOSelection->m_pList->m_nCount, 0);
    EXPECT_EQ(c.m_pMOContextMenu->m_bVisible, 0);
    EXPECT_EQ(Level().bChanged, 1u);
}

// A wall stretch and a zone resize under way end with the click.
TEST_F(ContextButtonsTest, TheClickEndsAStretchAndAResize) {
    RODAGame& c = Controller();
    WithMenu(Plank(*this));
    // Nonzero stretch end and a top edge stand for a stretch and a resize in progress; the click
    // resets them to 0 and kNoEdge.
    c.m_nWallStretchEnd = 4;
    c.ZoneBorder = RODAGame::kEdgeTop;
    Click("mo_button_context_turn_cc");
    EXPECT_EQ(c.m_nWallStretchEnd, 0);
    EXPECT_EQ(c.ZoneBorder, RODAGame::kNoEdge);
}

TEST_F(ContextButtonsTest, ADisabledButtonDoesNothing) {
    RODAGame& c = Controller();
    // A plank offering nothing: the flip button is greyed.
    M3DOMObject* plank = WithMenu(Build(kPlank, kStaticPartA, 0, 1, 0, kPlankModel));
    // Bits 0 offer no action, so flip is greyed with m_nValN 0.
    ASSERT_EQ(MenuButton("mo_button_context_flip")->m_nValN, 0);
    Level().bChanged = 0;
    Click("mo_button_context_flip");
    EXPECT_FALSE(Held(plank));
    EXPECT_FALSE(plank->GetO(0)->IsMirrored());
    // A click on a greyed button neither takes the element, nor flips it, nor sets either flag.
    EXPECT_EQ(c.m_bSkipRelease, 0);
    EXPECT_EQ(Level().bChanged, 0u);
}

// The borders get a ball just above the plank's right end: a counter-clockwise turn lifts the
// end into it and is turned back.
TEST_F(ContextButtonsTest, ATurnThatWouldOverlapIsTurnedBack) {
    M3DOMObject* plank = WithMenu(Plank(*this));
    M3DOMObject* borders = Controller().m_pMODummyBorders;
    ASSERT_NE(borders, nullptr);
    // The ball sits at (0.9, 0.45), where a counter-clockwise turn raises the plank's right end.
    ASSERT_NE(borders->AddO(kBallModel, CVector3(kElementAt.x + 0.9f, kElementAt.y + 0.45f, 0.0f)), nullptr);
    // Places the borders' new object in the world before the click; the overlap test meets it only
    // after this.
    Tree()->PlaceSubtree(borders);
    Click("mo_button_context_turn_cc");
    // Turned back to 0, not left at pi/16.
    EXPECT_NEAR(plank->m_vRot.z, 0.0f, kNear);
    Click("mo_button_context_turn_cw");
    // Clockwise lowers the end away from the ball, so the turn stands at -pi/16.
    EXPECT_NEAR(plank->m_vRot.z, -kTurnStep, kNear);
}

// --- on the menu's link --------------------------------------------------------------------------

class LinkButtonsTest : public ContextButtonsTest {
protected:
    void SetUp() override {
        ContextButtonsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Only this experiment has the belt link the tests act on; the held group is reset after
        // loading.
        Load(LinkedExperiment());
        Controller().ResetHeldGroup();
        // The belt is found through its end on kPostA, at the first drawn tag.
        ConnectionPoint* belt = PointOf(ElementAt(Level(), kPostA), kDrawnTags[0]);
        ASSERT_NE(belt, nullptr);
        ASSERT_NE(belt->m_pLink, nullptr);
        m_pBeltPoint = belt;
        RODAGame& c = Controller();
        c.m_pMOCursor->m_vPos = kElementAt;
        // Forced (1) and with no element: ContextMenuTest shows an unforced open without an
        // element is refused.
        c.OpenContextMenu(nullptr, &kElementAt, 1);
        c.m_pMOHitLast = nullptr;
        // The menu's link and the hovered link both name the belt, so the tests can check that
        // both are forgotten.
        c.m_pMenuLink = belt->m_pLink;
        c.m_pHoveredLink = belt->m_pLink;
        // The menu opened without an element greys its delete button; enabled, it removes the
        // link.
        MenuButton("mo_button_context_delete")->m_nValN = 1;
    }
    int BeltDummies() const {
        // Looks up the belt dummy template's count on the level bar, 0 when it has no entry.
        for (const auto& [name, count] : EntriesOf(Level().m_pLevelBar)) {
            if (name == kBeltDummyTemplate)
                return count;
        }
        return 0;
    }
    // The belt's end on kPostA, whose m_pLink is checked after each click.
    ConnectionPoint* m_pBeltPoint = nullptr;
};

TEST_F(LinkButtonsTest, DeleteUnplugsTheLinkAndForgetsIt) {
    for (const int32_t game : {0, 1}) {
        SCOPED_TRACE(game ? "game mode" : "editor");
        if (game) {
            // The editor pass deleted the belt, so the game pass reloads the experiment, finds the
            // new belt and reopens the menu by making it visible.
            Load(LinkedExperiment());
            Controller().ResetHeldGroup();
            m_pBeltPoint = PointOf(ElementAt(Level(), kPostA), kDrawnTags[0]);
            Controller().m_pMenuLink = Controller().m_pHoveredLink = m_pBeltPoint->m_pLink;
            Controller().m_pMOContextMenu->SetVisible(1);
        }
        RODAGame& c = Controller();
        c.m_bModeGame = game;
        const int dummies = BeltDummies();
        const int32_t ends = Level().m_nConnections;

        Click("mo_button_context_delete");

        EXPECT_EQ(m_pBeltPoint->m_pLink, nullptr);
        // Two fewer connections after one link is deleted.
        EXPECT_EQ(Level().m_nConnections, ends - 2);
        EXPECT_EQ(c.m_pMenuLink, nullptr);
        EXPECT_EQ(c.m_pHoveredLink, nullptr);
        EXPECT_EQ(c.m_pMOContextMenu->m_bVisible, 0);
        EXPECT_EQ(Level().bChanged, 1u);
        // The freed belt goes back to the level bar only in game mode: one more dummy than before,
        // and none added in the editor.
        EXPECT_EQ(BeltDummies(), game ? dummies + 1 : dummies) << "the freed belt back on the level bar in the game";
        // Restored each pass, so the reload and the next test start in the editor.
        c.m_bModeGame = 0;
    }
}

TEST_F(LinkButtonsTest, LockTogglesTheLinksStoredValue) {
    CConnection* link = m_pBeltPoint->m_pLink;
    const int32_t before = link->m_nValue;
    Click("mo_button_context_lock");
    // Starting from 0, the first click gives 1 and the second brings back 0; starting from 1, it
    // goes to 0, then back to 1.
    EXPECT_EQ(link->m_nValue, before ? 0 : 1);
    Click("mo_button_context_lock");
    EXPECT_EQ(link->m_nValue, before);
}

}  // namespace context_buttons_test
