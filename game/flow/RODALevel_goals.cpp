// The goal test: every goal or target an element reaches is counted once a run; a failure ends
// the run's chance, and the last goal solves the experiment, with the career's score, rating,
// level-done dialog and the next experiment opened.
#include <cstdint>
#include <cstring>

#include "engine/core/DynString.h"
#include "engine/core/Random.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/DlgLevelDone.h"

namespace {

constexpr uint8_t kGoalOfFailure = 2;
// The career lab's labs carry this in their creator tag; they may show the bonus bird.
constexpr char kBonusBirdTag[] = "TOLP";
// The level-done dialog's children: the solution's source and the closing words.
constexpr int kSolutionSourceChild = 5;
constexpr int kClosingWordsChild = 4;
constexpr const char* kClosingWords[] = {"level_done_0", "level_done_1", "level_done_2"};
constexpr int kClosingWordsCount = static_cast<int>(sizeof kClosingWords / sizeof kClosingWords[0]);
// The rating runs from 4 (solved at once) down to 0 (at the end of the time).
constexpr uint32_t kBestRating = 4;
constexpr uint32_t kRatingSteps = 5;

// The lab's creator tag holds the word; the tag comes from a file and may lack its zero.
bool CreatorTagHolds(const RODAGame& game, const char* word) {
    char tag[RODAGame::kPlayerNameSize + 1] = {};
    memcpy(tag, game.m_szLabHeader, RODAGame::kPlayerNameSize);
    return strstr(tag, word) != nullptr;
}

// The seconds left, whole, kept within what the record's field holds.
uint32_t WholeSecondsLeft(double timeLeft) {
    if (!(timeLeft > 0.0))
        return 0;
    if (timeLeft >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(timeLeft);
}

void NameChild(CWnd* dialog, int id, const char* name) {
    // A child the dialog's script does not give is left out.
    CWnd* child = dialog->GetChildByID(id);
    if (!child)
        return;
    CDynString text;
    text = name;
    child->SetName(text);
}

void ShowLevelDone(RODALevel& level, CDlgLevelDone* dialog) {
    if (level.m_nLevelCompletedTries == 0)
        level.m_bOwnSolution = 0;
    if (!dialog)
        return;
    dialog->Show();
    NameChild(dialog, kSolutionSourceChild, level.m_bOwnSolution ? "Own_solution" : "Spoiler");
    NameChild(dialog, kClosingWordsChild, kClosingWords[NextRandomNumber() % kClosingWordsCount]);
    dialog->FocusFirst();
}

// The first solve of a career experiment: the score, the rating's comment, the best score and
// the next experiment opened.
void ScoreFirstSolve(RODALevel& level, RODAGame& game) {
    game.m_nScore = static_cast<int32_t>(static_cast<uint32_t>(game.m_nScore) + level.m_nBonus + level.m_nTime);
    if (level.m_nTimeLimit > 0) {
        // Seconds left equal to the limit wrap the rating past 4: no comment then.
        const uint32_t share = static_cast<uint32_t>(static_cast<uint64_t>(level.m_nTime) * kRatingSteps /
                                                     level.m_nTimeLimit);
        game.PlayResultSound(static_cast<int>(kBestRating - share));
    }
    CWorldContent* lab = game.m_pLab;
    if (lab && static_cast<uint32_t>(game.m_nScore) > lab->m_nBestScore)
        lab->m_nBestScore = static_cast<uint32_t>(game.m_nScore);
    const CWorldContentRecord* next = lab ? lab->GetRecord(game.m_nLevelID + 1) : nullptr;
    game.m_bNextAlreadyOpen = game.m_bNewGame == 0 && next && next->m_nType != 0 ? 1 : 0;
    const int current = lab && lab->m_pCurrent ? lab->IndexOf(lab->m_pCurrent) : -1;
    if (current >= 0) {
        if (CWorldContentRecord* after = lab->GetRecord(current + 1))
            after->SetType(1);
    }
    level.m_bOwnSolution = 0;
}

void Solve(RODALevel& level, RODAGame& game) {
    const bool career = game.GameMode == 1;
    if (!career)
        Show(game.m_pMessageList, TextOf(game.m_StringTable, "task_solved"));
    level.bCompleted = 1;
    level.m_nBonus = level.UnusedElementsBonus();
    if (!career) {
        ++level.m_nLevelCompletedTries;
        return;
    }
    CGame* app = game.m_pGame;
    if (app && CreatorTagHolds(game, kBonusBirdTag) && level.m_bBonusBirdPresent && !app->m_bBonusBirdShown) {
        Show(game.m_pMessageList, TextOf(game.m_StringTable, "bonus_bird_activated"));
        app->m_bBonusBirdShown = 1;
    }
    ShowLevelDone(level, app ? app->m_pLevelDone : nullptr);
    level.m_nTime = WholeSecondsLeft(level.m_dTimeLeft);
    if (level.m_nLevelCompletedTries == 0)
        ScoreFirstSolve(level, game);
    ++level.m_nLevelCompletedTries;
}

}  // namespace

uint32_t RODALevel::GoalReached(M3DOMObject* element, int viaTarget) {
    if (bCompleted || !element)
        return 0;
    uint32_t counted = 0;
    if (!viaTarget && !element->m_bGoalReached) {
        if (element->m_nGoal == kGoalToReach) {
            element->m_bGoalReached = 1;
            ++m_nGoalsReached;
            counted = 1;
        } else if (element->m_nGoal == kGoalOfFailure) {
            element->m_bGoalReached = 1;
            ++m_nFailures;
            if (m_pGame)
                Show(m_pGame->m_pMessageList, TextOf(m_pGame->m_StringTable, "task_failed"));
        }
    }
    const M3DOMObject* target = element->m_pTarget;
    if (viaTarget && target && !element->m_bTargetReached) {
        element->m_bTargetReached = 1;
        // A zone of failure as the target fails the run without a word.
        if (target->m_nTypeID == element_type::kGoalZone && target->m_nGoal == kGoalOfFailure)
            ++m_nFailures;
        else
            ++m_nGoalsReached;
        counted = 1;
    }
    if (m_nFailures != 0 || !counted || m_nGoalsReached != m_nGoalsNeeded || !m_pGame)
        return counted;
    Solve(*this, *m_pGame);
    return counted;
}
