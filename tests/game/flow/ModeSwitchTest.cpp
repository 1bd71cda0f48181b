// Switching between the editor and game mode: the button board, the mode switch and the
// counters, the editor's build kept on the way to the game and brought back to the editor, the
// message for an experiment without goals; and the button board's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/Captions.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/game/flow/StartStopFixture.h"
#include "tests/support/TestElements.h"

namespace mode_switch_test {

namespace {

using namespace test_elements;

constexpr float kPi = std::numbers::pi_v<float>;
// Above 2^31: a signed reading would make it negative.
constexpr uint32_t kLongTimeLimit = 3000000000u;
constexpr double kNow = 7.25;

struct SwitchCase {
    const char* name;
    // Switches made from the editor: 1 to the game, 2 there and back.
    int switches;
    int32_t modeGame;
    float boardRate;
    const char* shownGroup;
    float switchValue;
    float leverRate;
    float countersTargetY;

    friend void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }
};

const SwitchCase kSwitchCases[] = {
    {"ToGame", 1, 1, 7.5f, kGameButtonsNode, 1.0f, -10.0f, 0.0f},
    {"ToEditor", 2, 0, -7.5f, kEditorButtonsNode, 0.0f, 10.0f, -1.0f},
};

class SwitchTest : public StartStopTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void SetUp() override {
        StartStopTest::SetUp();
        if (HasFatalFailure())
            return;
        // The second post is the player's to place: the game gives it back to the level bar.
        Load(LinkedExperiment(true));
        Controller().GameMode = 0;
        Controller().m_bModeGame = 0;
        Level().m_nTimeLimit = kLongTimeLimit;
        Level().m_nLevelCompletedTries = 2;
        Level().bCompleted = 1;
        Group(kEditorButtonsNode)->SetVisible(0);
        Group(kGameButtonsNode)->SetVisible(0);
        m_game->m_fTotalStepTime = kNow;
    }
};

TEST_P(SwitchTest, TurnsTheBoardSetsTheSwitchAndTheCounters) {
    const SwitchCase& c = GetParam();
    RODAGame& controller = Controller();
    for (int i = 0; i < c.switches; ++i)
        controller.SwitchEditorGame();

    EXPECT_EQ(controller.m_bModeGame, c.modeGame);
    EXPECT_EQ(Board()->m_vAngularVelocity.x, c.boardRate);
    EXPECT_EQ(Group(c.shownGroup)->m_bVisible, 1);
    EXPECT_EQ(controller.m_pMOSwitchEditorGame->m_fValF, c.switchValue);
    EXPECT_EQ(ModeLever()->m_vAngularVelocity.z, c.leverRate);
    EXPECT_EQ(controller.m_pMOScoreLevel->m_vTargetRel.y, c.countersTargetY);
    EXPECT_EQ(controller.m_pMOScoreLevelBonus->m_vTargetRel.y, c.countersTargetY);
    EXPECT_EQ(controller.m_nElementsPlaced, static_cast<int32_t>(Level().CountPlayableElements()));
    EXPECT_EQ(controller.m_pMOContextMenu->m_bVisible, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchTest, ::testing::ValuesIn(kSwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

// The game starts from the editor's build with the player's elements in the level bar, the
// locked ones fixed, the markers hidden, the full time and nothing solved yet.
TEST_F(StartStopTest, TheGameKeepsTheEditorsBuildAndPlaysItAsThePlayerStartsIt) {
    LoadSnapped(LinkedExperiment(true));
    Controller().m_bModeGame = 0;
    Level().m_nTimeLimit = kLongTimeLimit;
    Level().m_nLevelCompletedTries = 2;
    Level().bCompleted = 1;
    Level().m_pLevelBar->m_vPosRel.y = 0.5f;
    Controller().m_pCounters[RODAGame::kElementCount]->SetVisible(1);
    m_game->m_fTotalStepTime = kNow;
    const std::string built = StoredScript();
    const size_t placed = ChildrenOf(Level().m_pElements).size();

    Controller().SwitchEditorGame();

    EXPECT_EQ(ScriptOf(Level().m_pSnapshotLoaded), built);
    EXPECT_EQ(ChildrenOf(Level().m_pElements).size(), placed - 1);
    EXPECT_EQ(Level().m_dTimeLeft, 3000000000.0);
    EXPECT_EQ(ElementAt(Level(), kPostA)->m_nFixed, 1);
    for (const M3DOMObject* element : ChildrenOf(Level().m_pElements)) {
        if (element->m_nTypeID == kGoalZoneType) {
            EXPECT_EQ(element->m_bVisible, 0) << element->m_szName;
        }
    }
    EXPECT_FLOAT_EQ(Level().m_pLevelBar->m_vPosRel.y, 2.2f);
    EXPECT_FLOAT_EQ(Level().m_pLevelBar->m_vTargetRel.y, 2.2f);
    EXPECT_EQ(Controller().m_pCounters[RODAGame::kElementCount]->m_bShown, 0);
    EXPECT_EQ(Level().m_nLevelCompletedTries, 0u);
    EXPECT_EQ(Level().bCompleted, 0u);
    EXPECT_EQ(Controller().m_dLastInput, kNow);
    EXPECT_EQ(Controller().m_dLastStateChange, kNow);
}

// Back in the editor the build is what the editor left, the player's elements on the board again.
TEST_F(StartStopTest, TheEditorGetsItsBuildBack) {
    LoadSnapped(LinkedExperiment(true));
    Controller().m_bModeGame = 0;
    const std::string built = StoredScript();
    Controller().SwitchEditorGame();
    ASSERT_EQ(Controller().m_bModeGame, 1);

    Controller().SwitchEditorGame();

    EXPECT_EQ(Controller().m_bModeGame, 0);
    EXPECT_EQ(StoredScript(), built);
    EXPECT_EQ(ChildrenOf(Level().m_pElements).size(), static_cast<size_t>(kLinkedElementCount));
}

struct GoalCase {
    const char* name;
    bool withGoal;
    size_t messages;

    friend void PrintTo(const GoalCase& c, std::ostream* out) { *out << c.name; }
};

class NoGoalTest : public StartStopTest, public ::testing::WithParamInterface<GoalCase> {};

// An experiment without goals still switches, and says so once: switching again does not
// repeat the newest message.
TEST_P(NoGoalTest, SwitchesAndSaysSoOnce) {
    ExperimentText experiment;
    experiment.name = "Goals";
    experiment.elements = ElementText(kPlank, {"POSREL 0, 2, 0"});
    if (GetParam().withGoal)
        experiment.elements += ElementText(kGoalZone, {"POSREL 2, -1, 0"});
    Load(experiment);
    Controller().m_bModeGame = 0;
    const std::string noGoal = TextOf(Controller().m_StringTable, "no_goal_defined");

    for (int i = 0; i < 3; ++i)
        Controller().SwitchEditorGame();

    EXPECT_EQ(Controller().m_bModeGame, 1);
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(static_cast<size_t>(std::count(messages.begin(), messages.end(), noGoal)), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Goals, NoGoalTest,
                         ::testing::Values(GoalCase{"NoGoal", false, 1}, GoalCase{"WithGoal", true, 0}),
                         [](const ::testing::TestParamInfo<GoalCase>& info) { return info.param.name; });

// While the run goes the mode stays, and neither the board nor the switch moves.
TEST_F(StartStopTest, NothingSwitchesWhileTheRunGoes) {
    Load(LinkedExperiment(true));
    Controller().m_bModeGame = 0;
    Controller().StartStopSimulation();
    ASSERT_EQ(Level().m_bRunning, 1u);
    const std::string running = StoredScript();

    Controller().SwitchEditorGame();

    EXPECT_EQ(Controller().m_bModeGame, 0);
    EXPECT_EQ(Level().m_bRunning, 1u);
    EXPECT_EQ(Board()->m_vAngularVelocity.x, 0.0f);
    EXPECT_EQ(Controller().m_pMOSwitchEditorGame->m_fValF, 0.0f);
    EXPECT_EQ(StoredScript(), running);
}

// A build the level cannot store would be lost on the way back: the mode stays the editor's.
TEST_F(StartStopTest, ABuildThatCannotBeKeptStaysInTheEditor) {
    Controller().m_bModeGame = 0;
    const size_t logged = LogTextFrom(0).size();

    OnAnUnfilledLevel(&RODAGame::SwitchEditorGame);

    EXPECT_EQ(Controller().m_bModeGame, 0);
    EXPECT_EQ(Board()->m_vAngularVelocity.x, 0.0f);
    EXPECT_EQ(Controller().m_pMOSwitchEditorGame->m_fValF, 0.0f);
    EXPECT_NE(LogTextFrom(logged).find("the mode stays"), std::string::npos);
}

// The button's place with the board turned by angle about x, worked out here.
CVector3 TurnedAbout(const CVector3& board, const CVector3& rel, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return CVector3(board.x + rel.x, board.y + rel.y * c - rel.z * s, board.z + rel.y * s + rel.z * c);
}

struct BoardCase {
    const char* name;
    float rate;
    float angle;
    float endAngle;
    float endRate;
    int32_t editorShown;
    int32_t gameShown;

    friend void PrintTo(const BoardCase& c, std::ostream* out) { *out << c.name; }
};

const BoardCase kBoardCases[] = {
    {"UpPastTheGameFace", 7.5f, 3.3f, kPi, 0.0f, 0, 1},
    {"UpOnTheWay", 7.5f, 1.0f, 1.0f, 7.5f, 1, 1},
    {"DownPastTheEditorFace", -7.5f, -0.2f, 0.0f, 0.0f, 1, 0},
    {"DownOnTheWay", -7.5f, 2.0f, 2.0f, -7.5f, 1, 1},
    {"Resting", 0.0f, 3.5f, 3.5f, 0.0f, 1, 1},
};

class BoardTest : public StartStopTest, public ::testing::WithParamInterface<BoardCase> {};

// The board stops on the face it turned to and hides the other face's buttons; every button
// takes the board's angle and stands where its relative place turned by that angle puts it.
TEST_P(BoardTest, StopsOnItsFaceAndTurnsTheButtons) {
    const BoardCase& c = GetParam();
    M3DOMObject* board = Board();
    board->m_vPos = CVector3(3.86f, -2.85f, 0.32f);
    board->m_vRot.x = c.angle;
    board->m_vAngularVelocity.x = c.rate;

    Controller().UpdateButtonBoard();

    EXPECT_EQ(board->m_vRot.x, c.endAngle);
    EXPECT_EQ(board->m_vAngularVelocity.x, c.endRate);
    EXPECT_EQ(Group(kEditorButtonsNode)->m_bVisible, c.editorShown);
    EXPECT_EQ(Group(kGameButtonsNode)->m_bVisible, c.gameShown);
    for (const char* group : {kEditorButtonsNode, kGameButtonsNode}) {
        for (const M3DOMObject* button : ChildrenOf(Group(group))) {
            const CVector3 expected = TurnedAbout(board->m_vPos, button->m_vPosRel, c.endAngle);
            EXPECT_EQ(button->m_vRot.x, c.endAngle) << button->m_szName;
            EXPECT_NEAR(button->m_vPos.x, expected.x, 1e-5f) << button->m_szName;
            EXPECT_NEAR(button->m_vPos.y, expected.y, 1e-5f) << button->m_szName;
            EXPECT_NEAR(button->m_vPos.z, expected.z, 1e-5f) << button->m_szName;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, BoardTest, ::testing::ValuesIn(kBoardCases),
                         [](const ::testing::TestParamInfo<BoardCase>& info) { return info.param.name; });

// Half a turn each way through the application's fixed steps: the board comes to rest exactly
// on each face, within the steps the turn takes.
TEST_F(StartStopTest, TheBoardTurnsHalfATurnEachWayAndRestsOnItsFaces) {
    Controller().m_bStartScreen = 0;
    M3DOMObject* board = Board();
    const int halfTurnSteps = static_cast<int>(std::ceil(kPi / 7.5 / kFixedSubStep)) + 1;
    struct Leg {
        float rate;
        float face;
        const char* hidden;
    };
    for (const Leg leg : {Leg{7.5f, kPi, kEditorButtonsNode}, Leg{-7.5f, 0.0f, kGameButtonsNode}}) {
        Group(kEditorButtonsNode)->SetVisible(1);
        Group(kGameButtonsNode)->SetVisible(1);
        board->m_vAngularVelocity.x = leg.rate;
        int steps = 0;
        while (board->m_vAngularVelocity.x != 0.0f && steps <= halfTurnSteps) {
            RunSubSteps(m_game.get(), 1);
            Controller().UpdateButtonBoard();
            ++steps;
        }
        EXPECT_LE(steps, halfTurnSteps) << leg.face;
        EXPECT_EQ(board->m_vRot.x, leg.face);
        EXPECT_EQ(Group(leg.hidden)->m_bVisible, 0) << leg.face;
    }
}

}  // namespace

}  // namespace mode_switch_test
