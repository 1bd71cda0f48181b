// The dialogs in the running game, started as the program starts it on a copy of the default
// data set and driven by injected input: the level lists the dialog scripts name are made, the
// lab choice dialog filled by the lab list takes a click on a row, ignores a click outside it
// while it is modal, and follows its caption when dragged.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/gui/Wnd.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/ListBoxLevelChoose.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kListID = 3;

// Records the types and parameters of the events it receives, the mouse's and the keys'.
class RecordingWindow : public CWnd {
public:
    void OnMouse(CInputEvent* event) override { mouse.emplace_back(event->m_nType, event->m_nParam); }
    void OnKey(CInputEvent* event) override { keys.emplace_back(event->m_nType, event->m_nParam); }

    std::vector<std::pair<int, int>> mouse;
    std::vector<std::pair<int, int>> keys;
};

bool SameRect(const CWndRect& a, const CWndRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class DialogsDrivenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(GameDriver::PrepareRoot(m_root, BRENLOW_DATA_DIR, kWidth, kHeight, &error)) << error;
        ASSERT_TRUE(m_driver.Start()) << m_driver.FailureLines();
    }

    CGame& Game() const { return *m_driver.Game(); }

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

    // The centre of the list's row (0 the top one).
    static POINT RowCentre(const CListBoxLevelChoose& list, int row) {
        RECT rect = {};
        list.Rows().Row(row, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    GameRoot m_root;
    GameDriver m_driver;
};

TEST_F(DialogsDrivenTest, TheDriversInputArrivesAsTheInputDevicesEvents) {
    auto* window = new RecordingWindow;
    window->m_rcBase = {100, 100, 300, 200};
    Game().m_pDesktop->AddChild(window, 50);
    window->SetGameRecursive(&Game());
    window->SetScale(Game().m_fGuiScaleX, Game().m_fGuiScaleY);
    window->Show();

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

    const POINT row = RowCentre(*list, 1);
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
    const POINT row = RowCentre(*list, 1);
    m_driver.Click(row.x, row.y);
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_EQ(list->GetSelectedItem(), list->m_pItems->m_pHead->m_pNext->m_data);
}

}  // namespace
