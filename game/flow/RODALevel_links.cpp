// The level's side of the links between elements: drawn links cut, targets dropped, elements
// locked. The connection objects of the drawn links come with the connection list's side.
#include "game/flow/Connection.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// The drawn links' kinds in the order they are cut and counted.
constexpr int kDrawnKinds[RODALevel::kLinkCountSize] = {kConnectionBelt, kConnectionCable, kConnectionRope};
// The lock flag of a point whose link end cannot be pulled off.
constexpr float kLocked = 1.0f;

M3DOMObject* ChildAt(const CPointerList::Node* node) {
    return static_cast<M3DOMObject*>(node->m_data);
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
        DisconnectElement(counts, ChildAt(node));
}

void RODALevel::DisconnectElement(int32_t counts[kLinkCountSize], const M3DOMObject* element) {
    for (int kind = 0; kind < kLinkCountSize; ++kind) {
        const int points = element->CountConnectionsOfKind(kDrawnKinds[kind]);
        for (int i = 0; i < points; ++i) {
            ConnectionPoint* point = element->GetConnection(kDrawnKinds[kind], i);
            ConnectionPoint* partner = point->m_pPartner;
            if (!partner)
                continue;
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
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        ReleaseAttachments(ChildAt(node));
    if (!m_pElements)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildAt(node);
        if (element->m_pTarget && element->m_pTarget->GetParent() == mo) {
            element->m_pTarget = nullptr;
            element->m_nConnectedTo = -1;
        }
    }
}

void RODALevel::RefreshLockFlags() {
    if (!m_pElements)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildAt(node);
        if (element->m_nUnlocked != 0)
            continue;
        element->m_nFixed = 1;
        for (const int kind : kDrawnKinds)
            element->SetConnectionsValue(kind, kLocked);
    }
}
