// Whether the held group may be put down where it is, shown by the selection shader it wears.
#include <cmath>

#include "engine/core/Spline.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"

namespace {

// Objects of these values are left out of the touch tests: the first against the placed
// elements, the second against the borders and the placed objects.
constexpr float kCheckPlacedIgnoredValue = 3.0f;
constexpr float kBordersIgnoredValue = 5.0f;

bool IsLooseEndDummy(const M3DOMObject* mo) {
    return GetDummyConnectorKind(mo) >= 0 || element_type::NameIs(mo->m_szName, kFuzeDummyTemplate);
}

}  // namespace

ConnectionPoint* RODAGame::ConnectorAtPointer(const M3DOMObject* element, int kind) const {
    if (kind == kConnectionBelt && element && element_type::IsBeltGearName(element->m_szName))
        return ConnectorNearPointer(element, kind, kBeltGearRimInner, kBeltGearRimOuter);
    return ConnectorNearPointer(element, kind);
}

void RODAGame::CheckPlacement() {
    M3DOMObject* hand = m_pMOSelection;
    if (!hand || !m_pLevel || hand->m_pList->m_nCount == 0)
        return;
    M3DOMObject* held = hand->m_pList->m_nCount == 1 ? hand->GetChild(0) : nullptr;
    if (held && IsLooseEndDummy(held)) {
        m_pShaderSelection = m_pShaderSelectionInvalid;
        const C3DObject* hovered = HitSubMO ? HitSubMO->GetO(0) : nullptr;
        if (hovered && hovered->m_bHit == 0)
            return;
        const int kind = GetDummyConnectorKind(held);
        if (kind < 0) {
            // No fuze laid yet: the press begins one, so the dummy is fit to put down (a fuze
            // from the level bar could never be started otherwise).
            if (!MOFuze) {
                m_pShaderSelection = m_pShaderSelectionValid;
                return;
            }
            CFuzePath* path = MOFuze->m_pFuzePath;
            if (!path || !m_pMOCursor || !(path->GetLength() < kMaxFuzeLength))
                return;
            const CSpline& spline = path->m_Spline;
            if (spline.m_nKeys >= kMaxFuzeKeys)
                return;
            if (spline.m_nKeys > 1) {
                // The drawing keeps one key more than the laid points, at the pointer: the new
                // segment runs from the last laid point, not from that key.
                const uint32_t laid = static_cast<uint32_t>(MOFuze->m_pList->m_nCount);
                const uint32_t lastIndex = laid >= 1 && spline.m_nKeys == laid + 1 ? laid - 1 : spline.m_nKeys - 1;
                const CVector3& last = spline.m_pKeys[lastIndex].m_vPosition;
                const CVector3& pointer = m_pMOCursor->m_vPos;
                const float dx = pointer.x - last.x;
                const float dy = pointer.y - last.y;
                const float segment = std::sqrt(dx * dx + dy * dy);
                if (segment < kMinFuzeSegment || segment > kMaxFuzeSegment)
                    return;
            }
            m_pShaderSelection = m_pShaderSelectionValid;
            return;
        }
        if (!HitMO || HitMO->GetParent() != m_pLevel->m_pElements)
            return;
        const ConnectionPoint* point = ConnectorAtPointer(HitMO, kind);
        const bool draggedEnd = m_pDraggedLink && (point == m_pDraggedLink->m_pEndA || point == m_pDraggedLink->m_pEndB);
        if (point && !draggedEnd && !point->m_pLink && !point->m_pPartner)
            m_pShaderSelection = m_pShaderSelectionValid;
        return;
    }
    const bool hangsNew = m_pMOPickSource && m_pMOPickSource != m_pLevel->m_pElements;
    const bool pressed = m_bButtonDown[0] || m_bButtonDown[1];
    if (!hangsNew && !pressed && m_pShaderSelection != m_pShaderSelectionInvalid)
        return;
    if (M3DOMTree::Collide(hand, m_pLevel->m_pElements, kCheckPlacedIgnoredValue) || !m_pLevel->FuzesInBounds(hand)) {
        m_pShaderSelection = m_pShaderSelectionInvalid;
        return;
    }
    const double now = MainTime();
    if (now - m_dLastPlacementCheck < kPlacementCheckInterval)
        return;
    m_dLastPlacementCheck = now;
    const bool touches = (m_pMODummyBorders && M3DOMTree::Collide(hand, m_pMODummyBorders, kBordersIgnoredValue)) ||
                         M3DOMTree::Collide(hand, m_pLevel->m_pElements, kBordersIgnoredValue);
    m_pShaderSelection = touches ? m_pShaderSelectionInvalid : m_pShaderSelectionValid;
}
