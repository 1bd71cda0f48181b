#include "game/machines/RopeSim.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/OutOfMemory.h"
#include "engine/graphics/Polyline.h"
#include "game/machines/PhysicsMath_local.h"

namespace {

constexpr float kDefaultDepth = -0.25f;
constexpr float kDefaultLength = 1.0f;
constexpr uint32_t kDefaultSegments = 20;
// Five times the world's pull: a cable hangs heavily and settles fast.
constexpr float kGravityY = -49.05f;
// Verlet with damping: new = 1.9 cur - 0.9 prev keeps nine tenths of the last step's motion.
constexpr float kCurrentWeight = 1.9f;
constexpr float kPreviousWeight = 0.9f;
constexpr int kRelaxationPasses = 10;
constexpr uint32_t kSamplesPerSegment = 2;

CVector3* AllocatePoints(uint32_t count) {
    const size_t bytes = sizeof(CVector3) * count;
    auto* points = static_cast<CVector3*>(malloc(bytes));
    if (!points)
        OutOfMemory(bytes);
    return points;
}

bool SamePoint(const CVector3& a, const CVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

CRopeSim::CRopeSim() : m_fDepth(kDefaultDepth) {
    Init(kDefaultLength, kDefaultSegments);
}

CRopeSim::~CRopeSim() {
    FreePoints();
}

void CRopeSim::SetLength(float length) {
    // A cable of no length would divide by zero; one without end would never hang.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    m_fLength = length;
    m_fInvLength = 1.0f / length;
    m_fSegLength = length / static_cast<float>(m_nSegments);
    m_fSegLengthSq = m_fSegLength * m_fSegLength;
}

void CRopeSim::FreePoints() {
    free(m_pDrawPoints);
    free(m_pPoints);
    free(m_pPrevPoints);
    m_pDrawPoints = m_pPoints = m_pPrevPoints = nullptr;
}

int CRopeSim::Init(float length, uint32_t segments) {
    // Each would divide by zero or overrun the straightening's work area.
    if (!(length > 0.0f) || !std::isfinite(length) || segments == 0 || segments > kMaxSegments)
        return 0;
    m_nSegments = segments;
    m_fLength = length;
    m_fInvLength = 1.0f / length;
    FreePoints();
    const uint32_t count = segments + 1;
    m_pDrawPoints = AllocatePoints(count);
    m_pPoints = AllocatePoints(count);
    m_pPrevPoints = AllocatePoints(count);

    m_vGravity = CVector3(0.0f, kGravityY, 0.0f);
    m_fSegLength = length / static_cast<float>(segments);
    m_fSegLengthSq = m_fSegLength * m_fSegLength;
    // Current, previous and draw points equal: the cable starts at rest.
    for (uint32_t i = 0; i < count; ++i) {
        const CVector3 p(static_cast<float>(i) * m_fSegLength, 0.0f, m_fDepth);
        m_pPoints[i] = m_pPrevPoints[i] = m_pDrawPoints[i] = p;
    }
    m_vStart = m_vEnd = CVector3(0.0f, 0.0f, m_fDepth);
    m_Spline.m_nKeys = 0;
    m_Spline.m_bDirty = 1;
    return 1;
}

void CRopeSim::Step(double dt) {
    if (dt == 0.0 || !std::isfinite(dt))
        return;
    const uint32_t n = m_nSegments;
    CVector3* p = m_pPoints;
    const float dt2 = static_cast<float>(dt * dt);
    const CVector3 pull(m_vGravity.x * dt2, m_vGravity.y * dt2, m_vGravity.z * dt2);
    for (uint32_t i = 0; i <= n; ++i) {
        const CVector3 cur = p[i];
        const CVector3& prev = m_pPrevPoints[i];
        p[i] = CVector3(kCurrentWeight * cur.x - kPreviousWeight * prev.x + pull.x,
                        kCurrentWeight * cur.y - kPreviousWeight * prev.y + pull.y,
                        kCurrentWeight * cur.z - kPreviousWeight * prev.z + pull.z);
        m_pPrevPoints[i] = cur;
    }

    // The first-order form of the distance correction needs no square root: k is 0 at the
    // rest length, negative when stretched (the ends close in), positive when squeezed.
    for (int pass = 0; pass < kRelaxationPasses; ++pass) {
        for (uint32_t j = 0; j < n; ++j) {
            const CVector3 d(p[j + 1].x - p[j].x, p[j + 1].y - p[j].y, p[j + 1].z - p[j].z);
            const float k = m_fSegLengthSq / (d.x * d.x + d.y * d.y + d.z * d.z + m_fSegLengthSq) - 0.5f;
            p[j] = CVector3(p[j].x - k * d.x, p[j].y - k * d.y, p[j].z - k * d.z);
            p[j + 1] = CVector3(p[j + 1].x + k * d.x, p[j + 1].y + k * d.y, p[j + 1].z + k * d.z);
        }
        p[0] = m_vStart;
        p[n] = m_vEnd;
    }

    for (uint32_t i = 0; i <= n; ++i)
        m_pDrawPoints[i] = p[i];

    // A cable pulled to its full length is drawn as the straight line between its plugs; a
    // slack one keeps its sag, the more the slacker it is.
    const CVector3 span(m_vEnd.x - m_vStart.x, m_vEnd.y - m_vStart.y, m_vEnd.z - m_vStart.z);
    const float dist = span.Length();
    CVector3 u(0.0f, 0.0f, 0.0f);
    if (dist > 0.0f)
        u = CVector3(span.x / dist, span.y / dist, span.z / dist);
    float t = dist * m_fInvLength;
    if (t > 1.0f)
        t = 1.0f;
    CVector3 straight[kMaxSegments + 1];
    for (uint32_t i = 0; i <= n; ++i) {
        const float along = static_cast<float>(i) * m_fSegLength * t;
        straight[i] = CVector3(m_vStart.x + u.x * along, m_vStart.y + u.y * along, m_vStart.z + u.z * along);
    }
    for (uint32_t i = 0; i <= n; ++i) {
        CVector3& draw = m_pDrawPoints[i];
        draw = CVector3(draw.x + (straight[i].x - draw.x) * t, draw.y + (straight[i].y - draw.y) * t,
                        draw.z + (straight[i].z - draw.z) * t);
    }
}

CVector3 CRopeSim::WithinReach(const CVector3& p, const CVector3& other) const {
    const CVector3 d(p.x - other.x, p.y - other.y, p.z - other.z);
    const float distance = d.Length();
    if (distance <= m_fLength)
        return p;
    const float scale = m_fLength / distance;
    return CVector3(other.x + d.x * scale, other.y + d.y * scale, other.z + d.z * scale);
}

void CRopeSim::SetStart(const CVector3& p) {
    // A broken point would spread through every point of the cable at the next step.
    if (SamePoint(p, m_vStart) || !physics::IsFinite(p))
        return;
    m_vStart = WithinReach(p, m_vEnd);
}

void CRopeSim::SetEnd(const CVector3& p) {
    if (SamePoint(p, m_vEnd) || !physics::IsFinite(p))
        return;
    m_vEnd = WithinReach(p, m_vStart);
}

void CRopeSim::SetStartXYZ(float x, float y, float z) {
    SetStart(CVector3(x, y, z));
}

void CRopeSim::SetEndXYZ(float x, float y, float z) {
    SetEnd(CVector3(x, y, z));
}

void CRopeSim::BuildSpline(CPolyline* out) {
    const CVector3 zero(0.0f, 0.0f, 0.0f);
    m_Spline.m_nKeys = 0;
    m_Spline.m_bDirty = 1;
    for (uint32_t i = 0; i <= m_nSegments; ++i)
        m_Spline.AddKey(m_pDrawPoints[i], zero, zero, 1);
    m_Spline.ComputeTangents();
    if (!out)
        return;
    out->m_Points.m_nCount = 0;
    m_Spline.Sample(&out->m_Points, kSamplesPerSegment);
}

CVector3 CRopeSim::GetPoint(float fraction) {
    CVector3 point;
    m_Spline.GetPoint(&point, fraction);
    return point;
}
