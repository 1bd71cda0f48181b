// After each physics step: the bodies' places and turns read back into the elements, in the
// level's element order, and the moving parts tested against the goal zones. The free bodies
// and the balls move whole; then each element's type reads back its parts and reacts.
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/BodyReadBack.h"
#include "game/scene/3DOMObject.h"

namespace {

bool MovesWhole(const M3DOMObject* element) {
    return element_type::IsBallName(element->m_szName) || element_type::IsFreeBody(element->m_nTypeID);
}

}  // namespace

void RODALevel::UpdateByType() {
    if (!m_pElements)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        if (MovesWhole(element)) {
            ReadBackWhole(element);
            TestGoalZones(element, element);
        }
        ReadBackByType(element);
    }
}
