// Elements taken out of the experiment, given back to the player, and selected by a box.
#include <algorithm>
#include <vector>

#include "game/flow/ElementBits.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"

namespace {

// The class of the nodes whose elements a box never selects.
constexpr int32_t kUnselectableBKS = 6;

bool IsInSubtree(const M3DOMObject* mo, const M3DOMObject* root) {
    for (; mo; mo = mo->GetParent()) {
        if (mo == root)
            return true;
    }
    return false;
}

// The connected ends that deleting mo's subtree undoes: both ends of every link it holds.
int32_t LinkedEndsOf(const M3DOMObject* mo, const M3DOMObject* root) {
    int32_t ends = 0;
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        for (int i = 0; i < o->m_nPoints; ++i) {
            const ConnectionPoint* partner = o->m_pPoints[i].m_pPartner;
            if (!partner)
                continue;
            // A link inside the subtree is met from both of its ends.
            const bool inside = partner->m_pO && IsInSubtree(partner->m_pO->m_pOwner, root);
            ends += inside ? 1 : 2;
        }
    }
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        ends += LinkedEndsOf(ChildOf(node), root);
    return ends;
}

bool TouchesBox(const C3DObject* o, const M3DOMObject* box) {
    for (CPointerList::Node* node = box->m_pOList->m_pHead; node; node = node->m_pNext) {
        if (C3DObject::Touches(o, static_cast<const C3DObject*>(node->m_data), C3DObject::kNeverTouches))
            return true;
    }
    return false;
}

bool InUnselectable(M3DOMObject* element) {
    for (M3DOMObject* mo = element; mo; mo = mo->GetParent()) {
        if (mo->m_nBKS == kUnselectableBKS)
            return true;
    }
    return false;
}

// Into group, the element (the nearest node of class 1 up) of every pickable object of mo's
// subtree that touches, unless it is fixed, lies in a node of class 6 or is in group already.
template <typename Touches>
void SelectTouching(M3DOMObject* group, M3DOMObject* mo, const Touches& touches) {
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        if (!o->m_bHit || !touches(o))
            continue;
        M3DOMObject* element = mo->FindByBKS(element_bits::kElementClass);
        if (!element || element->m_nFixed || element->GetParent() == group || InUnselectable(element))
            continue;
        M3DOMTree::Reparent(group, element);
        // The element has left mo's subtree: nothing more of it to walk.
        if (IsInSubtree(mo, element))
            return;
    }
    std::vector<M3DOMObject*> children;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        children.push_back(ChildOf(node));
    for (M3DOMObject* child : children)
        SelectTouching(group, child, touches);
}

}  // namespace

uint32_t RODALevel::RemoveElement(M3DOMObject* parent, M3DOMObject* element) {
    if (!parent || !element || element->GetParent() != parent)
        return 0;
    for (CPointerList::Node* node = parent->m_pList->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* child = ChildOf(node);
        if (child->m_pTarget == element) {
            child->m_pTarget = nullptr;
            child->m_nConnectedTo = -1;
        }
    }
    ReleaseAttachments(element);
    DisconnectElement(nullptr, element);
    // The snap links the deletion cuts leave the count too.
    m_nConnections -= LinkedEndsOf(element, element);
    parent->RemoveChild(element, 1);
    return 1;
}

void RODALevel::ReturnPlayerElements() {
    M3DOMWorld* world = World();
    if (!m_pGame || !m_pElements || !m_pLevelBar || !world)
        return;
    m_pGame->ResetHeldGroup();
    ReleaseHeldElements();
    std::vector<M3DOMObject*> unlocked;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        if (ChildOf(node)->m_nUnlocked != 0)
            unlocked.push_back(ChildOf(node));
    }
    // Their snap links to the elements that stay go when the tidy rebuilds them.
    for (M3DOMObject* element : unlocked)
        M3DOMTree::Reparent(m_pLevelBar, element);
    int32_t counts[kLinkCountSize];
    DisconnectAll(counts, m_pLevelBar);
    CountValuedLinks(counts);
    AddLooseEndDummies(counts[kBeltsFreed], counts[kCablesFreed], counts[kRopesFreed]);
    TidyLevelBar();
    world->m_pInstanceTree->UpdateTransforms(nullptr);
}

void RODALevel::SelectElementsInBox(M3DOMObject* group, M3DOMObject* mo, const M3DOMObject* box) {
    if (!group || !mo || !box)
        return;
    SelectTouching(group, mo, [box](const C3DObject* o) { return TouchesBox(o, box); });
}

void RODALevel::SelectElementsInRect(M3DOMObject* group, const CVector3& p1, const CVector3& p2) {
    if (!group || !m_pElements)
        return;
    const float left = std::min(p1.x, p2.x);
    const float right = std::max(p1.x, p2.x);
    const float bottom = std::min(p1.y, p2.y);
    const float top = std::max(p1.y, p2.y);
    SelectTouching(group, m_pElements, [&](const C3DObject* o) {
        CVector3 min;
        CVector3 max;
        return o->GetWorldBounds(&min, &max) && min.x <= right && max.x >= left && min.y <= top && max.y >= bottom;
    });
}
