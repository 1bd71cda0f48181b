// The professor's clip list read in process: the voice's settings and every clip with its
// folder, number, text and line; and each malformed list refused with its line and why.
#include <gtest/gtest.h>

#include <string>

#include "tools/voice/VoiceList.h"

namespace voice_list_test {

namespace {

TEST(VoiceList, ReadsTheSettingsAndEveryClipWithItsLine) {
    // The text tries what the reader must tolerate: CRLF endings, a comment after a word, a blank
    // line, leading spaces and tabs, a tab between fields, a # inside quotes that stays text, and
    // a last line without a newline.
    const std::string text =
        "# the voice\r\n"
        "voice en+grandpa   # a comment after a word\r\n"
        "rate 140\r\n"
        "pitch 0\r\n"
        "range 100\r\n"
        "\r\n"
        "  level_start 08 \"Balls, balls, balls! # not a comment\"\r\n"
        "result_02 00 \"Well done.\"\r\n"
        "\tresult_02 01\t\"Good work.\"\r\n"
        "idle 09 \"Still there?\"";
    CVoiceList list;
    int line = -1;
    std::string error;
    ASSERT_TRUE(ParseVoiceList(text, &list, &line, &error)) << line << ": " << error;
    EXPECT_EQ(list.settings.voice, "en+grandpa");
    EXPECT_EQ(list.settings.voiceLine, 2);
    EXPECT_EQ(list.settings.rate, 140);
    EXPECT_EQ(list.settings.pitch, 0);
    EXPECT_EQ(list.settings.range, 100);
    ASSERT_EQ(list.clips.size(), 4u);
    struct CExpected {
        const char* folder;
        int number;
        const char* text;
        int line;
    };
    // Numbers come back as ints: 08 is 8, 00 is 0.
    const CExpected expected[] = {{"level_start", 8, "Balls, balls, balls! # not a comment", 7},
                                  {"result_02", 0, "Well done.", 8},
                                  {"result_02", 1, "Good work.", 9},
                                  {"idle", 9, "Still there?", 10}};
    for (size_t i = 0; i < list.clips.size(); ++i) {
        SCOPED_TRACE(i);
        // folder points at a folder record, so the name is compared as a C string.
        EXPECT_STREQ(list.clips[i].folder->name, expected[i].folder);
        EXPECT_EQ(list.clips[i].number, expected[i].number);
        EXPECT_EQ(list.clips[i].text, expected[i].text);
        EXPECT_EQ(list.clips[i].line, expected[i].line);
        // FindVoiceClip gives a pointer into list.clips, so the test checks that it is the very
        // entry, not an equal copy.
        EXPECT_EQ(FindVoiceClip(list, *list.clips[i].folder, expected[i].number), &list.clips[i]);
    }
    // level_start is a known folder, but the list has no clip 07 in it, so the search gives
    // nullptr.
    EXPECT_EQ(FindVoiceClip(list, *FindVoiceFolder("level_start"), 7), nullptr);
}

// Only the voice line is needed: rate, pitch and range keep 175, 50 and 50, and a list with no
// clip at all is accepted.
TEST(VoiceList, SettingsLeftOutKeepESpeaksDefaults) {
    CVoiceList list;
    int line = -1;
    std::string error;
    ASSERT_TRUE(ParseVoiceList("voice en\n", &list, &line, &error)) << error;
    EXPECT_EQ(list.settings.voice, "en");
    EXPECT_EQ(list.settings.rate, 175);
    EXPECT_EQ(list.settings.pitch, 50);
    EXPECT_EQ(list.settings.range, 50);
    EXPECT_TRUE(list.clips.empty());
}

// line is the line the reader must report; it is 0 for the empty list, which has no line.
struct CBadList {
    const char* name;
    std::string text;
    int line;
    const char* message;  // a part of the message
};

// These entries show the rules the reader keeps. Numbers are exactly two digits, and each folder
// has its own top: level_start 08, simulation_start 07, simulation_stop 05, advancement 03, menu
// 05, idle 09. Result folders end before result_05 and must run from 00 without gaps, while menu
// may skip numbers. Settings come before any clip, and voice is one word naming a language with an
// optional +variant. Rate runs from 80 to 450, pitch from 0 to 100, and range may not go below 0.
const CBadList kBadLists[] = {
    {"no voice", "level_start 00 \"Hello.\"\n\n", 2, "no voice"},
    {"empty list", "", 0, "no voice"},
    {"unknown folder", "voice en\nlevel_begin 00 \"Hello.\"\n", 2, "unknown clip folder or statement \"level_begin\""},
    {"a result folder past the ratings", "voice en\nresult_05 00 \"Hello.\"\n", 2, "unknown clip folder"},
    {"a folder in other case", "voice en\nMenu 00 \"Hello.\"\n", 2, "unknown clip folder"},
    {"unknown statement", "voice en\nvolume 3\n", 2, "unknown clip folder or statement \"volume\""},
    {"one digit", "voice en\nmenu 0 \"Hello.\"\n", 2, "\"0\" is no clip number"},
    {"three digits", "voice en\nresult_00 100 \"Hello.\"\n", 2, "\"100\" is no clip number"},
    {"a sign", "voice en\nmenu +1 \"Hello.\"\n", 2, "\"+1\" is no clip number"},
    {"level start past its nine", "voice en\nlevel_start 09 \"Hello.\"\n", 2, "00 to 08 of level_start"},
    {"simulation start past its eight", "voice en\nsimulation_start 08 \"Go.\"\n", 2, "00 to 07 of simulation_start"},
    {"simulation stop past its six", "voice en\nsimulation_stop 06 \"Stop.\"\n", 2, "00 to 05 of simulation_stop"},
    {"a fifth certificate", "voice en\nadvancement 04 \"Hello.\"\n", 2, "00 to 03 of advancement"},
    {"menu past its six", "voice en\nmenu 06 \"Hello.\"\n", 2, "00 to 05 of menu"},
    {"idle past its ten", "voice en\nidle 10 \"Hello.\"\n", 2, "00 to 09 of idle"},
    {"a number twice", "voice en\nmenu 03 \"Hello.\"\nmenu 01 \"Hi.\"\nmenu 03 \"Hey.\"\n", 4,
     "menu 03 is given twice (first on line 2)"},
    {"empty text", "voice en\nmenu 00 \"\"\n", 2, "the text is empty"},
    {"blank text", "voice en\nmenu 00 \"   \"\n", 2, "the text is empty"},
    {"no text", "voice en\nmenu 00\n", 2, "its text in double quotes"},
    {"text not quoted", "voice en\nmenu 00 Hello\n", 2, "its text in double quotes"},
    {"a word after the text", "voice en\nmenu 00 \"Hello.\" again\n", 2, "its text in double quotes"},
    {"a quote left open", "voice en\nmenu 00 \"Hello.\n", 2, "a quote is not closed"},
    {"a letter beyond ASCII", "voice en\nmenu 00 \"Caf\xc3\xa9.\"\n", 2, "not printable ASCII"},
    {"a tab in the text", "voice en\nmenu 00 \"Hello,\tthere.\"\n", 2, "not printable ASCII"},
    {"a gap in a counted folder", "voice en\nresult_01 00 \"A.\"\nresult_01 02 \"C.\"\nresult_01 03 \"D.\"\n", 3,
     "result_01 has no clip 01"},
    {"a counted folder not from 00", "voice en\nresult_04 01 \"B.\"\n", 2, "result_04 has no clip 00"},
    {"a setting after a clip", "voice en\nmenu 00 \"Hello.\"\nrate 150\n", 3, "\"rate\" belongs before the first clip"},
    {"the voice twice", "voice en\nvoice en+grandpa\n", 2, "\"voice\" is given twice (first on line 1)"},
    {"the voice in two words", "voice en grandpa\n", 1, "\"voice\" takes"},
    {"a variant without a language", "voice +grandpa\n", 1, "\"voice\" takes"},
    {"a language without a variant after +", "voice en+\n", 1, "\"voice\" takes"},
    {"a path for a voice", "voice ../en\n", 1, "\"voice\" takes"},
    {"no voice given", "voice\n", 1, "\"voice\" takes"},
    {"rate too slow", "voice en\nrate 79\n", 2, "\"rate\" takes words a minute, a whole number from 80 to 450"},
    {"rate too fast", "voice en\nrate 451\n", 2, "\"rate\" takes"},
    {"rate with a fraction", "voice en\nrate 150.5\n", 2, "\"rate\" takes"},
    {"pitch too high", "voice en\npitch 101\n", 2, "\"pitch\" takes the base pitch, a whole number from 0 to 100"},
    {"range below 0", "voice en\nrange -1\n", 2, "\"range\" takes"},
    {"range twice", "voice en\nrange 10\nrange 20\n", 3, "\"range\" is given twice (first on line 2)"},
};

TEST(VoiceList, MalformedListsAreRefusedWithTheirLine) {
    for (const CBadList& bad : kBadLists) {
        SCOPED_TRACE(bad.name);
        CVoiceList list;
        // line starts at -1, so a reader that does not set it fails the check; the message is
        // matched as a part, not as a whole.
        int line = -1;
        std::string error;
        EXPECT_FALSE(ParseVoiceList(bad.text, &list, &line, &error));
        EXPECT_EQ(line, bad.line);
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

}  // namespace

}  // namespace voice_list_test
