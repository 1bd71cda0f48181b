// The experiment as a whole: emptied of its links, begun anew, loaded from the lab's record,
// saved into it and renamed.
#include <cstring>

#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"

namespace {

// The allowance of a new experiment, in seconds.
constexpr uint32_t kNewExperimentTime = 100;

void CopyName(char (&name)[RODALevel::kNameSize], const char* text) {
    memset(name, 0, sizeof name);
    strncpy(name, text ? text : "", sizeof name - 1);
}

}  // namespace

void RODALevel::ReleaseHeldElements() {
    if (!m_pGame || !m_pGame->m_pMOSelection || !m_pElements)
        return;
    M3DOMTree::MoveChildren(m_pElements, m_pGame->m_pMOSelection);
    m_nConnections += m_pElements->SnapConnectSubtrees(m_pElements);
}

void RODALevel::Clear() {
    // A link being dragged hangs from a connector of the elements that go, and what the
    // pointer rests on is among them: the next frame would draw it highlighted.
    if (m_pGame) {
        m_pGame->CancelDraggedLink();
        m_pGame->ForgetHovered();
    }
    ReleaseHeldElements();
    DisconnectAll(nullptr, m_pElements);
    RemoveElementLinks(m_pElements);
    RemoveElementLinks(m_pLevelBar);
    DropRemainingLinks();
    m_nConnections = 0;
}

void RODALevel::New() {
    if (m_pElements)
        Clear();
    CopyName(m_szName, m_pGame ? TextOf(m_pGame->m_StringTable, "new_experiment") : "");
    if (m_pGame && m_pGame->m_pLab)
        m_pGame->m_pLab->m_pCurrent = nullptr;
    m_nTime = kNewExperimentTime;
    m_nBonus = 0;
    bChanged = 0;
    m_bNewExperiment = 1;
    m_strDescription.Empty();
    if (m_pGame)
        m_pGame->nMode = 0;
    m_nGravity = 0;
}

uint32_t RODALevel::LoadCurrent(CWorldContentRecord* record) {
    StopSounds();
    if (m_pGame && m_pGame->m_pLab)
        m_pGame->m_pLab->m_pCurrent = record;
    const uint32_t result = Restore(record);
    if (result == 0)
        return 0;
    CopyName(m_szName, record->m_szName);
    if (m_pGame)
        ShowNamed(*m_pGame, m_szName, "loaded");
    bChanged = 0;
    if (m_pGame && m_pGame->m_pGame) {
        m_pGame->m_dLastStateChange = m_pGame->m_pGame->m_fTotalStepTime;
        m_pGame->m_dLastInput = m_pGame->m_pGame->m_fTotalStepTime;
    }
    return result;
}

uint32_t RODALevel::Save() {
    CWorldContent* lab = m_pGame ? m_pGame->m_pLab : nullptr;
    if (!lab)
        return 0;
    CWorldContentRecord* record = lab->m_pCurrent;
    const bool added = !record;
    if (added)
        record = lab->AddRecord(m_szName);
    if (!record)
        return 0;
    record->SetName(m_szName);
    m_pSnapshotLoaded->m_bWide = static_cast<int32_t>(m_bWideText);
    // What is saved is the experiment as prepared, not as played.
    if (m_pGame->m_bModeGame)
        Restore(m_pSnapshotLoaded);
    if (Store(record) == 0) {
        // An experiment without a body would be written into the lab file at its next save.
        if (added)
            lab->DeleteRecord(record);
        return 0;
    }
    ShowNamed(*m_pGame, m_szName, "saved");
    const int saved = m_pGame->SaveLab();
    if (saved == 0)
        return 0;
    Show(m_pGame->m_pMessageList, TextOf(m_pGame->m_StringTable, "lab_saved"));
    // Only what reached the file is no longer asked about.
    bChanged = 0;
    m_bNewExperiment = 0;
    return static_cast<uint32_t>(saved);
}

void RODALevel::RenameCurrentRecord() {
    if (m_pGame && m_pGame->m_pLab && m_pGame->m_pLab->m_pCurrent)
        m_pGame->m_pLab->m_pCurrent->SetName(m_szName);
}
