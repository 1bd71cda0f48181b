// The experiments' description texts: read and rewritten in a body with every other field
// left byte for byte, refused for a body too short at any field; all texts exported to one
// file and read back, names and texts by order, an empty text kept empty, a text that would
// not come back whole not written, and a UTF-16 file making the lab wide. The refusals of a
// replacement are rows of the lab operations' refusal table.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "game/files/ScriptKey.h"
#include "game/flow/RODALevel.h"
#include "tests/game/flow/LabFixture.h"

namespace experiment_texts_test {

namespace {

// The texts file sits in the fixture's root directory; export writes it there and replace reads it
// back from the same place.
constexpr char kTextsFile[] = "texts.txt";
// A successful replace leaves this as its last message, which the tests check with LastMessage.
constexpr char kReplaced[] = "successfully replaced";

class ExperimentTextsTest : public LabTest {
protected:
    // Returns the file's raw bytes, so expectations compare every CR LF and brace exactly.
    std::string Texts() const { return ReadText(m_root.File(kTextsFile)); }
    void WriteTexts(const std::string& text) const { WriteText(m_root.File(kTextsFile), text); }
    // The saved editor's lab, read back.
    void LoadSaved(CWorldContent* saved) const {
        // SetLabPlace points the content at the editor's saved lab. A positive result from Load
        // with "sandbox" and kScriptKey means the file was read, and the header buffer takes the
        // stored header.
        SetLabPlace(saved);
        char header[RODAGame::kHeaderSize];
        ASSERT_GT(saved->Load("sandbox", header, sizeof header, kScriptKey), 0);
    }
};

// Windows-1252 text as UTF-16 with its byte-order mark, by the C library's converter.
std::string Utf16Of(const std::string& text) {
    // The "UTF-16" target writes a byte-order mark before the text; the wide-lab test asserts that
    // the mark is FF FE.
    iconv_t converter = iconv_open("UTF-16", "WINDOWS-1252");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string in = text;
    // Each input byte becomes one two-byte unit, and the mark adds two bytes. With this much room,
    // 10 input bytes need 22 bytes and get 56.
    std::string out(4 * text.size() + 16, '\0');
    char* inPos = in.data();
    size_t inLeft = in.size();
    char* outPos = out.data();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(converter, &inPos, &inLeft, &outPos, &outLeft), static_cast<size_t>(-1));
    iconv_close(converter);
    // outLeft counts the unused bytes left over, so this trims the string to what iconv actually
    // wrote.
    out.resize(out.size() - outLeft);
    return out;
}

TEST_F(ExperimentTextsTest, TextsGoOutWithCrLfAndComeBackEachWithTheLineBreakBeforeItsBrace) {
    FillLab({{"Lever", BodyParts(u"Lift it\r\nslowly", 30)}, {"Mein Versuch", BodyParts(u"Tip it", 45)}});
    // Each experiment goes out as a three-digit number, a NAME line, and its text between brace
    // lines, followed by a blank line. The text's own CR LF is kept as it is.
    const std::string expected =
        "001: NAME Lever\r\n{\r\nLift it\r\nslowly\r\n}\r\n\r\n"
        "002: NAME Mein Versuch\r\n{\r\nTip it\r\n}\r\n\r\n";
    // The return value is the byte count written, the same count the message reports.
    EXPECT_EQ(Controller().ExportExperimentTexts(kTextsFile), static_cast<int>(expected.size()));
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::to_string(expected.size()) + " text chars written"}));
    // After the export the score holds the second argument of the last body read. Here that is
    // Seesaw's 45, so reading runs through each body in order.
    EXPECT_EQ(Controller().m_nScore, 45);

    EXPECT_EQ(Controller().ReplaceExperimentTexts(kTextsFile), 1);
    EXPECT_EQ(LastMessage(), kReplaced);
    EXPECT_EQ(NamesOf(Lab()), (std::vector<std::string>{"Lever", "Mein Versuch"}));
    // On the way back each text gains a line break before its closing brace. The body must equal
    // one built with that longer description, all other fields unchanged.
    EXPECT_EQ(DataOf(Lab().GetRecord(0)), BuildExperimentBody(BodyParts(u"Lift it\r\nslowly\r\n", 30)).bytes);
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(1)), "Tip it\r\n");
    CWorldContent saved;
    LoadSaved(&saved);
    // The saved file matches memory byte for byte, so a replace also saves the lab.
    EXPECT_EQ(DataOf(saved.GetRecord(0)), DataOf(Lab().GetRecord(0)));
}

TEST_F(ExperimentTextsTest, AnEditedFileRenamesAndRewritesByOrderAndEmptyTextsStayEmpty) {
    FillLab({{"Lever", BodyParts(u"")}, {"Seesaw", BodyParts(u"Tip it")}, {"Pulley", BodyParts(u"")}});
    ASSERT_GT(Controller().ExportExperimentTexts(kTextsFile), 0);
    // An empty text goes out as an empty line between its braces.
    EXPECT_EQ(Texts().substr(0, 30), "001: NAME Lever\r\n{\r\n\r\n}\r\n\r\n002");
    ASSERT_EQ(Controller().ReplaceExperimentTexts(kTextsFile), 1);
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(0)), "");
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(1)), "Tip it\r\n");
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(2)), "");

    const std::string longName(100, 'n');
    // A hand-edited file: the comment line is skipped, and numbers may lack zeros and colons.
    // Blanks after NAME are dropped. A text runs from its first token to the first "}" token, so
    // inner layout and a blank before the brace stay.
    WriteTexts("// notes\r\n1 NAME  Hebel mit Gewicht\r\n{\r\n  Heb es\r\n  an }\r\n"
               "2 NAME " + longName + "\r\n{\r\n}\r\n"
               "3 NAME Rolle\r\n{ Zieh }\r\n");
    ASSERT_EQ(Controller().ReplaceExperimentTexts(kTextsFile), 1);
    // A name longer than 79 characters is cut to its first 79.
    EXPECT_EQ(NamesOf(Lab()), (std::vector<std::string>{"Hebel mit Gewicht", longName.substr(0, 79), "Rolle"}));
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(0)), "Heb es\r\n  an ");
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(1)), "");
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(2)), "Zieh ");
}

// An empty lab's texts are an empty file, which is read as such.
TEST_F(ExperimentTextsTest, AnEmptyLabGoesOutAsAnEmptyFileAndComesBack) {
    // An empty lab writes zero bytes, but the file is still created.
    EXPECT_EQ(Controller().ExportExperimentTexts(kTextsFile), 0);
    EXPECT_TRUE(FileExists(m_root.File(kTextsFile)));
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(Controller().ReplaceExperimentTexts(kTextsFile), 1);
    EXPECT_EQ(LastMessage(), kReplaced);
    // Even an empty replace saves the lab file.
    EXPECT_TRUE(FileExists(LabPath("sandbox")));
}

TEST_F(ExperimentTextsTest, AnUnopenableTextsFileIsNotWrittenAndSaysNothing) {
    FillLab({{"Lever", BodyParts(u"Lift it")}});
    // A missing directory means the file cannot be opened. The export returns 0 with no message,
    // unlike a refused text, which names its experiment.
    EXPECT_EQ(Controller().ExportExperimentTexts("missing/texts.txt"), 0);
    EXPECT_TRUE(Messages().empty());
}

struct RoundTripCase {
    const char* name;
    std::string experiment;
    std::u16string description;
    // The description read back; none when the export refuses the text.
    const char* back;
};

// Prints only the case name, so failure output stays short.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class TextsRoundTrip : public ExperimentTextsTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The import takes a text from its first token to the first "}" token and a name from its
// first token to the line end: what it would read otherwise is not written. The experiment
// after it shows that no block ran into the next.
TEST_P(TextsRoundTrip, ComesBackWholeOrIsNotWritten) {
    const RoundTripCase& param = GetParam();
    // Seesaw follows the case's experiment. A block that ran past its brace would change Seesaw's
    // name or description.
    FillLab({{param.experiment, BodyParts(param.description, 30)}, {"Seesaw", BodyParts(u"Tip it")}});
    const int written = Controller().ExportExperimentTexts(kTextsFile);
    // A null back marks a refused text. Nothing is written, no file is created, and exactly one
    // message names the experiment.
    if (!param.back) {
        EXPECT_EQ(written, 0);
        EXPECT_FALSE(FileExists(m_root.File(kTextsFile)));
        EXPECT_EQ(Messages(), (std::vector<std::string>{"'" + param.experiment + "' cannot be written to a texts file"}));
        return;
    }
    ASSERT_GT(written, 0);
    ASSERT_EQ(Controller().ReplaceExperimentTexts(kTextsFile), 1);
    EXPECT_EQ(NamesOf(Lab()), (std::vector<std::string>{param.experiment, "Seesaw"}));
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(0)), param.back);
    EXPECT_EQ(DescriptionOf(Lab().GetRecord(1)), "Tip it\r\n");
}

// These texts are refused: a "}" standing as its own token, a comment as the first token, and an
// empty name or one that starts with a blank. Braces inside words and an opening brace line pass.
// A kept text comes back with CR LF added, and blanks alone come back empty.
const RoundTripCase kRoundTrips[] = {
    {"Lines", "Lever", u"Lift it\r\nslowly", "Lift it\r\nslowly\r\n"},
    {"ALineOfOnlyABrace", "Lever", u"Lift it\r\n}\r\nslowly", nullptr},
    {"OnlyABrace", "Lever", u"}", nullptr},
    {"ABraceBetweenWords", "Lever", u"Lift } it", nullptr},
    {"ABraceAtTheEnd", "Lever", u"Lift it }", nullptr},
    {"BracesInsideWords", "Lever", u"Lift} {it", "Lift} {it\r\n"},
    {"ALineOfAnOpeningBrace", "Lever", u"{\r\nLift it", "{\r\nLift it\r\n"},
    {"ACommentFirst", "Lever", u"// note\r\nLift it", nullptr},
    {"ACommentAfterWords", "Lever", u"Lift it // note", "Lift it // note\r\n"},
    // Blanks in front are the file's layout, not the text's.
    {"BlanksFirst", "Lever", u"  Lift it", "Lift it\r\n"},
    {"Empty", "Lever", u"", ""},
    {"OnlyBlanks", "Lever", u" \t ", ""},
    {"ANameWithSpaces", "Mein Versuch", u"Lift it", "Lift it\r\n"},
    {"AnEmptyName", "", u"Lift it", nullptr},
    {"ANameWithABlankFirst", " Lever", u"Lift it", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Texts, TextsRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST_F(ExperimentTextsTest, AUtf16FileMakesTheLabWideAndItSavesAndLoadsSo) {
    FillLab({{"Lever", BodyParts(u"Lift it", 12)}});
    const std::string utf16 = Utf16Of("001: NAME Gr\xFC\xDF" "e\r\n{\r\nHei\xDF\r\n}\r\n");
    // The mark must be FF FE before the test relies on the file being read as UTF-16.
    ASSERT_EQ(utf16.substr(0, 2), "\xFF\xFE");
    WriteTexts(utf16);
    ASSERT_EQ(Controller().ReplaceExperimentTexts(kTextsFile), 1);
    // A UTF-16 file switches the lab, the level's text flag and each replaced record to wide.
    EXPECT_EQ(Lab().m_bWide, 1);
    // The experiment is stored in the lab's new width from now on.
    EXPECT_EQ(Controller().m_pLevel->m_bWideText, 1u);
    const CWorldContentRecord* record = Lab().GetRecord(0);
    EXPECT_EQ(record->m_bWide, 1);
    EXPECT_STREQ(record->m_szName, "Gr\xFC\xDF" "e");
    // The body is rebuilt wide with the new description plus CR LF, and the 12 is kept.
    EXPECT_EQ(DataOf(record), BuildExperimentBody(BodyParts(u"Hei\u00DF\r\n", 12, true)).bytes);

    CWorldContent saved;
    LoadSaved(&saved);
    // The wide flag survives saving and loading, on the lab and on its record.
    EXPECT_EQ(saved.m_bWide, 1);
    EXPECT_EQ(NamesOf(saved), NamesOf(Lab()));
    EXPECT_EQ(saved.GetRecord(0)->m_bWide, 1);
    EXPECT_EQ(DataOf(saved.GetRecord(0)), DataOf(record));
}

class TextRewrite : public ExperimentTextsTest, public ::testing::WithParamInterface<WidthCase> {};

// Blocks 1 and 2, the time and the gravity (a value above 2 included) stay byte for byte.
TEST_P(TextRewrite, LeavesEveryOtherFieldAsItWas) {
    const WidthCase& param = GetParam();
    // The description holds a character above 0x7F, so the stored width changes its bytes.
    ExperimentBodyParts parts = BodyParts(u"Lift \u00E4t", 1234, param.fromWide);
    // Gravity is set to 7, so even a value above 2 must come through the rewrite unchanged.
    parts.gravity = 7;
    FillLab({{"Lever", parts}});
    CWorldContentRecord* record = Lab().GetRecord(0);
    // The record's flag is set to match the width the body was built in.
    record->m_bWide = param.fromWide ? 1 : 0;

    char text[RODAGame::kExperimentTextSize];
    EXPECT_EQ(Controller().ReadExperimentText(record, text), 1);
    // The text is read as single bytes whatever the body's width, so ä arrives as \xE4.
    EXPECT_STREQ(text, "Lift \xE4t");
    EXPECT_EQ(Controller().m_nScore, 1234);

    // Five bytes are written, converted from one width to the other. The result must equal a body
    // built with only the description and the width changed.
    EXPECT_EQ(Controller().WriteExperimentText(record, "Neu \xFC", 5, param.fromWide, param.toWide), 1);
    parts.description = u"Neu \u00FC";
    parts.wide = param.toWide;
    EXPECT_EQ(DataOf(record), BuildExperimentBody(parts).bytes);
}

INSTANTIATE_TEST_SUITE_P(Widths, TextRewrite, ::testing::ValuesIn(kWidthCases));

TEST_F(ExperimentTextsTest, TheTextIsCutToTheBuffer) {
    FillLab({{"Long", BodyParts(std::u16string(6000, u'a'))}});
    // The buffer is filled with 'x', so a missing terminator would show up in strlen.
    std::vector<char> text(RODAGame::kExperimentTextSize, 'x');
    EXPECT_EQ(Controller().ReadExperimentText(Lab().GetRecord(0), text.data()), 1);
    // A 6000-character text is cut to one less than the buffer, leaving room for the terminator.
    EXPECT_EQ(strlen(text.data()), static_cast<size_t>(RODAGame::kExperimentTextSize - 1));
    char small[4];
    // With an explicit size of 4, three characters fit.
    EXPECT_EQ(Controller().ReadExperimentText(Lab().GetRecord(0), small, sizeof small), 1);
    EXPECT_STREQ(small, "aaa");
}

std::string FieldName(const ::testing::TestParamInfo<ExperimentBodyField>& info) {
    // The names are indexed by the enum's value, so their order must follow ExperimentBodyField.
    const char* const names[kExperimentBodyFieldCount] = {"ScriptSize",        "Script",      "LinkSize", "Links",
                                                          "DescriptionLength", "Description", "Time",     "Gravity"};
    return names[static_cast<int>(info.param)];
}

class ShortBody : public ExperimentTextsTest, public ::testing::WithParamInterface<ExperimentBodyField> {};

// Cut where the field begins and one byte into it.
TEST_P(ShortBody, GivesNoTextKeepsTheScoreAndIsNotRewritten) {
    const ExperimentBodyBytes body = BuildExperimentBody(BodyParts(u"Lift it", 30));
    // Each field is cut twice: where it begins, and one byte into it.
    for (const size_t cut : {body.Offset(GetParam()), body.Offset(GetParam()) + 1}) {
        // The lab is cleared each round, so the short record is the only one.
        Lab().Clear();
        CWorldContentRecord* record = Lab().AddRecord("Short");
        record->Append(body.bytes.data(), static_cast<uint32_t>(cut));
        const std::vector<uint8_t> before = DataOf(record);
        Controller().m_nScore = 99;
        // The buffer starts as "old" to show that a failed read empties it.
        char text[RODAGame::kExperimentTextSize] = "old";
        EXPECT_EQ(Controller().ReadExperimentText(record, text), 0) << cut;
        EXPECT_STREQ(text, "");
        EXPECT_EQ(Controller().m_nScore, 99);
        // Writing refuses the same short body and leaves its bytes as they were.
        EXPECT_EQ(Controller().WriteExperimentText(record, "New", 3, 0, 0), 0) << cut;
        EXPECT_EQ(DataOf(record), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ShortBody,
                         ::testing::Values(ExperimentBodyField::kScriptSize, ExperimentBodyField::kScript,
                                           ExperimentBodyField::kLinkSize, ExperimentBodyField::kLinks,
                                           ExperimentBodyField::kDescLength, ExperimentBodyField::kDescription,
                                           ExperimentBodyField::kTime, ExperimentBodyField::kGravity),
                         FieldName);

struct ParseCase {
    const char* text;
    int found;
    const char* name;
    const char* blockText;
};

// The case's text without its line ends, which a test name cannot hold.
void PrintTo(const ParseCase& c, std::ostream* out) {
    // Line breaks become '|', so the case text prints on one line.
    std::string text = c.text;
    for (char& ch : text) {
        if (ch == '\r' || ch == '\n')
            ch = '|';
    }
    *out << '"' << text << '"';
}

class TextsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TextsParse, FindsOneBlockOrRefusesIt) {
    const ParseCase& param = GetParam();
    RODAGame::ExperimentTextBlock block{};
    const char* end = param.text + strlen(param.text);
    // The result counts the blocks found, here at most the one asked for.
    ASSERT_EQ(RODAGame::ParseExperimentTexts(param.text, end, 1, &block), param.found) << param.text;
    if (!param.found)
        return;
    EXPECT_STREQ(block.szName, param.name);
    EXPECT_EQ(std::string(block.pText, static_cast<size_t>(block.nTextLength)), param.blockText);
}

// A block needs its NAME, an opening brace alone on its line, and a closing brace line ended by CR
// LF. Without any one of these, nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TextsParse,
    ::testing::Values(ParseCase{"1 NAME A b\r\n{\r\nx y\r\n}\r\n", 1, "A b", "x y\r\n"},
                      ParseCase{"1 NAME A\r\n{\r\n\r\n}\r\n", 1, "A", ""},
                      ParseCase{"1 NAME A\r\n{\r\n}", 0, "", ""},
                      ParseCase{"1 NAME A\r\n{\r\nx\r\n", 0, "", ""}, ParseCase{"1 NAME A", 0, "", ""},
                      ParseCase{"1 NAME A\r\nx y\r\n}\r\n", 0, "", ""},
                      ParseCase{"1 NAME A\r\n{x y\r\n}\r\n", 0, "", ""},
                      ParseCase{"1 NAME\r\n", 0, "", ""}, ParseCase{"", 0, "", ""},
                      ParseCase{"no block\r\n", 0, "", ""}));

}  // namespace

}  // namespace experiment_texts_test
