// The element context menu on the default data set's board: opened at the pointer, kept on the
// board, each button enabled in full colour or greyed by the element's BITS, its FIXED word and
// the mode, in the button's own copy of its shader; refused where it may not open. And the lock
// an element's menu toggles.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/Shader.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TestElements.h"

namespace context_menu_test {

namespace {

// The buttons by their actions.
constexpr const char* kDelete = "mo_button_context_delete";
// The names of the menu's buttons, as they appear in the scene; the tests look buttons up and
// compare them by these names.
constexpr const char* kFlip = "mo_button_context_flip";
constexpr const char* kLock = "mo_button_context_lock";
constexpr const char* kTurnLeft = "mo_button_context_turn_cc";
constexpr const char* kTurnRight = "mo_button_context_turn_cw";
constexpr const char* kGoal = "mo_button_context_goal";
constexpr const char* kTarget = "mo_button_context_target";
constexpr const char* kOnOff = "mo_button_context_on_off";

// The element's BITS: the actions it offers.
constexpr int32_t kNoLock = 0x04;
// Unlike the other bits, kNoLock takes a button away: with it set, the lock is greyed even in the
// editor.
constexpr int32_t kTargetBit = 0x08;
constexpr int32_t kOnOffBit = 0x10;
constexpr int32_t kGoalBit = 0x20;
constexpr int32_t kTurnBit = 0x40;
constexpr int32_t kFlipBit = 0x80;
// 0x04|0x08|0x10|0x20|0x40|0x80 makes 0xFC; the "everything offered" cases clear kNoLock, leaving
// 0xF8.
constexpr int32_t kEveryAction = kNoLock | kTargetBit | kOnOffBit | kGoalBit | kTurnBit | kFlipBit;

// The looks: full colour and glow enabled, greyed disabled; the shader script's own.
constexpr float kFullColor = 1.0f;
constexpr float kFullGlow = 1.0f;
constexpr float kGreyColor = 0.6f;
// Greyed buttons are drawn at 0.6 in their three colour channels and 0.3 in the fourth, which
// ExpectLooks reads as glow.
constexpr float kGreyGlow = 0.3f;
// The diffuse that the shader script gives all four channels, which the shared shaders must keep
// whatever the menu shows.
constexpr float kScriptDiffuse = 1.0f;

// The menu is shown at this z whatever z the opening point had; in the "on the board" case a point
// at z 0.3 is shown at -0.05.
constexpr float kMenuDepth = -0.05f;

enum class Mode { kEditor, kGame };
// No element, and the menu forced open.
constexpr int32_t kNoElement = -1;

struct MenuCase {
    // Names the case in SCOPED_TRACE.
    const char* name;
    Mode mode;
    // An element's BITS, or kNoElement to open with a null element.
    int32_t bits;  // kNoElement for none
    // The buttons expected at m_nValN 1 in full colour; every other button must be greyed.
    std::set<std::string> enabled;
};

class ContextMenuTest : public GameFlowTest {
protected:
    ContextMenuTest() : GameFlowTest(ERoot::kPristine) {}

    void SetUp() override {
        GameFlowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartWithController());
        // Shown as when an experiment is played, so that the menu's placement is worked out.
        Controller().m_pMOGame->SetVisible(1);
        // Cleared so that the game node is not held, as in a played experiment.
        Controller().m_pMOGame->m_bHold = 0;
        m_menu = Controller().m_pMOContextMenu;
        ASSERT_NE(m_menu, nullptr);
        m_buttons = ChildrenOf(m_menu);
        ASSERT_EQ(m_buttons.size(), std::size(kContextButtons));
        for (M3DOMObject* button : m_buttons) {
            ASSERT_NE(button->GetO(0), nullptr);
            ASSERT_NE(button->GetO(0)->m_pShader, nullptr);
            // Each button's shader is recorded before any open, so the enable test can show that
            // the menu later gives each button its own copy.
            m_scriptShaders.push_back(button->GetO(0)->m_pShader);
        }
        M3DOMWorld* world = m_game->m_pWorld;
        // A ball cloned from the template tree into the instance tree serves as the element for
        // every case.
        m_element = M3DOMTree::CloneMO(world->m_pTemplateTree->FindByName(test_elements::kBall), world->m_pInstanceTree);
        ASSERT_NE(m_element, nullptr);
        Controller().m_pLevel->m_pElements->m_pList->Append(m_element);
        // The ball is added to the level's element list and its parent pointer set to the list's
        // owner by hand, as the list does not set it.
        m_element->m_pParent = Controller().m_pLevel->m_pElements;
        // The origin is on the board, so the placement and enable tests are not refused.
        Controller().m_pMOCursor->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
    }

    void Open(M3DOMObject* element, const CVector3& at, int force = 0) {
        // Hidden first, because an open with the menu already up is refused.
        m_menu->SetVisible(0);
        Controller().OpenContextMenu(element, &at, force);
    }

    M3DOMObject* m_menu = nullptr;
    std::vector<M3DOMObject*> m_buttons;
    std::vector<CShader*> m_scriptShaders;
    M3DOMObject* m_element = nullptr;
};

void ExpectLooks(const C3DObject* o, float color, float glow) {
    // The button must own its shader; otherwise changing the colour would change every user of the
    // script's shader.
    ASSERT_EQ(o->m_bShaderOwned, 1);
    const CShaderPass* pass = o->m_pShader->GetPass(0);
    ASSERT_NE(pass, nullptr);
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(pass->m_Diffuse[c].Evaluate(0.0f), color) << "colour " << c;
    EXPECT_FLOAT_EQ(pass->m_Diffuse[3].Evaluate(0.0f), glow);
}

// In this order, so that buttons greyed by one case are enabled again by the next.
TEST_F(ContextMenuTest, EnablesTheButtonsTheElementAndTheModeAllow) {
    // In game mode, lock, goal, target and on/off are never enabled; delete, flip and the turns
    // follow the bits as in the editor. Bits shifted above the low byte (0xFC << 8 = 0xFC00) offer
    // nothing. No element enables only lock, in the editor.
    const MenuCase cases[] = {
        {"nothing offered, editor", Mode::kEditor, 0, {kDelete, kLock}},
        {"everything offered, editor", Mode::kEditor, kEveryAction & ~kNoLock,
         {kDelete, kLock, kFlip, kTurnLeft, kTurnRight, kGoal, kTarget, kOnOff}},
        {"no lock, editor", Mode::kEditor, kEveryAction, {kDelete, kFlip, kTurnLeft, kTurnRight, kGoal, kTarget, kOnOff}},
        {"everything offered, game", Mode::kGame, kEveryAction & ~kNoLock, {kDelete, kFlip, kTurnLeft, kTurnRight}},
        {"turn only", Mode::kEditor, kTurnBit, {kDelete, kLock, kTurnLeft, kTurnRight}},
        {"flip and on/off", Mode::kEditor, kFlipBit | kOnOffBit, {kDelete, kLock, kFlip, kOnOff}},
        {"goal and target", Mode::kEditor, kGoalBit | kTargetBit, {kDelete, kLock, kGoal, kTarget}},
        {"goal and target, game", Mode::kGame, kGoalBit | kTargetBit, {kDelete}},
        {"only bits above the low byte", Mode::kEditor, kEveryAction << 8, {kDelete, kLock}},
        {"no element, editor", Mode::kEditor, kNoElement, {kLock}},
        {"no element, game", Mode::kGame, kNoElement, {}},
        {"everything again", Mode::kEditor, kEveryAction & ~kNoLock,
         {kDelete, kLock, kFlip, kTurnLeft, kTurnRight, kGoal, kTarget, kOnOff}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        Controller().m_bModeGame = c.mode == Mode::kGame ? 1 : 0;
        M3DOMObject* element = c.bits == kNoElement ? nullptr : m_element;
        if (element)
            element->m_nBits = c.bits;

        // Forced, so that the no-element cases open too.
        Open(element, CVector3(0.5f, 0.5f, 0.0f), 1);

        ASSERT_EQ(m_menu->m_bVisible, 1);
        for (M3DOMObject* button : m_buttons) {
            SCOPED_TRACE(button->m_szName);
            const bool enabled = c.enabled.count(button->m_szName) > 0;
            EXPECT_EQ(button->m_nValN, enabled ? 1 : 0);
            ExpectLooks(button->GetO(0), enabled ? kFullColor : kGreyColor, enabled ? kFullGlow : kGreyGlow);
        }
    }
    // The shader script's records, which every other user of them shows, never changed.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        SCOPED_TRACE(m_buttons[i]->m_szName);
        // After the opens, each button draws with a shader other than the script's.
        EXPECT_NE(m_buttons[i]->GetO(0)->m_pShader, m_scriptShaders[i]);
        const CShaderPass* pass = m_scriptShaders[i]->GetPass(0);
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(pass->m_Diffuse[c].Evaluate(0.0f), kScriptDiffuse);
    }
}

struct PlaceCase {
    const char* name;
    // The point given to OpenContextMenu.
    CVector3 at;
    // The menu's expected position once kept on the board.
    CVector3 shown;
};

TEST_F(ContextMenuTest, OpensAtThePointInFrontOfTheBoardAndStaysOnIt) {
    // x is held at -4.0 or more and y at 2.9 or less, and z is always kMenuDepth: -4.5 shows at
    // -4.0, 3.2 at 2.9, and (-5, 3.5) at (-4, 2.9).
    const PlaceCase cases[] = {
        {"on the board", CVector3(1.0f, -1.0f, 0.3f), CVector3(1.0f, -1.0f, kMenuDepth)},
        {"off the left edge", CVector3(-4.5f, 0.0f, 0.0f), CVector3(-4.0f, 0.0f, kMenuDepth)},
        {"off the top", CVector3(0.0f, 3.2f, 0.0f), CVector3(0.0f, 2.9f, kMenuDepth)},
        {"off the top left", CVector3(-5.0f, 3.5f, 0.0f), CVector3(-4.0f, 2.9f, kMenuDepth)},
        {"at the limits", CVector3(-4.0f, 2.9f, 0.0f), CVector3(-4.0f, 2.9f, kMenuDepth)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(m_element, c.at);
        ASSERT_EQ(m_menu->m_bVisible, 1);
        EXPECT_FLOAT_EQ(m_menu->m_vPos.x, c.shown.x);
        EXPECT_FLOAT_EQ(m_menu->m_vPos.y, c.shown.y);
        EXPECT_FLOAT_EQ(m_menu->m_vPos.z, c.shown.z);
        // It stands there, its buttons around it.
        EXPECT_EQ(m_menu->m_vTargetRel.x, m_menu->m_vPosRel.x);
        EXPECT_EQ(m_menu->m_vTargetRel.y, m_menu->m_vPosRel.y);
        // A button's world position is the menu's shown position plus its own relative offset.
        EXPECT_FLOAT_EQ(m_buttons.front()->m_vPos.x, c.shown.x + m_buttons.front()->m_vPosRel.x);
        EXPECT_FLOAT_EQ(m_buttons.front()->m_vPos.y, c.shown.y + m_buttons.front()->m_vPosRel.y);
    }
}

struct RefusalCase {
    const char* name;
    // Sets m_nFixed on the ball.
    bool fixed;
    bool noElement;
    // The force argument of OpenContextMenu.
    int force;
    // Sets the level's m_bRunning.
    bool running;
    // Where the cursor rests when the menu is asked for.
    CVector3 cursor;
    // Whether the menu is already visible before the call.
    bool menuUp;
};

TEST_F(ContextMenuTest, DoesNotOpenWhereItMayNot) {
    const CVector3 onBoard(0.0f, 0.0f, 0.0f);
    // The forced fixed case shows that forcing does not override m_nFixed. x 3.2 is over the
    // element bars, and y -2.3 is below the board.
    const RefusalCase cases[] = {
        {"a fixed element", true, false, 0, false, onBoard, false},
        {"a fixed element, forced", true, false, 1, false, onBoard, false},
        {"no element, not forced", false, true, 0, false, onBoard, false},
        {"while running", false, false, 0, true, onBoard, false},
        {"over the element bars", false, false, 0, false, CVector3(3.2f, 0.0f, 0.0f), false},
        {"below the board", false, false, 0, false, CVector3(0.0f, -2.3f, 0.0f), false},
        {"with the menu up", false, false, 0, false, onBoard, true},
    };
    // 7 is neither 0 nor 1, so any enable pass over the buttons would show.
    constexpr int32_t kUntouched = 7;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_element->m_nFixed = c.fixed ? 1 : 0;
        m_element->m_nBits = kEveryAction;
        Controller().m_pLevel->m_bRunning = c.running ? 1 : 0;
        Controller().m_pMOCursor->m_vPos = c.cursor;
        m_menu->SetVisible(c.menuUp ? 1 : 0);
        // A sentinel position, so that any placement work done by the open would move it.
        m_menu->m_vPosRel = CVector3(2.0f, 2.0f, 0.0f);
        for (M3DOMObject* button : m_buttons)
            button->m_nValN = kUntouched;

        const CVector3 at(-1.0f, -1.0f, 0.0f);
        Controller().OpenContextMenu(c.noElement ? nullptr : m_element, &at, c.force);

        // A refused open leaves the menu's visibility as it was, its position at the sentinel and
        // every button at 7.
        EXPECT_EQ(m_menu->m_bVisible, c.menuUp ? 1 : 0);
        EXPECT_EQ(m_menu->m_vPosRel.x, 2.0f);
        for (const M3DOMObject* button : m_buttons)
            EXPECT_EQ(button->m_nValN, kUntouched) << button->m_szName;
    }
    // Without a place nothing opens either.
    Controller().m_pLevel->m_bRunning = 0;
    m_element->m_nFixed = 0;
    Controller().m_pMOCursor->m_vPos = onBoard;
    m_menu->SetVisible(0);
    // Even a forced open of an allowed element is refused without a point.
    Controller().OpenContextMenu(m_element, nullptr, 1);
    EXPECT_EQ(m_menu->m_bVisible, 0);
}

// --- the lock ---------------------------------------------------------------------------------

struct LockCase {
    const char* name;
    int32_t unlocked;
    // 0 for no goal, 1 for a goal to reach, 2 for a goal of failure.
    uint8_t goal;
    int32_t unlockedAfter;
    // A goal to reach survives the toggle; any other goal becomes 0.
    uint8_t goalAfter;
};

class ToggleElementLockTest : public RunTest {};

// The toggled ball aims at the second, and the third aims at it: both relations go.
TEST_F(ToggleElementLockTest, InvertsTheLockKeepsOnlyAGoalToReachAndDropsTheTargets) {
    using namespace test_elements;
    const LockCase cases[] = {
        {"locked, no goal", 0, 0, 1, 0},
        {"unlocked, a goal to reach", 1, 1, 0, 1},
        {"locked, a goal of failure", 0, 2, 1, 0},
        {"unlocked, no goal", 1, 0, 0, 0},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The three balls are reloaded for each case, so the relations set by one case do not
        // carry into the next.
        LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f) + PlacedAt(kBall, 1.0f, 0.0f) + PlacedAt(kBall, 2.0f, 0.0f));
        M3DOMObject* element = ElementAt(Level(), 0);
        M3DOMObject* aimedAt = ElementAt(Level(), 1);
        M3DOMObject* aiming = ElementAt(Level(), 2);
        element->m_nUnlocked = c.unlocked;
        element->m_nGoal = c.goal;
        element->m_pTarget = aimedAt;
        // The ball aims at its neighbour through link slot 1, and the third ball aims at the
        // toggled ball through slot 0.
        element->m_nConnectedTo = 1;
        aiming->m_pTarget = element;
        aiming->m_nConnectedTo = 0;

        Controller().ToggleElementLock(element);

        EXPECT_EQ(element->m_nUnlocked, c.unlockedAfter);
        EXPECT_EQ(element->m_nGoal, c.goalAfter);
        EXPECT_EQ(element->m_pTarget, nullptr);
        // After the toggle, every target relation touching the ball is gone, with its slot reset
        // to -1.
        EXPECT_EQ(element->m_nConnectedTo, -1);
        EXPECT_EQ(aiming->m_pTarget, nullptr);
        EXPECT_EQ(aiming->m_nConnectedTo, -1);
        EXPECT_EQ(aimedAt->m_pTarget, nullptr);
    }
    // A null element is also passed; the test requires only that the call returns.
    Controller().ToggleElementLock(nullptr);
}

// Loading another experiment deletes the elements the pointer rested on and their menu's link:
// none of them is named any more, and the menu is shut.
TEST_F(ToggleElementLockTest, AnotherExperimentLoadedForgetsWhatThePointerRestedOn) {
    using namespace test_elements;
    LoadPlaced(PlacedAt(kBall, 0.0f, 0.0f));
    M3DOMObject* element = ElementAt(Level(), 0);
    Controller().HitMO = element;
    Controller().HitSubMO = element;
    // The ball is named in all three hit pointers and the menu is up, so each can be seen cleared
    // by the load.
    Controller().m_pMOHitLast = element;
    Controller().m_pMOContextMenu->SetVisible(1);

    LoadPlaced(PlacedAt(kBall, 1.0f, 0.0f));

    EXPECT_EQ(Controller().HitMO, nullptr);
    EXPECT_EQ(Controller().HitSubMO, nullptr);
    EXPECT_EQ(Controller().m_pMOHitLast, nullptr);
    EXPECT_EQ(Controller().m_pMenuLink, nullptr);
    EXPECT_EQ(Controller().m_pMOContextMenu->m_bVisible, 0);
}

}  // namespace

}  // namespace context_menu_test
