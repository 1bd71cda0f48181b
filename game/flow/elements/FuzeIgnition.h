// Lighting a fuze at a point of its path: two fronts burn away from it in both directions.
#pragma once

class CFuzePath;
class CVector3;

// How fast a lit fuze burns, in length units a second.
inline constexpr float kFuzeBurnSpeed = 0.3f;

// 0 when position (a fraction of the path) is burnt already or not a number, on a path of no
// (or no finite) length, or without a fuze. Otherwise a front forward unless the position is at or beyond the path's end (1.0) and
// one backward when it lies beyond the start, both with their sparks at sparkPosition: 1, also
// when the path refuses a front.
int IgniteFuzeAt(CFuzePath* fuze, float position, const CVector3& sparkPosition);
