#include "game/ui/MemoField.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SaturatingCast.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"

namespace {

// The line list's first block, then one node at a time.
constexpr int kInitialLineNodes = 4;
constexpr int kMemoLineNodesPerBlock = 1;
// The column search's end marker after a line's text under the mouse.
constexpr char kEndMarker = 1;

CListItem* ItemOf(const CItemList::Node* node) {
    return node ? node->m_data : nullptr;
}

int LengthOf(const CListItem* line) {
    return line->m_sText.GetLength();
}

int StartOf(const CListItem* line) {
    return static_cast<int>(line->m_nID);
}

bool Holds(const CListItem* line, int position) {
    return StartOf(line) <= position && position <= StartOf(line) + LengthOf(line);
}

}  // namespace

// Widths summed byte by byte as the device sums a text, so that a run measured here equals the
// device's measure of it, and the wrapping looks each glyph up once. A byte is measured when
// first met: measuring asks an outline font to rasterise the glyph.
class CMemoField::CCharWidths {
public:
    CCharWidths(CRenderDevice* device, CFont* font, float scale, float spacing)
        : m_pDevice(device), m_pFont(font), m_fScale(scale), m_fSpacing(spacing) {}

    float Of(char c) {
        const auto index = static_cast<unsigned char>(c);
        if (!m_bKnown[index]) {
            m_fWidths[index] = m_pDevice && m_pFont ? m_pDevice->GetTextWidth(&c, 1, m_pFont, m_fScale, m_fSpacing) : 0.0f;
            m_bKnown[index] = true;
            m_bGrowing = m_bGrowing && !(m_fWidths[index] < 0.0f);
        }
        return m_fWidths[index];
    }
    float Add(float width, const char* text, int length) {
        for (int i = 0; i < length; ++i)
            width += Of(text[i]);
        return width;
    }
    // Whether the run's width stays below the limit. While no width met is negative a sum
    // only grows, so the count stops at the first character that reaches the limit.
    bool Below(const char* text, int length, float limit) {
        float width = 0.0f;
        for (int i = 0; i < length; ++i) {
            width += Of(text[i]);
            if (m_bGrowing && !(width < limit))
                return false;
        }
        return width < limit;
    }
    // The length of the run's longest beginning whose width stays below the limit.
    int FittingLength(const char* text, int length, float limit) {
        int fitting = 0;
        float width = 0.0f;
        for (int i = 0; i < length; ++i) {
            width += Of(text[i]);
            if (width < limit)
                fitting = i + 1;
            else if (m_bGrowing)
                break;
        }
        return fitting;
    }

private:
    CRenderDevice* m_pDevice;
    CFont* m_pFont;
    float m_fScale;
    float m_fSpacing;
    float m_fWidths[256] = {};
    bool m_bKnown[256] = {};
    bool m_bGrowing = true;
};

CMemoField::CMemoField() : m_Lines(kInitialLineNodes, kMemoLineNodesPerBlock) {
    m_nFlags = (m_nFlags & ~kDraggable) | kFocusable;
}

void CMemoField::SetText(const char* text) {
    m_sText = text ? text : "";
    m_TopLine = {nullptr, nullptr};
    Layout();
    m_nCursorLine = 0;
    m_nCursorColumn = 0;
    m_nCursorPos = 0;
    m_fCursorX = 0.0f;
    m_nCursorRow = 0;
}

void CMemoField::SetTextStyle(float scaleX, float scaleY, float characterSpacing) {
    m_fBaseTextScaleX = scaleX;
    m_fBaseTextScaleY = scaleY;
    m_fCharSpacing = characterSpacing;
}

void CMemoField::OnScale(float sx, float sy) {
    m_nLineHeight = SaturatingTruncate(static_cast<float>(m_nBaseLineHeight) * sy);
    m_fTextScaleX = m_fBaseTextScaleX * sx;
    m_fTextScaleY = m_fBaseTextScaleY * sy;
}

void CMemoField::ScrollUp() {
    CItemList::Node* top = m_TopLine.pNode;
    if (top && m_Lines.m_pHead && top != m_Lines.m_pHead) {
        m_TopLine.pNode = top->m_pPrev;
        ++m_nCursorRow;
    }
}

void CMemoField::ScrollDown() {
    CItemList::Node* top = m_TopLine.pNode;
    if (!top || top == m_Lines.m_pTail)
        return;
    unsigned int fromTop = 0;
    for (const CItemList::Node* node = top; node && fromTop < m_nVisibleLines; node = node->m_pNext)
        ++fromTop;
    if (fromTop >= m_nVisibleLines) {
        m_TopLine.pNode = top->m_pNext;
        --m_nCursorRow;
    }
}

int CMemoField::TopLineIndex() const {
    int index = 0;
    for (const CItemList::Node* node = m_Lines.m_pHead; node; node = node->m_pNext, ++index) {
        if (node == m_TopLine.pNode)
            return index;
    }
    return 0;
}

CListItem* CMemoField::LineAt(int index) const {
    if (index < 0)
        return nullptr;
    const CItemList::Node* node = m_Lines.m_pHead;
    for (; node && index > 0; --index)
        node = node->m_pNext;
    return ItemOf(node);
}

float CMemoField::TextWidth(const char* text, int length) const {
    CFont* font = m_pFont ? m_pFont->GetFont() : nullptr;
    if (!m_pRenderDevice || !font)
        return 0.0f;
    return m_pRenderDevice->GetTextWidth(text, length, font, m_fTextScaleX, m_fCharSpacing);
}

void CMemoField::AddLine(int start, int end) {
    auto* line = new CListItem;
    // A length of 0 would take the whole rest of the text.
    if (end > start)
        line->m_sText = CDynString(m_sText.GetText() + start, end - start);
    line->m_nID = start;
    m_Lines.Append(line);
}

void CMemoField::LayoutParagraph(CCharWidths& widths, float limit, int begin, int end) {
    const char* text = m_sText.GetText();
    const float space = widths.Of(' ');
    // Every pass makes one line and moves `begin` on by at least one character.
    for (;;) {
        if (begin >= end || widths.Below(text + begin, end - begin, limit)) {
            AddLine(begin, end);
            return;
        }
        // Pieces run from one space to the next (the first from the line's start), each
        // measured with a space after it.
        float collected = 0.0f;
        int pieces = 0;
        int lineEnd = end;
        int resume = end;
        for (int pieceStart = begin; pieceStart < end;) {
            const char* found = static_cast<const char*>(
                memchr(text + pieceStart + (pieces ? 1 : 0), ' ', static_cast<size_t>(end - pieceStart - (pieces ? 1 : 0))));
            const int pieceEnd = found ? static_cast<int>(found - text) : end;
            collected = widths.Add(collected, text + pieceStart, pieceEnd - pieceStart) + space;
            ++pieces;
            if (!(collected < limit)) {
                if (pieces > 1) {
                    // The space before the piece belongs to neither line.
                    lineEnd = pieceStart;
                    resume = pieceStart + 1;
                } else {
                    // A word wider than the field is cut; at least one character goes on each
                    // line, however narrow the field, and a space at the cut belongs to neither.
                    lineEnd = begin + std::max(1, widths.FittingLength(text + begin, pieceEnd - begin, limit));
                    resume = lineEnd < end && text[lineEnd] == ' ' ? lineEnd + 1 : lineEnd;
                }
                break;
            }
            pieceStart = pieceEnd;
        }
        // Widths that shrink (a negative spacing) can keep every piece below the limit.
        if (resume >= end && lineEnd >= end) {
            AddLine(begin, end);
            return;
        }
        AddLine(begin, lineEnd);
        begin = resume;
    }
}

void CMemoField::Layout() {
    const int topIndex = m_TopLine.pNode ? TopLineIndex() : 0;
    m_Lines.DeleteAll();
    m_TopLine = {nullptr, nullptr};
    m_nVisibleLines = 0;
    const char* text = m_sText.GetText();
    const int length = m_sText.GetLength();
    if (length == 0)
        return;

    CCharWidths widths(m_pRenderDevice, m_pFont ? m_pFont->GetFont() : nullptr, m_fTextScaleX, m_fCharSpacing);
    const float limit = static_cast<float>(SaturatingTruncate(m_rcScreen.right - m_rcScreen.left));
    // The empty paragraph after a closing newline is the empty last line added below.
    for (int begin = 0; begin < length;) {
        const char* newline = static_cast<const char*>(memchr(text + begin, '\n', static_cast<size_t>(length - begin)));
        const int end = newline ? static_cast<int>(newline - text) : length;
        LayoutParagraph(widths, limit, begin, end);
        begin = end + 1;
    }
    // The cursor needs a line to stand on after the last character.
    if (text[length - 1] == ' ')
        m_Lines.m_pTail->m_data->m_sText += ' ';
    else
        AddLine(length, length);

    // A text now shorter than the top line shows its last line.
    CItemList::Node* top = m_Lines.m_pHead;
    for (int i = 0; i < topIndex && top->m_pNext; ++i)
        top = top->m_pNext;
    m_TopLine = {&m_Lines, top};
    const float rows = std::floor((m_rcScreen.bottom - m_rcScreen.top) / static_cast<float>(m_nLineHeight));
    // No rows for a line height below one pixel or a rectangle of no height.
    if (m_nLineHeight >= 1 && rows >= 1.0f)
        m_nVisibleLines = rows >= 4294967295.0f ? 4294967295u : static_cast<unsigned int>(rows);
}

void CMemoField::ClampCursor() {
    m_nCursorPos = std::clamp(m_nCursorPos, 0, m_sText.GetLength());
}

void CMemoField::CursorLineFromPosition() {
    ClampCursor();
    int index = 0;
    for (const CItemList::Node* node = m_Lines.m_pHead; node; node = node->m_pNext, ++index) {
        const CListItem* line = node->m_data;
        if (!Holds(line, m_nCursorPos))
            continue;
        const CListItem* next = ItemOf(node->m_pNext);
        if (next && !next->m_sText.IsEmpty() && Holds(next, m_nCursorPos)) {
            line = next;
            ++index;
        }
        m_nCursorLine = index;
        m_nCursorColumn = m_nCursorPos - StartOf(line);
        return;
    }
    if (!m_Lines.m_pHead) {
        m_nCursorLine = 0;
        m_nCursorColumn = 0;
        m_nCursorPos = 0;
    }
}

void CMemoField::UpdateCursorXAndRow() {
    const CListItem* line = LineAt(m_nCursorLine);
    if (!line) {
        m_fCursorX = 0.0f;
        m_nCursorRow = 0;
        return;
    }
    m_fCursorX = TextWidth(line->m_sText.GetText(), std::clamp(m_nCursorColumn, 0, LengthOf(line)));
    m_nCursorRow = m_nCursorLine - TopLineIndex();
}

int CMemoField::NearestColumn(const CDynString& line, char end, double target, double origin, bool wholePixels) const {
    const int length = line.GetLength();
    const char* text = line.GetText();
    double previous = 0.0;
    float width = 0.0f;
    int n = 0;
    for (; n <= length + 1; ++n) {
        if (n > 0) {
            const char c = n <= length ? text[n - 1] : end;
            width += TextWidth(&c, 1);
        }
        double x = origin + static_cast<double>(width);
        if (wholePixels)
            x = std::trunc(x);
        const double distance = std::fabs(target - x);
        if (n > 0 && !(distance < previous))
            break;
        previous = distance;
    }
    return std::clamp(n - 1, 0, length);
}

void CMemoField::MoveCursorToLine(int line) {
    const CListItem* to = LineAt(line);
    if (!to)
        return;
    const int column = NearestColumn(to->m_sText, ' ', m_fCursorX, 0.0, false);
    m_nCursorLine = line;
    m_nCursorColumn = column;
    m_nCursorPos = StartOf(to) + column;
    ClampCursor();
}

void CMemoField::OnMouse(CInputEvent* event) {
    if (event->m_nType != CInputDevice::kButtonDown || event->m_nParam != kLeftButton)
        return;
    if (m_nVisibleLines < 1 || !m_Lines.m_pHead || !m_pGame || !m_pGame->m_pInputDevice)
        return;
    POINT pointer = {0, 0};
    m_pGame->m_pInputDevice->GetMousePos(&pointer);

    // The first row whose bottom edge is at or below the pointer; below them all, and on
    // rows past the text's end, the last line shown.
    const double top = SaturatingTruncate(m_rcScreen.top);
    const int topIndex = TopLineIndex();
    const int lastLine = m_Lines.m_nCount - 1;
    const int lastRow = std::min(static_cast<int>(std::min(m_nVisibleLines, 1u << 30)) - 1, lastLine - topIndex);
    int row = 0;
    while (row < lastRow && top + static_cast<double>(row + 1) * m_nLineHeight < pointer.y)
        ++row;
    const int lineIndex = topIndex + row;
    const CListItem* line = LineAt(lineIndex);
    if (!line)
        return;

    int column = NearestColumn(line->m_sText, kEndMarker, pointer.x, SaturatingTruncate(m_rcScreen.left), true);
    // The last line's added space stands for the text's end.
    const int length = LengthOf(line);
    if (lineIndex == lastLine && length > 0 && line->m_sText.GetText()[length - 1] == ' ')
        column = std::max(0, column - 1);
    m_nCursorPos = StartOf(line) + column;
    CursorLineFromPosition();
    UpdateCursorXAndRow();
}
