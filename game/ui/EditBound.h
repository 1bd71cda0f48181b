// The input box's entry field: a skinned field whose text is mirrored into a string the box
// hands over, so that the box reads the name typed however the player confirms it. The
// hovering pointer gives it the focus; TAB does nothing here.
#pragma once

#include "engine/core/DynString.h"
#include "game/ui/EditSkinWood.h"

// Made directly by the input box, never by name: no run-time class of its own.
class CEditBound : public CEditSkinWood {
public:
    static constexpr int kDefaultBoundLength = 8;

    CEditBound();

    // The string the text is mirrored into, the caller's; it takes the text at once. None
    // stops the mirroring.
    void SetBoundText(CDynString* bound);
    // A key press first brings the string up to the text; then the engine field's keys, each
    // change copied before the parent hears of anything.
    void OnKey(CInputEvent* event) override;
    // A pointer movement over the field gives it the focus.
    void OnMouse(CInputEvent* event) override;

    // Not owned.
    CDynString* m_pBoundText = nullptr;

protected:
    void OnTextChanged() override;
};
