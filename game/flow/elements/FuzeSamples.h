// The samples of a fuze's path that flames and blades test: every 0.05 length units from its
// start, counted in whole steps so that a long path cannot stall the walk.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Vector3.h"
#include "game/flow/FuzePath.h"

inline constexpr float kFuzeSampleStep = 0.05f;
// A longer path comes only from a crafted experiment: nothing on it is tested.
inline constexpr float kFuzeLongestPath = 1000.0f;

// The path's length when its samples may be walked: 0 for a path of no, no finite or too great a
// length, or none.
inline float WalkableFuzeLength(CFuzePath* path) {
    const float length = path ? path->GetLength() : 0.0f;
    if (!(length > 0.0f) || !std::isfinite(length) || length > kFuzeLongestPath)
        return 0.0f;
    return length;
}

// visit(fraction, point) with each sample in order until it returns true: true then.
template <typename Visit>
bool VisitFuzeSamples(CFuzePath* path, Visit visit) {
    const float length = WalkableFuzeLength(path);
    for (uint32_t i = 0; length > 0.0f; ++i) {
        const float t = static_cast<float>(i) * kFuzeSampleStep;
        if (!(t < length))
            break;
        const float fraction = t / length;
        CVector3 point;
        path->m_Spline.GetPoint(&point, fraction);
        if (visit(fraction, point))
            return true;
    }
    return false;
}
