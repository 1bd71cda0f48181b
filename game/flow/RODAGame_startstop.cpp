// Starting and stopping the run, and switching between the editor and the game: what the player
// holds or drags is dropped first, the level toggles its run through its snapshots, and the
// switch levers, the mode button board and the counters follow.

#include "engine/core/LogFile.h"
#include "engine/core/Matrix.h"
#include "engine/gui/Wnd.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/BoardControls.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/DlgLevelDone.h"

namespace {

// The start/stop lever leans over about z while the run goes.
constexpr float kLeverRunning = -element_angles::kPi / 2.0f;
constexpr float kLeverStopped = 0.0f;
// The mode button board turns about x between its editor face (0) and its game face (pi).
constexpr float kEditorFace = 0.0f;
constexpr float kGameFace = element_angles::kPi;
// The editor/game switch's lever swings about z; its VALF tells the mode.
constexpr float kSwitchLeverRate = 10.0f;
constexpr float kSwitchGame = 1.0f;
constexpr float kSwitchEditor = 0.0f;
// Where the level bar stands in game mode, relative to its parent.
constexpr float kLevelBarY = 2.2f;
// A stopped world falls as on earth again.
constexpr float kEarthGravity = -9.81f;

// The idle timer and the state-change mark restart at every start, stop and mode switch.
void MarkStateChange(RODAGame& game) {
    game.m_dLastInput = game.m_pGame->m_fTotalStepTime;
    game.m_dLastStateChange = game.m_pGame->m_fTotalStepTime;
}

// After a start, stop or switch nothing is hovered or offered any more, and the board's
// elements are counted anew.
void SettleAfterChange(RODAGame& game) {
    HideNode(game.m_pMOContextMenu);
    game.m_pMOHitLast = nullptr;
    game.m_pMenuLink = nullptr;
    game.m_nElementsPlaced = static_cast<int32_t>(game.m_pLevel->CountPlayableElements());
}

void SetModeSwitch(RODAGame& game, float value, float leverRate) {
    M3DOMObject* modeSwitch = game.m_pMOSwitchEditorGame;
    if (!modeSwitch)
        return;
    modeSwitch->m_fValF = value;
    if (M3DOMObject* lever = modeSwitch->GetChild(0))
        lever->m_vAngularVelocity.z = leverRate;
}

// Game mode plays the editor's build as the player starts it, which the level keeps to go back
// to: 0, with nothing changed, when it cannot be kept.
int EnterGameMode(RODAGame& game) {
    RODALevel& level = *game.m_pLevel;
    level.m_pSnapshotLoaded->m_bWide = static_cast<int32_t>(level.m_bWideText);
    if (level.Store(level.m_pSnapshotLoaded) == 0) {
        if (CLogFile* log = game.m_pGame->m_pLog)
            log->Write("RODAGame::SwitchEditorGame - ERROR: the experiment cannot be stored; the mode stays\n");
        return 0;
    }
    TurnButtonBoard(game, kButtonBoardTurnRate, kGameButtonsNode);
    level.ReturnPlayerElements();
    level.m_dTimeLeft = static_cast<double>(level.m_nTimeLimit);
    level.RefreshLockFlags();
    level.HideEditorMarkers();
    SetModeSwitch(game, kSwitchGame, -kSwitchLeverRate);
    MarkStateChange(game);
    level.bCompleted = 0;
    // The player may still play it; the goals are the editor's to add.
    if (level.CountGoals() == 0)
        Show(game.m_pMessageList, TextOf(game.m_StringTable, "no_goal_defined"), 1);
    SetCountersTarget(game, kCountersShownY);
    if (M3DOMObject* bar = level.m_pLevelBar) {
        bar->m_vPosRel.y = kLevelBarY;
        bar->ResetMoveTarget();
    }
    HideCounter(game.m_pCounters[RODAGame::kElementCount]);
    level.m_nLevelCompletedTries = 0;
    return 1;
}

void EnterEditorMode(RODAGame& game) {
    RODALevel& level = *game.m_pLevel;
    TurnButtonBoard(game, -kButtonBoardTurnRate, kEditorButtonsNode);
    level.Restore(level.m_pSnapshotLoaded);
    SetModeSwitch(game, kSwitchEditor, kSwitchLeverRate);
    SetCountersTarget(game, kCountersHiddenY);
}

}  // namespace

void RODAGame::StartStopSimulation() {
    RODALevel* level = m_pLevel;
    if (!level || !m_pGame)
        return;
    const bool career = GameMode == 1;
    if (career && level->m_nLevelCompletedTries != 0 && level->m_bRunning && m_pGame->m_pLevelDone) {
        m_pGame->m_pLevelDone->Show();
        m_pGame->m_pLevelDone->FocusFirst();
    }
    const bool starting = level->m_bRunning == 0;
    MarkStateChange(*this);
    PlayRunComment(starting);
    if (starting) {
        CancelDraggedLink();
        CancelFuzeAndHeld();
        m_pGame->m_fSceneClock = 0.0;
        m_dLastPlacementCheck = m_pGame->m_fTotalStepTime;
        HideCounter(m_pCounters[kElementCount]);
    } else {
        if (m_pGame->m_pSoundHandler)
            m_pGame->m_pSoundHandler->StopAll(0);
        if (m_pPhysicsWorld)
            m_pPhysicsWorld->SetGravity(kEarthGravity);
    }
    ResetHeldGroup();
    level->ReleaseHeldElements();

    // The countdown goes on from where it stood unless the run solved the experiment.
    const double timeLeft = level->m_dTimeLeft;
    level->StartStop();
    if (!level->bCompleted)
        level->m_dTimeLeft = timeLeft;
    // By what the level did: one it could not start does not run.
    SetStartStopLever(*this, level->m_bRunning ? kLeverRunning : kLeverStopped);

    const bool stopped = level->m_bRunning == 0;
    if (m_bModeGame) {
        if (stopped && level->bCompleted) {
            // The career's board comes back as it was prepared; the level-done dialog shows
            // the player's own solution.
            if (career)
                level->Restore(level->m_pSnapshotLoaded);
            level->bCompleted = 0;
        }
        if (stopped)
            level->RefreshLockFlags();
        level->HideEditorMarkers();
    } else if (stopped) {
        level->bCompleted = 0;
    }
    SettleAfterChange(*this);
}

void RODAGame::SwitchEditorGame() {
    if (!m_pLevel || !m_pGame || m_pLevel->m_bRunning)
        return;
    CancelFuzeAndHeld();
    ResetHeldGroup();
    m_pLevel->ReleaseHeldElements();
    if (m_bModeGame) {
        m_bModeGame = 0;
        EnterEditorMode(*this);
    } else {
        m_bModeGame = 1;
        if (EnterGameMode(*this) == 0)
            m_bModeGame = 0;
    }
    SettleAfterChange(*this);
}

int RODAGame::CancelFuzeAndHeld() {
    if (MOFuze && m_pLevel)
        m_pLevel->DropLastFuzePoint(MOFuze);
    MOFuze = nullptr;
    HideNode(m_pMOContextMenu);
    const bool oneHeld = m_pMOSelection && m_pMOSelection->m_pList->m_nCount == 1;
    const M3DOMObject* levelBar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
    const bool fromBars = m_pMOPickSource && (m_pMOPickSource == m_pMOElementBars || m_pMOPickSource == levelBar);
    if (!oneHeld || !fromBars)
        return 0;
    if (m_pLevel)
        m_pLevel->RemoveElementLinks(m_pMOSelection);
    m_pMOPickSource = nullptr;
    m_pMOGrabbedLooseEnd = nullptr;
    m_bRubberBand = 0;
    m_pMOGrabbed = nullptr;
    return 1;
}

void RODAGame::UpdateButtonBoard() {
    M3DOMObject* board = m_pMOButtonBoard;
    if (!board)
        return;
    float& angle = board->m_vRot.x;
    float& rate = board->m_vAngularVelocity.x;
    if (rate > 0.0f && angle >= kGameFace) {
        rate = 0.0f;
        angle = kGameFace;
        HideNode(board->FindByName(kEditorButtonsNode, 0));
    } else if (rate < 0.0f && angle <= kEditorFace) {
        rate = 0.0f;
        angle = kEditorFace;
        HideNode(board->FindByName(kGameButtonsNode, 0));
    }
    // The buttons turn with the board about its x axis: the transform pass moves children
    // without turning them.
    CMatrix turn;
    turn.SetRotationX(angle);
    for (CPointerList::Node* group = board->m_pList->m_pHead; group; group = group->m_pNext) {
        const auto* buttons = static_cast<const M3DOMObject*>(group->m_data);
        for (CPointerList::Node* node = buttons->m_pList->m_pHead; node; node = node->m_pNext) {
            auto* button = static_cast<M3DOMObject*>(node->m_data);
            button->m_vRot.x = angle;
            CVector3 offset;
            turn.TransformVector(&offset, button->m_vPosRel);
            board->m_vPos.Add(&button->m_vPos, offset);
            // Its objects where it now stands, so that the pointer picks them there.
            button->PlaceOs();
            for (CPointerList::Node* o = button->m_pOList->m_pHead; o; o = o->m_pNext)
                static_cast<C3DObject*>(o->m_data)->UpdateMatrix();
        }
    }
}
