// The board's furniture the input update moves every frame: the mode button board, the palette
// with its tabs and bottom plank, the level bar's plank, the belt flag's cloth, the links and
// messages, the effects that follow their elements and the editor/game lever.
#include <cstring>
#include <numbers>

#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/AttachedEffectList.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/ui/MessageListView.h"

namespace {

constexpr char kFlagMark[] = "Flag";
// The planks turn about x between flat (0) and edge-on.
constexpr float kPlankEdgeOn = -1.57f;
constexpr float kPaletteTurnRate = 5.0f;
constexpr float kLevelBarTurnRate = 4.0f;
// How far below where the scene put them the palette and its tabs go when the palette is put
// away.
constexpr float kPaletteAwayDrop = 2.0f;
constexpr float kTabsAwayDrop = 0.3f;
constexpr float kPaletteSpeed = 5.0f;
// The editor/game lever stops leaning over at a quarter turn either way.
constexpr float kLeverStop = std::numbers::pi_v<float> / 4.0f;

// The node slides to its height relative to its parent.
void SlideTo(M3DOMObject* mo, float y) {
    if (!mo || mo->m_vTargetRel.y == y)
        return;
    mo->m_vTargetRel.y = y;
    mo->m_fVelocity = kPaletteSpeed;
}

// The plank turns about x towards the angle at the rate and stops there: true when it stands
// there.
bool TurnPlank(M3DOMObject* plank, float angle, float rate) {
    float& at = plank->m_vRot.x;
    float& velocity = plank->m_vAngularVelocity.x;
    const bool towardsEdge = angle < 0.0f;
    if ((towardsEdge && at <= angle) || (!towardsEdge && at >= angle)) {
        at = angle;
        velocity = 0.0f;
        return true;
    }
    velocity = towardsEdge ? -rate : rate;
    return false;
}

// The cloth of the first point holding "Flag" shows while the element does.
void ShowFlagCloth(const M3DOMObject* element) {
    for (CPointerList::Node* node = element->m_pOList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        for (int i = 0; i < o->m_nPoints; ++i) {
            if (!strstr(o->m_pPoints[i].m_szName, kFlagMark))
                continue;
            if (CAttachedEffectRecord* cloth = ClothAt(&o->m_pPoints[i]))
                cloth->bVisible = element->m_bVisible ? 1 : 0;
            return;
        }
    }
}

}  // namespace

void RODAGame::UpdateSceneFurniture() {
    if (m_bStartScreen)
        return;
    UpdateButtonBoard();
    UpdateElementBars();
    if (m_pMOBeltFlag)
        ShowFlagCloth(m_pMOBeltFlag);
    const float tabsAway = m_fTabsHomeY - kTabsAwayDrop;
    if (M3DOMObject* tabs = m_pMOElementBarsTabs)
        tabs->SetVisible(tabs->m_bArrived && tabs->m_vPosRel.y == tabsAway ? 0 : 1);
    if (!m_pMOBarsPlankBottom)
        return;
    const bool palette = !m_bModeGame && m_pLevel && !m_pLevel->m_bRunning;
    if (palette) {
        TurnPlank(m_pMOBarsPlankBottom, kPlankEdgeOn, kPaletteTurnRate);
        SlideTo(m_pMOElementBars, m_fElementBarsHomeY);
        if (m_pMOElementBars)
            m_pMOElementBars->SetVisible(1);
        SlideTo(m_pMOElementBarsTabs, m_fTabsHomeY);
    } else {
        TurnPlank(m_pMOBarsPlankBottom, 0.0f, kPaletteTurnRate);
        SlideTo(m_pMOElementBars, m_fElementBarsHomeY - kPaletteAwayDrop);
        SlideTo(m_pMOElementBarsTabs, tabsAway);
    }
}

void RODAGame::UpdateLevelBarPlank() {
    M3DOMObject* plank = m_pMOLevelBarPlank;
    if (m_bStartScreen || !plank || !m_pLevel)
        return;
    const bool stopped = !m_pLevel->m_bRunning;
    const bool wasMoving = plank->m_vAngularVelocity.x != 0.0f;
    if (m_bModeGame && stopped) {
        if (TurnPlank(plank, kPlankEdgeOn, kLevelBarTurnRate) && wasMoving && m_pLevel->m_pLevelBar)
            m_pLevel->m_pLevelBar->SetVisible(1);
        return;
    }
    if (TurnPlank(plank, 0.0f, kLevelBarTurnRate) && wasMoving && !m_bModeGame && stopped) {
        M3DOMObject* counter = m_pMOElementCount;
        if (counter && !counter->m_bVisible)
            counter->SetVisible(1);
    }
}

void RODAGame::UpdateAfterInput() {
    const int running = m_pLevel && m_pLevel->m_bRunning ? 1 : 0;
    if (m_pConnections)
        m_pConnections->Update(running);
    if (m_pMessageList)
        m_pMessageList->Update();
    CInputDevice* input = m_pGame ? m_pGame->m_pInputDevice : nullptr;
    for (int i = 0; i < 3; ++i) {
        if (m_bButtonDown[i] && (!input || !input->GetMouseButton(i)))
            m_bButtonDown[i] = 0;
    }
    if (!m_bStartScreen && m_pLevel) {
        m_pLevel->UpdateFlames();
        UpdateHeldEffects(m_pMOSelection);
        UpdateHeldEffects(m_pLevel->m_pLevelBar);
        if (m_pMOElementBars) {
            for (CPointerList::Node* node = m_pMOElementBars->m_pList->m_pHead; node; node = node->m_pNext)
                UpdateHeldEffects(static_cast<M3DOMObject*>(node->m_data));
        }
        UpdateHeldEffects(m_pLevel->m_pElements);
    }
    if (M3DOMObject* lever = m_pMOSwitchEditorGame ? m_pMOSwitchEditorGame->GetChild(0) : nullptr) {
        float& angle = lever->m_vRot.z;
        float& rate = lever->m_vAngularVelocity.z;
        if ((rate > 0.0f && angle >= kLeverStop) || (rate < 0.0f && angle <= -kLeverStop)) {
            angle = rate > 0.0f ? kLeverStop : -kLeverStop;
            rate = 0.0f;
        }
    }
    if (m_nKeyLatch != 0 && (!input || !input->IsKeyDown(m_nKeyLatch)))
        m_nKeyLatch = 0;
    for (int key = 0; key < 256; ++key) {
        if (m_bKeyRan[key] && (!input || !input->IsKeyDown(key)))
            m_bKeyRan[key] = 0;
    }
}
