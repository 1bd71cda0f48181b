#include "game/machines/BeltPath.h"

#include <cmath>

#include "engine/graphics/Polyline.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Turned counter-clockwise about z by the angle whose cosine and sine are given.
CVector3 TurnedAboutZ(const CVector3& v, float cosine, float sine) {
    return CVector3(v.x * cosine - v.y * sine, v.x * sine + v.y * cosine, v.z);
}

// The arc cosine of the radius difference over the distance, in [0, 1] whatever the two give:
// a difference beyond the distance, or no distance, means the belt leaves the wheel at its
// end of the axis between the centres.
float ClampedCosineArg(float difference, float distance) {
    if (!(distance > 0.0f))
        return difference > 0.0f ? 1.0f : 0.0f;
    const float ratio = difference / distance;
    return ratio > 1.0f ? 1.0f : ratio;
}

// Appends centre + v, then turns v by the step n times, appending each.
void AppendArc(CPointArray* points, const CVector3& centre, CVector3 v, float step, uint32_t n) {
    const float cosine = std::cos(step);
    const float sine = std::sin(step);
    for (uint32_t i = 0;; ++i) {
        const int index = points->AddPoints(1);
        points->m_pPoints[index] = CVector3(centre.x + v.x, centre.y + v.y, centre.z + v.z);
        if (i == n)
            break;
        v = TurnedAboutZ(v, cosine, sine);
    }
}

}  // namespace

void BuildBeltPath(CPolyline* path, const CVector3& p1, float r1, uint32_t n1, const CVector3& p2, float r2,
                   uint32_t n2) {
    if (!path)
        return;
    path->m_Points.m_nCount = 0;
    const CVector3 d(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    const float distance = d.Length();
    CVector3 u(1.0f, 0.0f, 0.0f);
    if (distance > 0.0f)
        u = CVector3(d.x / distance, d.y / distance, d.z / distance);

    // The angle between the axis and the radius to where the belt leaves wheel 1.
    const float alpha = r1 > r2 ? std::acos(ClampedCosineArg(r1 - r2, distance))
                                : kPi - std::acos(ClampedCosineArg(r2 - r1, distance));
    const CVector3 a = TurnedAboutZ(CVector3(u.x * r1, u.y * r1, u.z * r1), std::cos(alpha), std::sin(alpha));
    const CVector3 b = TurnedAboutZ(CVector3(u.x * r2, u.y * r2, u.z * r2), std::cos(alpha), -std::sin(alpha));
    const float step1 = n1 > 0 ? (2.0f * kPi - 2.0f * alpha) / static_cast<float>(n1) : 0.0f;
    const float step2 = n2 > 0 ? 2.0f * alpha / static_cast<float>(n2) : 0.0f;
    AppendArc(&path->m_Points, p1, a, step1, n1);
    AppendArc(&path->m_Points, p2, b, step2, n2);
    path->m_bClosed = 1;
}
