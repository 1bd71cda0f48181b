// The dialogs in the running game, started as the program starts it on a copy of the default
// data set and driven by injected input: the level lists the dialog scripts name are made, the
// lab choice dialog filled by the lab list takes a click on a row, ignores a click outside it
// while it is modal, and follows its caption when dragged; a message box asked through the
// application answers a recording window with the button clicked or focused and goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ValueScript.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/gui/Wnd.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/app/GameFiles.h"
#include "game/flow/RODAGame.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/ListBoxLevelChoose.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/GameDriver.h"

namespace dialogs_driven_test {

namespace {

constexpr int kListID = 3;

// Records the types and parameters of the events it receives, the mouse's and the keys', and
// what its children tell it.
class RecordingWindow : public CWnd {
public:
    void OnMouse(CInputEvent* event) override { mouse.emplace_back(event->m_nType, event->m_nParam); }
    void OnKey(CInputEvent* event) override { keys.emplace_back(event->m_nType, event->m_nParam); }
    void OnNotify(int childId, int code) override { notified.emplace_back(childId, static_cast<uint32_t>(code)); }

    std::vector<std::pair<int, int>> mouse;
    std::vector<std::pair<int, int>> keys;
    std::vector<std::pair<int, uint32_t>> notified;
};

bool SameRect(const CWndRect& a, const CWndRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class DialogsDrivenTest : public DrivenGameTest {
protected:
    // A recording window under the desktop, covering the screen, for the game.
    RecordingWindow* AddRecordingWindow(const CWndRect& base) {
        auto* window = new RecordingWindow;
        window->m_rcBase = base;
        Game().m_pDesktop->AddChild(window, 50);
        window->SetGameRecursive(&Game());
        window->SetScale(Game().m_fGuiScaleX, Game().m_fGuiScaleY);
        window->Show();
        return window;
    }

    // A question with Yes, No and Cancel asked through the application for the window, and a
    // frame to show it; the box's ID.
    int AskYesNoCancel(RecordingWindow* window) {
        const int id = Game().ShowMessageBox(CDynString("Overwrite the experiment?", 0), CDynString("question", 0),
                                             window, kAnswerYes | kAnswerNo | kAnswerCancel);
        m_driver.RunFrame();
        return id;
    }

    // The plain lab choice dialog as the game shows it, its list filled by the lab list with
    // its first lab selected.
    CListBoxLevelChoose* ShowLabChoice() {
        CDlgLabChoose* dialog = Game().m_pLabChoose;
        Game().m_pController->ListLabs(0);
        dialog->Show();
        dialog->FocusFirst();
        m_driver.RunFrame();
        auto* list = ChildOf<CListBoxLevelChoose>(dialog, kListID);
        if (list)
            list->SelectFirst();
        return list;
    }
};

TEST_F(DialogsDrivenTest, TheDriversInputArrivesAsTheInputDevicesEvents) {
    RecordingWindow* window = AddRecordingWindow({100, 100, 300, 200});

    m_driver.DoubleClickWindow(window);
    using Events = std::vector<std::pair<int, int>>;
    Events buttons;
    for (const auto& event : window->mouse) {
        if (event.first != CInputDevice::kMoveX && event.first != CInputDevice::kMoveY)
            buttons.push_back(event);
    }
    EXPECT_EQ(buttons, (Events{{CInputDevice::kButtonDown, 0}, {CInputDevice::kButtonUp, 0},
                               {CInputDevice::kButtonDown, 0}, {CInputDevice::kDoubleClick, 0},
                               {CInputDevice::kButtonUp, 0}}));
    ASSERT_EQ(g_pFocusWindow, window) << "the press gave it the focus";

    m_driver.TypeKey(28);
    m_driver.TypeText("A\xE9" "1");
    Events characters;
    for (const auto& event : window->keys) {
        if (event.first == CInputDevice::kCharacter)
            characters.push_back(event);
    }
    ASSERT_GE(window->keys.size(), 2u);
    EXPECT_EQ(window->keys[0], (std::pair<int, int>{CInputDevice::kKeyDown, 28}));
    EXPECT_EQ(window->keys[1], (std::pair<int, int>{CInputDevice::kKeyUp, 28}));
    EXPECT_EQ(characters, (Events{{CInputDevice::kCharacter, 'A'}, {CInputDevice::kCharacter, 0xE9},
                                  {CInputDevice::kCharacter, '1'}}));
}

TEST_F(DialogsDrivenTest, TheDialogsListsAreLevelListBoxes) {
    struct Case {
        const char* name;
        const CWnd* dialog;
        int id;
    };
    const Case cases[] = {
        {"chooselevel", Game().m_pChooseLevel, 3},       {"labchoose", Game().m_pLabChoose, 3},
        {"labchooseenhanced", Game().m_pLabChooseEnhanced, 3}, {"startlevel", Game().m_pStartLevel, 3},
        {"fileopen", Game().m_pFileOpen, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(ChildOf<CListBoxLevelChoose>(c.dialog, c.id), nullptr);
    }
}

TEST_F(DialogsDrivenTest, AClickOnTheSecondLabSelectsIt) {
    CListBoxLevelChoose* list = ShowLabChoice();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->m_pItems->m_nCount, 2);
    const std::string second = list->m_pItems->m_pHead->m_pNext->m_data->m_sText.GetText();

    const POINT row = GameDriver::RowCentre(*list, 1);
    m_driver.Click(row.x, row.y);
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_EQ(list->GetSelectedItem()->m_sText.GetText(), second);
    EXPECT_EQ(g_pFocusWindow, list) << "the pressed list takes the focus";
}

TEST_F(DialogsDrivenTest, AClickOutsideTheModalDialogChangesNothing) {
    CListBoxLevelChoose* list = ShowLabChoice();
    ASSERT_NE(list, nullptr);
    CWnd* dialog = Game().m_pLabChoose;
    const CWndRect dialogBefore = dialog->m_rcScreen;
    const CWndRect listBefore = list->m_rcScreen;
    const CListItem* selected = list->GetSelectedItem();
    CWnd* focus = g_pFocusWindow;

    // Left of the dialog, on the desktop.
    m_driver.Click(static_cast<int>(dialogBefore.left) - 40, static_cast<int>(dialogBefore.top) + 100);
    EXPECT_EQ(list->GetSelectedItem(), selected);
    EXPECT_EQ(g_pFocusWindow, focus);
    EXPECT_EQ(g_pCurrentModalWindow, dialog);
    EXPECT_EQ(g_pCaptureWindow, nullptr);
    EXPECT_TRUE(SameRect(dialog->m_rcScreen, dialogBefore));
    EXPECT_TRUE(SameRect(list->m_rcScreen, listBefore));
    EXPECT_TRUE(dialog->m_nFlags & CWnd::kVisible);
}

TEST_F(DialogsDrivenTest, DraggingTheCaptionMovesTheDialogWithItsList) {
    CListBoxLevelChoose* list = ShowLabChoice();
    ASSERT_NE(list, nullptr);
    CWnd* dialog = Game().m_pLabChoose;
    const CWndRect dialogBefore = dialog->m_rcScreen;
    const CWndRect listBefore = list->m_rcScreen;

    // On the caption plate, centred on the top edge.
    const int x = static_cast<int>((dialogBefore.left + dialogBefore.right) / 2);
    const int y = static_cast<int>(dialogBefore.top) + 12;
    m_driver.MovePointer(x, y);
    m_driver.Press();
    EXPECT_EQ(g_pCaptureWindow, dialog);
    m_driver.MovePointer(x + 10, y + 10);
    m_driver.Release();
    EXPECT_EQ(g_pCaptureWindow, nullptr);

    EXPECT_FLOAT_EQ(dialog->m_rcScreen.left, dialogBefore.left + 10);
    EXPECT_FLOAT_EQ(dialog->m_rcScreen.top, dialogBefore.top + 10);
    EXPECT_FLOAT_EQ(dialog->m_rcScreen.right, dialogBefore.right + 10);
    EXPECT_FLOAT_EQ(list->m_rcScreen.left, listBefore.left + 10);
    EXPECT_FLOAT_EQ(list->m_rcScreen.top, listBefore.top + 10);
    EXPECT_FLOAT_EQ(list->m_rcScreen.bottom, listBefore.bottom + 10);

    // The rows follow: a click on the moved second row selects it.
    const POINT row = GameDriver::RowCentre(*list, 1);
    m_driver.Click(row.x, row.y);
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_EQ(list->GetSelectedItem(), list->m_pItems->m_pHead->m_pNext->m_data);
}

TEST_F(DialogsDrivenTest, AMessageBoxAnswersItsWindowWithTheClickedButtonAndGoes) {
    RecordingWindow* window = AddRecordingWindow({0, 0, 1024, 768});
    const int id = AskYesNoCancel(window);
    ASSERT_NE(id, 0);
    CWnd* box = window->GetChildByID(id);
    ASSERT_NE(box, nullptr);
    const CWnd* no = box->GetChildByID(kAnswerNo);
    ASSERT_NE(no, nullptr);
    m_driver.ClickWindow(no);
    using Answers = std::vector<std::pair<int, uint32_t>>;
    EXPECT_EQ(window->notified, (Answers{{id, 0x80000004u}}));
    EXPECT_EQ(window->GetChildByID(id), nullptr);
    EXPECT_EQ(g_nModalCount, 0u);
}

TEST_F(DialogsDrivenTest, AMessageBoxTakesENTERWithItsFocusedButtonWhichTABAndDOWNMoveOn) {
    RecordingWindow* window = AddRecordingWindow({0, 0, 1024, 768});
    // Keep the pointer away from the buttons, which take the focus from it.
    m_driver.MovePointer(5, 5);
    using Answers = std::vector<std::pair<int, uint32_t>>;
    const std::pair<std::vector<int>, uint32_t> cases[] = {
        {{}, kAnswerYes},
        {{kKeyTab}, kAnswerNo},
        {{kKeyArrowDown}, kAnswerNo},
        {{kKeyTab, kKeyArrowDown}, kAnswerCancel},
    };
    for (const auto& [keys, answer] : cases) {
        SCOPED_TRACE(answer);
        window->notified.clear();
        const int id = AskYesNoCancel(window);
        CWnd* box = window->GetChildByID(id);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(g_pFocusWindow, box->GetChildByID(kAnswerYes)) << "the first button has the focus";
        for (int key : keys)
            m_driver.TypeKey(key);
        EXPECT_EQ(g_pFocusWindow, box->GetChildByID(static_cast<int>(answer)));
        m_driver.TypeKey(kKeyEnter);
        EXPECT_EQ(window->notified, (Answers{{id, answer | 0x80000000u}}));
        EXPECT_EQ(window->GetChildByID(id), nullptr) << "the box is gone";
        EXPECT_EQ(g_nModalCount, 0u);
    }
}

TEST_F(DialogsDrivenTest, StartUpMakesAChildForEveryChildBlockOfTheTenScripts) {
    const CWnd* dialogs[] = {Game().m_pOptionMenu, Game().m_pCreditsMenu,       Game().m_pChooseLevel,
                             Game().m_pLabChoose,  Game().m_pLabChooseEnhanced, Game().m_pFileOpen,
                             Game().m_pMemoBox,    Game().m_pLevelProperty,     Game().m_pLevelDone,
                             Game().m_pStartLevel};
    static_assert(std::size(dialogs) == std::size(kDialogScripts), "a dialog for every script");
    for (size_t i = 0; i < std::size(dialogs); ++i) {
        SCOPED_TRACE(kDialogScripts[i].path);
        ASSERT_NE(dialogs[i], nullptr);
        CPointerList blocks(1, 1);
        ASSERT_EQ(CValueScript::LoadAll(kDialogScripts[i].path, &blocks), 1);
        int childBlocks = 0;
        for (auto* node = blocks.m_pHead; node; node = node->m_pNext) {
            auto* block = static_cast<CValueScript*>(node->m_data);
            if (node != blocks.m_pHead)
                ++childBlocks;
            delete block;
        }
        EXPECT_GT(childBlocks, 0);
        EXPECT_EQ(dialogs[i]->m_pChildren->m_nCount, childBlocks);
    }
}

}  // namespace

}  // namespace dialogs_driven_test
