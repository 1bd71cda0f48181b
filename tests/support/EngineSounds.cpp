/*
 * Opens a sound file through one of the engine's readers and keeps its rate, bit depth and channel
 * count. It turns the data into 16-bit samples: 8-bit bytes are recentred on zero and widened, and
 * other data is taken as little-endian pairs. A reader that refuses the file leaves every field
 * zero and the samples empty.
 */
#include "tests/support/EngineSounds.h"

#include <algorithm>
#include <cstdlib>

#include "engine/sound/SoundOgg.h"
#include "engine/sound/SoundWave.h"

namespace {

CEngineSound ReadWith(CSound* sound, const std::string& path) {
    CEngineSound read;
    if (!sound->Open(path.c_str(), 1))
        return read;
    const int format = sound->GetFormat();
    read.rate = sound->GetSampleRate();
    read.bits = sound->GetBitsPerSample();
    read.channels = format == CSound::kStereo8 || format == CSound::kStereo16 ? 2 : 1;
    std::vector<unsigned char> bytes(static_cast<size_t>(sound->GetDataSize()));
    // The buffer is cut to the count Read returns, so a shorter read leaves no trailing zeros.
    bytes.resize(static_cast<size_t>(sound->Read(bytes.data(), 0, -1)));
    // Unsigned 8-bit widened: byte 0 gives -32768, 128 gives 0, 255 gives 32512.
    if (read.bits == 8) {
        for (const unsigned char byte : bytes)
            read.samples.push_back(static_cast<int16_t>((byte - 128) * 256));
    } else {
        read.samples = LittleEndianSamples(bytes);
    }
    sound->Close();
    return read;
}

}  // namespace

CEngineSound ReadWithSoundWave(const std::string& path) {
    CSoundWave wave;
    return ReadWith(&wave, path);
}

CEngineSound ReadWithSoundOgg(const std::string& path) {
    CSoundOgg ogg;
    return ReadWith(&ogg, path);
}

std::vector<int16_t> LittleEndianSamples(const std::vector<unsigned char>& bytes) {
    // An odd trailing byte is dropped; bytes 0x34 0x12 give 0x1234.
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

int Peak(const std::vector<int16_t>& samples) {
    // abs works on int, so -32768 gives 32768; an empty list gives 0.
    int peak = 0;
    for (const int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}
