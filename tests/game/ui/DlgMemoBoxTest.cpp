// The dialogs with a memo: the memo box and the level property dialog hand their text and
// text settings to their memo (child 2), and read an empty text without one; the memo box's
// close button hides it and gives the focus back, its scroll buttons scroll the memo, and
// answers of message boxes and a box without its application are ignored.
#include "game/ui/DlgMemoBox.h"

#include <gtest/gtest.h>


#include "engine/graphics/Gfx.h"
#include "engine/gui/NotifyCodes.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/Memo.h"
#include "tests/support/GuiTestGame.h"
#include "tools/render/RecordingRenderDevice.h"

namespace dlg_memo_box_test {

namespace {

constexpr int kCloseID = 1;
constexpr int kMemoID = 2;
constexpr int kScrollUpID = 3;
constexpr int kScrollDownID = 4;
constexpr const char* kSixLines = "one\ntwo\nthree\nfour\nfive\nsix";

class DlgMemoBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_desktop.m_rcBase = {0.0f, 0.0f, 640.0f, 480.0f};
        m_desktop.SetGameRecursive(&m_game);
        m_desktop.Show();
    }
    void TearDown() override { ResetWindowGlobals(); }

    // A dialog on the desktop with a memo of three rows as child 2.
    template <class Dialog>
    Dialog* AddDialog() {
        auto* dialog = new Dialog;
        dialog->m_rcBase = {100.0f, 100.0f, 500.0f, 400.0f};
        auto* memo = new CMemo;
        memo->m_rcBase = {120.0f, 120.0f, 400.0f, 180.0f};
        memo->SetLineHeight(20);
        dialog->AddChild(memo, kMemoID);
        m_desktop.AddChild(dialog, 7);
        dialog->SetGameRecursive(&m_game);
        dialog->SetScale(1.0f, 1.0f);
        return dialog;
    }

    template <class Dialog>
    void ExpectForwardsToItsMemo() {
        Dialog* dialog = AddDialog<Dialog>();
        CMemoField* memo = dialog->Memo();
        ASSERT_NE(memo, nullptr);
        CGfx font;
        CRecordingRenderDevice device;
        CRenderDevice* renderDevice = &device;
        dialog->SetFont(&font);
        dialog->SetRenderDevice(renderDevice);
        dialog->SetTextStyle(0.5f, 0.25f, 2.0f);
        dialog->SetLineHeight(16);
        dialog->SetEditable(1);
        EXPECT_EQ(memo->m_pFont, &font);
        EXPECT_EQ(memo->m_pRenderDevice, renderDevice);
        EXPECT_EQ(memo->m_fBaseTextScaleX, 0.5f);
        EXPECT_EQ(memo->m_fBaseTextScaleY, 0.25f);
        EXPECT_EQ(memo->m_fCharSpacing, 2.0f);
        EXPECT_EQ(memo->m_nBaseLineHeight, 16);
        EXPECT_EQ(memo->m_bEditable, 1);
        dialog->SetRenderDevice(nullptr);

        memo->m_nCursorPos = 3;
        dialog->SetText("a text\nof two lines");
        EXPECT_STREQ(dialog->GetText(), "a text\nof two lines");
        EXPECT_EQ(memo->m_Lines.m_nCount, 3);
        EXPECT_EQ(memo->m_nCursorPos, 0);
        memo->m_sText = "typed";
        EXPECT_STREQ(dialog->GetText(), "typed");

        // Without its memo a dialog keeps nothing.
        memo->Destroy();
        EXPECT_EQ(dialog->Memo(), nullptr);
        dialog->SetText("lost");
        dialog->SetFont(&font);
        dialog->SetEditable(1);
        EXPECT_STREQ(dialog->GetText(), "");
    }

    FakeGame m_game;
    CWnd m_desktop;
};

TEST_F(DlgMemoBoxTest, TheMemoBoxHandsItsTextAndSettingsToItsMemo) {
    ExpectForwardsToItsMemo<CDlgMemoBox>();
}

TEST_F(DlgMemoBoxTest, TheLevelPropertyDialogHandsItsTextAndSettingsToItsMemo) {
    ExpectForwardsToItsMemo<CDlgLevelProperty>();
}

TEST_F(DlgMemoBoxTest, TheCloseButtonHidesTheBoxAndGivesTheFocusBack) {
    CDlgMemoBox* box = AddDialog<CDlgMemoBox>();
    g_pFocusWindow = &m_desktop;
    box->Show();
    box->FocusFirst();
    ASSERT_EQ(g_pFocusWindow, box->Memo());
    ASSERT_EQ(g_pCurrentModalWindow, box);

    box->OnNotify(kCloseID, kNotifyClick);
    EXPECT_FALSE(box->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(g_pFocusWindow, &m_desktop);
    EXPECT_NE(g_pCurrentModalWindow, box);
    EXPECT_EQ(m_desktop.GetChildByID(7), box) << "kept for the next use";

    // Shown again, ENTER on the button closes it too.
    box->Show();
    box->OnNotify(kCloseID, kNotifyButtonEnter);
    EXPECT_FALSE(box->m_nFlags & CWnd::kVisible);
}

TEST_F(DlgMemoBoxTest, TheScrollButtonsScrollTheMemoOneLine) {
    CDlgMemoBox* box = AddDialog<CDlgMemoBox>();
    box->SetText(kSixLines);
    CMemoField* memo = box->Memo();
    ASSERT_EQ(memo->m_nVisibleLines, 3u);
    box->OnNotify(kScrollDownID, kNotifyClick);
    EXPECT_EQ(memo->TopLineIndex(), 1);
    box->OnNotify(kScrollDownID, kNotifyRepeat);
    EXPECT_EQ(memo->TopLineIndex(), 2);
    box->OnNotify(kScrollUpID, kNotifyClick);
    EXPECT_EQ(memo->TopLineIndex(), 1);
}

TEST_F(DlgMemoBoxTest, AnswersAndABoxWithoutItsApplicationAreIgnored) {
    CDlgMemoBox* box = AddDialog<CDlgMemoBox>();
    box->SetText(kSixLines);
    box->Show();
    // An answer of a message box: the flag with the high bit set.
    for (const int id : {kCloseID, kScrollDownID}) {
        box->OnNotify(id, static_cast<int>(0x80000008u));
        box->OnNotify(id, -1);
    }
    EXPECT_TRUE(box->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(box->Memo()->TopLineIndex(), 0);

    box->m_pGame = nullptr;
    box->OnNotify(kScrollDownID, kNotifyClick);
    box->OnNotify(kCloseID, kNotifyClick);
    EXPECT_TRUE(box->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(box->Memo()->TopLineIndex(), 0);

    box->m_pGame = &m_game;
    box->OnNotify(99, kNotifyClick);
    EXPECT_TRUE(box->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(box->Memo()->TopLineIndex(), 0);
}

}  // namespace

}  // namespace dlg_memo_box_test
