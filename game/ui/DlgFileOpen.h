// The file dialog that chooses an experiment file to import or export: the fixed drives, or a
// folder's subfolders and the files of one extension, the folder's label and a name field.
// Confirming builds the chosen path and tells the parent (own ID, 1); cancelling tells nothing.
#pragma once

#include "engine/core/DynString.h"
#include "game/ui/DlgSkinWood.h"

struct CListItem;

class CDlgFileOpen : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgFileOpen)

public:
    // The children of the dialog script.
    enum EChild {
        kConfirm = 1,
        kCancel = 2,
        kPathLabel = 5,
        kScrollUp = 6,
        kScrollDown = 7,
        kEntries = 8,
        kFileName = 10,
    };

    CDlgFileOpen() { MakeGameDialog(); }

    // The extension listed, without the dot; empty lists every file.
    void SetExtension(const char* extension);
    // The caption and the confirming button's text (texts shown as they are), the folder
    // listed when it exists (else the drives), the default name in the name field; shows.
    void Open(const char* caption, const char* buttonText, const char* directory, const char* defaultName);
    // Fills the list with the drives (drives set) or the current directory's entries, sorted.
    void FillList(int drives);

    // Confirm, cancel, the scroll buttons, and a double click or press on the list; negative
    // codes and other IDs do nothing.
    void OnNotify(int childId, int code) override;

    // Set when the player confirms; the parent reads it on hearing (own ID, 1).
    const char* GetChosenPath() const { return m_sChosenPath.GetText(); }
    // The folder shown; empty while the drives are.
    const char* GetDirectory() const { return m_sDirectory.GetText(); }

    CDynString m_sDirectory;
    CDynString m_sChosenPath;
    CDynString m_sExtension;

private:
    // The directory's entries (the drives when it is empty) and its label.
    void ShowDirectory();
    // The chosen path := directory + "/" + name; the parent hears it, the dialog hides.
    void Confirm(const char* name);
    // The list's selected entry; none without the list or a selection.
    const CListItem* SelectedEntry() const;
    // A double click on the selected entry: into a drive or folder, up, or a file confirmed.
    void EnterSelection();
};
