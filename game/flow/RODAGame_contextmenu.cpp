// The element context menu: the ring of buttons opened at the pointer, each enabled only for
// what the element's values allow, and the lock it toggles.
#include <algorithm>
#include <cstring>

#include "game/flow/ElementBits.h"
#include "game/flow/ElementStates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/ShaderValues.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"

namespace {

// Where the menu may stand: in front of the board, not off its left or top edge.
constexpr float kMenuDepth = -0.05f;
constexpr float kMenuLeftmost = -4.0f;
constexpr float kMenuTopmost = 2.9f;

// A button's looks: full colour enabled, greyed disabled.
constexpr float kEnabledColor = 1.0f;
constexpr float kEnabledGlow = 1.0f;
constexpr float kDisabledColor = 0.6f;
constexpr float kDisabledGlow = 0.3f;

constexpr char kTurnButtonPrefix[] = "mo_button_context_turn_";

// Whether the button's action applies to the element (none for the empty board) in the mode.
bool ButtonAllowed(const char* name, const M3DOMObject* element, bool editor) {
    const int32_t bits = element ? element->m_nBits & element_bits::kContextBits : 0;
    const bool fixed = element && element->m_nFixed;
    if (strcmp(name, "mo_button_context_delete") == 0)
        return element && !fixed;
    if (strcmp(name, "mo_button_context_lock") == 0)
        return editor && (!element || !(bits & element_bits::kNoLock));
    if (strcmp(name, "mo_button_context_flip") == 0)
        return (bits & element_bits::kFlip) && !fixed;
    if (strncmp(name, kTurnButtonPrefix, sizeof kTurnButtonPrefix - 1) == 0)
        return (bits & element_bits::kTurn) && !fixed;
    if (strcmp(name, "mo_button_context_goal") == 0)
        return (bits & element_bits::kGoal) && editor;
    if (strcmp(name, "mo_button_context_target") == 0)
        return (bits & element_bits::kTarget) && editor;
    if (strcmp(name, "mo_button_context_on_off") == 0)
        return (bits & element_bits::kOnOff) && !fixed && editor;
    return true;
}

void SetButtonEnabled(M3DOMObject* button, bool enabled) {
    button->m_nValN = enabled ? 1 : 0;
    C3DObject* look = button->GetO(0);
    const float color = enabled ? kEnabledColor : kDisabledColor;
    SetShaderColor(look, color, color, color);
    SetShaderGlow(look, enabled ? kEnabledGlow : kDisabledGlow);
}

// Clears the target of every child of list that aims at element.
void ForgetAimsAt(M3DOMObject* list, const M3DOMObject* element) {
    if (!list)
        return;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* child = static_cast<M3DOMObject*>(node->m_data);
        if (child->m_pTarget == element) {
            child->m_pTarget = nullptr;
            child->m_nConnectedTo = -1;
        }
    }
}

}  // namespace

void RODAGame::OpenContextMenu(M3DOMObject* element, const CVector3* at, int force) {
    M3DOMObject* menu = m_pMOContextMenu;
    if (!menu || !at || !m_pMOCursor)
        return;
    if ((element && element->m_nFixed) || (!element && !force))
        return;
    if ((m_pLevel && m_pLevel->m_bRunning) || IsPointerOverBars() || IsPointerBelowBoard() || menu->m_bVisible)
        return;

    menu->SetVisible(1);
    const CVector3 place(std::max(at->x, kMenuLeftmost), std::min(at->y, kMenuTopmost), kMenuDepth);
    const M3DOMObject* parent = menu->GetParent();
    if (menu->m_bRelative && parent)
        menu->m_vPosRel = CVector3(place.x - parent->m_vPos.x, place.y - parent->m_vPos.y, place.z - parent->m_vPos.z);
    else
        menu->m_vPos = place;
    menu->ResetMoveTarget();

    const bool editor = !m_bModeGame;
    for (CPointerList::Node* node = menu->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* button = static_cast<M3DOMObject*>(node->m_data);
        SetButtonEnabled(button, true);
        if (!ButtonAllowed(button->m_szName, element, editor))
            SetButtonEnabled(button, false);
    }
    M3DOMWorld* world = World();
    if (world && world->m_pInstanceTree)
        world->m_pInstanceTree->PlaceSubtree(menu);
}

void RODAGame::ToggleElementLock(M3DOMObject* element) {
    if (!element)
        return;
    element->m_nUnlocked = element->m_nUnlocked ? 0 : 1;
    if (element->m_nGoal != kGoalToReach)
        element->m_nGoal = 0;
    if (m_pLevel)
        ForgetAimsAt(m_pLevel->m_pElements, element);
    ForgetAimsAt(m_pMOSelection, element);
    element->m_pTarget = nullptr;
    element->m_nConnectedTo = -1;
}
