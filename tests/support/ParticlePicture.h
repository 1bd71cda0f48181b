// Particles in pictures for a person to look at: a white disc whose alpha falls off towards its
// rim (the look of a spark or a puff) and the states they are drawn with.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"

// Fills a side x side texture with the disc; false when it cannot be locked or uploaded.
inline bool FillSoftDot(CTexture2D* texture, int side) {
    uint8_t* pixels = nullptr;
    if (!texture->Lock(&pixels))
        return false;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
            const float fall = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = pixels + 4 * (y * side + x);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(255.0f * fall * fall);
        }
    }
    return texture->Unlock(1) != 0;
}

// The dots blended over the scene without writing depth, both sides of the quads (seen by the
// game's camera they wind the other way); Additive() lights up instead of covering.
inline void BeginParticles(CRenderDevice* device, CTexture2D* dot) {
    device->SetRenderState(kRenderLighting, 0);
    device->SetTexture(0, dot);
    device->SetRenderState(kRenderDepthWrite, 0);
    device->SetRenderState(kRenderAlphaBlendEnable, 1);
    device->SetRenderState(kRenderSourceBlend, kBlendSourceAlpha);
    device->SetRenderState(kRenderDestinationBlend, kBlendInverseSourceAlpha);
    device->SetRenderState(kRenderCullMode, kCullNone);
}

inline void Additive(CRenderDevice* device) {
    device->SetRenderState(kRenderDestinationBlend, kBlendOne);
}

// Back to the device's defaults.
inline void EndParticles(CRenderDevice* device) {
    device->SetRenderState(kRenderCullMode, kCullCounterClockwise);
    device->SetRenderState(kRenderAlphaBlendEnable, 0);
    device->SetRenderState(kRenderDepthWrite, 1);
    device->SetTexture(0, nullptr);
}
