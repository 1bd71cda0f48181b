/*
 * Creates a cone and its affector together and deletes them together. The affector only points at
 * the cone and is deleted first.
 */
#include "game/machines/ElementEffectPair.h"

#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"

CElementEffectPair::CElementEffectPair() : m_pCone(new CForceCone), m_pAffector(new CForceConeAffector) {
    m_pAffector->m_pCone = m_pCone;
}

void CElementEffectPair::Destroy(uint32_t flags) {
    delete m_pAffector;
    delete m_pCone;
    m_pAffector = nullptr;
    m_pCone = nullptr;
    if (flags & kFreeRecord)
        delete this;
}
