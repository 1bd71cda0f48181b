// Showing, hiding and destroying windows and the modal state: the current modal window, the
// modal count, the active words and the focus given back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/GuiClasses.h"
#include "engine/gui/Wnd.h"
#include "tests/support/GuiTestGame.h"

namespace wnd_modal_test {

namespace {

// Drives a small window tree through Show, Hide, Destroy and DeleteChildren, then checks the
// global modal state each step leaves behind: g_nModalCount, g_pCurrentModalWindow, the m_bActive
// word of each window, the capture, and the focus that a modal window saves on Show and gives back
// on Hide. WndModalTest builds the same tree before every test from windows that count the mouse
// and key events reaching them. It clicks by moving the fake pointer and then dispatching a press
// and a release through the root. WndModalCountTest replays a table of step lists on that tree and
// compares the three globals by name, so a null global reads as "(none)".
constexpr int kLeftButton = 0;

// Counts the input that reaches it.
class InputCounter : public CWnd {
public:
    // The name is what NameOf and ActiveWindows report, so every window in a test needs its own
    // name for the expectations to tell the windows apart.
    explicit InputCounter(const char* name) { SetName(CDynString(name, 0)); }
    // Only counts, without calling the base handler, so the counts show exactly which window the
    // dispatch chose.
    void OnMouse(CInputEvent* /*event*/) override { ++mouseEvents; }
    void OnKey(CInputEvent* /*event*/) override { ++keyEvents; }

    int mouseEvents = 0;
    int keyEvents = 0;
};

// Gives "(none)" for null, so a cleared global compares as a string like any named window.
std::string NameOf(const CWnd* window) {
    return window ? window->m_sName.GetText() : "(none)";
}

// The tree every test starts from, in a 640 x 480 screen at scale 1:
//   root > desktop (full screen) > button (top left, focus), dialog (modal, centre) > field
// The dialog is hidden until shown; the others are visible.
class WndModalTest : public ::testing::Test {
public:
    // Resetting the globals first keeps focus, capture or modal state from a previous test out of
    // this one. The dialog and the field get no kVisible flag, so they stay hidden until Show.
    // Binding and scaling come last, once every window has its flags, so each window has a screen
    // rectangle to hit-test against.
    void SetUp() override {
        ResetWindowGlobals();
        root = Make("root", {0, 0, 640, 480}, CWnd::kVisible);
        desktop = Make("desktop", {0, 0, 640, 480}, CWnd::kVisible);
        root->AddChild(desktop, 1);
        button = Make("button", {10, 10, 90, 40}, CWnd::kVisible | CWnd::kFocusable);
        desktop->AddChildNextID(button);
        dialog = Make("dialog", {200, 150, 440, 330}, CWnd::kModal | CWnd::kDraggable | CWnd::kFocusable);
        desktop->AddChildNextID(dialog);
        field = Make("field", {220, 200, 420, 230}, CWnd::kFocusable);
        dialog->AddChildNextID(field);
        root->SetGameRecursive(&game);
        root->SetScale(1.0f, 1.0f);
        // Set by hand so that Show has a focus to save; the first test expects exactly this window
        // back after Hide.
        g_pFocusWindow = button;
    }
    void TearDown() override {
        // Deleting the root frees the whole tree. Cases that delete it themselves set root to
        // null, and deleting null does nothing.
        delete root;
        ResetWindowGlobals();
    }

    InputCounter* Make(const char* name, CWndRect base, uint32_t flags) {
        auto* window = new InputCounter(name);
        window->m_rcBase = base;
        window->m_nFlags = flags;
        return window;
    }

    // A click is a press followed by a release, and each half is dispatched as its own event, so
    // one click on a window that counts input adds 2 to its mouseEvents.
    void Click(LONG x, LONG y) {
        game.input->pointer = {x, y};
        CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
        root->DispatchEvent(&press);
        CInputEvent release = {CInputDevice::kButtonUp, kLeftButton};
        root->DispatchEvent(&release);
    }

    // The windows whose active word is set, from the root down.
    std::vector<std::string> ActiveWindows() const {
        std::vector<std::string> active;
        // std::function lets the lambda call itself. The walk is depth-first, each window before
        // its children and children from the head, so the names come out parents first and front
        // windows first.
        std::function<void(const CWnd*)> walk = [&](const CWnd* window) {
            if (window->m_bActive)
                active.push_back(NameOf(window));
            for (auto* node = window->m_pChildren->m_pHead; node; node = node->m_pNext)
                walk(static_cast<const CWnd*>(node->m_data));
        };
        walk(root);
        return active;
    }

    FakeGame game;
    CWnd* root = nullptr;
    InputCounter* desktop = nullptr;
    InputCounter* button = nullptr;
    InputCounter* dialog = nullptr;
    InputCounter* field = nullptr;
};

TEST_F(WndModalTest, AModalDialogTakesTheMouseButNotTheKeysAndGivesTheFocusBack) {
    dialog->Show();
    EXPECT_EQ(g_nModalCount, 1u);
    EXPECT_EQ(g_pCurrentModalWindow, dialog);
    EXPECT_EQ(dialog->m_pSavedFocus, button);
    EXPECT_EQ(desktop->m_pChildren->m_pHead->m_data, dialog) << "brought to the front";
    EXPECT_TRUE(field->m_nFlags & CWnd::kVisible) << "shown with its children";
    // Showing the modal dialog records exactly one pointer-shape request, shape 0.
    EXPECT_EQ(game.pointerShapes, std::vector<int>{0});

    Click(50, 20);  // the button, outside the dialog
    EXPECT_EQ(button->mouseEvents, 0);
    EXPECT_EQ(desktop->mouseEvents, 0);
    EXPECT_EQ(g_pFocusWindow, button);

    CInputEvent key = {CInputDevice::kKeyDown, 30};
    root->DispatchEvent(&key);
    EXPECT_EQ(button->keyEvents, 1) << "keys still go to the focus window";

    Click(300, 210);  // the field inside the dialog
    // Two, because both the press and the release of the one click reach the field inside the open
    // dialog.
    EXPECT_EQ(field->mouseEvents, 2);
    EXPECT_EQ(g_pFocusWindow, field);

    dialog->Hide();
    EXPECT_EQ(g_nModalCount, 0u);
    EXPECT_EQ(g_pCurrentModalWindow, nullptr);
    EXPECT_EQ(g_pFocusWindow, button) << "the focus of the moment the dialog was shown";
    EXPECT_FALSE(field->m_nFlags & CWnd::kVisible);
    Click(50, 20);
    EXPECT_EQ(button->mouseEvents, 2) << "the mouse is free again";
}

TEST_F(WndModalTest, ShowingLeavesExactlyTheModalSubtreeActive) {
    dialog->Show();
    EXPECT_EQ(ActiveWindows(), (std::vector<std::string>{"dialog", "field"}));
}

TEST_F(WndModalTest, HidingTheInnerOfTwoModalWindowsHandsTheModalStateToItsParent) {
    // A modal child of the dialog, neither visible nor focusable until its own Show.
    auto* question = Make("question", {250, 200, 390, 280}, CWnd::kModal);
    dialog->AddChildNextID(question);
    dialog->Show();
    question->Show();
    EXPECT_EQ(g_nModalCount, 2u);
    EXPECT_EQ(g_pCurrentModalWindow, question);
    // Only the innermost modal window is active while it is open; the dialog and the field lose
    // their active words.
    EXPECT_EQ(ActiveWindows(), std::vector<std::string>{"question"});

    question->Hide();
    EXPECT_EQ(g_nModalCount, 1u);
    EXPECT_EQ(g_pCurrentModalWindow, dialog);
    // The active set goes back to the dialog's subtree, and the hidden question stays in it. The
    // question comes before the field because its Show brought it to the head of the dialog's
    // children.
    EXPECT_EQ(ActiveWindows(), (std::vector<std::string>{"dialog", "question", "field"}));
    Click(300, 210);
    EXPECT_EQ(field->mouseEvents, 2) << "the dialog takes the mouse again";
}

// Each case runs its steps on the tree and states the modal count, the current modal window
// and the focus afterwards; ASan watches for anything left pointing at a deleted window.
struct ModalCountCase {
    const char* name;
    // Receives the fixture itself, so the steps can reach the windows and call Make to add new
    // ones.
    std::function<void(WndModalTest&)> steps;
    uint32_t count;
    const char* current;
    const char* focus;

    friend void PrintTo(const ModalCountCase& c, std::ostream* out) { *out << c.name; }
};

// Derives from the fixture, so every parameter starts from a freshly built tree made by SetUp.
class WndModalCountTest : public WndModalTest, public ::testing::WithParamInterface<ModalCountCase> {};

TEST_P(WndModalCountTest, CountsEachOpenModalWindowOnce) {
    const ModalCountCase& c = GetParam();
    c.steps(*this);
    EXPECT_EQ(g_nModalCount, c.count);
    EXPECT_EQ(NameOf(g_pCurrentModalWindow), c.current);
    EXPECT_EQ(NameOf(g_pFocusWindow), c.focus);
}

const ModalCountCase kModalCountCases[] = {
    {"ShowTwice",
     [](WndModalTest& t) {
         t.dialog->Show();
         g_pFocusWindow = t.field;
         // A second Show of the already open dialog keeps the count at 1 and leaves the focus on
         // the field that the test set.
         t.dialog->Show();
     },
     1, "dialog", "field"},
    {"ShowTwiceHideOnce",
     [](WndModalTest& t) {
         t.dialog->Show();
         t.dialog->Show();
         // One Hide undoes both Shows: the count falls to 0 and the focus goes back to the button
         // that the first Show saved.
         t.dialog->Hide();
     },
     0, "(none)", "button"},
    {"HideTwice",
     [](WndModalTest& t) {
         // An empty rectangle is enough, since outer only needs to hold a modal count.
         auto* outer = t.Make("outer", {}, CWnd::kModal);
         t.desktop->AddChildNextID(outer);
         outer->Show();
         t.dialog->Show();
         g_pFocusWindow = t.field;
         t.dialog->Hide();
         g_pFocusWindow = t.field;
         // After the dialog hides, the current modal window reads as the desktop, and the repeated
         // Hide of the hidden dialog changes neither that nor the count of 1 that outer holds.
         t.dialog->Hide();
     },
     1, "desktop", "field"},
    {"DestroyAHiddenBoxWhileAnotherIsOpen",
     [](WndModalTest& t) {
         auto* outer = t.Make("outer", {}, CWnd::kModal);
         t.desktop->AddChildNextID(outer);
         outer->Show();
         // Destroying a dialog that was never shown leaves the count and the current modal window
         // of the open outer window as they were.
         t.dialog->Destroy();
     },
     1, "outer", "button"},
    {"DestroyAVisibleBox",
     [](WndModalTest& t) {
         t.dialog->Show();
         g_pFocusWindow = t.field;
         // Destroying the open dialog gives up its count and gives the focus back to the button,
         // although the field held the focus at that moment.
         t.dialog->Destroy();
     },
     0, "(none)", "button"},
    {"DestroyTheFocusedWindowInsideTheBox",
     [](WndModalTest& t) {
         t.dialog->Show();
         g_pFocusWindow = t.field;
         // Destroying the focused field inside the open dialog clears the focus, while the dialog
         // stays open and current.
         t.field->Destroy();
     },
     1, "dialog", "(none)"},
    {"DestroyTheSavedFocusThenHide",
     [](WndModalTest& t) {
         t.dialog->Show();
         // The saved focus is deleted while the dialog is open, so the later Hide leaves the focus
         // null and does not restore the deleted button.
         t.button->Destroy();
         t.dialog->Hide();
     },
     0, "(none)", "(none)"},
    {"DestroyTheCapturedWindow",
     [](WndModalTest& t) {
         t.dialog->Show();
         g_pCaptureWindow = t.dialog;
         t.dialog->Destroy();
         // Checked inside the steps because the case table has no column for the capture.
         EXPECT_EQ(g_pCaptureWindow, nullptr);
     },
     0, "(none)", "button"},
    {"DeleteTheDesktopsChildren",
     [](WndModalTest& t) {
         t.dialog->Show();
         // The dialog and the button, the desktop's children, go together, so the modal count, the
         // current modal window and the focus all end up cleared.
         t.desktop->DeleteChildren();
     },
     0, "(none)", "(none)"},
    {"DeleteTheWholeTree",
     [](WndModalTest& t) {
         auto* question = t.Make("question", {}, CWnd::kModal);
         t.dialog->AddChildNextID(question);
         t.dialog->Show();
         question->Show();
         // Deleting the root while two nested modal windows are open brings the count back to 0.
         // Setting root to null makes the delete in TearDown do nothing.
         delete t.root;
         t.root = nullptr;
     },
     0, "(none)", "(none)"},
};

// Each instance is named after its case, so every case name has to be unique and made only of
// letters, digits or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Steps, WndModalCountTest, ::testing::ValuesIn(kModalCountCases),
                         [](const ::testing::TestParamInfo<ModalCountCase>& info) { return info.param.name; });

}  // namespace

}  // namespace wnd_modal_test
