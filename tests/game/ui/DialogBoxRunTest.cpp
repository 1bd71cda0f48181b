// The message box and the input box join their parent through Run: refused without a parent
// or answer flags, otherwise the parent's child with its next ID; the input box shows itself
// and opens its modal state once.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/gui/AnswerFlags.h"
#include "engine/gui/GuiClasses.h"
#include "game/ui/DlgInputBox.h"
#include "game/ui/DlgMessageBox.h"
#include "game/ui/EditBound.h"
#include "game/ui/UiClasses.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/GuiTestGame.h"
#include "tools/render/RecordingRenderDevice.h"

namespace dialog_box_run_test {

namespace {

// The fixture is a root window holding one visible desktop, with the fake game drawing to a
// recording device at a GUI scale of 2, so a screen rectangle is twice its base rectangle unless a
// test sets another scale.
class DialogBoxRunTest : public ::testing::Test {
protected:
    // The window classes are registered once for the whole suite, before the first test's SetUp.
    static void SetUpTestSuite() {
        RegisterGuiClasses();
        RegisterUiClasses();
    }
    void SetUp() override {
        // The focus, the modal count and the current modal window start cleared, so a box one test
        // leaves open cannot change the counts the next test checks.
        ResetWindowGlobals();
        game.m_pRenderDevice = new CRecordingRenderDevice;  // the game deletes it
        game.SetGuiScale(2.0f, 2.0f);
        desktop = new CWndDesktop;
        desktop->m_nFlags = CWnd::kVisible;
        root.AddChild(desktop, 1);
        // This runs after the desktop joins the root, so the desktop gets the game through the
        // root.
        root.SetGameRecursive(&game);
        // The application appends its ten dialogs with IDs up to 10.
        desktop->m_nLastChildID = 10;
        g_pFocusWindow = desktop;
    }
    void TearDown() override {
        // Windows joined to the desktop go with the root's children; the globals are reset
        // afterwards so the focus no longer points at the deleted desktop.
        root.DeleteChildren();
        ResetWindowGlobals();
    }

    FakeGame game;
    CWnd root;
    CWndDesktop* desktop = nullptr;
};

// There are four refusals: no parent, answer flags of zero, no game, and a game without a render
// device. None of them joins the box to the desktop.
TEST_F(DialogBoxRunTest, AMessageBoxWithoutParentFlagsOrRenderDeviceIsRefused) {
    CDlgMessageBox box;
    EXPECT_EQ(box.Run("text", "caption", nullptr, kAnswerOK, &game), 0);
    EXPECT_EQ(box.Run("text", "caption", desktop, 0, &game), 0);
    EXPECT_EQ(box.Run("text", "caption", desktop, kAnswerOK, nullptr), 0);
    CRenderDevice* device = game.m_pRenderDevice;
    game.m_pRenderDevice = nullptr;
    EXPECT_EQ(box.Run("text", "caption", desktop, kAnswerOK, &game), 0);
    // The device goes back to the game, which deletes it.
    game.m_pRenderDevice = device;
    EXPECT_EQ(desktop->m_pChildren->m_nCount, 0);
    EXPECT_EQ(box.m_pParent, nullptr);
}

// Run gives the box the ID after the desktop's last child ID: 10 + 1 = 11.
TEST_F(DialogBoxRunTest, AMessageBoxJoinsItsParentWithTheNextIdAndKeepsItsArguments) {
    auto* box = new CDlgMessageBox;
    ASSERT_EQ(box->Run("Save the lab?", "question_caption", desktop, kAnswerYes | kAnswerNo, &game), 1);
    EXPECT_EQ(box->m_pParent, desktop);
    EXPECT_EQ(box->m_nID, 11);
    EXPECT_EQ(desktop->GetChildByID(11), box);
    EXPECT_STREQ(box->m_sText.GetText(), "Save the lab?");
    EXPECT_STREQ(box->m_sName.GetText(), "question_caption");
    EXPECT_EQ(box->m_nAnswerFlags, kAnswerYes | kAnswerNo);
    EXPECT_EQ(box->m_pGame, &game);
    EXPECT_FALSE(box->m_nFlags & CWnd::kVisible) << "the application shows it";
    EXPECT_EQ(g_nModalCount, 0u);

    // Shown as the application does, then closed: the count and the focus come back.
    box->Show();
    // Only Show opens the modal state, not Run.
    EXPECT_EQ(g_nModalCount, 1u);
    // Destroy drops the count, gives the focus back to the desktop and takes the box out of the
    // desktop's children.
    box->Destroy();
    EXPECT_EQ(g_nModalCount, 0u);
    EXPECT_EQ(g_pFocusWindow, desktop);
    EXPECT_EQ(desktop->m_pChildren->m_nCount, 0);
}

TEST_F(DialogBoxRunTest, AnInputBoxWithoutParentOrFlagsIsRefused) {
    CDynString name;
    CDlgInputBox box;
    EXPECT_EQ(box.Run("Name:", "save_as", nullptr, kAnswerOK, "", 20, "abc", &name, &game), 0);
    EXPECT_EQ(box.Run("Name:", "save_as", desktop, 0, "", 20, "abc", &name, &game), 0);
    EXPECT_EQ(desktop->m_pChildren->m_nCount, 0);
    EXPECT_FALSE(box.m_nFlags & CWnd::kVisible);
    EXPECT_EQ(g_nModalCount, 0u);
}

// Unlike the message box, the input box's Run shows the box itself, so the modal count is 1 before
// the application shows it.
TEST_F(DialogBoxRunTest, AnInputBoxShowsItselfAndCountsOnceWhenShownAgain) {
    CDynString name;
    auto* box = new CDlgInputBox;
    ASSERT_EQ(box->Run("Name:", "save_as", desktop, kAnswerOK | kAnswerCancel, "Experiment 1", 20, "abc", &name,
                       &game),
              1);
    EXPECT_EQ(box->m_nID, 11);
    EXPECT_EQ(desktop->GetChildByID(11), box);
    EXPECT_STREQ(box->m_sPrompt.GetText(), "Name:");
    EXPECT_STREQ(box->m_sName.GetText(), "save_as");
    EXPECT_STREQ(box->m_sInitialText.GetText(), "Experiment 1");
    EXPECT_EQ(box->m_nFieldLength, 20);
    EXPECT_STREQ(box->m_sAllowedChars.GetText(), "abc");
    EXPECT_EQ(box->m_pBoundText, &name);
    EXPECT_TRUE(box->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(g_nModalCount, 1u);
    EXPECT_EQ(g_pCurrentModalWindow, box);

    // The application's input-box service shows it once more.
    box->Show();
    // Showing the box a second time leaves the count at 1.
    EXPECT_EQ(g_nModalCount, 1u);

    box->Destroy();
    EXPECT_EQ(g_nModalCount, 0u);
    EXPECT_EQ(g_pCurrentModalWindow, nullptr);
    EXPECT_EQ(g_pFocusWindow, desktop);
}

// The field under the prompt and the buttons' row of the message box, at the screen sizes the
// game runs at over the reference 640 x 480.
struct LayoutCase {
    const char* name;
    // This is the screen width over 640: 1024 / 640 = 1.6 and 800 / 640 = 1.25.
    float scale;
    uint32_t flags;
    // These are the IDs of the buttons expected, from left to right.
    std::vector<int> buttons;

    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

// In the third case, four flags give only the Yes, No and OK buttons; the child count checked
// below rules out a fourth button.
const LayoutCase kLayoutCases[] = {
    {"YesNoAt1024x768", 1.6f, kAnswerYes | kAnswerNo, {2, 4}},
    {"YesNoCancelAt800x600", 1.25f, kAnswerYes | kAnswerNo | kAnswerCancel, {2, 4, 16}},
    {"YesNoOkGiveNoCancelAt1024x768", 1.6f, kAnswerYes | kAnswerNo | kAnswerOK | kAnswerCancel, {2, 4, 8}},
    {"OkAt800x600", 1.25f, kAnswerOK, {8}},
};

class InputBoxLayoutTest : public DialogBoxRunTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(InputBoxLayoutTest, PlacesTheFieldAndTheButtonsLikeTheMessageBox) {
    const LayoutCase& c = GetParam();
    game.SetGuiScale(c.scale, c.scale);
    CDynString name;
    auto* box = new CDlgInputBox;
    ASSERT_EQ(box->Run("Name:", "save_as", desktop, c.flags, "Old", 24, "abcdO", &name, &game), 1);
    const CWndRect& b = box->m_rcBase;
    // The box is 460 wide, and centred on 640 x 480 it runs from 90 to 550.
    EXPECT_FLOAT_EQ(b.right - b.left, 460.0f);
    EXPECT_FLOAT_EQ(b.left + b.right, 640.0f) << "centred";
    EXPECT_FLOAT_EQ(b.top + b.bottom, 480.0f) << "centred";
    EXPECT_FLOAT_EQ(box->m_rcScreen.left, b.left * c.scale);
    EXPECT_FLOAT_EQ(box->m_rcScreen.bottom, b.bottom * c.scale);

    auto* field = dynamic_cast<CEditBound*>(box->GetChildByID(CDlgInputBox::kFieldID));
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->m_sName.GetText(), "Edit");
    EXPECT_STREQ(field->m_sText.GetText(), "Old");
    EXPECT_EQ(field->m_nMaxLength, 24);
    EXPECT_STREQ(field->m_sAllowedChars.GetText(), "abcdO");
    EXPECT_EQ(field->m_pBoundText, &name);
    const CWndRect& f = field->m_rcBase;
    // The field is inset 30 from the box's left edge: 90 + 30 = 120 to 520. Its bottom is 80 above
    // the box's bottom.
    EXPECT_FLOAT_EQ(f.left, b.left + 30.0f);
    EXPECT_FLOAT_EQ(f.right - f.left, 400.0f);
    EXPECT_FLOAT_EQ(f.bottom - f.top, 30.0f);
    EXPECT_GE(f.top, b.top + 40.0f) << "under the prompt";
    EXPECT_FLOAT_EQ(b.bottom - f.bottom, 80.0f);
    EXPECT_FLOAT_EQ(field->m_rcScreen.top, f.top * c.scale);

    const float count = static_cast<float>(c.buttons.size());
    // The row of buttons, each 120 wide with gaps of 20, is centred on x 320. Two buttons start at
    // 320 - 260 / 2 = 190, three at 120, and one at 260.
    const float rowLeft = 320.0f - (count * 120.0f + (count - 1) * 20.0f) / 2;
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        CWnd* button = box->GetChildByID(c.buttons[i]);
        ASSERT_NE(button, nullptr) << c.buttons[i];
        // Each button starts 140 after the previous one, a button's width plus one gap.
        EXPECT_FLOAT_EQ(button->m_rcBase.left, rowLeft + static_cast<float>(i) * 140.0f) << c.buttons[i];
        EXPECT_FLOAT_EQ(button->m_rcBase.top, b.bottom - 60.0f) << c.buttons[i];
        EXPECT_FLOAT_EQ(button->m_rcScreen.left, button->m_rcBase.left * c.scale) << c.buttons[i];
    }
    // The box's children are its buttons and the field, and nothing else.
    EXPECT_EQ(box->m_pChildren->m_nCount, static_cast<int>(c.buttons.size()) + 1);
    box->Destroy();
}

// Each test is named by its case, as in
// Layouts/InputBoxLayoutTest.PlacesTheFieldAndTheButtonsLikeTheMessageBox/OkAt800x600.
INSTANTIATE_TEST_SUITE_P(Layouts, InputBoxLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace

}  // namespace dialog_box_run_test
