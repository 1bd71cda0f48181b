// Shapes particles over their life: a gradient through three colours and a curve through three
// sizes, each with the age fraction at which its middle value is reached. One affector serves
// every system of one effect kind; the controller writes the particles' life into it.
#pragma once

#include <cstdint>

#include "engine/graphics/ParticleModifier.h"

class CColorAffector : public CParticleModifier {
public:
    enum EColorMode { kColorKeep = 1, kColorGradient = 2 };
    enum EAlphaMode { kAlphaGradient = 1, kAlphaFading = 2 };

    // Colours 0xAARRGGBB from birth (c0) through c1, reached at the age fraction `mid`, to
    // death (c2); switches the gradient on.
    void SetColors(uint32_t c0, uint32_t c1, uint32_t c2, double mid);
    // Sizes from birth (s0) through s1, reached at the age fraction *mid, to death (s2).
    void SetSizes(const float* s0, const float* s1, const float* s2, const double* mid);

    // The colour (with the gradient on) and the size at the particle's age: t = remaining life
    // x inverse life, held to 0..1 so that a particle outliving the assumed life keeps the
    // birth values; each channel is held to 0..255 before it is packed.
    void Apply(CParticle* particle, const double* dt, CParticleSystem* system) override;

    double m_dLife = 1.0;     // the particles' life in seconds (only the inverse is used)
    double m_dInvLife = 1.0;
    uint32_t m_Colors[3] = {0, 0, 0};
    double m_dColorDelta[8] = {};  // per channel A, R, G, B: c1 - c0, then c2 - c1
    double m_dColorMid = 0.5;
    double m_dInvColorMid = 2.0;
    double m_dInvColorRest = 2.0;  // 1 / (1 - mid)
    int m_nColorMode = kColorKeep;
    // Fading: alpha = (gradient alpha + the whole part of 255 t³) / 2, integer halving.
    int m_nAlphaMode = kAlphaGradient;
    float m_fSizes[3] = {1.0f, 1.0f, 1.0f};
    double m_dSizeDelta[2] = {0.0, 0.0};  // s1 - s0, s2 - s1
    double m_dSizeMid = 0.5;
    double m_dInvSizeMid = 2.0;
    double m_dInvSizeRest = 2.0;
};
