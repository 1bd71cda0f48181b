/*
 * Adds a cone's push to particle velocities; the cone's Influence test decides which particles are
 * touched.
 */
#include "game/machines/ForceConeAffector.h"

#include "engine/graphics/ParticleSystem.h"
#include "game/machines/ForceCone.h"

void CForceConeAffector::Apply(CParticle* particle, const double* /*dt*/, CParticleSystem* /*system*/) {
    if (!particle || !m_pCone)
        return;
    float strength = 0.0f;
    CVector3 direction;
    // Influence fills the strength and direction; when it returns false the velocity is left
    // untouched.
    if (!m_pCone->Influence(&particle->vPosition, &strength, &direction))
        return;
    const float push = strength * m_pCone->m_fStrength;
    particle->vVelocity.x += direction.x * push;
    particle->vVelocity.y += direction.y * push;
    particle->vVelocity.z += direction.z * push;
}
