// The held group: the elements the player holds, hung under "selection" at the drag offset.
#include <vector>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace {

// A held element snaps to a counterpart nearer than this.
constexpr float kSnapReach = 0.2f;
// How far a snapped pair stays apart along the held point's direction.
constexpr float kSnapGap = 0.004f;
// How fast a held group that found nothing to snap to glides back.
constexpr float kGlideBackVelocity = 10.0f;

}  // namespace

// Each held element goes back to absolute placement without a move target, and the group goes back
// to a relative origin. The level's elements are then snap-connected among themselves, and the
// links made are added to the connection count.
void RODAGame::ResetHeldGroup() {
    if (m_pMOSelection) {
        for (CPointerList::Node* node = m_pMOSelection->m_pList->m_pHead; node; node = node->m_pNext) {
            auto* element = static_cast<M3DOMObject*>(node->m_data);
            element->m_bRelative = 0;
            element->ResetMoveTarget();
        }
        m_pMOSelection->m_bRelative = 1;
        m_pMOSelection->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
        m_pMOSelection->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
        m_pMOSelection->ResetMoveTarget();
    }
    if (m_pLevel && m_pLevel->m_pElements)
        m_pLevel->m_nConnections += m_pLevel->m_pElements->SnapConnectSubtrees(m_pLevel->m_pElements);
}

void RODAGame::PickUpElement(M3DOMObject* element) {
    M3DOMObject* group = m_pMOSelection;
    if (!element || !group || !m_pLevel)
        return;
    // The element's position is kept through the reparent as an offset from the group. With the
    // element at (2,1,0) and the cursor at (0.5,0.5,0), the group moves to the cursor and the
    // offset becomes (1.5,0.5,0).
    const CVector3 placed = element->m_vPos;
    // Refused for a node the group itself hangs under.
    if (!M3DOMTree::Reparent(group, element))
        return;
    m_pMOPickSource = m_pLevel->m_pElements;
    m_pMOGrabbedLooseEnd = nullptr;
    element->m_bRelative = 1;
    if (m_pMOCursor)
        group->m_vPos = m_pMOCursor->m_vPos;
    element->m_vPosRel = CVector3(placed.x - group->m_vPos.x, placed.y - group->m_vPos.y, placed.z - group->m_vPos.z);
    group->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
    group->m_vTargetRel = CVector3(0.0f, 0.0f, 0.0f);
    group->m_vTarget = group->m_vPos;
    // The group's own placement: the element stays where it stood.
    group->UpdateTransform(nullptr);
    group->ResetMoveTarget();
    element->ResetMoveTarget();
    // All the group's links are cut, and the count DisconnectAll returns is taken off the level's
    // connection count.
    m_pLevel->m_nConnections -= group->DisconnectAll();
    // RestoreHeldPosition puts the group back at this point.
    m_vPickPoint = group->m_vPos;
    m_pMOGrabbed = element;
}

void RODAGame::RestoreHeldPosition() {
    if (!m_pMOSelection)
        return;
    m_pMOSelection->m_vPos = m_vPickPoint;
    m_pMOSelection->UpdateTransform(nullptr);
}

void RODAGame::ForgetHovered() {
    HitMO = nullptr;
    HitSubMO = nullptr;
    m_pMOHitLast = nullptr;
    m_pMenuLink = nullptr;
    m_pHoveredLink = nullptr;
    if (m_pMOContextMenu)
        m_pMOContextMenu->SetVisible(0);
}

void RODAGame::DropHeldElements() {
    m_pOPicked = nullptr;
    m_pMOPickedMarker = nullptr;
    ForgetHovered();
    RODALevel* level = m_pLevel;
    M3DOMObject* group = m_pMOSelection;
    if (level && group) {
        // In the editor, dropped elements leave the level. In game mode they return to the level
        // bar, and the belts, cables and ropes freed from them become loose-end dummies.
        if (!m_bModeGame) {
            level->RemoveElementLinks(group);
            for (M3DOMObject* element : ChildrenOf(group))
                level->RemoveElement(group, element);
        } else if (level->m_pLevelBar) {
            M3DOMTree::MoveChildren(level->m_pLevelBar, group);
            int32_t counts[RODALevel::kLinkCountSize];
            level->DisconnectAll(counts, level->m_pLevelBar);
            level->AddLooseEndDummies(counts[RODALevel::kBeltsFreed], counts[RODALevel::kCablesFreed],
                                      counts[RODALevel::kRopesFreed]);
            level->RemoveElementLinks(level->m_pLevelBar);
            level->TidyLevelBar();
        }
    }
    if (level)
        m_nElementsPlaced = static_cast<int32_t>(level->CountPlayableElements());
}

// Tries the group at its drag target and looks for each snap-tagged element's nearest counterpart.
// The nearest one under kSnapReach wins: with distances of 0.15 and 0.05 the 0.05 pair wins, and a
// lone 0.25 finds nothing.
int RODAGame::SnapHeldGroup() {
    M3DOMObject* group = m_pMOSelection;
    M3DOMWorld* world = World();
    m_bSnapped = 0;
    if (!group || !m_pLevel || !world || !world->m_pInstanceTree)
        return 0;
    M3DOMTree* tree = world->m_pInstanceTree;
    // The group tried where the drag has taken it.
    const CVector3 shown = group->m_vPosRel;
    group->m_vPosRel = group->m_vTargetRel;
    group->ResetMoveTarget();
    tree->PlaceSubtree(group);

    RODALevel::SnapPair best;
    float nearest = 100000.0f;
    for (CPointerList::Node* node = group->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* element = static_cast<const M3DOMObject*>(node->m_data);
        if (!element->m_nTagSnap)
            continue;
        RODALevel::SnapPair pair;
        const float distance = m_pLevel->FindNearestSnap(&pair, element);
        if (distance < kSnapReach && distance < nearest && pair.pPoint && pair.pHeldO) {
            nearest = distance;
            best = pair;
        }
    }
    if (best.pPoint) {
        const ConnectionPoint& held = best.pHeldO->m_pPoints[best.nHeldPoint];
        const CVector3& a = held.m_vWorldPos;
        const CVector3& b = best.pPoint->m_vWorldPos;
        // Shifts the group in x and y only, so the held point, moved kSnapGap along its direction,
        // lands on the counterpart. A held point at x=1 facing +x with a counterpart at x=1.5
        // shifts the group by 0.496.
        group->m_vPosRel.x += b.x - (a.x + kSnapGap * held.m_vWorldDir.x);
        group->m_vPosRel.y += b.y - (a.y + kSnapGap * held.m_vWorldDir.y);
        group->ResetMoveTarget();
        tree->PlaceSubtree(group);
        m_bSnapped = 1;
        return 1;
    }
    // With no snap, the group glides back from its target to where it was shown, and the call
    // returns 0.
    group->m_vTargetRel = shown;
    group->m_fVelocity = kGlideBackVelocity;
    tree->PlaceSubtree(group);
    return 0;
}
