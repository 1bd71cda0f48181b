// The texts the interface shows for string-table keys. A window's Name (a dialog's caption, a
// label) is answered only by the entry whose key equals it, so that a Name holding a shorter
// key (a folder "Cancelled", a path "../Notes/") shows as it is; a message keeps the table's
// own lookup. A key without an answer stands for itself.
#pragma once

class CBaseGame;
class CStringTable;

// The text of the entry whose key equals the name, else the name; the name too without a
// table, or without the game's controller.
const char* CaptionOf(const CStringTable* table, const char* name);
const char* CaptionOf(const CBaseGame* game, const char* name);
// The table's answer to a message key (the first entry whose key lies inside it), else the key.
const char* TextOf(const CStringTable& table, const char* key);
