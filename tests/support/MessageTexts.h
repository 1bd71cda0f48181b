// The texts an on-screen message list holds, oldest first, for the tests that read what the
// game said.
#pragma once

#include <string>
#include <vector>

#include "game/ui/MessageList.h"

inline std::vector<std::string> MessageTexts(const CMessageList* list) {
    std::vector<std::string> texts;
    for (const CPointerList::Node* node = list ? list->m_Messages.m_pHead : nullptr; node; node = node->m_pNext)
        texts.emplace_back(static_cast<const CMessage*>(node->m_data)->m_sText.GetText());
    return texts;
}
