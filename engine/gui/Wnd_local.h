// What the window's sources share: the typed view of a node of a child list.
#pragma once

#include "engine/core/PointerList.h"

class CWnd;

inline CWnd* WindowOf(const CPointerList::Node* node) {
    return static_cast<CWnd*>(node->m_data);
}
