// A multi-line text: word-wrapped into lines that fit the window's width, a top line for
// scrolling and a text cursor that the mouse places. It draws nothing itself; CMemo is the
// visible widget with the editing keys. The owning dialog gives it the font, the device that
// measures the text, the line height, the text style and whether it may be edited.
#pragma once

#include "engine/gui/ListBox.h"
#include "engine/gui/Wnd.h"

class CGfx;
class CRenderDevice;

class CMemoField : public CWnd {
    DECLARE_RUNTIME_CLASS(CMemoField)

public:
    // A line's place in the line list; (null, null) holds none.
    typedef CItemList::Position Position;

    // Focusable, not draggable.
    CMemoField();

    // The line height and the text scale at that GUI scale; the lines are not wrapped again
    // before the text next changes.
    void OnScale(float sx, float sy) override;
    // A left press on a visible row puts the cursor on that row's line at the column nearest
    // the pointer; a press below the last row holding a line takes that line.
    void OnMouse(CInputEvent* event) override;

    // Copies and wraps the text; the cursor goes to its start, the top line to the first.
    void SetText(const char* text);
    const CDynString& GetText() const { return m_sText; }
    // The owner's settings, stored for the next OnScale or wrapping.
    void SetFont(CGfx* font) { m_pFont = font; }
    void SetRenderDevice(CRenderDevice* device) { m_pRenderDevice = device; }
    void SetLineHeight(int height) { m_nBaseLineHeight = height; }
    void SetTextStyle(float scaleX, float scaleY, float characterSpacing);
    void SetEditable(int editable) { m_bEditable = editable; }

    // One line up while the top line is not the first; one down while the top line is not the
    // last and the lines from it on fill the visible rows. The cursor's row follows.
    void ScrollUp();
    void ScrollDown();

    // The index of the top line; 0 without one.
    int TopLineIndex() const;
    // The line of that index; none past the end.
    CListItem* LineAt(int index) const;

    CDynString m_sText;
    // Each line's text and, as its ID, the index of its first character in the whole text.
    CItemList m_Lines;
    // Screen pixels per line: the base line height times the GUI scale y.
    int m_nLineHeight = 10;
    int m_nBaseLineHeight = 10;
    CGfx* m_pFont = nullptr;
    CRenderDevice* m_pRenderDevice = nullptr;
    // Whole lines that fit the screen rectangle, as of the last wrapping.
    unsigned int m_nVisibleLines = 0;
    Position m_TopLine = {nullptr, nullptr};
    int m_nCursorLine = 0;
    // Characters of the cursor's line before the cursor, and their width.
    int m_nCursorColumn = 0;
    float m_fCursorX = 0.0f;
    // The cursor's index in the whole text, from 0 to its length.
    int m_nCursorPos = 0;
    // The cursor's line counted from the top line.
    int m_nCursorRow = 0;
    // The base scale times the GUI scale.
    float m_fTextScaleX = 0.3f;
    float m_fTextScaleY = 0.3f;
    // Extra advance per character, in font units.
    float m_fCharSpacing = 0.0f;
    float m_fBaseTextScaleX = 0.3f;
    float m_fBaseTextScaleY = 0.3f;
    int m_bEditable = 0;

protected:
    // Wraps the text into lines again, keeping the top line's index; a text now shorter than
    // that shows its last line.
    void Layout();
    // The cursor's line and column from its position: at the boundary of two lines the later
    // one, unless it is empty.
    void CursorLineFromPosition();
    // The cursor's x and row from its line and column.
    void UpdateCursorXAndRow();
    // The cursor moved to the line of that index, at the column whose x is nearest its own.
    void MoveCursorToLine(int line);
    // The position held within the text.
    void ClampCursor();

private:
    // Each byte's advance at the text scale x and spacing, for one wrapping.
    class CCharWidths;

    // The width of the first `length` characters at the text scale x and spacing; 0 without
    // the device or the font.
    float TextWidth(const char* text, int length) const;
    // The column of the line's text, with `end` appended, whose x (origin + width, in whole
    // pixels when `wholePixels`) is nearest `target`: the first whose distance stops
    // decreasing; within the line's text.
    int NearestColumn(const CDynString& line, char end, double target, double origin, bool wholePixels) const;
    void AddLine(int start, int end);
    // One paragraph, from `begin` to `end` (the newline or the text's end), into lines.
    void LayoutParagraph(CCharWidths& widths, float limit, int begin, int end);
};
