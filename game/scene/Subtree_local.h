// Whether a node of the object model lies in the subtree below another, itself included.
#pragma once

#include "game/scene/3DOMObject.h"

inline bool IsInSubtree(const M3DOMObject* mo, const M3DOMObject* top) {
    for (; mo; mo = mo->m_pParent) {
        if (mo == top)
            return true;
    }
    return false;
}
