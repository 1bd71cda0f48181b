// The goal bodies of the per-element pass: a body of the "Catch" or "Test" kind reaches its
// goal when a ball comes closer than 0.1 to its tag.
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

constexpr char kCatchTag[] = "Catch";
constexpr char kTestTag[] = "Test";
constexpr float kCatchReach = 0.1f;

}  // namespace

void element_pass::UpdateGoalBody(RODALevel& level, M3DOMObject* element) {
    if (element->m_nGoal != 1 || element->m_bArrived)
        return;
    const ConnectionPoint* tag =
        element->FindTag(element->m_nTypeID == element_type::kGoalBodyCatch ? kCatchTag : kTestTag);
    if (!tag)
        return;
    for (CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* other = static_cast<const M3DOMObject*>(node->m_data);
        if (other == element || !element_type::IsBallName(other->m_szName))
            continue;
        CVector3 between;
        if (other->m_vPos.Subtract(&between, tag->m_vWorldPos)->Length() < kCatchReach)
            level.GoalReached(element, 0);
    }
}
