// Every reference solution found beside a lab text (<folder>/solutions/<lab>-<nn>.txt for the
// lab <folder>/<lab>.txt) played on the driven game through its own input: the experiment stays
// unsolved through its time allowance with nothing placed, and the solution solves it within
// its own time. The shipped labs' solutions join by being added; a small lab of the tests' own
// keeps the player itself proven. Then the career played in order from a new career, through
// its certificates, once the career lab holds all its experiments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "engine/gui/Wnd.h"
#include "game/ui/DlgLevelDone.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"
#include "tests/support/SolutionPlayer.h"
#include "tests/support/TempDir.h"

namespace career_solutions_test {

namespace {

// A small window: every case is a whole game start and a run of many frames.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The career lab's experiments, with a certificate after every fifth.
constexpr int kCareerExperiments = 20;
// Frames of 0.02 s the level-done dialog may take to come after the solve.
constexpr int kLevelDoneFrames = 100;
// The solution's run is watched every frame and drawn every fifth (drawing is most of a case's
// time); the run with nothing placed, the experiment's whole allowance, in frames of a second
// (the fixed steps are the same, drawn less often).
constexpr double kWatchedFrame = GameDriver::kFrameStep;
constexpr int kWatchedFramesDrawn = 5;
constexpr double kUnwatchedFrame = 1.0;

std::vector<SolutionFile> AllSolutions() {
    std::vector<SolutionFile> cases = SolutionFilesIn(SOLUTION_TEST_LAB_DIR);
    for (const SolutionFile& c : SolutionFilesIn(SHIPPED_LABS_DIR))
        cases.push_back(c);
    return cases;
}

int ExperimentsIn(const std::string& labText) {
    int count = 0;
    for (size_t at = 0; (at = labText.find("experiment ", at)) != std::string::npos; ++at) {
        if (at == 0 || labText[at - 1] == '\n')
            ++count;
    }
    return count;
}

class CareerSolutionsTest : public ::testing::TestWithParam<SolutionFile> {};

TEST_P(CareerSolutionsTest, SolvesWithinItsTimeAndNotWithNothingPlaced) {
    const SolutionFile& c = GetParam();
    CSolution solution;
    int line = 0;
    std::string error;
    ASSERT_TRUE(ReadSolutionFile(c.solution, &solution, &line, &error)) << c.solution << ":" << line << ": " << error;

    GameRoot root;
    ASSERT_TRUE(GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, kWidth, kHeight, &error)) << error;
    ASSERT_TRUE(SolutionPlayer::WriteCareerLab(root, BRENLOW_LAB_TOOL, c.labText, c.experiment, &error)) << error;
    GameDriver driver;
    ASSERT_TRUE(driver.Start()) << driver.FailureLines();
    SolutionPlayer player(driver);
    ASSERT_TRUE(player.OpenExperiment(c.experiment, solution.experiment, &error)) << c.name << ": " << error;

    const double allowance = player.Allowance();
    ASSERT_GT(allowance, 0.0) << c.name << ": the experiment has no time allowance";
    const SolutionRun empty = player.StartAndRun(allowance, kUnwatchedFrame);
    EXPECT_FALSE(empty.solved) << c.name << " (" << solution.experiment << ") is solved with nothing placed, at step "
                               << empty.steps;
    player.Stop();
    ASSERT_EQ(player.Level().m_bRunning, 0u);
    if (empty.solved)
        return;

    ASSERT_TRUE(player.Perform(solution, &error)) << c.solution << ": " << error;
    const double within = solution.solvedWithin > 0.0 ? solution.solvedWithin : allowance;
    const SolutionRun run = player.StartAndRun(within, kWatchedFrame, kWatchedFramesDrawn);
    EXPECT_TRUE(run.solved) << c.name << " (" << solution.experiment << "): not solved within " << within
                            << " s; goals still missing: " << player.MissingGoals();
    if (run.solved) {
        printf("%s (%s): solved at step %d (%.2f s of %.0f s)\n", c.name.c_str(), solution.experiment.c_str(),
               run.steps, run.seconds, within);
        RecordProperty("solved_at_step", run.steps);
    }
}

INSTANTIATE_TEST_SUITE_P(Labs, CareerSolutionsTest, ::testing::ValuesIn(AllSolutions()),
                         [](const ::testing::TestParamInfo<SolutionFile>& info) { return info.param.name; });

// A solution's text read, the reason said when it is not.
CSolution SolutionOf(const std::string& text) {
    CSolution solution;
    int line = 0;
    std::string error;
    EXPECT_TRUE(ParseSolutionText(text, &solution, &line, &error)) << line << ": " << error;
    return solution;
}

// The player on the tests' own lab's second experiment: a ramp taken, turned and mirrored by
// the keys where it was put down; steps it cannot give named by their line; and a run without
// the ball naming the goal it misses.
TEST(SolutionPlayerTest, TurnsAndFlipsInPlaceAndNamesWhatFails) {
    const std::string labText = std::string(SOLUTION_TEST_LAB_DIR) + "/steps.txt";
    const std::string name = "Turned ramp beside the bucket";
    std::string error;
    GameRoot root;
    ASSERT_TRUE(GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, kWidth, kHeight, &error)) << error;
    ASSERT_TRUE(SolutionPlayer::WriteCareerLab(root, BRENLOW_LAB_TOOL, labText, 2, &error)) << error;
    GameDriver driver;
    ASSERT_TRUE(driver.Start()) << driver.FailureLines();
    SolutionPlayer player(driver);
    ASSERT_TRUE(player.OpenExperiment(2, name, &error)) << error;

    ASSERT_TRUE(player.Perform(SolutionOf("experiment " + name + "\ntake tmo_ramp -2 1.5\nturn -2 1.5 2\nstart\n"),
                               &error))
        << error;
    M3DOMObject* ramp = player.Level().m_pElements->GetChild(player.Level().m_pElements->m_pList->m_nCount - 1);
    ASSERT_STREQ(ramp->m_szName, "tmo_ramp");
    const float turned = element_angles::TurnAboutZ(ramp);
    EXPECT_GT(turned, 0.0f) << "counter-clockwise";
    ASSERT_TRUE(player.Perform(SolutionOf("experiment " + name + "\nturn -2 1.5 -1\nflip -2 1.5\nstart\n"), &error))
        << error;
    EXPECT_NEAR(std::fabs(element_angles::TurnAboutZ(ramp)), turned / 2.0f, 1e-4f) << "a step back";
    EXPECT_LE(ramp->GetO(0)->m_vScale.x, 0.0f) << "mirrored";
    EXPECT_NEAR(ramp->m_vPos.x, -2.0f, 0.05f);
    EXPECT_NEAR(ramp->m_vPos.y, 1.5f, 0.05f);

    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"take tmo_crate 0 1", "line 2 (take): the level bar holds no tmo_crate"},
        {"click 2.5 1.9", "line 2 (click): no element at (2.5, 1.9)"},
        {"link -2 1.5 0 0", "line 2 (link): no link in the level bar for a connector of the tmo_ramp"},
        {"flip 0 -1", "line 2 (flip): the tmo_plank at (0, -1) cannot be taken up"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        EXPECT_FALSE(player.Perform(SolutionOf("experiment " + name + "\n" + r.text + "\nstart\n"), &error));
        EXPECT_EQ(error.rfind(r.error, 0), 0u) << error;
    }

    const SolutionRun run = player.StartAndRun(1.0, kWatchedFrame);
    EXPECT_FALSE(run.solved);
    EXPECT_EQ(run.steps, 100);
    EXPECT_EQ(player.MissingGoals().rfind("tmo_goal_bucket at (", 0), 0u) << player.MissingGoals();
}

// A lab's experiments played in order from a new career by their solutions, each solve left by
// the level-done dialog's continue button: a certificate after every quarter of the lab, left
// by a click, and otherwise the next experiment at once.
void PlayInOrder(const std::string& labFolder, const std::string& lab, int experiments) {
    const std::string labText = labFolder + "/" + lab + ".txt";
    ASSERT_EQ(ExperimentsIn(ReadText(labText)), experiments) << labText;
    std::vector<CSolution> solutions(experiments);
    for (int i = 0; i < experiments; ++i) {
        char file[64];
        snprintf(file, sizeof file, "/solutions/%s-%02d.txt", lab.c_str(), i + 1);
        int line = 0;
        std::string error;
        ASSERT_TRUE(ReadSolutionFile(labFolder + file, &solutions[i], &line, &error)) << file << ":" << line << ": "
                                                                                       << error;
    }
    const int quarter = experiments / 4;

    std::string error;
    GameRoot root;
    ASSERT_TRUE(GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, kWidth, kHeight, &error)) << error;
    ASSERT_TRUE(SolutionPlayer::WriteCareerLab(root, BRENLOW_LAB_TOOL, labText, 1, &error)) << error;
    GameDriver driver;
    ASSERT_TRUE(driver.Start()) << driver.FailureLines();
    SolutionPlayer player(driver);
    ASSERT_TRUE(player.OpenExperiment(1, solutions[0].experiment, &error)) << error;
    CDlgLevelDone* levelDone = driver.Game()->m_pLevelDone;
    for (int i = 0; i < experiments; ++i) {
        const CSolution& solution = solutions[i];
        SCOPED_TRACE(solution.experiment);
        ASSERT_STREQ(player.Level().m_szName, solution.experiment.c_str());
        ASSERT_TRUE(player.Perform(solution, &error)) << error;
        const double within = solution.solvedWithin > 0.0 ? solution.solvedWithin : player.Allowance();
        ASSERT_TRUE(player.StartAndRun(within, kWatchedFrame, kWatchedFramesDrawn).solved)
            << "goals still missing: " << player.MissingGoals();
        for (int frame = 0; frame < kLevelDoneFrames && !(levelDone->m_nFlags & CWnd::kVisible); ++frame)
            driver.RunFrame();
        ASSERT_TRUE(levelDone->m_nFlags & CWnd::kVisible) << "no level-done dialog";
        driver.ClickWindow(levelDone->GetChildByID(CDlgLevelDone::kContinueID));
        const bool due = (i + 1) % quarter == 0;
        EXPECT_EQ(player.Controller().m_pMOCertificate->m_bVisible != 0, due) << "after experiment " << i + 1;
        if (i + 1 == experiments)
            break;
        if (due)
            driver.Click(kWidth / 2, kHeight / 2);
        EXPECT_EQ(player.Controller().m_nLevelID, i + 1);
        player.CloseDescription();
    }
}

TEST(CareerInOrderTest, TheTestsOwnLabReachesACertificateAfterEachQuarter) {
    PlayInOrder(SOLUTION_TEST_LAB_DIR, "steps", 4);
}

TEST(CareerInOrderTest, ANewCareerReachesEachCertificateAndTheNextExperiment) {
    const int experiments = ExperimentsIn(ReadText(std::string(SHIPPED_LABS_DIR) + "/tolp.txt"));
    ASSERT_EQ(experiments, kCareerExperiments);
    // A solution that does not solve its experiment through the game's input yet waits under
    // solutions/pending/, out of the table; the career cannot be played through without it.
    std::string pending;
    for (int i = 1; i <= experiments; ++i) {
        char file[64];
        snprintf(file, sizeof file, "/solutions/tolp-%02d.txt", i);
        if (!std::filesystem::exists(std::string(SHIPPED_LABS_DIR) + file))
            pending += (pending.empty() ? "" : ", ") + std::to_string(i);
    }
    if (!pending.empty())
        GTEST_SKIP() << "experiments without a working solution yet: " << pending;
    PlayInOrder(SHIPPED_LABS_DIR, "tolp", kCareerExperiments);
}

}  // namespace

}  // namespace career_solutions_test
