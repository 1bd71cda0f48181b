// A steam pipe picked up by one of its ends, which then follows the pointer.
#include <cmath>

#include "engine/core/ObjectList.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/VectorMeasures.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// The objects whose first points are the pipe's two ends.
constexpr int kEndObjects[] = {1, 2};

}  // namespace

M3DOMObject* RODALevel::PickUpByEnd(M3DOMObject* element) {
    M3DOMObject* pointer = m_pGame ? m_pGame->m_pMOCursor : nullptr;
    M3DOMObject* hand = m_pGame ? m_pGame->m_pMOSelection : nullptr;
    // The two ends are its second and third objects.
    if (!element || !pointer || !hand || element->m_nTypeID != element_type::kSteamPipe ||
        element->m_pOList->m_nCount < 3)
        return nullptr;
    C3DObject* grabbed = nullptr;
    for (const int index : kEndObjects) {
        const C3DObject* o = element->GetO(index);
        const ConnectionPoint* end = o ? o->GetConnectionPoint(0) : nullptr;
        if (end && Distance(end->m_vWorldPos, pointer->m_vPos) < kGrabReach) {
            grabbed = element->GetO(index);
            break;
        }
    }
    if (!grabbed)
        return nullptr;
    const CVector3 offset(element->m_vPos.x - pointer->m_vPos.x, element->m_vPos.y - pointer->m_vPos.y,
                          element->m_vPos.z - pointer->m_vPos.z);
    element->m_bRelative = 1;
    element->m_vPosRel = offset;
    element->m_vTargetRel = offset;
    element->m_vGrabScale = element->m_vScale;
    hand->m_bRelative = 1;
    hand->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
    hand->ResetMoveTarget();
    hand->m_bRelative = 0;
    hand->m_vTargetRel = hand->m_vPosRel;
    pointer->m_vTargetRel = pointer->m_vPos;
    element->m_pGrabbedEnd = grabbed;
    return element;
}
