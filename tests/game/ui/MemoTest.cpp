// The memo widget on the recording device with the default data set's graphics: the editing
// keys and typed characters, editable and read-only, the view following the cursor, and its
// drawing: the box, the visible lines and the cursor blinking on the test clock while focused.
#include "game/ui/Memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SaturatingCast.h"
#include "engine/core/Timer.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "tests/game/ui/MemoTestFixture.h"
#include "tests/support/ExpectedWidgetCalls.h"
#include "winapi/base/TimerTestHooks.h"

namespace memo_test {

namespace {

// Six lines: "one"@0, "two"@4, "three"@8, "four"@14, "five"@19 and the empty line @23.
constexpr const char* kFiveLines = "one\ntwo\nthree\nfour\nfive";
// Three rows of 20 pixels.
constexpr CWndRect kThreeRows = {100.0f, 100.0f, 500.0f, 160.0f};
// A key no editing reads.
constexpr int kKeyF1 = 59;

// TearDown brings the real clock back before the base teardown, so a test clock set by
// MemoDrawTest never reaches later tests.
class MemoTest : public MemoTestFixture {
protected:
    void TearDown() override {
        winapi::UseRealClock();
        MemoTestFixture::TearDown();
    }

    // A memo of three rows holding the text, scrolled down, with the cursor at a position.
    CMemoProbe* MemoWith(const char* text, int cursor, int scrolls, int editable) {
        // The text is set before scrolling, and the cursor is placed after it.
        // CursorLineFromPosition then derives the line, column and row from the position at the
        // final scroll.
        CMemoProbe* memo = AddMemo(kThreeRows, editable);
        memo->SetText(text);
        for (int i = 0; i < scrolls; ++i)
            memo->ScrollDown();
        memo->m_nCursorPos = cursor;
        memo->CursorLineFromPosition();
        return memo;
    }
};

// Each case checks the text, the position and the top line after the key. After every key it also
// checks three rules: the row is the line minus the top line, the position is the line's start
// plus the column, and the x is the width of that column's characters.
TEST_F(MemoTest, KeysEditWhileEditableAndTheArrowsAlwaysMoveTheCursor) {
    struct Case {
        const char* name;
        const char* text;
        int cursor;
        int scrolls;
        int key;
        int editable;
        const char* textAfter;
        int cursorAfter;
        int topAfter;
    };
    const Case cases[] = {
        {"ENTER inserts a newline", kFiveLines, 3, 0, kKeyEnter, 1, "one\n\ntwo\nthree\nfour\nfive", 4, 0},
        {"BACKSPACE at the start", kFiveLines, 0, 0, kKeyBackspace, 1, kFiveLines, 0, 0},
        {"BACKSPACE inside", kFiveLines, 5, 0, kKeyBackspace, 1, "one\nwo\nthree\nfour\nfive", 4, 0},
        {"BACKSPACE joins two lines", kFiveLines, 4, 0, kKeyBackspace, 1, "onetwo\nthree\nfour\nfive", 3, 0},
        {"DELETE at the end", kFiveLines, 23, 2, kKeyDelete, 1, kFiveLines, 23, 2},
        {"DELETE inside", kFiveLines, 0, 0, kKeyDelete, 1, "ne\ntwo\nthree\nfour\nfive", 0, 0},
        {"another key changes nothing", kFiveLines, 3, 0, kKeyF1, 1, kFiveLines, 3, 0},
        {"LEFT at the start", kFiveLines, 0, 0, kKeyArrowLeft, 1, kFiveLines, 0, 0},
        {"LEFT", kFiveLines, 5, 0, kKeyArrowLeft, 1, kFiveLines, 4, 0},
        // The end is the empty last line's start.
        {"RIGHT onto the end", "abc", 2, 0, kKeyArrowRight, 1, "abc", 3, 0},
        {"RIGHT at the end", "abc", 3, 0, kKeyArrowRight, 1, "abc", 3, 0},
        {"UP to the same column", "aaaaaaaaa\naaaaaa", 16, 0, kKeyArrowUp, 1, "aaaaaaaaa\naaaaaa", 6, 0},
        {"UP to a shorter line's end", "aaaaaa\naaaaaaaaa", 15, 0, kKeyArrowUp, 1, "aaaaaa\naaaaaaaaa", 6, 0},
        {"UP on the first line", kFiveLines, 2, 0, kKeyArrowUp, 1, kFiveLines, 2, 0},
        {"DOWN to the same column", "aaaaaaaaa\naaaaaa", 4, 0, kKeyArrowDown, 1, "aaaaaaaaa\naaaaaa", 14, 0},
        {"DOWN not onto the end's empty line", "one\ntwo", 5, 0, kKeyArrowDown, 1, "one\ntwo", 5, 0},
        {"DOWN onto the line after a newline", "one\ntwo\n", 5, 0, kKeyArrowDown, 1, "one\ntwo\n", 8, 0},
        {"DOWN below the rows scrolls down", kFiveLines, 8, 0, kKeyArrowDown, 1, kFiveLines, 14, 1},
        {"UP onto the top line scrolls up", kFiveLines, 8, 2, kKeyArrowUp, 1, kFiveLines, 4, 1},
        {"read-only ENTER", kFiveLines, 3, 0, kKeyEnter, 0, kFiveLines, 3, 0},
        {"read-only BACKSPACE", kFiveLines, 5, 0, kKeyBackspace, 0, kFiveLines, 5, 0},
        {"read-only DELETE", kFiveLines, 0, 0, kKeyDelete, 0, kFiveLines, 0, 0},
        {"read-only RIGHT", kFiveLines, 3, 0, kKeyArrowRight, 0, kFiveLines, 4, 0},
        {"read-only DOWN", kFiveLines, 1, 0, kKeyArrowDown, 0, kFiveLines, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoProbe* memo = MemoWith(c.text, c.cursor, c.scrolls, c.editable);
        Deliver(memo, CInputDevice::kKeyDown, c.key);
        EXPECT_STREQ(memo->GetText().GetText(), c.textAfter);
        EXPECT_EQ(memo->m_nCursorPos, c.cursorAfter);
        EXPECT_EQ(memo->TopLineIndex(), c.topAfter);
        EXPECT_EQ(memo->m_nCursorRow, memo->m_nCursorLine - memo->TopLineIndex());
        const CListItem* line = memo->LineAt(memo->m_nCursorLine);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(memo->m_nCursorPos, static_cast<int>(line->m_nID) + memo->m_nCursorColumn);
        EXPECT_EQ(memo->m_fCursorX, m_drawing.device.GetTextWidth(line->m_sText.GetText(), memo->m_nCursorColumn,
                                                                   Game()->m_pMenuFont->GetFont(), kTextScale, 0.0f));
        // Released keys do nothing.
        Deliver(memo, CInputDevice::kKeyUp, c.key);
        EXPECT_EQ(memo->m_nCursorPos, c.cursorAfter);
    }
}

// Codes 1 to 255 are inserted as one byte at the cursor, and the cursor moves past the byte. Code
// 0, codes above 255 and any code while read-only leave the text and the cursor unchanged.
TEST_F(MemoTest, CharactersAreTypedInAtTheCursorWhileEditable) {
    struct Case {
        const char* name;
        const char* text;
        int cursor;
        int code;
        int editable;
        const char* textAfter;
        int cursorAfter;
    };
    const Case cases[] = {
        {"at the end", "one", 3, 'x', 1, "onex", 4},
        {"inside", "one", 1, 0xE9, 1, "o\xE9ne", 2},
        {"from code 1 up", "one", 1, 1, 1, "o\x01ne", 2},
        {"into an empty text", "", 0, 'a', 1, "a", 1},
        {"read-only", "one", 1, 'x', 0, "one", 1},
        {"code 0", "one", 1, 0, 1, "one", 1},
        {"beyond a byte", "one", 1, 0x141, 1, "one", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoProbe* memo = MemoWith(c.text, c.cursor, 0, c.editable);
        Deliver(memo, CInputDevice::kCharacter, c.code);
        EXPECT_STREQ(memo->GetText().GetText(), c.textAfter);
        EXPECT_EQ(memo->m_nCursorPos, c.cursorAfter);
        // After typing, the lines end with the empty last line at the new length, so the text was
        // laid out again.
        EXPECT_EQ(LinesOf(*memo).back(), (std::pair<std::string, int>{"", static_cast<int>(strlen(c.textAfter))}));
    }
}

// Positions before the start or past the end of "abc" are set directly. After a typed character, a
// BACKSPACE and a DELETE, the position must lie between 0 and the length.
TEST_F(MemoTest, ThePositionStaysWithinTheTextWhateverItWasSetTo) {
    for (const int position : {-1, -1000, 4, 1000}) {
        SCOPED_TRACE(position);
        CMemoProbe* memo = MemoWith("abc", 0, 0, 1);
        memo->m_nCursorPos = position;
        Deliver(memo, CInputDevice::kCharacter, 'x');
        Deliver(memo, CInputDevice::kKeyDown, kKeyBackspace);
        Deliver(memo, CInputDevice::kKeyDown, kKeyDelete);
        EXPECT_GE(memo->m_nCursorPos, 0);
        EXPECT_LE(memo->m_nCursorPos, memo->GetText().GetLength());
    }
}

// The test clock starts at 0 and a timer is installed, so each test sets the blink phase itself
// through SetClock.
class MemoDrawTest : public MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        winapi::SetTestClockNanoseconds(0);
        Game()->m_pTimer = new CTimer;  // the game deletes it
    }

    static void SetClock(double seconds) { winapi::SetTestClockNanoseconds(static_cast<int64_t>(seconds * 1e9)); }

    // The box, the rows from the top line, then the cursor when shown.
    std::vector<std::string> Expected(const CMemoField& memo, const std::vector<const char*>& rows, bool cursor) {
        const float sx = Game()->m_fGuiScaleX;
        const float sy = Game()->m_fGuiScaleY;
        ExpectedWidgetCalls expected(sx, sy);
        expected.BoxFrame(memo.m_rcBase);
        const float left = static_cast<float>(SaturatingTruncate(memo.m_rcScreen.left));
        const float top = static_cast<float>(SaturatingTruncate(memo.m_rcScreen.top));
        const float lineHeight = static_cast<float>(memo.m_nLineHeight);
        for (size_t row = 0; row < rows.size(); ++row) {
            expected.ScreenText(kMenuFontTextureName, rows[row], ExpectedWidgetCalls::kWhite, left,
                                top + static_cast<float>(row) * lineHeight, kTextScale * sx, kTextScale * sy);
        }
        expected.BlendOff();
        expected.Texture("none");
        if (cursor) {
            // The cursor is a quad 2 pixels wide at GUI scale and one line high. It is drawn 2
            // pixels below its row's top, at the cursor's x.
            expected.ScreenQuad(nullptr, left + memo.m_fCursorX,
                                top + static_cast<float>(memo.m_nCursorRow) * lineHeight + 2.0f, 2.0f * sx,
                                lineHeight, 0, 0, 1, 1);
        }
        return expected.calls;
    }
};

// At 1024 × 768 and at 800 × 600 the memo shows three rows. After two scrolls, the rows start at
// "three".
TEST_F(MemoDrawTest, DrawsTheBoxAndTheVisibleLinesFromTheTopLine) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        Game()->SetScreenSize(width, height);
        CMemoProbe* memo = MemoWith(kFiveLines, 0, 0, 1);
        ASSERT_EQ(memo->m_nVisibleLines, 3u);
        ClearCalls();
        EXPECT_EQ(memo->Draw(Game()), 1);
        EXPECT_EQ(Calls(), Expected(*memo, {"one", "two", "three"}, false));

        memo->ScrollDown();
        memo->ScrollDown();
        ClearCalls();
        memo->Draw(Game());
        EXPECT_EQ(Calls(), Expected(*memo, {"three", "four", "five"}, false));
    }
}

TEST_F(MemoDrawTest, TheCursorBlinksInTheFirstHalfOfEveryHalfSecondWhileFocused) {
    CMemoProbe* memo = MemoWith(kFiveLines, 0, 0, 1);
    // DOWN and RIGHT move the cursor to row 1, column 1, so the quad's position depends on both
    // the row and a non-zero x.
    Deliver(memo, CInputDevice::kKeyDown, kKeyArrowDown);
    Deliver(memo, CInputDevice::kKeyDown, kKeyArrowRight);
    ASSERT_EQ(memo->m_nCursorRow, 1);
    ASSERT_GT(memo->m_fCursorX, 0.0f);
    const std::vector<const char*> rows = {"one", "two", "three"};

    struct Case {
        double seconds;
        bool focused;
        bool shown;
    };
    const Case cases[] = {
        {0.1, true, true},   {0.3, true, false},  {0.6, true, true},  {0.74, true, true},
        {0.76, true, false}, {1.05, true, true},  {0.1, false, false}, {0.6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.focused ? " focused" : " not focused"));
        SetClock(c.seconds);
        g_pFocusWindow = c.focused ? static_cast<CWnd*>(memo) : &m_parent;
        ClearCalls();
        EXPECT_EQ(memo->Draw(Game()), 1);
        EXPECT_EQ(Calls(), Expected(*memo, rows, c.shown));
    }
}

TEST_F(MemoDrawTest, TheCursorScrolledOutOfTheRowsIsNotDrawn) {
    CMemoProbe* memo = MemoWith(kFiveLines, 0, 0, 1);
    memo->ScrollDown();
    EXPECT_EQ(memo->m_nCursorRow, -1) << "its row follows the scrolling";
    SetClock(0.1);
    g_pFocusWindow = memo;
    ClearCalls();
    memo->Draw(Game());
    EXPECT_EQ(Calls(), Expected(*memo, {"two", "three", "four"}, false));
    memo->ScrollUp();
    EXPECT_EQ(memo->m_nCursorRow, 0);
}

// Draw answers 0 both for no application and for an application without a device. The device is
// put back so that the recorded calls can be checked afterwards.
TEST_F(MemoDrawTest, WithoutAnApplicationOrItsDeviceDrawsNothingAndAnswersZero) {
    CMemoProbe* memo = MemoWith(kFiveLines, 0, 0, 1);
    ClearCalls();
    EXPECT_EQ(memo->Draw(nullptr), 0);
    Game()->m_pRenderDevice = nullptr;
    EXPECT_EQ(memo->Draw(Game()), 0);
    Game()->m_pRenderDevice = &m_drawing.device;
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

}  // namespace

}  // namespace memo_test
