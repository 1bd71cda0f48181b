// The data check on the professor's clips, in process on the tests' fixture game root with a
// clip wherever the game picks one: that root passes, and each clip or folder taken away,
// misnamed, broken or too long gives one line naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/FixtureGameRoot.h"
#include "tests/support/FixtureVoiceClips.h"
#include "tests/support/GameRoot.h"
#include "tests/support/SoundFiles.h"
#include "tools/datacheck/DataCheck.h"

namespace voice_clip_check_test {

namespace {

namespace fs = std::filesystem;

// Writes the fixture root together with a voice clip for every slot the game picks from.
class VoiceClipCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteFixtureGameRoot(m_root, &error)) << error;
        ASSERT_TRUE(WriteFixtureVoiceClips(m_root, &error)) << error;
    }

    GameRoot m_root;
};

// The game's own lookups, unchanged, give no line on the full root.
TEST_F(VoiceClipCheckTest, ARootWithEveryClipTheGamePicksPasses) {
    EXPECT_EQ(CheckGameRoot(GameLookups()), std::vector<std::string>());
}

// One change to the root's clips, and the line it gives.
struct CBrokenClips {
    const char* name;
    std::function<void(const GameRoot&)> change;
    std::string line;
};

// The folders differ in how the picked range is set: fixed ranges (00 to 08, 00 to 09, 00 to 03)
// or, for result folders, the count of .ogg files.
const CBrokenClips kBrokenClips[] = {
    {"a start comment removed", [](const GameRoot& root) { fs::remove(root.File("data/sounds/level_start/04.ogg")); },
     "data/sounds/level_start/04.ogg: missing: the game picks clips 00 to 08 of its folder"},
    {"the last idle clip removed", [](const GameRoot& root) { fs::remove(root.File("data/sounds/idle/09.ogg")); },
     "data/sounds/idle/09.ogg: missing: the game picks clips 00 to 09 of its folder"},
    {"the certificates' folder removed",
     [](const GameRoot& root) { fs::remove_all(root.File("data/sounds/advancement")); },
     "data/sounds/advancement: missing: the game plays the professor's clips 00 to 03 from it"},
    {"a result folder removed", [](const GameRoot& root) { fs::remove_all(root.File("data/sounds/result_04")); },
     "data/sounds/result_04: missing: the game plays the professor's clips from it"},
    {"a result folder's only clip removed",
     [](const GameRoot& root) { fs::remove(root.File("data/sounds/result_03/00.ogg")); },
     "data/sounds/result_03: holds no .ogg file: the game picks the professor's clip by their count"},
    {"a result folder's clips counted past their numbers",
     [](const GameRoot& root) {
         // The upper-case extension still counts as .ogg, so the folder holds two and clip 01 is
         // expected but absent.
         fs::copy_file(root.File("data/sounds/result_01/00.ogg"), root.File("data/sounds/result_01/extra.OGG"));
     },
     "data/sounds/result_01/01.ogg: missing: its folder holds 2 .ogg files, so the game picks clips 00 to 01"},
    {"a result folder numbered from 01",
     [](const GameRoot& root) {
         // One file still counts as one clip, so 00 is picked, and a file named 01 does not stand
         // in for it.
         fs::rename(root.File("data/sounds/result_02/00.ogg"), root.File("data/sounds/result_02/01.ogg"));
     },
     "data/sounds/result_02/00.ogg: missing: its folder holds 1 .ogg file, so the game picks clip 00"},
    {"a clip under another case",
     [](const GameRoot& root) {
         // A name that differs only in case is reported as its own line, not as a plain missing
         // clip.
         fs::rename(root.File("data/sounds/advancement/03.ogg"), root.File("data/sounds/advancement/03.OGG"));
     },
     "data/sounds/advancement/03.ogg: not there under this name, only as data/sounds/advancement/03.OGG: names must "
     "match in case"},
    {"a folder under another case",
     [](const GameRoot& root) { fs::rename(root.File("data/sounds/menu"), root.File("data/sounds/Menu")); },
     "data/sounds/menu: not there under this name, only as data/sounds/Menu: names must match in case"},
    {"a clip that is no Ogg Vorbis",
     [](const GameRoot& root) { WriteText(root.File("data/sounds/simulation_start/03.ogg"), "not a sound"); },
     "data/sounds/simulation_start/03.ogg: does not open as Ogg Vorbis: the game plays it on the professor's voice"},
    {"a clip too long for a comment",
     [](const GameRoot& root) {
         // A nine-second tone is over the eight-second limit for a comment; the line prints the
         // length with two decimals.
         ToneFormat tone;
         tone.seconds = 9.0;
         ASSERT_TRUE(MakeToneOgg(root.File("data/sounds/simulation_stop/05.ogg"), tone));
     },
     "data/sounds/simulation_stop/05.ogg: the clip lasts 9.00 seconds; a comment lasts at most 8"},
};

// Each case changes its own copy of m_root, so the changes never pile up between cases.
TEST_F(VoiceClipCheckTest, EachClipOrFolderTakenAwayOrBrokenGivesOneLine) {
    for (const CBrokenClips& broken : kBrokenClips) {
        SCOPED_TRACE(broken.name);
        GameRoot root;
        std::string error;
        // File(".") names the fixture root's top folder, so the whole tree is copied.
        ASSERT_TRUE(root.CopyFrom(m_root.File("."), &error)) << error;
        broken.change(root);
        EXPECT_EQ(CheckGameRoot(GameLookups()), std::vector<std::string>{broken.line});
    }
}

}  // namespace

}  // namespace voice_clip_check_test
