// The rows of a list box in whole screen pixels: the left and right edges the screen
// rectangle's, the first row's top the screen top, each row one row height below the one
// before; the row that reaches or passes the screen bottom is cut there and no row follows it.
// Drawing, hit testing and scrolling all count rows by it.
#pragma once

#include <cstdint>

#include "engine/gui/Wnd.h"
#include "winapi/base/WinTypes.h"

class CListRows {
public:
    enum EFit { kNoRow, kCutRow, kWholeRow };

    // A row height below one pixel is taken as one, so that rows always reach the bottom.
    CListRows(const CWndRect& screen, int rowHeight);

    int Height() const { return static_cast<int>(m_nHeight); }
    // Rows that lie wholly between the top and the bottom edge.
    int WholeCount() const;
    // The rectangle of row `row` (0 the first) and whether it is there and whole. The first
    // row is always there, empty in a box without height.
    EFit Row(int row, RECT* rect) const;

private:
    int64_t m_nLeft;
    int64_t m_nTop;
    int64_t m_nRight;
    int64_t m_nBottom;
    int64_t m_nHeight;
};
