// Sounds named in a sound script, played on the real OpenAL device (OpenAL Soft's null output):
// what a script block loads, and the volume, pitch and voices of the sounds as they play.
#include "engine/sound/ScriptSound.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sound/SoundDeviceOpenAL.h"
#include "engine/sound/SoundHandler.h"
#include "engine/sound/SoundOgg.h"
#include "engine/sound/SoundWave.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

namespace script_sound_test {

namespace {

// The heading written at the top of every test script, ahead of the blocks; like Block, it ends
// its lines with CRLF.
const std::string kScriptHead = "# TOLP Software Value Script\r\n\r\n";
// The two Type values that load a sound; the cases below show that any other value, including one
// that differs only in case, loads a block with no sound.
const char kSound2D[] = "TOLPSOUND_SOUND_2D";
const char kMusic[] = "TOLPSOUND_MUSIC";
// Passed as the voice, this lets the device pick the voice.
constexpr int kAnyVoice = CSoundDevice::kAnyVoice;

// Builds one script block: a bracketed name line, then each line as given, each ended by CRLF, and
// a blank line to part it from the next block. For example, Block("Tone", {"Loop = 1"}) gives
// "[Tone]\r\nLoop = 1\r\n\r\n".
std::string Block(const std::string& name, const std::vector<std::string>& lines) {
    std::string text = "[" + name + "]\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text + "\r\n";
}

std::string TypeLine(const std::string& type) {
    return "Type = \"" + type + "\"";
}

std::string FileLine(const std::string& path) {
    return "File = \"" + path + "\"";
}

// What the device makes of a volume in hundredths of a decibel.
float GainOf(int volume) {
    // The gain is 1 minus the volume's share of 10000, taken as a magnitude. For example, -5000
    // gives 0.5, -2500 gives 0.75 and -10000 gives 0.
    return 1.0f - std::fabs(static_cast<float>(volume) / 10000.0f);
}

// What MakeFile puts under a name: a real tone as WAV or Ogg, plain text, or no file at all.
enum class EContent { kWav, kOgg, kText, kNothing };

class ScriptSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Opens the real device at 22050 Hz and 16 bits with no log; if this fails, every test
        // stops here.
        ASSERT_EQ(m_device.Init(0, nullptr, 0, 2, 22050, 16, nullptr), 1);
        m_handler.Init(&m_device);
        // Play is refused while this is 0, as NothingPlaysWhileSoundIsOff checks, so the fixture
        // switches sound on.
        m_handler.m_nSoundEnabled = 1;
    }

    // A one-second 22050 Hz tone (or other content) under that name; its path.
    std::string MakeFile(const std::string& name, EContent content) {
        const std::string path = m_dir.File(name);
        ToneFormat tone;
        tone.seconds = 1.0;
        switch (content) {
        case EContent::kWav:
            EXPECT_TRUE(MakeToneWav(path, tone)) << name;
            break;
        case EContent::kOgg:
            EXPECT_TRUE(MakeToneOgg(path, tone)) << name;
            break;
        case EContent::kText:
            // The text begins with the four letters RIFF but is neither a WAV nor an Ogg, so a
            // reader that only looked at that tag would be fooled.
            WriteText(path, "RIFF? no, just words in a file\r\n");
            break;
        case EContent::kNothing:
            // No file is written, so the returned path names a file that does not exist.
            break;
        }
        return path;
    }

    // Every call overwrites the same sounds.vsc. The handler's result is 1 when every block loaded
    // and 0 when a block failed.
    int LoadScript(CSoundHandler* handler, const std::string& blocks) {
        const std::string path = m_dir.File("sounds.vsc");
        WriteText(path, kScriptHead + blocks);
        return handler->LoadScript(path.c_str());
    }
    int LoadScript(const std::string& blocks) { return LoadScript(&m_handler, blocks); }

    // Loads one block of that type and file (plus further lines) and finds it.
    CScriptSound* LoadSound(const std::string& name, const std::string& type, const std::string& path,
                            const std::vector<std::string>& more = {}) {
        std::vector<std::string> lines = {TypeLine(type), FileLine(path)};
        lines.insert(lines.end(), more.begin(), more.end());
        // EXPECT rather than ASSERT, so a failed load still returns and hands back Find's null.
        // Callers assert that the pointer is not null. A later load adds its blocks to the sounds
        // the handler already holds.
        EXPECT_EQ(LoadScript(Block(name, lines)), 1) << name;
        return m_handler.Find(name.c_str());
    }

    float SourceValue(int voice, ALenum parameter) {
        // -1 is neither a gain nor a pitch that any test expects, so a voice outside the device's
        // list can never pass a check by accident.
        float value = -1.0f;
        EXPECT_GE(voice, 0);
        if (voice >= 0 && voice < static_cast<int>(m_device.m_Voices.size()))
            alGetSourcef(m_device.m_Voices[static_cast<size_t>(voice)].nSource, parameter, &value);
        return value;
    }
    float Gain(int voice) { return SourceValue(voice, AL_GAIN); }
    float Pitch(int voice) { return SourceValue(voice, AL_PITCH); }

    int PlayingVoices() {
        int playing = 0;
        // Sums IsPlaying over every voice of the device; IsPlaying reports 1 or 0, so the sum is
        // the count of sounding voices.
        for (int voice = 0; voice < CSoundDeviceOpenAL::kVoiceCount; ++voice)
            playing += m_device.IsPlaying(voice);
        return playing;
    }

    // The device outlives the handler, whose sounds it plays.
    TempDir m_dir;
    CSoundDeviceOpenAL m_device;
    // Tests that need an empty sound list make their own local CSoundHandler on m_device instead
    // of using this one.
    CSoundHandler m_handler;
};

// --- Loading --------------------------------------------------------------------------------

TEST_F(ScriptSoundTest, TheFileNameChoosesTheReader) {
    // Which CSound class the loaded sound should hold, judged by its dynamic type.
    enum EReader { kNone, kWave, kOgg };
    struct Case {
        const char* name;
        EContent content;
        EReader reader;
    };
    // Only a name ending in lower-case .wav or .ogg, with that extension nowhere else in the name,
    // gets a reader. The file's bytes are then read only by that reader: WAV data named .ogg
    // fails, and so does Ogg data named .wav.
    const Case cases[] = {
        {"tone.wav", EContent::kWav, kWave},
        {"tone.ogg", EContent::kOgg, kOgg},
        {"tone.ogg.wav", EContent::kWav, kWave},
        {"tone.wav.ogg", EContent::kOgg, kOgg},
        {"upper.OGG", EContent::kOgg, kNone},
        {"mixed.Wav", EContent::kWav, kNone},
        {"twice.ogg.ogg", EContent::kOgg, kNone},
        {"twice.wav.wav", EContent::kWav, kNone},
        {"both.ogg.wav.ogg", EContent::kOgg, kNone},
        {"longer.wave", EContent::kWav, kNone},
        {"plainname", EContent::kWav, kNone},
        {"missing.wav", EContent::kNothing, kNone},
        {"missing.ogg", EContent::kNothing, kNone},
        {"words.wav", EContent::kText, kNone},
        {"words.ogg", EContent::kText, kNone},
        {"wave-data.ogg", EContent::kWav, kNone},
        {"ogg-data.wav", EContent::kOgg, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeFile(c.name, c.content);
        // A fresh handler for each case, so a "Tone" kept from an earlier case cannot be found.
        // Loading works without m_nSoundEnabled.
        CSoundHandler handler;
        handler.Init(&m_device);
        // The bool converts to 1 exactly when a reader is expected, which is also the loader's
        // result.
        EXPECT_EQ(LoadScript(&handler, Block("Tone", {TypeLine(kSound2D), FileLine(path)})), c.reader != kNone);
        CScriptSound* sound = handler.Find("Tone");
        if (c.reader == kNone) {
            EXPECT_EQ(sound, nullptr);
            continue;
        }
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(dynamic_cast<CSoundWave*>(sound->m_pSound) != nullptr, c.reader == kWave);
        EXPECT_EQ(dynamic_cast<CSoundOgg*>(sound->m_pSound) != nullptr, c.reader == kOgg);
    }
}

TEST_F(ScriptSoundTest, TheTypeDecidesWhatABlockLoads) {
    const std::string path = MakeFile("tone.ogg", EContent::kOgg);
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int result;
        bool found;
        int kind;
        int sound2DLoaded;
        int musicLoaded;
        bool hasSound;
    };
    // A block of an unknown type still loads and can be found, but it has kind 0 and no sound. A
    // block without a type, or a sound or music block without a file, fails the load and is not
    // kept.
    const Case cases[] = {
        {"sound", {TypeLine(kSound2D), FileLine(path)}, 1, true, CScriptSound::kSound2D, 1, 0, true},
        {"music", {TypeLine(kMusic), FileLine(path)}, 1, true, CScriptSound::kMusic, 0, 1, true},
        {"other type", {TypeLine("TOLPSOUND_SOUND_3D"), FileLine(path)}, 1, true, 0, 0, 0, false},
        {"type in lower case", {TypeLine("tolpsound_music"), FileLine(path)}, 1, true, 0, 0, 0, false},
        {"no type", {FileLine(path)}, 0, false, 0, 0, 0, false},
        {"sound without a file", {TypeLine(kSound2D)}, 0, false, 0, 0, 0, false},
        {"music without a file", {TypeLine(kMusic)}, 0, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundHandler handler;
        handler.Init(&m_device);
        // Sound is switched on, so the refusal checked below comes from the missing sound and not
        // from sound being off.
        handler.m_nSoundEnabled = 1;
        EXPECT_EQ(LoadScript(&handler, Block("Block", c.lines)), c.result);
        CScriptSound* sound = handler.Find("Block");
        ASSERT_EQ(sound != nullptr, c.found);
        if (!sound)
            continue;
        EXPECT_EQ(sound->m_nKind, c.kind);
        EXPECT_EQ(sound->m_bSound2DLoaded, c.sound2DLoaded);
        EXPECT_EQ(sound->m_bMusicLoaded, c.musicLoaded);
        EXPECT_EQ(sound->m_pSound != nullptr, c.hasSound);
        if (!c.hasSound) {
            // A block of another type stays silent.
            EXPECT_EQ(sound->Play(kAnyVoice, 0), -1);
            EXPECT_EQ(PlayingVoices(), 0);
        }
    }
}

TEST_F(ScriptSoundTest, SoundsReadTheirSettingsAndMusicOnlyItsLoop) {
    const std::string path = MakeFile("tone.wav", EContent::kWav);
    // Each setting differs from its default, so a value that was not read shows up as the default.
    const std::vector<std::string> settings = {"Loop = 1", "VolumeMin = -8000", "VolumeMax = -100",
                                               "Frequency = 11025"};
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::string> more;
        int loop;
        int volumeMin;
        int volumeMax;
        int frequency;
    };
    // The defaults are no loop, a volume range of -10000 to 0, and frequency 0. Music takes only
    // Loop from the settings and keeps the defaults for the rest. Each case name is also the block
    // name, so the blocks pile up side by side in the fixture handler.
    const Case cases[] = {
        {"sound with defaults", kSound2D, {}, 0, -10000, 0, 0},
        {"sound with settings", kSound2D, settings, 1, -8000, -100, 11025},
        {"music with defaults", kMusic, {}, 0, -10000, 0, 0},
        {"music with settings", kMusic, settings, 1, -10000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptSound* sound = LoadSound(c.name, c.type, path, c.more);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->m_sName.GetText(), std::string(c.name));
        EXPECT_EQ(sound->m_bLoop, c.loop);
        EXPECT_EQ(sound->m_nVolumeMin, c.volumeMin);
        EXPECT_EQ(sound->m_nVolumeMax, c.volumeMax);
        EXPECT_EQ(sound->m_nFrequency, c.frequency);
    }
}

TEST_F(ScriptSoundTest, TheFirstFailingBlockEndsLoadingAndKeepsTheSoundsBeforeIt) {
    const std::string wav = MakeFile("tone.wav", EContent::kWav);
    const std::string ogg = MakeFile("tone.ogg", EContent::kOgg);
    const std::string words = MakeFile("words.wav", EContent::kText);
    struct Case {
        const char* name;
        std::vector<std::string> failing;
    };
    // Each case makes the middle block fail in a different way. The ".mp3" case is a file that
    // exists but whose name ends in an extension with no reader.
    const Case cases[] = {
        {"no type", {FileLine(wav)}},
        {"no file", {TypeLine(kSound2D)}},
        {"unrecognised file name", {TypeLine(kSound2D), FileLine(wav + ".mp3")}},
        {"missing file", {TypeLine(kMusic), FileLine(m_dir.File("gone.ogg"))}},
        {"malformed WAV", {TypeLine(kSound2D), FileLine(words)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundHandler handler;
        handler.Init(&m_device);
        handler.m_nSoundEnabled = 1;
        // A good block, the failing one, and a good music block after it.
        const std::string script = Block("First", {TypeLine(kSound2D), FileLine(wav)}) +
                                   Block("Failing", c.failing) + Block("Last", {TypeLine(kMusic), FileLine(ogg)});
        // Loading stops at the failing block, so "Last" is never read at all. Only "First" stays
        // in the list.
        EXPECT_EQ(LoadScript(&handler, script), 0);
        EXPECT_EQ(handler.m_pSounds->m_nCount, 1);
        ASSERT_NE(handler.Find("First"), nullptr);
        EXPECT_EQ(handler.Find("Failing"), nullptr);
        EXPECT_EQ(handler.Find("Last"), nullptr);
        EXPECT_GE(handler.Find("First")->Play(kAnyVoice, 0), 0);
        // Silences every voice, music included, before the local handler goes away at the end of
        // the iteration.
        handler.StopAll(1);
    }
}

TEST_F(ScriptSoundTest, EveryBlockLoadsInFileOrderAndAnUnknownTypeDoesNotStopIt) {
    const std::string wav = MakeFile("tone.wav", EContent::kWav);
    const std::string ogg = MakeFile("tone.ogg", EContent::kOgg);
    const std::string script = Block("Click", {TypeLine(kSound2D), FileLine(wav)}) +
                               Block("Surround", {TypeLine("TOLPSOUND_SOUND_3D"), FileLine(wav)}) +
                               Block("Theme", {TypeLine(kMusic), FileLine(ogg)});
    EXPECT_EQ(LoadScript(script), 1);
    std::vector<std::string> names;
    // Walks the handler's list from its head; each node's m_data holds a CScriptSound. File order
    // in the list means each block is appended at the end.
    for (auto* node = m_handler.m_pSounds->m_pHead; node; node = node->m_pNext)
        names.push_back(static_cast<CScriptSound*>(node->m_data)->m_sName.GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"Click", "Surround", "Theme"}));
}

TEST_F(ScriptSoundTest, AMissingScriptLoadsNoSoundsAndIsNotCreated) {
    // As every value script: it reads as empty, and every sound is absent.
    const std::string path = m_dir.File("nowhere.vsc");
    // A script that does not exist still counts as loaded.
    EXPECT_EQ(m_handler.LoadScript(path.c_str()), 1);
    EXPECT_EQ(m_handler.m_pSounds->m_nCount, 0);
    // Reading the missing script does not create it.
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(m_handler.Find("Click"), nullptr);
}

TEST_F(ScriptSoundTest, FindMatchesTheWholeName) {
    const std::string wav = MakeFile("tone.wav", EContent::kWav);
    ASSERT_EQ(LoadScript(Block("Click", {TypeLine(kSound2D), FileLine(wav)}) +
                         Block("ClickLoud", {TypeLine(kSound2D), FileLine(wav)})),
              1);
    CScriptSound* click = m_handler.Find("Click");
    CScriptSound* loud = m_handler.Find("ClickLoud");
    ASSERT_NE(click, nullptr);
    ASSERT_NE(loud, nullptr);
    EXPECT_NE(click, loud);
    // Find compares the whole name, case-sensitively. It matches no prefix or longer name, and a
    // trailing space counts as part of the name.
    for (const char* name : {"Cli", "click", "Click ", "ClickLoudest", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_handler.Find(name), nullptr);
    }
    EXPECT_EQ(m_handler.Find(nullptr), nullptr);
}

// --- Playing --------------------------------------------------------------------------------

TEST_F(ScriptSoundTest, VolumeIsTheMasterScaledFromSilence) {
    CScriptSound* sound = LoadSound("Hum", kSound2D, MakeFile("tone.wav", EContent::kWav), {"Loop = 1"});
    ASSERT_NE(sound, nullptr);
    // Playing applies the volume to the new voice.
    m_handler.SetVolume(-5000);
    const int voice = sound->Play(kAnyVoice, 0);
    ASSERT_GE(voice, 0);
    // GainOf(-5000) is 0.5.
    EXPECT_FLOAT_EQ(Gain(voice), 0.5f);

    struct Case {
        int master;
        float scale;
        int volume;
    };
    // The volume sent is silence (-10000) plus the master's distance from silence times the scale,
    // with the fractional part dropped. For example, master -2000 at scale 0.25 gives -10000 +
    // 8000 × 0.25 = -8000.
    const Case cases[] = {
        {0, 1.0f, 0},
        {-5000, 1.0f, -5000},
        {-5000, 0.5f, -7500},
        {-2000, 0.25f, -8000},
        {-1, 0.5f, -5001},  // -4999.5 from silence is cut to -4999
        {0, 0.0f, -10000},
        {-10000, 1.0f, -10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.master) + " scaled by " + std::to_string(c.scale));
        // Both setters act on the voice that is already playing; the gain is read after both have
        // been applied.
        m_handler.SetVolume(c.master);
        sound->SetVolume(c.scale);
        EXPECT_FLOAT_EQ(Gain(voice), GainOf(c.volume));
    }
}

TEST_F(ScriptSoundTest, TheMasterVolumeReachesEverySoundButMusicKeepsItsScale) {
    CScriptSound* effect = LoadSound("Hum", kSound2D, MakeFile("tone.wav", EContent::kWav), {"Loop = 1"});
    CScriptSound* music = LoadSound("Theme", kMusic, MakeFile("tone.ogg", EContent::kOgg), {"Loop = 1"});
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(music, nullptr);
    effect->SetVolume(0.5f);
    music->SetVolume(0.5f);
    // Music ignores its own scale, which stays at 1.
    EXPECT_FLOAT_EQ(music->m_fVolumeScale, 1.0f);
    const int effectVoice = effect->Play(kAnyVoice, 0);
    // The second argument 1 plays the music streamed, as the StopAll test below shows for the same
    // call.
    const int musicVoice = music->Play(kAnyVoice, 1);
    ASSERT_GE(effectVoice, 0);
    ASSERT_GE(musicVoice, 0);
    ASSERT_NE(effectVoice, musicVoice);

    m_handler.SetVolume(-5000);
    // The effect gets -10000 + 5000 × 0.5 = -7500, a gain of 0.25; the music gets the master's
    // -5000, a gain of 0.5.
    EXPECT_FLOAT_EQ(Gain(effectVoice), 0.25f);
    EXPECT_FLOAT_EQ(Gain(musicVoice), 0.5f);
    m_handler.SetVolume(-2000);
    // The effect gets -10000 + 8000 × 0.5 = -6000, a gain of 0.4; the music gets -2000, a gain of
    // 0.8.
    EXPECT_FLOAT_EQ(Gain(effectVoice), 0.4f);
    EXPECT_FLOAT_EQ(Gain(musicVoice), 0.8f);
}

TEST_F(ScriptSoundTest, FrequencySetsThePitchOfSoundsButNotOfMusic) {
    const std::string wav = MakeFile("tone.wav", EContent::kWav);
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::string> more;
        float pitch;
        float pitchAt33075;  // after SetFrequency
    };
    // The pitch is the frequency over the recorded 22050 Hz, so 44100 gives 2 and 33075 gives 1.5.
    // Frequency 0 keeps the recorded rate. Music ignores both the Frequency line and SetFrequency.
    const Case cases[] = {
        {"double", kSound2D, {"Frequency = 44100"}, 2.0f, 1.5f},
        {"half", kSound2D, {"Frequency = 11025"}, 0.5f, 1.5f},
        {"as recorded", kSound2D, {}, 1.0f, 1.5f},
        {"music", kMusic, {"Frequency = 44100"}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptSound* sound = LoadSound(c.name, c.type, wav, c.more);
        ASSERT_NE(sound, nullptr);
        const int voice = sound->Play(kAnyVoice, 0);
        ASSERT_GE(voice, 0);
        EXPECT_FLOAT_EQ(Pitch(voice), c.pitch);
        sound->SetFrequency(33075, voice);
        EXPECT_FLOAT_EQ(Pitch(voice), c.pitchAt33075);
        // Stops every voice of this sound, so the next case's Play finds voice 0 free again.
        sound->Stop(-1);
    }
}

TEST_F(ScriptSoundTest, SetFrequencyChangesOnlyTheVoiceNamed) {
    CScriptSound* sound = LoadSound("Hum", kSound2D, MakeFile("tone.wav", EContent::kWav), {"Loop = 1"});
    ASSERT_NE(sound, nullptr);
    const int first = sound->Play(kAnyVoice, 0);
    const int second = sound->Play(kAnyVoice, 0);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    sound->SetFrequency(44100, second);
    EXPECT_FLOAT_EQ(Pitch(first), 1.0f);
    EXPECT_FLOAT_EQ(Pitch(second), 2.0f);
    // The stored frequency changes even though only the second voice was retuned.
    EXPECT_EQ(sound->m_nFrequency, 44100);
}

TEST_F(ScriptSoundTest, NothingPlaysWhileSoundIsOff) {
    CScriptSound* sound = LoadSound("Hum", kSound2D, MakeFile("tone.wav", EContent::kWav), {"Loop = 1"});
    ASSERT_NE(sound, nullptr);
    m_handler.m_nSoundEnabled = 0;
    EXPECT_EQ(sound->Play(kAnyVoice, 0), -1);
    // Even a named voice is refused while sound is off.
    EXPECT_EQ(sound->Play(3, 0), -1);
    EXPECT_EQ(PlayingVoices(), 0);
    // A refused Play adds no voice to the sound's list.
    EXPECT_TRUE(sound->m_Voices.empty());

    m_handler.m_nSoundEnabled = 1;
    EXPECT_EQ(sound->Play(3, 0), 3);
    EXPECT_EQ(PlayingVoices(), 1);
}

TEST_F(ScriptSoundTest, EachVoiceIsListedOnce) {
    CScriptSound* sound = LoadSound("Hum", kSound2D, MakeFile("tone.wav", EContent::kWav), {"Loop = 1"});
    ASSERT_NE(sound, nullptr);
    const int first = sound->Play(kAnyVoice, 0);
    const int second = sound->Play(kAnyVoice, 0);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    // Replaying on a voice the sound already holds returns that voice and does not list it twice.
    EXPECT_EQ(sound->Play(first, 0), first);
    EXPECT_EQ(sound->m_Voices, (std::vector<int>{first, second}));
    EXPECT_EQ(PlayingVoices(), 2);

    // AddVoice gives 1 when the voice is already listed and 2 when it appends one. The voice does
    // not have to be playing.
    EXPECT_EQ(sound->AddVoice(second), 1);
    EXPECT_EQ(sound->AddVoice(9), 2);
    EXPECT_EQ(sound->AddVoice(9), 2);
    EXPECT_EQ(sound->m_Voices, (std::vector<int>{first, second, 9}));
}

TEST_F(ScriptSoundTest, StopEndsOneVoiceOrEveryVoiceOfTheSound) {
    const std::string wav = MakeFile("tone.wav", EContent::kWav);
    CScriptSound* hum = LoadSound("Hum", kSound2D, wav, {"Loop = 1"});
    CScriptSound* buzz = LoadSound("Buzz", kSound2D, wav, {"Loop = 1"});
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(buzz, nullptr);
    const int humFirst = hum->Play(kAnyVoice, 0);
    const int humSecond = hum->Play(kAnyVoice, 0);
    const int humThird = hum->Play(kAnyVoice, 0);
    const int buzzVoice = buzz->Play(kAnyVoice, 0);
    ASSERT_EQ(PlayingVoices(), 4);

    EXPECT_NE(hum->IsVoicePlaying(humSecond), 0);
    // Stops just that one voice.
    hum->Stop(humSecond);
    EXPECT_EQ(m_device.IsPlaying(humSecond), 0);
    EXPECT_EQ(hum->IsVoicePlaying(humSecond), 0);
    EXPECT_EQ(PlayingVoices(), 3);

    // -1 stops every voice in Hum's list and leaves Buzz's voice playing.
    hum->Stop(-1);
    EXPECT_EQ(m_device.IsPlaying(humFirst), 0);
    EXPECT_EQ(m_device.IsPlaying(humThird), 0);
    EXPECT_EQ(m_device.IsPlaying(buzzVoice), 1);
}

TEST_F(ScriptSoundTest, AVoiceTakenByAnotherSoundIsNoLongerTheFirstSounds) {
    const std::string wav = MakeFile("tone.wav", EContent::kWav);
    CScriptSound* hum = LoadSound("Hum", kSound2D, wav, {"Loop = 1"});
    CScriptSound* buzz = LoadSound("Buzz", kSound2D, wav, {"Loop = 1"});
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(buzz, nullptr);
    const int kept = hum->Play(kAnyVoice, 0);
    const int taken = hum->Play(kAnyVoice, 0);
    ASSERT_GE(kept, 0);
    ASSERT_GE(taken, 0);
    // Buzz takes Hum's second voice by naming its index.
    ASSERT_EQ(buzz->Play(taken, 0), taken);

    // Drops from Hum's list each voice whose device voice now holds another sound.
    hum->PurgeVoices();
    EXPECT_EQ(hum->m_Voices, (std::vector<int>{kept}));
    // What the first sound does now leaves the taken voice alone.
    hum->SetVolume(0.5f);
    // A gain of 1.0 is the volume Buzz left on that voice.
    EXPECT_FLOAT_EQ(Gain(taken), 1.0f);
    hum->Stop(-1);
    EXPECT_EQ(m_device.IsPlaying(kept), 0);
    EXPECT_EQ(m_device.IsPlaying(taken), 1);
}

TEST_F(ScriptSoundTest, StopAllSparesStreamedSoundsUnlessMusicIsStoppedToo) {
    const std::string ogg = MakeFile("tone.ogg", EContent::kOgg);
    CScriptSound* music = LoadSound("Theme", kMusic, ogg, {"Loop = 1"});
    // Rain is a 2D sound, yet it is played streamed here, like the music.
    CScriptSound* streamed = LoadSound("Rain", kSound2D, ogg, {"Loop = 1"});
    CScriptSound* effect = LoadSound("Hum", kSound2D, ogg, {"Loop = 1"});
    ASSERT_NE(music, nullptr);
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(effect, nullptr);
    const int musicVoice = music->Play(kAnyVoice, 1);
    const int streamedVoice = streamed->Play(kAnyVoice, 1);
    const int effectVoice = effect->Play(kAnyVoice, 0);
    ASSERT_EQ(PlayingVoices(), 3);
    EXPECT_EQ(music->IsStreaming(), 1);
    EXPECT_EQ(effect->IsStreaming(), 0);

    // With 0, only voices that are not streaming stop.
    m_handler.StopAll(0);
    EXPECT_EQ(m_device.IsPlaying(effectVoice), 0);
    EXPECT_EQ(m_device.IsPlaying(musicVoice), 1);
    EXPECT_EQ(m_device.IsPlaying(streamedVoice), 1);

    // With 1, the streamed voices stop as well.
    m_handler.StopAll(1);
    EXPECT_EQ(PlayingVoices(), 0);
}

TEST_F(ScriptSoundTest, DeleteAllSilencesAndForgetsEverySound) {
    const std::string wav = MakeFile("tone.wav", EContent::kWav);
    // Both blocks use the WAV file; the music here is a WAV too.
    const std::string script = Block("Hum", {TypeLine(kSound2D), FileLine(wav), "Loop = 1"}) +
                               Block("Theme", {TypeLine(kMusic), FileLine(wav), "Loop = 1"});
    ASSERT_EQ(LoadScript(script), 1);
    ASSERT_GE(m_handler.Find("Hum")->Play(kAnyVoice, 0), 0);
    ASSERT_GE(m_handler.Find("Theme")->Play(kAnyVoice, 1), 0);
    ASSERT_EQ(PlayingVoices(), 2);

    // DeleteAll stops what the sounds are playing and empties the list.
    m_handler.DeleteAll();
    EXPECT_EQ(PlayingVoices(), 0);
    EXPECT_EQ(m_handler.m_pSounds->m_nCount, 0);
    EXPECT_EQ(m_handler.Find("Hum"), nullptr);
    EXPECT_EQ(m_handler.Find("Theme"), nullptr);

    // The handler takes a script again afterwards.
    ASSERT_EQ(LoadScript(script), 1);
    // The same script loads its two blocks again.
    EXPECT_EQ(m_handler.m_pSounds->m_nCount, 2);
}

}  // namespace

}  // namespace script_sound_test
