// The string-table builder: its program run on sources written here, the table it writes read
// back through the game's string table, and every source it must refuse.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/files/StringTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"
#include "winapi/base/Cp1252.h"

namespace make_strings_test {

namespace {

// The program run with these arguments, its messages written to `messages`: the exit status.
int RunMakeStrings(const std::string& arguments, const std::string& messages = "/dev/null") {
    // The argument string is passed as it stands, so callers quote each path with Quoted. The
    // first argument is the table to write, and the rest are sources.
    return RunProgram(MAKE_STRINGS, arguments, messages);
}

// A table's entries as the game reads them, in file order: key and text, Windows-1252.
using Entries = std::vector<std::pair<std::string, std::string>>;

Entries LoadedEntries(const CStringTable& table) {
    Entries entries;
    // Walks the table's own list from m_pHead, so the pairs come out in the order the game holds
    // them, which the sorting test relies on. Each node's m_data is cast to a CStringEntry.
    for (CPointerList::Node* node = table.GetEntries().m_pHead; node; node = node->m_pNext) {
        const auto* entry = static_cast<const CStringEntry*>(node->m_data);
        entries.emplace_back(entry->m_szKey, entry->m_pText);
    }
    return entries;
}

// The Windows-1252 characters from `first` to `last`, without the five bytes that stand for none.
std::string Cp1252Run(int first, int last) {
    std::string text;
    for (int c = first; c <= last; ++c) {
        // From 0x80 to 0x9F this keeps 27 of 32 values. From 0xA0 to 0xFF it keeps all 96.
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            text += static_cast<char>(c);
    }
    return text;
}

std::string Utf8(const std::string& cp1252) {
    // Sources are written in UTF-8, while the loaded table holds Windows-1252. Text built from
    // Cp1252Run is therefore converted before it goes into a source, and it is compared
    // unconverted after loading.
    return winapi::Cp1252ToUtf8(cp1252.c_str());
}

// Every line end of the table is CR LF, the last one included.
bool LineEndsAreCrLf(const std::string& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        // An LF must follow a CR, and a CR must have an LF after it. An LF at index 0 fails
        // through the i > 0 test. A lone CR and a CR as the very last byte also return false.
        if ((table[i] == '\n') != (i > 0 && table[i - 1] == '\r') || (table[i] == '\r' && i + 1 == table.size()))
            return false;
    }
    // The loop cannot notice a missing final line end, so this checks the last two bytes. A table
    // of fewer than two bytes fails here.
    return table.size() >= 2 && table.compare(table.size() - 2, 2, "\r\n") == 0;
}

TEST(MakeStringsTest, WritesATableThatTheGameReadsBackEntryForEntry) {
    TempDir dir;
    // Keys of 127 characters are accepted; the kBadSources list refuses one of 128.
    const std::string key127(127, 'k');
    // The upper half of the code page, in UTF-8 in the sources, each line a run of it.
    const std::string controls = Cp1252Run(0x80, 0x9F);
    const std::string latin = Cp1252Run(0xA0, 0xFF);
    // A CR LF source and an LF source without a final line end, merged.
    WriteText(dir.File("menu.txt"),
              "# The main menu\r\n"
              "MenuStart\r\n{\r\nStart the lab\r\n}\r\n"
              "\r\n"
              "HelpIntro\r\n{\r\nBuild a machine that brings\r\n  the ball, indented, into the basket.\r\n\r\n"
              "Then press Go. \r\n}\r\n");
    // This source uses LF only and has no line end after its last "}". Between entries it has a
    // line of spaces. The 127-character key's text opens with "{" and holds "#", "//" and braces
    // as plain text. The last key holds braces and "//", and its text may start with a no-break
    // space, though a blank is refused.
    WriteText(dir.File("chars.txt"),
              "Latin\n{\n" + Utf8(latin) + "\n}\n"
              "\n   \n"
              "W\xC3\xA4hrung\n{\n" + Utf8(controls) + "\n" + Utf8(latin.substr(0, 8)) + "\n}\n" +
              key127 + "\n{\n{\n# not a comment in a text\na}b {x} x//y a{,}}\n\n}\n"
              "a{//b}\n{\n\xC2\xA0" "after a no-break space\n}");
    // The table file comes first, then menu.txt, then chars.txt. The expected order below differs
    // from the source order, because the tool sorts entries by key.
    ASSERT_EQ(RunMakeStrings(Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("menu.txt")) + " " +
                             Quoted(dir.File("chars.txt"))),
              0);

    // Key lengths fall from 127 through 9, 9, 7 and 6 to 5, and HelpIntro comes before MenuStart
    // by byte. The umlaut key counts 7 bytes in its Windows-1252 form. Texts lose their braces and
    // get CR LF between lines. HelpIntro keeps its trailing blank, and the empty last line of the
    // 127-key text becomes a closing CR LF.
    const Entries expected = {
        {key127, "{\r\n# not a comment in a text\r\na}b {x} x//y a{,}}\r\n"},
        {"HelpIntro", "Build a machine that brings\r\n  the ball, indented, into the basket.\r\n\r\nThen press Go. "},
        {"MenuStart", "Start the lab"},
        {"W\xE4hrung", controls + "\r\n" + latin.substr(0, 8)},
        {"a{//b}", "\xA0" "after a no-break space"},
        {"Latin", latin},
    };
    const std::string bytes = ReadText(dir.File("main.txt"));
    EXPECT_TRUE(LineEndsAreCrLf(bytes));
    CStringTable table;
    // Load returns the number of entries read, here 6.
    ASSERT_EQ(table.Load(dir.File("main.txt").c_str()), static_cast<int>(expected.size()));
    EXPECT_EQ(LoadedEntries(table), expected);
    // Every key must also look up its own text, not just appear in the right place in the list.
    for (const auto& [key, text] : expected) {
        ASSERT_NE(table.GetString(key.c_str()), nullptr) << key;
        EXPECT_EQ(table.GetString(key.c_str()), text) << key;
    }
    // Only the sources and the table are left, so nothing else remains in the folder.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"chars.txt", "main.txt", "menu.txt"}));
}

// The layout itself, byte for byte.
TEST(MakeStringsTest, WritesEachEntryAsKeyBraceTextBraceLines) {
    TempDir dir;
    // The source lists One before Two2. The table puts Two2 first because it is the longer key,
    // and every line, the braces included, ends in CR LF.
    WriteText(dir.File("a.txt"), "One\n{\nfirst\nsecond\n}\nTwo2\n{\nx\n}\n");
    ASSERT_EQ(RunMakeStrings(Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("a.txt"))), 0);
    EXPECT_EQ(ReadText(dir.File("main.txt")), "Two2\r\n{\r\nx\r\n}\r\nOne\r\n{\r\nfirst\r\nsecond\r\n}\r\n");
}

// The game takes the first entry whose key lies inside the key asked for, so longer keys come
// first; equal lengths go by the bytes of the key, whatever the order of the sources.
TEST(MakeStringsTest, SortsByDescendingKeyLengthThenByKey) {
    TempDir dir;
    // Across the two sources there are keys that nest (Start inside ButtonStart inside
    // ButtonStartHelp), keys that differ only in case, and a key that begins with a character
    // outside ASCII.
    const char* const first[] = {"Start", "B", "Zebra", "ButtonStart", "\xC3\x84pfel"};
    const char* const second[] = {"a", "apfel", "ButtonStartHelp", "Z", "Apfel"};
    // Gives each key a text that names it, so a lookup shows which entry answered.
    auto source = [](const auto& keys) {
        std::string text;
        for (const char* key : keys)
            text += std::string(key) + "\n{\ntext of " + key + "\n}\n";
        return text;
    };
    WriteText(dir.File("first.txt"), source(first));
    WriteText(dir.File("second.txt"), source(second));
    ASSERT_EQ(RunMakeStrings(Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("first.txt")) + " " +
                             Quoted(dir.File("second.txt"))),
              0);
    // The same sources in the other order must give identical bytes, so the keys alone decide the
    // order.
    ASSERT_EQ(RunMakeStrings(Quoted(dir.File("reversed.txt")) + " " + Quoted(dir.File("second.txt")) + " " +
                             Quoted(dir.File("first.txt"))),
              0);
    EXPECT_EQ(ReadBytes(dir.File("reversed.txt")), ReadBytes(dir.File("main.txt")));

    CStringTable table;
    // Five entries from each source make 10.
    ASSERT_EQ(table.Load(dir.File("main.txt").c_str()), 10);
    std::vector<std::string> keys;
    for (const auto& entry : LoadedEntries(table))
        keys.push_back(entry.first);
    // 'A' 0x41 < 'S' 0x53 < 'Z' 0x5A < 'a' 0x61 < 'Ä' 0xC4.
    const std::vector<std::string> expected = {"ButtonStartHelp", "ButtonStart", "Apfel", "Start", "Zebra",
                                               "apfel",           "\xC4pfel",    "B",     "Z",     "a"};
    // The order is 15 and 11 bytes, then the 5-byte keys in byte order, then the 1-byte keys. The
    // non-ASCII key's first character is a single Windows-1252 byte, which places it last among
    // the 5-byte keys.
    EXPECT_EQ(keys, expected);
    EXPECT_STREQ(table.GetString("ButtonStartHelp"), "text of ButtonStartHelp");
    EXPECT_STREQ(table.GetString("ButtonStart"), "text of ButtonStart");
    // PressStart has no entry of its own. ButtonStartHelp, ButtonStart and Apfel do not lie inside
    // it, so Start is the first key that does, and its text answers.
    EXPECT_STREQ(table.GetString("PressStart"), "text of Start");
}

// Line ends and a UTF-8 mark in front change nothing.
TEST(MakeStringsTest, ReadsLfAndCrLfSourcesAlike) {
    // The third variant mixes both line ends inside one entry and has no final line end. In every
    // variant, the empty line inside the text must come out as an empty line.
    const std::string variants[] = {
        "Key\n{\nline one\n\nline two\n}\n",
        "Key\r\n{\r\nline one\r\n\r\nline two\r\n}\r\n",
        "Key\r\n{\nline one\r\n\nline two\n}",
        "\xEF\xBB\xBFKey\n{\nline one\n\nline two\n}\n",
    };
    TempDir dir;
    // All variants share one folder. main.txt is rewritten on each run, so each comparison reads
    // only that run's output.
    for (const std::string& variant : variants) {
        SCOPED_TRACE(testing::PrintToString(variant));
        WriteText(dir.File("source.txt"), variant);
        ASSERT_EQ(RunMakeStrings(Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("source.txt"))), 0);
        EXPECT_EQ(ReadText(dir.File("main.txt")), "Key\r\n{\r\nline one\r\n\r\nline two\r\n}\r\n");
    }
}

const CBadRecipe kBadSources[] = {
    {"a character outside the code page", "Key\n{\nfine\n\xD0\x96uk\n}\n", 4, "U+0416 at column 1"},
    {"such a character in a key", "K\xC5\x81" "\n{\nx\n}\n", 1, "U+0141 at column 2"},
    {"a C1 control", "Key\n{\nab\xC2\x81\n}\n", 3, "U+0081 at column 3"},
    {"such a character in a comment", "# \xE2\x9C\x93\nKey\n{\nx\n}\n", 1, "U+2713"},
    {"malformed UTF-8", "Key\n{\n\xC3\xA4\xC3(\n}\n", 3, "malformed UTF-8 at column 2"},
    {"a tab in a text", "Key\n{\na\tb\n}\n", 3, "control character 0x09 at column 2"},
    {"a tab in a key", "Key\tTwo\n{\nx\n}\n", 1, "control character 0x09"},
    {"a carriage return alone", "Key\r\n{\r\na\rb\r\n}\r\n", 3, "control character 0x0D"},
    {"a zero byte", std::string("Key\n{\na\0b\n}\n", 12), 3, "control character 0x00"},
    {"a delete", "Key\n{\na\x7F\n}\n", 3, "control character 0x7F"},
    {"an escape in a key", "\x1B[1m\n{\nx\n}\n", 1, "control character 0x1B"},
    {"\"}\" as a word in a text", "Key\n{\nfirst\nthe end } here\n}\n", 4, "\"}\" as a word"},
    {"\"}\" after a comma", "Key\n{\na,}\n}\n", 3, "\"}\" as a word"},
    {"\"}\" at a line's start", "Key\n{\nx\n} and on\n}\n", 4, "\"}\" as a word"},
    {"an indented closing line", "Key\n{\nx\n  }\n}\n", 4, "\"}\" as a word"},
    {"\"}\" behind a comment mark", "Key\n{\nx // }\n}\n", 3, "\"}\" as a word"},
    {"a text that begins with a blank", "Key\n{\n indented\n}\n", 3, "begin with a blank"},
    {"a text that begins with a comma", "Key\n{\n,then\n}\n", 3, "begin with a blank or a comma"},
    {"a text that begins with an empty line", "Key\n{\n\ntext\n}\n", 3, "begin with an empty line"},
    {"a text that begins with \"//\"", "Key\n{\n// text\n}\n", 3, "begin with \"//\""},
    {"an empty text", "Key\n{\n}\n", 3, "is empty"},
    {"an empty key", "A\n{\nx\n}\n{\ntext\n}\n", 5, "without a key"},
    {"an empty key behind blank lines", "\n\n{\ntext\n}\n", 3, "without a key"},
    {"a key \"{\"", "{\n{\ntext\n}\n", 1, "without a key"},
    {"a key \"}\"", "}\n{\ntext\n}\n", 1, "may not be \"}\""},
    {"a repeated key", "A\n{\nx\n}\nB\n{\ny\n}\n\nA\n{\nz\n}\n", 10, "\"A\" is already used at "},
    {"a key of 128 characters", std::string(128, 'k') + "\n{\nx\n}\n", 1, "128 characters long"},
    {"a key holding a blank", "Two words\n{\nx\n}\n", 1, "blank or a comma"},
    {"a key ending in a blank", "Key \n{\nx\n}\n", 1, "blank or a comma"},
    {"a key holding a comma", "a,b\n{\nx\n}\n", 1, "blank or a comma"},
    {"a key beginning with \"//\"", "//Key\n{\nx\n}\n", 1, "begin with \"//\""},
    {"a key that reads as a UTF-16 mark", "\xC3\xBF\xC3\xBEKey\n{\nx\n}\n", 1, "UTF-16"},
    {"a key without \"{\"", "Key\ntext\n}\n", 2, "\"{\" line must follow the key \"Key\""},
    {"a blank line between key and \"{\"", "Key\n\n{\nx\n}\n", 2, "\"{\" line must follow"},
    {"\"{\" after a blank", "Key\n {\nx\n}\n", 2, "\"{\" line must follow"},
    {"a key at the end", "A\n{\nx\n}\nKey\n", 5, "has no text"},
    {"a text without its \"}\"", "Key\n{\ntext\nmore", 2, "no closing \"}\""},
};

// Each refused with its file and line, exit status 1 and nothing written, though the source
// before it is good.
TEST(MakeStringsTest, RefusesEachBadSourceNamingFileAndLine) {
    // Each case gets a fresh folder, so a file left over from one case cannot mask the next.
    for (const CBadRecipe& bad : kBadSources) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        const std::string good = dir.File("good.txt");
        const std::string source = dir.File("bad.txt");
        const std::string messages = dir.File("messages.txt");
        WriteText(good, "Good\n{\nA good text.\n}\n");
        WriteText(source, bad.recipe);
        const std::string arguments = Quoted(dir.File("main.txt")) + " " + Quoted(good) + " " + Quoted(source);
        // The expected prefix holds the bad file's full path and line, so a message naming
        // good.txt or another line fails.
        ExpectRefusal(RunMakeStrings(arguments, messages), messages,
                      "make_strings: " + source + ": line " + std::to_string(bad.line) + ": ", bad.message);
        // main.txt is absent: good.txt was read first, and still nothing was written.
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bad.txt", "good.txt", "messages.txt"}));
    }
}

TEST(MakeStringsTest, RefusesAKeyThatAnotherSourceUses) {
    TempDir dir;
    WriteText(dir.File("first.txt"), "Shared\n{\nx\n}\n");
    WriteText(dir.File("second.txt"), "Own\n{\ny\n}\n\nShared\n{\nz\n}\n");
    const std::string messages = dir.File("messages.txt");
    EXPECT_EQ(RunMakeStrings(Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("first.txt")) + " " +
                                 Quoted(dir.File("second.txt")),
                             messages),
              1);
    EXPECT_NE(ReadText(messages).find(dir.File("second.txt") + ": line 6: the key \"Shared\" is already used at " +
                                      dir.File("first.txt") + ": line 1"),
              std::string::npos)
        << ReadText(messages);
    EXPECT_FALSE(FileExists(dir.File("main.txt")));
}

TEST(MakeStringsTest, LeavesAnExistingTableAsItWasWhenRefusing) {
    TempDir dir;
    // This is an existing table in the tool's own layout, and it must survive the refusal byte for
    // byte.
    WriteText(dir.File("main.txt"), "Old\r\n{\r\nold\r\n}\r\n");
    // An empty text, which is one of the refusals listed in kBadSources.
    WriteText(dir.File("bad.txt"), "Key\n{\n}\n");
    EXPECT_EQ(RunMakeStrings(Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("bad.txt"))), 1);
    EXPECT_EQ(ReadText(dir.File("main.txt")), "Old\r\n{\r\nold\r\n}\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bad.txt", "main.txt"}));
}

// Failures other than a bad source: 1 with a message, nothing written.
TEST(MakeStringsTest, FailsOnSourcesItCannotReadOrUseAndOnAnUnwritableTable) {
    TempDir dir;
    WriteText(dir.File("good.txt"), "Key\n{\nx\n}\n");
    // Only a comment and a blank line: the file reads without error but holds no entries.
    WriteText(dir.File("comments.txt"), "# nothing yet\n\n");
    const struct {
        const char* what;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"a missing source", Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("missing.txt")),
         "cannot read " + dir.File("missing.txt") + ": No such file or directory"},
        {"no entries at all", Quoted(dir.File("main.txt")) + " " + Quoted(dir.File("comments.txt")),
         "the sources hold no entries"},
        {"a table in a missing folder", Quoted(dir.File("no/main.txt")) + " " + Quoted(dir.File("good.txt")),
         "cannot write " + dir.File("no/main.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string messages = dir.File("messages.txt");
        EXPECT_EQ(RunMakeStrings(c.arguments, messages), 1);
        EXPECT_NE(ReadText(messages).find("make_strings: " + c.message), std::string::npos) << ReadText(messages);
        // The messages file is rewritten on every run, and no main.txt or no folder may appear in
        // any case.
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"comments.txt", "good.txt", "messages.txt"}));
    }
}

TEST(MakeStringsTest, ABadCommandLineGivesTwo) {
    TempDir dir;
    WriteText(dir.File("good.txt"), "Key\n{\nx\n}\n");
    const std::string messages = dir.File("messages.txt");
    // No arguments at all gives the usage text. A table path without any source, below, also exits
    // with 2 rather than being treated as a source error.
    EXPECT_EQ(RunMakeStrings("", messages), 2);
    EXPECT_NE(ReadText(messages).find("usage: make_strings <table file> <source>..."), std::string::npos);
    EXPECT_EQ(RunMakeStrings(Quoted(dir.File("main.txt")), messages), 2);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"good.txt", "messages.txt"}));
}

}  // namespace

}  // namespace make_strings_test
