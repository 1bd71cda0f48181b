#include "game/flow/ElementEffects.h"

#include "game/scene/3DObject.h"

CForceCone* ConeAt(const ConnectionPoint* point) {
    return point ? static_cast<CForceCone*>(point->m_pPlug) : nullptr;
}

void SetConeAt(ConnectionPoint* point, CForceCone* cone) {
    if (point)
        point->m_pPlug = cone;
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
