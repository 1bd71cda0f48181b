// The text block with the default data set's menu font on the recording device: the wrapping
// as a table of texts, widths and heights against the lines they make, the line widths, and
// the transforms each line is drawn through, upright and turned about the block's centre.
#include "game/ui/TextBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Matrix.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "tests/support/WidgetDrawing.h"

namespace text_block_test {

namespace {

// The scale the message and input boxes wrap their texts at.
constexpr float kScale = 0.5f;

// One wrapping case: the text, the block's size built from a measured text and the line height,
// and the lines expected.
struct WrapCase {
    const char* name;
    const char* text;
    // The block is as wide as this text at the scale, plus `extraWidth`; as high as
    // `heightInLines` lines; the gap between lines as high as `gapInLines` lines.
    const char* widthOf;
    float extraWidth;
    float heightInLines;
    float gapInLines;
    // Each kept word is followed by one space, while a word cut to fit has none.
    std::vector<std::string> lines;
};

// With a height of 3.5 lines, "111 222 333" fits three lines without a gap. With a one-line gap
// only two fit, because two lines and one gap take 3 line heights while three lines and two gaps
// would take 5. Heights of 2.5 or 2 lines hold two lines, and exactly 1 holds none.
// "Extraordinary" cut to the width of "Extra" keeps those five letters and drops the rest.
const WrapCase kWrapCases[] = {
    {"RunsOfSpacesCollapse", "Two  words", "Two words ", 1.0f, 3.0f, 0.0f, {"Two words "}},
    {"SpacesAroundAreDropped", "   a   b  ", "a b ", 1.0f, 3.0f, 0.0f, {"a b "}},
    {"AWordThatDoesNotFitStartsANewLine", "one two three", "one two ", 0.0f, 3.0f, 0.0f, {"one two ", "three "}},
    {"AWordWiderThanTheBlockIsCut", "Extraordinary end", "Extra", 0.0f, 3.0f, 0.0f, {"Extra", "end "}},
    {"TheLineThatNoLongerFitsEndsTheText", "111 222 333 444", "111 ", 0.0f, 2.5f, 0.0f, {"111 ", "222 "}},
    {"TwoLinesFitTwoLineHeights", "111 222 333", "111 ", 0.0f, 2.0f, 0.0f, {"111 ", "222 "}},
    {"TheLineGapTakesHeightToo", "111 222 333", "111 ", 0.0f, 3.5f, 1.0f, {"111 ", "222 "}},
    {"WithoutTheGapThreeLinesFit", "111 222 333", "111 ", 0.0f, 3.5f, 0.0f, {"111 ", "222 ", "333 "}},
    {"AHeightOfExactlyOneLineShowsNothing", "one", "one ", 10.0f, 1.0f, 0.0f, {}},
    {"ANoHeightShowsNothing", "one", "one ", 10.0f, 0.0f, 0.0f, {}},
    {"ANegativeHeightShowsNothing", "one", "one ", 10.0f, -2.0f, 0.0f, {}},
    {"ANoWidthShowsNothing", "one", "", 0.0f, 3.0f, 0.0f, {}},
    {"ANegativeWidthShowsNothing", "one", "", -5.0f, 3.0f, 0.0f, {}},
    {"AnEmptyTextHasNoLines", "", "one ", 0.0f, 3.0f, 0.0f, {}},
    {"ATextOfOnlySpacesHasNoLines", "     ", "one ", 0.0f, 3.0f, 0.0f, {}},
};

class TextBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
        // Every test measures and wraps with the menu font, so it must be loaded.
        ASSERT_NE(Font(), nullptr);
    }

    // Unwraps the menu font's graphic to its font, or returns null when the game has no menu font.
    CFont* Font() const { return m_drawing.game->m_pMenuFont ? m_drawing.game->m_pMenuFont->GetFont() : nullptr; }
    // Text is measured on the same recording device the block is given, at the given scale and
    // with no extra spacing.
    float Width(const char* text, float scale = kScale) {
        return m_drawing.device.GetTextWidth(text, static_cast<int>(strlen(text)), Font(), scale, 0.0f);
    }
    // The font size truncated to whole units and left unscaled; callers multiply it by kScale.
    float LineHeight() const { return static_cast<float>(static_cast<int>(Font()->m_fSize)); }

    static std::vector<std::string> Lines(const CTextBlock& block) {
        std::vector<std::string> lines;
        for (const CPointerList::Node* node = block.m_pLines->m_pHead; node; node = node->m_pNext)
            lines.emplace_back(static_cast<const CTextLine*>(node->m_data)->m_sText.GetText());
        return lines;
    }
    // A block of three lines at the scale, one word each: digits are all as wide.
    void SetThreeLines(CTextBlock* block, float lineGap) {
        // The width is exactly that of "111 ", so each line holds one word. The height is four
        // line heights plus three gaps at the scale, one line more than three lines need.
        block->SetText(&m_drawing.device, "111 222 333", Font(), kScale, kScale, 0.0f, lineGap, Width("111 "),
                       4 * LineHeight() * kScale + 3 * lineGap * kScale);
        ASSERT_EQ(Lines(*block), (std::vector<std::string>{"111 ", "222 ", "333 "}));
    }

    CRecordedDrawing m_drawing;
};

TEST_F(TextBlockTest, WrapsEveryCaseOfTheTable) {
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh block, so no case sees lines left by another.
        CTextBlock block;
        // The gap is in glyph units, which the wrapping multiplies by the scale.
        block.SetText(&m_drawing.device, c.text, Font(), kScale, kScale, 0.0f, c.gapInLines * LineHeight(),
                      Width(c.widthOf) + c.extraWidth, c.heightInLines * LineHeight() * kScale);
        EXPECT_EQ(Lines(block), c.lines);
    }
}

TEST_F(TextBlockTest, EachLineKeepsItsLengthAndWidth) {
    CTextBlock block;
    SetThreeLines(&block, 0.0f);
    for (const CPointerList::Node* node = block.m_pLines->m_pHead; node; node = node->m_pNext) {
        const auto* line = static_cast<const CTextLine*>(node->m_data);
        // Each stored length and width must agree with the line's text, the width being measured
        // at kScale.
        EXPECT_EQ(line->m_nLength, static_cast<int>(strlen(line->m_sText.GetText())));
        EXPECT_FLOAT_EQ(line->m_fWidth, Width(line->m_sText.GetText()));
    }
    // The block's line height is the font's line height at the wrapping scale.
    EXPECT_FLOAT_EQ(block.m_fLineHeight, LineHeight() * kScale);
}

TEST_F(TextBlockTest, NothingIsWrappedWithoutAFontOrADevice) {
    CTextBlock block;
    // A missing font, device or text each leaves the block with no lines.
    block.SetText(&m_drawing.device, "one two", nullptr, kScale, kScale, 0.0f, 0.0f, 500.0f, 500.0f);
    EXPECT_EQ(block.m_pLines->m_nCount, 0);
    block.SetText(nullptr, "one two", Font(), kScale, kScale, 0.0f, 0.0f, 500.0f, 500.0f);
    EXPECT_EQ(block.m_pLines->m_nCount, 0);
    block.SetText(&m_drawing.device, nullptr, Font(), kScale, kScale, 0.0f, 0.0f, 500.0f, 500.0f);
    EXPECT_EQ(block.m_pLines->m_nCount, 0);
}

TEST_F(TextBlockTest, ANewTextReplacesTheLinesAndClearLinesEmptiesThem) {
    CTextBlock block;
    SetThreeLines(&block, 0.0f);
    // The wide, tall block holds "four" on one line, and the earlier three lines are gone.
    block.SetText(&m_drawing.device, "four", Font(), kScale, kScale, 0.0f, 0.0f, 500.0f, 500.0f);
    EXPECT_EQ(Lines(block), std::vector<std::string>{"four "});
    block.ClearLines();
    EXPECT_EQ(block.m_pLines->m_nCount, 0);
    m_drawing.device.m_Texts.clear();
    // After the angle come the texture's width and height, the depth and the colour, then the
    // scales. Nothing is recorded once the lines are cleared.
    block.Render(m_drawing.game.get(), 0.0f, 0.0f, 0.0f, 1, 1, 0.5f, 0xFFFFFFFF, kScale, kScale);
    EXPECT_TRUE(m_drawing.device.m_Texts.empty());
}

TEST_F(TextBlockTest, UprightLinesStepDownByTheGuiScaledLineHeightAndTheGap) {
    m_drawing.game->SetScreenSize(800, 600);
    // 0.78125 is the GUI's vertical scale for 600 of 768 rows.
    const float guiScaleY = 600.0f / 768.0f;
    const float gap = 6.0f;
    CTextBlock block;
    SetThreeLines(&block, gap);
    const float x = 120.0f;
    const float y = 80.0f;
    // Drawn larger than wrapped, as a box drawn at a GUI scale does.
    const float drawScale = 0.625f;
    block.Render(m_drawing.game.get(), x, y, 0.0f, 256, 512, 0.5f, 0xFFD1ECE2, drawScale, drawScale);

    const std::vector<CDrawnText>& texts = m_drawing.device.m_Texts;
    ASSERT_EQ(texts.size(), 3u);
    // The line height steps with both the GUI scale and the wrap scale, while the gap steps with
    // the draw scale: 6 * 0.625 = 3.75 pixels of gap per step.
    const float step = guiScaleY * LineHeight() * kScale + gap * drawScale;
    const char* const words[] = {"111 ", "222 ", "333 "};
    for (size_t k = 0; k < texts.size(); ++k) {
        SCOPED_TRACE(k);
        const CDrawnText& text = texts[k];
        EXPECT_TRUE(text.transformed);
        EXPECT_EQ(text.text, words[k]);
        EXPECT_EQ(text.colour, 0xFFD1ECE2);
        EXPECT_EQ(text.textureWidth, 256);
        EXPECT_EQ(text.textureHeight, 512);
        EXPECT_FLOAT_EQ(text.scaleX, drawScale);
        EXPECT_FLOAT_EQ(text.scaleY, drawScale);
        EXPECT_FLOAT_EQ(text.spacing, 0.0f);
        // The text itself is placed at the origin, and the matrix carries the placement.
        EXPECT_FLOAT_EQ(text.position.x, 0.0f);
        EXPECT_FLOAT_EQ(text.position.y, 0.0f);
        EXPECT_FLOAT_EQ(text.position.z, 0.5f);
        // The first twelve entries stay the identity, so there is no turn and no scaling, only the
        // translation in entries 12 to 14.
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(text.matrix.m_f[i], CMatrix::Identity().m_f[i], 1e-6f) << i;
        EXPECT_NEAR(text.matrix.m_f[12], x, 1e-3f);
        EXPECT_NEAR(text.matrix.m_f[13], y + static_cast<float>(k) * step, 1e-3f);
        EXPECT_NEAR(text.matrix.m_f[14], 0.0f, 1e-6f);
    }
    // Render keeps the draw scale it was given.
    EXPECT_FLOAT_EQ(block.m_fScaleX, drawScale);
}

TEST_F(TextBlockTest, ATurnedBlockTurnsEveryLineAboutTheBlocksCentre) {
    CTextBlock block;
    SetThreeLines(&block, 0.0f);
    const float x = 300.0f;
    const float y = 200.0f;
    block.Render(m_drawing.game.get(), x, y, std::numbers::pi_v<float> / 2, 256, 256, 0.5f, 0xFFFFFFFF, kScale,
                 kScale);

    const std::vector<CDrawnText>& texts = m_drawing.device.m_Texts;
    ASSERT_EQ(texts.size(), 3u);
    // The centre uses the width and height the block was wrapped into.
    const float halfW = block.m_fMaxWidth / 2;
    const float halfH = block.m_fMaxHeight / 2;
    // No screen size is set here, so each step is the wrapped line height alone.
    const float step = LineHeight() * kScale;
    for (size_t k = 0; k < texts.size(); ++k) {
        SCOPED_TRACE(k);
        // The block's centre, in the coordinates of line k, stays where the upright block has it.
        CVector3 centre;
        texts[k].matrix.TransformPoint(&centre, CVector3(halfW, halfH - static_cast<float>(k) * step, 0.0f));
        EXPECT_NEAR(centre.x, x + halfW, 1e-3f);
        EXPECT_NEAR(centre.y, y + halfH, 1e-3f);
        // The line runs downwards or upwards: a quarter turn, lengths kept.
        CVector3 along;
        texts[k].matrix.TransformVector(&along, CVector3(1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(along.x, 0.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(along.y), 1.0f, 1e-6f);
    }
    // Line k lies k steps from line 0 across the turned block.
    CVector3 first;
    CVector3 third;
    texts[0].matrix.TransformPoint(&first, CVector3(0.0f, 0.0f, 0.0f));
    texts[2].matrix.TransformPoint(&third, CVector3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(std::fabs(third.x - first.x), 2 * step, 1e-3f);
    EXPECT_NEAR(third.y, first.y, 1e-3f);
}

TEST_F(TextBlockTest, NothingIsDrawnWithoutTheApplicationsDevice) {
    CTextBlock block;
    SetThreeLines(&block, 0.0f);
    // A null game and a game without a device each record no texts. The device is restored before
    // the single check.
    block.Render(nullptr, 0.0f, 0.0f, 0.0f, 1, 1, 0.5f, 0xFFFFFFFF, kScale, kScale);
    CRenderDevice* device = m_drawing.game->m_pRenderDevice;
    m_drawing.game->m_pRenderDevice = nullptr;
    block.Render(m_drawing.game.get(), 0.0f, 0.0f, 0.0f, 1, 1, 0.5f, 0xFFFFFFFF, kScale, kScale);
    m_drawing.game->m_pRenderDevice = device;
    EXPECT_TRUE(m_drawing.device.m_Texts.empty());
}

}  // namespace

}  // namespace text_block_test
