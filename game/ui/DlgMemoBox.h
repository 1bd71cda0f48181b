// The dialog that shows a longer text in a memo (child 2) with a close button (1) and two
// scroll buttons (3 up, 4 down). It is made once and hidden between uses.
#pragma once

#include "game/ui/DlgWithMemo.h"

class CDlgMemoBox : public CDlgWithMemo {
    DECLARE_RUNTIME_CLASS(CDlgMemoBox)

public:
    CDlgMemoBox() { MakeGameDialog(); }

    // The close button hides the box, giving the focus back; the scroll buttons scroll the
    // memo one line. Nothing without an application, and answers of message boxes (negative
    // codes) are not for it.
    void OnNotify(int childId, int code) override;
};
