// The held elements within reach of their links, and a held wall's stretch begun at one end.
#include <cmath>

#include "game/flow/Connection.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"

namespace {

// The held element moved by (dx, dy) on the board, its target with it, and placed there with
// its points.
void MoveHeld(M3DOMObject* held, float dx, float dy) {
    if (held->m_bRelative) {
        // A relative offset is scaled by the node's own scale when it is placed.
        const bool scaled = !held->m_bUnscaledOffsets;
        const float sx = scaled && held->m_vScale.x != 0.0f ? held->m_vScale.x : 1.0f;
        const float sy = scaled && held->m_vScale.y != 0.0f ? held->m_vScale.y : 1.0f;
        held->m_vPosRel.x += dx / sx;
        held->m_vPosRel.y += dy / sy;
        held->m_vTargetRel.x += dx / sx;
        held->m_vTargetRel.y += dy / sy;
    } else {
        held->m_vPos.x += dx;
        held->m_vPos.y += dy;
        held->m_vTarget.x += dx;
        held->m_vTarget.y += dy;
    }
    held->m_pTree->PlaceSubtree(held);
}

// The held element pulled along (dx, dy) until it is at most reach from where that points from;
// 1 when it had to move.
int PullWithinReach(M3DOMObject* held, float dx, float dy, float reach) {
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance > reach))
        return 0;
    const float pull = (distance - reach) / distance;
    MoveHeld(held, dx * pull, dy * pull);
    return 1;
}

}  // namespace

int RODAGame::UpdateHeldElements() {
    M3DOMObject* hand = m_pMOSelection;
    if (!hand)
        return 0;
    hand->m_pTree->PlaceSubtree(hand);
    M3DOMObject* held = hand->m_pList->m_nCount == 1 ? hand->GetChild(0) : nullptr;
    if (!held)
        return 0;
    if (m_pDraggedLink) {
        // The loose end stays within the link's length of the end it hangs from.
        const ConnectionPoint* first = m_pDraggedLink->m_pEndA;
        if (!first)
            return 0;
        return PullWithinReach(held, first->m_vWorldPos.x - held->m_vPos.x,
                               first->m_vWorldPos.y - held->m_vPos.y, kLinkReach);
    }
    int pulled = 0;
    for (const int kind : kDrawnLinkKinds) {
        const int points = held->CountConnectionsOfKind(kind);
        for (int i = 0; i < points; ++i) {
            const ConnectionPoint* point = held->GetConnection(kind, i);
            const ConnectionPoint* partner = point ? point->m_pPartner : nullptr;
            if (!partner)
                continue;
            pulled |= PullWithinReach(held, partner->m_vWorldPos.x - point->m_vWorldPos.x,
                                      partner->m_vWorldPos.y - point->m_vWorldPos.y, kLinkReach);
        }
    }
    return pulled;
}

int RODAGame::StartWallStretch(M3DOMObject* element, M3DOMObject* segment) {
    m_nWallStretchEnd = 0;
    m_vWallStretchSegmentStart = CVector3(0.0f, 0.0f, 0.0f);
    m_vWallStretchStart = CVector3(0.0f, 0.0f, 0.0f);
    m_nWallStretchSegments = 0;
    if (!element || !segment || segment->GetParent() != element ||
        !element_type::NameIs(element->m_szName, element_type::kWallPrefix))
        return 0;
    const int end = GetChainEndFlags(segment);
    if (end != kChainFirstEnd && end != kChainLastEnd)
        return 0;
    m_nWallStretchEnd = end;
    m_vWallStretchSegmentStart = segment->m_vPos;
    m_vWallStretchStart = element->m_vPos;
    m_nWallStretchSegments = element->m_pList->m_nCount;
    return 1;
}
