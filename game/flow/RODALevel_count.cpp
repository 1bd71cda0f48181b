// Counting the experiment's elements by name: the placed ones, the kinds left on the level bar
// (each as many as its COUNT) and those the player holds.
#include <cstring>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"

namespace {

// Elements whose names hold this are arrows, which mark the board and are no part of the
// machine.
constexpr char kArrowName[] = "tmo_arrow";

}  // namespace

uint32_t RODALevel::CountElements(const M3DOMObject* list, const char* name, int substring) const {
    if (!list)
        return 0;
    uint32_t count = 0;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* element = static_cast<const M3DOMObject*>(node->m_data);
        const bool named = !name || (substring ? strstr(element->m_szName, name) != nullptr
                                               : strcmp(element->m_szName, name) == 0);
        if (named)
            count += static_cast<uint32_t>(element->m_nCount);
    }
    return count;
}

uint32_t RODALevel::CountElementsNamed(const char* name, int substring) const {
    uint32_t count = CountElements(m_pElements, name, substring) + CountElements(m_pLevelBar, name, substring);
    // Elements taken from the element bars are not the experiment's yet.
    if (m_pGame && m_pElements && m_pGame->m_pMOPickSource == m_pElements)
        count += CountElements(m_pGame->m_pMOSelection, name, substring);
    return count;
}

uint32_t RODALevel::CountPlayableElements() const {
    return CountElementsNamed(nullptr, 0) - CountElementsNamed(kArrowName, 1);
}

uint32_t RODALevel::UnusedElementsBonus() const {
    constexpr uint32_t kBonusPerElement = 50;
    return kBonusPerElement * CountElements(m_pLevelBar, nullptr, 0);
}
