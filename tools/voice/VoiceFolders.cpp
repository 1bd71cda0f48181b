#include "tools/voice/VoiceFolders.h"

#include <cstdio>
#include <iterator>

namespace {

// Each reach is the choice's: the start comment's nine cases of the element mix, rand() % 8
// and % 6 at a start and a stop, one clip per certificate, the menu's draws below 6 of 10,
// and the idle comment's time % 10. The result comments count their folder's clips.
const CVoiceFolder kVoiceFolders[] = {
    {"level_start", 9}, {"simulation_start", 8}, {"simulation_stop", 6}, {"result_00", 0},
    {"result_01", 0},   {"result_02", 0},        {"result_03", 0},       {"result_04", 0},
    {"advancement", 4}, {"menu", 6},             {"idle", 10},
};

}  // namespace

std::span<const CVoiceFolder> VoiceFolders() {
    return kVoiceFolders;
}

const CVoiceFolder* FindVoiceFolder(const std::string& name) {
    for (const CVoiceFolder& folder : kVoiceFolders) {
        if (name == folder.name)
            return &folder;
    }
    return nullptr;
}

std::string VoiceFolderNames() {
    std::string names;
    for (size_t i = 0; i < std::size(kVoiceFolders); ++i) {
        if (i > 0)
            names += i + 1 == std::size(kVoiceFolders) ? " and " : ", ";
        names += kVoiceFolders[i].name;
    }
    return names;
}

std::string VoiceFolderPath(const CVoiceFolder& folder) {
    return std::string(kVoiceClipRoot) + "/" + folder.name;
}

std::string VoiceClipPath(const CVoiceFolder& folder, int number) {
    return VoiceFolderPath(folder) + "/" + VoiceClipNumber(number) + ".ogg";
}

std::string VoiceClipNumber(int number) {
    char digits[16];
    snprintf(digits, sizeof digits, "%02d", number);
    return digits;
}

bool VoiceClipLengthFits(double seconds, std::string* why) {
    if (seconds <= 0.0) {
        *why = "the clip holds no sound";
        return false;
    }
    if (seconds <= kMaxVoiceClipSeconds)
        return true;
    char text[128];
    snprintf(text, sizeof text, "the clip lasts %.2f seconds; a comment lasts at most %g", seconds,
             kMaxVoiceClipSeconds);
    *why = text;
    return false;
}
