// What elements carry: their flames, sparks, wind, light and force cones and the wind vane's
// cloth, made when an element is refreshed, aimed when a run starts and kept at their holders
// every frame.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/ShaderValues.h"
#include "game/flow/elements/MechanismHelpers.h"
#include "game/flow/elements/PocketLamp.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "game/scene/ListNodes.h"

namespace {

// A blower's wind spreads by this half-angle in degrees: a cone without an opening would reach
// only what lies exactly on its axis.
constexpr float kWindOpening = 17.0f;
// The electric lamp: its glow per unit of power and the colours of its two objects.
constexpr float kLampPowerScale = 0.1f;
constexpr float kLampBlue = 0.8f;
constexpr float kLampGlowScale = 0.7f;
constexpr float kLampGlowBase = 0.3f;
constexpr float kLampShadeRed = 0.5f;
constexpr float kLampShadeBlue = 0.4f;
// The auxiliary elements' pulse: sin(rate x clock) x depth + middle.
constexpr double kPulseRate = 10.0;
constexpr double kPulseDepth = 0.1;
constexpr double kPulseMiddle = 0.6;

bool IsCandle(const M3DOMObject* element) {
    return element_type::IsCandleName(element->m_szName);
}

// A candle, the cannon and the blowtorch show their flame at the holder whether running or
// not.
bool FlameFollowsAlways(const M3DOMObject* element) {
    return IsCandle(element) || element->m_nTypeID == element_type::kBlowtorch ||
           element->m_nTypeID == element_type::kCannon;
}

// The flame emitter of a flame source placed under its holder.
void MoveFlameToHolder(const M3DOMObject* element) {
    const ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
    if (CParticleSystem* flame = holder ? SystemOf(holder->m_pEffect) : nullptr)
        flame->m_vPosition = FlamePositionAt(holder);
}

// A cone aimed along its point's direction and standing at it.
void AimCone(CForceCone* cone, const ConnectionPoint* point) {
    if (!cone || !point)
        return;
    cone->SetDirection(&point->m_vWorldDir);
    cone->SetPosition(&point->m_vWorldPos);
}

// The cone at the point, made when missing, aimed at the point.
void PlaceConeAt(ConnectionPoint* point) {
    if (!point)
        return;
    if (!ConeAt(point))
        SetConeAt(point, new CForceCone);
    AimCone(ConeAt(point), point);
}

void PulseHelpers(const M3DOMObject* list, double clock) {
    if (!list)
        return;
    const auto scale = static_cast<float>(std::sin(kPulseRate * clock) * kPulseDepth + kPulseMiddle);
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        if (ChildOf(node)->m_nTypeID != element_type::kAuxiliary)
            continue;
        if (C3DObject* o = ChildOf(node)->GetO(0)) {
            o->m_vOwnScale.x = scale;
            o->m_vOwnScale.y = scale;
        }
    }
}

// The vacuum blower blows through both of its wind points, the other wind makers through
// their first.
int BlowingPoints(const M3DOMObject* element) {
    const int points = element->CountConnectionsOfKind(kWindPointKind);
    return element->m_nTypeID == element_type::kVacuumBlower ? points : std::min(points, 1);
}

// The lamp glows by the power at its first power point.
void LightLamp(const M3DOMObject* lamp) {
    if (!lamp->m_pList->m_pHead)
        return;
    const ConnectionPoint* power = lamp->GetConnection(kConnectionCable, 0);
    const float f = kLampPowerScale * (power ? power->m_fValue : 0.0f);
    if (C3DObject* bulb = lamp->GetO(0)) {
        SetShaderColor(bulb, f, f, kLampBlue * f);
        SetShaderGlow(bulb, kLampGlowScale * f + kLampGlowBase);
    }
    if (C3DObject* shade = lamp->GetO(1))
        SetShaderColor(shade, kLampShadeRed * f, kLampShadeRed * f, kLampShadeBlue * f);
}

}  // namespace

// --- Refresh ------------------------------------------------------------------------------

void RODALevel::RefreshEffects(M3DOMObject* element) {
    if (!m_pGame)
        return;
    RODAGame* game = m_pGame;
    const int32_t type = element->m_nTypeID;
    // The pocket lamp shows its state before its light's cone is placed.
    if (type == element_type::kPocketLamp)
        UpdatePocketLampLight(element);
    if (type == element_type::kLens || type == element_type::kPocketLamp)
        PlaceConeAt(element->GetConnection(kLightPointKind, 0));
    // The lens gathers through a second cone at its second light point, facing the other way.
    if (type == element_type::kLens)
        PlaceConeAt(element->GetConnection(kLightPointKind, 1));
    ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
    if (holder && !holder->m_pEffect) {
        if (IsCandle(element))
            game->CreateCandleFlame(holder, 1);
        else if (type == element_type::kBlowtorch)
            game->CreateBurnerFlame(holder);
        else if (IsFlameSource(element) || element_type::IsFuzeName(element->m_szName))
            game->AttachFuzeSparks(holder);
    }
    if (IsWindMaker(element)) {
        const int points = BlowingPoints(element);
        for (int i = 0; i < points; ++i) {
            ConnectionPoint* wind = element->GetConnection(kWindPointKind, i);
            if (!wind->m_pEffect)
                game->CreateWindEffect(wind);
            if (!EffectPairAt(wind)) {
                auto* pair = new CElementEffectPair;
                pair->m_pCone->SetOpeningAngle(kWindOpening);
                SetEffectPairAt(wind, pair);
            }
            AimCone(EffectPairAt(wind)->m_pCone, wind);
        }
    }
    if (type == element_type::kWindVane) {
        ConnectionPoint* flag = element->FindTag(kFlagTag);
        if (flag && !ClothAt(flag))
            game->AddFlagCloth(flag);
    }
    if (type == element_type::kMagnet) {
        for (int i = 0; i < kMagneticPoints; ++i)
            PlaceConeAt(element->GetConnection(kMagneticPointKind, i));
    }
    if (type == element_type::kGasFlask) {
        ConnectionPoint* gas = element->FindTag(kGasTag);
        if (gas && !gas->m_pEffect) {
            if (CParticleSystem* steam = SystemOf(game->CreateSteamEffect(gas)))
                steam->m_bEmitting = 1;
        }
    }
}

// --- A run's flames ---------------------------------------------------------------------

void RODALevel::PrepareFlames(M3DOMObject* element) {
    ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
    if (IsCandle(element)) {
        if (CParticleSystem* flame = FlameAtHolder(element))
            flame->m_bEmitting = std::trunc(element->m_fValF) != 0.0f ? 1 : 0;
    }
    // A flame's updraft rises whichever way its holder faces: it is only placed.
    if (CForceCone* updraft = ConeAt(holder))
        updraft->SetPosition(&holder->m_vWorldPos);
    AimCone(ConeAt(element->GetConnection(kLightPointKind, 0)), element->GetConnection(kLightPointKind, 0));
    if (element->m_nTypeID == element_type::kLens)
        AimCone(ConeAt(element->GetConnection(kLightPointKind, 1)), element->GetConnection(kLightPointKind, 1));
    for (int i = 0; i < kMagneticPoints; ++i)
        AimCone(ConeAt(element->GetConnection(kMagneticPointKind, i)), element->GetConnection(kMagneticPointKind, i));
    if (!IsWindMaker(element))
        return;
    const int points = BlowingPoints(element);
    for (int i = 0; i < points; ++i) {
        ConnectionPoint* wind = element->GetConnection(kWindPointKind, i);
        if (CElementEffectPair* pair = EffectPairAt(wind)) {
            AimCone(pair->m_pCone, wind);
            AttachToCandleFlames(pair->m_pAffector);
        }
    }
}

void RODALevel::AttachToCandleFlames(CParticleModifier* modifier) {
    if (!m_pElements || !modifier)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        if (!IsCandle(ChildOf(node)))
            continue;
        if (CParticleSystem* flame = FlameAtHolder(ChildOf(node))) {
            // A blower met twice in a run pushes once.
            flame->DetachModifier(modifier);
            flame->AttachModifier(modifier);
        }
    }
}

void RODALevel::DetachFromCandleFlames(CParticleModifier* modifier) {
    if (!m_pElements || !modifier)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        if (CParticleSystem* flame = FlameAtHolder(ChildOf(node)))
            flame->DetachModifier(modifier);
    }
}

// --- Every frame ---------------------------------------------------------------------------

void RODALevel::UpdateFlames() {
    if (!m_pElements)
        return;
    M3DOMWorld* world = World();
    const CPointerList* elements = m_pElements->m_pList;
    if (m_bRunning) {
        for (CPointerList::Node* node = elements->m_pHead; node; node = node->m_pNext) {
            M3DOMObject* element = ChildOf(node);
            if (element->m_nTypeID == element_type::kSteamEngine)
                UpdateSteamEngineLinkage(element);
            if (IsFlameSource(element))
                MoveFlameToHolder(element);
        }
        if (world && world->m_pInstanceTree)
            world->m_pInstanceTree->UpdateTransforms(nullptr);
    }
    for (CPointerList::Node* node = elements->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        if (FlameFollowsAlways(element))
            MoveFlameToHolder(element);
        if (element->m_nTypeID == element_type::kRocket) {
            const ConnectionPoint* engine = element->FindTag(kEngineTag);
            if (CParticleSystem* flame = engine ? SystemOf(engine->m_pEffect) : nullptr) {
                flame->m_vPosition = engine->m_vWorldPos;
                flame->SetDirection(engine->m_vWorldDir);
            }
        }
        if (element->m_nTypeID == element_type::kElectricLamp)
            LightLamp(element);
    }
    const double clock = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_fSceneClock : 0.0;
    PulseHelpers(m_pElements, clock);
    PulseHelpers(m_pGame ? m_pGame->m_pMOSelection : nullptr, clock);
    if (bCompleted == 0)
        m_nBonus = UnusedElementsBonus();
}
