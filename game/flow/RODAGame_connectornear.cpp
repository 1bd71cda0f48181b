// The connector of an element that a press on the board lands on.
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

ConnectionPoint* RODAGame::ConnectorNearPointer(const M3DOMObject* element, int kind, float inner,
                                                float outer) const {
    if (!element || !m_pMOCursor)
        return nullptr;
    const bool ring = inner != 0.0f || outer != 0.0f;
    const float low = ring ? inner : 0.0f;
    const float high = ring ? outer : kConnectorReach;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    ConnectionPoint* nearest = nullptr;
    float nearestSquared = 0.0f;
    const int points = element->CountConnectionsOfKind(kind);
    for (int i = 0; i < points; ++i) {
        ConnectionPoint* point = element->GetConnection(kind, i);
        if (!point)
            continue;
        const float dx = point->m_vWorldPos.x - pointer.x;
        const float dy = point->m_vWorldPos.y - pointer.y;
        const float squared = dx * dx + dy * dy;
        // Squared distances are compared so no root is taken, and a point exactly on either bound
        // still counts.
        if (squared < low * low || squared > high * high)
            continue;
        // The strict test keeps the earlier point on a tie.
        if (!nearest || squared < nearestSquared) {
            nearest = point;
            nearestSquared = squared;
        }
    }
    return nearest;
}
