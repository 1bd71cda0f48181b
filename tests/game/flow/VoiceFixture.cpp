/*
 * Makes the voice clips the professor's tests play and reads back which one is open. ClipOf
 * encodes a tone 0.3 + 0.02 n seconds long, once per number per run, and records its decoded data
 * size. WriteClip copies those bytes into a folder under the game root as NN.ogg. ReadyClip takes
 * the voice stream's data size and finds the number whose size matches. SetUp turns speech on at
 * volume 0 with a comment frequency of 100, after the run fixture's own setup.
 */
#include "tests/game/flow/VoiceFixture.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

namespace {

// ReadyClip searches only numbers 0 to 11, so a clip written with a length of 12 or more reads as
// -1.
constexpr int kMostClips = 12;

struct Clip {
    std::vector<unsigned char> bytes;
    int dataSize = 0;
};

// Clip n lasts 0.3 + 0.02 n seconds; each is made once a run.
const Clip& ClipOf(int number) {
    // A failed clip is cached too, and its empty bytes make WriteClip fail for that number in
    // every later test.
    static std::map<int, Clip> clips;
    auto found = clips.find(number);
    if (found != clips.end())
        return found->second;
    Clip clip;
    TempDir dir;
    ToneFormat tone;
    tone.seconds = 0.3 + 0.02 * number;
    if (MakeToneOgg(dir.File("clip.ogg"), tone)) {
        clip.bytes = ReadBytes(dir.File("clip.ogg"));
        CSoundOgg sound;
        // dataSize stays 0 when encoding or decoding fails.
        if (sound.OpenMemory(clip.bytes.data(), clip.bytes.size()))
            clip.dataSize = sound.m_nDataSize;
    }
    return clips.emplace(number, clip).first->second;
}

}  // namespace

void VoiceTest::SetUp() {
    RunTest::SetUp();
    // Stops if the run fixture's setup already failed fatally, so no settings are written onto a
    // half-made game.
    if (HasFatalFailure())
        return;
    m_game->m_nSpeech = 1;
    m_game->m_nSpeechVol = 0;
    m_game->m_nCommentFrequency = 100;
}

void VoiceTest::WriteClips(const char* folder, int count, int first) {
    for (int number = first; number < first + count; ++number)
        WriteClip(folder, number, number);
}

void VoiceTest::WriteClip(const char* folder, int number, int lengthOf) {
    std::filesystem::create_directories(m_root.File(folder));
    const Clip& clip = ClipOf(lengthOf);
    ASSERT_FALSE(clip.bytes.empty()) << "sox and oggenc made no clip";
    char name[16];
    // Number 3 becomes /03.ogg.
    snprintf(name, sizeof name, "/%02d.ogg", number);
    WriteBytes(m_root.File(std::string(folder) + name), clip.bytes.data(), clip.bytes.size());
}

int VoiceTest::ReadyClip() const {
    if (!Controller().m_nVoiceOpened)
        return -1;
    // Returns the first number whose size matches, so a match relies on each length decoding to a
    // different size.
    for (int number = 0; number < kMostClips; ++number) {
        if (ClipOf(number).dataSize == Controller().m_pVoiceStream->m_nDataSize)
            return number;
    }
    return -1;
}

void VoiceTest::EndClip() {
    m_game->m_pSoundDevice->StopSound(Controller().m_pVoiceStream, 1);
}
