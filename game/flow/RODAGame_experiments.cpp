// The experiment lists of the dialogs, the experiment selection over an empty level, and the
// deletion of an experiment from the lab.
#include <cstdint>
#include <vector>

#include "engine/core/DynString.h"
#include "engine/gui/ListBox.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgStartLevel.h"

namespace {

// The list of the experiment dialogs; a dialog whose script lacks it is left alone.
constexpr int kExperimentListControl = 3;

// Looks up the child with the list's control id; callers treat a null result as a dialog without
// the list and do nothing.
CListBox* ExperimentListOf(const CWnd* dialog) {
    return ChildOf<CListBox>(dialog, kExperimentListControl);
}

}  // namespace

void RODAGame::SelectInExperimentList(const CWorldContentRecord* record) {
    CListBox* list = m_pGame ? ExperimentListOf(m_pGame->m_pChooseLevel) : nullptr;
    if (!list || !record || !m_pLab)
        return;
    // List items carry their record's address as their ID, as FillStartLevelList adds them, so a
    // record is found by pointer; a record with no item leaves the selection as it was.
    const CListBox::Position item = list->FindItemByID({nullptr, nullptr}, reinterpret_cast<intptr_t>(record));
    if (!item.pNode)
        return;
    list->m_Selection = item;
    // Scrolls one line per record ahead of this one in the lab: a record at index 4 scrolls 4
    // lines, and a negative index scrolls none.
    const int above = m_pLab->IndexOf(record);
    for (int i = 0; i < above; ++i)
        list->Scroll(1);
}

void RODAGame::ShowExperimentSelection() {
    if (!m_pGame || !m_pLevel || !m_pLab)
        return;
    // The level's change flags are reset before it is cleared, and nMode 1 marks the selection
    // state, in which CycleZone refuses to act because it needs nMode 0.
    m_pLevel->bChanged = 0;
    m_pLevel->m_bNewExperiment = 0;
    nMode = 1;
    m_pLevel->Clear();
    if (CDlgChooseLevel* dialog = m_pGame->m_pChooseLevel) {
        dialog->Show();
        dialog->FocusFirst();
    }
    FillExperimentList();
    if (CWorldContentRecord* current = m_pLab->m_pCurrent) {
        SelectInExperimentList(current);
        // The current record is selected once and then forgotten, so a later call selects nothing.
        m_pLab->m_pCurrent = nullptr;
    }
}

void RODAGame::FillStartLevelList() {
    if (!m_pGame || !m_pLab)
        return;
    const std::vector<CWorldContentRecord*> records = m_pLab->GetRecords();
    // The first experiment can always be started.
    if (!records.empty())
        records.front()->SetType(1);
    CListBox* list = ExperimentListOf(m_pGame->m_pStartLevel);
    if (!list)
        return;
    list->Clear();
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]->m_nType == 0)
            continue;
        CDynString text;
        // Numbers follow the lab's order, so skipped records leave gaps: records 1 and 3 show as
        // "1." and "3.".
        text.Format("%d. %s", static_cast<int>(i + 1), records[i]->m_szName);
        list->AddItem({nullptr, nullptr}, text.GetText(), reinterpret_cast<intptr_t>(records[i]), 0);
    }
}

void RODAGame::DeleteExperiment(CWorldContentRecord* record) {
    if (!record || !m_pLab || m_pLab->IndexOf(record) < 0)
        return;
    // When the current experiment is deleted, the fuse, the held group and the level's held
    // elements are let go first.
    if (record == m_pLab->m_pCurrent) {
        CancelFuzeAndHeld();
        ResetHeldGroup();
        if (m_pLevel)
            m_pLevel->ReleaseHeldElements();
    }
    m_pLab->DeleteRecord(record);
    SaveLab();
    Show(m_pMessageList, TextOf(m_StringTable, "experiment_deleted"));
}
