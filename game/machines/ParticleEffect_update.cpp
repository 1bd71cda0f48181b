#include <cmath>

#include "game/machines/ParticleEffect.h"

namespace {

constexpr float kGravityScale = 10.0f;
constexpr float kDamping = 2.5f;
// Springs may stretch to this many times their rest length before they pull back.
constexpr float kStretch = 1.2f;
constexpr float kStructStiffness = 0.4f;
constexpr float kShearStiffness = 0.01f;
constexpr float kBendStiffness = 0.08f;

// The step's vector arithmetic, written here so that the compiler sees it whole: a flag's
// step runs it thousands of times.
CVector3 Minus(const CVector3& a, const CVector3& b) {
    return CVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

CVector3 Times(const CVector3& v, float s) {
    return CVector3(v.x * s, v.y * s, v.z * s);
}

void Add(CVector3* to, const CVector3& v) {
    to->x += v.x;
    to->y += v.y;
    to->z += v.z;
}

float Dot(const CVector3& a, const CVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

CVector3 Cross(const CVector3& a, const CVector3& b) {
    return CVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

void CParticleEffect::AddWind(CClothPoint* point, const CClothPoint& a, const CClothPoint& b) const {
    CVector3 normal = Cross(Minus(a.vNewPosition, point->vNewPosition), Minus(b.vNewPosition, point->vNewPosition));
    // A face without area has no normal, and no push.
    const float length = std::sqrt(Dot(normal, normal));
    if (length > 0.0f)
        normal = Times(normal, 1.0f / length);
    Add(&point->vForce, Times(normal, Dot(normal, m_vWind)));
}

void CParticleEffect::HoldSpring(CClothPoint* point, CClothPoint* other, float rest, float stiffness) {
    const CVector3 d = Minus(other->vNewPosition, point->vNewPosition);
    const float length = std::sqrt(Dot(d, d));
    const float upper = rest * kStretch;
    float bound;
    if (length > upper)
        bound = upper;
    else if (length < rest)
        bound = rest;
    else
        return;
    // Two points at one place have no direction between them: they part on a later step.
    if (!(length > 0.0f))
        return;
    const CVector3 along = Times(d, 1.0f / length);
    if (other->bPinned) {
        Add(&point->vNewPosition, Times(along, length - bound));
        return;
    }
    const CVector3 move = Times(along, (length - bound) * stiffness);
    Add(&point->vNewPosition, move);
    Add(&other->vNewPosition, Times(move, -1.0f));
}

void CParticleEffect::Update(double dt) {
    if (!m_pPoints || !std::isfinite(dt))
        return;
    const float step = static_cast<float>(dt);
    const float gravity = m_pGravity ? *m_pGravity : 0.0f;
    CClothPoint* const points = m_pPoints;

    for (int i = 0; i < m_nCount; ++i) {
        CClothPoint& p = points[i];
        if (!p.bPinned)
            p.vForce = Minus(CVector3(0.0f, gravity * p.fMass * kGravityScale, 0.0f), Times(p.vVelocity, kDamping));
    }

    // The wind on the two triangles between the point and each pair of straight neighbours;
    // a neighbour pair counts only where the diagonal between them is in the grid too.
    for (int i = 0; i < m_nCount; ++i) {
        CClothPoint& p = points[i];
        if (p.bPinned)
            continue;
        for (uint32_t j = 0; j + 1 < p.nStructural && j < p.nShear; ++j) {
            const CClothPoint& straight = points[p.nStructuralIndex[j]];
            const CClothPoint& diagonal = points[p.nShearIndex[j]];
            const CClothPoint& nextStraight = points[p.nStructuralIndex[j + 1]];
            AddWind(&p, straight, diagonal);
            AddWind(&p, diagonal, nextStraight);
        }
    }

    for (int i = 0; i < m_nCount; ++i) {
        CClothPoint& p = points[i];
        if (p.bPinned)
            continue;
        const CVector3 accelerated(p.vVelocity.x + p.vForce.x * p.fInvMass * step,
                                   p.vVelocity.y + p.vForce.y * p.fInvMass * step,
                                   p.vVelocity.z + p.vForce.z * p.fInvMass * step);
        const float half = 0.5f * step;
        p.vNewPosition = CVector3(p.vPosition.x + (accelerated.x + p.vVelocity.x) * half,
                                  p.vPosition.y + (accelerated.y + p.vVelocity.y) * half,
                                  p.vPosition.z + (accelerated.z + p.vVelocity.z) * half);
    }

    for (int i = 0; i < m_nCount; ++i) {
        CClothPoint& p = points[i];
        if (p.bPinned)
            continue;
        for (uint32_t k = 0; k < p.nStructural; ++k)
            HoldSpring(&p, &points[p.nStructuralIndex[k]], m_fStructRest, kStructStiffness);
        for (uint32_t k = 0; k < p.nShear; ++k)
            HoldSpring(&p, &points[p.nShearIndex[k]], m_fShearRest, kShearStiffness);
        for (uint32_t k = 0; k < p.nBend; ++k)
            HoldSpring(&p, &points[p.nBendIndex[k]], m_fBendRest, kBendStiffness);
    }

    // The velocity is the step's movement times dt, not over it: the flag's slow, heavy
    // swing depends on it.
    for (int i = 0; i < m_nCount; ++i) {
        CClothPoint& p = points[i];
        if (p.bPinned)
            continue;
        p.vVelocity = Times(Minus(p.vNewPosition, p.vPosition), step);
        p.vPosition = p.vNewPosition;
    }
}
