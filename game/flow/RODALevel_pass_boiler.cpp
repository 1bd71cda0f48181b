// The boiler's case of the per-element pass: its heat becomes the pressure at its steam point,
// feeds the pipes or blows straight out, and cools.
#include "engine/graphics/ParticleSystem.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/MachineRates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/flow/ShaderValues.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

constexpr uint32_t kBoilerJet = 0;
// The heat always loses a little; a hot boiler much more.
constexpr double kSlowCooling = 0.1;
constexpr double kFastCooling = 10.0;
constexpr float kGoalHeat = 1.0f;
// Unheated, it loses half its heat a second.
constexpr double kUnheatedLoss = 0.5;
constexpr float kJetSizePerPressure = 0.1f;
// The glow's object and the further values its shader gets while the boiler is not heated.
constexpr int kBoilerGlowObject = 2;
constexpr float kGlowSpecular = 5.0f;
constexpr float kGlowPower = 50.0f;

ConnectionPoint* HeatOf(const M3DOMObject* boiler) {
    return boiler->GetConnection(kFlameHolderKind, 0);
}

// Without a link the steam blows from the boiler's own jet, made at the steam point on first use.
void BlowOpenSteam(RODALevel& level, M3DOMObject* boiler, const ConnectionPoint* steam) {
    const CEmitterLink* link = boiler->FindEmitter(kBoilerJet);
    CEmitterEntry* jet = link ? link->m_pEntry : nullptr;
    if (!jet && level.m_pGame)
        jet = level.m_pGame->CreateSteamJet(boiler, steam->m_vWorldPos, steam->m_vWorldDir, kBoilerJet);
    if (CParticleSystem* system = SystemOf(jet)) {
        system->m_fRate = steam->m_fValue * kJetRatePerPressure;
        system->m_fSize = steam->m_fValue * kJetSizePerPressure;
    }
}

}  // namespace

void element_pass::UpdateBoiler(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    ConnectionPoint* heat = HeatOf(element);
    if (!heat)
        return;
    ConnectionPoint* steam = element->GetConnection(kPipeKind, 0);
    if (steam)
        steam->m_fValue = heat->m_fValue;
    float& value = heat->m_fValue;
    value -= static_cast<float>(clock.dt * kSlowCooling);
    if (value < 0.0f)
        value = 0.0f;
    const auto fast = static_cast<float>(clock.dt * kFastCooling);
    if (value > fast)
        value -= fast;
    if (value > kGoalHeat)
        level.GoalReached(element, 0);
    if (!steam)
        return;
    if (steam->m_pPartner) {
        level.ClearPowerMarks();
        element->m_nPowerMark = RODALevel::kWalkedMark;
        level.UpdateSteam(steam, steam->m_pPartner);
    } else {
        BlowOpenSteam(level, element, steam);
    }
}

void element_pass::CoolUnheatedBoiler(M3DOMObject* element, const PassClock& clock) {
    ConnectionPoint* heat = HeatOf(element);
    if (!heat || element->m_nPowerMark != 0)
        return;
    heat->m_fValue -= static_cast<float>(heat->m_fValue * kUnheatedLoss * clock.dt);
    if (C3DObject* glow = element->GetO(kBoilerGlowObject))
        SetShaderSpecular(glow, kGlowSpecular, kGlowPower);
}
