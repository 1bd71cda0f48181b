// The folders under "data/sounds/" the game plays the professor's comments from, each clip
// named by its two-digit number ("level_start/03.ogg"), with how far the game's choice of a
// clip reaches in each.
#pragma once

#include <span>
#include <string>

// Where the folders lie, relative to the game root.
inline constexpr char kVoiceClipRoot[] = "data/sounds";
// A comment is a short sentence; a longer clip keeps the professor on screen too long.
inline constexpr double kMaxVoiceClipSeconds = 8.0;

struct CVoiceFolder {
    const char* name;
    // The game picks clips 00 to reach - 1. 0: it picks among the folder's ".ogg" files by
    // their count, so the folder holds at least one clip, numbered from 00 on without a gap.
    int reach;
};

std::span<const CVoiceFolder> VoiceFolders();
// Null for a name that is none of the folders.
const CVoiceFolder* FindVoiceFolder(const std::string& name);
// The folder's names joined for a message: "level_start, ..., menu and idle".
std::string VoiceFolderNames();
// "data/sounds/<folder>" and "data/sounds/<folder>/<NN>.ogg", as the game spells them.
std::string VoiceFolderPath(const CVoiceFolder& folder);
std::string VoiceClipPath(const CVoiceFolder& folder, int number);
// "NN", the number as the clip's file is named.
std::string VoiceClipNumber(int number);
// Whether a clip of that length suits a comment: from above 0 to kMaxVoiceClipSeconds; false
// with why not.
bool VoiceClipLengthFits(double seconds, std::string* why);
