/*
 * Offsets a particle along the amplitude by a random-weighted sine of its life, whatever the
 * step's length.
 */
#include "game/machines/WobbleAffector.h"

#include <cmath>

#include "engine/graphics/ParticleSystem.h"

void CWobbleAffector::Apply(CParticle* particle, const double* /*dt*/, CParticleSystem* system) {
    if (!particle || !system)
        return;
    const double r = system->NextRandom();
    // With |sin| at most 1, w lies between -r and r.
    const double w = r * std::sin(m_fFrequency * particle->dLife * r);
    particle->vPosition.x += static_cast<float>(m_vAmplitude.x * w);
    particle->vPosition.y += static_cast<float>(m_vAmplitude.y * w);
    particle->vPosition.z += static_cast<float>(m_vAmplitude.z * w);
}
