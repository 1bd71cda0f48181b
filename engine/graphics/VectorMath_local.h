// Value-returning vector helpers the graphics sources share: CVector3's own operations write
// to an out vector, which reads poorly inside expressions.
#pragma once

#include "engine/core/Vector3.h"

inline float Dot(const CVector3& a, const CVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline CVector3 Minus(const CVector3& a, const CVector3& b) {
    return CVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}
