// Fire and heat between elements in the per-element pass: the level bar's flames kept at their
// holders, the tipped flame going out, what a lit candle's heat cone reaches, what the
// blowtorch's flame reaches, and the gas flask venting.
#include <algorithm>
#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Shader.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/flow/ShaderValues.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/flow/elements/MechanismHelpers.h"
#include "game/machines/ForceCone.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "game/scene/ListNodes.h"

namespace {

constexpr char kSoundFlask[] = "SOUND_FX_FLASK";
// A tipped flame pointing further down than this goes out.
constexpr float kTippedOut = -0.8f;
// A candle's cone heats a boiler's or a flask's heat point by its strength, up to full heat.
constexpr float kHeatPerStrength = 10.0f;
constexpr float kFullHeat = 10.0f;
constexpr int32_t kHeatedMark = 1;
// A candle's cone lights a flame holder only above this strength.
constexpr float kLightingStrength = 0.84f;
// A candle lights a fuze again only after this long.
constexpr double kFuzeRetry = 0.25;
// The twin rotor: its heat in tenths, its colour darkening while it is not hot yet but not
// below its floor, kept while its first part spins; its goal hot and still bright.
constexpr float kRotorHeatScale = 0.1f;
constexpr float kRotorDarkening = 0.05f;
constexpr float kRotorDarkest = 0.2f;
constexpr float kRotorSpinning = 1.0f;
constexpr float kRotorBright = 0.75f;
// Rays against balloons start above a candle's holder and ahead of the blowtorch's.
constexpr float kCandleRayRise = 0.15f;
constexpr float kTorchRayAhead = 0.3f;
constexpr float kTorchFuzeAhead = 0.15f;
constexpr float kTorchGas = 10.0f;
// The gas flask: half its gas gone a second, at most full; the jet's particle size per unit of
// gas; the hiss and the goal by the particles alive.
constexpr float kGasLoss = 0.5f;
constexpr float kGasSizePerValue = 0.08f;
constexpr uint32_t kGasHissing = 1;
constexpr uint32_t kGasGoal = 5;

ConnectionPoint* HolderOf(const M3DOMObject* element) {
    return element->GetConnection(kFlameHolderKind, 0);
}

// What a flame lights at its holder: the fuses of the explosive, the bombs, the cannon and the
// rocket; candles go by their name.
bool HasLightableFuse(int32_t id) {
    using namespace element_type;
    return id == kExplosive || id == kCannon || id == kRocket || element_type::IsBombId(id);
}

// A whole balloon whose first object the ray from origin along +z hits bursts.
void BurstWhenHit(RODALevel& level, M3DOMObject* balloon, const CVector3& origin) {
    if (balloon->m_nTypeID != element_type::kBalloon || balloon->m_nValN != kBalloonWhole)
        return;
    const C3DObject* look = balloon->GetO(0);
    float distance = 0.0f;
    if (look && look->RayPick(origin, CVector3(0.0f, 0.0f, 1.0f), &distance))
        level.BurstBalloon(balloon);
}

void ReportWhenChanged(RODALevel& level, M3DOMObject* element) {
    if (element->m_fValF != element->m_fStartValue)
        level.GoalReached(element, 0);
}

// The diffuse red of the first pass: the twin rotor's colour, kept equal in its three parts.
float FirstPassRed(const C3DObject* o) {
    const CShaderPass* pass = o->m_pShader ? o->m_pShader->GetPass(0) : nullptr;
    return pass ? pass->m_Diffuse[0].Evaluate(0.0f) : 1.0f;
}

// A boiler or a gas flask in the candle's cone takes its heat.
void HeatVessel(M3DOMObject* vessel, CForceCone* cone, const ConnectionPoint* flame) {
    if (!cone)
        return;
    cone->SetPosition(&flame->m_vWorldPos);
    ConnectionPoint* heat = HolderOf(vessel);
    float strength = 0.0f;
    if (!heat || !InCone(cone, heat->m_vWorldPos, &strength))
        return;
    heat->m_fValue = std::min(strength * kHeatPerStrength, kFullHeat);
    vessel->m_nPowerMark = kHeatedMark;
    if (vessel->m_nTypeID != element_type::kGasFlask)
        return;
    if (ConnectionPoint* gas = vessel->FindTag(kGasTag))
        gas->m_fValue = heat->m_fValue;
}

// An unlit candle or fuse whose holder lies well inside the cone catches fire.
void LightInCone(RODALevel& level, M3DOMObject* element, const CForceCone* cone) {
    if (element->m_fValF != 0.0f)
        return;
    const ConnectionPoint* holder = HolderOf(element);
    float strength = 0.0f;
    if (!holder || !InCone(cone, holder->m_vWorldPos, &strength) || strength <= kLightingStrength)
        return;
    level.LightCandle(element);
    if (element_type::IsCandleName(element->m_szName))
        ReportWhenChanged(level, element);
}

// The twin rotor heats up in the cone and darkens until it is hot, unless it spins.
void HeatRotor(RODALevel& level, M3DOMObject* rotor, const CForceCone* cone, double dt) {
    ConnectionPoint* heat = HolderOf(rotor);
    float strength = 0.0f;
    if (!heat || !InCone(cone, heat->m_vWorldPos, &strength))
        return;
    heat->m_fValue += static_cast<float>(dt) * strength;
    C3DObject* look = rotor->GetO(0);
    if (!look)
        return;
    const float hot = heat->m_fValue * kRotorHeatScale;
    float colour = FirstPassRed(look);
    if (hot < 1.0f)
        colour = std::max(colour - static_cast<float>(dt) * kRotorDarkening, kRotorDarkest);
    const M3DOMObject* part = rotor->GetChild(0);
    if (!part || std::fabs(part->m_vAngularVelocity.x) < kRotorSpinning)
        SetShaderColor(look, colour, colour, colour);
    SetShaderGlow(look, hot);
    if (hot >= 1.0f && FirstPassRed(look) >= kRotorBright) {
        level.GoalReached(rotor, 0);
        SetShaderGlow(look, 1.0f);
    }
}

}  // namespace

CScriptSound* RODALevel::FlaskSound() {
    return KeptSound(&m_pFlaskSound, kSoundFlask);
}

void element_pass::KeepLevelBarFlames(RODALevel& level) {
    if (!level.m_pLevelBar)
        return;
    for (CPointerList::Node* node = level.m_pLevelBar->m_pList->m_pHead; node; node = node->m_pNext) {
        const M3DOMObject* element = ChildOf(node);
        const ConnectionPoint* holder = HolderOf(element);
        if (!holder || !IsFlameSource(element))
            continue;
        if (CParticleSystem* flame = SystemOf(holder->m_pEffect))
            flame->m_vPosition = FlamePositionAt(holder);
        if (CForceCone* cone = ConeAt(holder))
            cone->SetPosition(&holder->m_vWorldPos);
    }
}

void element_pass::UpdateTippedFlame(RODALevel& level, M3DOMObject* element) {
    const ConnectionPoint* holder = HolderOf(element);
    if (element->m_fValF == 0.0f || !holder || !level.m_pGame)
        return;
    CVector3 direction = holder->m_vWorldDir;
    const float length = direction.Length();
    if (!(length > 0.0f))
        return;
    if (direction.y / length < kTippedOut)
        level.m_pGame->ToggleElement(element);
}

void element_pass::WalkCandleFlame(RODALevel& level, M3DOMObject* candle, const PassClock& clock) {
    using namespace element_type;
    const ConnectionPoint* flame = HolderOf(candle);
    if (!IsLit(candle) || !flame || !level.m_pElements)
        return;
    CForceCone* cone = ConeAt(flame);
    const CVector3 raised(flame->m_vWorldPos.x, flame->m_vWorldPos.y + kCandleRayRise, flame->m_vWorldPos.z);
    bool fuzeReached = false;
    for (CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        const int32_t id = element->m_nTypeID;
        if (id == kBoiler || id == kGasFlask)
            HeatVessel(element, cone, flame);
        if (HasLightableFuse(id) || IsCandleName(element->m_szName))
            LightInCone(level, element, cone);
        if (IsFuzeName(element->m_szName) && clock.now - candle->m_dTimer > kFuzeRetry &&
            level.BurnFuze(element, candle, &flame->m_vWorldPos))
            fuzeReached = true;
        if (id == kHeatedSpinner)
            HeatRotor(level, element, cone, clock.dt);
        BurstWhenHit(level, element, raised);
    }
    if (fuzeReached)
        candle->m_dTimer = clock.now;
}

void element_pass::WalkBlowtorchFlame(RODALevel& level, M3DOMObject* torch, const PassClock& clock) {
    using namespace element_type;
    const ConnectionPoint* flame = HolderOf(torch);
    if (!IsLit(torch) || !flame || !level.m_pElements)
        return;
    const CVector3& at = flame->m_vWorldPos;
    const float ahead = flame->m_vWorldDir.x;
    for (CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        const int32_t id = element->m_nTypeID;
        const ConnectionPoint* holder = HolderOf(element);
        if (holder && IsWithinConnectorReach(flame, holder)) {
            if (id == kGasFlask) {
                if (ConnectionPoint* gas = element->FindTag(kGasTag))
                    gas->m_fValue = kTorchGas;
            } else if (IsCandleName(element->m_szName) && !IsLit(element)) {
                if (level.m_pGame)
                    level.m_pGame->ToggleElement(element);
                element->m_nValN = 0;
                ReportWhenChanged(level, element);
            } else if (HasLightableFuse(id) && !IsLit(element)) {
                if (CParticleSystem* fire = SystemOf(holder->m_pEffect))
                    fire->m_bEmitting = 1;
                element->m_fValF = kLit;
                element->m_nValN = kTriggered;
                element->m_dTimer = clock.now;
            }
        }
        if (IsFuzeName(element->m_szName)) {
            const CVector3 point(at.x + kTorchFuzeAhead * ahead, at.y, at.z);
            level.BurnFuze(element, torch, &point);
            level.m_bFuzeTouched = 1;
        } else {
            BurstWhenHit(level, element, CVector3(at.x + kTorchRayAhead * ahead, at.y, at.z));
        }
    }
}

void element_pass::VentGasFlask(RODALevel& level, M3DOMObject* flask, const PassClock& clock) {
    ConnectionPoint* gas = flask->FindTag(kGasTag);
    if (!gas)
        return;
    gas->m_fValue -= gas->m_fValue * kGasLoss * static_cast<float>(clock.dt);
    gas->m_fValue = std::min(gas->m_fValue, kFullGas);
    CParticleSystem* jet = SystemOf(gas->m_pEffect);
    if (!jet)
        return;
    jet->m_fRate = gas->m_fValue;
    jet->m_fSize = gas->m_fValue * kGasSizePerValue;
    LoopWhile(jet->m_nLive > kGasHissing, level.FlaskSound(), flask);
    if (jet->m_nLive > kGasGoal)
        level.GoalReached(flask, 0);
}
