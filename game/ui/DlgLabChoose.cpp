/*
 * Routes the lab-choice dialog's child notifications. OnNotify lets through only IDs 1 to 5 and
 * passes them to the static NotifyChoice, which the enhanced dialog also calls, so both dialogs
 * share one path. A choice, by OK or by a double click, goes through ChooseSelected. That function
 * reads the list's selected item and writes its text into the settings field for the controller's
 * current mode.
 */
#include "game/ui/DlgLabChoose.h"

#include <cstdio>

#include "engine/gui/ListBox.h"
#include "engine/gui/NotifyCodes.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/ui/ChildLookup.h"

namespace {

void ChooseSelected(CDlgSkinWood& dialog, CGame& app, RODAGame& controller) {
    const CListBox* list = ChildOf<CListBox>(&dialog, CDlgLabChoose::kListID);
    const CListItem* item = list ? list->GetSelectedItem() : nullptr;
    if (!item)
        return;
    dialog.Hide();
    // Cut to the settings' field, always terminated.
    const char* name = item->m_sText.GetText();
    // Any other mode still hides the dialog and marks the mode changed, but names no lab.
    if (controller.nMode == CDlgLabChoose::kCareerLabMode) {
        snprintf(app.m_szLabNameGame, sizeof app.m_szLabNameGame, "%s", name);
        controller.LoadGameLab();
    } else if (controller.nMode == CDlgLabChoose::kEditorLabMode) {
        snprintf(app.m_szLabNameEditor, sizeof app.m_szLabNameEditor, "%s", name);
    }
    controller.m_bModeChanged = 1;
}

}  // namespace

void CDlgLabChoose::NotifyChoice(CDlgSkinWood& dialog, int childId, int code) {
    auto* app = dynamic_cast<CGame*>(dialog.m_pGame);
    RODAGame* controller = app ? app->m_pController : nullptr;
    if (!controller || code < 0)
        return;
    switch (childId) {
    case kChooseID:
        ChooseSelected(dialog, *app, *controller);
        break;
    case kCancelID:
        // Mode 0 ends the lab choice, and unlike a choice it does not mark the mode as changed.
        controller->nMode = 0;
        dialog.Hide();
        break;
    case kListID:
        if (code == kNotifyDoubleClick)
            ChooseSelected(dialog, *app, *controller);
        break;
    case kScrollUpID:
    case kScrollDownID:
        if (CListBox* list = ChildOf<CListBox>(&dialog, kListID))
            list->Scroll(childId == kScrollDownID);
        break;
    default:
        break;
    }
}

void CDlgLabChoose::OnNotify(int childId, int code) {
    if (childId >= kChooseID && childId <= kScrollDownID)
        NotifyChoice(*this, childId, code);
}
