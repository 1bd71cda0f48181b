// The on/off switch of an element: each kind moves its own parts or steps its own state, by the
// first row of its name or type that matches.
#include <cmath>
#include <initializer_list>

#include "engine/graphics/ParticleSystem.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/flow/elements/PocketLamp.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// The gramophone's arm lifted and lowered.
constexpr float kArmDown = 0.0f;
constexpr float kArmUp = -0.2f;
// How high the wind vane's flag stands when it is on.
constexpr float kVaneFlagHeight = 0.38f;
constexpr int kGravityModes = 3;

float Toggled(float valF) {
    return valF != 0.0f ? 0.0f : 1.0f;
}

// (VALN + 1) mod 2, without the overflow of the largest VALN.
int32_t NextOfTwo(int32_t valN) {
    return valN % 2 == 0 ? 1 : 0;
}

void ShowLamp(C3DObject* lamp, int32_t valN) {
    SetShaderByName(lamp, valN == 0 ? "red" : "green");
}

// A quarter turn open, and shut again past it.
void TurnValveHandle(M3DOMObject* valve) {
    M3DOMObject* handle = valve->GetChild(0);
    if (!handle)
        return;
    float& turn = handle->m_vRotRel.z;
    turn += element_angles::kPi / 2.0f;
    if (turn > element_angles::kPi / 2.0f)
        turn = 0.0f;
    handle->m_bRotRel = 1;
}

void SwitchFlame(M3DOMObject* element) {
    C3DObject* flame = element->GetO(1);
    if (!flame || !element->GetConnection(kFlameHolderKind, 0))
        return;
    element->m_fValF = Toggled(element->m_fValF);
    flame->m_bVisible = element->m_fValF != 0.0f ? 1 : 0;
    if (CParticleSystem* emitter = FlameAtHolder(element))
        emitter->m_bEmitting = flame->m_bVisible;
}

// The flag and the cloth on it raised or lowered; they stop where they are put.
void RaiseVaneFlag(M3DOMObject* vane) {
    M3DOMObject* flag = vane->GetChild(0) ? vane->GetChild(0)->GetChild(0) : nullptr;
    M3DOMObject* cloth = flag ? flag->GetChild(0) : nullptr;
    if (!cloth)
        return;
    vane->m_fValF = Toggled(vane->m_fValF);
    const float height = vane->m_fValF != 0.0f ? kVaneFlagHeight : 0.0f;
    for (M3DOMObject* part : {flag, cloth}) {
        part->m_vPosRel.y = height;
        part->ResetMoveTarget();
    }
}

}  // namespace

void RODAGame::ToggleElement(M3DOMObject* element) {
    using namespace element_type;
    if (!element || !(element->m_nBits & element_bits::kOnOff) || element->FindByBKS(element_bits::kLevelBarClass))
        return;
    const float before = element->m_fValF;
    if (NameBeginsWith(element->m_szName, kValvePrefix)) {
        TurnValveHandle(element);
        return;
    }
    if (IsFlameSource(element)) {
        SwitchFlame(element);
    } else {
        switch (element->m_nTypeID) {
        case kRobot:
            if (!element->GetO(0))
                return;
            element->m_fValF = Toggled(element->m_fValF);
            UpdateRobotDrive(element);
            break;
        case kIndicator:
            if (C3DObject* lamp = element->GetO(kIndicatorLamp)) {
                element->m_nValN = element->m_nValN != 0 ? 0 : 1;
                ShowLamp(lamp, element->m_nValN);
            }
            return;
        case kPowerElement:
            if (C3DObject* lamp = element->GetO(kPowerElementLamp)) {
                element->m_nValN = NextOfTwo(element->m_nValN);
                ShowLamp(lamp, element->m_nValN);
            }
            return;
        case kGramophone: {
            C3DObject* arm = element->GetChild(0) ? element->GetChild(0)->GetO(0) : nullptr;
            if (arm) {
                element->m_nValN = NextOfTwo(element->m_nValN);
                arm->m_vOwnRot.x = element->m_nValN == 0 ? kArmDown : kArmUp;
            }
            return;
        }
        case kAirship:
            element->m_fValF = Toggled(element->m_fValF);
            SetDirectionFromTag(element);
            break;
        case kPocketLamp:
            element->m_fValF = Toggled(element->m_fValF);
            UpdatePocketLampLight(element);
            break;
        case kPowerSwitch:
            if (M3DOMObject* lever = element->FindByName(kSwitchLeverName, 0)) {
                lever->m_vRot.x = lever->m_vRot.x == kLeverThrown ? -kLeverThrown : kLeverThrown;
                MarkObjectsChanged(element);
            }
            return;
        case kWindVane:
            RaiseVaneFlag(element);
            return;
        case kGravityTube: {
            // fmod leaves a VALF that is not finite as it is, and no mode then.
            const float next = std::fmod(element->m_fValF + 1.0f, static_cast<float>(kGravityModes));
            element->m_fValF = next;
            SetGravityMaterial(element, next >= 0.0f && next < kGravityModes ? static_cast<int>(next) : -1);
            MarkObjectsChanged(element);
            return;
        }
        default:
            return;
        }
    }
    if (element->m_fValF != before && element->m_fValF != element->m_fStartValue && m_pLevel)
        m_pLevel->GoalReached(element, 0);
}
