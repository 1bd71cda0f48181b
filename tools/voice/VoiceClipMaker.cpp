/*
 * Makes one voice clip: the whole list is parsed, the clip is found by folder and two-digit
 * number, its text is spoken, and too-quiet or overlong speech is refused before the peak is
 * scaled and the samples are encoded. *line is cleared after parsing, then set to the voice line
 * or the clip's line as each step may fail.
 */
#include "tools/voice/VoiceClipMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/sound/SoundEncoders.h"
#include "tools/sound/SoundRecipe.h"
#include "tools/voice/VoiceList.h"
#include "tools/voice/VoiceSpeaker.h"

namespace {

// Below a hundredth of full scale a clip is taken for silence.
constexpr int kSilentPeak = 327;

// Works in int so that the absolute value of -32768 fits.
int PeakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (const int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

// Example: peak 16384 gives gain 0.8 * 32767 / 16384 ≈ 1.6, which lifts that peak to 26214. The
// caller has already refused peaks below kSilentPeak, so peak is never zero.
void ScaleToPeak(int peak, std::vector<int16_t>* samples) {
    const double gain = kVoicePeak * 32767.0 / peak;
    for (int16_t& sample : *samples)
        sample = static_cast<int16_t>(std::lround(sample * gain));
}

}  // namespace

bool MakeVoiceClip(const std::string& listText, const std::string& folderName, const std::string& number,
                   std::vector<uint8_t>* file, int* line, std::string* error) {
    CVoiceList list;
    if (!ParseVoiceList(listText, &list, line, error))
        return false;
    *line = 0;
    const CVoiceFolder* folder = FindVoiceFolder(folderName);
    // Names such as "7" or "007" fail here, so std::stoi only ever sees two digits.
    const bool bTwoDigits = number.size() == 2 && number.find_first_not_of("0123456789") == std::string::npos;
    const CVoiceClip* clip = folder && bTwoDigits ? FindVoiceClip(list, *folder, std::stoi(number)) : nullptr;
    if (!clip) {
        *error = "the list holds no clip " + folderName + " " + number;
        return false;
    }
    CVoiceSpeaker speaker;
    if (!speaker.Start(list.settings, error)) {
        *line = list.settings.voiceLine;
        return false;
    }
    *line = clip->line;
    if (speaker.SampleRate() != kSoundRate) {
        *error = "eSpeak NG speaks at " + std::to_string(speaker.SampleRate()) + " samples a second, the clips take " +
                 std::to_string(kSoundRate);
        return false;
    }
    std::vector<int16_t> samples;
    if (!speaker.Speak(clip->text, &samples, error))
        return false;
    const int peak = PeakOf(samples);
    if (peak < kSilentPeak) {
        *error = "the text speaks nothing";
        return false;
    }
    if (!VoiceClipLengthFits(static_cast<double>(samples.size()) / kSoundRate, error))
        return false;
    ScaleToPeak(peak, &samples);
    return EncodeOggVorbis(samples, 1, kSoundRate, file);
}
