// A label: its Name is a string-table key, shown as the table's text (the Name itself when no
// entry's key equals it) in the menu font, darkening the wood it stands on. It takes no input.
#pragma once

#include "engine/gui/Wnd.h"

class CStaticText : public CWnd {
    DECLARE_RUNTIME_CLASS(CStaticText)

public:
    // The text at the base rectangle's left and one pixel below its top; 0 and nothing drawn
    // without an application or its render device, nothing without the menu font or its
    // glyph texture.
    int Draw(CBaseGame* game) override;
};
