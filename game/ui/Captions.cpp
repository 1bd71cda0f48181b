/*
 * Maps a window's Name or a message key to the text shown. CaptionOf scans the controller's string
 * table for an exact key match, TextOf uses the table's own lookup, and both fall back to the key
 * itself.
 */
#include "game/ui/Captions.h"

#include <cstring>

#include "game/app/Game.h"
#include "game/files/StringTable.h"
#include "game/flow/RODAGame.h"

const char* CaptionOf(const CStringTable* table, const char* name) {
    // A null name gives an empty string, never null.
    if (!name)
        return "";
    if (!table)
        return name;
    for (const CPointerList::Node* node = table->GetEntries().m_pHead; node; node = node->m_pNext) {
        const auto* entry = static_cast<const CStringEntry*>(node->m_data);
        if (strcmp(entry->m_szKey, name) == 0)
            return entry->m_pText;
    }
    return name;
}

const char* CaptionOf(const CBaseGame* game, const char* name) {
    const auto* application = dynamic_cast<const CGame*>(game);
    const RODAGame* controller = application ? application->m_pController : nullptr;
    return CaptionOf(controller ? &controller->m_StringTable : nullptr, name);
}

const char* TextOf(const CStringTable& table, const char* key) {
    const char* text = table.GetString(key);
    return text ? text : key;
}
