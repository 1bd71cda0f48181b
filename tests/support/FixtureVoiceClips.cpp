/*
 * Writes a short tone clip into every voice folder of a game root. The tone is made once per run
 * in a temporary directory, and its bytes are kept for every later call. An empty set of bytes
 * means the tone could not be made, and the caller gets the reason through `error`. For each
 * folder, the directory is created first and then each clip number in its range is written.
 */
#include "tests/support/FixtureVoiceClips.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "tests/support/GameRoot.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"
#include "tools/voice/VoiceFolders.h"

namespace {

// The tone, made once a run.
const std::vector<unsigned char>& ClipBytes() {
    // This runs once per process. When the tone cannot be made, the empty vector is cached, so
    // later calls fail at once without running the tools again.
    static const std::vector<unsigned char> bytes = [] {
        TempDir dir;
        ToneFormat tone;
        tone.seconds = 0.2;
        return MakeToneOgg(dir.File("clip.ogg"), tone) ? ReadBytes(dir.File("clip.ogg"))
                                                       : std::vector<unsigned char>();
    }();
    return bytes;
}

}  // namespace

bool WriteFixtureVoiceClips(const GameRoot& root, std::string* error) {
    const std::vector<unsigned char>& clip = ClipBytes();
    if (clip.empty()) {
        *error = "sox and oggenc made no clip";
        return false;
    }
    for (const CVoiceFolder& folder : VoiceFolders()) {
        std::error_code failure;
        std::filesystem::create_directories(root.File(VoiceFolderPath(folder)), failure);
        if (failure) {
            *error = VoiceFolderPath(folder) + ": " + failure.message();
            return false;
        }
        // A folder's reach sets how many clips it gets: reach 3 writes clips 0, 1 and 2, and a
        // reach of 0 or less still writes clip 0.
        for (int number = 0; number < (folder.reach > 0 ? folder.reach : 1); ++number)
            WriteBytes(root.File(VoiceClipPath(folder, number)), clip.data(), clip.size());
    }
    return true;
}
