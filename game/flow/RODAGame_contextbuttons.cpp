// The context menu's buttons: the menu's element taken into the hand, or its link, and the
// button's action on it.
#include "engine/core/StrHelpers.h"
#include "game/flow/ButtonNames.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"

namespace {

constexpr char kTurnMark[] = "mo_button_context_turn_";
constexpr int kClockwise = 0;
constexpr int kCounterClockwise = 1;

}  // namespace

// A button the menu greyed out has m_nValN 0 and does nothing, as happens without a level or a
// hand.
void RODAGame::RunContextButton(M3DOMObject* button) {
    RODALevel* level = m_pLevel;
    M3DOMObject* hand = m_pMOSelection;
    if (!button || button->m_nValN == 0 || !level || !hand)
        return;
    // The press ends here: its release must not put anything down.
    m_bSkipRelease = 1;
    // The held group is reset and released, and the hand's targets are pinned where it stands so
    // it does not drift. The element last hit is then taken into the hand, so the action works on
    // it.
    ResetHeldGroup();
    level->ReleaseHeldElements();
    hand->m_vTargetRel = hand->m_vPosRel;
    hand->m_vTarget = hand->m_vPos;
    m_nWallStretchEnd = 0;
    ZoneBorder = kNoEdge;
    level->bChanged = 1;
    if (m_pMOHitLast)
        PickUpElement(m_pMOHitLast);

    const char* name = button->m_szName;
    const bool stopped = !level->m_bRunning;
    if (IsButtonName(name, "mo_button_context_delete")) {
        // A link opened by the menu is unplugged instead of deleting elements. In game mode the
        // freed belts, cables and ropes counted in freed come back as loose-end dummies on the
        // level bar.
        if (m_pMenuLink) {
            int32_t freed[RODALevel::kLinkCountSize] = {};
            level->UnplugConnection(freed, m_pMenuLink);
            if (m_bModeGame) {
                level->AddLooseEndDummies(freed[RODALevel::kBeltsFreed], freed[RODALevel::kCablesFreed],
                                          freed[RODALevel::kRopesFreed]);
                level->TidyLevelBar();
            }
            m_pHoveredLink = nullptr;
            m_pMenuLink = nullptr;
        } else if (stopped) {
            // Held elements are deleted only while the level is stopped.
            DropHeldElements();
        }
        level->bChanged = 1;
        if (m_pMOContextMenu)
            m_pMOContextMenu->SetVisible(0);
    } else if (IsButtonName(name, "mo_button_context_flip")) {
        ApplyContextAction(kActionFlip, 1);
    } else if (IsButtonName(name, "mo_button_context_lock")) {
        // Locking works only while stopped, and unselectable held elements are skipped.
        if (!stopped)
            return;
        for (int i = 0; M3DOMObject* held = hand->GetChild(i); ++i) {
            if (!held->FindByBKS(element_bits::kUnselectableClass))
                ToggleElementLock(held);
        }
        // A link's stored value is whether the player may take it off.
        if (m_pMenuLink)
            m_pMenuLink->m_nValue = m_pMenuLink->m_nValue ? 0 : 1;
    } else if (StrFind(name, kTurnMark)) {
        // Only turn_cc turns counter-clockwise; any other turn button turns clockwise.
        const bool counterClockwise = IsButtonName(name, "mo_button_context_turn_cc");
        ApplyContextAction(kActionTurn, counterClockwise ? kCounterClockwise : kClockwise);
    } else if (IsButtonName(name, "mo_button_context_goal")) {
        ApplyContextAction(kActionGoal, 0);
    } else if (IsButtonName(name, "mo_button_context_target")) {
        // Editor only and while stopped: each held target element loses its target and connection,
        // and target picking starts.
        if (!stopped || m_bModeGame)
            return;
        for (int i = 0; M3DOMObject* held = hand->GetChild(i); ++i) {
            if (!(held->m_nBits & element_bits::kTarget))
                continue;
            held->m_pTarget = nullptr;
            held->m_nConnectedTo = -1;
            held->m_nUnlocked = 0;
            m_bPickingTarget = 1;
        }
    } else if (IsButtonName(name, "mo_button_context_on_off")) {
        ApplyContextAction(kActionSwitch, 1);
    }
}
