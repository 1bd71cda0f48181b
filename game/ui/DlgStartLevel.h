// The dialog that starts the career at a chosen experiment: the passed experiments of the
// career lab in list 3 (each item's ID its record), start (1), close (2) and the list's scroll
// buttons (4 up, 5 down).
#pragma once

#include "game/ui/DlgSkinWood.h"

class CDlgStartLevel : public CDlgSkinWood {
    DECLARE_RUNTIME_CLASS(CDlgStartLevel)

public:
    static constexpr int kStartID = 1;
    static constexpr int kCloseID = 2;
    static constexpr int kListID = 3;
    static constexpr int kScrollUpID = 4;
    static constexpr int kScrollDownID = 5;

    CDlgStartLevel() { MakeGameDialog(); }

    // Nothing without an application and its controller or outside the dialog's IDs. Start,
    // or a double click in the list, hides the dialog and starts the career at the selected
    // experiment; without a selection, or with a record the lab no longer holds, nothing
    // happens and the dialog stays.
    void OnNotify(int childId, int code) override;

private:
    void StartSelected();
};
