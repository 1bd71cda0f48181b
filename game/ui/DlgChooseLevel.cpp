/*
 * Handles the experiment chooser's buttons and list. It reads the selected record from the list
 * and checks that it is still in the controller's lab. It then starts, deletes, moves, exports or
 * renames that record through RODAGame, or opens the file dialog or a new experiment. Actions that
 * leave the dialog go through RunAfterHiding, which hides the dialog before the controller acts.
 * Deletion is only asked for here; the controller keeps the record and the question code until the
 * answer comes.
 */
#include "game/ui/DlgChooseLevel.h"

#include <cstdint>

#include "engine/core/DynString.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/NotifyCodes.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/WndDesktop.h"

CWorldContentRecord* CDlgChooseLevel::Selected(const RODAGame& controller) const {
    const CListBox* list = ChildOf<CListBox>(this, kListID);
    const CListItem* item = list ? list->GetSelectedItem() : nullptr;
    // Each list item's ID holds its record's pointer, as the lookup by ID in MoveSelected also
    // relies on.
    auto* record = item ? reinterpret_cast<CWorldContentRecord*>(item->m_nID) : nullptr;
    // A record deleted since the list was filled is gone: started, it would be the experiment
    // at index -1, and its name is no longer there to read.
    if (!record || !controller.m_pLab || controller.m_pLab->IndexOf(record) < 0)
        return nullptr;
    return record;
}

void CDlgChooseLevel::StartSelected(RODAGame& controller) {
    CWorldContentRecord* record = Selected(controller);
    if (!record)
        return;
    controller.m_pChosenExperiment = record;
    // The index is looked up again here; Selected has just checked that it is not negative.
    controller.m_nChosenExperiment = controller.m_pLab->IndexOf(record);
    RunAfterHiding(controller, RODAGame::kLoadChosen);
}

void CDlgChooseLevel::RunAfterHiding(RODAGame& controller, int action) {
    // Hidden first: the question to save the changed experiment, which the action may open,
    // must stay the modal window with the focus.
    Hide();
    // When that question is asked, its answer runs the action.
    controller.RunPendingAction(action);
    controller.nMode = 0;
}

void CDlgChooseLevel::AskToDelete(CGame& app, RODAGame& controller, const char* text, const char* caption) {
    CWorldContentRecord* record = Selected(controller);
    if (!record)
        return;
    controller.m_pExperimentToDelete = record;
    // Stored before the box opens, because the answer arrives later and must know which record and
    // which question it belongs to.
    controller.m_nQuestionCode = RODAGame::kDeleteExperiment;
    const int id = app.ShowMessageBox(CDynString(text, 0), CDynString(caption, 0), app.m_pDesktop, kDeleteAnswers);
    if (app.m_pDesktop)
        app.m_pDesktop->m_nMessageBoxID = id;
}

void CDlgChooseLevel::MoveSelected(RODAGame& controller, int down) {
    CListBox* list = ChildOf<CListBox>(this, kListID);
    CWorldContentRecord* record = Selected(controller);
    if (!list || !record)
        return;
    // Saved before the list is refilled, then set back afterwards.
    const int top = list->m_nTopIndex;
    controller.m_pLab->MoveRecord(record, down);
    controller.FillExperimentList();
    // The refill replaces the items, so the selection is found again by the record's pointer.
    list->m_Selection = list->FindItemByID({nullptr, nullptr}, reinterpret_cast<intptr_t>(record));
    controller.SaveLab();
    // A move down puts the view one row lower, so a top of 4 becomes 5; EnsureSelectionVisible
    // then adjusts it if the row still falls outside.
    list->m_nTopIndex = down ? top + 1 : top;
    list->EnsureSelectionVisible();
}

void CDlgChooseLevel::OpenFileDialog(CGame& app, RODAGame& controller, int import, const char* defaultName) {
    CDlgFileOpen* dialog = app.m_pFileOpen;
    if (!dialog)
        return;
    // The controller keeps the direction; an export passes the record's name as the default file
    // name.
    controller.m_bImportExperiment = import;
    dialog->SetExtension(kExperimentExtension);
    const CStringTable& table = controller.m_StringTable;
    dialog->Open(TextOf(table, import ? "Importing_experiment" : "Exporting_experiment"),
                 TextOf(table, import ? "Import" : "Export"), app.m_szIEPath, defaultName);
}

void CDlgChooseLevel::OnNotify(int childId, int code) {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    RODAGame* controller = app ? app->m_pController : nullptr;
    // Negative codes are ignored for every child.
    if (!controller || code < 0)
        return;
    const CStringTable& table = controller->m_StringTable;
    switch (childId) {
    case kStartID:
        StartSelected(*controller);
        break;
    case kBackID:
        RunAfterHiding(*controller, RODAGame::kLeaveForStartScreen);
        break;
    case kListID:
        // A double click acts as the Start button with code 0. The list's delete notification asks
        // with the Delete key's own texts, not the Delete button's.
        if (code == kNotifyDoubleClick)
            OnNotify(kStartID, 0);
        else if (code == kNotifyDelete)
            AskToDelete(*app, *controller, kDeleteKeyText, kDeleteKeyCaption);
        break;
    case kScrollUpID:
    case kScrollDownID:
        // Scrolls down for the down button and up for the other one.
        if (CListBox* list = ChildOf<CListBox>(this, kListID))
            list->Scroll(childId == kScrollDownID);
        break;
    case kDeleteID:
        AskToDelete(*app, *controller, TextOf(table, "want_to_delete_level_q"), TextOf(table, "delete_experiment_q"));
        break;
    case kMoveUpID:
    case kMoveDownID:
        MoveSelected(*controller, childId == kMoveDownID);
        break;
    case kNewID:
        // The action is requested first; then the current level is marked changed and the count of
        // placed elements is reset.
        RunAfterHiding(*controller, RODAGame::kNewExperiment);
        if (controller->m_pLevel)
            controller->m_pLevel->bChanged = 1;
        controller->m_nElementsPlaced = 0;
        break;
    case kImportID:
        OpenFileDialog(*app, *controller, 1, nullptr);
        break;
    case kExportID:
        if (const CWorldContentRecord* record = Selected(*controller))
            OpenFileDialog(*app, *controller, 0, record->m_szName);
        break;
    case kRenameID:
        if (CWorldContentRecord* record = Selected(*controller))
            controller->RenameExperiment(record);
        break;
    default:
        break;
    }
}
