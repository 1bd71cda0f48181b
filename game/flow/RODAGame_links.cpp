// The controller's side of the drawn links: a link picked up by one end and dragged, the drag
// cancelled, the dragged cable swinging, and the ropes hung in the run's physics world.
#include <utility>

#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/machines/PhysicsChain.h"
#include "game/machines/PhysicsWorld.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// A rope hangs on this many inner segments.
constexpr uint32_t kRopeSegments = 5;

// The body of the node that holds the point's object; none.
CPhysicsBody* BodyOf(const ConnectionPoint* point) {
    const C3DObject* o = point->m_pO;
    return o && o->m_pOwner ? o->m_pOwner->m_pBody : nullptr;
}

}  // namespace

int RODAGame::DetachDraggedEnd(M3DOMObject* source, ConnectionPoint* connector) {
    CConnection* link = connector ? connector->m_pLink : nullptr;
    if (!link)
        return 0;
    if (ConnectionPoint* partner = connector->m_pPartner) {
        if (partner->m_pPartner == connector)
            partner->m_pPartner = nullptr;
        connector->m_pPartner = nullptr;
    }
    m_pDraggedLink = link;
    if (connector == link->m_pEndA) {
        // The end that stays is always the first.
        link->m_pEndA = link->m_pEndB;
        link->m_pEndB = nullptr;
        std::swap(link->m_fRadiusA, link->m_fRadiusB);
        std::swap(link->m_vLastA, link->m_vLastB);
        m_bDraggedFirstEnd = 1;
    } else {
        link->m_pEndB = nullptr;
        m_bDraggedFirstEnd = 0;
    }
    connector->m_pLink = nullptr;
    if (m_pLevel)
        m_pLevel->m_nConnections -= 2;
    if (link->GetKind() == kConnectionCable && connector->m_pPlug) {
        DeleteLinkPlug(connector);
        // The plug travels with the pointer now, as the held dummy's.
        ShowHeldPlug(0);
    }
    m_pMOPickSource = source;
    m_bPendingPlug = 1;
    return 1;
}

void RODAGame::CancelDraggedLink() {
    CConnection* link = m_pDraggedLink;
    if (!link)
        return;
    if (ConnectionPoint* connector = link->m_pEndA) {
        if (connector->m_pLink == link)
            connector->m_pLink = nullptr;
        if (link->GetKind() == kConnectionCable)
            DeleteLinkPlug(connector);
    }
    if (m_pHoveredLink == link)
        m_pHoveredLink = nullptr;
    if (m_pConnections)
        m_pConnections->Remove(link);
    // A loose end that came new from its dummy leaves nothing held behind.
    if (!m_pMOPickSource) {
        if (m_pLevel)
            m_pLevel->RemoveElementLinks(m_pMOSelection);
        ResetHeldGroup();
        m_pMOPickSource = m_pLevel ? m_pLevel->m_pElements : nullptr;
        m_bRubberBand = 0;
        m_pMOGrabbed = nullptr;
    }
    m_pDraggedLink = nullptr;
    m_pMenuLink = nullptr;
}

void RODAGame::StepDraggedCable(double dt) {
    CConnection* link = m_pDraggedLink;
    CRopeSim* cable = link ? link->GetRopeSim() : nullptr;
    if (!cable)
        return;
    cable->Step(dt);
    cable->BuildSpline(link->m_pPath);
}

void RODAGame::BuildRopeChains() {
    if (!m_pPhysicsWorld || !m_pConnections)
        return;
    for (CPointerList::Node* node = m_pConnections->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* link = static_cast<CConnection*>(node->m_data);
        CPhysicsChain* chain = link->GetChain();
        if (!chain || !link->m_pEndA || !link->m_pEndB)
            continue;
        chain->Build(m_pPhysicsWorld->m_World, link->m_pEndA->m_vWorldPos, link->m_pEndB->m_vWorldPos,
                     BodyOf(link->m_pEndA), BodyOf(link->m_pEndB), kRopeSegments);
    }
}
