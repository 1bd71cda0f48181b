// The memo box and the level property dialog's memo in the game started as the program starts
// it on a copy of the default data set, driven by injected input: start-up configures both
// memos, the read-only memo box scrolls by its held button and ignores typing, its close
// button hands the focus back to the desktop, and the editable memo takes typed text.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/NotifyCodes.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/ui/BtnScroll.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/Memo.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/GameDriver.h"

namespace memo_driven_test {

namespace {

// Drives the started game's memo box and level property dialog with injected clicks, presses and
// keys through m_driver, then checks each memo's state. ShowMemoBox brings up the read-only box
// and answers its memo, or null when it has none, so each test asserts on it first. Both IDs here
// are child IDs inside the memo box.
constexpr int kCloseID = 1;
constexpr int kScrollDownID = 4;

// "line 1" to "line 40".
std::string FortyLines() {
    // Lines are joined with \n and there is no trailing newline, so the memo gets exactly 40
    // lines.
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    return text;
}

class MemoDrivenTest : public DrivenGameTest {
protected:
    // The memo box as the game shows a description: read-only, focus on its first control.
    CMemo* ShowMemoBox(const std::string& text) {
        CDlgMemoBox* box = Game().m_pMemoBox;
        box->SetText(text.c_str());
        box->SetEditable(0);
        box->Show();
        box->FocusFirst();
        // One frame runs so the shown, focused box has been through the game loop before the test
        // acts.
        m_driver.RunFrame();
        return ChildOf<CMemo>(box, CDlgWithMemo::kMemoID);
    }
};

TEST_F(MemoDrivenTest, StartUpGivesBothMemosTheMenuFontAndTheirLineHeight) {
    struct Case {
        const char* name;
        const CDlgWithMemo* dialog;
        int editable;
    };
    const Case cases[] = {{"memobox", Game().m_pMemoBox, 0}, {"levelproperty", Game().m_pLevelProperty, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* memo = ChildOf<CMemo>(c.dialog, CDlgWithMemo::kMemoID);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->m_pFont, Game().m_pMenuFont);
        EXPECT_EQ(memo->m_pRenderDevice, Game().m_pRenderDevice);
        // The base height of 20 is scaled by the GUI's vertical factor and truncated; text uses
        // half the GUI scale on each axis.
        EXPECT_EQ(memo->m_nBaseLineHeight, 20);
        EXPECT_EQ(memo->m_nLineHeight, static_cast<int>(20.0f * Game().m_fGuiScaleY));
        EXPECT_FLOAT_EQ(memo->m_fTextScaleX, 0.5f * Game().m_fGuiScaleX);
        EXPECT_FLOAT_EQ(memo->m_fTextScaleY, 0.5f * Game().m_fGuiScaleY);
        EXPECT_EQ(memo->m_fCharSpacing, 0.0f);
        EXPECT_EQ(memo->m_bEditable, c.editable);
    }
}

TEST_F(MemoDrivenTest, TheMemoBoxsHeldScrollButtonScrollsOnceThenRepeatsFromHalfASecond) {
    CMemo* memo = ShowMemoBox(FortyLines());
    ASSERT_NE(memo, nullptr);
    // More than two lines must be visible and fewer than forty, so there is text below to scroll
    // to.
    ASSERT_GE(memo->m_nVisibleLines, 3u);
    ASSERT_LT(memo->m_nVisibleLines, 40u);
    const auto* down = ChildOf<CBtnScroll>(Game().m_pMemoBox, kScrollDownID);
    ASSERT_NE(down, nullptr);

    m_driver.ClickWindow(down);
    EXPECT_EQ(memo->TopLineIndex(), 1) << "a click scrolls one line";

    const POINT centre = GameDriver::Centre(down);
    m_driver.MovePointer(centre.x, centre.y);
    m_driver.Press();
    // By the messages, 3 frames take 0.06 s, or 20 ms each: 23 held frames stay under half a
    // second, and 26 pass it.
    m_driver.RunFrames(23);
    EXPECT_EQ(memo->TopLineIndex(), 1) << "held 0.48 s";
    m_driver.RunFrames(3);
    EXPECT_GE(memo->TopLineIndex(), 2) << "held 0.54 s";
    const int first = memo->TopLineIndex();
    m_driver.RunFrames(5);
    EXPECT_GT(memo->TopLineIndex(), first) << "and on";
    m_driver.Release();
    const int held = memo->TopLineIndex();
    // Once the button is released, three more frames must not move the top line.
    m_driver.RunFrames(3);
    EXPECT_EQ(memo->TopLineIndex(), held) << "released, it stops";
}

TEST_F(MemoDrivenTest, TypingIntoTheReadOnlyMemoBoxChangesNothingButTheArrowsMove) {
    const std::string text = FortyLines();
    CMemo* memo = ShowMemoBox(text);
    ASSERT_NE(memo, nullptr);
    // On the first row, left of its text: the cursor at the start, the memo focused.
    m_driver.Click(static_cast<int>(memo->m_rcScreen.left) + 1, static_cast<int>(memo->m_rcScreen.top) + 2);
    ASSERT_EQ(g_pFocusWindow, memo);
    ASSERT_EQ(memo->m_nCursorPos, 0);

    m_driver.TypeText("typed text");
    m_driver.TypeKey(kKeyEnter);
    m_driver.TypeKey(kKeyDelete);
    // Typed characters are not inserted, and Enter and Delete change nothing in the read-only
    // memo.
    EXPECT_EQ(memo->GetText().GetText(), text);
    EXPECT_EQ(memo->m_nCursorPos, 0);

    m_driver.TypeKey(kKeyArrowRight);
    m_driver.TypeKey(kKeyArrowDown);
    EXPECT_EQ(memo->m_nCursorLine, 1);
    EXPECT_EQ(memo->m_nCursorPos, 8) << "\"line 2\" after its first character";
    EXPECT_EQ(memo->GetText().GetText(), text);
}

TEST_F(MemoDrivenTest, TheCloseButtonHidesTheMemoBoxAndTheDesktopHasTheFocusAgain) {
    ASSERT_EQ(g_pFocusWindow, Game().m_pDesktop);
    ASSERT_NE(ShowMemoBox(FortyLines()), nullptr);
    CDlgMemoBox* box = Game().m_pMemoBox;
    const CWnd* close = box->GetChildByID(kCloseID);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(g_pFocusWindow, close) << "the close button comes first";

    m_driver.ClickWindow(close);
    EXPECT_FALSE(box->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(g_pFocusWindow, Game().m_pDesktop);
    // The box is hidden, not removed: it is still the desktop's child with ID 7.
    EXPECT_EQ(Game().m_pDesktop->GetChildByID(7), box) << "kept for the next description";
}

TEST_F(MemoDrivenTest, TheLevelPropertyDialogsMemoTakesTypedText) {
    CDlgLevelProperty* dialog = Game().m_pLevelProperty;
    dialog->SetText("");
    dialog->Show(0, 0);
    dialog->FocusFirst();
    m_driver.RunFrame();
    auto* memo = ChildOf<CMemo>(dialog, CDlgWithMemo::kMemoID);
    ASSERT_NE(memo, nullptr);
    m_driver.ClickWindow(memo);
    ASSERT_EQ(g_pFocusWindow, memo);

    m_driver.TypeText("A new lab");
    m_driver.TypeKey(kKeyEnter);
    m_driver.TypeText("with two lines.");
    EXPECT_STREQ(dialog->GetText(), "A new lab\nwith two lines.");
    // Backspace removes the period, leaving the cursor at column 14. Moving up to the 9-character
    // first line puts it at that line's end, so "!" follows "lab".
    m_driver.TypeKey(kKeyBackspace);
    m_driver.TypeKey(kKeyArrowUp);
    m_driver.TypeText("!");
    EXPECT_STREQ(dialog->GetText(), "A new lab!\nwith two lines") << "at the end of the line above";
    EXPECT_EQ(memo->m_nCursorLine, 0);
}

}  // namespace

}  // namespace memo_driven_test
