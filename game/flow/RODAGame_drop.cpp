// The held element put down where it is, or back where it was picked up when it may not lie
// there, a wall's stretch undone with it.
#include <cstring>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"

namespace {

// The no-build areas among the placed elements.
constexpr char kBuildingBanName[] = "tmo_building_ban";
// Objects of these values are left out where the held element is tested against the placed
// elements and the borders, and against the no-build areas.
constexpr float kDropPlacedIgnoredValue = 5.0f;
constexpr float kBanIgnoredValue = 3.0f;
// The ends a wall is stretched by: its first segment, or its last.
constexpr int32_t kStretchFirstEnds[] = {kChainFirstEnd, 2};
constexpr int32_t kStretchLastEnds[] = {kChainLastEnd, 6};

bool Holds(const int32_t (&ends)[2], int32_t end) {
    return end == ends[0] || end == ends[1];
}

// Whether the group touches a placed no-build area.
bool TouchesBan(const M3DOMObject* group, const M3DOMObject* elements) {
    for (CPointerList::Node* node = elements->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* element = static_cast<const M3DOMObject*>(node->m_data);
        if (std::strcmp(element->m_szName, kBuildingBanName) == 0 &&
            M3DOMTree::Collide(group, element, kBanIgnoredValue))
            return true;
    }
    return false;
}

}  // namespace

int RODAGame::DropHeldElement() {
    M3DOMObject* hand = m_pMOSelection;
    RODALevel* level = m_pLevel;
    if (!hand || !level || !level->m_pElements)
        return 0;
    hand->m_pTree->PlaceSubtree(hand);
    const bool touches = M3DOMTree::Collide(hand, level->m_pElements, kDropPlacedIgnoredValue) ||
                         (m_pMODummyBorders && M3DOMTree::Collide(hand, m_pMODummyBorders, kDropPlacedIgnoredValue)) ||
                         TouchesBan(hand, level->m_pElements);
    if (!touches) {
        if (const uint32_t inBounds = level->FuzesInBounds(hand))
            return static_cast<int>(inBounds);
    }
    M3DOMObject* held = hand->GetChild(0);
    RestoreHeldPosition();
    hand->ResetMoveTarget();
    level->ReleaseHeldElements();
    if (held && m_nWallStretchEnd != 0) {
        // The segments the stretch added, taken from the end it pulled.
        const bool first = Holds(kStretchFirstEnds, m_nWallStretchEnd);
        const bool last = Holds(kStretchLastEnds, m_nWallStretchEnd);
        while ((first || last) && held->m_pList->m_nCount > m_nWallStretchSegments) {
            M3DOMObject* segment = held->GetChild(first ? 0 : held->m_pList->m_nCount - 1);
            held->RemoveChild(segment, 1);
        }
    }
    if (m_pMOCursor)
        m_pMOCursor->SetVisible(1);
    return 0;
}
