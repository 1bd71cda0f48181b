// The looks and motions an element shows by its values, set again whenever it is loaded,
// moved, turned or flipped.
#include <cmath>
#include <iterator>

#include "engine/graphics/ShaderHandler.h"
#include "game/flow/Connection.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"

namespace {

constexpr int32_t kAirshipType = 0x3e;
constexpr int32_t kGravityTubeType = 0x2c;
constexpr int32_t kIndicatorType = 0x56;
constexpr int32_t kPowerElementType = 0x59;
// A running airship's gondola turns about x at this speed.
constexpr float kGondolaSpin = 30.0f;
constexpr char kDirectionTag[] = "Direction";
// The gravity tube's look by the whole part of its VALF: earth, moon, none.
constexpr const char* kGravityShaders[] = {"power_gravity_earth", "power_gravity_moon", "power_gravity_non"};
// Which object of the indicator and of the power element shows its state.
constexpr int kIndicatorLamp = 2;
constexpr int kPowerElementLamp = 5;
constexpr int kDrawnKinds[] = {kConnectionBelt, kConnectionCable, kConnectionRope};

void SetShaderNamed(C3DObject* o, const char* name) {
    if (!o || !o->m_pOwner || !o->m_pOwner->m_pTree)
        return;
    // A look the shader script lacks leaves the one the object has.
    const CShaderHandler* shaders = o->m_pOwner->m_pTree->m_pOList->m_pShaderHandler;
    if (CShader* shader = shaders ? shaders->GetShader(name) : nullptr)
        o->SetShader(shader);
}

// Red while the value is 0, green after.
void SetLampState(const M3DOMObject* element, int lamp) {
    SetShaderNamed(element->GetO(lamp), element->m_nValN == 0 ? "red" : "green");
}

void RefreshAirship(M3DOMObject* airship) {
    M3DOMObject* gondola = airship->GetChild(0);
    if (!gondola)
        return;
    if (airship->m_fValF != 1.0f) {
        gondola->m_vAngularVelocity.x = 0.0f;
        return;
    }
    gondola->m_vAngularVelocity.x = kGondolaSpin;
    if (const ConnectionPoint* tag = gondola->FindTag(kDirectionTag))
        airship->m_vSteering = tag->m_vWorldDir;
}

void RefreshGravityTube(const M3DOMObject* tube) {
    const float mode = std::trunc(tube->m_fValF);
    for (int i = 0; i < static_cast<int>(std::size(kGravityShaders)); ++i) {
        if (mode == static_cast<float>(i))
            SetShaderNamed(tube->GetO(1), kGravityShaders[i]);
    }
}

}  // namespace

uint32_t RODALevel::RefreshElement(M3DOMObject* mo) {
    if (!mo)
        return 0;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        switch (element->m_nTypeID) {
        case kAirshipType:
            RefreshAirship(element);
            break;
        case kGravityTubeType:
            RefreshGravityTube(element);
            break;
        case kIndicatorType:
            SetLampState(element, kIndicatorLamp);
            break;
        case kPowerElementType:
            SetLampState(element, kPowerElementLamp);
            break;
        default:
            break;
        }
    }
    for (const int kind : kDrawnKinds) {
        const int points = mo->CountConnectionsOfKind(kind);
        for (int i = 0; i < points; ++i)
            mo->GetConnection(kind, i)->m_fValue = 0.0f;
    }
    return 1;
}
