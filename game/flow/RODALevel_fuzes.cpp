// Laid fuzes in the experiment: their paths rebuilt from their points, measured against the
// board, picked and selected by their samples, and the point being laid taken back.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/ListNodes.h"

namespace {

// Paths are sampled this many length units apart from their start.
constexpr float kSampleStep = 0.05f;
// A sample nearer than this to the pointer picks its fuze.
constexpr float kPickReach = 0.05f;
// No path is sampled more often: a longer one is sampled more sparsely, so that a runaway point
// cannot stall the game.
constexpr uint32_t kMaxSamples = 1u << 16;
// Where an extent starts growing: beyond anything on the board.
constexpr float kExtentStart = 9999.0f;
// The board a fuze must stay on, bounds included.
constexpr float kBoardLeft = -4.56f;
constexpr float kBoardBottom = -2.22f;
constexpr float kBoardRight = 2.94f;
constexpr float kBoardTop = 3.4f;

// Calls visit with each sample of the path in order until it returns true: true then. A path of
// no (or no finite) length has no samples.
template <typename Visit>
bool AnySample(CFuzePath* path, Visit visit) {
    const float length = path ? path->GetLength() : 0.0f;
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    const float step = std::max(kSampleStep, length / static_cast<float>(kMaxSamples));
    for (uint32_t i = 0; i < kMaxSamples; ++i) {
        const float t = static_cast<float>(i) * step;
        if (!(t < length))
            break;
        CVector3 sample;
        path->m_Spline.GetPoint(&sample, t / length);
        if (visit(sample))
            return true;
    }
    return false;
}

bool Between(float value, float a, float b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

}  // namespace

void RODALevel::LayFuzePaths() {
    if (!m_pElements)
        return;
    const CVector3 zero(0.0f, 0.0f, 0.0f);
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* fuze = ChildOf(node);
        if (!IsFuze(fuze))
            continue;
        delete fuze->m_pFuzePath;
        auto* path = new CFuzePath(this, fuze, m_pGame ? m_pGame->m_pShaderFuze : nullptr);
        fuze->m_pFuzePath = path;
        CSpline& spline = path->m_Spline;
        for (CPointerList::Node* point = fuze->m_pList->m_pHead; point; point = point->m_pNext)
            spline.AddKey(ChildOf(point)->m_vPos, zero, zero, 0);
        for (uint32_t i = 1; i + 1 < spline.m_nKeys; ++i) {
            CVector3 tangent;
            spline.m_pKeys[i + 1].m_vPosition.Subtract(&tangent, spline.m_pKeys[i - 1].m_vPosition);
            tangent.ScaleAssign(&tangent, 0.5f);
            spline.m_pKeys[i].m_vTangentIn = tangent;
            spline.m_pKeys[i].m_vTangentOut = tangent;
        }
        spline.m_bDirty = 1;
    }
}

void RODALevel::GetFuzeExtent(CFuzePath* path, CVector3* min, CVector3* max) {
    *min = CVector3(kExtentStart, kExtentStart, 0.0f);
    *max = CVector3(-kExtentStart, -kExtentStart, 0.0f);
    AnySample(path, [&](const CVector3& p) {
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        return false;
    });
}

uint32_t RODALevel::FuzesInBounds(const M3DOMObject* mo) const {
    if (!mo)
        return 1;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
        const M3DOMObject* fuze = ChildOf(node);
        if (!IsFuze(fuze) || !fuze->m_pFuzePath)
            continue;
        // A path whose length overflows reaches beyond any board.
        if (!std::isfinite(fuze->m_pFuzePath->GetLength()))
            return 0;
        CVector3 min;
        CVector3 max;
        GetFuzeExtent(fuze->m_pFuzePath, &min, &max);
        if (min.x < kBoardLeft || min.y < kBoardBottom || max.x > kBoardRight || max.y > kBoardTop)
            return 0;
    }
    return 1;
}

M3DOMObject* RODALevel::PickFuze(const M3DOMObject* list, const CVector3& point) {
    if (!list)
        return nullptr;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* fuze = ChildOf(node);
        if (!IsFuze(fuze) || fuze->m_nFixed)
            continue;
        const bool near = AnySample(fuze->m_pFuzePath, [&](const CVector3& p) {
            CVector3 offset;
            return p.Subtract(&offset, point)->Length() < kPickReach;
        });
        if (near)
            return fuze;
    }
    return nullptr;
}

uint32_t RODALevel::SelectFuzesInRect(M3DOMObject* group, const CVector3& p1, const CVector3& p2) {
    if (!group || !m_pElements)
        return 0;
    // Taken first: a fuze that moves leaves the list being walked.
    std::vector<M3DOMObject*> fuzes;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        if (IsFuze(ChildOf(node)) && !ChildOf(node)->m_nFixed)
            fuzes.push_back(ChildOf(node));
    }
    uint32_t moved = 0;
    for (M3DOMObject* fuze : fuzes) {
        const bool inside = AnySample(fuze->m_pFuzePath, [&](const CVector3& p) {
            return Between(p.x, p1.x, p2.x) && Between(p.y, p1.y, p2.y);
        });
        if (inside) {
            M3DOMTree::Reparent(group, fuze);
            ++moved;
        }
    }
    return moved;
}

void RODALevel::DropLastFuzePoint(M3DOMObject* fuze) {
    CFuzePath* path = fuze ? fuze->m_pFuzePath : nullptr;
    if (!path)
        return;
    CSpline& spline = path->m_Spline;
    if (spline.m_nKeys > 0)
        spline.RemoveKey(spline.m_nKeys - 1);
    if (spline.m_nKeys == 0) {
        RemoveElement(m_pElements, fuze);
        return;
    }
    CSplineKey& last = spline.m_pKeys[spline.m_nKeys - 1];
    last.m_vTangentIn = CVector3(0.0f, 0.0f, 0.0f);
    last.m_vTangentOut = CVector3(0.0f, 0.0f, 0.0f);
    spline.m_bDirty = 1;
}

void RODALevel::PrepareFuzesForRun() {
    if (!m_pElements)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        if (IsFuze(ChildOf(node)) && ChildOf(node)->m_pFuzePath)
            ChildOf(node)->m_pFuzePath->GetLength();
    }
}
