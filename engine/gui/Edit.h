// The engine's one-line text field: typed characters from an allowed set are appended up to a
// maximum length, BACKSPACE deletes the last one, and ENTER, a full field and BACKSPACE on an
// empty one are told to the parent. It draws nothing itself; the game's skinned fields add the
// drawing.
#pragma once

#include "engine/core/DynString.h"
#include "engine/gui/Wnd.h"

class CEdit : public CWnd {
    DECLARE_RUNTIME_CLASS(CEdit)

public:
    // Space, the letters and the digits.
    static constexpr const char* kDefaultAllowedChars =
        " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    static constexpr int kDefaultMaxLength = 16;

    // Empty, focusable, not draggable.
    CEdit();

    // A character event appends the character when the set allows it and the field is not
    // full (a full field tells its parent instead); a key press (or a character of the same
    // code) of BACKSPACE deletes, of ENTER tells the parent. Releases are ignored.
    void OnKey(CInputEvent* event) override;

    // The index of the first `c` in `text` at or after `start`; -1 when absent, when start lies
    // outside the text, and for the character 0, which no text holds.
    static int FindChar(const CDynString& text, char c, int start);

    void SetText(const char* text);
    void SetAllowedChars(const char* allowed);
    void SetMaxLength(int maxLength) { m_nMaxLength = maxLength; }

    CDynString m_sText;
    CDynString m_sAllowedChars;
    // Typing never grows the text beyond this.
    int m_nMaxLength = kDefaultMaxLength;

protected:
    // After every change of the text, before the parent hears of anything.
    virtual void OnTextChanged() {}
};
