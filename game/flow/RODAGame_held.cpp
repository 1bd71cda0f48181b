// The held group: the elements the player holds, hung under "selection" at the drag offset.
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"

void RODAGame::ResetHeldGroup() {
    if (m_pMOSelection) {
        for (CPointerList::Node* node = m_pMOSelection->m_pList->m_pHead; node; node = node->m_pNext) {
            auto* element = static_cast<M3DOMObject*>(node->m_data);
            element->m_bRelative = 0;
            element->ResetMoveTarget();
        }
        m_pMOSelection->m_bRelative = 1;
        m_pMOSelection->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
        m_pMOSelection->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
        m_pMOSelection->ResetMoveTarget();
    }
    if (m_pLevel && m_pLevel->m_pElements)
        m_pLevel->m_nConnections += m_pLevel->m_pElements->SnapConnectSubtrees(m_pLevel->m_pElements);
}
