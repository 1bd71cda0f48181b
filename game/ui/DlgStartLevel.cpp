/*
 * Handles the start-level dialog's buttons and list. Start, or a double click in the list, takes
 * the selected item, whose ID holds the address of a world-content record. It looks that record up
 * in the controller's lab and starts a new game at the index found. The scroll buttons move the
 * list.
 */
#include "game/ui/DlgStartLevel.h"

#include "engine/gui/ListBox.h"
#include "engine/gui/NotifyCodes.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/RODAGame.h"
#include "game/ui/ChildLookup.h"

void CDlgStartLevel::StartSelected() {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    RODAGame* controller = app ? app->m_pController : nullptr;
    const CListBox* list = ChildOf<CListBox>(this, kListID);
    const CListItem* item = list ? list->GetSelectedItem() : nullptr;
    // An item ID of 0 carries no record and starts nothing.
    if (!controller || !controller->m_pLab || !item || item->m_nID == 0)
        return;
    // The record is found by address; the dialog is hidden before the game starts, and only when
    // an index was found.
    const int index = controller->m_pLab->IndexOf(reinterpret_cast<const CWorldContentRecord*>(item->m_nID));
    // A record deleted since the list was filled is no experiment to start.
    if (index < 0)
        return;
    Hide();
    controller->StartNewGame(index);
}

void CDlgStartLevel::OnNotify(int childId, int code) {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    if (!app || !app->m_pController)
        return;
    CListBox* list = ChildOf<CListBox>(this, kListID);
    switch (childId) {
    case kStartID:
        StartSelected();
        break;
    case kCloseID:
        Hide();
        break;
    case kListID:
        if (code == kNotifyDoubleClick)
            StartSelected();
        break;
    case kScrollUpID:
    case kScrollDownID:
        // Scroll gets true for the down button and false for the up one.
        if (list)
            list->Scroll(childId == kScrollDownID);
        break;
    default:
        break;
    }
}
