// The game's edit field: the engine's field in the control frame with its text in the menu
// font and a blinking caret while it has the focus; TAB moves the parent's focus on. The
// number and name fields of the dialog scripts narrow what may be typed.
#pragma once

#include "engine/gui/Edit.h"

class CEditSkinWood : public CEdit {
    DECLARE_RUNTIME_CLASS(CEditSkinWood)

public:
    // The caret shows in the first part of every period of the application's clock.
    static constexpr float kCaretPeriod = 0.5f;
    static constexpr float kCaretShown = 0.25f;

    // The engine field's keys, then a press of TAB moves the parent's focus on.
    void OnKey(CInputEvent* event) override;
    // The shadow, the text, the frame's strip and caps over it, and the caret after the text
    // while focused and due; 0 and nothing drawn without an application or its render device.
    int Draw(CBaseGame* game) override;
};

// Four digits.
class CEditNumber : public CEditSkinWood {
    DECLARE_RUNTIME_CLASS(CEditNumber)

public:
    CEditNumber();
};

// A name of up to 32 characters: space, letters, digits and the six umlauts of Latin-1.
class CEditString : public CEditSkinWood {
    DECLARE_RUNTIME_CLASS(CEditString)

public:
    CEditString();
};
