// The hover hint's pixels on the Direct3D 9 device (llvmpipe under Xvfb) with the default data
// set's menu font: over a cleared frame its box darkens what lies under it by half, its text is
// white, and nothing around the box changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "game/files/StringTable.h"
#include "game/ui/HoverHint.h"
#include "tests/game/ui/WidgetPixelTest.h"
#include "tests/support/PixelFrame.h"

namespace hover_hint_pixel_test {

namespace {

constexpr uint32_t kClearColour = 0x4080C0;
constexpr int kAnchorX = 600;
constexpr int kAnchorY = 300;
constexpr float kScale = 0.4f;
constexpr const char* kText = "Clear the experiment";

// The box's colour, 0x101010 at alpha 0x80, over the clear colour.
uint32_t BoxOverClear() {
    const double alpha = 0x80 / 255.0;
    uint32_t colour = 0;
    for (const int shift : {16, 8, 0}) {
        const double under = Channel(kClearColour, shift);
        colour |= static_cast<uint32_t>(std::lround(0x10 * alpha + under * (1.0 - alpha))) << shift;
    }
    return colour;
}

class HoverHintPixelTest : public WidgetPixelTest {
protected:
    void SetUp() override {
        WidgetPixelTest::SetUp();
        m_table.AddString("mo_button_clear", kText, static_cast<int>(strlen(kText)));
    }

    CStringTable m_table;
};

TEST_F(HoverHintPixelTest, ADarkTranslucentBoxWithWhiteText) {
    CHoverHint hint(&m_table);
    const double times[] = {0.0, 1.5};
    for (const double& time : times)
        hint.Update("mo_button_clear", 0, 0, &time);
    ASSERT_NE(hint.m_pText, nullptr);

    CRenderDevice& device = m_window.m_Device;
    CFont* font = m_game->m_pMenuFont->GetFont();
    float metrics[4];
    m_game->GetGuiMetrics(metrics);
    const PixelFrame frame = DrawOver(kClearColour, [&] {
        hint.Draw(kAnchorX, kAnchorY, "\n(3/5)", metrics, &device, font, m_game->m_pMenuFontTexture, kScale, kScale);
    });

    // The box as the layout places it: below the pointer, two lines high.
    const float textWidth = device.GetTextWidth(kText, static_cast<int>(strlen(kText)), font, kScale, 0.0f);
    const int left = kAnchorX - 4;
    const int top = kAnchorY + 48 - 2;
    const int right = kAnchorX + static_cast<int>(std::ceil(textWidth)) + 4;
    const int bottom = kAnchorY + 48 + 24 + 2;
    const uint32_t shade = BoxOverClear();
    int shaded = 0;
    int white = 0;
    int changedOutside = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t colour = frame.At(x, y);
            const bool inBox = x >= left && x < right && y >= top && y < bottom;
            // The glyphs' cells may reach a little beyond the box.
            const bool nearBox = x >= left - 8 && x < right + 8 && y >= top - 8 && y < bottom + 8;
            if (!nearBox && colour != kClearColour && ++changedOutside <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") outside is " << HexRgb(colour);
            if (!inBox)
                continue;
            shaded += ChannelsNear(colour, shade, 3) ? 1 : 0;
            white += Channel(colour, 16) >= 0xD0 && Channel(colour, 8) >= 0xD0 && Channel(colour, 0) >= 0xD0 ? 1 : 0;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    // The box's left margin holds no text: all of it is the shade.
    for (int y = top + 1; y < bottom - 1; ++y) {
        for (int x = left + 1; x < left + 3; ++x)
            EXPECT_TRUE(ChannelsNear(frame.At(x, y), shade, 3))
                << "(" << x << ", " << y << ") is " << HexRgb(frame.At(x, y)) << ", not " << HexRgb(shade);
    }
    const int area = (right - left) * (bottom - top);
    EXPECT_GT(shaded, area / 2) << "most of the box is the shade";
    EXPECT_GT(white, 30) << "the text is white";
}

}  // namespace

}  // namespace hover_hint_pixel_test
