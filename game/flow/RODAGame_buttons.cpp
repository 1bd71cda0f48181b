// The scene's 3D buttons: the desk's buttons of each mode, the two switches and the palette's
// tabs, each pressed once per press of the left button while the desktop has the focus.
#include "engine/core/DynString.h"
#include "engine/core/StrHelpers.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/ButtonNames.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/WndDesktop.h"

namespace {

// True when part occurs anywhere in name, not only at its start, so a mark can sit in the middle
// of a button's name.
bool Contains(const char* name, const char* part) {
    return StrFind(name, part) != nullptr;
}

// A pressed scroll button comes back out.
void AtRest(M3DOMObject* button) {
    // Snaps the button to its rest position: the relative target if it is placed relative to its
    // parent, else the absolute one. A missing button is skipped.
    if (!button)
        return;
    if (button->m_bRelative)
        button->m_vPosRel = button->m_vTargetRel;
    else
        button->m_vPos = button->m_vTarget;
}

void ShowOptions(CGame* app) {
    if (CDlgOptionMenu* options = app ? app->m_pOptionMenu : nullptr)
        options->Show();
}

}  // namespace

// Looks for a button-class object through the picked object's parent and prefers it. Otherwise it
// falls back to the picked object itself. Returns null when there is no pick or when neither
// object is of the button class.
M3DOMObject* RODAGame::ButtonAt(M3DOMObject* picked) const {
    if (!picked)
        return nullptr;
    M3DOMObject* above = picked->GetParent() ? picked->GetParent()->FindByBKS(kButtonClass) : nullptr;
    M3DOMObject* candidate = above ? above : picked;
    return candidate->m_nBKS == kButtonClass ? candidate : nullptr;
}

// Runs every call. The scroll buttons are reset first, so one shows pressed only on calls where
// its key is held. Nothing else happens unless the desktop window has the focus.
void RODAGame::OnButton() {
    AtRest(m_pMOScrollUp);
    AtRest(m_pMOScrollDown);
    CGame* app = m_pGame;
    if (!app || !app->m_pDesktop || g_pFocusWindow != app->m_pDesktop)
        return;
    CInputDevice* input = app->m_pInputDevice;
    // A held scroll key steps the level bar on every call, not once per press.
    if (input && input->IsKeyDown(kScrollDownKey))
        ScrollLevelBar(m_pMOScrollDown);
    if (input && input->IsKeyDown(kScrollUpKey))
        ScrollLevelBar(m_pMOScrollUp);

    // A press counts only with the left button down, no whole object hit but a sub-object hit, and
    // no link being dragged.
    if (!input || !input->GetMouseButton(kLeftButton) || HitMO || !HitSubMO || m_pDraggedLink)
        return;
    M3DOMObject* button = ButtonAt(HitSubMO);
    // The left-button flag is set below, so a held button runs its action only on the call where
    // the flag was still clear.
    if (!button || m_bButtonDown[kLeftButton])
        return;
    // The grab is dropped so the press does not also drag an object.
    m_pMOGrabbed = nullptr;
    m_bButtonDown[kLeftButton] = 1;

    // Mode-specific buttons run first, then the buttons both modes share.
    if (m_bModeGame)
        RunGameButton(button->m_szName);
    else
        RunEditorButton(button->m_szName);
    RunSharedButton(button);
}

void RODAGame::RunEditorButton(const char* name) {
    // Tab buttons are checked before the running test, so the palette can change while the
    // simulation runs. The tab's index among its parent's children picks the page.
    if (Contains(name, kTabButtonMark)) {
        M3DOMObject* tab = ButtonAt(HitSubMO);
        const M3DOMObject* tabs = tab ? tab->GetParent() : nullptr;
        if (tabs)
            SelectElementBar(tabs->IndexOfChild(tab));
        return;
    }
    if (!m_pLevel || m_pLevel->m_bRunning)
        return;
    RODALevel& level = *m_pLevel;
    // GameMode 1 is the career, where clearing is refused and the exit question differs.
    const bool career = GameMode == 1;
    if (IsButtonName(name, "mo_button_clear")) {
        if (!career)
            AskYesNo(kClearQuestion, "clearing_experiement_q", "clearing_q");
    } else if (IsButtonName(name, "mo_button_load")) {
        ResetRubberBand();
        // Every button-down flag is set, so no button acts again until the flags are cleared.
        for (int32_t& down : m_bButtonDown)
            down = 1;
        // With unsaved changes the save dialog comes first instead of the experiment selection.
        if (level.bChanged)
            SaveExperimentAs(5);
        else
            ShowExperimentSelection();
    } else if (IsButtonName(name, "mo_button_save")) {
        // Held elements, fuze and group are let go so the saved level holds no element in the
        // hand.
        CancelFuzeAndHeld();
        ResetHeldGroup();
        level.ReleaseHeldElements();
        SaveExperimentAs(0);
    } else if (IsButtonName(name, kOptionsButton)) {
        ShowOptions(m_pGame);
    } else if (IsButtonName(name, "mo_button_level_properties")) {
        CancelFuzeAndHeld();
        if (CDlgLevelProperty* properties = m_pGame ? m_pGame->m_pLevelProperty : nullptr) {
            properties->SetText(level.m_strDescription.GetText());
            properties->SetEditNumber(static_cast<int>(level.m_nTime));
            properties->SetEditable(1);
            // A wall the table does not know shows as its first.
            const int background = level.CurrentBackground();
            properties->Show(background < 0 ? 0 : background, static_cast<int>(level.m_nGravity));
        }
        // The level is marked changed whenever this button is pressed, even if the dialog is
        // missing or nothing is edited.
        level.bChanged = 1;
    } else if (IsButtonName(name, "mo_button_exit")) {
        if (career)
            AskYesNo(kLeaveCareerQuestion, "want_to_exit_q", "exit_q");
        else
            AskYesNo(kLeaveLabQuestion, "want_to_leave_your_lab_q", "exit_q");
    } else if (IsButtonName(name, "mo_button_rename")) {
        if (m_pLab)
            RenameExperiment(m_pLab->m_pCurrent);
    }
}

void RODAGame::RunGameButton(const char* name) {
    // Every game-mode button here is ignored while the simulation runs.
    if (!m_pLevel || m_pLevel->m_bRunning)
        return;
    if (IsButtonName(name, "mo_button_reset")) {
        ResetExperiment();
    } else if (IsButtonName(name, kOptionsButton)) {
        ShowOptions(m_pGame);
    } else if (IsButtonName(name, "mo_button_instructions")) {
        if (CDlgMemoBox* memo = m_pGame ? m_pGame->m_pMemoBox : nullptr) {
            // Shows the level's description read-only, as the instructions.
            memo->SetText(m_pLevel->m_strDescription.GetText());
            memo->SetEditable(0);
            memo->Show();
            memo->FocusFirst();
        }
    } else if (IsButtonName(name, "mo_button_exit_game")) {
        if (GameMode == 1)
            AskYesNo(kLeaveCareerQuestion, "want_to_exit_q", "exit_q");
        else
            AskYesNo(kLeaveLabQuestion, "want_to_leave_your_lab_q", "exit_q");
    }
}

// The two switches and context buttons work in both modes. A context button acts only when its
// m_nValN is nonzero.
void RODAGame::RunSharedButton(M3DOMObject* button) {
    const char* name = button->m_szName;
    if (IsButtonName(name, kStartStopSwitch))
        StartStopSimulation();
    else if (IsButtonName(name, "mo_switch_editor_game"))
        SwitchEditorGame();
    else if (Contains(name, kContextButtonMark) && button->m_nValN != 0)
        RunContextButton(button);
}

void RODAGame::ResetExperiment() {
    RODALevel* level = m_pLevel;
    // Without a loaded snapshot there is nothing to go back to.
    if (!level || !level->m_pSnapshotLoaded)
        return;
    // Taken before Restore and written back after it, so the countdown is not restored with the
    // rest of the level.
    const double timeLeft = level->m_dTimeLeft;
    level->Restore(level->m_pSnapshotLoaded);
    // Outside a career the snapshot is the editor's build, which still holds the player's
    // elements: they go back to the level bar as the switch to game mode sent them.
    if (GameMode != 1)
        level->ReturnPlayerElements();
    level->m_dTimeLeft = timeLeft;
    level->RefreshLockFlags();
    level->HideEditorMarkers();
    Show(m_pMessageList, TextOf(m_StringTable, "experiment_reset"));
}

// The code is stored so the yes/no answer can be matched to its question later. Without a desktop
// nothing is shown and the code is left unchanged.
void RODAGame::AskYesNo(int32_t code, const char* textKey, const char* captionKey) {
    CWndDesktop* desktop = m_pGame ? m_pGame->m_pDesktop : nullptr;
    if (!desktop)
        return;
    m_nQuestionCode = code;
    const CDynString text(TextOf(m_StringTable, textKey), 0);
    const CDynString caption(TextOf(m_StringTable, captionKey), 0);
    desktop->m_nMessageBoxID = m_pGame->ShowMessageBox(text, caption, desktop, kAnswerYes | kAnswerNo);
}

void RODAGame::ResetRubberBand() {
    if (m_pGame) {
        // Both corners collapse onto the pointer: [0],[1] and [2],[3] are x,y pairs. The same is
        // done to the world-space ends, and the band is then turned off.
        m_nRubberBand[0] = m_nRubberBand[2] = m_pGame->m_nPointerX;
        m_nRubberBand[1] = m_nRubberBand[3] = m_pGame->m_nPointerY;
    }
    if (m_pMOCursor)
        m_vRubberBandStart = m_vRubberBandEnd = m_pMOCursor->m_vPos;
    m_bRubberBand = 0;
}
