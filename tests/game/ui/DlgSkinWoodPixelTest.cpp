// The wooden dialog's pixels on the Direct3D 9 device (llvmpipe under Xvfb) with the default
// data set's graphics: it covers its rectangle and nothing else, and its caption darkens the
// plate it stands on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/graphics/RenderCodes.h"
#include "game/ui/DlgSkinWood.h"
#include "game/ui/WidgetResources.h"
#include "tests/game/ui/WidgetPixelTest.h"
#include "tests/support/PixelFrame.h"

namespace dlg_skin_wood_pixel_test {

namespace {

// A colour none of the skin's textures holds.
constexpr uint32_t kClearColour = 0xFF00FF;
constexpr CWndRect kDialog = {200, 150, 600, 450};
// The corners' squares: the top-left one is larger; their rounded outsides show what lies
// behind.
constexpr int kTopLeftCorner = 44;
constexpr int kCorner = 40;

int Brightness(uint32_t colour) {
    return Channel(colour, 16) + Channel(colour, 8) + Channel(colour, 0);
}

bool InCorner(int x, int y) {
    const int left = static_cast<int>(kDialog.left);
    const int top = static_cast<int>(kDialog.top);
    const int right = static_cast<int>(kDialog.right);
    const int bottom = static_cast<int>(kDialog.bottom);
    return (x < left + kTopLeftCorner && y < top + kTopLeftCorner) ||
           (x >= right - kCorner && y < top + kCorner) || (x < left + kCorner && y >= bottom - kCorner) ||
           (x >= right - kCorner && y >= bottom - kCorner);
}

class DlgSkinWoodPixelTest : public WidgetPixelTest {
protected:
    void SetUp() override {
        WidgetPixelTest::SetUp();
        m_dialog.m_rcBase = m_dialog.m_rcScreen = kDialog;
        m_dialog.SetName(CDynString("OK", 0));
    }

    // The dialog alone over a cleared frame, read back.
    PixelFrame Draw() {
        return DrawOver(kClearColour, [&] { EXPECT_EQ(m_dialog.Draw(m_game.get()), 1); });
    }

    CDlgSkinWood m_dialog;
};

TEST_F(DlgSkinWoodPixelTest, CoversItsRectangleAndNothingElse) {
    const PixelFrame frame = Draw();
    int outside = 0;
    int uncovered = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const bool inside = x >= kDialog.left && x < kDialog.right && y >= kDialog.top && y < kDialog.bottom;
            const bool cleared = frame.At(x, y) == kClearColour;
            if (!inside && !cleared && ++outside <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") outside is " << HexRgb(frame.At(x, y));
            if (inside && cleared && !InCorner(x, y) && ++uncovered <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") inside shows the clear colour";
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(uncovered, 0);
}

TEST_F(DlgSkinWoodPixelTest, TheCaptionIsDarkerThanItsPlate) {
    const PixelFrame captioned = Draw();
    // The same without the glyphs: the plate keeps its width, the text is left out.
    m_game->m_pMenuFontTexture = nullptr;
    ForgetWidgetResources();
    const PixelFrame plain = Draw();

    int changed = 0;
    int darker = 0;
    for (int y = 0; y < captioned.height; ++y) {
        for (int x = 0; x < captioned.width; ++x) {
            if (captioned.At(x, y) == plain.At(x, y))
                continue;
            ++changed;
            darker += Brightness(captioned.At(x, y)) < Brightness(plain.At(x, y)) ? 1 : 0;
            // Only the plate's top strip holds the caption.
            EXPECT_TRUE(y >= kDialog.top && y < kDialog.top + 32 && x > kDialog.left && x < kDialog.right)
                << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(changed, 50) << "the caption shows";
    EXPECT_EQ(darker, changed) << "every pixel of the caption darkens the plate";
}

}  // namespace

}  // namespace dlg_skin_wood_pixel_test
