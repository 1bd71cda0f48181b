// Pushes the particles that are inside a force cone along the cone's field: a candle's flame
// bent by a blower's air.
#pragma once

#include "engine/graphics/ParticleModifier.h"

class CForceCone;

class CForceConeAffector : public CParticleModifier {
public:
    // Inside the cone: velocity += the field's direction x its strength there x the cone's
    // strength factor, once a step, whatever its length. Nothing without a cone.
    void Apply(CParticle* particle, const double* dt, CParticleSystem* system) override;

    CForceCone* m_pCone = nullptr;  // not owned
};
