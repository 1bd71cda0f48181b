// The questions the controller asks before it acts: the names typed into the input box for a
// rename or a save, the save asked for first when the experiment has changed, and what each
// answer to the pending action does.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/core/DynString.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/BoardControls.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/WndDesktop.h"

namespace {

// The pending actions the answers run.
constexpr int32_t kAnsweredActions[] = {
    RODAGame::kLoadChosen,
    RODAGame::kNewExperiment,
    RODAGame::kLeaveForStartScreen,
    RODAGame::kLeaveGameForStartScreen,
    RODAGame::kExperimentList,
    RODAGame::kDeleteExperiment,
    RODAGame::kAskLeave,
    RODAGame::kAskLeaveGame,
    RODAGame::kClearExperiment,
};

// The input box of the question on the desktop, its ID kept there for the answer.
void AskForName(RODAGame& game, const char* caption, const char* prompt, const char* initial, uint32_t buttons) {
    // Without a game or a desktop no box appears, but the caller has already set the question mode
    // and code.
    CGame* app = game.m_pGame;
    if (!app || !app->m_pDesktop)
        return;
    // Caption and prompt are string-table keys, turned into text here; the typed name lands in
    // m_sInputText.
    const CDynString captionText(TextOf(game.m_StringTable, caption), 0);
    const CDynString promptText(TextOf(game.m_StringTable, prompt), 0);
    app->m_pDesktop->m_nInputBoxID =
        app->ShowInputBox(captionText, promptText, &game.m_sInputText, RODAGame::kInputFieldLength, app->m_pDesktop,
                          buttons, CDynString(initial, 0), CDynString(RODAGame::kNameCharacters, 0));
}

// Does nothing when there is no game or no level-choice dialog.
void HideExperimentChoice(const RODAGame& game) {
    if (CDlgChooseLevel* dialog = game.m_pGame ? game.m_pGame->m_pChooseLevel : nullptr)
        dialog->Hide();
}

}  // namespace

void RODAGame::RenameExperiment(CWorldContentRecord* record) {
    // A null record leaves every question field as it was.
    if (!record)
        return;
    m_pExperimentToRename = record;
    // Mode 2 goes with m_pExperimentToRename, which the answer needs; the box starts with the
    // record's current name.
    m_nQuestionMode = 2;
    m_nQuestionCode = 0;
    AskForName(*this, "rename", "new_experiment_name_q", record->m_szName, kRenameButtons);
}

void RODAGame::RenameLab(const char* name) {
    // Mode 3 keeps no lab pointer, only the given name as the box's starting text.
    m_nQuestionMode = 3;
    m_nQuestionCode = 0;
    AskForName(*this, "rename", "new_lab_name_q", name, kRenameButtons);
}

void RODAGame::SaveExperimentAs(int action) {
    // Mode 0 with the action as the code lets AnswerPendingAction resume that action once the save
    // question is answered; with no level the box starts empty.
    m_nQuestionMode = 0;
    m_nQuestionCode = action;
    AskForName(*this, "save_experiment_as", "want_to_save_experiment_as_q", m_pLevel ? m_pLevel->m_szName : "",
               kSaveAsButtons);
}

// Returns 1 only when a save question was raised instead of acting, and 0 otherwise; without a
// level or a lab nothing runs.
int RODAGame::RunPendingAction(int action) {
    // Nothing stays offered for an element or a link of the experiment being left.
    HideNode(m_pMOContextMenu);
    m_pMOHitLast = nullptr;
    m_pMenuLink = nullptr;
    if (!m_pLevel || !m_pLab)
        return 0;
    // A changed experiment defers every action, even ones the switch below ignores, to the save
    // question.
    if (m_pLevel->bChanged) {
        SaveExperimentAs(action);
        return 1;
    }
    switch (action) {
    case kLoadChosen:
        m_pLevel->LoadCurrent(m_pLab->GetRecord(m_nChosenExperiment));
        break;
    case kNewExperiment:
        CancelFuzeAndHeld();
        m_pLevel->New();
        break;
    case kLeaveForStartScreen:
    case kLeaveGameForStartScreen:
        StartScreen();
        break;
    case kExperimentList:
        ShowExperimentSelection();
        break;
    default:
        break;
    }
    return 0;
}

// Returns 0 for a question code outside kAnsweredActions, so the caller can handle that answer
// itself, and 1 for each listed code whatever the answer.
int RODAGame::AnswerPendingAction(int yes) {
    if (std::find(std::begin(kAnsweredActions), std::end(kAnsweredActions), m_nQuestionCode) ==
        std::end(kAnsweredActions))
        return 0;
    // Without an experiment there is nothing to act on; the question stays.
    if (!m_pLevel || !m_pLab || !m_pGame)
        return 1;
    RODALevel& level = *m_pLevel;
    switch (m_nQuestionCode) {
    case kLoadChosen:
        // Yes saves, loads through the game, then hides the dialog; no hides it first and loads
        // through the level without saving.
        if (yes) {
            level.Save();
            m_pGame->LoadCurrentLevel(m_pLab->GetRecord(m_nChosenExperiment));
            HideExperimentChoice(*this);
        } else {
            HideExperimentChoice(*this);
            level.LoadCurrent(m_pLab->GetRecord(m_nChosenExperiment));
        }
        return 1;
    case kNewExperiment:
        if (yes)
            level.Save();
        else
            HideExperimentChoice(*this);
        CancelFuzeAndHeld();
        level.New();
        return 1;
    case kLeaveForStartScreen:
    case kLeaveGameForStartScreen:
        // Only leaving game mode restores the loaded snapshot before saving; answering no restores
        // nothing.
        if (yes && m_nQuestionCode == kLeaveGameForStartScreen) {
            // The editor's build that game mode set aside is what gets saved.
            level.Restore(level.m_pSnapshotLoaded);
            level.RefreshLockFlags();
        }
        if (yes)
            level.Save();
        else
            HideExperimentChoice(*this);
        StartScreen();
        return 1;
    case kExperimentList:
        // Declining on a new experiment deletes it from the lab and refills the list before the
        // choice is shown.
        if (yes) {
            level.Save();
        } else if (level.m_bNewExperiment) {
            DeleteExperiment(m_pLab->m_pCurrent);
            FillExperimentList();
        }
        ShowExperimentSelection();
        return 1;
    case kDeleteExperiment:
        if (yes)
            DeleteChosenExperiment();
        return 1;
    case kAskLeave:
        // If the level has changed, RunPendingAction raises the save question, and that answer
        // comes back here with the leave action as the code.
        if (yes)
            RunPendingAction(kLeaveForStartScreen);
        return 1;
    case kAskLeaveGame:
        if (yes)
            RunPendingAction(kLeaveGameForStartScreen);
        return 1;
    case kClearExperiment:
        if (yes) {
            // Marked changed before clearing, so the next action asks to save.
            level.bChanged = 1;
            level.Clear();
        }
        return 1;
    default:
        return 0;
    }
}

void RODAGame::DeleteChosenExperiment() {
    // Takes m_pExperimentToDelete and clears it before anything else; a record not found in the
    // lab stops here.
    CWorldContentRecord* record = m_pExperimentToDelete;
    m_pExperimentToDelete = nullptr;
    const int index = m_pLab->IndexOf(record);
    if (index < 0)
        return;
    DeleteExperiment(record);
    FillExperimentList();
    // Selects the record before the deleted one: deleting index 3 selects index 2, and deleting
    // index 0 selects the new first record.
    SelectInExperimentList(m_pLab->GetRecord(index > 0 ? index - 1 : 0));
    m_pLab->m_pCurrent = nullptr;
}
