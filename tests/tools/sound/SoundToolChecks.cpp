/*
 * Runs make_sound and the sox tools that the sound tests check it with, and measures decoded
 * samples. Soxi and SoxSamples call sox through the shell. Each writes a temporary file named from
 * the sound's path beside it, then reads and deletes it. OggdecSampleCount does the same through
 * DecodeOggRaw. LongestFullScaleRun and LargestStep only look at samples already in memory, so
 * they suit any decoder's output.
 */
#include "tests/tools/sound/SoundToolChecks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

int MakeSound(const std::string& recipe, const std::string& out, const std::string& messages) {
    return RunRecipeTool(MAKE_SOUND, recipe, out, messages);
}

std::string Soxi(const std::string& path) {
    std::string answer;
    // soxi is asked one option at a time, so the answer lists rate, channels, bits and sample
    // count, in that order, joined by single blanks.
    for (const char* option : {"-r", "-c", "-b", "-s"}) {
        const std::string out = path + ".soxi";
        if (std::system(
                ("soxi " + std::string(option) + " " + Quoted(path) + " >" + Quoted(out) + " 2>/dev/null").c_str()) !=
            0)
            return "soxi failed";
        std::string value = ReadText(out);
        std::remove(out.c_str());
        // Drops the newlines soxi prints. If the output is nothing but newlines, find_last_not_of
        // gives npos, and npos + 1 wraps to 0, which empties the value.
        value.erase(value.find_last_not_of("\n") + 1);
        answer += (answer.empty() ? "" : " ") + value;
    }
    return answer;
}

std::vector<int16_t> SoxSamples(const std::string& path) {
    const std::string raw = path + ".raw";
    if (!RunTool("sox " + Quoted(path) + " -t raw -e signed-integer -b 16 -L " + Quoted(raw)))
        return {};
    const std::vector<unsigned char> bytes = ReadBytes(raw);
    std::remove(raw.c_str());
    return LittleEndianSamples(bytes);
}

long OggdecSampleCount(const std::string& path) {
    const std::string raw = path + ".oggdec";
    if (!DecodeOggRaw(path, raw))
        return -1;
    // There are two bytes to a 16-bit sample, so the division drops an odd trailing byte.
    const long count = static_cast<long>(ReadBytes(raw).size() / 2);
    std::remove(raw.c_str());
    return count;
}

size_t LongestFullScaleRun(const std::vector<int16_t>& samples) {
    size_t longest = 0;
    size_t run = 0;
    for (const int16_t sample : samples) {
        run = sample == 32767 || sample == -32768 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

int LargestStep(const std::vector<int16_t>& samples) {
    int largest = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}
