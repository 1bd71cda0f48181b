/*
 * Lists an element subtree's connection points and converts between a point and the reference a
 * lab text uses for it: its element index, its tag and which occurrence of that tag it is. The
 * list is depth first. A node's own objects' points come first, in object and point order, then
 * those of its child nodes. Both directions of the conversion count occurrences over that same
 * list.
 */
#include "tools/lab/LabPoints.h"

#include <cstring>

#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

void CollectPoints(const M3DOMObject* mo, std::vector<ConnectionPoint*>* points) {
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        C3DObject* o = static_cast<C3DObject*>(node->m_data);
        for (int i = 0; i < o->m_nPoints; ++i)
            points->push_back(&o->m_pPoints[i]);
    }
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        CollectPoints(static_cast<const M3DOMObject*>(node->m_data), points);
}

}  // namespace

std::vector<ConnectionPoint*> ElementPoints(const M3DOMObject* element) {
    std::vector<ConnectionPoint*> points;
    CollectPoints(element, &points);
    return points;
}

ConnectionPoint* FindElementPoint(const M3DOMObject* element, const CLabPointRef& ref) {
    uint32_t seen = 0;
    for (ConnectionPoint* point : ElementPoints(element)) {
        // Occurrences start at 1, so a reference with occurrence 0 matches nothing; occurrence 2
        // with tag "x" is the second point named x in the list.
        if (ref.tag == point->m_szName && ++seen == ref.occurrence)
            return point;
    }
    return nullptr;
}

CLabPointRef PointRefOf(const M3DOMObject* element, uint32_t index, const ConnectionPoint* point) {
    CLabPointRef ref;
    ref.element = index;
    ref.tag = point->m_szName;
    ref.occurrence = 0;
    for (const ConnectionPoint* other : ElementPoints(element)) {
        if (strcmp(other->m_szName, point->m_szName) == 0)
            ++ref.occurrence;
        if (other == point)
            break;
    }
    return ref;
}

const M3DOMObject* ElementHolding(const M3DOMObject* elements, const M3DOMObject* owner) {
    // Climbs from owner to the node whose parent is elements; owner itself counts, and null comes
    // back when elements is not above owner at all.
    for (; owner; owner = owner->GetParent()) {
        if (owner->GetParent() == elements)
            return owner;
    }
    return nullptr;
}
