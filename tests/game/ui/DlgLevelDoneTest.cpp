// The level-done dialog on the started game after a solve of the career lab's first
// experiment: its buttons, each saving the career lab first, the lab's stored experiment in
// turn with the player's own, the exit question on the dialog and its answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>

#include "engine/gui/AnswerFlags.h"
#include "engine/gui/NotifyCodes.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/ui/CareerLabGameTest.h"

namespace dlg_level_done_test {

namespace {

constexpr float kLeverRunning = -std::numbers::pi_v<float> / 2.0f;
// Where the test leaves the lever, to see whether the dialog moved it.
constexpr float kLeverUntouched = 1.0f;
constexpr char kScriptLabel[] = "script's own label";

class LevelDoneTest : public CareerLabGameTest {
protected:
    void SetUp() override {
        CareerLabGameTest::SetUp();
        if (HasFatalFailure())
            return;
        CDlgLevelDone::s_nExitQuestionID = 0;
        ASSERT_EQ(Lab().GetCount(), kExperiments);
        Controller().StartNewGame(0);
        ASSERT_STREQ(Level().m_szName, ExperimentName(0).c_str());
        Solve();
    }

    // The run started and the first experiment solved, as the goal test leaves it: the
    // dialog shown with the sample's button offering the lab's solution.
    void Solve() {
        if (!Level().m_bRunning)
            Level().StartStop();
        ASSERT_EQ(Level().m_bRunning, 1u);
        Level().bCompleted = 1;
        ++Level().m_nLevelCompletedTries;
        Dialog()->Show();
        ToggleButton()->SetName(CDynString(kScriptLabel, 0));
    }

    CDlgLevelDone* Dialog() const { return Game().m_pLevelDone; }
    CWnd* ToggleButton() const { return Dialog()->GetChildByID(CDlgLevelDone::kToggleSolutionID); }
    M3DOMObject* Lever() const {
        M3DOMObject* the_switch = Controller().m_pMOGame->FindByName(kStartStopSwitch, 0);
        return the_switch ? the_switch->GetChild(0) : nullptr;
    }
    // The lab file gone, so that a save shows as the file written again.
    void RemoveLabFile() const {
        ASSERT_TRUE(FileExists(CareerLabFile()));
        ASSERT_EQ(std::remove(CareerLabFile().c_str()), 0);
    }
};

// A call and what it leaves: the dialog, the run, the lever (none: any angle), the replay word,
// the solved flag, which solution is shown, the label of the toggle button, the question.
struct NotifyCase {
    const char* name;
    int id;
    int code;
    bool running;
    uint32_t ownSolution;
    bool saved;
    bool shown;
    bool runningAfter;
    std::optional<float> lever;
    int32_t replay;
    uint32_t completed;
    uint32_t ownSolutionAfter;
    const char* label;
    int32_t question;

    friend void PrintTo(const NotifyCase& c, std::ostream* out) { *out << c.name; }
};

class LevelDoneNotifyTest : public LevelDoneTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(LevelDoneNotifyTest, RunsTheButtonAfterSavingTheCareerLab) {
    const NotifyCase& p = GetParam();
    if (!p.running)
        Level().StartStop();
    ASSERT_EQ(Level().m_bRunning != 0, p.running);
    Level().m_bOwnSolution = p.ownSolution;
    Controller().m_bReplay = 0;
    Controller().m_nQuestionCode = 0;
    ASSERT_NE(Lever(), nullptr);
    Lever()->m_vRot.z = kLeverUntouched;
    RemoveLabFile();

    Dialog()->OnNotify(p.id, p.code);

    EXPECT_EQ(FileExists(CareerLabFile()), p.saved);
    EXPECT_EQ(Shown(Dialog()), p.shown);
    EXPECT_EQ(Level().m_bRunning != 0, p.runningAfter);
    if (p.lever) {
        EXPECT_FLOAT_EQ(Lever()->m_vRot.z, *p.lever);
    }
    EXPECT_EQ(Controller().m_bReplay, p.replay);
    EXPECT_EQ(Level().bCompleted, p.completed);
    EXPECT_EQ(Level().m_bOwnSolution, p.ownSolutionAfter);
    EXPECT_STREQ(ToggleButton()->m_sName.GetText(), p.label);
    EXPECT_EQ(Controller().m_nQuestionCode, p.question);
}

constexpr int kAnswer = static_cast<int>(kAnswerMark | kAnswerYes);

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDoneNotifyTest,
    ::testing::Values(
        // Continue goes on to the next experiment, which loads stopped.
        NotifyCase{"Continue", 1, kNotifyClick, true, 0, true, false, false, {}, 0, 0, 0, kScriptLabel, 0},
        NotifyCase{"BackWhileRunning", 2, kNotifyClick, true, 0, true, false, true, kLeverRunning, 1, 0, 0,
                   kScriptLabel, 0},
        NotifyCase{"BackWhenStopped", 2, kNotifyButtonEnter, false, 0, true, false, true, kLeverRunning, 1, 0, 0,
                   kScriptLabel, 0},
        NotifyCase{"Quit", 3, kNotifyClick, true, 0, true, true, true, kLeverUntouched, 0, 1, 0, kScriptLabel, 8},
        NotifyCase{"ToLabSolution", 5, kNotifyClick, true, 0, true, true, false, 0.0f, 0, 1, 1, "Own_solution", 0},
        NotifyCase{"ToOwnSolution", 5, kNotifyClick, false, 1, true, true, false, 0.0f, 0, 1, 0, "Spoiler", 0},
        NotifyCase{"Remark", 4, kNotifyClick, true, 0, false, true, true, kLeverUntouched, 0, 1, 0, kScriptLabel, 0},
        NotifyCase{"NoSuchChild", 6, kNotifyClick, true, 0, false, true, true, kLeverUntouched, 0, 1, 0,
                   kScriptLabel, 0},
        NotifyCase{"AnswerToContinue", 1, kAnswer, true, 0, false, true, true, kLeverUntouched, 0, 1, 0, kScriptLabel,
                   0},
        NotifyCase{"AnswerToToggle", 5, kAnswer, true, 0, false, true, true, kLeverUntouched, 0, 1, 0, kScriptLabel,
                   0}),
    [](const ::testing::TestParamInfo<NotifyCase>& info) { return info.param.name; });

TEST_F(LevelDoneTest, ContinueLoadsTheNextExperimentWithTheDialogHidden) {
    // Passed before: no certificate stands in the way.
    Controller().m_bNextAlreadyOpen = 1;
    Dialog()->OnNotify(CDlgLevelDone::kContinueID, kNotifyClick);
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_EQ(Controller().m_nLevelID, 1);
    EXPECT_STREQ(Level().m_szName, ExperimentName(1).c_str());
}

// In a lab of four every experiment is a quarter: reaching the next one for the first time
// earns a certificate first.
TEST_F(LevelDoneTest, ContinueShowsTheCertificateAtAQuarterOfTheLab) {
    Controller().m_bNextAlreadyOpen = 0;
    Dialog()->OnNotify(CDlgLevelDone::kContinueID, kNotifyClick);
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_EQ(Controller().nMode, 3);
    EXPECT_EQ(Controller().m_pMOCertificate->m_bVisible, 1);
    EXPECT_STREQ(Controller().m_szCertificate, "certificate_status_trainee");
    EXPECT_EQ(Controller().m_nLevelID, 0);
}

TEST_F(LevelDoneTest, ToggledTwiceTheOwnSolutionIsBackWithItsClockKept) {
    Level().StartStop();
    Level().m_dTimeLeft = 12.5;
    Dialog()->OnNotify(CDlgLevelDone::kToggleSolutionID, kNotifyClick);
    EXPECT_EQ(Level().m_bOwnSolution, 1u);
    EXPECT_EQ(Lab().m_pCurrent, Lab().GetRecord(0));
    Level().m_dTimeLeft = 7.25;
    Dialog()->OnNotify(CDlgLevelDone::kToggleSolutionID, kNotifyClick);
    EXPECT_EQ(Level().m_bOwnSolution, 0u);
    EXPECT_STREQ(ToggleButton()->m_sName.GetText(), "Spoiler");
    EXPECT_EQ(Level().m_dTimeLeft, 7.25);
    EXPECT_STREQ(Level().m_szName, ExperimentName(0).c_str());
}

// An index past the lab's records has no stored experiment to show: the player's stays.
TEST_F(LevelDoneTest, WithoutTheRecordTheToggleKeepsThePlayersSolution) {
    CWorldContentRecord* current = Lab().m_pCurrent;
    Controller().m_nLevelID = kExperiments;
    Dialog()->OnNotify(CDlgLevelDone::kToggleSolutionID, kNotifyClick);
    EXPECT_EQ(Level().m_bOwnSolution, 0u);
    EXPECT_STREQ(ToggleButton()->m_sName.GetText(), kScriptLabel);
    EXPECT_EQ(Lab().m_pCurrent, current);
    EXPECT_STREQ(Level().m_szName, ExperimentName(0).c_str());
}

TEST_F(LevelDoneTest, BackToTheBoardRunsTheMachineAgainFromItsStart) {
    Game().m_fSceneClock = 42.0;
    Dialog()->OnNotify(CDlgLevelDone::kBackToBoardID, kNotifyClick);
    EXPECT_EQ(Level().m_bRunning, 1u);
    EXPECT_EQ(Game().m_fSceneClock, 0.0);
    EXPECT_EQ(Level().bCompleted, 0u);
    EXPECT_FALSE(Shown(Dialog()));
}

// The rerun solves again: the dialog comes back, and nothing more is scored.
TEST_F(LevelDoneTest, ASecondSolveInTheRerunShowsTheDialogAndScoresNothing) {
    Controller().m_nScore = 160;
    Lab().m_nBestScore = 160;
    Dialog()->OnNotify(CDlgLevelDone::kBackToBoardID, kNotifyClick);
    ASSERT_FALSE(Shown(Dialog()));
    ASSERT_NE(GoalBall(), nullptr);
    ASSERT_EQ(Level().m_nGoalsNeeded, 1u);
    EXPECT_EQ(Level().GoalReached(GoalBall(), 0), 1u);
    EXPECT_EQ(Level().bCompleted, 1u);
    EXPECT_TRUE(Shown(Dialog()));
    EXPECT_EQ(Controller().m_nScore, 160);
    EXPECT_EQ(Lab().m_nBestScore, 160u);
    EXPECT_EQ(Level().m_nLevelCompletedTries, 2u);
}

class ExitQuestionTest : public LevelDoneTest {
protected:
    // The quit button pressed: the question's box on the dialog.
    CWnd* Ask() {
        Dialog()->OnNotify(CDlgLevelDone::kQuitID, kNotifyClick);
        CWnd* box = Dialog()->GetChildByID(CDlgLevelDone::s_nExitQuestionID);
        EXPECT_NE(CDlgLevelDone::s_nExitQuestionID, 0);
        EXPECT_EQ(Game().m_pDesktop->m_nMessageBoxID, CDlgLevelDone::s_nExitQuestionID);
        return box;
    }
};

TEST_F(ExitQuestionTest, AsksWithYesAndNoOnTheDialog) {
    CWnd* box = Ask();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Shown(box));
    EXPECT_NE(box->GetChildByID(kAnswerYes), nullptr);
    EXPECT_NE(box->GetChildByID(kAnswerNo), nullptr);
    EXPECT_EQ(box->GetChildByID(kAnswerOK), nullptr);
}

TEST_F(ExitQuestionTest, NoLeavesTheDialogOpen) {
    CWnd* box = Ask();
    ASSERT_NE(box, nullptr);
    m_driver.ClickWindow(box->GetChildByID(kAnswerNo));
    EXPECT_TRUE(Shown(Dialog()));
    EXPECT_EQ(Controller().m_bStartScreen, 0);
}

TEST_F(ExitQuestionTest, YesHidesTheDialogAndShowsTheStartScreen) {
    CWnd* box = Ask();
    ASSERT_NE(box, nullptr);
    m_driver.ClickWindow(box->GetChildByID(kAnswerYes));
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_EQ(Controller().m_bStartScreen, 1);
}

// The box takes the next ID after the script's children: the remark's, which has no action.
TEST_F(ExitQuestionTest, TheAnswerUnderTheRemarksIDRunsNoButton) {
    ASSERT_NE(Ask(), nullptr);
    EXPECT_EQ(CDlgLevelDone::s_nExitQuestionID, 4);
    RemoveLabFile();
    Dialog()->OnNotify(4, static_cast<int>(kAnswerMark | kAnswerNo));
    EXPECT_FALSE(FileExists(CareerLabFile()));
    EXPECT_TRUE(Shown(Dialog()));
}

TEST_F(ExitQuestionTest, AnotherBoxsAnswerDoesNothing) {
    ASSERT_NE(Ask(), nullptr);
    const int other = CDlgLevelDone::s_nExitQuestionID + 10;
    Dialog()->OnNotify(other, kAnswer);
    EXPECT_TRUE(Shown(Dialog()));
    EXPECT_EQ(Controller().m_bStartScreen, 0);
}

}  // namespace

}  // namespace dlg_level_done_test
