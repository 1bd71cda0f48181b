/*
 * Makes tone sound files for tests by running the sox, oggenc and oggdec command-line tools
 * through the shell. Each call succeeds only when the tool exits with status 0, and its output and
 * errors are thrown away. A WAV tone is made by sox directly. An Ogg tone goes through a temporary
 * 16-bit WAV beside the target, which is removed whether or not the encoding worked.
 */
#include "SoundFiles.h"

#include <cstdio>

#include "tests/support/ToolRun.h"

namespace {

// For a 44100 Hz, 2-channel, 16-bit tone this gives "-r 44100 -c 2 -b 16".
std::string SoxToneArguments(const ToneFormat& tone) {
    return "-r " + std::to_string(tone.sampleRate) + " -c " + std::to_string(tone.channels) + " -b " +
           std::to_string(tone.bits);
}

std::string SoxSynth(const ToneFormat& tone) {
    // A slightly different pitch per channel, so swapped or mixed channels show.
    std::string synth = " synth " + std::to_string(tone.seconds);
    for (int channel = 0; channel < tone.channels; ++channel)
        synth += " sine " + std::to_string(tone.hertz * (1.0 + 0.5 * channel));
    return synth + " vol 0.5";
}

}  // namespace

bool RunTool(const std::string& command) {
    return ExitStatusOf(command + " >/dev/null 2>&1") == 0;
}

bool MakeToneWav(const std::string& path, const ToneFormat& tone) {
    // 8-bit WAV samples are unsigned and every other width is signed, so the encoding is chosen
    // from the bit count.
    const std::string encoding = tone.bits == 8 ? " -e unsigned-integer" : " -e signed-integer";
    // Repeatable: the dither is seeded the same on every run, so equal tones are equal files.
    return RunTool("sox -R -n " + SoxToneArguments(tone) + encoding + " -t wav " + Quoted(path) + SoxSynth(tone));
}

bool MakeToneOgg(const std::string& path, const ToneFormat& tone) {
    const std::string wavPath = path + ".source.wav";
    ToneFormat source = tone;
    // Whatever width the caller asked for, the encoder is given a 16-bit source.
    source.bits = 16;
    const bool made = MakeToneWav(wavPath, source) && RunTool("oggenc -Q -o " + Quoted(path) + " " + Quoted(wavPath));
    std::remove(wavPath.c_str());
    return made;
}

bool DecodeOggRaw(const std::string& oggPath, const std::string& rawPath) {
    // Raw output as 16-bit little-endian signed samples: -R is raw, -b 16 sets the width, -e 0
    // picks little-endian and -s 1 picks signed.
    return RunTool("oggdec -Q -R -b 16 -e 0 -s 1 -o " + Quoted(rawPath) + " " + Quoted(oggPath));
}
