// The start screen: the desk with its props turned at random, the clipboard sliding up with
// the menu sheets on it, and the best score rolling in; each fixed step lays the sheets on the
// clipboard and shows the hovered one lit.
#include <cstdio>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/Wnd.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StartScreenLamp.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/WndDesktop.h"

namespace {

// The start screen looks at the desk from in front.
const CVector3 kStartScreenEye(0.0f, 0.0f, -6.8f);
const CVector3 kStartScreenTarget(0.0f, 0.0f, 0.0f);
constexpr float kStartScreenGravity = -9.81f;
// The lamp hangs from above the desk's right, just out of view, in front of the desk.
const CVector3 kStartScreenLampPlace(1.5f, 2.9f, 0.0f);

// A desk prop's turn about z: base + r * range, r drawn from 0 to 1, and half a turn more when
// a second draw says so.
struct PropTurn {
    const char* name;
    float base;
    float range;
    bool mayFlip;
};
constexpr PropTurn kPropTurns[] = {
    {kDeskProps[0], 0.0f, 0.16f, true},
    {kDeskProps[1], 2.13f, 1.0f, false},
    {kDeskProps[2], 0.07f, 0.13f, true},
    {kDeskProps[3], 0.0f, 0.5f, true},
    {kDeskProps[4], 0.0f, 2.0f * std::numbers::pi_v<float>, false},
};

// The clipboard leans by up to this much, from as far the other way, and starts this low
// below the desk.
constexpr float kClipboardLeanRange = 0.2f;
constexpr float kClipboardLeanFrom = -0.1f;
constexpr float kClipboardStartY = -3.5f;

float DrawFraction() {
    return static_cast<float>(NextRandomNumber()) / static_cast<float>(kRandomMax);
}

// Half the draws from the middle up, but the very last: (2 * r) / max is 1 only there.
bool DrawFlip() {
    return 2 * NextRandomNumber() / kRandomMax == 1;
}

}  // namespace

void RODAGame::StartScreen() {
    if (m_pGame && m_pGame->m_pSoundHandler)
        m_pGame->m_pSoundHandler->StopAll(0);
    if (m_pGame)
        m_pGame->m_bUseElapsedTime = 0;
    ClearPhysicsWorld();

    m_bStartScreen = 1;
    LoadGameLab();
    if (m_pLevel) {
        m_pLevel->Clear();
        m_pLevel->m_bRunning = 0;
    }
    m_bEditorFromMenu = 0;
    GameMode = 0;

    if (m_pMOMenu) {
        m_pMOMenu->SetVisible(1);
        m_pMOMenu->m_bHold = 0;
    }
    if (m_pMOGame) {
        m_pMOGame->SetVisible(0);
        m_pMOGame->m_bHold = 1;
    }
    PlaceScene();
    SelectElementBar(-1);

    if (CCamera* camera = m_pGame ? m_pGame->m_pCamera : nullptr) {
        camera->SetEye(kStartScreenEye);
        camera->SetTarget(kStartScreenTarget);
        camera->Apply(m_pGame->m_pRenderDevice);
    }

    TurnDeskProps();
    M3DOMObject* clipboard = m_pMOMenu ? m_pMOMenu->FindByName(kClipboardNode, 0) : nullptr;
    if (clipboard)
        clipboard->m_vRotRel.z = DrawFraction() * kClipboardLeanRange + kClipboardLeanFrom;
    if (M3DOMObject* sheets = m_pMOMenu ? m_pMOMenu->FindByName(kStartMenuNode, 0) : nullptr) {
        for (CPointerList::Node* node = sheets->m_pList->m_pHead; node; node = node->m_pNext) {
            auto* sheet = static_cast<M3DOMObject*>(node->m_data);
            sheet->m_bRelative = 1;
            if (C3DObject* face = sheet->GetO(0); face && clipboard)
                face->m_vOwnRot.z = clipboard->m_vRotRel.z;
        }
    }
    // It slides up from below the desk to where the script put it.
    if (clipboard) {
        clipboard->m_vPos.y = kClipboardStartY;
        clipboard->m_bArrived = 0;
        clipboard->m_vMoveDir = CVector3(0.0f, 0.0f, 0.0f);
    }

    PlaceScene();
    if (CFlipCounter* best = m_pCounters[kHighScore]) {
        best->SetVisible(1);
        best->Reset();
    }
    ClearPhysicsWorld();
    if (m_pPhysicsWorld)
        m_pPhysicsWorld->SetGravity(kStartScreenGravity);
    if (!m_pStartScreenLamp)
        m_pStartScreenLamp = new CStartScreenLamp(this);
    if (m_pMOMenu)
        m_pStartScreenLamp->Create(m_pMOMenu, kStartScreenLampPlace);
    m_bButtonDown[0] = 0;
    m_bButtonDown[1] = 0;
    if (m_pGame)
        m_dLastMenuClip = m_pGame->m_fTotalStepTime;
    if (m_pMOCertificate)
        m_pMOCertificate->SetVisible(0);
    m_nQuestionCode = 0;
    m_nQuestionMode = 0;
}

void RODAGame::TurnDeskProps() {
    for (const PropTurn& prop : kPropTurns) {
        float turn = prop.base + DrawFraction() * prop.range;
        if (prop.mayFlip && DrawFlip())
            turn += std::numbers::pi_v<float>;
        if (M3DOMObject* mo = m_pMOMenu ? m_pMOMenu->FindByName(prop.name, 0) : nullptr)
            mo->m_vRot.z = turn;
    }
}

void RODAGame::StepStartScreen(double dt) {
    if (CFlipCounter* best = m_pCounters[kHighScore])
        best->Update(dt, m_pLab ? m_pLab->m_nBestScore : 0);
    M3DOMObject* sheets = m_pMOMenu ? m_pMOMenu->FindByName(kStartMenuNode, 0) : nullptr;
    const M3DOMObject* clipboard = m_pMOMenu ? m_pMOMenu->FindByName(kClipboardNode, 0) : nullptr;
    if (!sheets)
        return;
    // A sheet lights up under the pointer only while the game, not a dialog, has the focus.
    const bool gameFocused = m_pGame && g_pFocusWindow && g_pFocusWindow == m_pGame->m_pDesktop;
    for (CPointerList::Node* node = sheets->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* sheet = static_cast<M3DOMObject*>(node->m_data);
        sheet->m_bRelative = 0;
        C3DObject* face = sheet->GetO(0);
        if (!face)
            continue;
        char name[M3DOMObject::kNameSize + 8];
        snprintf(name, sizeof name, gameFocused && sheet == HitSubMO ? "%s_over" : "%s", sheet->m_szName);
        SetShaderByName(face, name);
        if (clipboard) {
            face->m_vOwnRot.z = clipboard->m_vRotRel.z;
            sheet->m_vPos.y = clipboard->m_vPos.y;
        }
    }
}
