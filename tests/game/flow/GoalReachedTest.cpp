// The goal test on experiments of the test elements: goals and targets counted once a run,
// failures, the solve of a free lab, and the career's score, rating comment, best score, next
// experiment, bonus bird and level-done dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/Captions.h"
#include "game/ui/DlgLevelDone.h"
#include "tests/game/flow/VoiceFixture.h"
#include "tests/support/TestElements.h"

namespace goal_reached_test {

namespace {

using namespace test_elements;

// Game mode written to the controller before a goal is reached: in these tests a free lab opens no
// dialog, leaves the score alone and opens no voice.
constexpr int kFreeLab = 0;
// Career mode: a solve adds the bar bonus and the time to the score, updates the lab's best score
// and shows the level-done dialog.
constexpr int kCareer = 1;
// Two planks left on the level bar: a bonus of 100.
constexpr uint32_t kBarBonus = 100;

// Fixture for the goal tests. Prepare loads an experiment and resets the run's counters. It also
// notes how many messages already exist, so that Said() returns only what the goal handling said
// afterwards.
class GoalTest : public VoiceTest {
protected:
    // The experiment loaded with its bar, in the lab kind given, its goals counted as a run's
    // preparation counts them.
    void Prepare(const std::string& elements, int gameMode, const std::string& bar = "") {
        // The experiment is built from its element texts and an optional level-bar text. In these
        // tests the bar drives the bonus: two planks give 100.
        ExperimentText experiment;
        experiment.name = "Goals";
        experiment.elements = elements;
        experiment.bar = bar;
        Load(experiment);
        // Set after loading, so that GoalReached takes the free-lab or career path that the test
        // asks for.
        Controller().GameMode = gameMode;
        StartCounting();
        // Taken after StartCounting, so messages from loading never reach Said().
        m_messagesBefore = Messages().size();
    }
    // The messages since the experiment was prepared.
    std::vector<std::string> Said() const {
        // Slices off everything up to the count noted in Prepare. Prepare must run first;
        // otherwise the count is still 0 and every message comes back.
        const std::vector<std::string> all = Messages();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(m_messagesBefore), all.end());
    }
    // Resets the run's counters the way a run's preparation does. The goals needed come from
    // CountGoals. m_nLevelCompletedTries is left as it is, so a second solve after a second
    // StartCounting counts as try 2.
    void StartCounting() {
        Level().m_nGoalsNeeded = Level().CountGoals();
        Level().m_nGoalsReached = 0;
        Level().m_nFailures = 0;
        Level().bCompleted = 0;
    }
    // Returns what GoalReached added to the count: 1 for a goal or failure newly counted, 0 for a
    // repeat, an element without a goal, or anything reached after the solve.
    uint32_t Reach(int index, int viaTarget) {
        return Level().GoalReached(ElementAt(Level(), index), viaTarget);
    }
    // Messages are compared as texts from the string table, not as keys, because Said() holds what
    // was actually shown.
    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }
    CDlgLevelDone* Dialog() const { return m_game->m_pLevelDone; }
    // Tests only the visible bit of the dialog's flags.
    bool DialogShown() const { return (Dialog()->m_nFlags & CWnd::kVisible) != 0; }
    // The children the level-done dialog's script gives it: the solution's source and the
    // closing words.
    void GiveDialogChildren() {
        // Child 4 receives the closing words (one of level_done_0 to level_done_2). Child 5
        // receives the solution's source ("Own_solution" or "Spoiler"). The dialog test reads both
        // children, so they must exist before the solve.
        Dialog()->AddChild(new CWnd, 4);
        Dialog()->AddChild(new CWnd, 5);
    }

    size_t m_messagesBefore = 0;
};

// --- the count of a run --------------------------------------------------------------------------

struct ReachStep {
    // Index of the element in the level's element list, in the order its text was concatenated.
    int element;
    int viaTarget;
    // Expected return of that Reach call.
    uint32_t counted;
};

// One run: Reach steps applied in order, then the counters and messages expected at the end.
struct EdgeCase {
    const char* name;
    std::string elements;
    std::vector<ReachStep> steps;
    uint32_t reached;
    uint32_t failures;
    uint32_t completed;
    std::vector<const char*> messages;

    // Makes gtest print the case's name instead of its raw bytes.
    friend void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }
};

// The pieces are shared, so an element's index depends on its place in the concatenation. "aiming"
// is connected to element 0, which is the zone only when the zone comes first. For example, in the
// twice-aimed case the zone is 0 and both aiming balls (1 and 2) count once each via their target,
// giving reached 2.
std::vector<EdgeCase> EdgeCases() {
    const std::string zone = PlacedAt(kGoalZone, 0.0f, 0.0f);
    const std::string aiming = PlacedAt(kBall, -1.0f, 1.0f, {"CONNECTED_TO 0"});
    const std::string goal = PlacedAt(kBall, 1.0f, 1.0f, {"GOAL 1"});
    const std::string failure = PlacedAt(kBall, -1.0f, -1.0f, {"GOAL 2"});
    return {
        {"AGoalReportedTwiceCountsOnce", goal + PlacedAt(kBall, 2.0f, 1.0f, {"GOAL 1"}),
         {{0, 0, 1}, {0, 0, 0}, {1, 0, 1}}, 2, 0, 1, {"task_solved"}},
        {"AZoneAimedAtByTwoNeedsBoth", zone + aiming + PlacedAt(kBall, 1.0f, 1.0f, {"CONNECTED_TO 0"}),
         {{1, 1, 1}, {1, 1, 0}, {2, 1, 1}}, 2, 0, 1, {"task_solved"}},
        {"ATargetZoneOfFailureFailsTheRunSilently", PlacedAt(kGoalZone, 0.0f, 0.0f, {"GOAL 2"}) + aiming + goal,
         {{1, 1, 1}, {2, 0, 1}}, 1, 1, 0, {}},
        {"AGoalOfFailureSaysSo", failure + goal, {{0, 0, 0}, {0, 0, 0}, {1, 0, 1}}, 1, 1, 0, {"task_failed"}},
        {"AnElementWithoutGoalOrTargetCountsNothing", PlacedAt(kPlank, 0.0f, -1.0f) + goal,
         {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}}, 1, 0, 1, {"task_solved"}},
        {"NothingCountsOnceSolved", goal + failure, {{0, 0, 1}, {1, 0, 0}}, 1, 0, 1, {"task_solved"}},
    };
}

// Runs each EdgeCase in a free lab.
class GoalEdgeTest : public GoalTest, public ::testing::WithParamInterface<EdgeCase> {};

// In the failure-goal case, the first two steps return 0 yet record one failure. The third step
// counts the goal (reached 1), but the run never completes.
TEST_P(GoalEdgeTest, CountsEachGoalOnceAndSolvesAFreeLab) {
    const EdgeCase& c = GetParam();
    Prepare(c.elements, kFreeLab);
    for (size_t i = 0; i < c.steps.size(); ++i)
        EXPECT_EQ(Reach(c.steps[i].element, c.steps[i].viaTarget), c.steps[i].counted) << "step " << i;
    EXPECT_EQ(Level().m_nGoalsReached, c.reached);
    EXPECT_EQ(Level().m_nFailures, c.failures);
    EXPECT_EQ(Level().bCompleted, c.completed);
    // Each case solves at most once, so the tries match the completed flag.
    EXPECT_EQ(Level().m_nLevelCompletedTries, c.completed);
    std::vector<std::string> expected;
    for (const char* key : c.messages)
        expected.push_back(Text(key));
    EXPECT_EQ(Said(), expected);
    // A free lab opens no dialog.
    EXPECT_FALSE(DialogShown());
}

// Names the generated tests after the cases; the names must stay unique and made of letters only.
INSTANTIATE_TEST_SUITE_P(Runs, GoalEdgeTest, ::testing::ValuesIn(EdgeCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// The bonus is set even in a free lab, but the score of 7 is untouched and no voice is opened.
TEST_F(GoalTest, AFreeLabsSolveCountsTheBonusAndLeavesTheScore) {
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kFreeLab, ElementText(kPlank, {"COUNT 2"}));
    Controller().m_nScore = 7;

    EXPECT_EQ(Reach(0, 0), 1u);

    EXPECT_EQ(Level().m_nBonus, kBarBonus);
    EXPECT_EQ(Controller().m_nScore, 7);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Controller().m_nVoiceOpened, 0);
}

// --- the career's score ------------------------------------------------------------------------

struct ScoreCase {
    const char* name;
    double secondsLeft;
    uint32_t limit;
    uint32_t time;
    // The rating whose comment is ready; -1 for none.
    int rating;

    friend void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }
};

class ScoreTest : public GoalTest, public ::testing::WithParamInterface<ScoreCase> {
protected:
    // Writes the clips before any test body runs. The rating whose comment got ready can then be
    // read from the clip's length through ReadyClip.
    void SetUp() override {
        GoalTest::SetUp();
        // A fatal failure in the base setup leaves nothing to write into.
        if (HasFatalFailure())
            return;
        // Each rating's folder holds one clip, as long as the rating's number says.
        for (int rating = 0; rating <= 4; ++rating) {
            char folder[32];
            // Folders result_00 to result_04, with the rating padded to two digits.
            snprintf(folder, sizeof folder, "data/sounds/result_%02d", rating);
            WriteClip(folder, 0, rating);
        }
    }
};

// With the score at 1000, "Half" leaves 50 seconds, so m_nTime is 50 and the new score and best
// score are 1000 + 100 + 50 = 1150. The own-solution flag stays 0 on the first solve.
TEST_P(ScoreTest, TheFirstSolveScoresAndCommentsOnTheRating) {
    const ScoreCase& c = GetParam();
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer, ElementText(kPlank, {"COUNT 2"}));
    Level().m_nTimeLimit = c.limit;
    Level().m_dTimeLeft = c.secondsLeft;
    Controller().m_nScore = 1000;

    EXPECT_EQ(Reach(0, 0), 1u);

    // m_nTime drops the fraction: 95.9 seconds left gives 95, and 10.5 gives 10.
    EXPECT_EQ(Level().m_nTime, c.time);
    EXPECT_EQ(Controller().m_nScore, static_cast<int32_t>(1000 + kBarBonus + c.time));
    EXPECT_EQ(Controller().m_pLab->m_nBestScore, 1000 + kBarBonus + c.time);
    EXPECT_EQ(ReadyClip(), c.rating);
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Level().m_nLevelCompletedTries, 1u);
    EXPECT_EQ(Level().m_bOwnSolution, 0u);
}

// Ratings by time left out of 100: 95 → 0, 50 → 2, 10 → 4; all 100 left, or no limit, → no
// comment.
INSTANTIATE_TEST_SUITE_P(
    SecondsLeft, ScoreTest,
    ::testing::Values(ScoreCase{"NinetyFiveOfAHundred", 95.9, 100, 95, 0}, ScoreCase{"Half", 50.0, 100, 50, 2},
                      ScoreCase{"Ten", 10.5, 100, 10, 4},
                      // The rating wraps past 4 when no second has gone: no comment.
                      ScoreCase{"NoneGone", 100.0, 100, 100, -1},
                      // Without a time limit there is no rating at all.
                      ScoreCase{"NoLimit", 30.0, 0, 30, -1}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

// StartCounting resets the goals but not the tries. The second solve therefore adds nothing to the
// score or the best score. It still records its time (80) and shows the dialog again after the
// Hide.
TEST_F(GoalTest, ASecondSolveAddsNothingButShowsTheDialogAndCounts) {
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer, ElementText(kPlank, {"COUNT 2"}));
    Level().m_dTimeLeft = 40.0;
    ASSERT_EQ(Reach(0, 0), 1u);
    const int32_t score = Controller().m_nScore;
    const uint32_t best = Controller().m_pLab->m_nBestScore;
    Dialog()->Hide();

    StartCounting();
    Level().m_dTimeLeft = 80.0;
    EXPECT_EQ(Reach(0, 0), 1u);

    EXPECT_EQ(Controller().m_nScore, score);
    EXPECT_EQ(Controller().m_pLab->m_nBestScore, best);
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Level().m_nLevelCompletedTries, 2u);
    EXPECT_EQ(Level().m_nTime, 80u);
}

struct BestCase {
    const char* name;
    int32_t scoreBefore;
    uint32_t bestBefore;
    uint32_t bestAfter;

    friend void PrintTo(const BestCase& c, std::ostream* out) { *out << c.name; }
};

class BestScoreTest : public GoalTest, public ::testing::WithParamInterface<BestCase> {};

// With no time left, the score gains only the bar bonus of 100. The best score is compared as
// unsigned: a best of 3000000000 beats 105, and INT32_MAX - 50 + 100 wraps as a signed score but
// as unsigned is above 1000.
TEST_P(BestScoreTest, ComparesUnsigned) {
    const BestCase& c = GetParam();
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer, ElementText(kPlank, {"COUNT 2"}));
    Level().m_dTimeLeft = 0.0;
    Controller().m_nScore = c.scoreBefore;
    Controller().m_pLab->m_nBestScore = c.bestBefore;

    Reach(0, 0);

    EXPECT_EQ(Controller().m_pLab->m_nBestScore, c.bestAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, BestScoreTest,
    ::testing::Values(BestCase{"AboveTheSignedRangeStays", 5, 3000000000u, 3000000000u},
                      BestCase{"AScoreWrappedPastTheSignedRangeIsBest", INT32_MAX - 50, 1000,
                               static_cast<uint32_t>(INT32_MAX) - 50 + kBarBonus},
                      BestCase{"ALowerScoreLeavesTheBest", 5, 200, 200}),
    [](const ::testing::TestParamInfo<BestCase>& info) { return info.param.name; });

// --- the next experiment -------------------------------------------------------------------------

struct NextCase {
    const char* name;
    // Nonzero marks a new game; then the next experiment is never reported as already open.
    int32_t newGame;
    bool nextPassed;
    // Expected value of m_bNextAlreadyOpen.
    int32_t alreadyOpen;

    friend void PrintTo(const NextCase& c, std::ostream* out) { *out << c.name; }
};

class NextExperimentTest : public GoalTest, public ::testing::WithParamInterface<NextCase> {};

// Records are First (passed), the played Goals, and Next. The solve marks Next with type 1 in
// every case. It reports Next as already open only when Next had been passed before and this is
// not a new game.
TEST_P(NextExperimentTest, TellsWhetherItWasOpenAndMarksItPassed) {
    const NextCase& c = GetParam();
    ExperimentText first;
    first.name = "First";
    first.elements = PlacedAt(kPlank, 0.0f, 0.0f);
    first.passed = true;
    ASSERT_NE(AddExperiment(first), nullptr);
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer);
    ExperimentText next = first;
    next.name = "Next";
    next.passed = c.nextPassed;
    // Kept because adding Next changes the lab's current record.
    CWorldContentRecord* const played = Controller().m_pLab->m_pCurrent;
    CWorldContentRecord* nextRecord = AddExperiment(next);
    ASSERT_NE(nextRecord, nullptr);
    // Adding made the new record the lab's current one; the played one is.
    Controller().m_pLab->m_pCurrent = played;
    Controller().m_nLevelID = 1;
    Controller().m_bNewGame = c.newGame;

    Reach(0, 0);

    EXPECT_EQ(Controller().m_bNextAlreadyOpen, c.alreadyOpen);
    EXPECT_EQ(nextRecord->m_nType, 1u);
}

INSTANTIATE_TEST_SUITE_P(Labs, NextExperimentTest,
                         ::testing::Values(NextCase{"PassedBefore", 0, true, 1}, NextCase{"NotPassedBefore", 0, false, 0},
                                           NextCase{"ANewGame", 1, true, 0}),
                         [](const ::testing::TestParamInfo<NextCase>& info) { return info.param.name; });

// With the played experiment as the lab's only record, nothing is opened and that record's type
// stays 0.
TEST_F(GoalTest, TheLastExperimentHasNoNextToOpen) {
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer);
    Controller().m_bNewGame = 0;

    Reach(0, 0);

    EXPECT_EQ(Controller().m_bNextAlreadyOpen, 0);
    ASSERT_EQ(Controller().m_pLab->GetCount(), 1);
    EXPECT_EQ(Controller().m_pLab->GetRecord(0)->m_nType, 0u);
}

// --- the bonus bird and the dialog's texts -------------------------------------------------------

struct BirdCase {
    const char* name;
    // The creator tag's 40 bytes, filled up with 'x' and never terminated.
    const char* tag;
    // Nonzero when the level carries a bonus bird.
    uint32_t birdPresent;
    // Whether the bird was already announced earlier in this program run.
    int32_t shownBefore;
    bool said;

    friend void PrintTo(const BirdCase& c, std::ostream* out) { *out << c.name; }
};

class BonusBirdTest : public GoalTest, public ::testing::WithParamInterface<BirdCase> {};

// The header is filled with 'x' and the tag is copied without its terminator. The bird is
// announced only when the tag holds TOLP within the first 40 bytes ("xxTOLPxx" does, "USER" does
// not), a bird is present, and it has not been shown before.
TEST_P(BonusBirdTest, IsAnnouncedOncePerProgramRun) {
    const BirdCase& c = GetParam();
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer);
    memset(Controller().m_szLabHeader, 'x', RODAGame::kPlayerNameSize);
    memcpy(Controller().m_szLabHeader, c.tag, strlen(c.tag));
    // The version right after the tag: a test that read past 40 bytes would find it.
    memcpy(Controller().m_szLabHeader + RODAGame::kPlayerNameSize, "TOLP", 4);
    Level().m_bBonusBirdPresent = c.birdPresent;
    m_game->m_bBonusBirdShown = c.shownBefore;

    Reach(0, 0);

    const std::vector<std::string> said = c.said ? std::vector<std::string>{Text("bonus_bird_activated")}
                                                 : std::vector<std::string>{};
    EXPECT_EQ(Said(), said);
    // Once announced, or already shown, the flag stays 1.
    EXPECT_EQ(m_game->m_bBonusBirdShown, c.said || c.shownBefore ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Labs, BonusBirdTest,
                         ::testing::Values(BirdCase{"TheCareersTag", "xxTOLPxx", 1, 0, true},
                                           BirdCase{"AlreadyShown", "TOLP", 1, 1, false},
                                           BirdCase{"NoBird", "TOLP", 0, 0, false},
                                           BirdCase{"AnotherCreator", "USER", 1, 0, false}),
                         [](const ::testing::TestParamInfo<BirdCase>& info) { return info.param.name; });

TEST_F(GoalTest, TheBonusBirdIsAnnouncedOnlyAtTheFirstSolveOfTheRun) {
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer);
    // Five bytes copy the terminator too.
    memcpy(Controller().m_szLabHeader, "TOLP", 5);
    Level().m_bBonusBirdPresent = 1;
    Reach(0, 0);
    StartCounting();
    // With the tries back at 0, the second solve looks like a first one. Only the game's shown
    // flag keeps the bird from being announced twice.
    Level().m_nLevelCompletedTries = 0;

    Reach(0, 0);

    EXPECT_EQ(Said(), std::vector<std::string>{Text("bonus_bird_activated")});
}

// Forty seeds alternate the own-solution flag and must between them produce all three closing
// words.
TEST_F(GoalTest, TheDialogNamesTheSolutionsSourceAndOneOfThreeClosingWords) {
    Prepare(PlacedAt(kBall, 0.0f, 0.0f, {"GOAL 1"}), kCareer);
    GiveDialogChildren();
    std::set<std::string> words;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The closing word is picked from the random numbers, so each seed fixes one choice.
        SeedRandomNumbers(seed);
        StartCounting();
        Level().m_bOwnSolution = seed % 2;
        // From the second solve on the own-solution flag stays as it is.
        const uint32_t own = Level().m_nLevelCompletedTries == 0 ? 0 : Level().m_bOwnSolution;
        Reach(0, 0);
        EXPECT_TRUE(DialogShown());
        EXPECT_EQ(std::string(Dialog()->GetChildByID(5)->m_sName.GetText()), own ? "Own_solution" : "Spoiler");
        words.insert(Dialog()->GetChildByID(4)->m_sName.GetText());
        // Hidden so that the next solve has to show the dialog again.
        Dialog()->Hide();
    }
    EXPECT_EQ(words, (std::set<std::string>{"level_done_0", "level_done_1", "level_done_2"}));
}

}  // namespace

}  // namespace goal_reached_test
