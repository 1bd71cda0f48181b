/*
 * Update keeps the key under the pointer, restarts the timer and flags a change when the key
 * differs, and fetches the table's text only after the rest. Draw shows that text, fixing its
 * anchor at the first draw after a flagged change. It joins the text with the extra text, cuts it
 * into lines, sizes a box from the widest line, moves the box back inside the screen, and paints
 * the box and then the lines. Update has to run first, as Draw does nothing while no text is set.
 */
#include "game/ui/HoverHint.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Vector3.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"
#include "game/files/StringTable.h"
#include "game/ui/GuiPainter.h"

namespace {

// Compared with a strict greater-than, so a rest of exactly one second shows nothing yet.
constexpr double kRestSeconds = 1.0;
// In reference pixels: the box's distance below the pointer, its height per line (times the
// GUI scale x), its margins, the lines' lift and step (times the text scale y), and the screen
// edges it keeps inside.
constexpr float kBelowPointer = 48.0f;
constexpr float kHintLineHeight = 12.0f;
constexpr float kMarginX = 4.0f;
constexpr float kMarginY = 2.0f;
constexpr float kTextLift = 4.0f;
constexpr float kLineStep = 28.0f;
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr uint32_t kBoxColour = 0x80101010;
constexpr uint32_t kHintTextColour = 0xFFFFFFFF;

// The shown text cut into at most kMaxLines lines at "\n", each cut at its room.
struct HintLines {
    char text[CHoverHint::kMaxLines][CHoverHint::kLineSize];
    int length[CHoverHint::kMaxLines];
    int count;
};

// Starts with one empty line, so an empty text still gives a line, and a closing newline adds an
// empty last line; a newline past the tenth line ends the cut and drops the rest. Bytes past 255
// on a line are skipped while the scan goes on, so a later newline still opens the next line.
void SplitLines(const char* shown, HintLines* lines) {
    lines->count = 1;
    lines->length[0] = 0;
    for (const char* c = shown; *c; ++c) {
        if (*c == '\n') {
            if (lines->count == CHoverHint::kMaxLines)
                break;
            lines->length[lines->count++] = 0;
            continue;
        }
        int& length = lines->length[lines->count - 1];
        if (static_cast<size_t>(length) + 1 < CHoverHint::kLineSize)
            lines->text[lines->count - 1][length++] = *c;
    }
    for (int i = 0; i < lines->count; ++i)
        lines->text[i][lines->length[i]] = '\0';
}

// The hint's text and the extra text, together cut at their room.
void Assemble(const char* text, const char* extra, char (&shown)[CHoverHint::kTextSize]) {
    // The text takes up to 1023 bytes and the extra text only what room is left: a 1000-byte text
    // leaves 23 for it.
    const size_t textLength = strnlen(text, CHoverHint::kTextSize - 1);
    memcpy(shown, text, textLength);
    const size_t extraLength = extra ? strnlen(extra, CHoverHint::kTextSize - 1 - textLength) : 0;
    if (extraLength)
        memcpy(shown + textLength, extra, extraLength);
    shown[textLength + extraLength] = '\0';
}

}  // namespace

CHoverHint::CHoverHint(CStringTable* table) : m_pStringTable(table) {}

int CHoverHint::Update(const char* key, int /*unused*/, int restart, const double* now) {
    m_pText = nullptr;
    const char* asked = key ? key : "";
    const double time = now ? *now : 0.0;
    // Keys are told apart by as much of them as is kept.
    if (restart || strncmp(asked, m_szKey, kKeySize - 1) != 0) {
        m_dStartTime = time;
        m_bKeyChanged = 1;
    }
    const size_t length = strnlen(asked, kKeySize - 1);
    memcpy(m_szKey, asked, length);
    m_szKey[length] = '\0';
    if (!m_szKey[0] || !m_pStringTable || !(time - m_dStartTime > kRestSeconds))
        return 0;
    m_pText = m_pStringTable->GetString(m_szKey);
    return m_pText ? 1 : 0;
}

void CHoverHint::Draw(int x, int y, const char* extra, const float metrics[4], CRenderDevice* device, CFont* font,
                      CGfx* fontTexture, float scaleX, float scaleY) {
    if (!m_pText)
        return;
    // The anchor comes from the first draw after a key change, so the box stays put while the
    // pointer wanders over the same key; this happens before the device checks below.
    if (m_bKeyChanged) {
        m_nAnchorX = x;
        m_nAnchorY = y;
        m_bKeyChanged = 0;
    }
    CTexture2D* glyphs = DeviceTextureOf(fontTexture);
    if (!device || !font || !glyphs || !metrics)
        return;
    const float sx = metrics[2];
    const float sy = metrics[3];

    char shown[kTextSize];
    Assemble(m_pText, extra, shown);
    HintLines lines;
    SplitLines(shown, &lines);
    float width = 0.0f;
    for (int i = 0; i < lines.count; ++i)
        width = std::max(width, device->GetTextWidth(lines.text[i], lines.length[i], font, scaleX, 0.0f) * sx);
    // The height goes with the scale x, as the layout has always had it.
    const float height = kHintLineHeight * static_cast<float>(lines.count) * sx;
    float left = static_cast<float>(m_nAnchorX);
    float top = static_cast<float>(m_nAnchorY) + kBelowPointer * sy;
    // Flips to the left of the anchor: an anchor at 900, a width of 200 and sx 1 give 1100, past
    // 1024, so the box starts at 700.
    if (left + width > kScreenWidth * sx)
        left = static_cast<float>(m_nAnchorX) - width;
    if (top + height > kScreenHeight * sy)
        top = static_cast<float>(m_nAnchorY) - height;

    const CGuiPainter painter(device, nullptr);
    device->SetRenderState(kRenderDepthTest, kDepthOff);
    device->SetRenderState(kRenderDepthWrite, 0);
    painter.Blend(kBlendSourceAlpha, kBlendInverseSourceAlpha);
    painter.AlphaFromVertexColour(true);
    painter.NoTexture();
    // The box reaches past the text by the margins, which are scaled like the text's place.
    painter.ScreenQuad(left - kMarginX * sx, top - kMarginY * sy, width + 2 * kMarginX * sx,
                       height + 2 * kMarginY * sy, kBoxColour);
    // The text takes its alpha from the glyph texture again.
    painter.AlphaFromVertexColour(false);

    device->SetTexture(0, glyphs);
    float offset = 0.0f;
    for (int i = 0; i < lines.count; ++i) {
        const CVector3 at(left, top - kTextLift * sy + offset, CGuiPainter::kDepth);
        device->DrawText2D(&at, lines.text[i], lines.length[i], font, static_cast<int>(glyphs->GetWidth()),
                           static_cast<int>(glyphs->GetHeight()), kHintTextColour, scaleX * sx, scaleY * sy, 0.0f);
        // Lines step by 28 times both y scales: a scale y of 0.5 and sy 1 give 14 pixels per line.
        offset += scaleY * sy * kLineStep;
    }
    painter.NoTexture();
    painter.BlendOff();
    // Depth testing and writes are turned on, whatever they were before the draw.
    device->SetRenderState(kRenderDepthTest, kDepthOn);
    device->SetRenderState(kRenderDepthWrite, 1);
}
