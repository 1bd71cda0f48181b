// The engine's slider: the position set from the pointer within the thumb's travel and by the
// arrow keys, each setting told to the parent, the capture while the left button holds it, the
// thumb placed on the position or under the pointer, and the range's edge cases.
#include "engine/gui/SliderCtrl.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "tests/support/GuiTestGame.h"

namespace slider_ctrl_test {

namespace {

constexpr int kSliderID = 41;
constexpr int kLeftButton = 0;
constexpr int kLeftArrow = 203;
constexpr int kRightArrow = 205;
constexpr int kMovedCode = 0;

// A 16-pixel thumb on a 200-pixel track: the window is 216 pixels wide from x 100, and the
// thumb's travel (its centre's reach) runs from 108 to 308.
constexpr float kLeft = 100.0f;
constexpr float kTop = 50.0f;
constexpr float kTrack = 200.0f;
constexpr int kThumb = 16;
constexpr int kTravelStart = 108;

using Notifications = std::vector<std::pair<int, int>>;

Notifications Moved(int count) {
    return Notifications(static_cast<size_t>(count), {kSliderID, kMovedCode});
}

class SliderCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_slider = new CSliderCtrl;
        m_slider->m_rcBase = {kLeft, kTop, kLeft + kTrack + kThumb, kTop + 25.0f};
        m_slider->m_nMin = 0;
        m_slider->m_nMax = 100;
        m_parent.AddChild(m_slider, kSliderID);
        m_parent.SetGameRecursive(&m_game);
        m_parent.SetScale(1.0f, 1.0f);
    }
    void TearDown() override { ResetWindowGlobals(); }

    void Mouse(int type, int param, int x) {
        m_game.input->pointer = {x, 60};
        CInputEvent event = {type, param};
        m_slider->OnMouse(&event);
    }
    void Press(int x) {
        m_game.input->leftHeld = true;
        Mouse(CInputDevice::kButtonDown, kLeftButton, x);
    }
    void Drag(int x) { Mouse(CInputDevice::kMoveX, 1, x); }
    void Key(int key) {
        CInputEvent event = {CInputDevice::kKeyDown, key};
        m_slider->OnKey(&event);
    }

    FakeGame m_game;
    NotifiedParent m_parent;
    CSliderCtrl* m_slider = nullptr;
};

TEST_F(SliderCtrlTest, StartsFocusableOnARangeOfOneWithASixteenPixelThumb) {
    const CSliderCtrl slider;
    EXPECT_EQ(slider.m_nFlags, static_cast<uint32_t>(CWnd::kFocusable));
    EXPECT_EQ(slider.m_nMin, 0);
    EXPECT_EQ(slider.m_nMax, 1);
    EXPECT_EQ(slider.m_nPos, 0);
    EXPECT_EQ(slider.m_nThumbWidth, 16);
    EXPECT_EQ(slider.m_nThumbHeight, 16);
    // At the left end of an empty window.
    EXPECT_EQ(slider.m_rcThumb.left, 0);
    EXPECT_EQ(slider.m_rcThumb.right, 16);
}

TEST_F(SliderCtrlTest, APressFiftyPixelsIntoTheTravelGivesTwentyFiveAndADragOnTwentySix) {
    Press(kTravelStart + 50);
    EXPECT_EQ(m_slider->m_nPos, 25);
    EXPECT_EQ(m_parent.notifications, Moved(1));
    EXPECT_EQ(g_pCaptureWindow, m_slider);
    // The thumb follows the pointer unsnapped: offset 25.5 of 100 on the 200-pixel track.
    EXPECT_EQ(m_slider->m_rcThumb.left, 100 + 51);
    EXPECT_EQ(m_slider->m_rcThumb.right, 100 + 51 + kThumb);

    Drag(kTravelStart + 51);
    EXPECT_EQ(m_slider->m_nPos, 26);
    EXPECT_EQ(m_parent.notifications, Moved(3)) << "one from the setting, one from the drag";
    EXPECT_EQ(m_slider->m_rcThumb.left, 100 + 52);

    Mouse(CInputDevice::kButtonUp, kLeftButton, kTravelStart + 51);
    EXPECT_EQ(g_pCaptureWindow, nullptr);
}

TEST_F(SliderCtrlTest, APressOutsideTheTravelChangesNothingButCaptures) {
    for (int x : {kTravelStart - 1, static_cast<int>(kLeft), kTravelStart + 201, 316}) {
        SCOPED_TRACE(x);
        Press(x);
        EXPECT_EQ(m_slider->m_nPos, 0);
        EXPECT_TRUE(m_parent.notifications.empty());
        EXPECT_EQ(g_pCaptureWindow, m_slider);
        EXPECT_EQ(m_slider->m_rcThumb.left, 100);
    }
}

TEST_F(SliderCtrlTest, ADragCountsOnlyWhileCapturedWithTheButtonHeld) {
    Drag(kTravelStart + 100);
    EXPECT_TRUE(m_parent.notifications.empty()) << "not captured";

    Press(kTravelStart);
    m_parent.notifications.clear();
    m_game.input->leftHeld = false;
    Drag(kTravelStart + 100);
    EXPECT_TRUE(m_parent.notifications.empty()) << "the button is up";

    m_game.input->leftHeld = true;
    Mouse(CInputDevice::kMoveY, 1, kTravelStart + 100);
    EXPECT_TRUE(m_parent.notifications.empty()) << "vertical movement";
    EXPECT_EQ(m_slider->m_nPos, 0);
}

TEST_F(SliderCtrlTest, TheArrowsStepWithinTheRangeAndTellOnlyOfASteps) {
    struct Case {
        const char* name;
        int start;
        int key;
        int position;
        int told;
    };
    const Case cases[] = {
        {"LEFT at the minimum", 0, kLeftArrow, 0, 0},
        {"LEFT above it", 40, kLeftArrow, 39, 1},
        {"RIGHT at the maximum", 100, kRightArrow, 100, 0},
        {"RIGHT below it", 40, kRightArrow, 41, 1},
        {"another key", 40, 200, 40, 0},
        // A position the owner set past an end comes back within the range at the next step.
        {"LEFT from above the maximum", 150, kLeftArrow, 100, 1},
        {"RIGHT from below the minimum", -20, kRightArrow, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_parent.notifications.clear();
        m_slider->m_nPos = c.start;
        Key(c.key);
        EXPECT_EQ(m_slider->m_nPos, c.position);
        EXPECT_EQ(m_parent.notifications, Moved(c.told));
    }
    // The thumb stands on the position after an arrow: 41 of 100 on the 200-pixel track.
    m_slider->m_nPos = 40;
    Key(kRightArrow);
    EXPECT_EQ(m_slider->m_rcThumb.left, 100 + 82);
}

TEST_F(SliderCtrlTest, AnEmptyRangeTakesNeitherThePointerNorTheThumb) {
    m_slider->m_nMin = 30;
    m_slider->m_nMax = 30;
    m_slider->m_nPos = 30;
    const RECT before = m_slider->m_rcThumb;
    Press(kTravelStart + 50);
    Drag(kTravelStart + 80);
    m_slider->UpdateThumb(10.0f);
    m_slider->SetScale(2.0f, 2.0f);
    EXPECT_EQ(m_slider->m_nPos, 30);
    EXPECT_EQ(m_parent.notifications, Moved(1)) << "the drag alone tells, as it always does";
    EXPECT_EQ(m_slider->m_rcThumb.left, before.left);
    EXPECT_EQ(m_slider->m_rcThumb.right, before.right);
}

TEST_F(SliderCtrlTest, TheRightEndOfAnOddThumbsTravelGivesTheMaximum) {
    // At GUI scale 1.5625 the thumb is 25 pixels: the travel from 12 pixels in to 12 pixels
    // before the end is 201 pixels long over a track of 200.
    const float scale = 1.5625f;
    m_slider->m_rcBase = {kLeft / scale, kTop / scale, (kLeft + 225.0f) / scale, (kTop + 40.0f) / scale};
    m_slider->SetScale(scale, scale);
    ASSERT_EQ(m_slider->m_nThumbWidth, 25);
    ASSERT_FLOAT_EQ(m_slider->m_rcScreen.right - m_slider->m_rcScreen.left, 225.0f);

    Press(100 + 225 - 12);
    EXPECT_EQ(m_slider->m_nPos, 100);
    Drag(100 + 12);
    EXPECT_EQ(m_slider->m_nPos, 0);
    m_slider->m_nMin = -50;
    m_slider->m_nMax = 50;
    Drag(100 + 225 - 12);
    EXPECT_EQ(m_slider->m_nPos, 50);
}

TEST_F(SliderCtrlTest, ScalingAndMovingKeepTheThumbOnThePosition) {
    m_slider->m_nPos = 50;
    m_slider->m_nThumbBaseWidth = 20;
    m_slider->m_nThumbBaseHeight = 10;
    m_slider->SetScale(2.0f, 1.5f);
    EXPECT_EQ(m_slider->m_nThumbWidth, 40);
    EXPECT_EQ(m_slider->m_nThumbHeight, 15);
    // Screen 200 to 632: a track of 392, half of it 196.
    EXPECT_EQ(m_slider->m_rcThumb.left, 200 + 196);
    EXPECT_EQ(m_slider->m_rcThumb.right, 200 + 196 + 40);
    EXPECT_EQ(m_slider->m_rcThumb.top, 75);
    EXPECT_EQ(m_slider->m_rcThumb.bottom, 112);

    // The base moves; the thumb is placed again on the screen rectangle as it stands.
    m_slider->m_nPos = 25;
    m_slider->Move(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(m_slider->m_rcBase.left, kLeft + 10.0f);
    EXPECT_EQ(m_slider->m_rcThumb.left, 200 + 98);
    m_slider->SetScale(2.0f, 1.5f);
    EXPECT_EQ(m_slider->m_rcThumb.left, 220 + 98);
}

TEST_F(SliderCtrlTest, WithoutAParentOrAnApplicationNothingIsTold) {
    CSliderCtrl alone;
    alone.m_rcBase = {0.0f, 0.0f, 216.0f, 25.0f};
    alone.SetScale(1.0f, 1.0f);
    alone.m_nMax = 100;
    CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
    alone.OnMouse(&press);
    EXPECT_EQ(alone.m_nPos, 0) << "no pointer to read";
    EXPECT_EQ(g_pCaptureWindow, &alone);
    CInputEvent right = {CInputDevice::kKeyDown, kRightArrow};
    alone.OnKey(&right);
    EXPECT_EQ(alone.m_nPos, 1);
}

}  // namespace

}  // namespace slider_ctrl_test
