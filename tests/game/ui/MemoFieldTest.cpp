// The memo's text layout on the recording device with the default menu font: lines wrapped at
// spaces and cut inside words wider than the field, the empty last line, the cursor's line
// from its position, the mouse placing the cursor, the scale, scrolling and the hit test.
#include "game/ui/MemoField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/InputDevice.h"
#include "tests/game/ui/MemoTestFixture.h"

namespace memo_field_test {

namespace {

// Adds nothing to the memo fixture, whose AddMemo gives every memo line height 20 and text scale
// 0.5, so the 60 pixels of kThreeRows hold three rows.
class MemoFieldTest : public MemoTestFixture {};

// Five short paragraphs: "one"@0, "two"@4, "three"@8, "four"@14, "five"@19, the empty line @23.
constexpr const char* kFiveLines = "one\ntwo\nthree\nfour\nfive";
// Three rows of 20 pixels.
constexpr CWndRect kThreeRows = {100.0f, 100.0f, 500.0f, 160.0f};

// Each case builds a fresh memo 200 pixels high and compares its lines, as (text, start) pairs,
// with the expected ones. It then checks each line's characters against the text from its start,
// so a start that is off by one fails even when the line texts agree.
TEST_F(MemoFieldTest, LaysTheTextOutInLinesThatKnowTheirStart) {
    struct Case {
        const char* name;
        const char* text;
        // The field is just wider than this text, or `width` wide without one.
        const char* fits;
        float width;
        Lines lines;
    };
    // The cut cases follow from the expectations. For "aaaaaaaaaa" in a field just wider than
    // "aaaa", lines start at 0, 4 and 8, and the empty last line starts at 10. For "aaa bbb ccc",
    // the first line ends at 7 and "ccc" starts at 8, so the space at 7 is on neither line. A
    // width of 0 or -5 still ends, with one character per line.
    const Case cases[] = {
        {"empty", "", nullptr, 400.0f, {}},
        {"one short paragraph", "hello world", nullptr, 400.0f, {{"hello world", 0}, {"", 11}}},
        {"ending in a space keeps the end on the last line", "hello world ", nullptr, 400.0f, {{"hello world  ", 0}}},
        {"two paragraphs", "one\ntwo", nullptr, 400.0f, {{"one", 0}, {"two", 4}, {"", 7}}},
        {"a closing newline", "one\n", nullptr, 400.0f, {{"one", 0}, {"", 4}}},
        {"an empty paragraph", "a\n\nb", nullptr, 400.0f, {{"a", 0}, {"", 2}, {"b", 3}, {"", 4}}},
        // Each piece is measured with a space after it.
        {"cut at a space, which belongs to neither line", "aaa bbb ccc", "aaa  bbb ", 0.0f,
         {{"aaa bbb", 0}, {"ccc", 8}, {"", 11}}},
        {"a word wider than the field", "aaaaaaaaaa", "aaaa", 0.0f, {{"aaaa", 0}, {"aaaa", 4}, {"aa", 8}, {"", 10}}},
        {"a cut word before a space", "aaaa bb", "aaaa", 0.0f, {{"aaaa", 0}, {"bb", 5}, {"", 7}}},
        {"narrower than any character", "ab c", nullptr, 0.0f, {{"a", 0}, {"b", 1}, {"c", 3}, {"", 4}}},
        {"no width at all", "ab", nullptr, -5.0f, {{"a", 0}, {"b", 1}, {"", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case either names a sample text, so the limit comes from JustWider, or gives a fixed
        // width.
        const float width = c.fits ? JustWider(c.fits) : c.width;
        CMemoProbe* memo = AddMemo({0.0f, 0.0f, width, 200.0f});
        memo->SetText(c.text);
        const Lines lines = LinesOf(*memo);
        EXPECT_EQ(lines, c.lines);
        const std::string text = c.text;
        // For "hello world ", the one line has 13 characters from 0, but the text has only 12. The
        // comparison therefore stops at 12. An empty text has no lines, so the loop does not run.
        for (const auto& [line, start] : lines) {
            // The last line's added space lies past the text.
            const size_t inText = std::min(line.size(), text.size() - static_cast<size_t>(start));
            EXPECT_EQ(text.substr(static_cast<size_t>(start), inText), line.substr(0, inText)) << start;
        }
    }
}

TEST_F(MemoFieldTest, SetTextPutsTheCursorAndTheTopLineAtTheStart) {
    CMemoProbe* memo = AddMemo(kThreeRows);
    memo->SetText(kFiveLines);
    for (int i = 0; i < 2; ++i)
        memo->ScrollDown();
    memo->m_nCursorPos = 10;
    memo->CursorLineFromPosition();
    ASSERT_EQ(memo->TopLineIndex(), 2);

    memo->SetText("another\ntext");
    EXPECT_EQ(memo->TopLineIndex(), 0);
    // The top line must be the new list's head, not a node kept from the old text.
    EXPECT_EQ(memo->m_TopLine.pNode, memo->m_Lines.m_pHead);
    EXPECT_EQ(memo->m_nCursorPos, 0);
    EXPECT_EQ(memo->m_nCursorLine, 0);
    EXPECT_EQ(memo->m_nCursorColumn, 0);
    EXPECT_EQ(memo->m_nCursorRow, 0);
    EXPECT_EQ(memo->m_fCursorX, 0.0f);
    // The three rows come from the 60 pixels of height over the line height of 20.
    EXPECT_EQ(memo->m_nVisibleLines, 3u);
    EXPECT_STREQ(memo->GetText().GetText(), "another\ntext");
}

// A position where one line ends and the next begins goes to the later line, unless that line is
// the empty last line. Out-of-range positions are clamped into the text: -3 becomes 0, and 99 in
// "one" becomes 3.
TEST_F(MemoFieldTest, TheCursorsLineFromItsPositionPrefersTheLaterLineUnlessEmpty) {
    struct Case {
        const char* text;
        const char* fits;
        int position;
        int line;
        int column;
        int clampedPosition;
    };
    const Case cases[] = {
        {"aaaaaaaaaa", "aaaa", 0, 0, 0, 0},
        {"aaaaaaaaaa", "aaaa", 3, 0, 3, 3},
        {"aaaaaaaaaa", "aaaa", 4, 1, 0, 4},    // the end of "aaaa" and the start of the next
        {"aaaaaaaaaa", "aaaa", 8, 2, 0, 8},
        {"aaaaaaaaaa", "aaaa", 10, 2, 2, 10},  // the empty last line starts there too
        {"aaa bbb ccc", "aaa  bbb ", 7, 0, 7, 7},
        {"aaa bbb ccc", "aaa  bbb ", 8, 1, 0, 8},
        {"aaa bbb ccc", "aaa  bbb ", 11, 1, 3, 11},
        {"one\n", nullptr, 4, 1, 0, 4},  // after a newline the empty line is the only one
        {"one", nullptr, -3, 0, 0, 0},
        {"one", nullptr, 99, 0, 3, 3},
        {"", nullptr, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
        CMemoProbe* memo = AddMemo({0.0f, 0.0f, c.fits ? JustWider(c.fits) : 400.0f, 200.0f});
        memo->SetText(c.text);
        // This is preset to a line number that exists in no case, so a call that left the field
        // unchanged would fail.
        memo->m_nCursorLine = 7;
        memo->m_nCursorPos = c.position;
        memo->CursorLineFromPosition();
        EXPECT_EQ(memo->m_nCursorLine, c.line);
        EXPECT_EQ(memo->m_nCursorColumn, c.column);
        EXPECT_EQ(memo->m_nCursorPos, c.clampedPosition);
    }
}

TEST_F(MemoFieldTest, APressOnARowPutsTheCursorAtTheNearestColumnOfItsLine) {
    CMemoProbe* memo = AddMemo(kThreeRows);
    memo->SetText(kFiveLines);
    memo->ScrollDown();
    const float left = kThreeRows.left;
    const float top = kThreeRows.top;
    // One pixel past the width of "th" lies nearest to column 2 of "three".
    const float th = TextWidth("th", kTextScale);

    struct Case {
        const char* name;
        float x;
        float y;
        int line;
        int column;
    };
    const Case cases[] = {
        {"second row, after \"th\"", left + th + 1.0f, top + 30.0f, 2, 2},
        {"first row, far left", left - 50.0f, top + 5.0f, 1, 0},
        {"third row, past its end", left + 300.0f, top + 45.0f, 3, 4},
        // A pointer on a row's bottom edge belongs to that row.
        {"the first row's bottom edge", left, top + 20.0f, 1, 0},
        // Below every row (inside the field or not), the last row shown.
        {"below the rows", left + TextWidth("fo", kTextScale) + 1.0f, top + 200.0f, 3, 2},
        {"above the field", left, top - 40.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer holds whole pixels, so the float coordinates are truncated.
        m_input->pointer = {static_cast<LONG>(c.x), static_cast<LONG>(c.y)};
        Deliver(memo, CInputDevice::kButtonDown, 0);
        const CListItem* line = memo->LineAt(c.line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(memo->m_nCursorLine, c.line);
        EXPECT_EQ(memo->m_nCursorColumn, c.column);
        // The position is the line's start, kept in m_nID, plus the column. For the first case
        // that is 8 + 2 = 10.
        EXPECT_EQ(memo->m_nCursorPos, static_cast<int>(line->m_nID) + c.column);
        // The row counts from the top line, which is 1 after the scroll.
        EXPECT_EQ(memo->m_nCursorRow, c.line - 1);
        // The cursor's x is the width of the line's first `column` characters, measured with the
        // memo's font and scale.
        EXPECT_EQ(memo->m_fCursorX, m_drawing.device.GetTextWidth(line->m_sText.GetText(), c.column,
                                                                   Game()->m_pMenuFont->GetFont(), kTextScale, 0.0f));
    }

    // Other buttons and other events leave it.
    m_input->pointer = {static_cast<LONG>(left + 300.0f), static_cast<LONG>(top + 45.0f)};
    const int position = memo->m_nCursorPos;
    Deliver(memo, CInputDevice::kButtonDown, 1);
    Deliver(memo, CInputDevice::kButtonUp, 0);
    Deliver(memo, CInputDevice::kDoubleClick, 0);
    EXPECT_EQ(memo->m_nCursorPos, position);
}

TEST_F(MemoFieldTest, APressBehindALastLineEndingInASpaceStaysWithinTheText) {
    struct Case {
        const char* text;
        float x;
        int position;
    };
    // A text of one space: its line holds the space and the added one.
    const Case cases[] = {
        {" ", -100.0f, 0},
        {" ", 1000.0f, 1},
        {"ab ", 1000.0f, 3},
        {"ab ", -100.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.x));
        CMemoProbe* memo = AddMemo(kThreeRows);
        memo->SetText(c.text);
        m_input->pointer = {static_cast<LONG>(kThreeRows.left + c.x), static_cast<LONG>(kThreeRows.top + 5.0f)};
        Deliver(memo, CInputDevice::kButtonDown, 0);
        EXPECT_EQ(memo->m_nCursorPos, c.position);
        EXPECT_EQ(memo->m_nCursorLine, 0);
    }
}

// The empty memo has no lines. The flat memo is 10 pixels high, which is less than one 20-pixel
// row, so it shows no rows. Its cursor is set to 9 so that a press which moved it would be seen.
TEST_F(MemoFieldTest, APressOnAnEmptyMemoOrWithoutRowsChangesNothing) {
    CMemoProbe* empty = AddMemo(kThreeRows);
    empty->SetText("");
    CMemoProbe* flat = AddMemo({100.0f, 300.0f, 500.0f, 310.0f});
    flat->SetText(kFiveLines);
    ASSERT_EQ(flat->m_nVisibleLines, 0u);
    flat->m_nCursorPos = 9;
    for (CMemoProbe* memo : {empty, flat}) {
        m_input->pointer = {static_cast<LONG>(memo->m_rcScreen.left + 20), static_cast<LONG>(memo->m_rcScreen.top + 5)};
        Deliver(memo, CInputDevice::kButtonDown, 0);
    }
    EXPECT_EQ(empty->m_nCursorPos, 0);
    EXPECT_EQ(flat->m_nCursorPos, 9);
}

// OnScale(2.0, 1.5) multiplies the base settings. The line height becomes 20 × 1.5 = 30, and the
// text scale becomes 0.5 × 2 = 1.0 by 0.5 × 1.5 = 0.75. The row count stays 10, the 200 pixels
// over the old height of 20, until SetText recounts it as 200 / 30, rounded down to 6.
TEST_F(MemoFieldTest, OnScaleChangesLineHeightAndTextScaleAtOnceAndTheLinesAtTheNextText) {
    CMemoProbe* memo = AddMemo({0.0f, 0.0f, JustWider("aaaa aaaa"), 200.0f});
    memo->SetText("aaaa aaaa");
    const Lines before = LinesOf(*memo);
    ASSERT_EQ(before, (Lines{{"aaaa aaaa", 0}, {"", 9}}));

    memo->OnScale(2.0f, 1.5f);
    EXPECT_EQ(memo->m_nLineHeight, 30);
    EXPECT_FLOAT_EQ(memo->m_fTextScaleX, 1.0f);
    EXPECT_FLOAT_EQ(memo->m_fTextScaleY, 0.75f);
    EXPECT_EQ(LinesOf(*memo), before) << "not wrapped again yet";
    EXPECT_EQ(memo->m_nVisibleLines, 10u);

    memo->SetText("aaaa aaaa");
    EXPECT_EQ(LinesOf(*memo), (Lines{{"aaaa", 0}, {"aaaa", 5}, {"", 9}})) << "twice as wide now";
    EXPECT_EQ(memo->m_nVisibleLines, 6u);

    // The owner's settings wait for the next OnScale.
    memo->SetLineHeight(8);
    memo->SetTextStyle(0.25f, 0.75f, 1.0f);
    EXPECT_EQ(memo->m_nLineHeight, 30);
    memo->OnScale(1.0f, 1.0f);
    EXPECT_EQ(memo->m_nLineHeight, 8);
    EXPECT_FLOAT_EQ(memo->m_fTextScaleX, 0.25f);
    EXPECT_FLOAT_EQ(memo->m_fTextScaleY, 0.75f);
    EXPECT_FLOAT_EQ(memo->m_fCharSpacing, 1.0f);
}

TEST_F(MemoFieldTest, ScrollsOneLineAtATimeWithinTheText) {
    CMemoProbe* memo = AddMemo(kThreeRows);
    memo->ScrollUp();
    memo->ScrollDown();
    EXPECT_EQ(memo->m_TopLine.pNode, nullptr) << "no text, no top line";

    memo->SetText(kFiveLines);  // six lines, three rows
    memo->ScrollUp();
    EXPECT_EQ(memo->TopLineIndex(), 0) << "at the first line";
    // While the lines from the top fill the three rows.
    for (const int expected : {1, 2, 3, 4, 4}) {
        memo->ScrollDown();
        EXPECT_EQ(memo->TopLineIndex(), expected);
    }
    for (const int expected : {3, 2, 1, 0, 0}) {
        memo->ScrollUp();
        EXPECT_EQ(memo->TopLineIndex(), expected);
    }
}

TEST_F(MemoFieldTest, ATextShorterThanItsTopLineShowsItsLastLine) {
    CMemoProbe* memo = AddMemo(kThreeRows);
    memo->SetText(kFiveLines);
    for (int i = 0; i < 3; ++i)
        memo->ScrollDown();
    ASSERT_EQ(memo->TopLineIndex(), 3);

    // The text is set directly and laid out, because SetText would reset the top line to 0. Here
    // Layout has to choose a top line itself when the old one, index 3, no longer exists.
    memo->m_sText = "one\ntwo";
    memo->Layout();
    ASSERT_EQ(LinesOf(*memo), (Lines{{"one", 0}, {"two", 4}, {"", 7}}));
    EXPECT_EQ(memo->m_TopLine.pNode, memo->m_Lines.m_pTail) << "the last line, not none";
    memo->ScrollUp();
    EXPECT_EQ(memo->TopLineIndex(), 1) << "and it scrolls back";

    memo->m_sText = "";
    memo->Layout();
    EXPECT_EQ(memo->m_TopLine.pNode, nullptr);
    memo->m_sText = "again";
    memo->Layout();
    EXPECT_EQ(memo->m_TopLine.pNode, memo->m_Lines.m_pHead) << "from no lines, the first";
}

// Both edges count as inside: x from 100 to 500 and y from 100 to 160. One pixel beyond any edge
// is outside.
TEST_F(MemoFieldTest, HitsItsRectangleEdgesIncluded) {
    CMemoProbe* memo = AddMemo(kThreeRows);
    struct Case {
        int x;
        int y;
        int hit;
    };
    const Case cases[] = {
        {100, 100, CWnd::kHitInside}, {500, 160, CWnd::kHitInside}, {300, 130, CWnd::kHitInside},
        {99, 130, CWnd::kHitOutside}, {501, 130, CWnd::kHitOutside}, {300, 99, CWnd::kHitOutside},
        {300, 161, CWnd::kHitOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memo->HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

}  // namespace

}  // namespace memo_field_test
