// What a blade cuts along its line: a gap into every fuze it crosses, and the power cables and
// ropes it passes over. Drive belts are never cut.
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine/graphics/Polyline.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/VectorMeasures.h"
#include "game/flow/elements/FuzeSamples.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// A fuze sample nearer than this to the blade is cut; the gap reaches as far either side.
constexpr float kFuzeCutReach = 0.05f;
// The blade is walked in steps this long.
constexpr float kBladeStep = 0.01f;
// A longer blade comes only from a crafted experiment: it cuts nothing.
constexpr float kLongestBlade = 100.0f;
// DistanceToPoint gives squared distances: a link is cut within 0.01 of the blade.
constexpr float kLinkCutReach = 0.0001f;

// The blade from one end to the other: its length and unit direction (none for no length).
struct Blade {
    CVector3 from;
    CVector3 direction{0.0f, 0.0f, 0.0f};
    float length = 0.0f;

    Blade(const CVector3& a, const CVector3& b) : from(a) {
        CVector3 along;
        b.Subtract(&along, a);
        length = along.Length();
        if (length > 0.0f && std::isfinite(length))
            direction = CVector3(along.x / length, along.y / length, along.z / length);
    }
    bool Usable() const { return std::isfinite(length) && length <= kLongestBlade; }
    CVector3 At(uint32_t step) const {
        const float s = static_cast<float>(step) * kBladeStep;
        return CVector3(from.x + direction.x * s, from.y + direction.y * s, from.z + direction.z * s);
    }
    // visit(point) with each step of the walk until it returns true: true then.
    template <typename Visit>
    bool Walk(Visit visit) const {
        for (uint32_t step = 0; static_cast<float>(step) * kBladeStep < length; ++step) {
            if (visit(At(step)))
                return true;
        }
        return false;
    }
    // The distance from point to the blade's segment: no step lies nearer.
    float DistanceTo(const CVector3& point) const {
        CVector3 offset;
        point.Subtract(&offset, from);
        float s = offset.x * direction.x + offset.y * direction.y + offset.z * direction.z;
        s = std::fmax(0.0f, std::fmin(s, length));
        const CVector3 nearest(from.x + direction.x * s, from.y + direction.y * s, from.z + direction.z * s);
        point.Subtract(&offset, nearest);
        return offset.Length();
    }
};

}  // namespace

uint32_t RODALevel::CutFuzes(const CVector3& from, const CVector3& to) {
    const Blade blade(from, to);
    if (!m_pElements || !blade.Usable())
        return 0;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* fuze = static_cast<M3DOMObject*>(node->m_data);
        if (!element_type::IsFuzeName(fuze->m_szName))
            continue;
        CFuzePath* path = fuze->m_pFuzePath;
        const float halfGap = kFuzeCutReach / WalkableFuzeLength(path);
        VisitFuzeSamples(path, [&](float fraction, const CVector3& sample) {
            // Most samples lie far from the blade: its steps need not be walked for them.
            if (!(blade.DistanceTo(sample) < kFuzeCutReach))
                return false;
            const bool near = blade.Walk([&](const CVector3& p) { return Distance(sample, p) < kFuzeCutReach; });
            if (near && !path->FindIncluding(fraction - halfGap) && !path->FindIncluding(fraction + halfGap)) {
                // A fuze whose intervals are all in use keeps no gap, but the cut still counts.
                path->AddInterval(fraction - halfGap, fraction + halfGap, nullptr);
                GoalReached(fuze, 0);
            }
            return false;
        });
    }
    return 0;
}

uint32_t RODALevel::CutConnections(const CVector3& from, const CVector3& to) {
    const Blade blade(from, to);
    CConnectionList* list = Connections();
    if (!list || !blade.Usable())
        return 0;
    uint32_t cut = 0;
    // The next link is taken first: the one handled may be freed.
    for (CPointerList::Node *node = list->m_pList->m_pHead, *next = nullptr; node; node = next) {
        next = node->m_pNext;
        auto* link = static_cast<CConnection*>(node->m_data);
        const uint8_t kind = link->GetKind();
        if (!link->m_bActive || kind == kConnectionBelt || !link->m_pPath)
            continue;
        CPolyline* path = link->m_pPath;
        path->ComputeBounds();
        if (!path->OverlapsBox(&from, &to))
            continue;
        if (!blade.Walk([&](const CVector3& p) { return path->DistanceToPoint(p.x, p.y) < kLinkCutReach; }))
            continue;
        if (kind == kConnectionCable) {
            CutCable(link);
            cut = 1;
        } else if (kind == kConnectionRope) {
            CutRope(link);
            cut = 1;
        }
    }
    return cut;
}

void RODALevel::CutCable(CConnection* cable) {
    ConnectionPoint* ends[] = {cable->m_pEndA, cable->m_pEndB};
    for (ConnectionPoint* end : ends) {
        if (end) {
            end->m_bCut = 1;
            end->m_fValue = 0.0f;
        }
    }
    cable->m_bActive = 0;
    for (CPointerList::Node* node = m_pElements ? m_pElements->m_pList->m_pHead : nullptr; node; node = node->m_pNext)
        static_cast<M3DOMObject*>(node->m_data)->m_nPowerMark = 0;
    // Everything behind the cut loses its power in the same frame.
    if (ends[0] && ends[1]) {
        PropagatePower(ends[0], ends[1]);
        PropagatePower(ends[1], ends[0]);
    }
    UnplugConnection(nullptr, cable);
}

void RODALevel::CutRope(CConnection* rope) {
    // The partners stay: the stop's clean-up counts the pair. Neither end may keep the freed
    // record.
    for (ConnectionPoint* end : {rope->m_pEndA, rope->m_pEndB}) {
        if (end && end->m_pLink == rope)
            end->m_pLink = nullptr;
    }
    ForgetHeldLink(rope);
    if (CConnectionList* list = Connections())
        list->Remove(rope);
}
