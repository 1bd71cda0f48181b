// The goal button of the editor's context menu: an element's goal kind steps through none, to
// reach and of failure.
#include <cstdint>

#include "game/flow/ElementBits.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"

namespace {

constexpr int kGoalKinds = 3;

}  // namespace

void RODAGame::CycleZone(M3DOMObject* element) {
    if (!element || (m_pLevel && m_pLevel->m_bRunning) || nMode != 0 ||
        element->FindByBKS(element_bits::kUnselectableClass) || !(element->m_nBits & element_bits::kGoal))
        return;
    uint8_t goal = static_cast<uint8_t>((element->m_nGoal + 1) % kGoalKinds);
    if (goal == 0 && element_type::NameIs(element->m_szName, element_type::kZoneName))
        goal = kGoalToReach;
    element->m_nGoal = goal;
}
