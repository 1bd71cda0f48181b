// The experiment choice dialog: the experiments of the editor's lab in list 3 (each item's ID
// its record), and buttons to start, leave, delete, reorder, create, import, export and rename
// them. It holds no experiment data: each button asks the controller, the lab or the file
// dialog.
#pragma once

#include <cstdint>

#include "engine/gui/AnswerFlags.h"
#include "game/ui/DlgSkinWood.h"

class CGame;
class CWorldContentRecord;
class RODAGame;

class CDlgChooseLevel : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgChooseLevel)

public:
    enum EChild {
        kStartID = 1,
        kBackID = 2,
        kListID = 3,
        kScrollUpID = 4,
        kScrollDownID = 5,
        kDeleteID = 6,
        kMoveUpID = 7,
        kMoveDownID = 8,
        kNewID = 9,
        kImportID = 10,
        kExportID = 11,
        kRenameID = 12,
    };
    // The deletion question's answers.
    static constexpr uint32_t kDeleteAnswers = kAnswerYes | kAnswerNo | kAnswerCancel;
    // The question the DELETE key in the list asks: fixed Windows-1252 texts, not table keys.
    static constexpr char kDeleteKeyText[] = "Willst du das Experiment l\xF6schen?";
    static constexpr char kDeleteKeyCaption[] = "Level l\xF6schen?";
    // The extension of exported experiments, without the dot.
    static constexpr char kExperimentExtension[] = "zqe";

    CDlgChooseLevel() { MakeGameDialog(); }

    // Nothing without an application and its controller, for a negative code or outside the
    // dialog's IDs; the buttons that act on the selected experiment do nothing without one,
    // or when the lab no longer holds it.
    void OnNotify(int childId, int code) override;

private:
    // The record in the ID of the list's selected item; none, also for a record the lab no
    // longer holds.
    CWorldContentRecord* Selected(const RODAGame& controller) const;
    // The selected experiment loaded, or the question to save the changed one first; the
    // dialog hides either way.
    void StartSelected(RODAGame& controller);
    // The dialog hidden, the controller's pending action run (or asked about) and the screen
    // mode back to normal.
    void RunAfterHiding(RODAGame& controller, int action);
    // The experiment marked for deletion and the question asked on the desktop.
    void AskToDelete(CGame& app, RODAGame& controller, const char* text, const char* caption);
    // One place earlier or later in the lab (nothing at either end), the list filled again
    // with the record selected, the lab saved and the selection kept in view.
    void MoveSelected(RODAGame& controller, int down);
    // The file dialog on the import and export folder, for an import or an export.
    void OpenFileDialog(CGame& app, RODAGame& controller, int import, const char* defaultName);
};
