// The looks and motions an element shows by its values, set again whenever it is loaded,
// moved, turned or flipped.
#include <cmath>

#include "game/files/ExperimentBody.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"

namespace {

// Red while the value is 0, green after.
void SetLampState(const M3DOMObject* element, int lamp) {
    SetShaderByName(element->GetO(lamp), element->m_nValN == 0 ? "red" : "green");
}

// The gravity tube shows the mode of the whole part of its VALF; one outside the modes shows
// none.
int GravityModeOf(float valF) {
    const float whole = std::trunc(valF);
    return whole >= 0.0f && whole <= static_cast<float>(CExperimentBody::kGravityNone) ? static_cast<int>(whole) : -1;
}

// The glow shows only while the flame burns and the element is shown itself: showing an element
// shows every object of it, the unlit candle's glow and the unlit fuse's spark too.
void ShowCandleGlow(const M3DOMObject* element) {
    if (C3DObject* glow = HasFlameGlow(element) ? element->GetO(kCandleGlowObject) : nullptr)
        glow->m_bVisible = ShowsFlameGlow(element) ? 1 : 0;
}

}  // namespace

uint32_t RODALevel::RefreshElement(M3DOMObject* mo) {
    if (!mo)
        return 0;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        RefreshEffects(element);
        ShowCandleGlow(element);
        switch (element->m_nTypeID) {
        case element_type::kAirship:
            SetDirectionFromTag(element);
            break;
        case element_type::kRobot:
            RODAGame::UpdateRobotDrive(element);
            break;
        case element_type::kGravityTube:
            RODAGame::SetGravityMaterial(element, GravityModeOf(element->m_fValF));
            break;
        case element_type::kIndicator:
            SetLampState(element, kIndicatorLamp);
            break;
        case element_type::kPowerElement:
            SetLampState(element, kPowerElementLamp);
            break;
        default:
            break;
        }
    }
    for (const int kind : kDrawnLinkKinds) {
        const int points = mo->CountConnectionsOfKind(kind);
        for (int i = 0; i < points; ++i)
            mo->GetConnection(kind, i)->m_fValue = 0.0f;
    }
    return 1;
}
