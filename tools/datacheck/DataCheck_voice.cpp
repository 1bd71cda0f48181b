// The professor's clips: every folder the game plays them from is there and holds each clip its
// choice picks (where it counts the folder's ".ogg" files, at least one, numbered from 00 on
// without a gap), each an Ogg Vorbis stream of a few seconds at most.
#include <string>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundOgg.h"
#include "tools/datacheck/DataCheck_local.h"
#include "tools/voice/VoiceFolders.h"
#include "winapi/base/WinFile.h"

namespace {

// The folder's ".ogg" files as the game counts them: every match of its search.
int CountOggFiles(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "/*.ogg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 1;
    while (FindNextFileA(search, &found))
        ++count;
    FindClose(search);
    return count;
}

// "clip 00" or "clips 00 to NN": the first `count` clips.
std::string FirstClips(int count) {
    return count == 1 ? "clip 00" : "clips 00 to " + VoiceClipNumber(count - 1);
}

}  // namespace

void CRootCheck::CheckVoiceClips() {
    for (const CVoiceFolder& folder : m_lookups.voiceFolders) {
        const std::string path = VoiceFolderPath(folder);
        std::string found;
        if (m_names.Find(path, &found) == ENameMatch::kMissing) {
            m_problems.Add(path, "missing: the game plays the professor's " +
                                     (folder.reach > 0 ? FirstClips(folder.reach) : std::string("clips")) +
                                     " from it");
            continue;
        }
        if (!Present(path, path, true, EOpen::kExactName))
            continue;
        int count = folder.reach;
        std::string why = "the game picks " + FirstClips(count) + " of its folder";
        if (count == 0) {
            count = CountOggFiles(path);
            if (count == 0) {
                m_problems.Add(path, "holds no .ogg file: the game picks the professor's clip by their count");
                continue;
            }
            why = "its folder holds " + std::to_string(count) + (count == 1 ? " .ogg file" : " .ogg files") +
                  ", so the game picks " + FirstClips(count);
        }
        for (int number = 0; number < count; ++number) {
            const std::string clip = VoiceClipPath(folder, number);
            if (m_names.Find(clip, &found) == ENameMatch::kMissing) {
                m_problems.Add(clip, "missing: " + why);
                continue;
            }
            if (Present(clip, clip, true, EOpen::kExactName))
                CheckVoiceClip(clip);
        }
    }
}

void CRootCheck::CheckVoiceClip(const std::string& clip) {
    CSoundOgg sound;
    if (!sound.Open(clip.c_str(), 1)) {
        m_problems.Add(clip, "does not open as Ogg Vorbis: the game plays it on the professor's voice");
        return;
    }
    const int channels = sound.GetFormat() == CSound::kStereo16 || sound.GetFormat() == CSound::kStereo8 ? 2 : 1;
    const double seconds =
        static_cast<double>(sound.GetDataSize()) / (channels * (sound.GetBitsPerSample() / 8) * sound.GetSampleRate());
    sound.Close();
    std::string why;
    if (!VoiceClipLengthFits(seconds, &why))
        m_problems.Add(clip, why);
}
