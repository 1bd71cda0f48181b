// The explosives in the per-element pass: a lit explosive or bomb goes off once its fuse has
// run down, and triggered nitro goes off at once.
#include "engine/graphics/ParticleSystem.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementStates.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/scene/3DOMObject.h"

void element_pass::RunDownExplosiveFuse(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    if (element->m_fValF != kLit || !(clock.now - element->m_dTimer > RODALevel::BombFuseTime(element->m_nTypeID)))
        return;
    level.ExplodeElement(element);
    if (CParticleSystem* flame = FlameAtHolder(element))
        flame->m_bEmitting = 0;
    element->m_fValF = kBurntDown;
}

void element_pass::ExplodeTriggeredNitro(RODALevel& level, M3DOMObject* element) {
    if (element->m_nValN == kTriggered)
        level.ExplodeElement(element);
}
