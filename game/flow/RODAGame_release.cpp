// The end of a press once both buttons are up: the release of each button, the rubber band's
// selection, and the held elements let go of where the pointer is.
#include <cstring>
#include <vector>

#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"

void RODAGame::EndPress() {
    M3DOMObject* hand = m_pMOSelection;
    if (DesktopHasFocus()) {
        const M3DOMObject* levelBar = m_pLevel ? m_pLevel->m_pLevelBar : nullptr;
        const bool newSource =
            m_pMOPickSource && (m_pMOPickSource == m_pMOElementBars || m_pMOPickSource == levelBar);
        if (hand && hand->m_pList->m_nCount > 0 && !newSource) {
            hand->m_bRelative = 0;
            CInputDevice* input = m_pGame->m_pInputDevice;
            if (input && input->IsKeyDown(kDeleteKey))
                DropHeldElements();
        }
        bool released = false;
        for (int button = 0; button < 2; ++button) {
            if (m_bButtonDown[button]) {
                OnButtonUp(button);
                released = true;
            }
        }
        // The click that chose a lab was pressed and released in the dialog, so no button of the
        // game's was down for it; the choice is taken as soon as the desktop has the focus back,
        // rather than eating the player's next click on the desk.
        if (!released)
            FinishLabChoice();
    }
    ResetRubberBand();
    m_pMOGrabbed = nullptr;
}

void RODAGame::OnButtonUp(int /*button*/) {
    if (DesktopHasFocus() && !FinishLabChoice() && m_bStartScreen && nMode == 0 && HitSubMO)
        OnStartMenu(HitSubMO);
    // The start screen's desk has nothing to select or put down.
    if (!m_bStartScreen && m_pLevel && m_pMOSelection) {
        if (!m_pMOGrabbed) {
            if (m_nRubberBand[0] != m_nRubberBand[2] && m_nRubberBand[1] != m_nRubberBand[3])
                SelectInRubberBand();
        } else if (!m_pDraggedLink) {
            DropHeldByPointer();
        }
    }
    m_pShaderSelection = m_pShaderSelectionValid;
}

bool RODAGame::FinishLabChoice() {
    if (!DesktopHasFocus())
        return false;
    if (nMode == kEditorLabChoice) {
        nMode = 0;
        if (LoadLab()) {
            EnterEditor();
            ShowExperimentSelection();
        }
        return true;
    }
    if (nMode == kLabChoice) {
        nMode = 0;
        return true;
    }
    return false;
}

void RODAGame::SelectInRubberBand() {
    RODALevel& level = *m_pLevel;
    M3DOMObject* hand = m_pMOSelection;
    NormaliseRect(m_nRubberBand);
    level.SelectElementsInRect(hand, m_vRubberBandStart, m_vRubberBandEnd);
    level.SelectFuzesInRect(hand, m_vRubberBandStart, m_vRubberBandEnd);
    const int count = hand->m_pList->m_nCount;
    if (count == 0)
        return;
    CVector3 centre(0.0f, 0.0f, 0.0f);
    for (int i = 0; M3DOMObject* held = hand->GetChild(i); ++i) {
        centre.x += held->m_vPos.x / static_cast<float>(count);
        centre.y += held->m_vPos.y / static_cast<float>(count);
    }
    for (int i = 0; M3DOMObject* held = hand->GetChild(i); ++i) {
        held->m_bRelative = 1;
        held->m_vPosRel = CVector3(held->m_vPos.x - centre.x, held->m_vPos.y - centre.y, held->m_vPos.z);
        held->ResetMoveTarget();
    }
    m_pMOPickSource = level.m_pElements;
    m_pMOGrabbedLooseEnd = nullptr;
    m_pDraggedLink = nullptr;
    hand->m_bRelative = 0;
    hand->m_vPos = centre;
    hand->m_vPosRel = CVector3(0.0f, 0.0f, 0.0f);
    hand->ResetMoveTarget();
    hand->m_vTargetRel = CVector3(0.0f, 0.0f, 0.0f);
    if (hand->m_pTree)
        hand->m_pTree->PlaceSubtree(hand);
    m_vPickPoint = centre;
    level.m_nConnections -= hand->DisconnectAll();
    if (!m_bModeGame)
        level.bChanged = 1;
}

void RODAGame::DropHeldByPointer() {
    const bool reshaping = m_nWallStretchEnd != 0 || ZoneBorder != kNoEdge;
    if (IsPointerOverBars() && m_bModeGame && !reshaping)
        ReturnHeldToLevelBar();
    else if (IsPointerBelowBoard() && !reshaping)
        DropHeldElements();
    else
        DropHeldElement();
}

void RODAGame::ReturnHeldToLevelBar() {
    M3DOMObject* hand = m_pMOSelection;
    std::vector<M3DOMObject*> areas;
    for (int i = 0; M3DOMObject* held = hand->GetChild(i); ++i) {
        if (element_type::NameIs(held->m_szName, element_type::kZoneName) ||
            element_type::NameIs(held->m_szName, element_type::kBuildingBanName))
            areas.push_back(held);
    }
    for (M3DOMObject* area : areas)
        m_pLevel->RemoveElement(hand, area);
    DropHeldElements();
}
