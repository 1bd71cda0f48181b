// The visible multi-line text: the dark box with the rounded frame, the lines shown from the
// top line in white, a blinking cursor while it has the focus, and the editing keys while it
// is editable (the arrows always move the cursor). The memo box and the level property dialog
// show their texts in it.
#pragma once

#include "game/ui/MemoField.h"

class CMemo : public CMemoField {
    DECLARE_RUNTIME_CLASS(CMemo)

public:
    // Key presses: ENTER, BACKSPACE and DELETE edit while editable, the arrows move the cursor,
    // and the view follows the cursor by one line. Characters of codes 1 to 255 (a byte) are
    // typed in while editable.
    void OnKey(CInputEvent* event) override;
    // The box, the visible lines, the cursor while focused in the first quarter second of every
    // half second of the application's timer, then the children; 0 and nothing drawn without
    // an application or its render device.
    int Draw(CBaseGame* game) override;

private:
    void OnKeyDown(int key);
    void OnCharacter(int code);
    // The cursor's line one scroll step nearer the view.
    void KeepCursorVisible();
};
