// The light-driven elements in the per-element pass: the photocell, the burning lens and the
// light-sensitive element gather the light of the electric lamps and the lit pocket lamps at
// their light point and act on it.
#include <algorithm>
#include <cmath>

#include "engine/core/Vector3.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/flow/ShaderValues.h"
#include "game/flow/VectorMeasures.h"
#include "game/machines/ForceCone.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// A lamp's light is a tenth of its power, and falls off with five times the distance.
constexpr float kLightPerPower = 0.1f;
constexpr float kFalloffPerDistance = 5.0f;
constexpr float kMostMainLight = 1.0f;

constexpr float kSensorEase = 0.5f;
constexpr float kSensorMostStep = 0.5f;
constexpr float kSensorLit = 0.5f;

constexpr float kPowerPerLight = 10.0f;
constexpr float kPhotocellWorks = 1.0f;

constexpr float kLensIgnites = 0.5f;
constexpr float kLensBlue = 0.8f;
constexpr int kMainFocusObject = 2;
constexpr int kSecondFocusObject = 3;

struct GatheredLight {
    float main = 0.0f;
    float second = 0.0f;
};

// What a lamp of light q gives at distance d. A lamp standing on the light point itself (or so
// close that the share is no number) gives the most the main sum holds, or nothing unpowered:
// 0 / 0 would pass every comparison and carry on into the cables.
float LampShare(float q, float d) {
    const float share = q / (d * kFalloffPerDistance);
    if (std::isfinite(share))
        return share;
    return q != 0.0f && std::isfinite(q) ? kMostMainLight : 0.0f;
}

void AddElectricLamp(GatheredLight& light, const M3DOMObject* receiver, const ConnectionPoint* at,
                     const M3DOMObject* lamp) {
    const ConnectionPoint* shine = lamp->GetConnection(kLightPointKind, 0);
    if (!shine)
        return;
    const ConnectionPoint* power = lamp->GetConnection(kConnectionCable, 0);
    const float q = (power ? power->m_fValue : 0.0f) * kLightPerPower;
    const float share = LampShare(q, Distance(at->m_vWorldPos, shine->m_vWorldPos));
    if (receiver->m_nTypeID != element_type::kLens) {
        light.main += share;
        return;
    }
    // The lens's first cone gathers for its second focus, its second cone for its main one.
    float s = 0.0f;
    if (InCone(ConeAt(at), shine->m_vWorldPos, &s))
        light.second += share * s;
    else if (InCone(ConeAt(receiver->GetConnection(kLightPointKind, 1)), shine->m_vWorldPos, &s))
        light.main += share * s;
}

void AddPocketLamp(GatheredLight& light, const M3DOMObject* receiver, const ConnectionPoint* at,
                   const M3DOMObject* lamp) {
    if (lamp->m_fValF == 0.0f)
        return;
    const ConnectionPoint* shine = lamp->GetConnection(kLightPointKind, 0);
    if (!shine)
        return;
    float s = 0.0f;
    InCone(ConeAt(shine), at->m_vWorldPos, &s);
    if (receiver->m_nTypeID == element_type::kLens && shine->m_vWorldDir.x > 0.0f)
        light.second += s;
    else
        light.main += s;
}

GatheredLight Gather(const RODALevel& level, const M3DOMObject* receiver, const ConnectionPoint* at) {
    GatheredLight light;
    for (const CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* other = static_cast<const M3DOMObject*>(node->m_data);
        if (other == receiver)
            continue;
        if (other->m_nTypeID == element_type::kElectricLamp)
            AddElectricLamp(light, receiver, at, other);
        else if (other->m_nTypeID == element_type::kPocketLamp)
            AddPocketLamp(light, receiver, at, other);
    }
    light.main = std::min(light.main, kMostMainLight);
    return light;
}

void EaseSensor(RODALevel& level, M3DOMObject* element, float main, const element_pass::PassClock& clock) {
    C3DObject* look = element->GetO(0);
    if (!look)
        return;
    const float target = 1.0f - main;
    // The cap holds back only the turn towards dark; a brightening step is not held.
    const float step = std::min((target - look->m_fFrameBlend) * kSensorEase, kSensorMostStep);
    look->m_fFrameBlend += step * static_cast<float>(clock.dt);
    if (look->m_fFrameBlend <= kSensorLit)
        level.GoalReached(element, 0);
}

void FeedFromPhotocell(RODALevel& level, M3DOMObject* element, float main) {
    ConnectionPoint* point = element->GetConnection(kConnectionCable, 0);
    if (!point)
        return;
    point->m_fValue = main * kPowerPerLight;
    if (point->m_fValue > kPhotocellWorks)
        level.GoalReached(element, 0);
    if (!point->m_pPartner)
        return;
    element->m_nPowerMark = RODALevel::kWalkedMark;
    level.PropagatePower(point, point->m_pPartner);
}

// One focus of the lens: its billboard glows with the light and, bright enough, sets fire to
// what lies at the focus, the billboard's width less its offset to the left of the light point.
void BurnAtFocus(RODALevel& level, M3DOMObject* lens, ConnectionPoint* at, int focusObject, float light) {
    at->m_fValue = light;
    C3DObject* focus = lens->GetO(focusObject);
    if (!focus)
        return;
    SetShaderColor(focus, light, light, light * kLensBlue);
    if (!(light >= kLensIgnites))
        return;
    CVector3 point = at->m_vWorldPos;
    point.x -= focus->m_fBillboardWidth - focus->m_vPosRel.x;
    level.IgniteNear(lens, &point, light);
}

}  // namespace

void element_pass::GatherLight(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    ConnectionPoint* at = element->GetConnection(kLightPointKind, 0);
    if (!at || !level.m_pElements)
        return;
    const GatheredLight light = Gather(level, element, at);
    switch (element->m_nTypeID) {
    case element_type::kLightSensitive:
        EaseSensor(level, element, light.main, clock);
        return;
    case element_type::kPhotocell:
        FeedFromPhotocell(level, element, light.main);
        return;
    case element_type::kLens:
        BurnAtFocus(level, element, at, kMainFocusObject, light.main);
        BurnAtFocus(level, element, at, kSecondFocusObject, light.second);
        return;
    default:
        return;
    }
}
