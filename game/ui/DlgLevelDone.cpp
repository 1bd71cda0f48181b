#include "game/ui/DlgLevelDone.h"

#include <cstdint>
#include <numbers>

#include "engine/core/DynString.h"
#include "engine/gui/AnswerFlags.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/BoardControls.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/Captions.h"
#include "game/ui/WndDesktop.h"

int CDlgLevelDone::s_nExitQuestionID = 0;

namespace {

// The lever's angles: leant over while the machine runs, upright while it stands.
constexpr float kLeverRunning = -std::numbers::pi_v<float> / 2.0f;
constexpr float kLeverStopped = 0.0f;

void BackToBoard(CGame& app, RODAGame& controller, RODALevel& level) {
    controller.m_bReplay = 1;
    // The run stopped brings the stored start back; the second toggle runs it again from there.
    if (level.m_bRunning)
        level.StartStop();
    level.StartStop();
    SetStartStopLever(controller, kLeverRunning);
    app.m_fSceneClock = 0.0;
    // The rerun may solve again and bring the dialog back.
    level.bCompleted = 0;
}

void AskToExit(CGame& app, RODAGame& controller, CWnd* dialog) {
    controller.m_nQuestionCode = CDlgLevelDone::kExitQuestion;
    const CDynString text(TextOf(controller.m_StringTable, "want_to_exit_q"), 0);
    const CDynString caption(TextOf(controller.m_StringTable, "exit_q"), 0);
    const int id = app.ShowMessageBox(text, caption, dialog, kAnswerYes | kAnswerNo);
    if (app.m_pDesktop)
        app.m_pDesktop->m_nMessageBoxID = id;
    CDlgLevelDone::s_nExitQuestionID = id;
}

// The lab's stored experiment and the player's own solution in turn; the button names what the
// next press shows.
void ToggleSolution(RODAGame& controller, RODALevel& level, CWnd* button) {
    if (level.m_bRunning)
        level.StartStop();
    SetStartStopLever(controller, kLeverStopped);
    if (!level.m_bOwnSolution) {
        CWorldContentRecord* record = controller.m_pLab ? controller.m_pLab->GetRecord(controller.m_nLevelID) : nullptr;
        // Without the record there is nothing to show: the player's solution stays.
        if (!record)
            return;
        level.LoadCurrent(record);
        if (button)
            button->SetName(CDynString("Own_solution", 0));
        level.m_bOwnSolution = 1;
    } else {
        // The restore would set the clock's time back to the stored one.
        const double timeLeft = level.m_dTimeLeft;
        level.Restore(level.m_pSnapshotFirstRun);
        level.m_dTimeLeft = timeLeft;
        if (button)
            button->SetName(CDynString("Spoiler", 0));
        level.m_bOwnSolution = 0;
    }
    level.HideEditorMarkers();
}

}  // namespace

void CDlgLevelDone::OnNotify(int childId, int code) {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    RODAGame* controller = app ? app->m_pController : nullptr;
    if (!controller)
        return;
    RODALevel* level = controller->m_pLevel;
    const bool button = code >= 0 && (childId == kContinueID || childId == kBackToBoardID || childId == kQuitID ||
                                      childId == kToggleSolutionID);
    if (button)
        controller->SaveGameLab();
    if (button && childId == kContinueID) {
        Hide();
        controller->GameLevelDoneContinue();
    } else if (button && childId == kBackToBoardID && level) {
        BackToBoard(*app, *controller, *level);
        Hide();
    } else if (button && childId == kQuitID) {
        AskToExit(*app, *controller, this);
    } else if (button && childId == kToggleSolutionID && level) {
        ToggleSolution(*controller, *level, GetChildByID(kToggleSolutionID));
    }
    const uint32_t answer = static_cast<uint32_t>(code) & ~kAnswerMark;
    if (childId == s_nExitQuestionID && controller->m_nQuestionCode == kExitQuestion &&
        (answer == kAnswerOK || answer == kAnswerYes)) {
        Hide();
        controller->StartScreen();
    }
}
