// The mouse of the input update while the run is stopped: the held group snapped and kept in
// reach, a level-bar item taken out with the delete key, the press, hold and release of the two
// buttons, and a dragged link's loose end following the pointer.
#include "engine/graphics/Polyline.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/BeltPath.h"
#include "game/machines/RopeSim.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

constexpr int kMiddleButton = 2;
// A dragged belt's loose end hangs this far from the pointer, each wheel rounded in this many
// segments.
const CVector3 kBeltEndOffset(-0.3f, -0.2f, 0.1f);
constexpr uint32_t kDraggedBeltSegments = 10;
// A dragged cable runs from its plug's wire to this far behind the board at its loose end.
constexpr char kWireTag[] = "Wire";
constexpr float kCableBehind = 0.1f;

}  // namespace

void RODAGame::UpdateMouse() {
    M3DOMObject* hand = m_pMOSelection;
    CInputDevice* input = m_pGame ? m_pGame->m_pInputDevice : nullptr;
    if (!hand || !input || !m_pLevel)
        return;
    const int held = hand->m_pList->m_nCount;
    if (held == 1 && m_pMOPickSource != m_pLevel->m_pElements)
        SnapHeldGroup();
    if (held > 0) {
        UpdateHeldElements();
        // The look the press goes by: whether the held group may be put down where it is.
        CheckPlacement();
    }
    if (DesktopHasFocus()) {
        RemoveFromLevelBarByKey();
        for (int button = 0; button < 2; ++button) {
            if (!input->GetMouseButton(button))
                continue;
            m_dLastInput = MainTime();
            if (!m_bButtonDown[button]) {
                const bool otherDown = m_bButtonDown[1 - button] != 0;
                m_bButtonDown[button] = 1;
                if (!otherDown)
                    PlaceElement(button);
            } else {
                UpdateDrag(button);
            }
        }
        if (!input->GetMouseButton(0) && !input->GetMouseButton(1)) {
            if (!m_bSkipRelease)
                EndPress();
            m_bSkipRelease = 0;
        }
        if (input->GetMouseButton(kMiddleButton))
            m_bButtonDown[kMiddleButton] = 1;
    }
    FollowDraggedLooseEnd();
}

void RODAGame::RemoveFromLevelBarByKey() {
    M3DOMObject* bar = m_pLevel->m_pLevelBar;
    if (m_bModeGame || !bar || m_pMOSelection->m_pList->m_nCount != 0 || !IsPointerOverBars() || !HitMO ||
        HitMO->GetParent() != bar || !KeyCommand(kDeleteKey))
        return;
    if (HitMO->m_nCount > 1) {
        --HitMO->m_nCount;
        return;
    }
    m_pLevel->RemoveElement(bar, HitMO);
    HitMO = nullptr;
    m_pMOHitLast = nullptr;
    m_pMOGrabbed = nullptr;
    m_bRubberBand = 0;
    m_pLevel->bChanged = 1;
    m_pLevel->TidyLevelBar();
}

void RODAGame::FollowDraggedLooseEnd() {
    CConnection* link = m_pDraggedLink;
    const ConnectionPoint* connector = link ? link->m_pEndA : nullptr;
    if (!connector || !m_pMOCursor)
        return;
    const CVector3& pointer = m_pMOCursor->m_vPos;
    switch (link->GetKind()) {
    case kConnectionBelt: {
        const CVector3 end(pointer.x + kBeltEndOffset.x, pointer.y + kBeltEndOffset.y, pointer.z + kBeltEndOffset.z);
        BuildBeltPath(link->m_pPath, connector->m_vWorldPos, link->m_fRadiusA, kDraggedBeltSegments, end,
                      CConnectionList::kLooseEndRadius, kDraggedBeltSegments);
        break;
    }
    case kConnectionCable: {
        CRopeSim* cable = link->GetRopeSim();
        if (!cable)
            break;
        const M3DOMObject* plug =
            m_pMODraggedPlug ? m_pMODraggedPlug : static_cast<const M3DOMObject*>(connector->m_pPlug);
        const ConnectionPoint* wire = plug ? plug->FindTag(kWireTag) : nullptr;
        CVector3 start = wire ? wire->m_vWorldPos : connector->m_vWorldPos;
        CVector3 end(pointer.x, pointer.y, pointer.z + kCableBehind);
        if (m_bDraggedFirstEnd) {
            const CVector3 swap = start;
            start = end;
            end = swap;
        }
        cable->SetStart(start);
        cable->SetEnd(end);
        break;
    }
    case kConnectionRope: {
        CPointArray& points = link->m_pPath->m_Points;
        points.m_nCount = 0;
        const int first = points.AddPoints(2);
        points.m_pPoints[first] = connector->m_vWorldPos;
        points.m_pPoints[first + 1] = pointer;
        break;
    }
    default:
        break;
    }
}
