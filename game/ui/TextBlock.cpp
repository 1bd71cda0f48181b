/*
 * Wraps a text into CTextLine records and draws them turned about the block's centre. SetText
 * clears the old lines, measures each word with CTextMeasure, fills lines greedily and stops once
 * the height is used up. It also stores the font, scales, gap and sizes that Render reads. The
 * pointer list owns the lines: ClearLines deletes them, and SetText and the destructor both call
 * it.
 */
#include "game/ui/TextBlock.h"

#include <string>

#include "engine/core/Matrix.h"
#include "engine/core/Vector3.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"

namespace {

constexpr int kTextLineNodesPerBlock = 8;

// Widths summed character by character as the device sums a whole text, so that a line's
// width grown word by word equals its width measured whole, and a long text is measured once.
class CTextMeasure {
public:
    CTextMeasure(CRenderDevice* device, CFont* font, float scale, float spacing)
        : m_pDevice(device), m_pFont(font), m_fScale(scale), m_fSpacing(spacing) {}

    // Adds one character at a time, so "ab" onto 5 gives 5 + width("a") + width("b"). The sum is
    // the same whether a line grows word by word or is measured whole.
    float Extend(float width, const char* text, size_t length) const {
        for (size_t i = 0; i < length; ++i)
            width += m_pDevice->GetTextWidth(text + i, 1, m_pFont, m_fScale, m_fSpacing);
        return width;
    }
    // The length of the word's longest beginning no wider than `limit`.
    size_t FittingLength(const char* word, size_t length, float limit) const {
        size_t fitting = 0;
        float width = 0.0f;
        // Runs through the whole word instead of stopping at the first overflow. With widths 4, 4,
        // 4 and a limit of 10 the sums are 4, 8, 12, which gives 2. A first character wider than
        // the limit gives 0.
        for (size_t i = 0; i < length; ++i) {
            width = Extend(width, word + i, 1);
            if (width <= limit)
                fitting = i + 1;
        }
        return fitting;
    }

private:
    CRenderDevice* m_pDevice;
    CFont* m_pFont;
    float m_fScale;
    float m_fSpacing;
};

CTextLine* LineOf(const CPointerList::Node* node) {
    return static_cast<CTextLine*>(node->m_data);
}

CMatrix Translation(float x, float y) {
    CMatrix m;
    m.SetTranslation(x, y, 0.0f);
    return m;
}

}  // namespace

float FontLineHeight(const CFont* font) {
    // Within the range of a count of pixels, and not NaN.
    if (!font || !(font->m_fSize >= 0.0f && font->m_fSize < 4294967296.0f))
        return 0.0f;
    return static_cast<float>(static_cast<uint32_t>(font->m_fSize));
}

CTextBlock::CTextBlock() : m_pLines(new CPointerList(0, kTextLineNodesPerBlock)) {}

CTextBlock::~CTextBlock() {
    ClearLines();
    delete m_pLines;
}

void CTextBlock::ClearLines() {
    for (const CPointerList::Node* node = m_pLines->m_pHead; node; node = node->m_pNext)
        delete LineOf(node);
    m_pLines->RemoveAll();
}

void CTextBlock::SetText(CRenderDevice* device, const char* text, CFont* font, float scaleX, float scaleY,
                         float spacing, float lineGap, float maxWidth, float maxHeight) {
    // Cleared first, so every early return leaves no lines, while the settings stored by an
    // earlier call stay.
    ClearLines();
    // Written so that NaN sizes count as none.
    if (!(maxWidth > 0.0f) || !(maxHeight > 0.0f) || !device || !font)
        return;
    const float lineHeight = FontLineHeight(font) * scaleY;
    // The height must exceed one line: a font of 16 at scale y 0.5 is 8 high, so a height of 8
    // gives no lines.
    if (maxHeight <= lineHeight)
        return;
    m_pFont = font;
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
    m_fSpacing = spacing;
    m_fLineGap = lineGap;
    m_fMaxWidth = maxWidth;
    m_fMaxHeight = maxHeight;
    m_fLineHeight = lineHeight;

    const CTextMeasure measure(device, font, scaleX, spacing);
    const float lineStep = lineHeight + lineGap * scaleY;
    float remainingHeight = maxHeight;
    float remainingWidth = 0.0f;
    bool open = false;  // whether a current line exists
    std::string line;
    float lineWidth = 0.0f;
    const auto commit = [&] {
        auto* done = new CTextLine;
        done->m_sText = CDynString(line.c_str(), 0);
        done->m_nLength = static_cast<int>(line.size());
        done->m_fWidth = lineWidth;
        m_pLines->Append(done);
    };

    const char* p = text ? text : "";
    for (;;) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        const char* word = p;
        while (*p && *p != ' ')
            ++p;
        const size_t length = static_cast<size_t>(p - word);
        const float width = measure.Extend(0.0f, word, length);
        // The width left already counts the line's trailing space, so a word joins the line only
        // if it fits after that space.
        if (open && width <= remainingWidth) {
            line.append(word, length).push_back(' ');
            lineWidth = measure.Extend(lineWidth, word, length);
            lineWidth = measure.Extend(lineWidth, " ", 1);
        } else {
            if (open) {
                commit();
                remainingHeight -= lineStep;
            }
            open = true;
            if (width <= maxWidth) {
                line.assign(word, length).push_back(' ');
                lineWidth = measure.Extend(width, " ", 1);
            } else {
                // The characters cut off are dropped, and so is the space.
                const size_t fitting = measure.FittingLength(word, length, maxWidth);
                line.assign(word, fitting);
                lineWidth = measure.Extend(0.0f, word, fitting);
            }
        }
        remainingWidth = maxWidth - lineWidth;
        if (remainingHeight < lineHeight) {
            open = false;
            break;
        }
    }
    if (open)
        commit();
}

void CTextBlock::Render(CBaseGame* game, float x, float y, float angle, int textureWidth, int textureHeight, float z,
                        uint32_t colour, float scaleX, float scaleY) {
    // The scales are stored even when nothing is drawn; the line height stays the one SetText
    // computed.
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
    CRenderDevice* device = game ? game->m_pRenderDevice : nullptr;
    if (!device || !m_pFont)
        return;
    float metrics[4];
    game->GetGuiMetrics(metrics);
    const float guiScaleY = metrics[3];

    CMatrix turn;
    turn.SetRotationZ(angle);
    CMatrix turnedAboutCentre;
    // Read first to last, each line's matrix moves the block's centre to the origin, shifts by the
    // line's offset, turns, moves back and then moves to (x, y). At angle 0, a line's point (0, 0)
    // at offset d lands at (x, y + d).
    CMatrix::Multiply(&turnedAboutCentre, turn, Translation(m_fMaxWidth / 2, m_fMaxHeight / 2));
    CMatrix::Multiply(&turnedAboutCentre, turnedAboutCentre, Translation(x, y));
    const CMatrix toCentre = Translation(-m_fMaxWidth / 2, -m_fMaxHeight / 2);
    const CVector3 at(0.0f, 0.0f, z);
    float offset = 0.0f;
    for (const CPointerList::Node* node = m_pLines->m_pHead; node; node = node->m_pNext) {
        const CTextLine* line = LineOf(node);
        CMatrix placed;
        CMatrix::Multiply(&placed, toCentre, Translation(0.0f, offset));
        CMatrix::Multiply(&placed, placed, turnedAboutCentre);
        device->DrawTextTransformed(&at, &placed, line->m_sText.GetText(), line->m_nLength, m_pFont, textureWidth,
                                    textureHeight, colour, m_fScaleX, m_fScaleY, m_fSpacing);
        // The stored line height is scaled by the GUI scale y, but the gap only by scale y: with
        // GUI scale 2, height 8 and gap 4 at scale 0.5, the step is 18.
        offset += guiScaleY * m_fLineHeight + m_fLineGap * m_fScaleY;
    }
}
