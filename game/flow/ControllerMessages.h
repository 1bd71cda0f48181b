// The controller's messages to the player: string-table texts by key (the interface's
// TextOf), added to its on-screen message list. Every file of the controller and the
// experiment says things through these.
#pragma once

#include "game/ui/Captions.h"

class CMessageList;
class RODAGame;

// Adds the text to the list, not again when noRepeat is set and it is the newest; nothing
// without a list.
void Show(CMessageList* messages, const char* text, int noRepeat = 0);
// "'name' text of key".
void ShowNamed(const RODAGame& game, const char* name, const char* key);
