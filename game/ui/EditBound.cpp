/*
 * Keeps a caller-owned string equal to the field's text. Binding copies the text at once, every
 * text change copies again, and a key-down copies before the engine field handles the key.
 */
#include "game/ui/EditBound.h"

#include "engine/platform/InputDevice.h"
#include "game/ui/HoverFocus.h"

CEditBound::CEditBound() {
    // Eight characters unless a caller sets another limit.
    SetMaxLength(kDefaultBoundLength);
}

void CEditBound::SetBoundText(CDynString* bound) {
    m_pBoundText = bound;
    OnTextChanged();
}

void CEditBound::OnTextChanged() {
    if (m_pBoundText)
        *m_pBoundText = m_sText;
}

void CEditBound::OnKey(CInputEvent* event) {
    if (event->m_nType == CInputDevice::kKeyDown)
        OnTextChanged();
    CEdit::OnKey(event);
}

void CEditBound::OnMouse(CInputEvent* event) {
    FocusWhenHovered(this, *event);
}
