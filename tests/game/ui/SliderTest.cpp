// The game's slider: its range, the focus the hovering pointer gives it, the arrows that move
// the focus, and its drawing on the recording device: the control frame along its base
// rectangle, the thumb where the engine's slider put it, the glow only when focused.
#include "game/ui/Slider.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/BtnMessageBox.h"
#include "tests/support/SkinnedWidgetTest.h"

namespace slider_test {

namespace {

// The buttons above and below give the up and down keys somewhere to send the focus, and kSliderID
// is the ID the parent's notifications carry.
constexpr int kAboveID = 40;
constexpr int kSliderID = 41;
constexpr int kBelowID = 42;
// The code the parent receives along with kSliderID when a key steps the position.
constexpr int kMovedCode = 0;

using Notifications = std::vector<std::pair<int, int>>;

class SliderTest : public SkinnedWidgetTest {
protected:
    void SetUp() override {
        SkinnedWidgetTest::SetUp();
        // The buttons lie 8 pixels above the slider's top edge and 15 pixels below its bottom
        // edge, and all three start at x 500.
        m_above = Add(new CBtnMessageBox, kAboveID, {500.0f, 60.0f, 650.0f, 92.0f});
        // A track of 200 pixels for the 16-pixel thumb.
        m_slider = Add(new CSlider, kSliderID, {500.0f, 100.0f, 716.0f, 125.0f});
        m_below = Add(new CBtnMessageBox, kBelowID, {500.0f, 140.0f, 650.0f, 172.0f});
    }

    // The calls of the slider's drawing for a thumb whose screen rectangle starts at thumbLeft
    // (the top is the slider's), at that GUI scale.
    static std::vector<std::string> Expected(float thumbLeft, bool focused, float sx = 1.0f, float sy = 1.0f) {
        // Frame quads are given in the 1024 by 768 layout and scaled by the recorder. The dark
        // backing is the base rectangle inset by 3, so a width of 216 becomes 210.
        ExpectedWidgetCalls expected(sx, sy);
        expected.AlphaBlend();
        expected.StageState(kStageAlphaArgument1, 0);
        expected.Texture("none");
        expected.Quad(nullptr, 503, 103, 210, 20, 0, 0, 1, 1, 0x80000000);
        expected.StageState(kStageAlphaArgument1, 2);
        // The middle spans the gap between the 16-pixel caps, from 500 + 16 = 516 to 700, so it is
        // 184 wide. The right cap starts at 716 - 16 = 700 and uses the texture's right half.
        expected.Quad(kControlMiddleName, 516, 100, 184, 25, 0, 0, 196.0f / 32, 0.796875f);
        expected.Quad(kControlCapsName, 500, 100, 16, 25, 0, 0, 0.5f, 0.796875f);
        expected.Quad(kControlCapsName, 700, 100, 16, 25, 0.5f, 0, 1, 0.796875f);
        expected.BlendOff();
        // The thumb's top is the slider's top scaled and then truncated: at 800 by 600, 100 *
        // 0.78125 = 78.125 gives 78.
        const float thumbTop = static_cast<float>(static_cast<int>(100 * sy));
        // ScreenQuad takes screen pixels, so the 3-pixel inset and the 10 by 19 size are
        // multiplied by the scale here.
        expected.ScreenQuad(kControlBlueName, thumbLeft + 3 * sx, thumbTop + 3 * sy, 10 * sx, 19 * sy, 0, 0, 0.3125f,
                            0.609375f);
        if (focused) {
            expected.Blend(kBlendOne, kBlendOne);
            // The glow reaches 16 pixels past the base on every side: 500 - 16 = 484, 216 + 32 =
            // 248 and 25 + 32 = 57.
            expected.Quad(kFocusGlowName, 484, 84, 248, 57, 0, 0, 1, 1, 0xFF606060);
            // After the additive glow, the source-alpha blend factors are restored before blending
            // is switched off.
            expected.BlendFactors(kBlendSourceAlpha, kBlendInverseSourceAlpha);
            expected.BlendOff();
        }
        expected.Texture("none");
        return expected.calls;
    }

    CWnd* m_above = nullptr;
    CSlider* m_slider = nullptr;
    CWnd* m_below = nullptr;
};

TEST_F(SliderTest, RunsFromZeroToAHundredFocusable) {
    // A fresh slider carries only the focusable flag, so it starts hidden.
    const CSlider slider;
    EXPECT_EQ(slider.m_nMin, 0);
    EXPECT_EQ(slider.m_nMax, 100);
    EXPECT_EQ(slider.m_nPos, 0);
    EXPECT_EQ(slider.m_nFlags, static_cast<uint32_t>(CWnd::kFocusable));
}

TEST_F(SliderTest, TheHoveringPointerFocusesIt) {
    // The corner at 716, 125 still counts as inside, one pixel below does not, and a button press
    // gives no focus.
    const HoverCase cases[] = {
        {"across, inside", CInputDevice::kMoveX, {600, 110}, true},
        {"down, inside", CInputDevice::kMoveY, {600, 110}, true},
        {"across, on its corner", CInputDevice::kMoveX, {716, 125}, true},
        {"across, below it", CInputDevice::kMoveX, {600, 126}, false},
        {"a press inside", CInputDevice::kButtonDown, {600, 110}, false},
    };
    ExpectHoverFocus(m_slider, m_above, cases);
}

TEST_F(SliderTest, UpMovesTheFocusBackDownAndTABOnAndTheSideArrowsStillStep) {
    const std::pair<int, CWnd*> cases[] = {{200, m_above}, {208, m_below}, {15, m_below}, {205, m_slider}};
    for (const auto& [key, focus] : cases) {
        SCOPED_TRACE(key);
        // Each key starts from the slider, because the previous case may have moved the focus
        // away.
        g_pFocusWindow = m_slider;
        Deliver(m_slider, CInputDevice::kKeyDown, key);
        EXPECT_EQ(g_pFocusWindow, focus);
    }
    // Only key 205 stepped the position, so the position is 1 and the parent heard exactly one
    // move.
    EXPECT_EQ(m_slider->m_nPos, 1);
    EXPECT_EQ(m_parent.notifications, (Notifications{{kSliderID, kMovedCode}}));
    g_pFocusWindow = m_slider;
    Deliver(m_slider, CInputDevice::kKeyUp, 200);
    EXPECT_EQ(g_pFocusWindow, m_slider) << "a key's release moves nothing";
}

TEST_F(SliderTest, DrawsTheFrameAndTheThumbWithTheGlowOnlyWhenFocused) {
    m_slider->m_nPos = 25;
    // With a range of 0 to 100 over the 200-pixel track, the thumb's left edge is 500 + 25 * 2 =
    // 550.
    m_slider->UpdateThumb(25.0f);
    ASSERT_EQ(m_slider->m_rcThumb.left, 550);
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        ClearCalls();
        // In the unfocused pass the focus goes to the button above.
        g_pFocusWindow = focused ? static_cast<CWnd*>(m_slider) : m_above;
        EXPECT_EQ(m_slider->Draw(Game()), 1);
        EXPECT_EQ(Calls(), Expected(550.0f, focused));
    }
}

TEST_F(SliderTest, TheThumbIsDrawnWhereThePointerLeftIt) {
    // A press 101 pixels into the travel: offset 51 of 100, the thumb at 500 + 102.
    m_input->pointer = {508 + 101, 110};
    Deliver(m_slider, CInputDevice::kButtonDown, 0);
    EXPECT_EQ(m_slider->m_nPos, 51);
    ClearCalls();
    // The thumb sits at 500 + 51 * 2 = 602, and drawing does not move it.
    m_slider->Draw(Game());
    EXPECT_EQ(Calls(), Expected(602.0f, false));
}

TEST_F(SliderTest, ScalesTheFrameAndPlacesTheThumbInScreenPixelsAt800By600) {
    Game()->SetScreenSize(800, 600);
    // Both scales come to 0.78125.
    const float sx = 800.0f / 1024.0f;
    const float sy = 600.0f / 768.0f;
    m_slider->SetScale(sx, sy);
    g_pFocusWindow = m_slider;
    m_slider->Draw(Game());
    // The thumb's left edge is read from the slider and then checked: 500 * 0.78125 = 390.625,
    // which truncates to 390.
    EXPECT_EQ(Calls(), Expected(static_cast<float>(m_slider->m_rcThumb.left), true, sx, sy));
    EXPECT_EQ(m_slider->m_rcThumb.left, static_cast<int>(500 * sx));
}

TEST_F(SliderTest, WithoutAnApplicationOrItsDeviceDrawsNothingAndAnswersZero) {
    // A null game and a game without a device both answer 0. The device is put back only so the
    // recording can be checked for having no calls.
    EXPECT_EQ(m_slider->Draw(nullptr), 0);
    Game()->m_pRenderDevice = nullptr;
    EXPECT_EQ(m_slider->Draw(Game()), 0);
    Game()->m_pRenderDevice = &m_drawing.device;
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

}  // namespace

}  // namespace slider_test
