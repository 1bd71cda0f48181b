// The wrap of a node's or an object's turn angles into one turn either way.
#pragma once

#include <cmath>

// 2 pi as the angles have always been wrapped with: a float widened to double.
inline constexpr double kFullTurn = 6.2831854820251465;

inline float WrapAngle(float angle) {
    return static_cast<float>(std::fmod(static_cast<double>(angle), kFullTurn));
}
