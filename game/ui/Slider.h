// The game's skinned slider over the engine's, running 0 to 100 (the volumes of the options
// dialog): the control frame with a blue thumb, a glow while it has the focus, which the
// hovering pointer gives it.
#pragma once

#include "engine/gui/SliderCtrl.h"

class CSlider : public CSliderCtrl {
    DECLARE_RUNTIME_CLASS(CSlider)

public:
    // Range 0 to 100.
    CSlider();

    // The base slider's, then movement over it gives it the focus.
    void OnMouse(CInputEvent* event) override;
    // The base slider's, then UP moves the parent's focus back, DOWN and TAB on.
    void OnKey(CInputEvent* event) override;
    // The frame along the base rectangle, the thumb on its screen rectangle, the glow; 0 and
    // nothing drawn without an application or its render device.
    int Draw(CBaseGame* game) override;
};
