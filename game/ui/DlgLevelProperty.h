// The editor's dialog for the open experiment's properties: its description in the memo
// (child 2), its time in the number field (5), a free text (6), and its background (7) and
// gravity (13) in two choosers that act at once; OK (1) writes the description and the time
// back. There is no cancel: the choosers' choices stay.
#pragma once

#include "game/ui/DlgWithMemo.h"

class CDlgLevelProperty : public CDlgWithMemo {
    DECLARE_RUNTIME_CLASS(CDlgLevelProperty)

public:
    static constexpr int kOkID = 1;
    static constexpr int kScrollUpID = 3;
    static constexpr int kScrollDownID = 4;
    static constexpr int kTimeID = 5;
    static constexpr int kNoteID = 6;
    static constexpr int kBackgroundID = 7;
    static constexpr int kGravityID = 13;

    CDlgLevelProperty() { MakeGameDialog(); }

    // The value as decimal text in the time field, in full even where typing stops earlier.
    void SetEditNumber(int value);
    // The leading number of the time field's text as atoi reads it; 0 for none.
    int GetEditNumber() const;
    void SetEditString(const char* text);
    // "" without the field.
    const char* GetEditString() const;

    // Refills both choosers with the table's texts, their numbers as keys, selects the given
    // numbers (a number no item has leaves that chooser without a choice), then shows the
    // dialog with the focus on its first control.
    void Show(int background, int gravity);

    // Nothing without an application or its level, for answers of message boxes (negative
    // codes) or outside the dialog's IDs.
    void OnNotify(int childId, int code) override;
};
