// The labelled push button of every dialog (OK, Cancel, Yes, No and the dialogs' own): drawn
// from the button textures with its Name's caption, pressed while the left button holds it
// under the pointer, with a glow while it has the focus, which the hovering pointer gives it.
#pragma once

#include "engine/gui/Button.h"

class CBtnMessageBox : public CButton {
    DECLARE_RUNTIME_CLASS(CBtnMessageBox)

public:
    // The base click, then movement over the button gives it the focus.
    void OnMouse(CInputEvent* event) override;
    // The base ENTER, then TAB and DOWN move the parent's focus on, UP back.
    void OnKey(CInputEvent* event) override;
    // The ends, the middle, the caption and the glow; its children are not drawn. 0 without an
    // application or its render device, or without the menu font (then without the caption).
    int Draw(CBaseGame* game) override;

    float m_fTextScaleX = 0.6f;
    float m_fTextScaleY = 0.6f;

private:
    // The focus window, the left button down and the pointer over the button.
    bool IsPressed(CBaseGame* game);
};
