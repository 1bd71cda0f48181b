// The professor's clip lists from anywhere, through the voice tool's parser only (speaking
// needs eSpeak NG and a process a clip): refused with a line inside the text and a message, or
// a list whose voice and settings keep their ranges and whose clips are each in a folder the
// game plays, within its reach, given once, of a printable text, and numbered without a gap
// where the game counts them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/voice/VoiceList.h"

namespace {

void Check(bool holds) {
    if (!holds)
        abort();
}

void CheckClip(const CVoiceList& list, const CVoiceClip& clip, int lines) {
    Check(clip.folder && FindVoiceFolder(clip.folder->name) == clip.folder);
    Check(clip.number >= 0 && clip.number <= 99 && (clip.folder->reach == 0 || clip.number < clip.folder->reach));
    Check(FindVoiceClip(list, *clip.folder, clip.number) == &clip);
    Check(clip.text.find_first_not_of(' ') != std::string::npos);
    Check(std::all_of(clip.text.begin(), clip.text.end(), [](char c) { return c >= ' ' && c <= '~'; }));
    Check(clip.line > list.settings.voiceLine && clip.line <= lines);
    if (clip.folder->reach == 0) {
        for (int number = 0; number < clip.number; ++number)
            Check(FindVoiceClip(list, *clip.folder, number) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    CVoiceList list;
    int line = -1;
    std::string error;
    if (!ParseVoiceList(text, &list, &line, &error)) {
        Check(!error.empty() && line >= 0 && line <= lines);
        return 0;
    }
    const CVoiceSettings& settings = list.settings;
    Check(!settings.voice.empty() && settings.voiceLine >= 1 && settings.voiceLine <= lines);
    Check(settings.rate >= 80 && settings.rate <= 450 && settings.pitch >= 0 && settings.pitch <= 100 &&
          settings.range >= 0 && settings.range <= 100);
    for (const CVoiceClip& clip : list.clips)
        CheckClip(list, clip, lines);
    return 0;
}
