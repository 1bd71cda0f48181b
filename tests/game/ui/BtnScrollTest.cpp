// The scroll arrow over time: a short hold clicks on release, a long one repeats (the first
// after half a second, then at most one a frame) and does not click; the pointer leaving it or
// the focus going elsewhere ends the press. Its keys and its drawing on the recording device.
#include "game/ui/BtnScroll.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/BtnMessageBox.h"
#include "tests/support/SkinnedWidgetTest.h"

namespace btn_scroll_test {

namespace {

constexpr int kAboveID = 1;
constexpr int kScrollID = 4;
constexpr int kBelowID = 5;
constexpr int kLeftButton = 0;
constexpr int kRepeatCode = 0;
constexpr int kClickCode = 4;
constexpr uint32_t kTextColour = 0xFFD1ECE2;

using Notifications = std::vector<std::pair<int, int>>;

Notifications Repeats(int count) {
    return Notifications(static_cast<size_t>(count), {kScrollID, kRepeatCode});
}

// Frames of a length exact in binary, so that the timer's sums are exact too.
struct HoldCase {
    const char* name;
    double frame;
    int frames;
    int repeats;
    bool clicks;

    friend void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
};

const HoldCase kHolds[] = {
    {"held 0.375 s", 0.125, 3, 0, true},
    {"held exactly 0.5 s", 0.25, 2, 0, true},
    {"held 0.625 s", 0.125, 5, 1, false},
    // Each frame is longer than a repeat step: one repeat a frame from the third.
    {"held 1.5 s in quarter seconds", 0.25, 6, 4, false},
    // 33 frames pass 0.5 s; after each repeat the timer needs two more frames.
    {"held 40 frames of 1/64 s", 0.015625, 40, 4, false},
};

class BtnScrollTest : public SkinnedWidgetTest {
protected:
    void SetUp() override {
        SkinnedWidgetTest::SetUp();
        m_above = Add(new CBtnMessageBox, kAboveID, {100.0f, 40.0f, 250.0f, 72.0f});
        m_scroll = Add(new CBtnScroll, kScrollID, {300.0f, 100.0f, 324.0f, 124.0f});
        m_below = Add(new CBtnMessageBox, kBelowID, {100.0f, 140.0f, 250.0f, 172.0f});
    }

    // The left button pressed over the arrow through the window tree, which gives it the focus.
    void PressOnIt() {
        m_input->pointer = {312, 112};
        m_input->leftHeld = true;
        CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
        m_parent.DispatchEvent(&press);
    }
    void ReleaseOnIt() {
        m_input->leftHeld = false;
        CInputEvent release = {CInputDevice::kButtonUp, kLeftButton};
        m_parent.DispatchEvent(&release);
    }
    void Frames(int count, double frame) {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(m_parent.Update(frame), 1);
    }

    CWnd* m_above = nullptr;
    CBtnScroll* m_scroll = nullptr;
    CWnd* m_below = nullptr;
};

class BtnScrollHoldTest : public BtnScrollTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(BtnScrollHoldTest, RepeatsOrClicksAsTheTableSays) {
    const HoldCase& c = GetParam();
    PressOnIt();
    ASSERT_EQ(g_pFocusWindow, m_scroll) << "the press makes it the focus window";
    Frames(c.frames, c.frame);
    EXPECT_EQ(m_parent.notifications, Repeats(c.repeats));
    ReleaseOnIt();
    Notifications expected = Repeats(c.repeats);
    if (c.clicks)
        expected.emplace_back(kScrollID, kClickCode);
    EXPECT_EQ(m_parent.notifications, expected);
    EXPECT_EQ(m_scroll->m_bPressed, 0);
    EXPECT_EQ(m_scroll->m_bRepeated, 0);
    EXPECT_EQ(m_scroll->m_dHoldTime, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Holds, BtnScrollHoldTest, ::testing::ValuesIn(kHolds));

TEST_F(BtnScrollTest, IsNotFocusable) {
    const CBtnScroll scroll;
    EXPECT_EQ(scroll.m_nFlags, 0u);
}

TEST_F(BtnScrollTest, ThePointerLeavingItStopsTheRepeat) {
    PressOnIt();
    Frames(5, 0.125);
    ASSERT_EQ(m_parent.notifications, Repeats(1));
    // The tree asks the arrow where the pointer is while it routes the movement.
    m_input->pointer = {330, 112};
    CInputEvent away = {CInputDevice::kMoveX, 18};
    m_parent.DispatchEvent(&away);
    EXPECT_EQ(m_scroll->m_bPressed, 0);
    Frames(10, 0.125);
    EXPECT_EQ(m_parent.notifications, Repeats(1));
}

TEST_F(BtnScrollTest, LosingTheFocusClearsThePress) {
    PressOnIt();
    Frames(2, 0.125);
    g_pFocusWindow = m_below;
    Frames(8, 0.125);
    EXPECT_TRUE(m_parent.notifications.empty());
    EXPECT_EQ(m_scroll->m_bPressed, 0);
    g_pFocusWindow = m_scroll;
    Frames(8, 0.125);
    EXPECT_TRUE(m_parent.notifications.empty()) << "the press does not come back with the focus";
}

TEST_F(BtnScrollTest, ItsHitTestCountsTheEdgesInside) {
    EXPECT_EQ(m_scroll->HitTest(300, 100), CWnd::kHitInside);
    EXPECT_EQ(m_scroll->HitTest(324, 124), CWnd::kHitInside);
    m_scroll->m_bPressed = 1;
    EXPECT_EQ(m_scroll->HitTest(325, 124), CWnd::kHitOutside);
    EXPECT_EQ(m_scroll->m_bPressed, 0);
}

TEST_F(BtnScrollTest, ENTERClicksAndTheUpAndDownArrowsWalkTheFocus) {
    g_pFocusWindow = m_scroll;
    Deliver(m_scroll, CInputDevice::kKeyDown, 28);
    EXPECT_EQ(m_parent.notifications, Repeats(1)) << "ENTER tells code 0";
    Deliver(m_scroll, CInputDevice::kKeyDown, 200);
    EXPECT_EQ(g_pFocusWindow, m_above);
    g_pFocusWindow = m_scroll;
    Deliver(m_scroll, CInputDevice::kKeyDown, 208);
    EXPECT_EQ(g_pFocusWindow, m_below);
    g_pFocusWindow = m_scroll;
    Deliver(m_scroll, CInputDevice::kKeyDown, 15);
    EXPECT_EQ(g_pFocusWindow, m_scroll) << "TAB is the tree's";
}

TEST_F(BtnScrollTest, DrawsTheBlueFaceAndItsCaptionWithoutAPressedLook) {
    Game()->AddString("scroll_up", "^");
    m_scroll->SetName(CDynString("scroll_up", 0));
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed);
        ClearCalls();
        if (pressed)
            PressOnIt();
        EXPECT_EQ(m_scroll->Draw(Game()), 1);
        ExpectedWidgetCalls expected(1.0f, 1.0f);
        expected.Quad(kControlBlueName, 300, 100, 24, 24, 0, 0, 24.0f / 32, 0.609375f);
        expected.AlphaBlend();
        expected.Text(kMenuFontTextureName, "^", kTextColour, 300 + (24 - TextWidth("^", 0.5f)) / 2, 99, 0.5f, 0.5f);
        expected.Texture("none");
        expected.BlendOff();
        EXPECT_EQ(Calls(), expected.calls);
    }
}

}  // namespace

}  // namespace btn_scroll_test
