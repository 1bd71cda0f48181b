// The context menu's actions on the held elements, undone when the result cannot be put down.
#include <cstdint>
#include <vector>

#include "game/flow/ElementBits.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace {

// Objects of this value take no part in the tests against the palette's desk and the borders,
// and objects of the other value none in the test against the placed elements.
constexpr float kFurnitureIgnoredValue = 5.0f;
constexpr float kElementIgnoredValue = 3.0f;

// A held element the action applies to, with what a step-on action changes, as it was.
struct HeldState {
    M3DOMObject* element;
    uint8_t goal;
    float valF;
};

std::vector<HeldState> ActedOn(const M3DOMObject* hand) {
    std::vector<HeldState> held;
    for (CPointerList::Node* node = hand->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        if (!element->m_nFixed && !element->FindByBKS(element_bits::kUnselectableClass))
            held.push_back({element, element->m_nGoal, element->m_fValF});
    }
    return held;
}

// The goal cycle and the gravity tube's switch step on through three states: running them again
// would not take them back, so their state is put back instead.
bool StepsOn(int action, const M3DOMObject* element) {
    return action == RODAGame::kActionGoal ||
           (action == RODAGame::kActionSwitch && element->m_nTypeID == element_type::kGravityTube);
}

void ApplyToElement(RODAGame& game, int action, int argument, M3DOMObject* element) {
    switch (action) {
    case RODAGame::kActionTurn:
        game.TurnElement(element, argument);
        break;
    case RODAGame::kActionFlip:
        game.FlipElement(element);
        break;
    case RODAGame::kActionSwitch:
        // Switching is the editor's.
        if (!game.m_bModeGame)
            game.ToggleElement(element);
        break;
    case RODAGame::kActionLock:
        game.ToggleElementLock(element);
        break;
    case RODAGame::kActionGoal:
        game.CycleZone(element);
        break;
    default:
        break;
    }
}

}  // namespace

bool RODAGame::HeldGroupBlocked() const {
    const M3DOMObject* hand = m_pMOSelection;
    if (!hand)
        return false;
    const C3DObject* desk = m_pMOBarsPult ? m_pMOBarsPult->GetO(0) : nullptr;
    if (desk && M3DOMTree::CollidesWithList(hand, desk, kFurnitureIgnoredValue))
        return true;
    if (m_pMODummyBorders && M3DOMTree::Collide(hand, m_pMODummyBorders, kFurnitureIgnoredValue))
        return true;
    if (m_pLevel && m_pLevel->m_pElements && M3DOMTree::Collide(hand, m_pLevel->m_pElements, kElementIgnoredValue))
        return true;
    if (m_pLevel && m_pLevel->HeldElementsOverlap())
        return true;
    return m_pShaderSelection && m_pShaderSelection == m_pShaderSelectionInvalid;
}

void RODAGame::ApplyContextAction(int action, int argument) {
    RODALevel* level = m_pLevel;
    M3DOMObject* hand = m_pMOSelection;
    if (!level || !hand || level->m_bRunning || !hand->m_pList->m_pHead)
        return;
    level->bChanged = 1;
    // Taken first: an action may change what the hand holds.
    const std::vector<HeldState> held = ActedOn(hand);
    for (const HeldState& state : held)
        ApplyToElement(*this, action, argument, state.element);
    M3DOMWorld* world = World();
    if (world && world->m_pInstanceTree)
        world->m_pInstanceTree->PlaceSubtree(hand);
    // A turned element may have taken a link's end out of its reach.
    UpdateHeldElements();

    if (!HeldGroupBlocked()) {
        m_vPickPoint = hand->m_vPos;
        return;
    }
    for (const HeldState& state : held) {
        M3DOMObject* element = state.element;
        if (!StepsOn(action, element)) {
            ApplyToElement(*this, action, !argument, element);
            continue;
        }
        element->m_nGoal = state.goal;
        if (action == kActionSwitch && element->m_fValF != state.valF) {
            element->m_fValF = state.valF;
            // The look of the mode put back, as the switch's refresh shows it.
            if (m_pLevel && element->GetParent())
                m_pLevel->RefreshElement(element->GetParent());
        }
    }
    PlaceAtPointer();
}
