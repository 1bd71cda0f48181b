// The texts of a list box's items, in list order: what the player reads in the list.
// Header-only, like GameFrames.h.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/ListBox.h"

inline std::vector<std::string> ListTexts(const CListBox& list) {
    std::vector<std::string> texts;
    for (const CItemList::Node* node = list.m_pItems->m_pHead; node; node = node->m_pNext)
        texts.emplace_back(node->m_data->m_sText.GetText());
    return texts;
}
