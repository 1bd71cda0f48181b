// The reference solutions' text: a solution with every verb read back step by step, the
// blanks, comments and line ends it allows, and a table of malformed texts each refused at its
// line with its reason.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"
#include "tools/lab/SolutionText.h"

namespace solution_text_test {

namespace {

// The text mixes CRLF line ends, a comment line, a blank line, a leading tab, runs of blanks and a
// comment after the words. None of these may change what is read.
TEST(SolutionTextTest, ReadsEveryVerbWithItsLineAndPoints) {
    const std::string text =
        "# A comment, then a blank line.\r\n"
        "\r\n"
        "experiment  The first lesson \r\n"
        "take tmo_ball_tennis -1.5 2\r\n"
        "\tturn -1.5 2 -3   # a comment after the words\r\n"
        "flip 0.25 -1\r\n"
        "link 1 2 3 4\r\n"
        "fuze 0 0 1 1 2 0.5\r\n"
        "click 1e-1 0\r\n"
        "start\r\n"
        "solved-within 12.5\r\n";
    CSolution solution;
    int line = -1;
    std::string error;
    ASSERT_TRUE(ParseSolutionText(text, &solution, &line, &error)) << line << ": " << error;
    // Blanks before and after the name are dropped, while the name keeps its inner blanks.
    EXPECT_EQ(solution.experiment, "The first lesson");
    EXPECT_DOUBLE_EQ(solution.solvedWithin, 12.5);
    struct Expected {
        ESolutionVerb verb;
        int line;
        size_t points;
    };
    const Expected expected[] = {
        {ESolutionVerb::Take, 4, 1}, {ESolutionVerb::Turn, 5, 1},  {ESolutionVerb::Flip, 6, 1},
        {ESolutionVerb::Link, 7, 2}, {ESolutionVerb::Fuze, 8, 3},  {ESolutionVerb::Click, 9, 1},
        {ESolutionVerb::Start, 10, 0},
    };
    ASSERT_EQ(solution.steps.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(SolutionVerbName(expected[i].verb));
        EXPECT_EQ(solution.steps[i].verb, expected[i].verb);
        EXPECT_EQ(solution.steps[i].line, expected[i].line);
        EXPECT_EQ(solution.steps[i].points.size(), expected[i].points);
    }
    EXPECT_EQ(solution.steps[0].item, "tmo_ball_tennis");
    EXPECT_FLOAT_EQ(solution.steps[0].points[0].x, -1.5f);
    EXPECT_FLOAT_EQ(solution.steps[0].points[0].y, 2.0f);
    // Turn's third number is its step count, not a coordinate.
    EXPECT_EQ(solution.steps[1].steps, -3);
    EXPECT_FLOAT_EQ(solution.steps[3].points[1].x, 3.0f);
    EXPECT_FLOAT_EQ(solution.steps[4].points[2].y, 0.5f);
    // Exponent notation is read: 1e-1 gives 0.1.
    EXPECT_FLOAT_EQ(solution.steps[5].points[0].x, 0.1f);
}

TEST(SolutionTextTest, WithoutSolvedWithinTheExperimentsOwnTimeHolds) {
    CSolution solution;
    int line = 0;
    std::string error;
    ASSERT_TRUE(ParseSolutionText("experiment A\nstart", &solution, &line, &error)) << error;
    // Without solved-within the field stays 0.0, and start alone makes a solution of one step.
    EXPECT_EQ(solution.solvedWithin, 0.0);
    ASSERT_EQ(solution.steps.size(), 1u);
}

TEST(SolutionTextTest, RefusesEveryMalformedLineWithItsLineAndReason) {
    const std::string head = "experiment A\n";
    // With no experiment line, the error points at the text's last line: 1 for an empty text, 2
    // for a comment and a blank line. A number beyond the reach, as 101, is refused with the same
    // words as a non-number. Turn steps of 0, 1.5, 65 and a 20-digit count are refused, as are
    // solved-within values of 0, -3 and 3601.
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* why;
    } cases[] = {
        {"empty", "", 1, "no experiment line"},
        {"only comments", "# nothing\n\n", 2, "no experiment line"},
        {"no experiment first", "take a 1 2\nstart\n", 1, "must name the experiment"},
        {"nameless experiment", "experiment   \nstart\n", 1, "empty or longer"},
        {"long name", "experiment " + std::string(80, 'n') + "\nstart\n", 1, "empty or longer"},
        {"second experiment", head + "experiment B\nstart\n", 2, "second experiment"},
        {"no start", head + "take a 1 2\n", 2, "no start line"},
        {"action after start", head + "start\nclick 0 0\n", 3, "after start"},
        {"start with words", head + "start now\n", 2, "start takes nothing"},
        {"unknown verb", head + "drop a 1 2\nstart\n", 2, "unknown verb: drop"},
        {"verb in capitals", head + "TAKE a 1 2\nstart\n", 2, "unknown verb"},
        {"take without point", head + "take a 1\nstart\n", 2, "take wants"},
        {"take without item", head + "take 1 2\nstart\n", 2, "take wants"},
        {"take odd item", head + "take a-b 1 2\nstart\n", 2, "not an element's name"},
        {"take long item", head + "take " + std::string(80, 'a') + " 1 2\nstart\n", 2, "not an element's name"},
        {"letters for a number", head + "click one 2\nstart\n", 2, "not a number"},
        {"number with a tail", head + "click 1x 2\nstart\n", 2, "not a number"},
        {"nan", head + "click nan 2\nstart\n", 2, "not a number"},
        {"infinity", head + "click 0 inf\nstart\n", 2, "not a number"},
        {"overflow", head + "click 1e40 0\nstart\n", 2, "not a number"},
        {"off the board's reach", head + "click 101 0\nstart\n", 2, "not a number"},
        {"click two points", head + "click 1 2 3 4\nstart\n", 2, "click wants one point"},
        {"flip no point", head + "flip\nstart\n", 2, "flip wants one point"},
        {"turn no steps", head + "turn 1 2\nstart\n", 2, "turn wants"},
        {"turn zero steps", head + "turn 1 2 0\nstart\n", 2, "whole number"},
        {"turn fractional steps", head + "turn 1 2 1.5\nstart\n", 2, "whole number"},
        {"turn too many steps", head + "turn 1 2 65\nstart\n", 2, "whole number"},
        {"turn huge steps", head + "turn 1 2 -99999999999999999999\nstart\n", 2, "whole number"},
        {"link three numbers", head + "link 1 2 3\nstart\n", 2, "link wants two points"},
        {"fuze one point", head + "fuze 1 2\nstart\n", 2, "fuze wants at least two"},
        {"fuze half a point", head + "fuze 1 2 3 4 5\nstart\n", 2, "lacks its y"},
        {"solved-within none", head + "solved-within\nstart\n", 2, "solved-within wants"},
        {"solved-within zero", head + "solved-within 0\nstart\n", 2, "solved-within wants"},
        {"solved-within negative", head + "solved-within -3\nstart\n", 2, "solved-within wants"},
        {"solved-within too long", head + "solved-within 3601\nstart\n", 2, "solved-within wants"},
        {"solved-within text", head + "solved-within soon\nstart\n", 2, "solved-within wants"},
        {"solved-within twice", head + "solved-within 5\nsolved-within 6\nstart\n", 3, "second solved-within"},
        {"nul byte", head + std::string("click 0 0\0\nstart\n", 16), 2, "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSolution solution;
        int line = -1;
        std::string error;
        // Every case must fail, set the line to the case's line, and include the reason's words
        // somewhere in the error.
        EXPECT_FALSE(ParseSolutionText(c.text, &solution, &line, &error));
        EXPECT_EQ(line, c.line);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(SolutionTextTest, AFileIsReadAsItsTextAndAMissingOneIsRefused) {
    TempDir dir;
    // The file is read as its text, so these three lines give two steps, as parsing them would.
    const std::string path = dir.File("tolp-01.txt");
    WriteText(path, "experiment A\nclick 0 0\nstart\n");
    CSolution solution;
    int line = -1;
    std::string error;
    ASSERT_TRUE(ReadSolutionFile(path, &solution, &line, &error)) << error;
    EXPECT_EQ(solution.steps.size(), 2u);
    EXPECT_FALSE(ReadSolutionFile(dir.File("missing.txt"), &solution, &line, &error));
    // A file that cannot be read is no line's fault, so the line is 0, and the error must still
    // say something.
    EXPECT_EQ(line, 0);
    EXPECT_FALSE(error.empty());
}

}  // namespace

}  // namespace solution_text_test
