// The wooden look every game dialog shares: a tiled background, four border strips, four
// corners and a caption plate centred on the top edge carrying the dialog's title (its Name
// through the string table). Dialogs that draw more call this drawing first.
#pragma once

#include "engine/gui/Dlg.h"

class CDlgSkinWood : public CDlg {
    DECLARE_RUNTIME_CLASS(CDlgSkinWood)

public:
    // The creator gives the dialog its application object later.
    CDlgSkinWood();

    // The frame and the caption, then the children, whose result it returns; 0 and nothing
    // drawn without an application or its render device. The background takes the blend and
    // addressing states earlier drawing left; the blend factors are left at zero and inverse
    // source colour, the caption's.
    int Draw(CBaseGame* game) override;

protected:
    // Every game dialog is modal and can be dragged by its frame.
    void MakeGameDialog() { m_nFlags |= kDraggable | kModal; }
};
