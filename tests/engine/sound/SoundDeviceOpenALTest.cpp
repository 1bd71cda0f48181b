/*
 * Drives CSoundDeviceOpenAL on OpenAL Soft: opening and releasing, with the mixer thread each open
 * device runs; the bounds of the sixteen voices; whole uploads versus streams of two queued chunks
 * that Update refills; looping streams that rewind; and how pitch, gain and pan reach each source.
 * CRecordingSound stands in for a decoder. It makes up its bytes and logs every Read and Rewind,
 * so tests compare the exact requests the device makes. The fixture opens at a low rate and bit
 * depth to keep chunks small, and PumpUntil calls Update the way a frame loop would. A last test
 * checks that the sound classes can be created by name.
 */
#include "engine/sound/SoundDeviceOpenAL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogFile.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundClasses.h"
#include "engine/sound/SoundDeviceOpenALTestHooks.h"
#include "engine/sound/SoundHandler.h"
#include "engine/sound/SoundOgg.h"
#include "engine/sound/SoundWave.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

namespace sound_device_open_al_test {

namespace {

// The device mixes at a low rate with 8-bit chunks, so a streamed chunk is 64000 bytes: a
// sixth of a second of the fast stereo sounds below, which keeps streaming tests short.
constexpr int kDeviceRate = 8000;
constexpr int kDeviceBits = 8;
// (8 / 4) × 8000 × 4 = 64000. This is the formula whose results
// StreamChunksFollowTheDeviceRateAndBits lists for other rates, for example 2 × 11025 × 4 = 88200.
constexpr int kChunk = (kDeviceBits / 4) * kDeviceRate * 4;
// Stereo 16-bit at 96000 Hz is 384000 bytes a second.
constexpr int kStreamRate = 96000;

// A sound that makes up its bytes (never silence) and records what the device asks of it.
class CRecordingSound : public CSound {
public:
    // One request made by the device: a read of size bytes at position, or a rewind, which carries
    // zeros. The defaulted == lets whole call lists be compared.
    struct Call {
        bool rewind;
        int position;
        int size;
        bool operator==(const Call&) const = default;
    };
    static Call ReadAt(int position, int size) { return {false, position, size}; }
    static Call RewindCall() { return {true, 0, 0}; }

    CRecordingSound(int format, int rate, int dataSize) : m_format(format), m_rate(rate), m_dataSize(dataSize) {}

    int Open(const char*, int) override { return 1; }
    void Close() override {}
    int GetBitsPerSample() override { return m_format == kMono8 || m_format == kStereo8 ? 8 : 16; }
    int GetSampleRate() override { return m_rate; }
    int GetFileSize() override { return m_dataSize; }
    int GetDataSize() override { return m_dataSize; }
    int GetFormat() override { return m_format; }
    // Records the request as asked, even past the end. It then delivers min(size, dataSize −
    // position), never below 0. For example, with 4.5 chunks of data, a read of one chunk at 4 ×
    // kChunk delivers half a chunk, and a read at 4.5 × kChunk delivers 0.
    int Read(void* destination, int position, int size) override {
        Record({false, position, size});
        const int delivered = std::max(0, std::min(size, m_dataSize - position));
        memset(destination, kPattern, static_cast<size_t>(delivered));
        return delivered;
    }
    // Only recorded; Read is always told its position, so there is no read position here to reset.
    void Rewind() override { Record(RewindCall()); }

    const std::vector<Call>& Calls() const { return m_calls; }
    int ReadCount() const {
        return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [](const Call& c) { return !c.rewind; }));
    }
    int RewindCount() const { return static_cast<int>(m_calls.size()) - ReadCount(); }

    // Non-zero, so delivered bytes can be told apart from the zero padding the device adds.
    static constexpr uint8_t kPattern = 0x5a;

private:
    void Record(const Call& call) {
        // A device stuck reading must end the test, not hang it.
        if (m_calls.size() > 10000)
            throw std::runtime_error("the device keeps asking for data");
        m_calls.push_back(call);
    }

    int m_format;
    int m_rate;
    int m_dataSize;
    std::vector<Call> m_calls;
};

// Every open OpenAL Soft device mixes on a thread of its own.
size_t ThreadCount() {
    // Each entry under /proc/self/task is one thread of this process, so this check is specific to
    // Linux.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// A joined thread can linger in the task list for a moment, so this waits a while for the
// count to come down to at most `limit`, and gives the last count seen.
size_t ThreadCountSettledTo(size_t limit) {
    // Polls every 5 ms for up to 5 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    size_t count = ThreadCount();
    while (count > limit && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = ThreadCount();
    }
    return count;
}

class SoundDeviceOpenALTest : public ::testing::Test {
protected:
    // Opens at the low rate and bit depth that give the 64000-byte kChunk.
    void SetUp() override { ASSERT_EQ(m_device.Init(0, nullptr, 0, 2, kDeviceRate, kDeviceBits, nullptr), 1); }

    // No bounds check: callers pass voices 0 to 15 only.
    ALuint Source(int voice) const { return m_device.m_Voices[static_cast<size_t>(voice)].nSource; }

    // -1 shows up if OpenAL wrote nothing.
    ALint SourceInt(int voice, ALenum parameter) const {
        ALint value = -1;
        alGetSourcei(Source(voice), parameter, &value);
        return value;
    }

    // Calls Update as the game's frame loop does until `done` holds; false when a generous
    // time runs out first. `serviced` counts the Updates that refilled something.
    template <typename Done>
    bool PumpUntil(Done done, int* serviced = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Update reports 1 when it refilled something and 0 when it did not. Any other value
            // fails the test, and the sum of the 1s is what serviced counts.
            const int result = m_device.Update();
            EXPECT_TRUE(result == 0 || result == 1) << result;
            if (serviced)
                *serviced += result;
            // The pause gives the mixer thread time to use up the queued buffers.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool PumpUntilStopped(int voice, int* serviced = nullptr) {
        return PumpUntil([&] { return !m_device.IsPlaying(voice); }, serviced);
    }

    CSoundDeviceOpenAL m_device;
};

TEST_F(SoundDeviceOpenALTest, InitOpensTheDefaultDeviceAtTheRequestedRateWithSixteenVoices) {
    TempDir dir;
    const std::string logPath = dir.File("sound.log");
    CLogFile log(logPath.c_str());
    // Taken with the fixture's device open.
    const size_t threadsWithOneDevice = ThreadCount();
    ASSERT_EQ(m_device.Init(0, nullptr, 0, 2, 22050, 16, &log), 1);
    // Init released the device of the fixture's Init first.
    EXPECT_EQ(ThreadCountSettledTo(threadsWithOneDevice), threadsWithOneDevice);
    // A successful Init logs these two lines.
    EXPECT_EQ(ReadText(logPath), "creating SoundDevice...\nSoundDevice ok\n");

    ALCint frequency = 0;
    alcGetIntegerv(m_device.m_pDevice, ALC_FREQUENCY, 1, &frequency);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(alcGetCurrentContext(), m_device.m_pContext);
    // A fresh device starts its scratch buffer at kInitialScratch bytes.
    EXPECT_EQ(m_device.m_Scratch.size(), CSoundDeviceOpenAL::kInitialScratch);

    ASSERT_EQ(m_device.m_Voices.size(), 16u);
    std::vector<ALuint> buffers;
    std::vector<ALuint> sources;
    for (const CSoundDeviceOpenAL::Voice& voice : m_device.m_Voices) {
        EXPECT_EQ(voice.pSound, nullptr);
        EXPECT_EQ(alIsSource(voice.nSource), AL_TRUE);
        EXPECT_EQ(alIsBuffer(voice.nBuffer1), AL_TRUE);
        EXPECT_EQ(alIsBuffer(voice.nBuffer2), AL_TRUE);
        buffers.insert(buffers.end(), {voice.nBuffer1, voice.nBuffer2});
        sources.push_back(voice.nSource);
    }
    // After sorting, unique finds no repeat, so all 32 buffer names and all 16 source names are
    // distinct.
    std::sort(buffers.begin(), buffers.end());
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(std::unique(buffers.begin(), buffers.end()), buffers.end());
    EXPECT_EQ(std::unique(sources.begin(), sources.end()), sources.end());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    // A second Init starts over from a released device.
    ASSERT_EQ(m_device.Init(0, nullptr, 0, 2, 11025, 8, &log), 1);
    EXPECT_EQ(ReadText(logPath), "creating SoundDevice...\nSoundDevice ok\ncreating SoundDevice...\nSoundDevice ok\n");
    alcGetIntegerv(m_device.m_pDevice, ALC_FREQUENCY, 1, &frequency);
    EXPECT_EQ(frequency, 11025);
    EXPECT_EQ(m_device.m_Voices.size(), 16u);
    EXPECT_EQ(ThreadCountSettledTo(threadsWithOneDevice), threadsWithOneDevice);
    m_device.Release();
    // After Release, the count drops below the one with a device open: its mixer thread is gone.
    EXPECT_LT(ThreadCountSettledTo(threadsWithOneDevice - 1), threadsWithOneDevice);
}

TEST_F(SoundDeviceOpenALTest, ReleasedDeviceHasNoVoicesLeft) {
    CRecordingSound sound(CSound::kMono16, 22050, 1000);
    // Voice 0 is holding a looping sound when the device is released.
    ASSERT_EQ(m_device.Play(0, &sound, 1, 0), 0);
    m_device.Release();
    EXPECT_EQ(m_device.m_pContext, nullptr);
    EXPECT_EQ(m_device.m_pDevice, nullptr);
    EXPECT_EQ(m_device.Play(CSoundDevice::kAnyVoice, &sound, 0, 0), -1);
    EXPECT_EQ(m_device.IsPlaying(0), 0);
    EXPECT_EQ(m_device.Update(), 0);
    // A second Release on a device already released is allowed.
    m_device.Release();
}

// Test programs that start a game in every test keep a released device's context for the next
// device: one at the same rate takes it, with voices made afresh; one at another rate opens its
// own and closes the kept one; clearing the switch closes what is kept.
TEST_F(SoundDeviceOpenALTest, AKeptContextServesTheNextDeviceAtItsRateWithFreshVoices) {
    // Turns the switch on for this test and off again when the scope ends, even if an ASSERT
    // returns early.
    struct Keeping {
        Keeping() { KeepSoundContextsBetweenDevices(true); }
        ~Keeping() { KeepSoundContextsBetweenDevices(false); }
    } keeping;
    CRecordingSound sound(CSound::kMono16, 22050, 1000);
    ASSERT_EQ(m_device.Play(0, &sound, 1, 0), 0);
    // Kept so the next device's handles can be compared with them.
    ALCdevice* const keptDevice = m_device.m_pDevice;
    ALCcontext* const keptContext = m_device.m_pContext;
    m_device.Release();
    EXPECT_EQ(m_device.m_pDevice, nullptr);
    EXPECT_EQ(m_device.m_pContext, nullptr);

    CSoundDeviceOpenAL next;
    ASSERT_EQ(next.Init(0, nullptr, 0, 2, kDeviceRate, kDeviceBits, nullptr), 1);
    // A device at the same rate gets the very handles that were kept.
    EXPECT_EQ(next.m_pDevice, keptDevice);
    EXPECT_EQ(next.m_pContext, keptContext);
    EXPECT_EQ(alcGetCurrentContext(), keptContext);
    ASSERT_EQ(next.m_Voices.size(), 16u);
    // The voices are made afresh: none holds a sound or plays, and each has a live source.
    for (int voice = 0; voice < 16; ++voice) {
        EXPECT_EQ(next.GetVoiceSound(voice), nullptr) << voice;
        EXPECT_EQ(next.IsPlaying(voice), 0) << voice;
        EXPECT_EQ(alIsSource(next.m_Voices[static_cast<size_t>(voice)].nSource), AL_TRUE) << voice;
    }
    ASSERT_EQ(next.Play(0, &sound, 1, 0), 0);
    EXPECT_EQ(next.IsPlaying(0), 1);
    next.Release();

    CSoundDeviceOpenAL other;
    // A different rate, 22050 Hz, so this device must not reuse the kept 8000 Hz context.
    ASSERT_EQ(other.Init(0, nullptr, 0, 2, 22050, 16, nullptr), 1);
    ALCint frequency = 0;
    alcGetIntegerv(other.m_pDevice, ALC_FREQUENCY, 1, &frequency);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    other.Release();

    // Counted while a released context is still kept.
    const size_t threadsWithTheKeptDevice = ThreadCount();
    KeepSoundContextsBetweenDevices(false);
    // Clearing the switch closes the kept device, so its mixer thread goes away.
    EXPECT_LT(ThreadCountSettledTo(threadsWithTheKeptDevice - 1), threadsWithTheKeptDevice);
}

// Each voice operation, with what it gives for a voice index outside 0..15 and for a voice
// that holds no sound yet.
struct VoiceCall {
    const char* name;
    int (*call)(CSoundDeviceOpenAL& device, int voice, CSound* sound);
    int outside;
    int empty;
};

// Of these calls, only Pause and Resume report 1 on a voice that holds no sound; all the others
// report 0.
const VoiceCall kVoiceCalls[] = {
    {"Stop", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.Stop(v, 1); }, 0, 0},
    {"Pause", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.Pause(v); }, 0, 1},
    {"Resume", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.Resume(v); }, 0, 1},
    {"SetFrequency", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.SetFrequency(v, 11025); }, 0, 0},
    {"SetPan", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.SetPan(v, 5000); }, 0, 0},
    {"SetVolume", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.SetVolume(v, -5000); }, 0, 0},
    {"IsPlaying", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.IsPlaying(v); }, 0, 0},
    {"IsStreaming", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.IsStreaming(v); }, 0, 0},
    {"GetVoiceSound", [](CSoundDeviceOpenAL& d, int v, CSound*) { return d.GetVoiceSound(v) ? 1 : 0; }, 0, 0},
};

TEST_F(SoundDeviceOpenALTest, VoiceOperationsRefuseVoicesOutsideTheSixteen) {
    CRecordingSound playing(CSound::kMono16, 22050, 1000);
    // Voice 0 plays throughout, so the refusals below are shown to leave it alone.
    ASSERT_EQ(m_device.Play(0, &playing, 1, 0), 0);
    // The sentinels count as outside here: the voice operations take only indexes 0 to 15.
    const int outside[] = {-1, CSoundDevice::kAnyVoice, CSoundDevice::kRestartAll, 16, 1000, INT_MIN, INT_MAX};
    for (const VoiceCall& row : kVoiceCalls) {
        for (int voice : outside) {
            SCOPED_TRACE(std::string(row.name) + " on voice " + std::to_string(voice));
            EXPECT_EQ(row.call(m_device, voice, &playing), row.outside);
        }
    }
    CRecordingSound sound(CSound::kMono16, 22050, 1000);
    // Play is refused for an index outside the range before anything is read; the sentinels are
    // left out of this list because Play does accept them.
    for (int voice : {-1, 16, 1000, INT_MIN})
        EXPECT_EQ(m_device.Play(voice, &sound, 0, 0), -1) << voice;
    EXPECT_EQ(sound.ReadCount(), 0);
    EXPECT_EQ(m_device.IsPlaying(0), 1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundDeviceOpenALTest, VoiceWithoutASoundHasNothingToChange) {
    for (const VoiceCall& row : kVoiceCalls) {
        SCOPED_TRACE(row.name);
        // Voice 5 has never been played.
        EXPECT_EQ(row.call(m_device, 5, nullptr), row.empty);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundDeviceOpenALTest, NoSoundAndUnheldSounds) {
    for (int voice : std::initializer_list<int>{0, CSoundDevice::kAnyVoice, CSoundDevice::kRestartAll, 16})
        EXPECT_EQ(m_device.Play(voice, nullptr, 0, 0), -1) << voice;
    // With a null sound, StopSound reports 0, while it reports 1 for a sound that no voice holds.
    EXPECT_EQ(m_device.StopSound(nullptr, 0), 0);
    EXPECT_EQ(m_device.StopSound(nullptr, 1), 0);
    EXPECT_EQ(m_device.IsSoundPlaying(nullptr), 0);
    EXPECT_EQ(m_device.IsSoundStreaming(nullptr), 0);
    EXPECT_EQ(m_device.FindVoice(nullptr), 0);

    CRecordingSound unheld(CSound::kMono16, 22050, 1000);
    // No voice holds the sound, so nothing is rewound.
    EXPECT_EQ(m_device.StopSound(&unheld, 1), 1);
    EXPECT_EQ(unheld.RewindCount(), 0);
    EXPECT_EQ(m_device.IsSoundPlaying(&unheld), 0);
    EXPECT_EQ(m_device.IsSoundStreaming(&unheld), 0);
    EXPECT_EQ(m_device.FindVoice(&unheld), -1);
}

TEST_F(SoundDeviceOpenALTest, PlaysEachWaveFormatWholeToItsEnd) {
    struct Row {
        int channels;
        int bits;
        int format;
    };
    const Row rows[] = {
        {1, 8, CSound::kMono8},
        {1, 16, CSound::kMono16},
        {2, 8, CSound::kStereo8},
        {2, 16, CSound::kStereo16},
    };
    TempDir dir;
    // Declared outside the loop, so each wave outlives the voice that still holds it afterwards.
    CSoundWave waves[std::size(rows)];
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::to_string(row.channels) + " channels, " + std::to_string(row.bits) + " bits");
        const std::string path = dir.File("tone" + std::to_string(i) + ".wav");
        ASSERT_TRUE(MakeToneWav(path, ToneFormat{22050, row.channels, row.bits, 0.1, 440.0}));
        CSoundWave& wave = waves[i];
        ASSERT_EQ(wave.Open(path.c_str(), 1), 1);
        ASSERT_EQ(wave.GetFormat(), row.format);

        const int voice = m_device.Play(CSoundDevice::kAnyVoice, &wave, 0, 0);
        // Voice 0 each time, because the previous row's sound ended and left voice 0 free.
        ASSERT_EQ(voice, 0);
        EXPECT_EQ(m_device.GetVoiceSound(voice), &wave);
        EXPECT_EQ(m_device.FindVoice(&wave), voice);
        EXPECT_EQ(m_device.IsStreaming(voice), 0);
        EXPECT_EQ(m_device.IsSoundStreaming(&wave), 0);

        // A whole sound goes into nBuffer1, and that buffer is set as the source's AL_BUFFER
        // rather than queued.
        const ALuint buffer = m_device.m_Voices[static_cast<size_t>(voice)].nBuffer1;
        ALint size = 0, frequency = 0, channels = 0, bits = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        alGetBufferi(buffer, AL_FREQUENCY, &frequency);
        alGetBufferi(buffer, AL_CHANNELS, &channels);
        alGetBufferi(buffer, AL_BITS, &bits);
        EXPECT_EQ(size, wave.GetDataSize());
        EXPECT_EQ(frequency, 22050);
        EXPECT_EQ(channels, row.channels);
        EXPECT_EQ(bits, row.bits);
        EXPECT_EQ(SourceInt(voice, AL_BUFFER), static_cast<ALint>(buffer));
        EXPECT_EQ(SourceInt(voice, AL_LOOPING), AL_FALSE);

        EXPECT_TRUE(PumpUntilStopped(voice)) << "a tenth of a second of sound never ended";
        EXPECT_EQ(m_device.IsSoundPlaying(&wave), 0);
        // The voice keeps the sound, and is free for the next row.
        EXPECT_EQ(m_device.GetVoiceSound(voice), &wave);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(SoundDeviceOpenALTest, UploadsWholeSampleFramesOfAShortRead) {
    struct Row {
        int format;
        int delivered;
        int uploaded;
    };
    // The upload is cut to whole sample frames of 2, 4, 2 and 1 bytes. For example, stereo 16-bit
    // 1003 bytes becomes 1000, and a single byte of mono 16-bit uploads nothing.
    const Row rows[] = {
        {CSound::kMono16, 1001, 1000},
        {CSound::kStereo16, 1003, 1000},
        {CSound::kStereo8, 1001, 1000},
        {CSound::kMono8, 1001, 1001},
        {CSound::kMono16, 1, 0},
    };
    // The sounds are kept in a vector so each one outlives voice 2's hold on it.
    std::vector<std::unique_ptr<CRecordingSound>> sounds;
    for (const Row& row : rows) {
        SCOPED_TRACE("format " + std::to_string(row.format) + ", " + std::to_string(row.delivered) + " bytes");
        sounds.push_back(std::make_unique<CRecordingSound>(row.format, 22050, row.delivered));
        ASSERT_EQ(m_device.Play(2, sounds.back().get(), 0, 0), 2);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        ALint size = -1;
        alGetBufferi(m_device.m_Voices[2].nBuffer1, AL_SIZE, &size);
        EXPECT_EQ(size, row.uploaded);
        // Stopped without rewinding before the next row reuses voice 2.
        m_device.Stop(2, 0);
    }
}

TEST_F(SoundDeviceOpenALTest, ReplayingASoundOnTheVoiceHoldingItReusesTheUpload) {
    CRecordingSound first(CSound::kMono16, 22050, 4000);
    CRecordingSound second(CSound::kMono16, 22050, 4000);
    ASSERT_EQ(m_device.Play(3, &first, 0, 0), 3);
    ASSERT_EQ(m_device.IsPlaying(3), 1);
    // Played again on its own voice, now looping: the sound is not read again, but the loop flag
    // is updated.
    ASSERT_EQ(m_device.Play(3, &first, 1, 0), 3);
    EXPECT_EQ(first.ReadCount(), 1);
    EXPECT_EQ(m_device.IsPlaying(3), 1);
    EXPECT_EQ(SourceInt(3, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    // Once another sound took the voice, or on another voice, the sound is read again.
    ASSERT_EQ(m_device.Play(3, &second, 0, 0), 3);
    ASSERT_EQ(m_device.Play(3, &first, 0, 0), 3);
    EXPECT_EQ(first.ReadCount(), 2);
    ASSERT_EQ(m_device.Play(4, &first, 0, 0), 4);
    EXPECT_EQ(first.ReadCount(), 3);

    // A stream always starts over.
    CRecordingSound streamed(CSound::kStereo16, kStreamRate, 10 * kChunk);
    ASSERT_EQ(m_device.Play(5, &streamed, 0, 1), 5);
    ASSERT_EQ(m_device.Play(5, &streamed, 0, 1), 5);
    using C = CRecordingSound;
    // Each streamed Play reads the first two chunks from byte 0, and no Rewind call appears.
    EXPECT_EQ(streamed.Calls(), (std::vector<C::Call>{C::ReadAt(0, kChunk), C::ReadAt(kChunk, kChunk),
                                                      C::ReadAt(0, kChunk), C::ReadAt(kChunk, kChunk)}));
}

TEST_F(SoundDeviceOpenALTest, PreparingAVoiceThatHoldsTheSoundWholeFollowsTheStreamingAsked) {
    using C = CRecordingSound;
    // Three chunks, so the whole upload can be told apart from a streamed one.
    constexpr int kWholeSize = 3 * kChunk;
    const std::vector<C::Call> streamed = {C::ReadAt(0, kChunk), C::ReadAt(kChunk, kChunk)};
    const std::vector<C::Call> whole = {C::ReadAt(0, kWholeSize)};
    const struct {
        const char* name;
        int voice;
        int stream;
        std::vector<C::Call> reads;  // what preparing the voice again reads
    } rows[] = {
        {"any voice, streamed", CSoundDevice::kAnyVoice, 1, streamed},
        {"any voice, whole", CSoundDevice::kAnyVoice, 0, whole},
        {"its own voice, streamed", 0, 1, streamed},
        {"its own voice, whole: the upload is kept", 0, 0, {}},
    };
    std::vector<std::unique_ptr<CRecordingSound>> sounds;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sounds.push_back(std::make_unique<CRecordingSound>(CSound::kStereo16, kStreamRate, kWholeSize));
        CRecordingSound* sound = sounds.back().get();
        // Voice 0 holds the sound whole and is not playing: the first voice free for any voice.
        ASSERT_EQ(m_device.PrepareVoice(sound, 0, 0, 0), 0);
        ASSERT_EQ(sound->Calls(), whole);
        ASSERT_EQ(m_device.IsPlaying(0), 0);

        ASSERT_EQ(m_device.PrepareVoice(sound, row.stream, row.voice, 0), 0);
        EXPECT_EQ(std::vector<C::Call>(sound->Calls().begin() + 1, sound->Calls().end()), row.reads);
        EXPECT_EQ(m_device.IsStreaming(0), row.stream);
        EXPECT_EQ(m_device.GetVoiceSound(0), sound);
        // A stream queues two buffers, while a whole sound is attached directly and queues none.
        EXPECT_EQ(SourceInt(0, AL_BUFFERS_QUEUED), row.stream ? 2 : 0);
        ALint size = -1;
        alGetBufferi(m_device.m_Voices[0].nBuffer1, AL_SIZE, &size);
        EXPECT_EQ(size, row.stream ? kChunk : kWholeSize);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(SoundDeviceOpenALTest, AnyVoiceTakesTheFirstVoiceNeitherPlayingNorStreaming) {
    std::vector<std::unique_ptr<CRecordingSound>> sounds;
    for (int i = 0; i < 16; ++i) {
        sounds.push_back(std::make_unique<CRecordingSound>(CSound::kMono16, 22050, 4000));
        const int stream = i == 3 ? 1 : 0;
        // Every sound loops, so each voice stays busy. Each call gets the lowest voice still free,
        // which is i, and voice 3 streams.
        EXPECT_EQ(m_device.Play(CSoundDevice::kAnyVoice, sounds.back().get(), 1, stream), i);
    }
    CRecordingSound extra(CSound::kMono16, 22050, 4000);
    // No voice is free, so nothing is read.
    EXPECT_EQ(m_device.Play(CSoundDevice::kAnyVoice, &extra, 0, 0), -1);
    EXPECT_EQ(extra.ReadCount(), 0);

    // A stopped voice is free, unless it streams.
    ASSERT_EQ(m_device.Stop(3, 0), 1);
    ASSERT_EQ(m_device.Stop(7, 0), 1);
    // Voice 3 is stopped but is still marked streaming, so it is skipped; voice 7 is the first
    // free one.
    EXPECT_EQ(m_device.IsStreaming(3), 1);
    EXPECT_EQ(m_device.Play(CSoundDevice::kAnyVoice, &extra, 0, 0), 7);
    EXPECT_EQ(m_device.GetVoiceSound(7), &extra);
    EXPECT_EQ(m_device.Play(CSoundDevice::kAnyVoice, &extra, 0, 0), -1);
}

TEST_F(SoundDeviceOpenALTest, RestartAllRestartsStoppedVoicesHoldingASound) {
    CRecordingSound stopped(CSound::kMono16, 22050, 4000);
    CRecordingSound playing(CSound::kMono16, 22050, 4000);
    CRecordingSound streamed(CSound::kStereo16, kStreamRate, 10 * kChunk);
    ASSERT_EQ(m_device.Play(0, &stopped, 0, 0), 0);
    ASSERT_EQ(m_device.Play(1, &playing, 1, 0), 1);
    ASSERT_EQ(m_device.Play(2, &streamed, 0, 1), 2);
    CRecordingSound paused(CSound::kMono16, 22050, 4000);
    ASSERT_EQ(m_device.Play(3, &paused, 0, 0), 3);
    m_device.Stop(0, 0);
    m_device.Stop(2, 0);
    m_device.Pause(3);

    CRecordingSound any(CSound::kMono16, 22050, 4000);
    // Returns kRestartAll itself. Each stopped or paused voice that holds a sound and is not
    // streaming restarts from its own upload, with this call's loop flag. The sound passed in is
    // never read.
    EXPECT_EQ(m_device.Play(CSoundDevice::kRestartAll, &any, 1, 0), CSoundDevice::kRestartAll);
    EXPECT_EQ(m_device.IsPlaying(0), 1);
    EXPECT_EQ(SourceInt(0, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(SourceInt(0, AL_BUFFER), static_cast<ALint>(m_device.m_Voices[0].nBuffer1));
    EXPECT_EQ(m_device.IsPlaying(1), 1);
    // Voice 2 is a stopped stream, so it stays stopped.
    EXPECT_EQ(m_device.IsPlaying(2), 0);
    EXPECT_EQ(m_device.IsPlaying(3), 1);
    EXPECT_EQ(SourceInt(3, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(m_device.IsPlaying(4), 0);
    // Voice 4 holds no sound, so there is nothing to restart.
    EXPECT_EQ(m_device.GetVoiceSound(4), nullptr);
    EXPECT_EQ(any.ReadCount(), 0);
    // Voice 0 restarted from its first upload without reading again.
    EXPECT_EQ(stopped.ReadCount(), 1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundDeviceOpenALTest, StopRewindsTheSoundOnlyWhenAsked) {
    CRecordingSound sound(CSound::kMono16, 22050, 4000);
    CRecordingSound other(CSound::kMono16, 22050, 4000);
    ASSERT_EQ(m_device.Play(2, &sound, 1, 0), 2);
    EXPECT_EQ(m_device.Stop(2, 0), 1);
    EXPECT_EQ(SourceInt(2, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(sound.RewindCount(), 0);
    EXPECT_EQ(m_device.Stop(2, 1), 1);
    // Stopping with rewind also returns the source to AL_INITIAL and rewinds the sound.
    EXPECT_EQ(SourceInt(2, AL_SOURCE_STATE), AL_INITIAL);
    EXPECT_EQ(sound.RewindCount(), 1);

    // StopSound stops every voice holding the sound, and no other.
    ASSERT_EQ(m_device.Play(2, &sound, 1, 0), 2);
    ASSERT_EQ(m_device.Play(5, &sound, 1, 0), 5);
    ASSERT_EQ(m_device.Play(6, &other, 1, 0), 6);
    EXPECT_EQ(m_device.IsSoundPlaying(&sound), 1);
    EXPECT_EQ(m_device.StopSound(&sound, 1), 1);
    EXPECT_EQ(m_device.IsPlaying(2), 0);
    EXPECT_EQ(m_device.IsPlaying(5), 0);
    EXPECT_EQ(m_device.IsPlaying(6), 1);
    // One rewind from before, plus one for each of voices 2 and 5.
    EXPECT_EQ(sound.RewindCount(), 3);
    EXPECT_EQ(m_device.StopSound(&other, 0), 1);
    EXPECT_EQ(m_device.IsSoundPlaying(&other), 0);
    EXPECT_EQ(other.RewindCount(), 0);
}

TEST_F(SoundDeviceOpenALTest, PauseHoldsAndResumeContinues) {
    CRecordingSound sound(CSound::kMono16, 22050, 4000);
    ASSERT_EQ(m_device.Play(4, &sound, 1, 0), 4);
    EXPECT_EQ(m_device.Pause(4), 1);
    EXPECT_EQ(SourceInt(4, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_EQ(m_device.IsPlaying(4), 0);
    EXPECT_EQ(m_device.Resume(4), 1);
    EXPECT_EQ(SourceInt(4, AL_SOURCE_STATE), AL_PLAYING);
    // Resuming a voice that is already playing still reports 1 and leaves it playing.
    EXPECT_EQ(m_device.Resume(4), 1);
    EXPECT_EQ(SourceInt(4, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(SoundDeviceOpenALTest, FrequencyVolumeAndPanReachTheVoiceSource) {
    CRecordingSound sound(CSound::kMono16, 22050, 4000);
    ASSERT_EQ(m_device.Play(6, &sound, 1, 0), 6);
    const ALuint source = Source(6);
    ALfloat value = -1.0f;

    // The pitch is hertz over the sound's 22050 Hz. 0 keeps the recorded rate, and any negative
    // value is clamped to 0.001.
    const struct { int hertz; float pitch; } pitches[] = {
        {22050, 1.0f}, {11025, 0.5f}, {44100, 2.0f}, {0, 1.0f}, {-1, 0.001f}, {-44100, 0.001f},
    };
    for (const auto& row : pitches) {
        SCOPED_TRACE("hertz " + std::to_string(row.hertz));
        // The pitch is set to an unrelated value first, so each row proves that SetFrequency wrote
        // it.
        alSourcef(source, AL_PITCH, 0.3f);
        EXPECT_EQ(m_device.SetFrequency(6, row.hertz), 1);
        alGetSourcef(source, AL_PITCH, &value);
        EXPECT_NEAR(value, row.pitch, 1e-6);
    }

    // The gain is 1 − |volume| / 10000, clamped at 0 for anything below -10000, so -2500 gives
    // 0.75 and INT_MIN gives 0.
    const struct { int volume; float gain; } gains[] = {
        {0, 1.0f}, {-10000, 0.0f}, {-5000, 0.5f}, {-2500, 0.75f}, {-10001, 0.0f}, {-20000, 0.0f}, {INT_MIN, 0.0f},
    };
    for (const auto& row : gains) {
        SCOPED_TRACE("volume " + std::to_string(row.volume));
        alSourcef(source, AL_GAIN, 0.3f);
        EXPECT_EQ(m_device.SetVolume(6, row.volume), 1);
        alGetSourcef(source, AL_GAIN, &value);
        EXPECT_NEAR(value, row.gain, 1e-6);
    }

    // The pan places the source at x = pan / 10000, y = 0 and z = −x. For example, 2500 gives
    // (0.25, 0, -0.25).
    const struct { int pan; float x; } pans[] = {{0, 0.0f}, {10000, 1.0f}, {-10000, -1.0f}, {2500, 0.25f}};
    for (const auto& row : pans) {
        SCOPED_TRACE("pan " + std::to_string(row.pan));
        const ALfloat away[3] = {9.0f, 9.0f, 9.0f};
        alSourcefv(source, AL_POSITION, away);
        EXPECT_EQ(m_device.SetPan(6, row.pan), 1);
        ALfloat position[3] = {-1.0f, -1.0f, -1.0f};
        alGetSourcefv(source, AL_POSITION, position);
        EXPECT_NEAR(position[0], row.x, 1e-6);
        EXPECT_NEAR(position[1], 0.0f, 1e-6);
        EXPECT_NEAR(position[2], -row.x, 1e-6);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundDeviceOpenALTest, StreamChunksFollowTheDeviceRateAndBits) {
    const struct { int rate; int bits; int chunk; } rows[] = {
        {8000, 8, 64000}, {11025, 8, 88200}, {22050, 16, 352800}, {44100, 16, 705600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.rate) + " Hz, " + std::to_string(row.bits) + " bits");
        // Init again for each row, releasing the previous device.
        ASSERT_EQ(m_device.Init(0, nullptr, 0, 2, row.rate, row.bits, nullptr), 1);
        // Ten chunks, so Play reads only the first two.
        CRecordingSound sound(CSound::kStereo16, kStreamRate, 10 * row.chunk);
        ASSERT_EQ(m_device.Play(1, &sound, 0, 1), 1);
        EXPECT_EQ(m_device.IsStreaming(1), 1);
        EXPECT_EQ(m_device.IsSoundStreaming(&sound), 1);
        using C = CRecordingSound;
        EXPECT_EQ(sound.Calls(), (std::vector<C::Call>{C::ReadAt(0, row.chunk), C::ReadAt(row.chunk, row.chunk)}));
        EXPECT_EQ(SourceInt(1, AL_BUFFERS_QUEUED), 2);
        for (ALuint buffer : {m_device.m_Voices[1].nBuffer1, m_device.m_Voices[1].nBuffer2}) {
            ALint size = 0;
            alGetBufferi(buffer, AL_SIZE, &size);
            EXPECT_EQ(size, row.chunk);
        }
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(SoundDeviceOpenALTest, StreamRefillsChunkByChunkAndEndsWithASilencePaddedChunk) {
    // Four and a half chunks: the last chunk is half sound, half silence.
    CRecordingSound sound(CSound::kStereo16, kStreamRate, 4 * kChunk + kChunk / 2);
    // With nothing streaming, Update refills nothing.
    EXPECT_EQ(m_device.Update(), 0);
    ASSERT_EQ(m_device.Play(0, &sound, 0, 1), 0);

    bool sawPaddedChunk = false;
    int serviced = 0;
    const bool ended = PumpUntil(
        [&] {
            // The fifth read, at 4 × kChunk, delivered half a chunk. At that moment the scratch
            // buffer holds the chunk just filled: the pattern first, then zeros.
            if (!sawPaddedChunk && sound.ReadCount() == 5) {
                sawPaddedChunk = true;
                const ScratchBytes& chunk = m_device.m_Scratch;
                EXPECT_EQ(std::count(chunk.begin(), chunk.begin() + kChunk / 2, CRecordingSound::kPattern), kChunk / 2);
                EXPECT_EQ(std::count(chunk.begin() + kChunk / 2, chunk.begin() + kChunk, 0), kChunk / 2);
            }
            return !m_device.IsPlaying(0);
        },
        &serviced);
    ASSERT_TRUE(ended) << "the stream never ended; reads: " << sound.ReadCount();
    EXPECT_TRUE(sawPaddedChunk);

    using C = CRecordingSound;
    // The device moves on by the bytes actually delivered, so the sixth read starts at 4.5 ×
    // kChunk. It delivers nothing, which ends the stream.
    const std::vector<C::Call> expected = {C::ReadAt(0, kChunk),          C::ReadAt(kChunk, kChunk),
                                           C::ReadAt(2 * kChunk, kChunk), C::ReadAt(3 * kChunk, kChunk),
                                           C::ReadAt(4 * kChunk, kChunk), C::ReadAt(4 * kChunk + kChunk / 2, kChunk)};
    EXPECT_EQ(sound.Calls(), expected);
    // Four Updates refilled, matching the four reads made after the two in Play.
    EXPECT_EQ(serviced, 4);

    // Nothing is refilled once the stream has run out.
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(m_device.Update(), 0);
    EXPECT_EQ(sound.Calls().size(), expected.size());
    // The voice still counts as streaming after the stream has run out.
    EXPECT_EQ(m_device.IsStreaming(0), 1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundDeviceOpenALTest, LoopingStreamWrapsToTheStartAndReplaysFromByteZero) {
    CRecordingSound sound(CSound::kStereo16, kStreamRate, 2 * kChunk + kChunk / 2);
    ASSERT_EQ(m_device.Play(0, &sound, 1, 1), 0);
    // Nine calls reach the second rewind. The loop keeps the voice playing all along.
    ASSERT_TRUE(PumpUntil([&] { return sound.Calls().size() >= 9; })) << "reads: " << sound.ReadCount();
    EXPECT_EQ(m_device.IsPlaying(0), 1);

    using C = CRecordingSound;
    const std::vector<C::Call> expected = {
        C::ReadAt(0, kChunk),
        C::ReadAt(kChunk, kChunk),
        C::ReadAt(2 * kChunk, kChunk),  // half a chunk left: the rest comes from the start
        C::RewindCall(),
        C::ReadAt(0, kChunk / 2),
        C::ReadAt(kChunk / 2, kChunk),
        C::ReadAt(kChunk + kChunk / 2, kChunk),
        C::ReadAt(2 * kChunk + kChunk / 2, kChunk),  // at the very end: nothing before wrapping
        C::RewindCall(),
    };
    ASSERT_GE(sound.Calls().size(), expected.size());
    EXPECT_EQ(std::vector<C::Call>(sound.Calls().begin(), sound.Calls().begin() + 9), expected);

    ASSERT_EQ(m_device.Stop(0, 0), 1);
    const size_t before = sound.Calls().size();
    // After a stop, playing again starts reading at byte 0, not where the wrap had left off.
    ASSERT_EQ(m_device.Play(0, &sound, 1, 1), 0);
    ASSERT_GT(sound.Calls().size(), before);
    EXPECT_EQ(sound.Calls()[before], C::ReadAt(0, kChunk));
}

TEST_F(SoundDeviceOpenALTest, LoopingStreamOfASoundWithoutDataRunsOut) {
    CRecordingSound empty(CSound::kStereo16, kStreamRate, 0);
    ASSERT_EQ(m_device.Play(0, &empty, 1, 1), 0);
    // The first read delivers nothing, so only one buffer is queued.
    EXPECT_EQ(SourceInt(0, AL_BUFFERS_QUEUED), 1);
    EXPECT_TRUE(PumpUntilStopped(0));
    const size_t calls = empty.Calls().size();
    // A looping stream with no data stops after a few requests instead of rewinding forever.
    EXPECT_LE(calls, 6u);
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(m_device.Update(), 0);
    EXPECT_EQ(empty.Calls().size(), calls);
}

TEST_F(SoundDeviceOpenALTest, StreamRefillsAlsoWhenTheSoundSitsStoppedOnAnEarlierVoice) {
    CRecordingSound sound(CSound::kStereo16, kStreamRate, 3 * kChunk);
    // Played whole and then stopped, voice 0 still holds the same sound.
    ASSERT_EQ(m_device.Play(0, &sound, 0, 0), 0);
    m_device.Stop(0, 0);
    const int readsBefore = sound.ReadCount();
    // The same sound now streams on voice 1.
    ASSERT_EQ(m_device.Play(1, &sound, 0, 1), 1);
    int serviced = 0;
    ASSERT_TRUE(PumpUntilStopped(1, &serviced));
    EXPECT_GE(serviced, 1);
    ASSERT_GT(sound.ReadCount(), readsBefore + 2);
    // The third read, at 2 × kChunk, shows Update refilled voice 1 and was not put off by voice 0
    // holding the same sound.
    EXPECT_EQ(sound.Calls()[static_cast<size_t>(readsBefore) + 2], CRecordingSound::ReadAt(2 * kChunk, kChunk));
}

TEST_F(SoundDeviceOpenALTest, StreamsAnOggSeveralChunksLongToItsEnd) {
    TempDir dir;
    const std::string path = dir.File("music.ogg");
    // 192000 bytes a second: four and a half chunks.
    ASSERT_TRUE(MakeToneOgg(path, ToneFormat{48000, 2, 16, 1.5, 330.0}));
    CSoundOgg ogg;
    ASSERT_EQ(ogg.Open(path.c_str(), 1), 1);
    // At 48000 Hz stereo 16-bit, 1.5 seconds is 288000 bytes, more than the 256000 of four chunks.
    ASSERT_GT(ogg.GetDataSize(), 4 * kChunk);

    const int voice = m_device.Play(CSoundDevice::kAnyVoice, &ogg, 0, 1);
    ASSERT_EQ(voice, 0);
    EXPECT_EQ(m_device.IsSoundStreaming(&ogg), 1);
    int serviced = 0;
    EXPECT_TRUE(PumpUntilStopped(voice, &serviced));
    // Chunks three to five, then the one that finds the end.
    EXPECT_EQ(serviced, 4);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundDeviceOpenALTest, ReplayingAVoiceManyTimesLeavesNoBuffersBehind) {
    CRecordingSound first(CSound::kMono16, 22050, 4000);
    CRecordingSound second(CSound::kStereo8, 11025, 3000);
    CRecordingSound streamed(CSound::kStereo16, kStreamRate, 10 * kChunk);
    // Makes a buffer name and deletes it again, giving the next name OpenAL hands out. If buffers
    // were left behind, this name would climb.
    auto freshBufferName = [] {
        ALuint name = 0;
        alGenBuffers(1, &name);
        alDeleteBuffers(1, &name);
        return name;
    };

    ASSERT_EQ(m_device.Play(0, &first, 1, 0), 0);
    const ALuint nameAfterOnePlay = freshBufferName();
    for (int i = 0; i < 500; ++i) {
        // Every fifth play is the stream; the others alternate between second and first.
        CSound* sound = i % 5 == 4 ? static_cast<CSound*>(&streamed) : i % 2 ? &second : &first;
        // Still playing when replaced, so the source holds its buffers.
        ASSERT_EQ(m_device.Play(0, sound, 1, sound == &streamed), 0);
        ASSERT_EQ(alGetError(), AL_NO_ERROR) << "play " << i;
    }
    // A name above the one seen after a single play would mean the replays left buffers allocated.
    EXPECT_LE(freshBufferName(), nameAfterOnePlay);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(SoundClassesTest, DevicesAndSoundsAreCreatableByName) {
    // The classes must be registered before FindClass can find them.
    RegisterSoundClasses();
    struct Row {
        const char* name;
        CClass* parent;
        bool (*isExpected)(CObject*);
    };
    const Row rows[] = {
        {"CSoundDeviceOpenAL", CSoundDevice::GetStaticClass(),
         [](CObject* o) { return dynamic_cast<CSoundDeviceOpenAL*>(o) != nullptr; }},
        {"CSoundWave", CSound::GetStaticClass(), [](CObject* o) { return dynamic_cast<CSoundWave*>(o) != nullptr; }},
        {"CSoundOgg", CSound::GetStaticClass(), [](CObject* o) { return dynamic_cast<CSoundOgg*>(o) != nullptr; }},
        {"CScriptSound", CObject::GetStaticClass(),
         [](CObject* o) { return dynamic_cast<CScriptSound*>(o) != nullptr; }},
        {"CSoundHandler", CObject::GetStaticClass(),
         [](CObject* o) { return dynamic_cast<CSoundHandler*>(o) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CClass* record = CClass::FindClass(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_pParent, row.parent);
        // The created object records its class, and is deleted through its CObject pointer.
        CObject* object = record->CreateObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->m_pClass, record);
        EXPECT_TRUE(row.isExpected(object));
        delete object;
    }
    // The abstract base classes are registered too.
    EXPECT_NE(CClass::FindClass("CSoundDevice"), nullptr);
    EXPECT_NE(CClass::FindClass("CSound"), nullptr);
    // The silent device is made directly, never by name.
    EXPECT_EQ(CClass::FindClass("CSoundDeviceNull"), nullptr);
}

}  // namespace

}  // namespace sound_device_open_al_test
