// The push button: which events it reports to its parent, and with which code.
#include "engine/gui/Button.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "engine/platform/InputDevice.h"
#include "tests/support/GuiTestGame.h"

namespace button_test {

namespace {

// The ID the button is added under; every expected notification pairs this ID with a code.
constexpr int kButtonID = 7;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;
constexpr int kEnter = 28;
constexpr int kSpace = 57;
// The codes the table expects: kClickCode for a left-button release and kEnterCode for an ENTER
// key press.
constexpr int kClickCode = 4;
constexpr int kEnterCode = 0;

using Notifications = std::vector<std::pair<int, int>>;

// One table row: the event delivered to the button and the (ID, code) pairs the parent must have
// recorded, in order.
struct EventCase {
    const char* name;
    CInputEvent event;
    Notifications expected;

    // Lets gtest name a failing case by its row name instead of printing the struct's bytes.
    friend void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }
};

// Only two rows notify: a left release and an ENTER key press. Every other event notifies nothing,
// including the right button, the left double click, ENTER's release and ENTER delivered as a
// character.
const EventCase kEvents[] = {
    {"left release", {CInputDevice::kButtonUp, kLeftButton}, {{kButtonID, kClickCode}}},
    {"right release", {CInputDevice::kButtonUp, kRightButton}, {}},
    {"left press", {CInputDevice::kButtonDown, kLeftButton}, {}},
    {"right press", {CInputDevice::kButtonDown, kRightButton}, {}},
    {"left double click", {CInputDevice::kDoubleClick, kLeftButton}, {}},
    {"movement", {CInputDevice::kMoveX, 3}, {}},
    {"ENTER press", {CInputDevice::kKeyDown, kEnter}, {{kButtonID, kEnterCode}}},
    {"ENTER release", {CInputDevice::kKeyUp, kEnter}, {}},
    {"another key's press", {CInputDevice::kKeyDown, kSpace}, {}},
    {"ENTER's character", {CInputDevice::kCharacter, kEnter}, {}},
};

// The event as the window tree hands it on: keys to OnKey, the mouse to OnMouse.
void Deliver(CButton& button, CInputEvent event) {
    // Relies on every key event type ordering at or below kCharacter and every mouse event type
    // above it.
    if (event.m_nType <= CInputDevice::kCharacter)
        button.OnKey(&event);
    else
        button.OnMouse(&event);
}

class ButtonEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(ButtonEventTest, TellsItsParentWhatTheTableSays) {
    NotifiedParent parent;
    // Made on the heap and handed to the parent through AddChild with kButtonID, the ID the
    // recorded notifications must carry.
    auto* button = new CButton;
    parent.AddChild(button, kButtonID);
    Deliver(*button, GetParam().event);
    EXPECT_EQ(parent.notifications, GetParam().expected);
}

// The same events with no parent: delivery must not crash, and the parent pointer must stay null.
TEST_P(ButtonEventTest, WithoutAParentDoesNothing) {
    CButton button;
    button.m_nID = kButtonID;
    Deliver(button, GetParam().event);
    EXPECT_EQ(button.m_pParent, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Events, ButtonEventTest, ::testing::ValuesIn(kEvents));

// A fresh button's flags hold kFocusable alone, and Draw returns 1.
TEST(ButtonTest, IsFocusableNotDraggableAndDrawsOnlyItsChildren) {
    CButton button;
    EXPECT_EQ(button.m_nFlags, static_cast<uint32_t>(CWnd::kFocusable));
    FakeGame game;
    EXPECT_EQ(button.Draw(&game), 1);
}

// The press lands at (10,10), outside the button's 100..200 by 100..132 rectangle, and the release
// lands at (150,120), inside it. The click is still reported.
TEST(ButtonTest, AReleaseOverTheButtonClicksWhereverThePressWas) {
    FakeGame game;
    NotifiedParent parent;
    parent.m_rcScreen = {0.0f, 0.0f, 400.0f, 300.0f};
    auto* button = new CButton;
    button->m_rcScreen = {100.0f, 100.0f, 200.0f, 132.0f};
    parent.AddChild(button, kButtonID);
    // The game is set on the whole tree before dispatch, because the pointer position the events
    // are routed by is read from game.input.
    parent.SetGameRecursive(&game);
    parent.Show();

    game.input->pointer = {10, 10};
    CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
    parent.DispatchEvent(&press);
    game.input->pointer = {150, 120};
    CInputEvent release = {CInputDevice::kButtonUp, kLeftButton};
    parent.DispatchEvent(&release);
    EXPECT_EQ(parent.notifications, (Notifications{{kButtonID, kClickCode}}));
    // Keeps window globals set by Show and dispatch from reaching later tests.
    ResetWindowGlobals();
}

}  // namespace

}  // namespace button_test
