// What the engine's own sound readers make of a file, for tests of the tools that write
// sounds: its format and its samples as 16-bit, with their peak.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an engine reader makes of a file: 0s when it refuses it.
struct CEngineSound {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // interleaved, 8-bit ones widened as sox widens them
};
CEngineSound ReadWithSoundWave(const std::string& path);
CEngineSound ReadWithSoundOgg(const std::string& path);

// The samples' little-endian 16-bit values.
std::vector<int16_t> LittleEndianSamples(const std::vector<unsigned char>& bytes);
int Peak(const std::vector<int16_t>& samples);
