// The keyboard of the input update: the game's pause key, the key commands with their latch,
// the start/stop key and the wheel.
#include <cstdlib>

#include "engine/platform/InputDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/BoardControls.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/ElementBits.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"

namespace {

// The sound handler's master volume while paused.
constexpr int kSilentVolume = -10000;
// Every experiment of the lab passed, as the passed experiments' records say.
constexpr uint32_t kPassedRecord = 1;
constexpr char kCheatMessage[] = "Cheat: All experiments set to 'already passed'.";

}  // namespace

int RODAGame::UpdatePauseKey() {
    CGame* app = m_pGame;
    if (!app)
        return 0;
    CInputDevice* input = app->m_pInputDevice;
    // Every key-up of the pause key in this frame's events toggles the pause, so two key-ups in
    // one frame cancel out. Sound is silenced while paused and goes back to the effect volume when
    // the pause ends. The returned state makes Update stop early.
    if (input && !m_bEditorFromMenu && DesktopHasFocus()) {
        for (auto* node = input->m_Events.m_pHead; node; node = node->m_pNext) {
            const CInputEvent& event = node->m_data;
            if (event.m_nType != CInputDevice::kKeyUp || event.m_nParam != kGamePauseKey)
                continue;
            app->m_bPaused = !app->m_bPaused;
            if (app->m_pSoundHandler)
                app->m_pSoundHandler->SetVolume(app->m_bPaused ? kSilentVolume : app->m_nSoundFXVol);
        }
    }
    return app->m_bPaused ? 1 : 0;
}

int RODAGame::KeyCommand(int scanCode) {
    CInputDevice* input = m_pGame ? m_pGame->m_pInputDevice : nullptr;
    // A key fires once. It is refused while it is the latch or while its low-byte flag in
    // m_bKeyRan is set, and firing sets both.
    if (!input || !input->IsKeyDown(scanCode) || m_nKeyLatch == scanCode || m_bKeyRan[scanCode & 0xFF])
        return 0;
    m_nKeyLatch = scanCode;
    m_bKeyRan[scanCode & 0xFF] = 1;
    return 1;
}

void RODAGame::RunKeyCommands() {
    CInputDevice* input = m_pGame ? m_pGame->m_pInputDevice : nullptr;
    if (!input || !DesktopHasFocus())
        return;
    const bool career = GameMode == 1;
    // On the start screen outside career, holding the three keys together marks every lab record
    // passed. Latching the first key keeps the combination from repeating while it is held.
    if (m_bStartScreen && !career && m_nKeyLatch != kCheatKeyZ && input->IsKeyDown(kCheatKeyZ) &&
        input->IsKeyDown(kCheatKeyI) && input->IsKeyDown(kCheatKeyM)) {
        if (m_pLab)
            m_pLab->SetTypeAll(kPassedRecord);
        Show(m_pMessageList, kCheatMessage);
        m_nKeyLatch = kCheatKeyZ;
        m_bKeyRan[kCheatKeyZ] = 1;
    }
    if (KeyCommand(kShadowsKey))
        m_pGame->m_nShadows = m_pGame->m_nShadows ? 0 : 1;
    // The shadow key works on the start screen too; every command after this needs a level and no
    // start screen.
    if (m_bStartScreen || !m_pLevel)
        return;

    if (KeyCommand(kZoomHoldKey))
        m_bZoomHold = m_bZoomHold ? 0 : 1;
    // The cancel repeats every frame the key is held; with nothing held or dragged it has
    // nothing to cancel, and a press would pick up the element under the pointer.
    const bool holding = (m_pMOSelection && m_pMOSelection->m_pList->m_nCount > 0) || m_pDraggedLink;
    if (holding && input->IsKeyDown(kEscapeKey))
        PlaceElement(1);
    if (KeyCommand(kStartStopKey))
        StartStopByKey();
    if (!career && KeyCommand(kSwitchModeKey))
        SwitchEditorGame();

    // While the level runs, only zoom hold, escape, start/stop and the mode switch are handled.
    if (m_pLevel->m_bRunning)
        return;
    if (!m_bModeGame) {
        if (!career && KeyCommand(kBackgroundKey))
            m_pLevel->NextBackground();
        if (KeyCommand(kLockKey))
            ApplyContextAction(kActionLock, 0);
        if (KeyCommand(kGoalKey))
            ApplyContextAction(kActionGoal, 0);
        if (KeyCommand(kOnOffKey) && m_pMOSelection) {
            // The loop stops at the first missing child. Fixed and unselectable held elements are
            // not toggled.
            for (int i = 0; M3DOMObject* held = m_pMOSelection->GetChild(i); ++i) {
                if (!held->m_nFixed && !held->FindByBKS(element_bits::kUnselectableClass))
                    ToggleElement(held);
            }
        }
        for (int key = kFirstTabKey; key <= kLastTabKey; ++key) {
            // Tab keys pick bars by their offset from the first tab key: kFirstTabKey + 2 selects
            // bar 2.
            if (KeyCommand(key))
                SelectElementBar(key - kFirstTabKey);
        }
    }
    if (KeyCommand(kFlipUpKey) || KeyCommand(kFlipDownKey))
        ApplyContextAction(kActionFlip, 1);
    if (KeyCommand(kTurnLeftKey))
        ApplyContextAction(kActionTurn, 1);
    if (KeyCommand(kTurnRightKey))
        ApplyContextAction(kActionTurn, 0);
    TurnOrScrollByWheel();
}

void RODAGame::TurnOrScrollByWheel() {
    CInputDevice* input = m_pGame->m_pInputDevice;
    const bool overBoard = m_pMOCursor && m_pMOCursor->m_vPos.x <= kBarsLeft;
    for (auto* node = input->m_Events.m_pHead; node; node = node->m_pNext) {
        const CInputEvent& event = node->m_data;
        if (event.m_nType != CInputDevice::kWheel)
            continue;
        const int delta = event.m_nParam;
        // Each wheel event gives |delta| / kWheelStep steps, truncated, so a delta below one step
        // does nothing. Over the board, a positive delta turns one way and a negative delta the
        // other. Elsewhere, a negative delta scrolls the level bar down.
        for (int step = std::abs(delta) / kWheelStep; step > 0; --step) {
            if (overBoard)
                ApplyContextAction(kActionTurn, delta > 0 ? 1 : 0);
            else
                ScrollLevelBar(delta < 0 ? m_pMOScrollDown : m_pMOScrollUp);
        }
    }
}

void RODAGame::StartStopByKey() {
    // The press in progress is ended and m_bSkipRelease is set before the hand is placed and the
    // simulation toggled.
    EndPress();
    m_bSkipRelease = 1;
    M3DOMObject* hand = m_pMOSelection;
    if (hand && hand->m_pTree)
        hand->m_pTree->PlaceSubtree(hand);
    if (hand && hand->m_pList->m_nCount == 1 && m_pDraggedLink) {
        // pending is read before the cancel. m_bPendingPlug and the menu link are cleared
        // afterwards either way.
        const bool pending = m_bModeGame && m_bPendingPlug;
        CancelDraggedLink();
        // The end taken off its connector in game mode goes back to the level bar as its dummy.
        if (pending)
            DropHeldElements();
        m_bPendingPlug = 0;
        m_pMenuLink = nullptr;
    }
    StartStopSimulation();
}
