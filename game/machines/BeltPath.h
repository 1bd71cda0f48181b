// The drive belt's closed path around two wheels turning about z: an arc over the far side of
// each wheel and the two straight runs between them, tangent to both wheels.
#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

class CPolyline;

// Empties the path (keeping its capacity) and fills it with n1 + 1 points on wheel 1 (centre
// p1, radius r1) and n2 + 1 on wheel 2, then marks it closed. Wheels at one place take the x
// axis as the way from one to the other; where one wheel's radius exceeds the other's by
// their distance or more, the belt wraps the larger wheel whole.
void BuildBeltPath(CPolyline* path, const CVector3& p1, float r1, uint32_t n1, const CVector3& p2, float r2,
                   uint32_t n2);
