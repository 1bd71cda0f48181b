// The string table: "key { text }" entries read from a plain file, looked up by the first key
// that occurs inside the asked key.
#include "game/files/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogFile.h"
#include "tests/support/TempDir.h"

namespace string_table_test {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Walks the table's pointer list from m_pHead through m_pNext and casts each node's data to a
// CStringEntry, so the pairs keep the order the entries were added in; comparing whole lists of
// key and text checks count, order and content in one expectation.
Entries EntriesOf(const CStringTable& table) {
    Entries entries;
    for (const CPointerList::Node* node = table.GetEntries().m_pHead; node; node = node->m_pNext) {
        const auto* entry = static_cast<const CStringEntry*>(node->m_data);
        entries.emplace_back(entry->m_szKey, entry->m_pText);
    }
    return entries;
}

TEST(StringTableTest, FilesOfKeyedBlocksGiveTheirEntries) {
    // 200 characters is more than a key holds; the case using it expects only the first 127 to
    // survive.
    const std::string longKey(200, 'k');
    struct Case {
        const char* name;
        std::string text;
        Entries entries;
    };
    // The expected list also gives the count Load must return, so an empty list means Load returns
    // 0; in the cutting case the text before the brace, "abcdef ", loses its last two characters
    // and leaves "abcde".
    const Case cases[] = {
        {"one line", "HELLO\r\n{\r\nHello, player!\r\n}\r\n", {{"HELLO", "Hello, player!"}}},
        {"an empty block", "EMPTY\r\n{\r\n}\r\nNEXT\r\n{\r\nx\r\n}\r\n", {{"NEXT", "x"}}},
        {"two lines", "K\r\n{\r\nline one,\r\n\tline two\r\n}\r\n", {{"K", "line one,\r\n\tline two"}}},
        {"blanks, line breaks and comments in front are skipped", "K {\r\n\r\n  // note\r\n  text here\r\n}\r\n",
         {{"K", "text here"}}},
        {"comments and braces inside belong to the text", "K\r\n{\r\nsee // this { too\r\n}\r\n",
         {{"K", "see // this { too"}}},
        {"a closing brace on the text's last line cuts two characters", "CUT\r\n{\r\nabcdef }\r\n", {{"CUT", "abcde"}}},
        {"a closing brace two characters behind the text", "K { a }\r\n", {{"K", ""}}},
        {"a key without an opening brace drops the next token too",
         "NOBRACE text\r\nA\r\n{\r\nx\r\n}\r\n", {{"A", "x"}}},
        {"an unclosed last block", "A\r\n{\r\nx\r\n}\r\nB\r\n{\r\ny\r\n", {{"A", "x"}}},
        {"an opening brace at the end", "A\r\n{\r\n", {}},
        {"a last closing brace without line break", "A\r\n{\r\nx\r\n}", {}},
        {"a long key keeps 127 characters", longKey + "\r\n{\r\nx\r\n}\r\n", {{longKey.substr(0, 127), "x"}}},
        {"file order", "B\r\n{\r\n2\r\n}\r\nA\r\n{\r\n1\r\n}\r\n", {{"B", "2"}, {"A", "1"}}},
        {"nothing", "", {}},
    };
    // One directory serves every case and each case rewrites the same main.txt, so no case reads
    // what an earlier one wrote.
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("main.txt");
        WriteText(path, c.text);
        // A fresh table per case keeps entries from piling up across cases.
        CStringTable table;
        EXPECT_EQ(table.Load(path.c_str()), static_cast<int>(c.entries.size()));
        EXPECT_EQ(EntriesOf(table), c.entries);
        // Every text here is narrow, so the table must report itself as not wide after each load.
        EXPECT_EQ(table.IsWide(), 0);
    }
}

TEST(StringTableTest, LookupsTakeTheFirstKeyInsideTheAskedKey) {
    TempDir dir;
    const std::string path = dir.File("main.txt");
    // "could_not_be_load" occurs inside "lab_could_not_be_loaded" and "OK" inside "OK_CANCEL",
    // which the lookups below depend on.
    WriteText(path,
              "could_not_be_load\r\n{\r\nThe file could not be loaded.\r\n}\r\n"
              "OK\r\n{\r\nOk\r\n}\r\n"
              "OK_CANCEL\r\n{\r\nOk or cancel\r\n}\r\n");
    CStringTable table;
    ASSERT_EQ(table.Load(path.c_str()), 3);
    struct Case {
        const char* key;
        const char* text;  // null: no entry
    };
    // Matching is case-sensitive, so "ok" finds nothing, and a stored key longer than the asked
    // one never matches, so "could_not" finds nothing; an empty or null asked key finds nothing
    // while no stored key is empty.
    const Case cases[] = {
        {"could_not_be_load", "The file could not be loaded."},
        {"lab_could_not_be_loaded", "The file could not be loaded."},
        {"OK", "Ok"},
        // The earlier key occurs inside the later one and hides it.
        {"OK_CANCEL", "Ok"},
        {"ok", nullptr},
        {"could_not", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "null");
        const char* text = table.GetString(c.key);
        if (c.text) {
            EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }

    // An entry with an empty key answers everything the entries before it do not.
    ASSERT_NE(table.AddString("", "fallback", 8), nullptr);
    // An empty key occurs inside every asked key, even the empty one, so this appended entry
    // answers whatever no earlier entry matches, while "OK" still gets "Ok" because that entry
    // comes first and null still gets null.
    EXPECT_STREQ(table.GetString("anything"), "fallback");
    EXPECT_STREQ(table.GetString(""), "fallback");
    EXPECT_STREQ(table.GetString("OK"), "Ok");
    EXPECT_EQ(table.GetString(nullptr), nullptr);
}

TEST(StringTableTest, AddedStringsAreOwnCopiesOfTheirLength) {
    CStringTable table;
    std::string text = "abcdef";
    const std::string longKey(300, 'k');
    // Only the first 3 of the 6 characters are taken, and the 300-character key is cut to 127.
    const CStringEntry* entry = table.AddString(longKey.c_str(), text.c_str(), 3);
    ASSERT_NE(entry, nullptr);
    // Changing the caller's string after the call shows the entry keeps its own copy rather than
    // pointing into the caller's buffer.
    text = "xxxxxx";
    EXPECT_EQ(std::string(entry->m_szKey), longKey.substr(0, 127));
    EXPECT_STREQ(entry->m_pText, "abc");

    struct Refused {
        const char* text;
        int length;
    };
    // A negative length and a null text with a positive length are both refused with null and add
    // no entry.
    const Refused refused[] = {{"abc", -1}, {nullptr, 1}};
    for (const Refused& r : refused)
        EXPECT_EQ(table.AddString("K", r.text, r.length), nullptr);
    // A null key with null text of length 0 is accepted and gives an entry with empty key and
    // empty text.
    ASSERT_NE(table.AddString(nullptr, nullptr, 0), nullptr);
    // The two refused calls left nothing behind: exactly two entries exist, in the order they were
    // added.
    EXPECT_EQ(EntriesOf(table), (Entries{{longKey.substr(0, 127), "abc"}, {"", ""}}));
}

TEST(StringTableTest, AMissingFileLeavesTheTableEmpty) {
    TempDir dir;
    const std::string logPath = dir.File("game.log");
    CLogFile log(logPath.c_str());
    // Giving the table a log makes Load write its attempt and its failure there.
    CStringTable table(&log);
    // The subdirectory is never created, so the file cannot be opened.
    const std::string path = dir.File("strings/main.txt");
    EXPECT_EQ(table.Load(path.c_str()), 0);
    EXPECT_EQ(table.GetEntries().m_nCount, 0);
    EXPECT_EQ(table.GetString("OK"), nullptr);
    // The log must hold exactly two lines: the attempt with the quoted path, then the failure.
    EXPECT_EQ(ReadText(logPath), "LoadScript - tyring to load \"" + path + "\"\nLoadScript - loading failed\n");
}

TEST(StringTableTest, TextFromMemoryGivesTheSameEntriesAsItsFile) {
    // The comment after "B" on its key line must be skipped by both routes, so each still yields
    // the keys "A" and "B".
    const std::string text = "A\r\n{\r\n1\r\n}\r\nB // b\r\n{\r\n2\r\n}\r\n";
    TempDir dir;
    WriteText(dir.File("main.txt"), text);
    CStringTable fromFile;
    CStringTable fromMemory;
    ASSERT_EQ(fromFile.Load(dir.File("main.txt").c_str()), 2);
    // SetText takes the buffer and reports 1; AddEntriesFromText then parses it and, like Load,
    // returns how many entries it added.
    ASSERT_EQ(fromMemory.SetText(text.data(), static_cast<int>(text.size())), 1);
    EXPECT_EQ(fromMemory.AddEntriesFromText(), 2);
    EXPECT_EQ(EntriesOf(fromMemory), EntriesOf(fromFile));
    EXPECT_EQ(EntriesOf(fromFile), (Entries{{"A", "1"}, {"B", "2"}}));
}

}  // namespace

}  // namespace string_table_test
