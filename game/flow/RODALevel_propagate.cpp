// The two walks through the connections of a running experiment: the turning speed of a gear
// handed on through meshing teeth, and power handed on along cables through the elements, each
// element's type deciding how much of it passes.
#include <cmath>
#include <cstring>

#include "engine/graphics/ParticleSystem.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

// A driven gear's body carries things on its surface at this part of its turning speed.
constexpr float kConveyorPerSpeed = 0.1f;

// The dimmer's knob runs from 0 (all passes) to kDimmerSteps (nothing passes).
constexpr int32_t kDimmerSteps = 9;
constexpr float kDimmerStep = 0.1f;
// A battery takes no power from a cable: it only gives.
constexpr char kBatteryName[] = "tmo_power_battery";
// Where a static power part and a switch spark.
constexpr const char* kSparkTags[] = {"Spark01", "Spark02"};

bool IsWalked(const M3DOMObject* part) {
    return part->m_nPowerMark == RODALevel::kWalkedMark;
}

// -(teeth of the driver / teeth of the driven) x the driver's speed; a driven gear without
// teeth would turn infinitely fast, and stands still instead.
float DrivenGearSpeed(const M3DOMObject* driver, const M3DOMObject* driven) {
    if (driven->m_nValN == 0)
        return 0.0f;
    const float ratio = static_cast<float>(driver->m_nValN) / static_cast<float>(driven->m_nValN);
    return -ratio * driver->m_vAngularVelocity.z;
}

// What passes the element's gate of value. A lever, knob or dial the gate reads that is
// missing blocks.
float PassThroughGate(const M3DOMObject* element, float value) {
    using namespace element_type;
    const M3DOMObject* child = element->GetChild(0);
    switch (element->m_nTypeID) {
    case kPushButton:
        return child && std::fabs(child->m_vRot.z) <= kButtonPressed ? value : 0.0f;
    case kPowerSwitch: {
        // Only a switch facing one of the two ways knows where its lever closes the circuit.
        const C3DObject* body = element->GetO(0);
        const float facing = body ? body->m_vScale.y : 0.0f;
        if (facing != 1.0f && facing != -1.0f)
            return value;
        return child && child->m_vRot.x == facing ? value : 0.0f;
    }
    case kIndicator: {
        const C3DObject* dial = element->GetO(1);
        if (!dial)
            return 0.0f;
        // While the dial runs down VALN 0 blocks; once it has run down VALN 1 does.
        const int32_t blocking = dial->m_vOwnRot.z > 0.0f ? 0 : 1;
        return element->m_nValN == blocking ? 0.0f : value;
    }
    case kDimmer:
        if (!child)
            return 0.0f;
        return value * static_cast<float>(kDimmerSteps - child->m_nValN) * kDimmerStep;
    case kPowerElement:
        return element->m_nValN == 0 ? 0.0f : value;
    case kStaticPowerPart: {
        if (!child)
            return 0.0f;
        const float a = std::fmod(child->m_vRot.z, element_angles::kPi);
        const bool passes = (a >= 0.0f && a < element_angles::kPi / 2) ||
                            (a >= -element_angles::kPi && a < -element_angles::kPi / 2);
        return passes ? value : 0.0f;
    }
    default:
        return value;
    }
}

}  // namespace

void RODALevel::PropagateGearSpeed(M3DOMObject* gear, const ConnectionPoint* from) {
    if (!gear)
        return;
    gear->m_nPowerMark = kWalkedMark;
    const int gears = gear->CountConnectionsOfKind(kGearKind);
    for (int i = 0; i < gears; ++i) {
        ConnectionPoint* point = gear->GetConnection(kGearKind, i);
        M3DOMObject* driven = PartOf(point->m_pPartner);
        if (!driven || point->m_pPartner == from)
            continue;
        driven->m_vAngularVelocity.z = DrivenGearSpeed(gear, driven);
        if (driven->m_pBody)
            driven->m_pBody->m_fConveyorSpeed = driven->m_vAngularVelocity.z * kConveyorPerSpeed;
        if (!IsWalked(driven))
            PropagateGearSpeed(driven, point);
    }
    ConnectionPoint* belt = gear->GetConnection(kConnectionBelt, 0);
    const M3DOMObject* beltDriven = belt ? PartOf(belt->m_pPartner) : nullptr;
    if (beltDriven && belt->m_pPartner != from && !IsWalked(beltDriven))
        UpdateBeltDrive(belt);
}

void RODALevel::PropagatePower(ConnectionPoint* from, ConnectionPoint* in) {
    M3DOMObject* part = PartOf(in);
    if (!from || !part || IsWalked(part))
        return;
    part->m_nPowerMark = kWalkedMark;
    if (from->m_bCut)
        from->m_fValue = 0.0f;
    in->m_fValue = from->m_fValue;

    M3DOMObject* element = part->FindByBKS(element_bits::kElementClass);
    if (!element)
        element = part;
    const int points = element->CountConnectionsOfKind(kConnectionCable);
    const int received = element->GetConnectionIndex(kConnectionCable, in);
    const float value = in->m_fValue;
    for (int i = 0; i < points; ++i) {
        // An element with one connector sends the power back out of it.
        if (i == received && points != 1)
            continue;
        ConnectionPoint* point = element->GetConnection(kConnectionCable, i);
        point->m_fValue = PassThroughGate(element, value);
        if (element->m_nTypeID == element_type::kStaticPowerPart)
            SparkWhenPowerStarts(element, point->m_fValue);
        ConnectionPoint* partner = point->m_pPartner;
        const M3DOMObject* next = PartOf(partner);
        if (next && partner != from && std::strcmp(next->m_szName, kBatteryName) != 0)
            PropagatePower(point, partner);
    }
}

void RODALevel::SparkWhenPowerStarts(M3DOMObject* element, float value) {
    if (value == 0.0f) {
        element->m_nValN = 0;
        return;
    }
    if (element->m_nValN != 0)
        return;
    element->m_nValN = 1;
    SparkOnce(element);
}

void RODALevel::SparkOnce(M3DOMObject* element) {
    CGame* app = m_pGame ? m_pGame->m_pGame : nullptr;
    const double burst = app ? app->m_fStepTime : 0.0;
    for (const char* name : kSparkTags) {
        ConnectionPoint* tag = element->FindTag(name);
        if (!tag)
            continue;
        if (!tag->m_pEffect && m_pGame)
            m_pGame->CreateContactSparks(tag);
        // One step's worth of sparks.
        if (CParticleSystem* sparks = SystemOf(tag->m_pEffect)) {
            sparks->m_bEmitting = 1;
            sparks->Step(&burst);
            sparks->m_bEmitting = 0;
        }
    }
}
