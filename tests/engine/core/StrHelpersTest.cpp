/*
 * Tests the C-style string helpers declared in StrHelpers.h: growing and shrinking zero-filled
 * blocks, whole-string equality and comparison, bounded appends, substring search, bounded copies,
 * and conversions between bytes and 16-bit characters. Most tests run a table of cases. Buffers
 * are first filled with '#', so each expectation shows exactly which bytes a helper wrote and
 * which it left alone. Null arguments are covered for nearly every helper; most then return
 * nullptr or 0 without touching the buffer.
 */
#include "engine/core/StrHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace str_helpers_test {

namespace {

// Filler for buffers, to see which bytes a helper wrote.
constexpr char kFill = '#';
constexpr char16_t kWideFill = u'#';

TEST(StrHelpersTest, StrResizeCopiesTextIntoZeroFilledBlock) {
    // A null block acts as a fresh allocation, and all 8 of its bytes must come back zero.
    char* fresh = StrResize(nullptr, 8);
    ASSERT_NE(fresh, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fresh[i], 0) << "byte " << i;
    strcpy(fresh, "abcdef");

    // Growing from 8 to 16 bytes keeps "abcdef" and leaves bytes 6 to 15 zero, the 8 new bytes
    // included.
    char* grown = StrResize(fresh, 16);
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abcdef");
    for (int i = 6; i < 16; ++i)
        EXPECT_EQ(grown[i], 0) << "byte " << i;

    // Shrinking to 4 bytes leaves room for three characters and a terminator, so "abcdef" must
    // read as "abc": byte 3 has to be zero after the call.
    char* shrunk = StrResize(grown, 4);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_STREQ(shrunk, "abc");

    // Size 0 gives nullptr both for an existing block and for none.
    EXPECT_EQ(StrResize(shrunk, 0), nullptr);
    EXPECT_EQ(StrResize(nullptr, 0), nullptr);
}

TEST(StrHelpersTest, StrEqualPrefixComparesWholeStrings) {
    struct Case { const char* a; const char* b; int expected; };
    // Only identical strings give 1, so a true prefix such as "ab" against "abc" gives 0, case
    // matters, and a null on either side gives 0, even when both are null, while two empty strings
    // give 1.
    const Case cases[] = {
        {"", "", 1},     {"abc", "abc", 1}, {"ab", "abc", 0}, {"abc", "ab", 0}, {"", "a", 0},
        {"a", "", 0},    {"Abc", "abc", 0}, {nullptr, "a", 0}, {"a", nullptr, 0}, {nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrEqualPrefix(c.a, c.b), c.expected)
            << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
}

TEST(StrHelpersTest, StrCompareGivesSignOfFirstDifferenceAsSignedBytes) {
    struct Case { const char* a; const char* b; int expected; };
    // The sign is the reverse of strcmp's: 1 when a sorts first. Bytes are compared as signed
    // chars, so "\x80" (-128) sorts before 'a' (97), and "ab" before "abc" because the terminator
    // 0 is below 'c'. A null argument gives 0, the same as equal strings.
    const Case cases[] = {
        {"a", "b", 1},       {"b", "a", -1},       {"abc", "abc", 0},  {"", "", 0},
        {"ab", "abc", 1},    {"abc", "ab", -1},    {"abX", "abY", 1},  {"B", "a", 1},
        {"\x80", "a", 1},    {"a", "\x80", -1},    // 0x80 reads as -128
        {"\xff", "\x01", 1}, {"\x80", "\xff", 1},  // -128 < -1
        {"\xe4", "", 1},     {"", "\xe4", -1},     // every high byte sorts below the terminator
        {nullptr, "a", 0},   {"a", nullptr, 0},    {nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrCompare(c.a, c.b), c.expected)
            << testing::PrintToString(c.a ? c.a : "(null)") << " vs "
            << testing::PrintToString(c.b ? c.b : "(null)");
}

TEST(StrHelpersTest, StrAppendNCopiesAtMostNCharactersAndTerminates) {
    struct Case { const char* src; int n; const char* expected; };
    // Each case starts from "xy"; for example "abc" with n = 2 appends "ab" and gives "xyab" with
    // its terminator at offset 4.
    const Case cases[] = {
        {"abc", 2, "xyab"}, {"abc", 3, "xyabc"}, {"abc", 10, "xyabc"}, {"", 4, "xy"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        memset(buffer, kFill, sizeof buffer);
        strcpy(buffer, "xy");
        // The expected length locates the terminator, and the returned pointer must point at it.
        const size_t length = strlen(c.expected);
        char* end = StrAppendN(buffer, c.src, c.n);
        EXPECT_STREQ(buffer, c.expected) << c.src << " / " << c.n;
        EXPECT_EQ(end, buffer + length);
        // The byte after the terminator must still hold the fill, so no padding is written past
        // it.
        EXPECT_EQ(buffer[length + 1], kFill) << "wrote past the terminator";
    }
}

TEST(StrHelpersTest, StrAppendNRejectsNonPositiveCountAndNullStrings) {
    char buffer[8] = "xy";
    // Each rejected call returns nullptr, and the final check shows none of them changed the
    // buffer.
    EXPECT_EQ(StrAppendN(buffer, "abc", 0), nullptr);
    EXPECT_EQ(StrAppendN(buffer, "abc", -1), nullptr);
    EXPECT_EQ(StrAppendN(buffer, nullptr, 3), nullptr);
    EXPECT_EQ(StrAppendN(nullptr, "abc", 3), nullptr);
    EXPECT_STREQ(buffer, "xy");
}

TEST(StrHelpersTest, StrFindReturnsFirstWholeMatch) {
    const char* text = "abcabdabd";
    struct Case { const char* pattern; int expected; };  // offset into text, -1 for none
    // In "abcabdabd", "bda" first starts at offset 4 (b4 d5 a6). An empty pattern matches at
    // offset 0, and a pattern running past the end of the text fails.
    const Case cases[] = {
        {"abd", 3}, {"a", 0},     {"d", 5},   {"bda", 4},  {"abcabdabd", 0}, {"", 0},
        {"abe", -1}, {"abdabdx", -1}, {"x", -1}, {"dd", -1},
    };
    for (const Case& c : cases) {
        const char* found = StrFind(text, c.pattern);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : text + c.expected) << c.pattern;
    }
    // A failed partial match must not skip a match starting inside it.
    const char* overlapping = "aaab";
    // From offset 0, "aa" matches until the third 'a' meets 'b'; the search must still find "aab"
    // at offset 1.
    EXPECT_EQ(StrFind(overlapping, "aab"), overlapping + 1);
    // A non-empty pattern is never found in empty text, and a null on either side gives nullptr.
    EXPECT_EQ(StrFind("", "a"), nullptr);
    EXPECT_EQ(StrFind(nullptr, "a"), nullptr);
    EXPECT_EQ(StrFind("a", nullptr), nullptr);
}

TEST(StrHelpersTest, SafeStrCopyBehavesLikeBoundedCopy) {
    struct Case { const char* src; int n; const char* expected; };  // all 8 bytes afterwards
    // Source comes first and the destination second. The expected 8 bytes hold embedded zeros, so
    // they are compared as fixed-length strings rather than C strings.
    const Case cases[] = {
        {"ab", 5, "ab\0\0\0###"},      // pads with zeros up to n
        {"abcdef", 3, "abc#####"},     // no terminator when the text fills n
        {"abc", 3, "abc#####"},
        {"abc", 0, "########"},
        {"abc", -2, "########"},
    };
    for (const Case& c : cases) {
        char buffer[8];
        memset(buffer, kFill, sizeof buffer);
        // Every case returns 1, even when n is zero or negative and nothing is written.
        EXPECT_EQ(SafeStrCopy(c.src, buffer, c.n), 1);
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(c.expected, sizeof buffer))
            << c.src << " / " << c.n;
    }
    // Only a null destination gives 0.
    EXPECT_EQ(SafeStrCopy("abc", nullptr, 3), 0);

    char buffer[4] = "xyz";
    // A null source still counts as success and writes an empty string.
    EXPECT_EQ(SafeStrCopy(nullptr, buffer, 4), 1);
    EXPECT_STREQ(buffer, "");
}

TEST(StrHelpersTest, AnsiToWideSignExtendsBytesWithoutTerminating) {
    struct Case { const char* src; int count; std::u16string expected; };  // 8 characters afterwards
    // At most count characters are copied, and the copy stops before the source terminator without
    // writing one. Bytes are sign-extended: 0xe4 reads as -28 and becomes 0xffe4, while 0x7f stays
    // 0x007f.
    const Case cases[] = {
        {"abcdef", 3, u"abc#####"},
        {"ab", 5, u"ab######"},        // stops at the terminator and does not copy it
        {"", 5, u"########"},
        {"\xe4\x80\x7f", 8, std::u16string{u'\xffe4', u'\xff80', u'\x7f', u'#', u'#', u'#', u'#', u'#'}},
    };
    for (const Case& c : cases) {
        char16_t buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), kWideFill);
        // Returns 1 on success; the '#' fill marks every position that was left unwritten.
        EXPECT_EQ(AnsiToWide(c.src, buffer, c.count), 1);
        EXPECT_EQ(std::u16string(buffer, 8), c.expected) << c.src << " / " << c.count;
    }
}

TEST(StrHelpersTest, WideToAnsiKeepsLowBytesWithoutTerminating) {
    struct Case { std::u16string src; int count; std::string expected; };  // 8 bytes afterwards
    // Each wide character keeps only its low byte: 0xffe4 gives 0xe4, 0x1234 gives 0x34, and
    // 0x0141 gives 0x41. No terminator is written.
    const Case cases[] = {
        {u"abcdef", 3, "abc#####"},
        {u"ab", 5, "ab######"},
        {u"", 5, "########"},
        {std::u16string{u'\xffe4', u'\x1234', u'\x0141'}, 8, "\xe4\x34\x41#####"},
    };
    for (const Case& c : cases) {
        char buffer[8];
        memset(buffer, kFill, sizeof buffer);
        EXPECT_EQ(WideToAnsi(c.src.c_str(), buffer, c.count), 1);
        EXPECT_EQ(std::string(buffer, 8), c.expected) << "count " << c.count;
    }
}

TEST(StrHelpersTest, ConversionsRejectNullBuffersAndEmptyCapacity) {
    char16_t wide[4] = {kWideFill, kWideFill, kWideFill, kWideFill};
    char narrow[4] = {kFill, kFill, kFill, kFill};
    // A capacity of zero or less, or a null source or destination, makes each conversion return 0.
    EXPECT_EQ(AnsiToWide("abc", wide, 0), 0);
    EXPECT_EQ(AnsiToWide("abc", wide, -1), 0);
    EXPECT_EQ(AnsiToWide(nullptr, wide, 3), 0);
    EXPECT_EQ(AnsiToWide("abc", nullptr, 3), 0);
    EXPECT_EQ(WideToAnsi(u"abc", narrow, 0), 0);
    EXPECT_EQ(WideToAnsi(u"abc", narrow, -1), 0);
    EXPECT_EQ(WideToAnsi(nullptr, narrow, 3), 0);
    EXPECT_EQ(WideToAnsi(u"abc", nullptr, 3), 0);
    // For these two calls only the null-source case is checked.
    EXPECT_EQ(StrToWide(nullptr, wide, 3), 0);
    EXPECT_EQ(WideToStr(nullptr, narrow, 3), 0);
    // None of the rejected calls wrote a single character into either buffer.
    EXPECT_EQ(std::u16string(wide, 4), u"####");
    EXPECT_EQ(std::string(narrow, 4), "####");
}

TEST(StrHelpersTest, ForwardingConversionsRoundTripBytes) {
    // "\xe4me" parses as the byte 0xe4 followed by "me", so text has 7 bytes plus its terminator.
    const char text[] = "N\xe4me \x80\xff";
    char16_t wide[sizeof text] = {};
    char back[sizeof text] = {};
    // The count includes the terminator slot. The wide array is zeroed in advance, so it stays
    // terminated either way.
    EXPECT_EQ(StrToWide(text, wide, static_cast<int>(sizeof text)), 1);
    EXPECT_EQ(wide[1], u'\xffe4');
    // Sign extension and keeping the low byte undo each other (0xe4 to 0xffe4 and back to 0xe4),
    // so the bytes survive the round trip.
    EXPECT_EQ(WideToStr(wide, back, static_cast<int>(sizeof text)), 1);
    EXPECT_STREQ(back, text);
}

}  // namespace

}  // namespace str_helpers_test
