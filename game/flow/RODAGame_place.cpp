// A new element put on the board from the palette or the level bar, and the points of a fuze
// being laid.
#include "engine/core/Spline.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"

namespace {

// The level bar's item the held copy was taken from; none.
M3DOMObject* BarItemOf(const M3DOMObject* bar, const M3DOMObject* held) {
    // Stops at the first null child; a null bar finds nothing.
    for (int i = 0; M3DOMObject* item = bar ? bar->GetChild(i) : nullptr; ++i) {
        if (RODALevel::IsSameElement(item, held))
            return item;
    }
    return nullptr;
}

}  // namespace

// Adds one point to the fuze being laid: a clone of its first point put under MOFuze at the
// cursor, plus a spline key there; nothing is added once the path reaches kMaxFuzeLength.
M3DOMObject* RODAGame::ExtendLaidFuze() {
    CFuzePath* path = MOFuze ? MOFuze->m_pFuzePath : nullptr;
    const M3DOMObject* first = MOFuze ? MOFuze->GetChild(0) : nullptr;
    M3DOMWorld* world = World();
    if (!path || !first || !world || !m_pMOCursor || !(path->GetLength() < kMaxFuzeLength))
        return nullptr;
    M3DOMObject* point = M3DOMTree::CloneMO(first, world->m_pInstanceTree);
    if (!point)
        return nullptr;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    M3DOMTree::Reparent(MOFuze, point);
    point->m_nCount = 1;
    point->m_bRelative = 1;
    // Stored relative to the fuze node: a cursor at (3, 2, 0) with the fuze at (1, 1, 0) gives (2,
    // 1, 0).
    point->m_vPosRel = CVector3(pointer.x - MOFuze->m_vPos.x, pointer.y - MOFuze->m_vPos.y, pointer.z - MOFuze->m_vPos.z);
    point->ResetMoveTarget();
    point->SetVisible(1);
    point->SetHit(1);
    const CVector3 zero(0.0f, 0.0f, 0.0f);
    // The key itself is at the cursor in board coordinates, with zero tangents.
    path->m_Spline.AddKey(pointer, zero, zero, 0);
    path->m_Spline.m_bDirty = 1;
    MOFuze->m_pTree->PlaceSubtree(MOFuze);
    return point;
}

// Refused unless the selection shader is the valid one, as CheckPlacement leaves it; while a fuze
// is being laid, a press only extends it.
M3DOMObject* RODAGame::PlaceClone(M3DOMObject* held) {
    RODALevel* level = m_pLevel;
    M3DOMWorld* world = World();
    if (!held || !level || !level->m_pElements || !world || !m_pMOCursor || !m_pShaderSelection ||
        m_pShaderSelection != m_pShaderSelectionValid)
        return nullptr;
    if (MOFuze)
        return ExtendLaidFuze();
    M3DOMObject* source = held;
    // The held fuze dummy is not copied itself: the fuze template is moved to the cursor and
    // copied instead.
    if (element_type::NameIs(held->m_szName, kFuzeDummyTemplate)) {
        source = world->m_pTemplateTree ? world->m_pTemplateTree->FindByName(element_type::kFuzeName) : nullptr;
        if (!source)
            return nullptr;
        source->m_vPos = m_pMOCursor->m_vPos;
        source->ResetMoveTarget();
    }
    M3DOMObject* clone = M3DOMTree::CloneMO(source, world->m_pInstanceTree);
    if (!clone)
        return nullptr;
    const bool fromBar = m_pMOPickSource && m_pMOPickSource == level->m_pLevelBar;
    M3DOMTree::Reparent(level->m_pElements, clone);
    clone->m_nCount = 1;
    clone->m_bRelative = 0;
    clone->m_vPos = source->m_vPos;
    // A copy from a bar hangs in front of the board while held; it comes down on the board
    // plane, where its points meet those of the elements already there.
    if (fromBar)
        clone->m_vPos.z = 0.0f;
    clone->ResetMoveTarget();
    clone->SetVisible(1);
    clone->SetHit(1);
    if (element_type::NameIs(clone->m_szName, element_type::kZoneName))
        clone->m_nGoal = kGoalToReach;
    if (fromBar)
        clone->m_nUnlocked = 1;
    // A new fuze starts with two keys at its position, the laid start and the key that follows the
    // pointer, and becomes MOFuze so later presses extend it.
    const bool fuze = element_type::IsFuzeName(clone->m_szName);
    if (fuze) {
        clone->m_pFuzePath = new CFuzePath(level, clone, m_pShaderFuze);
        if (M3DOMObject* first = clone->GetChild(0))
            first->m_nValN = 0;
        const CVector3 zero(0.0f, 0.0f, 0.0f);
        clone->m_pFuzePath->m_Spline.AddKey(clone->m_vPos, zero, zero, 0);
        clone->m_pFuzePath->m_Spline.AddKey(clone->m_vPos, zero, zero, 0);
        MOFuze = clone;
    }
    clone->m_pTree->PlaceSubtree(clone);
    level->RefreshElement(level->m_pElements);
    // Only a non-fuze copy from the level bar uses up one of its item's count.
    if (!fromBar || fuze)
        return clone;
    M3DOMObject* item = BarItemOf(level->m_pLevelBar, held);
    // Read before UseLevelBarItem is called: when the item had one left, the held copy is dropped
    // from the selection and the bar refreshed.
    const bool last = item && item->m_nCount <= 1;
    level->UseLevelBarItem(item, nullptr);
    if (last) {
        level->RemoveElement(m_pMOSelection, held);
        m_pMOPickSource = nullptr;
        m_pMOGrabbedLooseEnd = nullptr;
        level->RefreshElement(level->m_pLevelBar);
    }
    return clone;
}
