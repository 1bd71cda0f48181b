// What lies under the pointer, and the context menu offered for it once the pointer rests.
#include <cmath>
#include <cstring>

#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/ButtonNames.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"

namespace {

// True only when ancestor is a strict ancestor of mo: the walk starts at mo's parent, so mo equal
// to ancestor, a null mo or a null ancestor all give false.
bool IsBelow(const M3DOMObject* mo, const M3DOMObject* ancestor) {
    for (const M3DOMObject* up = mo ? mo->GetParent() : nullptr; up; up = up->GetParent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

}  // namespace

// All four results are cleared first, so a missing world, tree or level leaves them null rather
// than holding last frame's hit.
void RODAGame::PickUnderPointer() {
    m_pOPicked = nullptr;
    HitSubMO = nullptr;
    HitMO = nullptr;
    m_pMOPickedMarker = nullptr;
    const M3DOMWorld* world = World();
    const M3DOMTree* tree = world ? world->m_pInstanceTree : nullptr;
    if (tree && tree->m_pOList)
        m_pOPicked = tree->m_pOList->Pick(m_vPickRayOrigin, m_vPickRayDirection);
    HitSubMO = m_pOPicked ? m_pOPicked->m_pOwner : nullptr;
    // HitSubMO is the owner of the picked object, and HitMO is whatever FindByBKS finds from it
    // for the element class bits.
    HitMO = HitSubMO ? HitSubMO->FindByBKS(element_bits::kElementClass) : nullptr;
    if (!m_pLevel)
        return;
    // Editor markers are only picked while the level is stopped; a running level leaves
    // m_pMOPickedMarker null.
    if (!m_pLevel->m_bRunning)
        m_pMOPickedMarker = m_pLevel->PickEditorElement(m_vPickRayOrigin, m_vPickRayDirection);
    // The menu's own buttons keep what it was opened for.
    if (!m_pMOCursor || (HitSubMO && IsBelow(HitSubMO, m_pMOContextMenu)))
        return;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    // When the ray hit nothing, a fuze is looked for first in the held group and only then among
    // the level's elements.
    if (!HitMO && m_pMOSelection)
        HitMO = RODALevel::PickFuze(m_pMOSelection, pointer);
    // The hovered link is picked whether or not an element was hit, so a link and an element can
    // both be under the pointer.
    m_pHoveredLink = m_pLevel->PickLink(pointer);
    if (!HitMO && m_pLevel->m_pElements)
        HitMO = RODALevel::PickFuze(m_pLevel->m_pElements, pointer);
}

// The method closes a menu the pointer has left, decides whether a menu may be offered at all,
// opens one after the pointer rests, and shuts it again in game mode for locked targets.
void RODAGame::UpdateContextMenuOffer() {
    M3DOMObject* menu = m_pMOContextMenu;
    if (!menu || !m_pMOCursor || !m_pGame)
        return;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    if (menu->m_bVisible && (m_pMOHitLast || m_pMenuLink)) {
        const float dx = pointer.x - menu->m_vPos.x;
        const float dy = pointer.y - menu->m_vPos.y;
        const bool changed = m_pMenuLink ? m_pHoveredLink != m_pMenuLink : HitMO != m_pMOHitLast;
        // Both conditions must hold: with the menu at (0,0), the pointer at (3,4) and a radius
        // plus margin of 4.5, the distance 5 exceeds it, but the menu stays open while the same
        // target is hovered.
        if (std::sqrt(dx * dx + dy * dy) > menu->m_fValF + kMenuLeaveMargin && changed) {
            menu->SetVisible(0);
            m_pMOHitLast = nullptr;
            m_pMenuLink = nullptr;
        }
    }

    CInputDevice* input = m_pGame->m_pInputDevice;
    const bool contextClick = HitSubMO && strstr(HitSubMO->m_szName, kContextButtonMark);
    const bool leftUp = !input || !input->GetMouseButton(kLeftButton);
    const M3DOMObject* levelBar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
    // A pick taken from the element bars or the level bar is new placement, so no menu is offered
    // during it.
    const bool newSource = m_pMOPickSource && (m_pMOPickSource == m_pMOElementBars || m_pMOPickSource == levelBar);
    const bool offered = !m_bStartScreen && (leftUp || contextClick) && !m_pDraggedLink && DesktopHasFocus() &&
                         !newSource && !m_bPickingTarget;
    if (!offered) {
        if (menu->m_bVisible)
            menu->SetVisible(0);
        return;
    }
    // The pointer that moved this frame has not rested yet, whatever it did before.
    const bool moved = m_pGame->m_nPointerX != m_nLastMouseX || m_pGame->m_nPointerY != m_nLastMouseY;
    // The rest time counts from m_dLastMouseMove, which TrackPointerRest stamps.
    const bool rested = !moved && MainTime() - m_dLastMouseMove > kMenuRestTime;
    // A hovered link wins over an element; a link that is not editable opens nothing, and the
    // element branch is skipped as well.
    if (!menu->m_bVisible && rested && m_pHoveredLink) {
        if (IsEditableLink(m_pHoveredLink)) {
            m_pMenuLink = m_pHoveredLink;
            m_pMOHitLast = nullptr;
            OpenContextMenu(nullptr, &pointer, 1);
        }
    } else if (!menu->m_bVisible && rested && HitMO) {
        m_pMOHitLast = HitMO;
        m_pMenuLink = nullptr;
        if (m_pLevel)
            m_nHoverPlaced = static_cast<int32_t>(m_pLevel->CountElementsNamed(HitMO->m_szName, 0));
        const M3DOMWorld* world = World();
        const M3DOMObject* kind =
            world && world->m_pTemplateTree ? world->m_pTemplateTree->FindByName(HitMO->m_szName) : nullptr;
        // A name missing from the template tree gives a count of 0.
        m_nHoverCount = kind ? kind->m_nCount : 0;
        OpenContextMenu(HitMO, &pointer, 0);
    }
    // In game mode only the player's own elements and links keep it.
    const bool locked = m_pMOHitLast && !m_pMOHitLast->m_nUnlocked;
    const bool fixedLink = m_pMenuLink && !IsEditableLink(m_pMenuLink);
    if (m_bModeGame && menu->m_bVisible && (locked || fixedLink)) {
        menu->SetVisible(0);
        m_pMOHitLast = nullptr;
        m_pMenuLink = nullptr;
    }
}

void RODAGame::TrackPointerRest() {
    if (!m_pGame)
        return;
    // Any change of even one pixel restarts the rest time.
    if (m_pGame->m_nPointerX != m_nLastMouseX || m_pGame->m_nPointerY != m_nLastMouseY)
        m_dLastMouseMove = MainTime();
    m_nLastMouseX = m_pGame->m_nPointerX;
    m_nLastMouseY = m_pGame->m_nPointerY;
    UpdateHoverText();
}
