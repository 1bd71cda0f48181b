// A ribbon's vertex as the render device's position-colour pool holds it: what the tests of
// drawn belts, cables, ropes and fuzes read back from the recording device.
#pragma once

#include <cstdint>

struct RibbonVertex {
    float x, y, z;
    uint32_t color;
    float u0, v0, u1, v1;
};
