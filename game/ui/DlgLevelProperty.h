// The dialog that shows and edits an experiment's description in its memo (child 2); its text
// and text settings go to that memo.
#pragma once

#include "game/ui/DlgWithMemo.h"

class CDlgLevelProperty : public CDlgWithMemo {
    DECLARE_RUNTIME_CLASS(CDlgLevelProperty)

public:
    CDlgLevelProperty() { MakeGameDialog(); }
};
