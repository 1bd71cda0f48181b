// Slows the particles by a factor each step, lets them rise or sink at a constant speed, and
// tints each by its slot: the sparks of a rocket's exhaust.
#pragma once

#include "engine/graphics/ParticleModifier.h"

class CScaleAffector : public CParticleModifier {
public:
    // The tint a particle gets, chosen by (slot + kTintOffset) mod 5: only red, only green,
    // only blue, without blue, without red; alpha is kept.
    static constexpr unsigned kTintOffset = 2;

    // velocity x factor (once a step, whatever its length); y += rise x dt; then the tint, on
    // the colour's channels as the device orders them.
    void Apply(CParticle* particle, const double* dt, CParticleSystem* system) override;

    float m_fFactor = 1.0f;  // velocity multiplier a step
    float m_fRise = 0.0f;    // vertical speed added to the position
};
