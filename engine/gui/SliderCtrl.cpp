/*
 * Keeps an integer position between m_nMin and m_nMax and places a thumb rectangle along the
 * screen rectangle in proportion to it. Presses and captured drags set the position from the
 * pointer through SetFromMouse, and the arrow keys step it by one. Each path ends in UpdateThumb,
 * and moving or rescaling recomputes the thumb from the stored position.
 */
#include "engine/gui/SliderCtrl.h"

#include <algorithm>

#include "engine/core/SaturatingCast.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"

CSliderCtrl::CSliderCtrl() {
    m_nFlags = kFocusable;
    UpdateThumb(0.0f);
}

// Works in long long, so m_nPos ± 1 past int's range clamps instead of overflowing; min and max
// also accept a reversed range.
int CSliderCtrl::ClampedPosition(long long position) const {
    const long long low = std::min(m_nMin, m_nMax);
    const long long high = std::max(m_nMin, m_nMax);
    return static_cast<int>(std::clamp(position, low, high));
}

void CSliderCtrl::NotifyParent() {
    if (m_pParent)
        m_pParent->OnNotify(m_nID, kNotifySliderMoved);
}

void CSliderCtrl::UpdateThumb(float offset) {
    // Taken in 64 bits because m_nMax - m_nMin can exceed int's range; an empty range leaves the
    // thumb where it was instead of dividing by zero.
    const float range = static_cast<float>(static_cast<long long>(m_nMax) - m_nMin);
    if (range == 0.0f)
        return;
    const float width = static_cast<float>(m_nThumbWidth);
    const float track = m_rcScreen.right - m_rcScreen.left - width;
    // Example: screen 100 to 300, thumb 20, range 10, offset 5: track is 180, x = 5/10*180 + 100 =
    // 190, so the thumb spans 190 to 210.
    const float x = offset / range * track + m_rcScreen.left;
    m_rcThumb.left = SaturatingTruncate(x);
    m_rcThumb.top = SaturatingTruncate(m_rcScreen.top);
    m_rcThumb.right = SaturatingTruncate(x + width);
    m_rcThumb.bottom = SaturatingTruncate(m_rcScreen.bottom);
}

void CSliderCtrl::Move(float dx, float dy) {
    CWnd::Move(dx, dy);
    UpdateThumb(static_cast<float>(static_cast<long long>(m_nPos) - m_nMin));
}

void CSliderCtrl::OnScale(float sx, float sy) {
    m_rcScreen.left = sx * m_rcBase.left;
    m_rcScreen.right = sx * m_rcBase.right;
    m_rcScreen.top = sy * m_rcBase.top;
    m_rcScreen.bottom = sy * m_rcBase.bottom;
    // Only the base rectangle and the base thumb size are scaled, so repeated scaling does not
    // compound.
    m_nThumbWidth = SaturatingTruncate(static_cast<float>(m_nThumbBaseWidth) * sx);
    m_nThumbHeight = SaturatingTruncate(static_cast<float>(m_nThumbBaseHeight) * sy);
    UpdateThumb(static_cast<float>(static_cast<long long>(m_nPos) - m_nMin));
}

void CSliderCtrl::SetFromMouse() {
    if (!m_pGame || !m_pGame->m_pInputDevice)
        return;
    const int half = m_nThumbWidth / 2;
    const float low = m_rcScreen.left + static_cast<float>(half);
    const float high = m_rcScreen.right - static_cast<float>(half);
    const float track = m_rcScreen.right - m_rcScreen.left - static_cast<float>(m_nThumbWidth);
    const float range = static_cast<float>(static_cast<long long>(m_nMax) - m_nMin);
    if (track == 0.0f || range == 0.0f)
        return;
    POINT pointer = {};
    m_pGame->m_pInputDevice->GetMousePos(&pointer);
    const float x = static_cast<float>(pointer.x);
    // A pointer nearer than half a thumb to either edge changes nothing, so the thumb's centre
    // follows the pointer only along the track.
    if (!(x >= low && x <= high))
        return;
    // Adding 0.5 before truncation rounds to the nearest step; for example, track 180, range 10,
    // pointer 99 past low: 5.5 + 0.5 = 6.0 gives position min + 6.
    const float offset = (x - low) / track * range + 0.5f;
    if (static_cast<float>(m_nMin) + offset != static_cast<float>(m_nPos)) {
        // With an odd thumb width the travel is a pixel longer than the track, so its right
        // end lies past the maximum: the position stays within the range, the thumb follows.
        m_nPos = ClampedPosition(static_cast<long long>(m_nMin) + SaturatingTruncate(offset));
        NotifyParent();
    }
    UpdateThumb(offset);
}

void CSliderCtrl::OnMouse(CInputEvent* event) {
    const bool leftButton = event->m_nParam == kLeftButton;
    if (event->m_nType == CInputDevice::kButtonDown && leftButton) {
        SetFromMouse();
        // Capture marks this slider as the drag target checked on each horizontal move; the left
        // release clears it.
        g_pCaptureWindow = this;
    } else if (event->m_nType == CInputDevice::kButtonUp && leftButton) {
        g_pCaptureWindow = nullptr;
    } else if (event->m_nType == CInputDevice::kMoveX && g_pCaptureWindow == this && m_pGame &&
               m_pGame->m_pInputDevice && m_pGame->m_pInputDevice->GetMouseButton(kLeftButton)) {
        SetFromMouse();
        NotifyParent();
    }
}

void CSliderCtrl::OnKey(CInputEvent* event) {
    if (event->m_nType != CInputDevice::kKeyDown)
        return;
    const int key = event->m_nParam;
    if (key != kKeyArrowLeft && key != kKeyArrowRight)
        return;
    if (key == kKeyArrowLeft && m_nPos > m_nMin) {
        m_nPos = ClampedPosition(static_cast<long long>(m_nPos) - 1);
        NotifyParent();
    } else if (key == kKeyArrowRight && m_nPos < m_nMax) {
        m_nPos = ClampedPosition(static_cast<long long>(m_nPos) + 1);
        NotifyParent();
    }
    // The thumb is recomputed even when an arrow at the end of the range left the position
    // unchanged.
    UpdateThumb(static_cast<float>(static_cast<long long>(m_nPos) - m_nMin));
}
