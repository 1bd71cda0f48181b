/*
 * Shortcuts for adding player messages to the game's message list.
 */
#include "game/flow/ControllerMessages.h"

#include "engine/core/DynString.h"
#include "game/flow/RODAGame.h"
#include "game/ui/MessageList.h"

void Show(CMessageList* messages, const char* text, int noRepeat) {
    if (messages)
        messages->Add(text, noRepeat);
}

void ShowNamed(const RODAGame& game, const char* name, const char* key) {
    CDynString message;
    // Example: a name of Lamp gives 'Lamp' followed by the key's text.
    message.Format("'%s' %s", name, TextOf(game.m_StringTable, key));
    Show(game.m_pMessageList, message.GetText());
}
