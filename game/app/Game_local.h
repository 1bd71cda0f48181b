// What the game's own drawing sources share.
#pragma once

#include <cstdint>

// The vertex colour that leaves a texture as it is.
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
