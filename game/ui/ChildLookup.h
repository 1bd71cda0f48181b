// A dialog's child by its ID, as the class the caller expects. Dialog scripts are data: a
// child that is missing or of another class is none, and the dialog leaves it alone.
#pragma once

#include "engine/gui/Wnd.h"

template <class T>
T* ChildOf(const CWnd* dialog, int id) {
    return dialog ? dynamic_cast<T*>(dialog->GetChildByID(id)) : nullptr;
}
