// The two lab choice dialogs: the plain one, which chooses a lab by name, and the enhanced one
// of the editor, which also makes a new own lab and deletes one after a question. Both list
// the labs in list 3 (item text the lab's name); OK (1), or a double click in the list, takes
// the selected lab; Cancel (2) closes; 4 and 5 scroll the list.
#pragma once

#include "game/ui/DlgSkinWood.h"

class CDlgLabChoose : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgLabChoose)

public:
    static constexpr int kChooseID = 1;
    static constexpr int kCancelID = 2;
    static constexpr int kListID = 3;
    static constexpr int kScrollUpID = 4;
    static constexpr int kScrollDownID = 5;
    // The controller's screen modes while a lab is chosen: the career's lab, or the editor's
    // lab, which the controller loads once the dialog is gone.
    static constexpr int kCareerLabMode = 4;
    static constexpr int kEditorLabMode = 5;

    CDlgLabChoose() { MakeGameDialog(); }

    // Nothing without an application and its controller, for a negative code or outside IDs
    // 1 to 5.
    void OnNotify(int childId, int code) override;

    // What both dialogs do with IDs 1 to 5. OK without a selection does nothing; with one it
    // hides the dialog and, by the screen mode, names the career's lab in the settings and
    // loads it, or names the editor's lab; either way the mode counts as changed.
    static void NotifyChoice(CDlgSkinWood& dialog, int childId, int code);
};

class CDlgLabChooseEnhanced : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgLabChooseEnhanced)

public:
    static constexpr int kNewLabID = 6;
    // Labelled as a rename by the default script; it does nothing.
    static constexpr int kRenameID = 7;
    static constexpr int kDeleteID = 8;

    CDlgLabChooseEnhanced() { MakeGameDialog(); }

    // Nothing without an application and its controller, for a negative code or outside IDs
    // 1 to 8. Besides the choice: a new empty own lab under the first free name, which
    // becomes the editor's lab, the dialog staying open; and the question whether to delete
    // the selected lab, which the desktop's answer carries out.
    void OnNotify(int childId, int code) override;

private:
    void CreateLab();
    void AskToDelete();
};
