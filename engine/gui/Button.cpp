/*
 * Forwards a left-button release and an ENTER press to the parent as notifications tagged with the
 * button's ID; with no parent, both are dropped.
 */
#include "engine/gui/Button.h"

#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"

CButton::CButton() {
    m_nFlags = (m_nFlags & ~kDraggable) | kFocusable;
}

void CButton::OnMouse(CInputEvent* event) {
    if (m_pParent && event->m_nType == CInputDevice::kButtonUp && event->m_nParam == kLeftButton)
        m_pParent->OnNotify(m_nID, kNotifyClick);
}

void CButton::OnKey(CInputEvent* event) {
    if (m_pParent && event->m_nType == CInputDevice::kKeyDown && event->m_nParam == kKeyEnter)
        m_pParent->OnNotify(m_nID, kNotifyButtonEnter);
}
