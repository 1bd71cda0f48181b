/*
 * Keeps a line of text changed by key events. Each typed character must pass the allowed-set check
 * through FindChar before it is appended. Every change runs OnTextChanged before the parent hears
 * of it, and a full field or BACKSPACE on empty text is only reported.
 */
#include "engine/gui/Edit.h"

#include <cstring>

#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"

CEdit::CEdit() : m_sAllowedChars(kDefaultAllowedChars, 0) {
    m_nFlags = (m_nFlags & ~kDraggable) | kFocusable;
}

int CEdit::FindChar(const CDynString& text, char c, int start) {
    const int length = text.GetLength();
    if (c == 0 || start < 0 || start >= length)
        return -1;
    const char* from = text.GetText() + start;
    // memchr scans only the length - start bytes from start, so any match lies below the length;
    // for example "abc", 'c', start 1 scans 2 bytes and gives index 2.
    const void* found = memchr(from, c, static_cast<size_t>(length - start));
    return found ? static_cast<int>(static_cast<const char*>(found) - text.GetText()) : -1;
}

void CEdit::SetText(const char* text) {
    m_sText = text ? text : "";
    OnTextChanged();
}

void CEdit::SetAllowedChars(const char* allowed) {
    m_sAllowedChars = allowed ? allowed : "";
}

void CEdit::OnKey(CInputEvent* event) {
    const int type = event->m_nType;
    if (type == CInputDevice::kCharacter) {
        // The length check comes first, so a full field reports itself full even for a character
        // the allowed set would reject.
        if (m_sText.GetLength() >= m_nMaxLength) {
            if (m_pParent)
                m_pParent->OnNotify(m_nID, kNotifyEditFull);
            return;
        }
        // Only the low byte of the parameter is taken as the character.
        const char c = static_cast<char>(event->m_nParam & 0xFF);
        if (FindChar(m_sAllowedChars, c, 0) >= 0) {
            m_sText += c;
            OnTextChanged();
        }
    } else if (type != CInputDevice::kKeyDown) {
        return;
    }
    // A character whose code is that of BACKSPACE or ENTER counts as the key.
    if (event->m_nParam == kKeyBackspace) {
        const int length = m_sText.GetLength();
        if (length > 0) {
            m_sText.Delete(length - 1, 1);
            OnTextChanged();
        } else if (m_pParent) {
            m_pParent->OnNotify(m_nID, kNotifyEditEmpty);
        }
    } else if (event->m_nParam == kKeyEnter && m_pParent) {
        m_pParent->OnNotify(m_nID, kNotifyEnter);
    }
}
