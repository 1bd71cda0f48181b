// The level bar on the board: scrolling it with its two buttons, and its plank showing the
// level's gravity.
#include <algorithm>
#include <iterator>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace {

// The entries lie this far apart; one press scrolls by one entry.
constexpr float kScrollStep = 0.9f;
// How much of the bar shows above its lowest offset, and that offset.
constexpr float kShownLength = 1.4f;
constexpr float kLowestOffset = 2.2f;
constexpr float kScrollSpeed = 5.0f;
// A pressed button sinks this far behind where it rests.
constexpr float kButtonPressDepth = 0.05f;

// By gravity mode: earth, moon, none.
constexpr const char* kLevelBarGravityShaders[] = {"element_bars_gravity_earth", "element_bars_gravity_moon",
                                                   "element_bars_gravity_non"};

}  // namespace

void RODAGame::ScrollLevelBar(M3DOMObject* button) {
    M3DOMObject* bar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
    if (!button || !bar || m_pLevel->m_bRunning || (button != m_pMOScrollUp && button != m_pMOScrollDown))
        return;
    // Held every frame while the key is down: a scroll runs until the bar stands on its target.
    if (bar->m_vPosRel.y != bar->m_vTargetRel.y)
        return;
    const float start = bar->m_vPosRel.y;
    if (button == m_pMOScrollUp) {
        const int items = bar->m_pList->m_nCount;
        if (items > 0) {
            const float d = static_cast<float>(items - 1) * kScrollStep - kShownLength - start;
            if (d > 0.0f)
                bar->m_vTargetRel.y = start + std::min(d, kScrollStep);
        }
    } else {
        bar->m_vTargetRel.y = std::max(start - kScrollStep, kLowestOffset);
    }
    bar->m_fVelocity = kScrollSpeed;
    if (button->m_bRelative)
        button->m_vPosRel.z = button->m_vTargetRel.z + kButtonPressDepth;
    else
        button->m_vPos.z = button->m_vTarget.z + kButtonPressDepth;
}

void RODAGame::UpdateLevelBarGravity() {
    M3DOMObject* bar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
    M3DOMWorld* world = World();
    if (!bar || !bar->m_bVisible || !world)
        return;
    world->m_pInstanceTree->PlaceSubtree(bar);
    const int mode = static_cast<int>(m_pLevel->m_bRunning ? m_pLevel->m_nGravityCurrent : m_pLevel->m_nGravity);
    if (mode == m_nLevelBarGravity)
        return;
    C3DObject* plank = m_pMOLevelBarPlank ? m_pMOLevelBarPlank->GetO(0) : nullptr;
    if (plank && mode >= 0 && mode < static_cast<int>(std::size(kLevelBarGravityShaders)))
        SetShaderByName(plank, kLevelBarGravityShaders[mode]);
    m_nLevelBarGravity = mode;
}

void RODAGame::PrepareLevelBar() {
    UpdateLevelBarGravity();
    if (m_pMOCursor)
        m_pMOCursor->m_nFrameMark = 0;
}
