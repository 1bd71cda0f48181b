// Shakes the particles by a random amount each step, along a fixed amplitude: the flicker of
// a candle's flame.
#pragma once

#include "engine/core/Vector3.h"
#include "engine/graphics/ParticleModifier.h"

class CWobbleAffector : public CParticleModifier {
public:
    // r = the system's next random value; position += amplitude x r x sin(frequency x
    // remaining life x r). Without a system there is no random value, and nothing moves.
    void Apply(CParticle* particle, const double* dt, CParticleSystem* system) override;

    CVector3 m_vAmplitude{0.0f, 0.0f, 0.0f};
    float m_fFrequency = 0.0f;
};
