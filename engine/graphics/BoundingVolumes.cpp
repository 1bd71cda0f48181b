/*
 * Ray and overlap tests for oriented boxes and spheres. Ray tests take the line origin +
 * t·direction, with t counted in lengths of the given direction, and return 1 with *t set or 0.
 * The RayPick forms first place the shape with a matrix and then run the plain test. The XY tests
 * use only the first two axes and half extents of each box.
 */
#include "engine/graphics/BoundingVolumes.h"

#include <cfloat>
#include <cmath>

#include "engine/graphics/VectorMath_local.h"

namespace {

float HalfExtent(const COrientedBox& box, int axis) {
    return axis == 0 ? box.vHalfExtents.x : (axis == 1 ? box.vHalfExtents.y : box.vHalfExtents.z);
}

void SetHalfExtent(COrientedBox* box, int axis, float value) {
    (axis == 0 ? box->vHalfExtents.x : (axis == 1 ? box->vHalfExtents.y : box->vHalfExtents.z)) = value;
}

}  // namespace

// Narrows [tEnter, tExit] by the half-space denominator·t ≥ numerator: a positive denominator may
// raise tEnter, a negative one may lower tExit, and 0 means the interval is empty. With a zero
// denominator the ray is parallel to the plane and passes only if numerator ≤ 0.
int ClipRaySlab(float denominator, float numerator, float* tEnter, float* tExit) {
    if (denominator > 0.0f) {
        if (numerator > denominator * *tExit)
            return 0;
        if (numerator > denominator * *tEnter)
            *tEnter = numerator / denominator;
        return 1;
    }
    if (denominator < 0.0f) {
        if (numerator > denominator * *tEnter)
            return 0;
        if (numerator > denominator * *tExit)
            *tExit = numerator / denominator;
        return 1;
    }
    return numerator <= 0.0f ? 1 : 0;
}

// Along each axis the origin's offset a changes by b per unit t and must stay within ±h. Example:
// unit box at the origin, ray from (-5,0,0) along (1,0,0): axis 0 sets tEnter to 4 and tExit to 6,
// axes with b 0 pass, and *t is 4.
int RayIntersectsBox(const COrientedBox& box, const CVector3& origin, const CVector3& direction, float* t) {
    CVector3 d;
    origin.Subtract(&d, box.vCentre);
    // Starting at 0 counts only points at or ahead of the origin.
    float tEnter = 0.0f;
    float tExit = FLT_MAX;
    for (int k = 0; k < 3; ++k) {
        const float a = Dot(d, box.vAxes[k]);
        const float b = Dot(direction, box.vAxes[k]);
        const float h = HalfExtent(box, k);
        if (!ClipRaySlab(b, -a - h, &tEnter, &tExit) || !ClipRaySlab(-b, a - h, &tEnter, &tExit))
            return 0;
    }
    // No slab bounded the ray, as with a zero direction inside the box: no hit.
    if (tEnter == 0.0f && tExit == FLT_MAX)
        return 0;
    // From outside the entry is taken; from inside, with tEnter still 0, the exit distance.
    if (tEnter > 0.0f) {
        *t = (tExit == FLT_MAX || tEnter < tExit) ? tEnter : tExit;
    } else if (tExit != FLT_MAX) {
        *t = tExit;
    }
    return 1;
}

// Roots of |d + t·direction|² = radius² with halved middle term b. Example: radius 1 at the
// origin, ray from (-3,0,0) along (1,0,0): a 1, b -3, disc 1, roots 2 and 4, *t is 2.
int RayIntersectsSphere(float radius, const CVector3& centre, const CVector3& origin, const CVector3& direction,
                        float* t) {
    CVector3 d;
    origin.Subtract(&d, centre);
    const float a = Dot(direction, direction);
    const float b = Dot(d, direction);
    const float disc = b * b - a * (Dot(d, d) - radius * radius);
    if (disc < 0.0f)
        return 0;
    // A positive disc needs a > 0, so t1 is the smaller root; it is negative when the origin is
    // inside.
    if (disc > 0.0f) {
        const float root = sqrtf(disc);
        const float t1 = (-b - root) / a;
        const float t2 = (root - b) / a;
        *t = t1 < t2 ? t1 : t2;
        return 1;
    }
    // A zero-length ray lands here too: its 0/0 is not a distance ahead.
    const float touch = -b / a;
    // The negated >= also rejects the NaN of 0/0.
    if (!(touch >= 0.0f))
        return 0;
    *t = touch;
    return 1;
}

int RayPickSphere(float radius, const CVector3& centre, const CMatrix& matrix, const CVector3& origin,
                  const CVector3& direction, float* t) {
    CVector3 placed;
    matrix.TransformPoint(&placed, centre);
    CVector3 unitX;
    matrix.TransformVector(&unitX, CVector3(1.0f, 0.0f, 0.0f));
    // The radius scales by the length the matrix gives the x unit vector.
    return RayIntersectsSphere(radius * unitX.Length(), placed, origin, direction, t);
}

void TransformBox(COrientedBox* out, const COrientedBox& box, const CMatrix& matrix) {
    // Built in a local so out may be the same object as box.
    COrientedBox result;
    matrix.TransformPoint(&result.vCentre, box.vCentre);
    for (int k = 0; k < 3; ++k) {
        CVector3 axis;
        matrix.TransformVector(&axis, box.vAxes[k]);
        const float length = axis.Length();
        SetHalfExtent(&result, k, HalfExtent(box, k) * length);
        result.vAxes[k] = CVector3(axis.x / length, axis.y / length, axis.z / length);
    }
    *out = result;
}

int RayPickBox(const COrientedBox& box, const CMatrix& matrix, const CVector3& origin, const CVector3& direction,
               float* t) {
    COrientedBox placed;
    TransformBox(&placed, box, matrix);
    return RayIntersectsBox(placed, origin, direction, t);
}

// Rotates the point into the box's xy frame by the angle of axis 1 from +y, negated when that axis
// leans to +x, then compares the squared distance to the rectangle with radius²; inside gives
// distance 0 and touching counts.
int CircleOverlapsBoxXY(const COrientedBox& box, float radius, const CVector3& point) {
    const CVector3& axis = box.vAxes[1];
    float angle = acosf(axis.y / axis.Length());
    if (axis.x > 0.0f)
        angle = -angle;
    // Turn the point about the centre by -angle, into the box's own frame.
    const float c = cosf(-angle);
    const float s = sinf(-angle);
    const float px = point.x - box.vCentre.x;
    const float py = point.y - box.vCentre.y;
    const float x = box.vCentre.x + px * c - py * s;
    const float y = box.vCentre.y + px * s + py * c;
    const float h0 = box.vHalfExtents.x;
    const float h1 = box.vHalfExtents.y;
    const float dx = x < box.vCentre.x - h0 ? box.vCentre.x - h0 - x : (x > box.vCentre.x + h0 ? x - box.vCentre.x - h0 : 0.0f);
    const float dy = y < box.vCentre.y - h1 ? box.vCentre.y - h1 - y : (y > box.vCentre.y + h1 ? y - box.vCentre.y - h1 : 0.0f);
    return radius * radius >= dx * dx + dy * dy ? 1 : 0;
}

// Separating-axis test on axes 0 and 1 of both boxes: a projected centre distance beyond the
// summed projected half sizes rejects; equality still overlaps.
int BoxesOverlapXY(const COrientedBox& a, const COrientedBox& b) {
    CVector3 d;
    b.vCentre.Subtract(&d, a.vCentre);
    const float c00 = fabsf(Dot(a.vAxes[0], b.vAxes[0]));
    const float c01 = fabsf(Dot(a.vAxes[0], b.vAxes[1]));
    const float c10 = fabsf(Dot(a.vAxes[1], b.vAxes[0]));
    const float c11 = fabsf(Dot(a.vAxes[1], b.vAxes[1]));
    const float ah0 = a.vHalfExtents.x;
    const float ah1 = a.vHalfExtents.y;
    const float bh0 = b.vHalfExtents.x;
    const float bh1 = b.vHalfExtents.y;
    if (fabsf(Dot(d, a.vAxes[0])) > c00 * bh0 + c01 * bh1 + ah0)
        return 0;
    if (fabsf(Dot(d, a.vAxes[1])) > c10 * bh0 + c11 * bh1 + ah1)
        return 0;
    if (fabsf(Dot(d, b.vAxes[0])) > c10 * ah1 + c00 * ah0 + bh0)
        return 0;
    if (fabsf(Dot(d, b.vAxes[1])) > c11 * ah1 + c01 * ah0 + bh1)
        return 0;
    return 1;
}
