#include "game/machines/ColorAffector.h"

#include "engine/graphics/ParticleSystem.h"

namespace {

constexpr int kChannels = 4;
// Bit positions of A, R, G, B in a 0xAARRGGBB word.
constexpr int kChannelShift[kChannels] = {24, 16, 8, 0};

double Channel(uint32_t argb, int channel) {
    return static_cast<double>((argb >> kChannelShift[channel]) & 0xFFu);
}

// Truncated towards zero and held to a byte; a value that is not a number is 0.
uint32_t ToByte(double value) {
    if (!(value > 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    return static_cast<uint32_t>(value);
}

}  // namespace

void CColorAffector::SetColors(uint32_t c0, uint32_t c1, uint32_t c2, double mid) {
    m_Colors[0] = c0;
    m_Colors[1] = c1;
    m_Colors[2] = c2;
    for (int channel = 0; channel < kChannels; ++channel) {
        m_dColorDelta[channel] = Channel(c1, channel) - Channel(c0, channel);
        m_dColorDelta[kChannels + channel] = Channel(c2, channel) - Channel(c1, channel);
    }
    m_nColorMode = kColorGradient;
    m_dColorMid = mid;
    m_dInvColorMid = 1.0 / mid;
    m_dInvColorRest = 1.0 / (1.0 - mid);
}

void CColorAffector::SetSizes(const float* s0, const float* s1, const float* s2, const double* mid) {
    if (!s0 || !s1 || !s2 || !mid)
        return;
    m_fSizes[0] = *s0;
    m_fSizes[1] = *s1;
    m_fSizes[2] = *s2;
    m_dSizeDelta[0] = static_cast<double>(*s1) - static_cast<double>(*s0);
    m_dSizeDelta[1] = static_cast<double>(*s2) - static_cast<double>(*s1);
    m_dSizeMid = *mid;
    m_dInvSizeMid = 1.0 / *mid;
    m_dInvSizeRest = 1.0 / (1.0 - *mid);
}

void CColorAffector::Apply(CParticle* particle, const double* /*dt*/, CParticleSystem* /*system*/) {
    if (!particle)
        return;
    // 1 at birth, 0 at death. A particle given a longer life than the affector assumes would
    // run past 1 and take its channels out of their bytes.
    double t = particle->dLife * m_dInvLife;
    if (!(t > 0.0))
        t = 0.0;
    if (t > 1.0)
        t = 1.0;
    const double u = 1.0 - t;

    if (m_nColorMode == kColorGradient) {
        const bool bFirstHalf = u <= m_dColorMid;
        const double f = bFirstHalf ? u * m_dInvColorMid : 1.0 - t * m_dInvColorRest;
        const uint32_t from = m_Colors[bFirstHalf ? 0 : 1];
        const double* delta = m_dColorDelta + (bFirstHalf ? 0 : kChannels);
        uint32_t argb = 0;
        for (int channel = 0; channel < kChannels; ++channel)
            argb |= ToByte(Channel(from, channel) + f * delta[channel]) << kChannelShift[channel];
        if (m_nAlphaMode == kAlphaFading) {
            const uint32_t alpha = ((argb >> 24) + static_cast<uint32_t>(255.0 * t * t * t)) >> 1;
            argb = (argb & 0x00FFFFFFu) | (alpha << 24);
        }
        particle->nColor = CParticleSystem::PackColor(argb);
    }

    if (u < m_dSizeMid)
        particle->fSize = static_cast<float>(u * m_dInvSizeMid * m_dSizeDelta[0] + m_fSizes[0]);
    else
        particle->fSize = static_cast<float>((1.0 - t * m_dInvSizeRest) * m_dSizeDelta[1] + m_fSizes[1]);
}
