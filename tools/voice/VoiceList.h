// The readable list of the professor's clips, one statement a line ("#" where a word would
// start begins a comment). The voice's settings come first, each once:
//   voice <language>[+<variant>]   eSpeak NG's voice and one of its variants; required
//   rate <words a minute>          80 to 450; 175 when absent
//   pitch <0 to 100>               the voice's base pitch; 50 when absent
//   range <0 to 100>               how far the pitch moves, 0 monotone; 50 when absent
// then one clip a line, its folder, its two-digit number and its text in double quotes:
//   level_start 03 "Splendid, a fine machine!"
#pragma once

#include <string>
#include <vector>

#include "tools/voice/VoiceFolders.h"

struct CVoiceSettings {
    std::string voice;
    int voiceLine = 0;  // for messages about the voice
    int rate = 175;
    int pitch = 50;
    int range = 50;
};

struct CVoiceClip {
    const CVoiceFolder* folder = nullptr;
    int number = 0;
    std::string text;  // printable ASCII, not blank
    int line = 0;
};

struct CVoiceList {
    CVoiceSettings settings;
    std::vector<CVoiceClip> clips;  // in the list's order
};

// false with the offending line (the last line for a missing voice) and a message when the
// text is not a well-formed list: an unknown statement or folder, a number that is not two
// digits or that the game's choice never reaches, a clip given twice, a gap in a folder whose
// clips the game counts, an empty text.
bool ParseVoiceList(const std::string& text, CVoiceList* list, int* line, std::string* error);

// The list's clip of that folder and number; null when there is none.
const CVoiceClip* FindVoiceClip(const CVoiceList& list, const CVoiceFolder& folder, int number);
