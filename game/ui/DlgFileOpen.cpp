/*
 * Walks the disk in a list box. Open sets the caption, button text, starting folder and default
 * name, and ShowDirectory fills the list (the drives while m_sDirectory is empty) and sets the
 * label. Double clicks rewrite m_sDirectory to enter a drive or folder or go up, then refill. A
 * file, double clicked or typed into the name field, is confirmed into the chosen path that the
 * parent reads when notified, and a single press on a file copies its name into the field.
 */
#include "game/ui/DlgFileOpen.h"

#include <string>

#include "engine/core/StrHelpers.h"
#include "engine/gui/Edit.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/NotifyCodes.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgFileOpenEntries.h"
#include "winapi/base/WinFile.h"

namespace {

// A child the script lacks is skipped, leaving nothing renamed.
void SetChildName(const CWnd* dialog, int id, const char* name) {
    if (CWnd* child = ChildOf<CWnd>(dialog, id))
        child->SetName(CDynString(name, 0));
}

// A folder (not a file) that the search finds by its own name.
bool FolderExists(const char* directory) {
    WIN32_FIND_DATAA found;
    // Searching for the folder's own name finds one entry, the folder itself, whose attributes
    // tell a folder from a file of that name; a file gives false.
    HANDLE search = FindFirstFileA(directory, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

void CDlgFileOpen::SetExtension(const char* extension) {
    m_sExtension = TextOrEmpty(extension);
}

void CDlgFileOpen::Open(const char* caption, const char* buttonText, const char* directory,
                        const char* defaultName) {
    SetName(CDynString(TextOrEmpty(caption), 0));
    SetChildName(this, kConfirm, TextOrEmpty(buttonText));
    // A missing, empty or non-folder directory leaves the folder empty, which ShowDirectory takes
    // as the drive list.
    m_sDirectory = directory && directory[0] && FolderExists(directory) ? directory : "";
    ShowDirectory();
    if (CEdit* name = ChildOf<CEdit>(this, kFileName))
        name->SetText(TextOrEmpty(defaultName));
    Show();
}

void CDlgFileOpen::FillList(int drives) {
    CListBox* list = ChildOf<CListBox>(this, kEntries);
    if (!list)
        return;
    list->Clear();
    if (drives)
        AddDriveEntries(list);
    else
        AddFolderEntries(list, m_sDirectory.GetText(), m_sExtension.GetText());
    list->Sort(CompareFileEntries);
}

void CDlgFileOpen::ShowDirectory() {
    // An empty folder gives 1 (drives); any other gives 0 (its entries).
    FillList(m_sDirectory.IsEmpty());
    SetChildName(this, kPathLabel, FolderLabel(m_sDirectory.GetText()).c_str());
}

void CDlgFileOpen::Confirm(const char* name) {
    if (!name[0])
        return;
    // Example: directory "C:/games" and name "a.zqe" give "C:/games/a.zqe".
    m_sChosenPath.Format("%s/%s", m_sDirectory.GetText(), name);
    if (m_pParent)
        m_pParent->OnNotify(m_nID, 1);
    Hide();
}

const CListItem* CDlgFileOpen::SelectedEntry() const {
    const CListBox* list = ChildOf<CListBox>(this, kEntries);
    return list ? list->GetSelectedItem() : nullptr;
}

void CDlgFileOpen::EnterSelection() {
    const CListItem* item = SelectedEntry();
    if (!item)
        return;
    const std::string text = item->m_sText.GetText();
    switch (item->m_nID) {
    case kFileEntryDrive:
        // "(C:)": the letter is the third character from the end.
        if (text.size() < 3)
            return;
        // Example: "(D:)" has four characters, so text[1] is 'D' and the folder becomes "D:".
        m_sDirectory = (std::string(1, text[text.size() - 3]) + ":").c_str();
        break;
    case kFileEntryFolder:
        if (text == kFileEntryUp) {
            const std::string folder = m_sDirectory.GetText();
            const size_t slash = folder.rfind('/');
            // Example: "C:/games/x" becomes "C:/games"; "C:" has no '/' and becomes empty, which
            // shows the drives again.
            m_sDirectory = slash == std::string::npos ? "" : folder.substr(0, slash).c_str();
        } else if (text.size() >= 2) {
            m_sDirectory += "/";
            // The brackets are stripped: "[saves]" in "C:/games" gives "C:/games/saves".
            m_sDirectory += text.substr(1, text.size() - 2).c_str();
        }
        break;
    case kFileEntryFile:
        Confirm(text.c_str());
        // Returns without refilling, since Confirm has already hidden the dialog.
        return;
    default:
        return;
    }
    ShowDirectory();
}

void CDlgFileOpen::OnNotify(int childId, int code) {
    if (code < 0)
        return;
    switch (childId) {
    case kConfirm:
        if (const CEdit* name = ChildOf<CEdit>(this, kFileName))
            Confirm(name->m_sText.GetText());
        break;
    case kCancel:
        Hide();
        break;
    case kScrollUp:
    case kScrollDown:
        if (CListBox* list = ChildOf<CListBox>(this, kEntries))
            list->Scroll(childId == kScrollDown);
        break;
    case kEntries:
        // A double click enters the entry; a press only copies a file's name into the field, while
        // drives and folders leave the field as it is.
        if (code == kNotifyDoubleClick) {
            EnterSelection();
        } else if (code == kNotifyListPress) {
            const CListItem* item = SelectedEntry();
            CEdit* name = ChildOf<CEdit>(this, kFileName);
            if (item && name && item->m_nID == kFileEntryFile)
                name->SetText(item->m_sText.GetText());
        }
        break;
    default:
        break;
    }
}
