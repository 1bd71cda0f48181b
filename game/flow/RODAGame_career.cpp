// Entering play from the start screen, a career or the editor, and one experiment after
// another: each experiment loaded and prepared, the next one after a solve, and the career
// lab's certificates every quarter of its experiments.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/BoardControls.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StartScreenLamp.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/EmitterList.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/DlgMemoBox.h"

namespace {

// The board is looked at from further back than the start screen's desk.
const CVector3 kBoardEye(0.0f, 0.0f, -12.8f);
const CVector3 kBoardTarget(0.0f, 0.0f, 0.0f);
// The button board starts half-way between its faces and turns to the mode's.
constexpr float kBoardHalfTurn = element_angles::kPi / 2.0f;
// The editor/game switch's lever rests leant over to the editor's side.
constexpr float kEditorSwitchLever = element_angles::kPi / 4.0f;
// The career lab is the one whose creator is exactly this.
constexpr char kCareerCreator[] = "TOLP";
// A certificate every quarter of the career lab's experiments.
constexpr double kCertificateShare = 0.25;

void ShowNode(M3DOMObject* mo, int32_t visible) {
    if (mo)
        mo->SetVisible(visible);
}

void ShowCounter(CFlipCounter* counter, int32_t visible) {
    if (counter)
        counter->SetVisible(visible);
}

void ResetCounter(CFlipCounter* counter) {
    if (counter)
        counter->Reset();
}

// The scene shown and moving, the other one hidden or not, and held still.
void HoldScene(M3DOMObject* shown, M3DOMObject* held) {
    if (shown)
        shown->m_bHold = 0;
    if (held)
        held->m_bHold = 1;
}

// The experiment-score and bonus counters stand at the height and stay there.
void PlaceExperimentCounters(RODAGame& game, float y) {
    for (M3DOMObject* counter : {game.m_pMOScoreLevel, game.m_pMOScoreLevelBonus}) {
        if (counter)
            counter->m_vPosRel.y = y;
    }
    SetCountersTarget(game, y);
}

void LevelPlanksFlat(RODAGame& game) {
    for (M3DOMObject* plank : {game.m_pMOBarsPlankBottom, game.m_pMOLevelBarPlank}) {
        if (plank)
            plank->m_vRot = CVector3(0.0f, 0.0f, 0.0f);
    }
}

void HalfTurnButtonBoard(RODAGame& game, float rate) {
    if (M3DOMObject* board = game.m_pMOButtonBoard) {
        board->m_vRot.x = kBoardHalfTurn;
        board->m_vAngularVelocity.x = rate;
    }
}

// The sounds stopped, the frame timing plain, the desk's lamp and every body gone.
void LeaveStartScreen(RODAGame& game) {
    if (game.m_pGame->m_pSoundHandler)
        game.m_pGame->m_pSoundHandler->StopAll(0);
    game.m_pGame->m_bUseElapsedTime = 0;
    if (game.m_pStartScreenLamp)
        game.m_pStartScreenLamp->Remove();
    game.ClearPhysicsWorld();
}

void LookAtBoard(CGame* game) {
    if (CCamera* camera = game->m_pCamera) {
        camera->SetEye(kBoardEye);
        camera->SetTarget(kBoardTarget);
        camera->Apply(game->m_pRenderDevice);
    }
}

bool IsCareerLab(const char* header) {
    // The creator field comes from a file and need not be terminated.
    return std::string(header, strnlen(header, RODAGame::kPlayerNameSize)) == kCareerCreator;
}

}  // namespace

void RODAGame::DeleteAllEmitters() {
    M3DOMWorld* world = World();
    if (!world || !world->m_pEmitters)
        return;
    if (m_pLevel) {
        m_pLevel->ReleaseEmitters(world->m_pInstanceTree ? world->m_pInstanceTree->m_pRoot : nullptr);
        m_pLevel->ReleaseEmitters(world->m_pTemplateTree ? world->m_pTemplateTree->m_pRoot : nullptr);
    }
    world->m_pEmitters->DeleteAll();
}

void RODAGame::StartNewGame(int index) {
    if (!m_pGame || !m_pLevel || !m_pLab)
        return;
    LeaveStartScreen(*this);

    GameMode = 1;
    m_bEditorFromMenu = 0;
    m_bModeGame = 1;
    m_bStartScreen = 0;

    ShowNode(m_pMOMenu, 0);
    ShowNode(m_pMOGame, 1);
    HoldScene(m_pMOGame, m_pMOMenu);
    PlaceScene();
    ShowNode(m_pMOSwitchEditorGame, 0);
    DeleteAllEmitters();
    SelectElementBar(-1);
    HideNode(m_pMOContextMenu);

    LookAtBoard(m_pGame);

    m_nScore = 0;
    m_pLevel->m_nLevelCompletedTries = 0;
    m_nLevelID = index;
    InitLevel(index);

    ShowCounter(m_pCounters[kHighScore], 0);
    PlaceExperimentCounters(*this, kCountersShownY);
    ShowCounter(m_pCounters[kScore], 1);
    ShowCounter(m_pCounters[kElementCount], 0);
    LevelPlanksFlat(*this);
    HalfTurnButtonBoard(*this, kButtonBoardTurnRate);
    m_bButtonDown[0] = 0;
    m_bButtonDown[1] = 0;
    for (ECounter counter : {kExperimentScore, kExperimentBonus, kScore})
        ResetCounter(m_pCounters[counter]);
    HideNode(m_pMOCertificate);
    m_pLevel->bCompleted = 0;
}

void RODAGame::EnterEditor() {
    if (!m_pGame || !m_pLevel || !m_pLab)
        return;
    LeaveStartScreen(*this);

    m_bEditorFromMenu = 1;
    GameMode = 0;
    m_bModeGame = 0;
    m_pLevel->m_bRunning = 0;
    m_bStartScreen = 0;

    ShowNode(m_pMOGame, 1);
    SetStartStopLever(*this, 0.0f);
    ShowNode(m_pMOMenu, 0);
    HoldScene(m_pMOGame, m_pMOMenu);
    PlaceScene();
    SelectElementBar(-1);
    HideNode(m_pMOContextMenu);
    if (m_pMOButtonBoard) {
        m_pMOButtonBoard->m_vRot.x = 0.0f;
        m_pMOButtonBoard->SetVisible(1);
    }
    if (M3DOMObject* lever = m_pMOSwitchEditorGame ? m_pMOSwitchEditorGame->GetChild(0) : nullptr) {
        lever->m_vRot.z = kEditorSwitchLever;
        lever->m_vAngularVelocity.z = 0.0f;
    }
    SelectElementBar(0);

    LookAtBoard(m_pGame);
    DeleteAllEmitters();
    ShowCounter(m_pCounters[kHighScore], 0);
    PlaceExperimentCounters(*this, kCountersHiddenY);
    ShowCounter(m_pCounters[kScore], 0);
    LevelPlanksFlat(*this);
    HalfTurnButtonBoard(*this, -kButtonBoardTurnRate);

    m_pLab->SetTypeAll(0);
    m_pLab->m_nBestScore = 0;
    HideNode(m_pMOCertificate);
    m_pLevel->bCompleted = 0;
    m_nElementsPlaced = static_cast<int32_t>(m_pLevel->CountPlayableElements());
    m_nHoverPlaced = 0;
    m_pLevel->m_nLevelCompletedTries = 0;
    m_pLevel->m_bWideText = m_pLab->m_bWide ? 1 : 0;
}

void RODAGame::InitLevel(int index) {
    if (!m_pGame || !m_pLevel || !m_pLab)
        return;
    RODALevel& level = *m_pLevel;
    level.LoadCurrent(m_pLab->GetRecord(index));
    level.ReturnPlayerElements();

    TurnButtonBoard(*this, kButtonBoardTurnRate, kGameButtonsNode);

    level.m_pSnapshotLoaded->m_bWide = static_cast<int32_t>(level.m_bWideText);
    level.Store(level.m_pSnapshotLoaded);
    level.TidyLevelBar();
    level.RefreshLockFlags();
    level.HideEditorMarkers();

    m_dLastInput = m_pGame->m_fTotalStepTime;
    m_dLastStateChange = m_pGame->m_fTotalStepTime;
    level.bCompleted = 0;

    if (!m_bReplay) {
        PlayLevelStartComment();
        if (CDlgMemoBox* memo = m_pGame->m_pMemoBox) {
            memo->SetText(level.m_strDescription.GetText());
            memo->SetEditable(0);
            memo->Show();
            memo->FocusFirst();
        }
    }

    m_bReplay = 0;
    level.m_bRunning = 0;
    SetStartStopLever(*this, 0.0f);
}

void RODAGame::InitNextLevel() {
    if (!m_pLevel || !m_pLab)
        return;
    m_pLevel->m_nLevelCompletedTries = 0;
    HideNode(m_pMOCertificate);
    ++m_nLevelID;
    m_bReplay = 0;
    if (m_nLevelID < m_pLab->GetCount())
        InitLevel(m_nLevelID);
    else
        StartScreen();
}

void RODAGame::GameLevelDoneContinue() {
    if (!m_pLab)
        return;
    const double quarter = m_pLab->GetCount() * kCertificateShare;
    const bool due = IsCareerLab(m_szLabHeader) && quarter > 0.0 &&
                     std::fmod(m_nLevelID + 1.0, quarter) < 1.0 && m_bNextAlreadyOpen == 0;
    if (!due) {
        InitNextLevel();
        return;
    }
    // Truncated toward zero, kept within an int for a lab of a single experiment too.
    const int stage = static_cast<int>(std::min(m_nLevelID / quarter, static_cast<double>(INT_MAX)));
    if (stage >= 0 && stage < static_cast<int>(std::size(kCertificateKeys))) {
        memset(m_szCertificate, 0, sizeof m_szCertificate);
        strncpy(m_szCertificate, kCertificateKeys[stage], sizeof m_szCertificate - 1);
    }
    if (OpenOggFromDirByID(kAdvancementClips, stage) != 0)
        SendProfessorIn();
    ShowNode(m_pMOCertificate, 1);
    nMode = 3;
}
