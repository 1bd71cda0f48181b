// The goal zones a moving part touches after a physics step. Every frame that a part touches a
// zone reports it; the goal test counts each goal once a run.
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"

namespace {

// The zone's goal kind that an exclusive zone still counts for the element aiming at it.
constexpr uint8_t kGoalKindOfTarget = 2;
// Objects of VALUE 0 (frozen scenery) take no part in the touch test.
constexpr float kLeftOutValue = 0.0f;

bool IsGoalZone(const M3DOMObject* mo) {
    return mo && mo->m_nTypeID == element_type::kGoalZone;
}

// The word after VALN: a zone that holds one counts only the element aiming at it.
bool IsExclusiveZone(const M3DOMObject* zone) {
    return zone->m_nSortKey != 0;
}

}  // namespace

void RODALevel::TestGoalZones(M3DOMObject* element, const M3DOMObject* part) {
    if (!m_pElements || !element || !part)
        return;
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* zone = static_cast<M3DOMObject*>(node->m_data);
        if (zone == part || !IsGoalZone(zone) || !M3DOMTree::Collide(part, zone, kLeftOutValue))
            continue;
        const bool aimedAt = zone->m_nGoal == kGoalKindOfTarget && element->m_pTarget == zone;
        if (!IsExclusiveZone(zone) || aimedAt)
            GoalReached(zone, 0);
    }
    const M3DOMObject* target = element->m_pTarget;
    if (IsGoalZone(target) && !element->m_bTargetReached && M3DOMTree::Collide(part, target, kLeftOutValue))
        GoalReached(element, 1);
}
