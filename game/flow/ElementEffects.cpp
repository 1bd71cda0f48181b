/*
 * Typed access to the effect records stored on connection points. The same m_pPlug field holds a
 * cone, a cone pair or a cloth record, depending on the point's kind. Each getter casts without
 * checking, so callers must use the accessor that matches the point's kind.
 */
#include "game/flow/ElementEffects.h"

#include "game/flow/ElementTypes.h"
#include "game/machines/ForceCone.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

constexpr float kFlameBelowHolder = 0.05f;

}  // namespace

CForceCone* ConeAt(const ConnectionPoint* point) {
    return point ? static_cast<CForceCone*>(point->m_pPlug) : nullptr;
}

void SetConeAt(ConnectionPoint* point, CForceCone* cone) {
    // A null point is ignored, so nothing is stored.
    if (point)
        point->m_pPlug = cone;
}

bool InCone(const CForceCone* cone, const CVector3& point, float* strength) {
    *strength = 0.0f;
    return cone && cone->InfluenceBody(&point, strength, nullptr) != 0;
}

CElementEffectPair* EffectPairAt(const ConnectionPoint* point) {
    return point ? static_cast<CElementEffectPair*>(point->m_pPlug) : nullptr;
}

void SetEffectPairAt(ConnectionPoint* point, CElementEffectPair* pair) {
    if (point)
        point->m_pPlug = pair;
}

CAttachedEffectRecord* ClothAt(const ConnectionPoint* point) {
    return point ? static_cast<CAttachedEffectRecord*>(point->m_pPlug) : nullptr;
}

void SetClothAt(ConnectionPoint* point, CAttachedEffectRecord* record) {
    if (point)
        point->m_pPlug = record;
}

CParticleSystem* FlameAtHolder(const M3DOMObject* element) {
    // Only the element's first flame-holder point is looked at.
    const ConnectionPoint* holder = element ? element->GetConnection(kFlameHolderKind, 0) : nullptr;
    return holder ? SystemOf(holder->m_pEffect) : nullptr;
}

bool IsWindMaker(const M3DOMObject* element) {
    return element && (element->m_nTypeID == element_type::kWindmill || element->m_nTypeID == element_type::kBellows ||
                       element->m_nTypeID == element_type::kVacuumBlower);
}

CVector3 FlamePositionAt(const ConnectionPoint* holder) {
    // The holder must not be null. The result is the holder's position with z lowered by 0.05.
    return CVector3(holder->m_vWorldPos.x, holder->m_vWorldPos.y, holder->m_vWorldPos.z - kFlameBelowHolder);
}
