// The drag after a press: the held group following the pointer, a wall stretched by its end, a
// zone resized by its handle, and the rubber band's second corner.
#include <algorithm>

#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"

namespace {

// The component of v along a wall: x for a horizontal one (VALN 0), else y.
float Along(const M3DOMObject* wall, const CVector3& v) {
    // Any VALN other than 0 reads y, so only 0 counts as horizontal.
    return wall->m_nValN == 0 ? v.x : v.y;
}

// The sides an edge code moves: -1 the left or bottom one, 1 the right or top one, 0 neither.
int SideX(int edge) {
    switch (edge) {
    case RODAGame::kEdgeTopRight:
    case RODAGame::kEdgeRight:
    case RODAGame::kEdgeBottomRight:
        return 1;
    case RODAGame::kEdgeTopLeft:
    case RODAGame::kEdgeLeft:
    case RODAGame::kEdgeBottomLeft:
        return -1;
    // The top and bottom edges, and kNoEdge, give 0 here, so ResizeAxis leaves x alone for them.
    default:
        return 0;
    }
}

// The same for y: the top row of edges gives 1 and the bottom row gives -1.
int SideY(int edge) {
    switch (edge) {
    case RODAGame::kEdgeTopLeft:
    case RODAGame::kEdgeTop:
    case RODAGame::kEdgeTopRight:
        return 1;
    case RODAGame::kEdgeBottomLeft:
    case RODAGame::kEdgeBottom:
    case RODAGame::kEdgeBottomRight:
        return -1;
    default:
        return 0;
    }
}

// The new size of one side's axis and how far the centre moves with it; the scale of the
// object along that axis follows.
void ResizeAxis(int side, float start, float delta, float current, float* scale, float* centre) {
    // Side 0 leaves the axis as it is, and a size of zero or less is skipped because the scale
    // below divides by it.
    if (side == 0 || current <= 0.0f)
        return;
    // The size is measured from the size at the press, not from this frame's size, so frames do
    // not add up. For example, start 2, side 1, pointer moved 0.5 and current 2 give size 2.5: the
    // scale is multiplied by 1.25 and the centre moves 0.25 toward that side, so the opposite side
    // stays where it was.
    const float size = std::max(start + static_cast<float>(side) * delta, RODAGame::kMinZoneSize);
    *scale *= size / current;
    *centre += static_cast<float>(side) * (size - current) * 0.5f;
}

}  // namespace

// Runs while the button is held. It does nothing on the start screen or without a selection and a
// cursor. First it moves, stretches or resizes the held elements, then it updates the rubber band
// when the press grabbed nothing.
void RODAGame::UpdateDrag(int /*button*/) {
    M3DOMObject* hand = m_pMOSelection;
    if (m_bStartScreen || !hand || !m_pMOCursor)
        return;
    const int held = hand->m_pList->m_nCount;
    // Only when something is held, the grabbed object is a direct child of the selection, and no
    // loose end is being dragged.
    if (held > 0 && !m_pMOGrabbedLooseEnd && m_pMOGrabbed && m_pMOGrabbed->GetParent() == hand) {
        // Stretching and resizing apply only to a lone held element; with several held, one and
        // name are null.
        M3DOMObject* one = held == 1 ? hand->GetChild(0) : nullptr;
        const char* name = one ? one->m_szName : nullptr;
        const bool wall = element_type::NameIs(name, element_type::kWallPrefix);
        const bool zone = element_type::NameIs(name, element_type::kZoneName) ||
                          element_type::NameIs(name, element_type::kBuildingBanName);
        // A nonzero stretch end means a wall's chain end was picked at the press.
        if (wall && m_nWallStretchEnd != 0) {
            StretchWall(one);
        } else if ((zone || wall) && ZoneBorder != kNoEdge) {
            ResizeZone(one);
        } else {
            hand->m_bRelative = 1;
            SnapHeldGroup();
            CInputDevice* input = m_pGame ? m_pGame->m_pInputDevice : nullptr;
            // Pressing the delete key while dragging drops the held elements.
            if (input && input->IsKeyDown(kDeleteKey))
                DropHeldElements();
        }
    }
    const M3DOMObject* levelBar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
    // A press on an element bar or on the level bar counts as a new source, and it starts no
    // rubber band.
    const bool newSource = m_pMOPickSource && (m_pMOPickSource == m_pMOElementBars || m_pMOPickSource == levelBar);
    if (!newSource && !m_pMOGrabbed) {
        if (m_pGame) {
            // Only the second corner, indices 2 and 3, is written here, in screen pixels.
            m_nRubberBand[2] = m_pGame->m_nPointerX;
            m_nRubberBand[3] = m_pGame->m_nPointerY;
        }
        // The same corner is kept in world space from the cursor.
        m_vRubberBandEnd = m_pMOCursor->m_vPos;
        m_bRubberBand = 1;
    }
}

// Each pass of the loop adds or removes one segment at the chosen end, then places the tree again.
// A pointer far from the end therefore grows or shrinks the wall by several segments in one call.
// The count stays between kMinWallSegments and kMaxWallSegments.
void RODAGame::StretchWall(M3DOMObject* wall) {
    const bool first = m_nWallStretchEnd == kChainFirstEnd;
    const float pointer = Along(wall, m_pMOCursor->m_vPos);
    for (;;) {
        const int count = wall->m_pList->m_nCount;
        M3DOMObject* end = wall->GetChild(first ? 0 : count - 1);
        if (!end)
            return;
        // The inner neighbour gives the wall's direction at this end; a one-segment wall has none.
        M3DOMObject* inner = count > 1 ? wall->GetChild(first ? 1 : count - 2) : nullptr;
        // Outward is away from the segment next to the end.
        float outward = first ? -1.0f : 1.0f;
        // When end and inner are level along the axis, outward stays -1 for the first end and 1
        // for the last.
        if (inner && Along(wall, end->m_vPos) != Along(wall, inner->m_vPos))
            outward = Along(wall, end->m_vPos) > Along(wall, inner->m_vPos) ? 1.0f : -1.0f;
        // This is the pointer's signed distance past the end. For example, an end at 2 with its
        // inner at 1.5 gives outward 1, and a pointer at 3 gives beyond 1.
        const float beyond = (pointer - Along(wall, end->m_vPos)) * outward;
        if (beyond > kWallSegmentStep && count < kMaxWallSegments) {
            // The new segment is a copy of the end it extends.
            M3DOMObject* segment = M3DOMTree::CloneMO(end, wall->m_pTree);
            if (!segment)
                return;
            // One step further out, as the step from the inner segment to the end.
            CVector3 step(0.0f, 0.0f, 0.0f);
            if (inner)
                step = CVector3(end->m_vPosRel.x - inner->m_vPosRel.x, end->m_vPosRel.y - inner->m_vPosRel.y,
                                end->m_vPosRel.z - inner->m_vPosRel.z);
            else if (wall->m_nValN == 0)
                step.x = outward * kWallSegmentStep;
            else
                step.y = outward * kWallSegmentStep;
            // The copy is set up as a single, relatively placed child of the wall.
            segment->m_nCount = 1;
            segment->m_bRelative = 1;
            segment->m_vPosRel = CVector3(end->m_vPosRel.x + step.x, end->m_vPosRel.y + step.y, end->m_vPosRel.z + step.z);
            segment->ResetMoveTarget();
            segment->m_pParent = wall;
            // At the first end the copy goes in before the head, so it becomes child 0 and the
            // next pass takes it as the end.
            if (first)
                wall->m_pList->Insert(nullptr, segment, CPointerList::Position{wall->m_pList, wall->m_pList->m_pHead}, 0);
            else
                wall->m_pList->Append(segment);
        } else if (beyond < -kWallSegmentStep && count > kMinWallSegments) {
            // Back inside by more than a step removes the end. The dead band of one step either
            // way keeps a segment from being added and removed on alternate frames.
            wall->RemoveChild(end, 1);
        } else {
            return;
        }
        // Placing the tree again refreshes the world m_vPos that the next pass reads for the new
        // end.
        wall->m_pTree->PlaceSubtree(wall);
    }
}

// The zone's current world size comes from its first object's bounds. Without an object or bounds
// nothing changes.
void RODAGame::ResizeZone(M3DOMObject* zone) {
    C3DObject* o = zone->GetO(0);
    CVector3 min;
    CVector3 max;
    if (!o || !o->GetWorldBounds(&min, &max))
        return;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    // The centre shift is applied to whichever position the zone is placed by, relative or
    // absolute.
    CVector3& at = zone->m_bRelative ? zone->m_vPosRel : zone->m_vPos;
    const CVector3 before = at;
    // The pointer's travel is measured from the press point and added to the size at the press.
    ResizeAxis(SideX(ZoneBorder), m_vZoneStartSize.x, pointer.x - m_vPickPoint.x, max.x - min.x, &o->m_vOwnScale.x,
               &at.x);
    ResizeAxis(SideY(ZoneBorder), m_vZoneStartSize.y, pointer.y - m_vPickPoint.y, max.y - min.y, &o->m_vOwnScale.y,
               &at.y);
    // The move target takes the same shift, so it keeps its offset from the position.
    CVector3& target = zone->m_bRelative ? zone->m_vTargetRel : zone->m_vTarget;
    target.x += at.x - before.x;
    target.y += at.y - before.y;
    // The subtree is placed again and the object's matrix rebuilt so the new scale and centre show
    // this frame.
    zone->m_pTree->PlaceSubtree(zone);
    o->UpdateMatrix();
}
