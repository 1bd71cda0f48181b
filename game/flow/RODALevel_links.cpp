// The level's side of the links between elements: drawn links cut and unplugged, targets
// dropped, elements locked, links picked under the pointer.
#include <initializer_list>
#include <iterator>

#include "engine/core/Vector3.h"
#include "engine/graphics/Polyline.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"

namespace {

// The counts of the cut links go by the drawn kinds' order.
static_assert(std::size(kDrawnLinkKinds) == RODALevel::kLinkCountSize);

// The lock flag of a point whose link end cannot be pulled off, and of one that can.
constexpr float kLocked = 1.0f;
constexpr float kFree = 0.0f;

CConnection* LinkAt(const CPointerList::Node* node) {
    return static_cast<CConnection*>(node->m_data);
}

// The place of a drawn link's kind in the counts; -1 for another kind.
int CountIndexOf(uint8_t kind) {
    for (int i = 0; i < RODALevel::kLinkCountSize; ++i) {
        if (kDrawnLinkKinds[i] == kind)
            return i;
    }
    return -1;
}

}  // namespace

void RODALevel::DisconnectAll(int32_t counts[kLinkCountSize], M3DOMObject* mo) {
    if (counts) {
        for (int kind = 0; kind < kLinkCountSize; ++kind)
            counts[kind] = 0;
    }
    if (!mo)
        return;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        DisconnectElement(counts, ChildOf(node));
}

void RODALevel::DisconnectElement(int32_t counts[kLinkCountSize], const M3DOMObject* element) {
    for (int kind = 0; kind < kLinkCountSize; ++kind) {
        const int points = element->CountConnectionsOfKind(kDrawnLinkKinds[kind]);
        for (int i = 0; i < points; ++i) {
            ConnectionPoint* point = element->GetConnection(kDrawnLinkKinds[kind], i);
            // A plug deleted on the way may have taken points with it.
            if (!point)
                break;
            ConnectionPoint* partner = point->m_pPartner;
            if (!partner)
                continue;
            if (point->m_pLink) {
                int32_t cut[kLinkCountSize];
                UnplugConnection(cut, point->m_pLink);
                if (cut[kind] != 0) {
                    if (counts)
                        ++counts[kind];
                    continue;
                }
            }
            // Partners without a drawn link between them.
            if (partner->m_pPartner == point)
                partner->m_pPartner = nullptr;
            point->m_pPartner = nullptr;
            m_nConnections -= 2;
            if (counts)
                ++counts[kind];
        }
    }
}

void RODALevel::RemoveElementLinks(M3DOMObject* mo) {
    if (!mo)
        return;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        UnplugElementLinks(element);
        ReleaseAttachments(element);
    }
    if (!m_pElements)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        if (element->m_pTarget && element->m_pTarget->GetParent() == mo) {
            element->m_pTarget = nullptr;
            element->m_nConnectedTo = -1;
        }
    }
}

void RODALevel::UnplugElementLinks(const M3DOMObject* element) {
    for (const int kind : kDrawnLinkKinds) {
        // An unplugged cable's plugs go, and points with them: the count is taken each time.
        for (int i = 0; i < element->CountConnectionsOfKind(kind); ++i) {
            ConnectionPoint* point = element->GetConnection(kind, i);
            if (point && point->m_pLink && point->m_pPartner)
                UnplugConnection(nullptr, point->m_pLink);
        }
    }
}

void RODALevel::RefreshLockFlags() {
    for (CPointerList::Node* node = m_pElements ? m_pElements->m_pList->m_pHead : nullptr; node;
         node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        if (element->m_nUnlocked != 0)
            continue;
        element->m_nFixed = 1;
        for (const int kind : kDrawnLinkKinds)
            element->SetConnectionsValue(kind, kLocked);
    }
    // A link the player placed may be pulled off its ends whatever holds them.
    const CConnectionList* list = Connections();
    for (CPointerList::Node* node = list ? list->m_pList->m_pHead : nullptr; node; node = node->m_pNext) {
        const CConnection* link = LinkAt(node);
        if (link->m_nValue == 0)
            continue;
        for (ConnectionPoint* end : {link->m_pEndA, link->m_pEndB}) {
            if (end)
                end->m_fValue2 = kFree;
        }
    }
}

CConnectionList* RODALevel::Connections() const {
    return m_pGame ? m_pGame->m_pConnections : nullptr;
}

void RODALevel::CountValuedLinks(int32_t counts[kLinkCountSize]) const {
    const CConnectionList* list = Connections();
    for (CPointerList::Node* node = list ? list->m_pList->m_pHead : nullptr; node; node = node->m_pNext) {
        const CConnection* link = LinkAt(node);
        const int index = CountIndexOf(link->GetKind());
        if (link->m_nValue != 0 && index >= 0)
            ++counts[index];
    }
}

void RODALevel::DropRemainingLinks() {
    CConnectionList* list = Connections();
    if (!list)
        return;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        CConnection* link = LinkAt(node);
        for (ConnectionPoint* end : {link->m_pEndA, link->m_pEndB}) {
            if (end && end->m_pLink == link)
                end->m_pLink = nullptr;
        }
    }
    m_pGame->m_pDraggedLink = nullptr;
    m_pGame->m_pMenuLink = nullptr;
    m_pGame->m_pHoveredLink = nullptr;
    list->Clear();
}

void RODALevel::UnplugConnection(int32_t out[kLinkCountSize], CConnection* connection) {
    int32_t flags[kLinkCountSize] = {};
    ConnectionPoint* first = connection ? connection->m_pEndA : nullptr;
    ConnectionPoint* partner = first ? first->m_pPartner : nullptr;
    if (partner) {
        const uint8_t kind = connection->GetKind();
        if (kind == kConnectionCable) {
            DeleteLinkPlug(first);
            DeleteLinkPlug(partner);
        }
        if (const int index = CountIndexOf(kind); index >= 0)
            flags[index] = 1;
        first->m_pPartner = nullptr;
        partner->m_pPartner = nullptr;
        // Both ends are read before the list frees the record.
        ConnectionPoint* second = connection->m_pEndB;
        ForgetHeldLink(connection);
        if (CConnectionList* list = Connections())
            list->Remove(connection);
        first->m_pLink = nullptr;
        partner->m_pLink = nullptr;
        if (second && second->m_pLink == connection)
            second->m_pLink = nullptr;
        m_nConnections -= 2;
    }
    if (out) {
        for (int i = 0; i < kLinkCountSize; ++i)
            out[i] = flags[i];
    }
}

void RODALevel::ForgetHeldLink(const CConnection* connection) {
    if (!m_pGame)
        return;
    // The controller must not keep a freed link under the pointer or in its menu.
    for (CConnection** held : {&m_pGame->m_pDraggedLink, &m_pGame->m_pMenuLink, &m_pGame->m_pHoveredLink}) {
        if (*held == connection)
            *held = nullptr;
    }
}

CConnection* RODALevel::PickLink(const CVector3& point) const {
    CConnection* nearest = nullptr;
    // DistanceToPoint gives squared distances: the reach is one too.
    float nearestDistance = kLinkPickReach;
    const CConnectionList* list = Connections();
    for (CPointerList::Node* node = list ? list->m_pList->m_pHead : nullptr; node; node = node->m_pNext) {
        CConnection* link = LinkAt(node);
        const float distance = link->m_pPath ? link->m_pPath->DistanceToPoint(point.x, point.y) : nearestDistance;
        if (distance < nearestDistance) {
            nearest = link;
            nearestDistance = distance;
        }
    }
    return nearest;
}
