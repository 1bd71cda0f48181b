// The push button: it reports a click and ENTER to its parent and draws nothing itself; the
// game's skinned buttons add the drawing.
#pragma once

#include "engine/gui/Wnd.h"

class CButton : public CWnd {
    DECLARE_RUNTIME_CLASS(CButton)

public:
    // Focusable, not draggable.
    CButton();

    // A left-button release over the button is a click, wherever the press happened.
    void OnMouse(CInputEvent* event) override;
    // ENTER pressed while the button has the focus.
    void OnKey(CInputEvent* event) override;
};
