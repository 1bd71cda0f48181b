// The "TextureFilter" setting on the render device: bilinear, trilinear or anisotropic
// minification, magnification and mip filters on every texture stage. Start-up and the
// options dialog set them through the one table.
#pragma once

#include <cstdint>

#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"

inline constexpr uint32_t kTextureStages = 8;
inline constexpr uint32_t kTextureFilterCount = 3;

// Minification, magnification and mip filter by the setting's value.
inline constexpr uint32_t kTextureFilters[kTextureFilterCount][3] = {
    {kFilterLinear, kFilterLinear, kFilterPoint},
    {kFilterLinear, kFilterLinear, kFilterLinear},
    {kFilterAnisotropic, kFilterAnisotropic, kFilterLinear},
};

// The filters of the setting on every stage: 1, or 0 with nothing set for a value outside
// the table, which keeps what the device has.
inline int SetTextureFilters(CRenderDevice* device, uint32_t filter) {
    if (!device || filter >= kTextureFilterCount)
        return 0;
    const uint32_t* filters = kTextureFilters[filter];
    for (uint32_t stage = 0; stage < kTextureStages; ++stage) {
        device->SetTextureStageState(stage, kStageMinFilter, filters[0]);
        device->SetTextureStageState(stage, kStageMagFilter, filters[1]);
        device->SetTextureStageState(stage, kStageMipFilter, filters[2]);
    }
    return 1;
}
