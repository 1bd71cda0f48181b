// The flat blue scroll arrow of the lists and memos. It takes no focus of its own, but a
// press makes it the focus window; held there it repeats its notification: the first repeat
// after half a second, then one every 0.02 s, at most one a frame. A click that repeated
// nothing is an ordinary click.
#pragma once

#include "engine/gui/Button.h"

class CBtnScroll : public CButton {
    DECLARE_RUNTIME_CLASS(CBtnScroll)

public:
    // Not focusable.
    CBtnScroll();

    // The hold timer runs while the button is the focus window and pressed; else the press
    // ends. Always 1.
    int Update(double dt) override;
    // A left press holds the button; the release lets it go and clicks, unless it repeated.
    void OnMouse(CInputEvent* event) override;
    // The base ENTER, then UP moves the parent's focus back, DOWN on.
    void OnKey(CInputEvent* event) override;
    // Inside with the edges; a pointer found outside ends the press, so leaving the button
    // stops the repeat (the window tree asks while it routes the mouse).
    int HitTest(int x, int y) override;
    // The blue face with its Name's caption; children are not drawn. 0 without an application
    // or its render device.
    int Draw(CBaseGame* game) override;

    int m_bPressed = 0;
    int m_bRepeated = 0;
    // Seconds held, less the repeats' steps.
    double m_dHoldTime = 0.0;
};
