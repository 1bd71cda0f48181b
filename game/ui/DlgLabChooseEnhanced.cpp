#include <strings.h>

#include <cstdio>
#include <string>

#include "engine/core/DynString.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/ListBox.h"
#include "game/app/Game.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/flow/ControllerMessages.h"
#include "game/flow/RODAGame.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/WndDesktop.h"

namespace {

// The new container has no suffix: its file name carries it.
constexpr char kLabFileSuffix[] = ".zql";

// Lab files are found and replaced without regard to case, so a name listed in another case
// is taken: saving under it would empty that lab.
bool Listed(const CListBox& list, const std::string& name) {
    for (const CItemList::Node* node = list.m_pItems->m_pHead; node; node = node->m_pNext) {
        if (strcasecmp(node->m_data->m_sText.GetText(), name.c_str()) == 0)
            return true;
    }
    return false;
}

// "<base><n>" for the first n from 0 that no item of the list carries; empty when none up to
// the number of items is free or the name would not fit the settings. One more name than there
// are items always holds a free one.
std::string FreeLabName(const CListBox& list, const char* base) {
    const int items = static_cast<int>(list.m_pItems->m_nCount);
    for (int n = 0; n <= items; ++n) {
        const std::string name = base + std::to_string(n);
        if (name.size() >= RODAGame::kLabNameSize)
            return {};
        if (!Listed(list, name))
            return name;
    }
    return {};
}

const CListItem* SelectedLab(const CWnd* dialog) {
    const CListBox* list = ChildOf<CListBox>(dialog, CDlgLabChoose::kListID);
    return list ? list->GetSelectedItem() : nullptr;
}

}  // namespace

void CDlgLabChooseEnhanced::OnNotify(int childId, int code) {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    if (!app || !app->m_pController || code < 0)
        return;
    switch (childId) {
    case kNewLabID:
        CreateLab();
        break;
    case kRenameID:
        break;
    case kDeleteID:
        AskToDelete();
        break;
    default:
        if (childId >= CDlgLabChoose::kChooseID && childId <= CDlgLabChoose::kScrollDownID)
            CDlgLabChoose::NotifyChoice(*this, childId, code);
        break;
    }
}

void CDlgLabChooseEnhanced::CreateLab() {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    RODAGame& controller = *app->m_pController;
    const CListBox* list = ChildOf<CListBox>(this, CDlgLabChoose::kListID);
    // Without the list no name is known to be free, and a lab could be overwritten.
    if (!list || !controller.m_pLab)
        return;
    const char* base = TextOf(controller.m_StringTable, "my_lab");
    const std::string name = FreeLabName(*list, base);
    CWorldContent lab(app);
    lab.Reset();
    lab.SetDirectory(controller.m_pLab->m_szDirectory);
    const std::string file = name + kLabFileSuffix;
    // Only a lab that was written is said to be made and becomes the editor's.
    if (name.empty() || !lab.Save(file.c_str(), controller.m_szPlayerHeader, RODAGame::kHeaderSize, kScriptKey)) {
        ShowNamed(controller, name.empty() ? base : name.c_str(), "saving_lab_failed");
        return;
    }
    ::Show(controller.m_pMessageList, TextOf(controller.m_StringTable, "new_lab_created"));
    snprintf(app->m_szLabNameEditor, sizeof app->m_szLabNameEditor, "%s", name.c_str());
    controller.LoadLab();
    controller.ListLabs(1);
}

void CDlgLabChooseEnhanced::AskToDelete() {
    auto* app = dynamic_cast<CGame*>(m_pGame);
    RODAGame& controller = *app->m_pController;
    const CListItem* item = SelectedLab(this);
    if (!item)
        return;
    // The desktop's answer deletes the lab of this name; cut to the field, always terminated.
    snprintf(controller.m_szLabToDelete, sizeof controller.m_szLabToDelete, "%s", item->m_sText.GetText());
    controller.m_nQuestionCode = RODAGame::kDeleteLabQuestion;
    const CDynString text(TextOf(controller.m_StringTable, "want_to_delete_lab_q"), 0);
    const CDynString caption(TextOf(controller.m_StringTable, "delete_lab_q"), 0);
    const int id = app->ShowMessageBox(text, caption, app->m_pDesktop, kAnswerYes | kAnswerNo | kAnswerCancel);
    if (app->m_pDesktop)
        app->m_pDesktop->m_nMessageBoxID = id;
}
