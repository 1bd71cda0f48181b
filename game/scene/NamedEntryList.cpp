/*
 * Owns the entries it lists: Add allocates an entry on the heap and appends it, Find scans the
 * list in order, and Clear, also run by the destructor, deletes every entry before emptying the
 * list.
 */
#include "game/scene/NamedEntryList.h"

#include <cstring>

CNamedEntryList::~CNamedEntryList() {
    Clear();
}

CNamedEntry* CNamedEntryList::Add(const char* name, uint32_t id, uint32_t value) {
    if (!name)
        return nullptr;
    auto* entry = new CNamedEntry{};
    strncpy(entry->m_szName, name, sizeof entry->m_szName - 1);
    entry->m_szName[sizeof entry->m_szName - 1] = '\0';
    // Only the low byte is kept, so an id of 0x1FE is stored as 0xFE.
    entry->m_nID = static_cast<uint8_t>(id & 0xFF);
    entry->m_nValue = value;
    m_pList->Append(entry);
    return entry;
}

CNamedEntry* CNamedEntryList::Find(const char* text) const {
    if (!text)
        return nullptr;
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        auto* entry = static_cast<CNamedEntry*>(node->m_data);
        // The match is by containment, so an entry named "rope" is found for the text "rope_end".
        if (strstr(text, entry->m_szName))
            return entry;
    }
    return nullptr;
}

void CNamedEntryList::Clear() {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        delete static_cast<CNamedEntry*>(node->m_data);
    m_pList->RemoveAll();
}
