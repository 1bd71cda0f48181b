/*
 * Turns key and character events into edits of the text and moves of the cursor, and draws the
 * framed box, its visible lines and a blinking cursor. After an edit, Layout rebuilds the lines.
 * The cursor's line and column are then found again from its position, and up and down moves go by
 * the measured x. The view scrolls by at most one line, and the cursor's x and row are measured
 * last, since Draw places the cursor by them.
 */
#include "game/ui/Memo.h"

#include <cmath>
#include <cstdint>

#include "engine/core/SaturatingCast.h"
#include "engine/core/Timer.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/Gfx.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/ui/BoxFrame.h"
#include "game/ui/GuiPainter.h"

namespace {

CWidgetResources s_memoResources(kBoxFrameTextureNames);

// The cursor shows for the first quarter of every half second.
constexpr double kBlinkPeriod = 0.5;
constexpr double kBlinkShown = 0.25;
// Its width in reference pixels, and how far below its row's top it starts, in pixels.
constexpr float kCursorWidth = 2.0f;
constexpr float kCursorDrop = 2.0f;

// Without a timer there is no cursor. An elapsed 1.1 seconds leaves 0.1 and shows it; 1.3 leaves
// 0.3 and hides it.
bool CursorBlinkShown(const CBaseGame& game) {
    if (!game.m_pTimer)
        return false;
    return std::fmod(static_cast<double>(game.m_pTimer->GetElapsed()), kBlinkPeriod) < kBlinkShown;
}

}  // namespace

void CMemo::OnKey(CInputEvent* event) {
    if (event->m_nType == CInputDevice::kKeyDown)
        OnKeyDown(event->m_nParam);
    else if (event->m_nType == CInputDevice::kCharacter)
        OnCharacter(event->m_nParam);
}

void CMemo::OnKeyDown(int key) {
    const int length = m_sText.GetLength();
    // While editable, any key lays the text out again, even a key that changed nothing.
    if (m_bEditable && m_nCursorPos >= 0 && m_nCursorPos <= length) {
        if (key == kKeyEnter) {
            m_sText.Insert(m_nCursorPos, "\n");
            ++m_nCursorPos;
        } else if (key == kKeyBackspace && m_nCursorPos > 0) {
            // The cursor steps back first, so the byte before it is the one deleted.
            --m_nCursorPos;
            m_sText.Delete(m_nCursorPos, 1);
        } else if (key == kKeyDelete && m_nCursorPos < length) {
            m_sText.Delete(m_nCursorPos, 1);
        }
        Layout();
    }
    if (key == kKeyArrowLeft && m_nCursorPos > 0)
        --m_nCursorPos;
    else if (key == kKeyArrowRight && m_nCursorPos < m_sText.GetLength())
        ++m_nCursorPos;
    // Line and column are found again from the position, which edits and left or right moves have
    // changed.
    CursorLineFromPosition();

    const int lastLine = m_Lines.m_nCount - 1;
    if (key == kKeyArrowUp && m_nCursorLine > 0) {
        // The x is measured on the line being left, so the new column is the one nearest that x.
        UpdateCursorXAndRow();
        MoveCursorToLine(m_nCursorLine - 1);
    } else if (key == kKeyArrowDown && m_nCursorLine < lastLine) {
        // The empty last line after a text not ending in a newline is only the place after
        // its last character, which RIGHT reaches.
        const bool endOfLastLine = m_nCursorLine == lastLine - 1 && m_Lines.m_pTail->m_data->m_sText.IsEmpty() &&
                                   m_sText.GetText()[m_sText.GetLength() - 1] != '\n';
        if (!endOfLastLine) {
            UpdateCursorXAndRow();
            MoveCursorToLine(m_nCursorLine + 1);
        }
    }
    // Scrolling changes the cursor's row, so x and row are measured after it.
    KeepCursorVisible();
    UpdateCursorXAndRow();
}

void CMemo::OnCharacter(int code) {
    // A character is one byte; the input device makes none beyond.
    if (m_bEditable && code >= 1 && code <= 0xFF && m_nCursorPos >= 0 && m_nCursorPos <= m_sText.GetLength()) {
        const char typed[2] = {static_cast<char>(code), '\0'};
        m_sText.Insert(m_nCursorPos, typed);
        ++m_nCursorPos;
        Layout();
    }
    // Runs for every character, typed or not, so line, column, x and row stay in step with the
    // position.
    CursorLineFromPosition();
    UpdateCursorXAndRow();
}

void CMemo::KeepCursorVisible() {
    if (!m_Lines.m_pHead)
        return;
    const int64_t top = TopLineIndex();
    if (m_nCursorLine <= top)
        ScrollUp();
    else if (m_nCursorLine >= top + m_nVisibleLines)
        ScrollDown();
}

int CMemo::Draw(CBaseGame* game) {
    if (!s_memoResources.Prepare(game))
        return 0;
    const CGuiPainter painter(s_memoResources.Device(), game);
    DrawBoxFrame(painter, *this, BoxFrameTextures(s_memoResources));

    CFont* font = m_pFont ? m_pFont->GetFont() : nullptr;
    const float left = static_cast<float>(SaturatingTruncate(m_rcScreen.left));
    const float top = static_cast<float>(SaturatingTruncate(m_rcScreen.top));
    const float lineHeight = static_cast<float>(m_nLineHeight);
    unsigned int row = 0;
    // Rows run from the top line until the visible count or the end of the lines is reached.
    for (const CItemList::Node* node = m_TopLine.pNode; node && row < m_nVisibleLines; node = node->m_pNext, ++row) {
        painter.ScreenTextSpaced(node->m_data->m_sText.GetText(), left, top + static_cast<float>(row) * lineHeight,
                                 m_fTextScaleX, m_fTextScaleY, m_fCharSpacing, CGuiPainter::kWhite, font,
                                 s_memoResources.MenuFontTexture());
    }
    painter.BlendOff();
    painter.NoTexture();

    // Only on a visible row: scrolled away, it would be drawn outside the box.
    const bool onVisibleRow = m_nCursorRow >= 0 && static_cast<int64_t>(m_nCursorRow) < m_nVisibleLines;
    if (g_pFocusWindow == this && onVisibleRow && CursorBlinkShown(*game)) {
        // The cursor's x is measured from the box's left edge. It starts 2 pixels below its row's
        // top and is as tall as a line.
        painter.ScreenQuad(left + m_fCursorX, top + static_cast<float>(m_nCursorRow) * lineHeight + kCursorDrop,
                           kCursorWidth * painter.ScaleX(), lineHeight, CGuiPainter::kWhite);
    }
    // The base window's drawing follows, and its answer is returned.
    return CWnd::Draw(game);
}
