#include "engine/gui/ListRows.h"

#include <algorithm>
#include <climits>

#include "engine/core/SaturatingCast.h"

CListRows::CListRows(const CWndRect& screen, int rowHeight)
    : m_nLeft(SaturatingTruncate(screen.left)),
      m_nTop(SaturatingTruncate(screen.top)),
      m_nRight(SaturatingTruncate(screen.right)),
      m_nBottom(SaturatingTruncate(screen.bottom)),
      m_nHeight(std::max(1, rowHeight)) {}

int CListRows::WholeCount() const {
    // A row whose bottom meets the screen bottom is whole.
    const int64_t rows = std::max<int64_t>(0, m_nBottom - m_nTop) / m_nHeight;
    return static_cast<int>(std::min<int64_t>(rows, INT_MAX));
}

CListRows::EFit CListRows::Row(int row, RECT* rect) const {
    if (row < 0)
        return kNoRow;
    // Edges stay within int's range: the screen edges are ints, and a row starts above the
    // bottom edge or is cut to it.
    const int64_t top = m_nTop + int64_t{row} * m_nHeight;
    if (row > 0 && top >= m_nBottom)
        return kNoRow;
    const int64_t bottom = top + m_nHeight;
    const bool whole = bottom <= m_nBottom;
    *rect = RECT{static_cast<LONG>(m_nLeft), static_cast<LONG>(top), static_cast<LONG>(m_nRight),
                 static_cast<LONG>(whole ? bottom : m_nBottom)};
    return whole ? kWholeRow : kCutRow;
}
