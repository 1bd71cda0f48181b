// The small "-" or "+" arrow a value chooser makes at each of its ends. Its click steps the
// chooser, and it hands the focus straight back to the chooser.
#pragma once

#include "engine/gui/Button.h"

class CBtnChooseScroll : public CButton {
    DECLARE_RUNTIME_CLASS(CBtnChooseScroll)

public:
    // The base click, then the parent becomes the focus window, whatever the event.
    void OnMouse(CInputEvent* event) override;
    // The blue face inset by 3 pixels with the Name itself; 0 without an application or its
    // render device.
    int Draw(CBaseGame* game) override;
};
