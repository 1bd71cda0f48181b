// Red and blue exchanged in a 32-bit pixel word (bytes 0 and 2), alpha and green kept: the
// file order B, G, R, A and the upload order R, G, B, A, and the two colour byte orders of a
// packed vertex colour, differ only there.
#pragma once

#include <cstdint>

inline uint32_t SwapRedAndBlue(uint32_t word) {
    return (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}
