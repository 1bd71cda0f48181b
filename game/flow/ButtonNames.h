// How the flow tells the board's, the context menu's and the start menu's buttons apart: by the
// names of the nodes the pointer is over.
#pragma once

#include "engine/core/StrHelpers.h"

// The node is the button of that name; no node name is none.
inline bool IsButtonName(const char* name, const char* button) {
    return StrEqualPrefix(name, button) != 0;
}

// Every context button's node name holds this.
inline constexpr char kContextButtonMark[] = "mo_button_context_";
