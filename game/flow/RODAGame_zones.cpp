// Zone handles: a goal zone or an arrow is a rectangle the editor stretches by the edge or
// corner the pointer takes hold of.
#include <utility>

#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// How far inside each side a point still takes hold of that side.
constexpr float kEdgeBand = 0.1f;

// Whether v lies in the band of one side: from `from` up to, not including, `to`.
bool InBand(float v, float from, float to) {
    return v >= from && v < to;
}

}  // namespace

int RODAGame::ZoneEdgeAt(M3DOMObject* zone, float x, float y) const {
    CVector3 min;
    CVector3 max;
    if (!zone || !zone->GetO(0) || !zone->GetO(0)->GetWorldBounds(&min, &max))
        return kNoEdge;
    const float cx = (min.x + max.x) * 0.5f;
    const float cy = (min.y + max.y) * 0.5f;
    const float hx = (max.x - min.x) * 0.5f;
    const float hy = (max.y - min.y) * 0.5f;
    const bool right = InBand(x, cx + hx - kEdgeBand, cx + hx);
    const bool left = InBand(x, cx - hx, cx - hx + kEdgeBand);
    const bool top = InBand(y, cy + hy - kEdgeBand, cy + hy);
    const bool bottom = InBand(y, cy - hy, cy - hy + kEdgeBand);
    if (right)
        return top ? kEdgeTopRight : bottom ? kEdgeBottomRight : kEdgeRight;
    if (left)
        return top ? kEdgeTopLeft : bottom ? kEdgeBottomLeft : kEdgeLeft;
    if (top)
        return kEdgeTop;
    if (bottom)
        return kEdgeBottom;
    return kNoEdge;
}

int RODAGame::StartZoneStretch(M3DOMObject* zone) {
    const bool stretchable = zone && (zone->m_nTypeID == element_type::kGoalZone || zone->m_nTypeID == element_type::kArrow);
    if (!stretchable || !m_pMOCursor)
        return 0;
    ZoneBorder = ZoneEdgeAt(zone, m_pMOCursor->m_vPos.x, m_pMOCursor->m_vPos.y);
    if (ZoneBorder == kNoEdge)
        return 0;
    m_pMOCursor->ResetMoveTarget();
    zone->ResetMoveTarget();
    CVector3 min;
    CVector3 max;
    zone->GetO(0)->GetWorldBounds(&min, &max);
    m_vZoneStartSize = CVector3(max.x - min.x, max.y - min.y, max.z - min.z);
    return ZoneBorder;
}

void RODAGame::NormaliseRect(int32_t rect[4]) {
    if (!rect)
        return;
    if (rect[0] > rect[2])
        std::swap(rect[0], rect[2]);
    if (rect[1] > rect[3])
        std::swap(rect[1], rect[3]);
}
