// Comparisons of two positions that the flow makes in many places.
#pragma once

#include "engine/core/Vector3.h"

inline float Distance(const CVector3& a, const CVector3& b) {
    CVector3 offset;
    return a.Subtract(&offset, b)->Length();
}

// Exactly the same position, with no tolerance.
inline bool SamePlace(const CVector3& a, const CVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
