// The voice tool run as the data build runs it: clips of a short list spoken by eSpeak NG and
// decoded by the engine's own Ogg Vorbis reader as speech, mono at 22050 samples a second,
// at the clips' common level and as long as their texts; each clip the same on every run
// whatever stands around it in the list; and every refusal with the list's line, nothing
// written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/EngineSounds.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"
#include "tools/voice/VoiceClipMaker.h"

namespace make_voice_test {

namespace {

// Seconds divides by this rate, which gives a clip's length only because each clip is checked to
// be mono.
constexpr int kRate = 22050;
// This is also the list's rate: 12 words take 12 × 60 / 145 ≈ 4.97 s, so that clip must last
// between about 2.48 s and 7.95 s.
constexpr int kWordsAMinute = 145;
// Speech is loud on average: silence, or a click, is far below this.
constexpr double kSpokenRms = 0.03 * 32767;

// Every list ListOf builds starts with these settings, so all its clips share one voice.
const std::string kVoiceLines = "voice en+grandpa\nrate " + std::to_string(kWordsAMinute) + "\npitch 55\nrange 80\n";

// make_voice's exit status on a clip of a list; its messages go to the file `messages` names.
int MakeVoice(const std::string& list, const std::string& folder, const std::string& number, const std::string& out,
              const std::string& messages = "/dev/null") {
    return RunProgram(MAKE_VOICE, Quoted(list) + " " + Quoted(folder) + " " + Quoted(number) + " " + Quoted(out),
                      messages);
}

// Squares are summed as double, since one can reach 32768², about 1.07e9, and a clip's worth of
// them would overflow an int; an empty clip gives 0, not a division by zero.
double Rms(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (const int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

double Seconds(const CEngineSound& sound) {
    return static_cast<double>(sound.samples.size()) / kRate;
}

struct CSpokenClip {
    const char* folder;
    const char* number;
    const char* text;
    int words;
};

// From the shortest text to the longest.
const CSpokenClip kClips[] = {
    {"simulation_start", "00", "Go!", 1},
    {"menu", "05", "Welcome to my laboratory!", 4},
    {"level_start", "03", "My word, what a lot of parts! Take your time, my friend.", 12},
};

// One line per clip follows the settings, in the order given, such as simulation_start 00 "Go!".
std::string ListOf(const std::vector<CSpokenClip>& clips) {
    std::string list = kVoiceLines;
    for (const CSpokenClip& clip : clips)
        list += std::string(clip.folder) + " " + clip.number + " \"" + clip.text + "\"\n";
    return list;
}

TEST(MakeVoice, ClipsDecodeAsSpeechAsLongAsTheirTexts) {
    TempDir dir;
    WriteText(dir.File("list.txt"), ListOf({std::begin(kClips), std::end(kClips)}));
    // Length of the previous clip: at 0 the first clip need only be non-empty, and each later one
    // must be longer, since kClips runs from the shortest text to the longest.
    double shorter = 0.0;
    for (const CSpokenClip& clip : kClips) {
        SCOPED_TRACE(clip.text);
        const std::string out = dir.File(std::string(clip.folder) + clip.number + ".ogg");
        // A failed run ends the whole test, since there is no file to decode.
        ASSERT_EQ(MakeVoice(dir.File("list.txt"), clip.folder, clip.number, out), 0);
        const CEngineSound sound = ReadWithSoundOgg(out);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.rate, kRate);
        EXPECT_EQ(sound.bits, 16);
        // Every clip is set to one peak; the encoder moves it a little.
        EXPECT_NEAR(Peak(sound.samples) / 32767.0, kVoicePeak, 0.08);
        EXPECT_GT(Rms(sound.samples), kSpokenRms);
        // About the words' time at the rate, with the pauses and the breath at the end.
        const double wordsTime = clip.words * 60.0 / kWordsAMinute;
        EXPECT_GT(Seconds(sound), 0.5 * wordsTime);
        EXPECT_LT(Seconds(sound), 1.5 * wordsTime + 0.5);
        EXPECT_GT(Seconds(sound), shorter) << "a longer text, a longer clip";
        shorter = Seconds(sound);
    }
}

TEST(MakeVoice, TheListsRateSetsHowFastTheProfessorSpeaks) {
    TempDir dir;
    const std::string text = "\"Look at the parts you have not used yet.\"\n";
    WriteText(dir.File("slow.txt"), "voice en+grandpa\nrate 100\nmenu 00 " + text);
    WriteText(dir.File("fast.txt"), "voice en+grandpa\nrate 300\nmenu 00 " + text);
    ASSERT_EQ(MakeVoice(dir.File("slow.txt"), "menu", "00", dir.File("slow.ogg")), 0);
    ASSERT_EQ(MakeVoice(dir.File("fast.txt"), "menu", "00", dir.File("fast.ogg")), 0);
    // Three times the rate is asked to give at least twice the length, not three times.
    EXPECT_GT(Seconds(ReadWithSoundOgg(dir.File("slow.ogg"))), 2.0 * Seconds(ReadWithSoundOgg(dir.File("fast.ogg"))));
}

TEST(MakeVoice, AClipIsTheSameOnEveryRunWhateverStandsAroundIt) {
    TempDir dir;
    // The longest clip is made twice from a list holding it alone and once after two other clips.
    // The files must match byte for byte, so neither the run nor the clip's place may change the
    // encoding.
    const CSpokenClip& clip = kClips[2];
    WriteText(dir.File("alone.txt"), ListOf({clip}));
    WriteText(dir.File("among.txt"), ListOf({kClips[1], kClips[0], clip}));
    ASSERT_EQ(MakeVoice(dir.File("alone.txt"), clip.folder, clip.number, dir.File("first.ogg")), 0);
    ASSERT_EQ(MakeVoice(dir.File("alone.txt"), clip.folder, clip.number, dir.File("again.ogg")), 0);
    ASSERT_EQ(MakeVoice(dir.File("among.txt"), clip.folder, clip.number, dir.File("among.ogg")), 0);
    const std::vector<unsigned char> first = ReadBytes(dir.File("first.ogg"));
    // Two runs that both wrote nothing would otherwise compare equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(ReadBytes(dir.File("again.ogg")), first);
    EXPECT_EQ(ReadBytes(dir.File("among.ogg")), first);
}

struct CRefusedClip {
    const char* name;
    std::string list;
    const char* folder;
    const char* number;
    int line;
    const char* message;  // a part of the message
};

const CRefusedClip kRefusals[] = {
    {"empty text", "voice en+grandpa\nmenu 00 \"Hello.\"\nmenu 01 \"\"\n", "menu", "00", 3, "the text is empty"},
    {"unknown folder", "voice en+grandpa\nmenu 00 \"Hello.\"\nlobby 00 \"Hi.\"\n", "menu", "00", 3,
     "unknown clip folder or statement \"lobby\""},
    {"a number twice", "voice en+grandpa\nidle 04 \"Hello.\"\nidle 04 \"Hi.\"\n", "idle", "04", 3,
     "idle 04 is given twice (first on line 2)"},
    {"no such language", "voice xx-nowhere\nmenu 00 \"Hello.\"\n", "menu", "00", 1,
     "eSpeak NG has no voice \"xx-nowhere\""},
    {"no such variant", "voice en+nobody\nmenu 00 \"Hello.\"\n", "menu", "00", 1,
     "eSpeak NG has no variant \"nobody\""},
    {"a text that speaks nothing", "voice en+grandpa\nmenu 00 \"...\"\n", "menu", "00", 2, "the text speaks nothing"},
    {"a clip too long to be a comment",
     "voice en+grandpa\nrate 80\nmenu 00 \"This sentence goes on and on and on, far longer than any comment of the "
     "professor should ever last.\"\n",
     "menu", "00", 3, "a comment lasts at most 8"},
};

TEST(MakeVoice, RefusalsNameTheListsLineAndWriteNothing) {
    TempDir dir;
    const std::string list = dir.File("list.txt");
    const std::string messages = dir.File("messages");
    for (const CRefusedClip& bad : kRefusals) {
        SCOPED_TRACE(bad.name);
        WriteText(list, bad.list);
        // The message must begin make_voice: <list path>:<line>: . The list and messages files are
        // rewritten on each pass, so after every case the folder holds just those two.
        ExpectRefusal(MakeVoice(list, bad.folder, bad.number, dir.File("clip.ogg"), messages), messages,
                      "make_voice: " + list + ":" + std::to_string(bad.line) + ": ", bad.message);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"list.txt", "messages"})) << "nothing written";
    }
}

TEST(MakeVoice, AClipTheListDoesNotHoldIsRefused) {
    TempDir dir;
    const std::string list = dir.File("list.txt");
    const std::string messages = dir.File("messages");
    WriteText(list, ListOf({kClips[0]}));
    // The list holds only simulation_start 00. Asked for are another number, that number in one
    // digit, a folder the list leaves out and one that does not exist. No line is at fault, so the
    // prefix has none.
    for (const auto& [folder, number] : std::vector<std::pair<std::string, std::string>>{
             {"simulation_start", "01"}, {"simulation_start", "0"}, {"simulation_stop", "00"}, {"lobby", "00"}}) {
        SCOPED_TRACE(folder + " " + number);
        ExpectRefusal(MakeVoice(list, folder, number, dir.File("clip.ogg"), messages), messages,
                      "make_voice: " + list + ": ", ("the list holds no clip " + folder + " " + number).c_str());
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"list.txt", "messages"}));
}

TEST(MakeVoice, OutputsTheGameDoesNotOpenAndFailedFilesAreRefused) {
    TempDir dir;
    const std::string list = dir.File("list.txt");
    WriteText(list, ListOf({kClips[0]}));
    const CSpokenClip& clip = kClips[0];
    // Only a lower-case .ogg with a single extension is taken; each of these gives 1.
    for (const char* out : {"clip.wav", "clip.OGG", "clip.ogg.ogg", "clip"})
        EXPECT_EQ(MakeVoice(list, clip.folder, clip.number, dir.File(out)), 1) << out;
    EXPECT_EQ(MakeVoice(dir.File("missing.txt"), clip.folder, clip.number, dir.File("clip.ogg")), 1);
    EXPECT_EQ(MakeVoice(list, clip.folder, clip.number, dir.File("no/such/folder/clip.ogg")), 1);
    // None of the six failures may leave even a partial file.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"list.txt"}));
}

TEST(MakeVoice, BadCommandLinesGiveTwoAndWriteNothing) {
    TempDir dir;
    WriteText(dir.File("list.txt"), ListOf({kClips[0]}));
    const std::string list = Quoted(dir.File("list.txt"));
    const std::string out = Quoted(dir.File("clip.ogg"));
    // The argument counts are none, one, three and five, then each of the four arguments is left
    // empty in turn as '' for the shell.
    for (const std::string& arguments :
         {std::string(""), list, list + " simulation_start 00", list + " simulation_start 00 " + out + " extra",
          "'' simulation_start 00 " + out, list + " '' 00 " + out, list + " simulation_start '' " + out,
          list + " simulation_start 00 ''"})
        EXPECT_EQ(RunProgram(MAKE_VOICE, arguments), 2) << arguments;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"list.txt"}));
}

}  // namespace

}  // namespace make_voice_test
