// The start screen's menu: the sheets on the clipboard, each acted on when its click is let go.
#include <algorithm>
#include <vector>

#include "engine/core/StrHelpers.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ButtonNames.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgStartLevel.h"

namespace {

// A missing dialog is skipped; otherwise it is shown and its first control takes the focus.
void ShowFocused(CWnd* dialog) {
    if (!dialog)
        return;
    dialog->Show();
    dialog->FocusFirst();
}

// True when any record's m_nType is nonzero; an empty lab gives false.
bool AnyPassed(const CWorldContent& lab) {
    const std::vector<CWorldContentRecord*> records = lab.GetRecords();
    return std::any_of(records.begin(), records.end(), [](const CWorldContentRecord* r) { return r->m_nType != 0; });
}

}  // namespace

void RODAGame::OnStartMenu(M3DOMObject* sheet) {
    if (!sheet || !m_pGame)
        return;
    const char* name = sheet->m_szName;
    CGame& app = *m_pGame;
    // A missing lab counts as empty.
    const bool empty = !m_pLab || m_pLab->GetCount() == 0;
    if (IsButtonName(name, "clipboard_paper_new_game") || IsButtonName(name, "clipboard_paper_continue")) {
        if (empty) {
            Show(m_pMessageList, TextOf(m_StringTable, "no_experiments_in_lab"));
            return;
        }
        if (IsButtonName(name, "clipboard_paper_new_game")) {
            m_bNewGame = 1;
            StartNewGame(0);
            return;
        }
        m_bNewGame = 0;
        FillStartLevelList();
        // Continue starts at the index of the record before the first open one, or at 0 when there
        // is none or its index is negative.
        const CWorldContentRecord* before = m_pLab->GetRecordBeforeFirstOpen();
        StartNewGame(before ? std::max(m_pLab->IndexOf(before), 0) : 0);
    } else if (IsButtonName(name, "clipboard_paper_start")) {
        FillStartLevelList();
        // Start needs a record with a nonzero m_nType, the check AnyPassed makes; the list is
        // filled even when the message is shown instead.
        if (empty || !AnyPassed(*m_pLab)) {
            Show(m_pMessageList, TextOf(m_StringTable, "no_experiments_in_lab"));
            return;
        }
        m_bNewGame = 0;
        ShowFocused(app.m_pStartLevel);
    } else if (IsButtonName(name, "clipboard_paper_select")) {
        ListLabs(0);
        ShowFocused(app.m_pLabChoose);
        // nMode tells FinishLabChoice, on the next release, whether the chosen lab only closes the
        // choice or is loaded into the editor with the experiment list shown.
        nMode = kLabChoice;
    } else if (IsButtonName(name, "clipboard_paper_editor")) {
        ListLabs(1);
        ShowFocused(app.m_pLabChooseEnhanced);
        nMode = kEditorLabChoice;
    } else if (IsButtonName(name, "clipboard_paper_options")) {
        // Options and exit call Show alone, not ShowFocused.
        if (app.m_pOptionMenu)
            app.m_pOptionMenu->Show();
    } else if (IsButtonName(name, "clipboard_paper_exit")) {
        if (app.m_pCreditsMenu)
            app.m_pCreditsMenu->Show();
    }
}
