// Value-script text rules, on text in memory: entry lines, block boundaries, the save splice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ValueScript.h"

namespace value_script_text_test {

namespace {

// Header text every sample starts with; ParseBlock is fed the whole file text, header included.
const std::string kHead = "# TOLP Software Value Script\r\n\r\n";

// Plain copy of one parsed entry, so tests compare std::strings and ints rather than the library's
// types.
struct ParsedEntry {
    std::string key;
    std::string value;
    int quoted;
    float number;
};

// Walks the script's entry list from head to tail, so the vector keeps the order of the lines.
std::vector<ParsedEntry> Entries(const CValueScript& script) {
    std::vector<ParsedEntry> entries;
    for (auto* node = script.m_pEntries->m_pHead; node; node = node->m_pNext) {
        const auto* entry = static_cast<const CValueScriptEntry*>(node->m_data);
        entries.push_back({entry->m_sKey.GetText(), entry->m_sValue.GetText(), entry->m_bQuoted,
                           entry->m_fNumber});
    }
    return entries;
}

std::vector<ParsedEntry> ParseBlockOf(const std::string& text, const char* name) {
    CValueScript script;
    // ParseBlock picks the block whose name matches m_sName, so the name has to be set first.
    script.m_sName = name;
    script.ParseBlock(text.c_str());
    return Entries(script);
}

TEST(ValueScriptText, EntryLinesTakeKeyAndFirstValue) {
    struct Case {
        const char* line;
        ParsedEntry expected;
    };
    // The key is the first word, and a "=" before or after it is optional. The value is the next
    // word, or all text up to the closing quote when quoted. m_fNumber comes from the value's
    // leading number, 0 when there is none, so "12abc" gives 12. "# note" is an entry, not a
    // comment.
    const Case cases[] = {
        {"Width = 640", {"Width", "640", 0, 640.0f}},
        {"Width=640", {"Width", "640", 0, 640.0f}},
        {"Width 640", {"Width", "640", 0, 640.0f}},
        {"   \tWidth   =    640.0 and more words", {"Width", "640.0", 0, 640.0f}},
        {"= Width = 640", {"Width", "640", 0, 640.0f}},
        {"AppName = \"My Game\"", {"AppName", "My Game", 1, 0.0f}},
        {"AppName = My Game", {"AppName", "My", 0, 0.0f}},
        {"Scale = \"1.5\" trailing", {"Scale", "1.5", 1, 1.5f}},
        {"Empty = \"\"", {"Empty", "", 1, 0.0f}},
        {"Caption = \"[Menu]\"", {"Caption", "[Menu]", 1, 0.0f}},
        {"# note", {"#", "note", 0, 0.0f}},
        {"Speed = 12abc", {"Speed", "12abc", 0, 12.0f}},
    };
    for (const Case& c : cases) {
        const auto entries = ParseBlockOf(kHead + "[B]\r\n" + c.line + "\r\n", "B");
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].key, c.expected.key) << c.line;
        EXPECT_EQ(entries[0].value, c.expected.value) << c.line;
        EXPECT_EQ(entries[0].quoted, c.expected.quoted) << c.line;
        EXPECT_FLOAT_EQ(entries[0].number, c.expected.number) << c.line;
    }
}

TEST(ValueScriptText, LinesWithoutKeyValueOrClosingQuoteAreSkipped) {
    // Each of these lines yields no entry, so only After = 1 remains; an unclosed quote does not
    // swallow the next line.
    for (const char* line : {"", "   ", "= = =", "Lonely", "Key =", "Open = \"no end", "\t\t"}) {
        EXPECT_TRUE(ParseBlockOf(kHead + "[B]\r\n" + line + "\r\nAfter = 1\r\n", "B").size() == 1)
            << '"' << line << '"';
    }
}

TEST(ValueScriptText, BlockEndsAtTheNextLineStartingWithABracket) {
    const std::string text = kHead +
                             "[Menu]\r\n"
                             "Caption = \"[Next]\"\r\n"
                             "Title = [Fake]\r\n"
                             "Width = 1\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "Height = 2\r\n";
    // Only a line whose first character is "[" starts a block: the quoted "[Next]" and the bare
    // "[Fake]" after a key are values.
    const auto menu = ParseBlockOf(text, "Menu");
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].value, "[Next]");
    EXPECT_EQ(menu[1].value, "[Fake]");
    EXPECT_EQ(menu[2].key, "Width");

    const auto other = ParseBlockOf(text, "Other");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].key, "Height");
}

TEST(ValueScriptText, LineEndsMayBeCrLfLfOrCrAlone) {
    // CR alone counts as a line end too, so "[B]" still starts its own line in each of the three
    // texts.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const std::string e = end;
        const std::string text = kHead + "[A]" + e + "X = 1" + e + "[B]" + e + "Y = 2" + e + "Z = 3" + e;
        EXPECT_EQ(ParseBlockOf(text, "A").size(), 1u);
        const auto b = ParseBlockOf(text, "B");
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[1].key, "Z");
    }
}

TEST(ValueScriptText, NamesAreCaseSensitiveAndAbsentBlocksLeaveTheScriptAlone) {
    const std::string text = kHead + "[Config]\r\nA = 1\r\n";
    CValueScript script;
    script.m_sName = "config";
    script.m_nBlockLength = 77;
    // "config" does not match "[Config]": nothing is added and m_nBlockLength keeps its earlier
    // 77.
    script.ParseBlock(text.c_str());
    EXPECT_EQ(script.m_pEntries->m_nCount, 0);
    EXPECT_EQ(script.m_nBlockLength, 77);
    script.ParseBlock("");
    // Empty and null text parse to nothing without error.
    script.ParseBlock(nullptr);
    EXPECT_EQ(script.m_pEntries->m_nCount, 0);
}

TEST(ValueScriptText, BlockLengthIsTheBodyUpToTheNextBlock) {
    const std::string body = "\r\nA = 1\r\n\r\n";
    CValueScript first;
    first.m_sName = "First";
    first.ParseBlock((kHead + "[First]" + body + "[Second]\r\nB = 2").c_str());
    // The length runs from just after "]" to the start of the next block's line: here 2 + 5 + 2 +
    // 2 = 11 characters.
    EXPECT_EQ(first.m_nBlockLength, static_cast<int>(body.size()));

    CValueScript last;
    last.m_sName = "Second";
    last.ParseBlock((kHead + "[First]" + body + "[Second]\r\nB = 2").c_str());
    // The last block runs to the end of the text: "\r\nB = 2" is 7.
    EXPECT_EQ(last.m_nBlockLength, static_cast<int>(std::string("\r\nB = 2").size()));
}

TEST(ValueScriptText, TheFirstBlockOfANameWinsAndLoadingTwiceDuplicates) {
    const std::string text = kHead + "[A]\r\nX = 1\r\n[A]\r\nX = 2\r\n";
    CValueScript script;
    script.m_sName = "A";
    script.ParseBlock(text.c_str());
    // Each ParseBlock call appends, so two parses give two entries; both come from the first [A]
    // block, and lookups return the first match.
    script.ParseBlock(text.c_str());
    const auto entries = Entries(script);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].value, "1");
    EXPECT_EQ(entries[1].value, "1");
    EXPECT_FLOAT_EQ(script.GetFloat("X", 0.0f), 1.0f);
}

TEST(ValueScriptText, ParseAllBlocksTakesEveryBlockInFileOrder) {
    const std::string text = kHead +
                             "[Sound]\r\nVolume = 5\r\n"
                             "[Menu]\r\nCaption = \"[Hidden]\"\r\n"
                             "Key = x [NotABlock]\r\n"
                             "[Sound]\r\nVolume = 9\r\n"
                             "[Unclosed\r\n";
    CPointerList scripts(1, 1);
    // Each line that starts with "[" and is closed by "]" makes one new script, in file order;
    // "[Unclosed" makes none. The scripts are handed to unique_ptrs so the test frees them.
    CValueScript::ParseAllBlocks(text.c_str(), &scripts);
    std::vector<std::unique_ptr<CValueScript>> owned;
    for (auto* node = scripts.m_pHead; node; node = node->m_pNext)
        owned.emplace_back(static_cast<CValueScript*>(node->m_data));

    ASSERT_EQ(owned.size(), 3u);
    EXPECT_STREQ(owned[0]->m_sName.GetText(), "Sound");
    EXPECT_STREQ(owned[1]->m_sName.GetText(), "Menu");
    EXPECT_STREQ(owned[2]->m_sName.GetText(), "Sound");
    // A repeated name reads the first block of that name.
    EXPECT_FLOAT_EQ(owned[2]->GetFloat("Volume", 0.0f), 5.0f);
    // Menu has Caption and Key; "x [NotABlock]" gives the value x and starts no block.
    EXPECT_EQ(owned[1]->m_pEntries->m_nCount, 2);
}

TEST(ValueScriptText, MissingKeysAreAddedWithTheirDefaults) {
    CValueScript script;
    script.m_sName = "3DInit";
    // Each lookup of a missing key adds an entry with that default, in the order asked.
    EXPECT_FLOAT_EQ(script.GetFloat("BPP", 32.0f), 32.0f);
    EXPECT_STREQ(script.GetString("AppName", "Game").GetText(), "Game");
    // Asked again, the stored entries answer, not the new defaults.
    EXPECT_FLOAT_EQ(script.GetFloat("BPP", 16.0f), 32.0f);
    EXPECT_STREQ(script.GetString("AppName", "Other").GetText(), "Game");
    // Keys match case-sensitively.
    EXPECT_EQ(script.FindEntry("bpp"), nullptr);

    CDynString text;
    // Writing into empty text adds the header, then the block with a blank line after it.
    script.WriteInto(&text);
    EXPECT_STREQ(text.GetText(), (kHead + "[3DInit]\r\nBPP = 32.000000\r\nAppName = \"Game\"\r\n\r\n").c_str());
}

TEST(ValueScriptText, SettersKeepTheQuotingOfExistingEntries) {
    CValueScript script;
    script.m_sName = "B";
    script.ParseBlock((kHead + "[B]\r\nQuoted = \"x\"\r\nPlain = 1\r\n").c_str());
    // SetFloat keeps an existing entry's quotes; SetString on an unquoted entry leaves it unquoted
    // and also updates its number to 2.25.
    script.SetFloat("Quoted", 1.5f);
    script.SetString("Plain", "2.25");
    script.SetFloat("NewNumber", -3.0f);
    // New floats are written bare and new strings quoted; each CR and LF in a string becomes a
    // space, so "two\r\nlines\n" turns into "two  lines ".
    script.SetString("NewText", "two\r\nlines\n");
    EXPECT_FLOAT_EQ(script.FindEntry("Plain")->m_fNumber, 2.25f);

    CDynString text;
    script.WriteInto(&text);
    EXPECT_STREQ(text.GetText(), (kHead +
                                  "[B]\r\n"
                                  "Quoted = \"1.500000\"\r\n"
                                  "Plain = 2.25\r\n"
                                  "NewNumber = -3.000000\r\n"
                                  "NewText = \"two  lines \"\r\n"
                                  "\r\n")
                                     .c_str());
}

TEST(ValueScriptText, SaveRewritesItsBlockInPlaceAndKeepsTheOthers) {
    // Text outside block B, including the padded odd line in A and the double space in C's string,
    // must come back byte for byte.
    const std::string before = kHead + "[A]\r\nX = 1\r\n  odd   line  \r\n\r\n";
    const std::string after = "[C]\r\nZ = \"keep  me\"\r\n";
    const std::string text = before + "[B]\r\nY=2\r\n\r\n" + after;

    CValueScript script;
    script.m_sName = "B";
    script.ParseBlock(text.c_str());
    script.SetFloat("Y", 7.0f);
    CDynString rewritten(text.c_str(), 0);
    script.WriteInto(&rewritten);
    EXPECT_STREQ(rewritten.GetText(), (before + "[B]\r\nY = 7.000000\r\n\r\n" + after).c_str());
    // After writing, m_nBlockLength is the new body's length: 2 + 12 + 2 + 2 = 18.
    EXPECT_EQ(script.m_nBlockLength, static_cast<int>(std::string("\r\nY = 7.000000\r\n\r\n").size()));

    // Saving again gives the same text.
    CDynString again(rewritten);
    script.WriteInto(&again);
    EXPECT_STREQ(again.GetText(), rewritten.GetText());
}

TEST(ValueScriptText, SaveMeasuresTheOldBlockInTheTextItWritesInto) {
    CValueScript script;
    script.m_sName = "A";
    script.ParseBlock((kHead + "[A]\r\nX = 1\r\n").c_str());
    // The text changed since the block was read: its old body is now longer.
    const std::string changed = kHead + "[A]\r\nX = 1\r\nAdded = 2\r\nMore = 3\r\n[B]\r\nY = 2\r\n";
    CDynString text(changed.c_str(), 0);
    // The old body is found in the text being written into, so the Added and More lines are
    // replaced along with X, and block B stays.
    script.WriteInto(&text);
    EXPECT_STREQ(text.GetText(), (kHead + "[A]\r\nX = 1\r\n\r\n[B]\r\nY = 2\r\n").c_str());
}

TEST(ValueScriptText, AbsentBlocksAreAppendedOnAFreshLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Empty text gets the header first; text ending in a line end gets the block directly; text
    // without one gets "\r\n" first. A trailing CR counts as a line end, while the new block
    // itself uses CRLF.
    const Case cases[] = {
        {"", "# TOLP Software Value Script\r\n\r\n[N]\r\nK = 1\r\n\r\n"},
        {"# TOLP Software Value Script\r\n\r\n[O]\r\nA = 1\r\n\r\n",
         "# TOLP Software Value Script\r\n\r\n[O]\r\nA = 1\r\n\r\n[N]\r\nK = 1\r\n\r\n"},
        {"# TOLP Software Value Script\r\n[O]\r\nA = 1",
         "# TOLP Software Value Script\r\n[O]\r\nA = 1\r\n[N]\r\nK = 1\r\n\r\n"},
        {"# TOLP Software Value Script\r[O]\rA = 1\r",
         "# TOLP Software Value Script\r[O]\rA = 1\r[N]\r\nK = 1\r\n\r\n"},
    };
    for (const Case& c : cases) {
        CValueScript script;
        script.m_sName = "N";
        script.SetString("K", "1");
        // SetString makes new entries quoted; clearing the flag writes K = 1 bare.
        script.FindEntry("K")->m_bQuoted = 0;
        CDynString text(c.text, 0);
        script.WriteInto(&text);
        EXPECT_STREQ(text.GetText(), c.expected) << c.text;
    }
}

TEST(ValueScriptText, ValueScriptKeyTakesOnlyEvenLengthsUpToSixteen) {
    const std::string saved = ValueScriptKey;
    SetValueScriptKey("pv263918");
    EXPECT_STREQ(ValueScriptKey, "pv263918");
    // These are rejected: lengths 3, 17 and 1 are odd, and 18 is over sixteen. Each leaves the
    // previous key in place.
    for (const char* rejected : {"abc", "0123456789abcdefgh", "0123456789abcdefg", "x"}) {
        SetValueScriptKey(rejected);
        EXPECT_STREQ(ValueScriptKey, "pv263918") << rejected;
    }
    // A null key is ignored.
    SetValueScriptKey(nullptr);
    EXPECT_STREQ(ValueScriptKey, "pv263918");
    SetValueScriptKey("0123456789abcdef");
    EXPECT_STREQ(ValueScriptKey, "0123456789abcdef");
    // An empty key is accepted.
    SetValueScriptKey("");
    EXPECT_STREQ(ValueScriptKey, "");
    // The key is global, so the test puts back the one it found.
    SetValueScriptKey(saved.c_str());
}

}  // namespace

}  // namespace value_script_text_test
