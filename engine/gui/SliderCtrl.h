// The engine's horizontal slider: a whole position between a minimum and a maximum, shown by
// a thumb that follows the pointer while the left button holds the slider and steps with the
// left and right arrows; every change is told to the parent. It draws nothing itself.
#pragma once

#include "engine/gui/Wnd.h"
#include "winapi/base/WinTypes.h"

class CSliderCtrl : public CWnd {
    DECLARE_RUNTIME_CLASS(CSliderCtrl)

public:
    // Focusable, not draggable; range 0 to 1 at position 0, a 16 by 16 thumb.
    CSliderCtrl();

    // The base move, then the thumb on the position.
    void Move(float dx, float dy) override;
    // The screen rectangle and the thumb's size at this scale, then the thumb on the position.
    void OnScale(float sx, float sy) override;
    // A left press sets the position from the pointer and captures the mouse, the release lets
    // it go; a horizontal movement while captured with the button held sets it again and tells
    // the parent once more.
    void OnMouse(CInputEvent* event) override;
    // LEFT and RIGHT step by one within the range, telling the parent of each step.
    void OnKey(CInputEvent* event) override;

    // The thumb at `offset` positions from the minimum (a fraction places it between two);
    // nothing with an empty range.
    void UpdateThumb(float offset);
    // The position under the pointer, when it lies within the thumb's travel: the parent is
    // told when it differs, and the thumb follows the pointer unsnapped.
    void SetFromMouse();

    int m_nMin = 0;
    int m_nMax = 1;
    int m_nPos = 0;
    int m_nThumbBaseWidth = 16;
    int m_nThumbBaseHeight = 16;
    // In screen pixels.
    RECT m_rcThumb = {};
    int m_nThumbWidth = 16;
    int m_nThumbHeight = 16;

private:
    // The position held within the range, whichever way round the owner set its ends.
    int ClampedPosition(long long position) const;
    void NotifyParent();
};
