/*
 * A cloth grid for a flag. Init lays the points out in rows, pins the first column, and lists each
 * point's structural, shear and bend neighbours along with their rest lengths. Draw hands the grid
 * to the device twice, and MoveTo shifts the whole cloth. The point array is owned and released by
 * FreePoints, which Init and the destructor both call, so a failed Init leaves a 0 x 0 effect that
 * Draw refuses.
 */
#include "game/machines/ParticleEffect.h"

#include <cmath>
#include <new>

#include "engine/graphics/RenderDevice.h"
#include "game/machines/PhysicsMath_local.h"

namespace {

constexpr float kMass = 0.1f;
// Each point lies this much further back in z than the point before it in the grid.
constexpr float kDepthStep = -0.01f;
// Far more than a flag needs; a larger grid would ask for gigabytes.
constexpr int64_t kMaxPoints = int64_t{1} << 20;

}  // namespace

CParticleEffect::CParticleEffect(float* gravity) : m_pGravity(gravity) {}

CParticleEffect::~CParticleEffect() {
    FreePoints();
}

void CParticleEffect::FreePoints() {
    delete[] m_pPoints;
    m_pPoints = nullptr;
    m_nCount = 0;
}

int CParticleEffect::Init(const CVector3& position, int width, int height, float spacing) {
    // Any earlier grid is freed first so Init can run again, and the size is zeroed so that a
    // failing call leaves nothing half built.
    FreePoints();
    m_nWidth = 0;
    m_nHeight = 0;
    // The product is taken in 64 bits, so 70000 x 70000 = 4.9e9 cannot overflow before it is
    // compared with the 1048576 limit.
    const int64_t count = int64_t{width} * height;
    if (width < 1 || height < 1 || count > kMaxPoints || !(spacing > 0.0f) || !std::isfinite(spacing) ||
        !physics::IsFinite(position))
        return 0;
    // With nothrow, a failed allocation returns 0 instead of throwing; the () value-initialises
    // every point.
    m_pPoints = new (std::nothrow) CClothPoint[count]();
    if (!m_pPoints)
        return 0;
    m_vPosition = position;
    m_nWidth = width;
    m_nHeight = height;
    m_nCount = static_cast<int>(count);
    m_fSpacing = spacing;
    m_fStructRest = spacing;
    // For spacing 0.07 the rest lengths are 0.07 along a side, about 0.099 across a diagonal, and
    // 0.14 over two steps.
    m_fShearRest = std::sqrt(2.0f) * spacing;
    m_fBendRest = 2.0f * spacing;

    // `position` is the top row's first point. Row 0 sits lowest, at position.y - (height - 1) x
    // spacing; for 7 rows 0.07 apart that is y - 0.42.
    const float bottom = position.y - static_cast<float>(height - 1) * spacing;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // The index is row-major and also sets z: the last point of a 7 x 7 grid, index 48,
            // lies at z = -0.48.
            const uint32_t index = static_cast<uint32_t>(r * width + c);
            CClothPoint& p = m_pPoints[index];
            p.vPosition = CVector3(position.x + static_cast<float>(c) * spacing,
                                   bottom + static_cast<float>(r) * spacing, kDepthStep * static_cast<float>(index));
            p.vNewPosition = p.vPosition;
            // Only column 0, the lowest x, is pinned.
            p.bPinned = c == 0 ? 1 : 0;
            p.fMass = kMass;
            p.fInvMass = 1.0f / kMass;
            // Each list in its order, with only the neighbours the grid has.
            auto add = [&](uint32_t* list, uint32_t* n, int nc, int nr) {
                if (nc >= 0 && nc < width && nr >= 0 && nr < height)
                    list[(*n)++] = static_cast<uint32_t>(nr * width + nc);
            };
            add(p.nStructuralIndex, &p.nStructural, c - 1, r);
            add(p.nStructuralIndex, &p.nStructural, c, r - 1);
            add(p.nStructuralIndex, &p.nStructural, c + 1, r);
            add(p.nStructuralIndex, &p.nStructural, c, r + 1);
            add(p.nShearIndex, &p.nShear, c - 1, r - 1);
            add(p.nShearIndex, &p.nShear, c - 1, r + 1);
            add(p.nShearIndex, &p.nShear, c + 1, r - 1);
            add(p.nShearIndex, &p.nShear, c + 1, r + 1);
            add(p.nBendIndex, &p.nBend, c - 2, r);
            add(p.nBendIndex, &p.nBend, c, r - 2);
            add(p.nBendIndex, &p.nBend, c + 2, r);
            add(p.nBendIndex, &p.nBend, c, r + 2);
        }
    }
    return 1;
}

int CParticleEffect::Draw(CRenderDevice* device) {
    if (!device || !m_pPoints)
        return 0;
    const uint32_t columns = static_cast<uint32_t>(m_nWidth);
    const uint32_t rows = static_cast<uint32_t>(m_nHeight);
    // Both draws are always made, differing only in the last argument; the result is nonzero only
    // when both succeed.
    const int front = device->DrawGridMesh(m_pPoints, sizeof(CClothPoint), columns, rows, 1, 0);
    const int back = device->DrawGridMesh(m_pPoints, sizeof(CClothPoint), columns, rows, 1, 1);
    return front && back;
}

void CParticleEffect::MoveTo(const CVector3* position) {
    if (!m_pPoints || !position || !physics::IsFinite(*position))
        return;
    // The same shift moves both the current and the new positions, so their difference is kept;
    // the stored position is updated last so the next call measures from here.
    const CVector3 shift(position->x - m_vPosition.x, position->y - m_vPosition.y, position->z - m_vPosition.z);
    for (int i = 0; i < m_nCount; ++i) {
        m_pPoints[i].vPosition.AddAssign(&m_pPoints[i].vPosition, shift);
        m_pPoints[i].vNewPosition.AddAssign(&m_pPoints[i].vNewPosition, shift);
    }
    m_vPosition = *position;
}
