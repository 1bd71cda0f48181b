// The value chooser: one line showing the current item of its list, with a "-" and a "+"
// arrow at its ends. A press on its body steps to the next item (back to the first after the
// last), LEFT and RIGHT and the arrows step without wrapping; each step tells the parent,
// whether or not the item moved. The focus follows the pointer onto it.
#pragma once

#include <cstdint>

#include "engine/core/DynString.h"
#include "engine/core/PointerList.h"
#include "engine/gui/Button.h"

// One item: its text (none is a missing text, unlike an empty one), a key and a value wide
// enough for a pointer.
struct CChooseItem {
    CDynString m_sText;
    bool m_bHasText = false;
    int m_nKey = 0;
    intptr_t m_nValue = 0;
};

class CBtnChoose : public CButton {
    DECLARE_RUNTIME_CLASS(CBtnChoose)

public:
    // The arrows' IDs and the width they take of the chooser, in reference pixels.
    static constexpr int kLessArrowID = 1;
    static constexpr int kMoreArrowID = 2;
    static constexpr float kArrowWidth = 25.0f;

    CBtnChoose();
    // Frees every item.
    ~CBtnChoose() override;

    // Makes the "-" and "+" arrows by their class's name; an arrow whose class is missing is
    // left out.
    void OnCreate() override;
    // The base click; movement over the chooser gives it the focus; a left press steps on,
    // wrapping.
    void OnMouse(CInputEvent* event) override;
    // LEFT and RIGHT step, TAB moves the parent's focus on; ENTER does nothing.
    void OnKey(CInputEvent* event) override;
    // An arrow's click (whatever its code) steps back or on.
    void OnNotify(int childId, int code) override;
    // The frame, the current item's text, the glow, then the arrows. 0 without an application
    // or its render device, or without the menu font (then without the text).
    int Draw(CBaseGame* game) override;

    // Appends a copy of the text (none for a missing text); the current item stays.
    void AddItem(const char* text, int key, intptr_t value);
    // Frees every item; no item is current.
    void ClearItems();
    // The first item (matching) becomes current; none leaves the current item as it is.
    void SelectFirst();
    void SelectByKey(int key);
    void SelectByValue(intptr_t value);
    // A missing text on either side counts as equal.
    void SelectByText(const char* text);
    // One item on or back, without wrapping: 1 when it moved; 0 and no change without a
    // current item, when it is no longer listed, or at the end.
    int Next();
    int Previous();

    CPointerList* m_pItems;
    CChooseItem* m_pCurrentItem = nullptr;

private:
    CPointerList::Node* CurrentNode() const;
    void MakeArrow(int id, const char* sign, float left, float right);
    void NotifyChanged();
};
