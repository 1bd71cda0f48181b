// Finding the part and the element a connection point or a part belongs to, and the tests on
// an element that many passes make.
#pragma once

#include <cmath>
#include <vector>

#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"

// The part the point's object belongs to; none for no point or a point without an object.
inline M3DOMObject* PartOf(const ConnectionPoint* point) {
    return point && point->m_pO ? point->m_pO->m_pOwner : nullptr;
}

// The nearest element above the part, or the part itself when none is.
inline M3DOMObject* ElementOf(M3DOMObject* part) {
    M3DOMObject* element = part->FindByBKS(element_bits::kElementClass);
    return element ? element : part;
}

// The element of the point's part, as ElementOf; none without a part.
inline M3DOMObject* ElementOfPoint(const ConnectionPoint* point) {
    M3DOMObject* part = PartOf(point);
    return part ? ElementOf(part) : nullptr;
}

// The node's children, copied: the caller may move them to other lists while it walks them.
inline std::vector<M3DOMObject*> ChildrenOf(const M3DOMObject* mo) {
    std::vector<M3DOMObject*> children;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        children.push_back(ChildOf(node));
    return children;
}

// The element's first power cable point; none without one.
inline ConnectionPoint* FirstPowerPoint(const M3DOMObject* element) {
    return element->GetConnection(kConnectionCable, 0);
}

inline bool IsFuze(const M3DOMObject* element) {
    return element && element_type::IsFuzeName(element->m_szName);
}

// A candle or a fuse burns while the whole part of its VALF is not 0, so that a burnt-down
// fuse (2.0) still counts as lit.
inline bool IsLit(const M3DOMObject* element) {
    return std::trunc(element->m_fValF) != 0.0f;
}
