// What an element's BITS (the script's VALB) offer, and the node classes (BKS) the element
// actions look for above an element.
#pragma once

#include <cstdint>

namespace element_bits {

// The context actions an element offers. Only the low byte carries them.
inline constexpr int32_t kNoLock = 0x04;
inline constexpr int32_t kTarget = 0x08;
inline constexpr int32_t kOnOff = 0x10;
inline constexpr int32_t kGoal = 0x20;
inline constexpr int32_t kTurn = 0x40;
inline constexpr int32_t kFlip = 0x80;
inline constexpr int32_t kContextBits = 0xFF;

// The nearest node of this class above a part is its element.
inline constexpr int32_t kElementClass = 1;
// An element under a node of this class lies in the level bar.
inline constexpr int32_t kLevelBarClass = 2;
// An element under a node of this class takes no context action and no goal cycle.
inline constexpr int32_t kUnselectableClass = 6;

}  // namespace element_bits
