// The pointer on the board: the cursor follows the ray through the pointer's pixel down to the
// board plane, and where it lies decides what a press may do there.
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderDevice.h"
#include "game/app/Game.h"
#include "game/flow/BoardControls.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"

namespace {

// The board ends below this y.
constexpr float kPointerBoardBottom = -2.2f;

}  // namespace

void RODAGame::PlaceAtPointer() {
    CRenderDevice* device = m_pGame ? m_pGame->m_pRenderDevice : nullptr;
    if (!device || !m_pGame->m_pCamera)
        return;
    const CCamera* camera = m_pGame->m_pCamera;
    // A perspective camera's rays start at its eye; an orthographic one's all run along its view,
    // which the device leaves in the direction.
    CVector3 origin = camera->m_vPosition;
    CVector3 direction(camera->m_vTarget.x - camera->m_vPosition.x, camera->m_vTarget.y - camera->m_vPosition.y,
                       camera->m_vTarget.z - camera->m_vPosition.z);
    if (!device->GetPickRay(m_pGame->m_pCamera, static_cast<float>(m_pGame->m_nPointerX),
                            static_cast<float>(m_pGame->m_nPointerY), &origin, &direction))
        return;
    m_vPickRayOrigin = origin;
    m_vPickRayDirection = direction;
    // A ray along the board never meets it.
    if (!m_pMOCursor || direction.z == 0.0f)
        return;
    const float along = origin.z / direction.z;
    const CVector3 onBoard(origin.x - along * direction.x, origin.y - along * direction.y, 0.0f);
    if (!std::isfinite(onBoard.x) || !std::isfinite(onBoard.y))
        return;
    m_pMOCursor->m_vPos = onBoard;
    m_pMOCursor->ResetMoveTarget();
}

bool RODAGame::IsPointerOverBars() const {
    return m_pMOCursor && m_pMOCursor->m_vPos.x > kBarsLeft;
}

bool RODAGame::IsPointerBelowBoard() const {
    return m_pMOCursor && m_pMOCursor->m_vPos.y < kPointerBoardBottom;
}

bool RODAGame::IsPointerOnBoard() const {
    return m_pMOCursor && m_pMOCursor->m_vPos.y > kPointerBoardBottom && m_pMOCursor->m_vPos.x < kBarsLeft;
}
