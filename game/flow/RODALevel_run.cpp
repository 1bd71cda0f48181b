// A run of the experiment: started from a fresh copy of what the player built, prepared
// (goals counted, bodies made) and stopped back to where it started.
#include "engine/core/LogFile.h"
#include "game/app/Game.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"

namespace {

// Elements whose looks change during a run and so need a shader record of their own.
constexpr int32_t kOwnShaderTypes[] = {element_type::kHeatedSpinner, element_type::kToaster};

bool NeedsOwnShader(const M3DOMObject* element) {
    for (const int32_t type : kOwnShaderTypes) {
        if (element->m_nTypeID == type)
            return true;
    }
    return false;
}

}  // namespace

void RODALevel::StartStop() {
    if (m_bRunning) {
        // The restore deletes the elements whose nodes the bodies and force fields point at.
        if (m_pGame)
            m_pGame->ClearPhysicsWorld();
        StopFlames();
        Restore(m_pSnapshotStart);
    } else {
        // Store writes each snapshot in the lab's width. A run the stop could not put back
        // (its restore would bring an older experiment) is not started.
        if (Store(m_pSnapshotStart) == 0) {
            if (CLogFile* log = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_pLog : nullptr)
                log->Write("RODALevel::StartStop - ERROR: the experiment cannot be stored; the run is not started\n");
            return;
        }
        if (m_nLevelCompletedTries == 0)
            Store(m_pSnapshotFirstRun);
        StopFlames();
        // The run plays on a copy freshly built from what was stored.
        Restore(m_pSnapshotStart);
        if (m_pElements) {
            m_nConnections -= m_pElements->DisconnectAll();
            m_nConnections += m_pElements->SnapConnectSubtrees(m_pElements);
        }
        PrepareRun();
        HideHelpers();
    }
    if (m_pGame && m_pGame->m_bModeGame)
        HideEditorMarkers();
    m_bRunning = m_bRunning ? 0 : 1;
}

void RODALevel::PrepareRun() {
    m_nGoalsNeeded = CountGoals();
    PrepareFuzesForRun();
    if (m_pElements) {
        for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
            M3DOMObject* element = ChildOf(node);
            // An experiment's own elements come placed relative to the board; in the run the
            // physics moves them, and they are drawn where their bodies are.
            element->MakeAbsolute(m_pElements);
            element->m_fStartValue = element->m_fValF;
            PrepareFlames(element);
            if (!NeedsOwnShader(element))
                continue;
            for (CPointerList::Node* o = element->m_pOList->m_pHead; o; o = o->m_pNext)
                static_cast<C3DObject*>(o->m_data)->CopyShader();
        }
    }
    m_nGoalsReached = 0;
    m_nFailures = 0;
    if (m_pGame)
        m_pGame->BuildPhysicsWorld();
}

uint32_t RODALevel::CountGoals() {
    if (!m_pElements)
        return 0;
    const CPointerList* elements = m_pElements->m_pList;
    for (CPointerList::Node* node = elements->m_pHead; node; node = node->m_pNext)
        ChildOf(node)->m_nAimedAt = 0;
    for (CPointerList::Node* node = elements->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        if (element->m_nTypeID == element_type::kGoalZone && element->m_nGoal == 0)
            element->m_nGoal = kGoalToReach;
        if (element->m_pTarget && element->m_pTarget->m_nTypeID == element_type::kGoalZone)
            ++element->m_pTarget->m_nAimedAt;
    }
    uint32_t count = 0;
    for (CPointerList::Node* node = elements->m_pHead; node; node = node->m_pNext) {
        M3DOMObject* element = ChildOf(node);
        // A zone aimed at counts once per element aiming at it, not for itself.
        if (element->m_nGoal == kGoalToReach && element->m_nAimedAt == 0)
            ++count;
        const M3DOMObject* target = element->m_pTarget;
        // A goal zone is a target to reach only while it is a goal; one of failure is none.
        if (target && (target->m_nTypeID != element_type::kGoalZone || target->m_nGoal == kGoalToReach))
            ++count;
        element->m_bGoalReached = 0;
        element->m_bTargetReached = 0;
    }
    return count;
}
