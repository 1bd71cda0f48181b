// The steam network: the pressure a boiler feeds in at one pipe point carried from element to
// element, shared among the branches that lead somewhere, smoothed per outlet, shut off by a
// closed valve and throttled by a whistle's lever; at an open end it turns a steam engine's
// wheel or blows a jet of steam.
#include <cmath>
#include <cstring>

#include "engine/core/PointerList.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/MachineRates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/flow/elements/MechanismHelpers.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

constexpr int32_t kCountedMark = 1;
constexpr int32_t kAnyMark = -1;
constexpr char kBoilerName[] = "tmo_boiler";

// How fast an outlet follows its share of the pressure: f x 1000 x frame time frames to close
// all but a part of the gap, f being a pipe piece's x scale and this for every other element.
constexpr float kDefaultSmoothing = 0.5f;
constexpr float kSmoothingPerSecond = 1000.0f;
// The whistle's lever at its stop (-pi/4) lets the whole pressure through.
constexpr float kWhistleThrottle = -1.2732395f;
constexpr float kWhistleGoalPressure = 1.0f;
// The engine's wheel turns against the pressure, half as fast, and carries things on its
// surface at a tenth of its speed.
constexpr float kEngineSpeedPerPressure = -0.5f;
constexpr float kEngineGoalSpeed = 0.5f;
// The jets blow by the pressure.
constexpr float kJetSpeedPerPressure = 0.1f;

// A mirrored piece smooths like its unmirrored twin: a negative factor would make the divisor
// 0 or negative and the pressure diverge.
float SmoothingOf(const M3DOMObject* element) {
    return element->m_nTypeID == element_type::kSteamPipe ? std::fabs(element->m_vScale.x) : kDefaultSmoothing;
}

// The share the whistle's lever lets through; all of it for a whistle without its lever.
float WhistleThrottle(const M3DOMObject* whistle) {
    const M3DOMObject* lever = whistle->GetChild(0);
    if (!lever)
        return 1.0f;
    const C3DObject* look = whistle->GetO(0);
    const float angle = look && look->m_vScale.x < 0.0f ? -lever->m_vRot.z : lever->m_vRot.z;
    return kWhistleThrottle * angle;
}

void SetMarks(const M3DOMObject* elements, int32_t from, int32_t to) {
    if (!elements)
        return;
    for (CPointerList::Node* node = elements->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        if (from == kAnyMark || element->m_nPowerMark == from)
            element->m_nPowerMark = to;
    }
}

}  // namespace

void RODALevel::ClearPowerMarks() {
    SetMarks(m_pElements, kAnyMark, 0);
}

void RODALevel::UpdateSteam(ConnectionPoint* from, ConnectionPoint* point) {
    using namespace element_type;
    M3DOMObject* element = ElementOfPoint(point);
    if (!from || !element || element->m_nPowerMark == kWalkedMark)
        return;
    element->m_nPowerMark = kWalkedMark;
    const int points = element->CountConnectionsOfKind(kPipeKind);
    int branches = points - 1;
    if (points > 2) {
        SetMarks(m_pElements, kCountedMark, 0);
        branches = CountOpenPipeEnds(element);
        if (branches == 0) {
            // Nothing beyond takes steam: what the count reached is closed off for the frame.
            SetMarks(m_pElements, kCountedMark, kWalkedMark);
            return;
        }
    }
    float pressure = from->m_fValue;
    point->m_fValue = pressure;
    if (branches > 0 && points > 1)
        pressure /= static_cast<float>(branches);

    const CGame* app = m_pGame ? m_pGame->m_pGame : nullptr;
    const auto dt = static_cast<float>(app ? app->m_fStepTime : 0.0);
    const float divisor = SmoothingOf(element) * kSmoothingPerSecond * dt + 1.0f;
    for (int i = 0; i < points; ++i) {
        ConnectionPoint* outlet = element->GetConnection(kPipeKind, i);
        if (outlet == point && points != 1)
            continue;
        if (points > 1)
            outlet->m_fValue += (pressure - outlet->m_fValue) / divisor;
        if (element->m_nTypeID == kSteamValve && IsShutValve(element))
            outlet->m_fValue = 0.0f;
        else if (element->m_nTypeID == kSteamWhistle)
            outlet->m_fValue *= WhistleThrottle(element);
        ConnectionPoint* next = outlet->m_pPartner;
        if (next && next != from) {
            const M3DOMObject* part = PartOf(next);
            if (!part || std::strcmp(part->m_szName, kBoilerName) != 0)
                UpdateSteam(outlet, next);
            continue;
        }
        if (element->m_nTypeID == kSteamEngine)
            TurnSteamEngine(element, outlet->m_fValue, dt);
        else
            BlowSteam(element, outlet, i);
    }
}

void RODALevel::TurnSteamEngine(M3DOMObject* engine, float pressure, float dt) {
    M3DOMObject* wheel = engine->FindByName(kSteamWheelPart, 0);
    if (!wheel)
        return;
    float& speed = wheel->m_vAngularVelocity.z;
    speed += (pressure * kEngineSpeedPerPressure - speed) * dt;
    if (std::fabs(speed) > kEngineGoalSpeed)
        GoalReached(engine, 0);
    if (wheel->m_pBody)
        wheel->m_pBody->m_fConveyorSpeed = speed * kSurfacePerSpeed;
    if (ConnectionPoint* belt = wheel->GetConnection(kConnectionBelt, 0))
        UpdateBeltDrive(belt);
}

void RODALevel::BlowSteam(M3DOMObject* element, const ConnectionPoint* outlet, int index) {
    if (element->m_nTypeID == element_type::kSteamWhistle && outlet->m_fValue >= kWhistleGoalPressure)
        GoalReached(element, 0);
    const auto id = static_cast<uint32_t>(index);
    const CEmitterLink* link = element->FindEmitter(id);
    if (!link) {
        CEmitterEntry* jet =
            m_pGame ? m_pGame->CreateSteamJet(element, outlet->m_vWorldPos, outlet->m_vWorldDir, id) : nullptr;
        // Made silent: the pressure sets it going from the next frame on.
        if (CParticleSystem* system = SystemOf(jet)) {
            system->m_fRate = 0.0f;
            system->m_fSpeed = 0.0f;
        }
        return;
    }
    if (CParticleSystem* system = SystemOf(link->m_pEntry)) {
        system->m_fRate = outlet->m_fValue * kJetRatePerPressure;
        system->m_fSpeed = outlet->m_fValue * kJetSpeedPerPressure;
    }
}
