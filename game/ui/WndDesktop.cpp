/*
 * Handles the desktop window's input and its children's notifications. A button release or a key
 * press ends the certificate screen and sets up the next level, and pointer movement takes the
 * focus. OnNotify passes a file dialog's result to the experiment export or import, and a message
 * box's answer to the controller's question handling. Yes to an overwrite question first saves the
 * level under the typed name.
 */
#include "game/ui/WndDesktop.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/InputEvent.h"
#include "engine/gui/AnswerFlags.h"
#include "game/app/Game.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/DlgInputBox.h"

namespace {

// The application appends the file dialog with this ID.
constexpr int kFileDialogID = 9;
// Input event types, and the controller mode value of the certificate screen.
constexpr int32_t kKeyDown = 0;
constexpr int32_t kButtonUp = 4;
constexpr int32_t kMoveX = 6;
constexpr int32_t kMoveY = 7;
constexpr int32_t kCertificateMode = 3;

CGame* AppOf(CBaseGame* game) {
    return dynamic_cast<CGame*>(game);
}

RODAGame* ControllerOf(CBaseGame* game) {
    CGame* app = AppOf(game);
    return app ? app->m_pController : nullptr;
}

}  // namespace

void CWndDesktop::DismissCertificate() {
    RODAGame* controller = ControllerOf(m_pGame);
    // Acts only in certificate mode; the mode returns to 0 before the next level is set up.
    if (!controller || controller->nMode != kCertificateMode)
        return;
    controller->nMode = 0;
    controller->InitNextLevel();
}

void CWndDesktop::OnMouse(CInputEvent* event) {
    if (!event)
        return;
    if (event->m_nType == kButtonUp)
        DismissCertificate();
    else if ((event->m_nType == kMoveX || event->m_nType == kMoveY) && g_pFocusWindow != this)
        g_pFocusWindow = this;
}

void CWndDesktop::OnKey(CInputEvent* event) {
    if (event && event->m_nType == kKeyDown)
        DismissCertificate();
}

void CWndDesktop::OnNotify(int childId, int code) {
    // A negative code from the file dialog takes no file and goes on to the message box checks.
    if (code >= 0 && childId == kFileDialogID) {
        TakeChosenFile();
        return;
    }
    if (childId == 0 || childId != m_nMessageBoxID)
        return;
    RODAGame* controller = ControllerOf(m_pGame);
    if (!controller)
        return;
    // The answer without the mark bits, so that it compares equal to the plain answer values.
    const uint32_t answer = static_cast<uint32_t>(code) & ~kAnswerMark;
    // A pending lab deletion takes any answer, ahead of the start screen and overwrite cases.
    if (controller->m_nQuestionCode == RODAGame::kDeleteLabQuestion) {
        AnswerLabDeletion(*controller, answer);
        return;
    }
    switch (answer) {
    case kAnswerYes:
        if (controller->m_bStartScreen) {
            controller->StartScreen();
            return;
        }
        if (controller->m_nQuestionMode == CDlgInputBox::kOverwriteQuestion)
            OverwriteWithTypedName(*controller);
        controller->OnQuestionAnswer(1);
        return;
    case kAnswerNo:
        controller->nMode = 0;
        // No always clears the mode. Off the start screen, an overwrite question is dropped
        // without an answer and any other question is answered with 0.
        if (controller->m_bStartScreen)
            return;
        if (controller->m_nQuestionMode == CDlgInputBox::kOverwriteQuestion)
            controller->m_nQuestionMode = 0;
        else
            controller->OnQuestionAnswer(0);
        return;
    case kAnswerCancel:
        controller->nMode = 0;
        return;
    default:
        return;
    }
}

// Only yes answers the deletion; answer values other than yes, no and cancel leave the question
// code set.
void CWndDesktop::AnswerLabDeletion(RODAGame& controller, uint32_t answer) {
    if (answer == kAnswerYes)
        controller.OnQuestionAnswer(1);
    // Answered once: a later question on the start screen is no deletion.
    if (answer == kAnswerYes || answer == kAnswerNo || answer == kAnswerCancel)
        controller.m_nQuestionCode = 0;
}

void CWndDesktop::TakeChosenFile() {
    CGame* app = AppOf(m_pGame);
    auto* dialog = dynamic_cast<CDlgFileOpen*>(GetChildByID(kFileDialogID));
    if (!app || !app->m_pController || !dialog)
        return;
    RODAGame& controller = *app->m_pController;
    // A zero flag exports the experiment to the chosen path and any other value imports from it;
    // both use the script key.
    if (controller.m_bImportExperiment == 0)
        controller.ExportExperiment(dialog->GetChosenPath(), kScriptKey);
    else
        controller.ImportExperiment(dialog->GetChosenPath(), kScriptKey);
    // Cut to the buffer, always terminated.
    snprintf(app->m_szIEPath, sizeof app->m_szIEPath, "%s", dialog->GetDirectory());
}

void CWndDesktop::OverwriteWithTypedName(RODAGame& controller) {
    CWorldContent* lab = controller.m_pLab;
    RODALevel* level = controller.m_pLevel;
    if (lab && level) {
        const char* name = controller.m_sInputText.GetText();
        // The typed name, cut to the level's name buffer, picks the record to replace: an existing
        // one is found, or else one is added.
        snprintf(level->m_szName, sizeof level->m_szName, "%s", name);
        CWorldContentRecord* old = lab->FindRecord(level->m_szName, nullptr);
        if (!old)
            old = lab->AddRecord(level->m_szName);
        // The new record, made current by AddRecord, takes the old one's place, so that the
        // save stores there and not into the experiment that was loaded.
        CWorldContentRecord* replacement = lab->AddRecord(level->m_szName);
        level->Store(replacement);
        lab->ReplaceRecord(old, replacement);
        lab->m_pCurrent = replacement;
        // Nothing stays marked for overwriting before the level is saved and the experiment list
        // is refilled.
        controller.m_pRecordToOverwrite = nullptr;
        level->Save();
        controller.FillExperimentList();
    }
    // The input box, when it has an ID, gets an OnNotify call with kAnswerCancel and its own ID.
    if (m_nInputBoxID != 0) {
        if (CWnd* box = GetChildByID(m_nInputBoxID))
            box->OnNotify(kAnswerCancel, m_nInputBoxID);
    }
    // Cleared even when there was no lab or level to save.
    controller.m_nQuestionMode = 0;
}
