#include "game/machines/ScaleAffector.h"

#include <cstdint>

#include "engine/graphics/ParticleSystem.h"

namespace {

// The channels each tint keeps, as 0xAARRGGBB masks.
constexpr uint32_t kTintMasks[5] = {
    0xFFFF0000u,  // only red
    0xFF00FF00u,  // only green
    0xFF0000FFu,  // only blue
    0xFFFFFF00u,  // without blue
    0xFF00FFFFu,  // without red
};

}  // namespace

void CScaleAffector::Apply(CParticle* particle, const double* dt, CParticleSystem* system) {
    if (!particle || !dt)
        return;
    particle->vVelocity.ScaleAssign(&particle->vVelocity, m_fFactor);
    particle->vPosition.y += static_cast<float>(m_fRise * *dt);
    const uint32_t slot = system ? system->GetSlotIndex(particle) : 0;
    // The mask packed as the colour is, so that both byte orders give the same colours.
    particle->nColor &= CParticleSystem::PackColor(kTintMasks[(slot + kTintOffset) % 5]);
}
