// The data check run as a user runs it: the tests' fixture game root passes, each copy of it
// broken in one place is reported on a line naming the file and the line or block, the root
// is left as it was, and a bad command line gives 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/Gfx.h"
#include "game/files/ScriptFile.h"
#include "game/files/ScriptKey.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMScripter.h"
#include "tests/support/ExperimentBodyBuilder.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/FixtureVoiceClips.h"
#include "tests/support/GameRoot.h"
#include "tests/support/LabFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolModel.h"
#include "tests/support/ToolRun.h"
#include "tools/tga/TgaWriter.h"

namespace check_data_test {

namespace {

// The summary line the program ends a report with.
const char kSummary[] = "check_data: ";

// Text replaced once in a file of the root; the test fails when it is not there.
void Replace(const GameRoot& root, const char* file, const std::string& from, const std::string& to) {
    // Only the first match is replaced. On a miss, ASSERT_NE returns from this helper alone: the
    // file stays unchanged and the failure is recorded in the calling test.
    std::string text = ReadText(root.File(file));
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    WriteText(root.File(file), text.replace(at, from.size(), to));
}

// Writes the file back with more at its end. No line end is added, so more must bring its own.
void Append(const GameRoot& root, const char* file, const std::string& more) {
    WriteText(root.File(file), ReadText(root.File(file)) + more);
}

// Writes the file back with more before its first byte, ahead of every existing entry.
void Prepend(const GameRoot& root, const char* file, const std::string& more) {
    WriteText(root.File(file), more + ReadText(root.File(file)));
}

// The fixture's entry of the key, whose text is the key.
std::string FixtureEntry(const std::string& key) {
    // Uses CRLF line ends, as the fixture's files do. For example, FixtureEntry("leveldone") is
    // "leveldone\r\n{\r\nleveldone\r\n}\r\n", the text removed whole to drop that entry.
    return key + "\r\n{\r\n" + key + "\r\n}\r\n";
}

// What the check says of an experiment's level that the lab tool refuses, with the tool's words.
std::string LevelFault(const char* lab, const std::string& fault) {
    // For example, LevelFault("mine", f) gives "data/labs/mine.zql [first experiment]: the
    // experiment's level: " followed by f. The experiment name is the one WriteLab writes.
    return std::string("data/labs/") + lab + ".zql [first experiment]: the experiment's level: " + fault;
}

void Rename(const GameRoot& root, const char* from, const char* to) {
    // A failing rename throws filesystem_error, which fails the running test.
    std::filesystem::rename(root.File(from), root.File(to));
}

// The line of the first place the text holds `part` at, from 1.
int LineOf(const GameRoot& root, const char* file, const std::string& part) {
    // Counts the line feeds before the first match and adds one: a match on the third line has two
    // line feeds before it and gives 3. The part must be in the file.
    const std::string text = ReadText(root.File(file));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(part)),
                                           '\n'));
}

// A TGA file of that size and depth, every pixel grey. The writer takes 24 and 32 bits; a
// 16-bit file is laid out here: its header, then two bytes a pixel.
void WriteTexture(const GameRoot& root, const char* file, uint32_t width, uint32_t height, uint32_t bits) {
    // The 16-bit branch lays out the file by hand and fills its pixels with 0x42, so a 64 x 64
    // file has 8192 pixel bytes after its header. Other depths go through EncodeTga at bits / 8
    // bytes a pixel, all 0x80, so 32 x 32 at 32 bits gives 4096 pixel bytes.
    std::vector<uint8_t> bytes;
    if (bits == 16) {
        bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                 static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 16, 0x20};
        // size_t{width} widens before multiplying, so the byte count is not computed in 32 bits.
        bytes.resize(bytes.size() + size_t{width} * height * 2, 0x42);
    } else {
        const std::vector<uint8_t> pixels(size_t{width} * height * (bits / 8), 0x80);
        bytes = EncodeTga(width, height, bits / 8, pixels.data(), ETgaEncoding::kPlain);
    }
    WriteBytes(root.File(file), bytes.data(), bytes.size());
}

// The level text of an experiment with nothing in it.
const char kEmptyLevel[] = "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n";

// An experiment's body holding the level text.
std::vector<uint8_t> BodyOf(const char* level) {
    // Only the script part is set. Every other part keeps the defaults of ExperimentBodyParts.
    ExperimentBodyParts parts;
    parts.script = level;
    return BuildExperimentBody(parts).bytes;
}

// A lab of one experiment under the key given, its body as the game saves one, or the bytes
// given.
void WriteLab(const GameRoot& root, const char* name, const char* key,
              const std::vector<uint8_t>& body = BodyOf(kEmptyLevel)) {
    // The default body is built anew on each call. This ASSERT_TRUE leaves only this helper, and
    // the lab name is put in the message.
    ASSERT_TRUE(
        WriteLabFile(root.File(kGameLabFolder), name, LabHeader("USER", "0.03"), {{"first experiment", body}}, key))
        << name;
}

// Each test gets a fresh fixture game root from SetUp, plus a separate temporary directory for the
// program's output, so the output file is not part of the root being checked.
class CheckDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Voice clips are added after the root is written. A failure in either aborts SetUp, and
        // the test body does not run.
        ASSERT_TRUE(WriteFixtureGameRoot(m_root, &error)) << error;
        ASSERT_TRUE(WriteFixtureVoiceClips(m_root, &error)) << error;
    }

    // The program on a root: its exit status, its lines but the summary in m_problems.
    int Check(const GameRoot& root) {
        // The program writes its output to a file in m_messages, which is read back once the
        // program has ended.
        const std::string messages = m_messages.File("messages");
        const int status = RunProgram(CHECK_DATA, Quoted(root.File(".")), messages);
        const std::string text = ReadText(messages);
        m_problems.clear();
        m_bSummaryLast = false;
        // Splits the output on line feeds, and a last line without one ends at the end of the
        // text. A trailing line feed yields no empty last line, because start then equals the
        // size.
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            // rfind at position 0 tests whether the line starts with kSummary. Because the flag is
            // overwritten for every line, it ends true only when the final line is the summary.
            m_bSummaryLast = line.rfind(kSummary, 0) == 0;
            // Every other line counts as a problem, an empty one included.
            if (!m_bSummaryLast)
                m_problems.push_back(line);
            start = end + 1;
        }
        return status;
    }

    // Compares whole lines exactly, so an expected line must match a report line character for
    // character.
    bool Reported(const std::string& line) const {
        return std::find(m_problems.begin(), m_problems.end(), line) != m_problems.end();
    }

    TempDir m_messages;
    GameRoot m_root;
    std::vector<std::string> m_problems;
    // Set by Check, and false until the first run.
    bool m_bSummaryLast = false;
};

// The unmodified fixture must give status 0 and no line besides the summary.
TEST_F(CheckDataTest, FixtureGameRootPasses) {
    EXPECT_EQ(Check(m_root), 0);
    EXPECT_TRUE(m_problems.empty()) << testing::PrintToString(m_problems);
}

// Writes two labs, each holding the default empty-level experiment enciphered with the script key.
// Both must pass.
TEST_F(CheckDataTest, LabsThatLoadWithTheScriptKeyPass) {
    WriteLab(m_root, "tolp", kScriptKey);
    WriteLab(m_root, "sandbox", kScriptKey);
    EXPECT_EQ(Check(m_root), 0);
    EXPECT_TRUE(m_problems.empty()) << testing::PrintToString(m_problems);
}

// What the game creates when missing may be absent: the check neither minds nor makes it.
TEST_F(CheckDataTest, FilesNotRequiredMayBeAbsentAndStayAbsent) {
    // The config script is removed first. The root's contents are compared before and after the
    // run, so any file the check creates or alters fails the test.
    std::filesystem::remove(m_root.File(fixture::kConfigScript));
    const auto before = RootContents(m_root);
    EXPECT_EQ(Check(m_root), 0);
    EXPECT_TRUE(m_problems.empty()) << testing::PrintToString(m_problems);
    EXPECT_EQ(RootContents(m_root), before);
}

// Broken the same way, a file checked in full whether or not the set must ship it.
// The fixture's crate, the first element row: its node's head and its body's object.
std::string CrateHead() {
    // Rows are indented with three tabs and end in CRLF, as in the fixture's element script, so
    // Replace can find these exact texts.
    return "\t\t\tID 1\r\n\t\t\tBKS 1\r\n\t\t\t3DO o_tmo_crate";
}
// With its defaults it gives the crate's first object exactly as the fixture writes it, the text
// each crate case replaces. more goes inside the braces before MODEL, and VALUE is written as
// given.
std::string CrateObject(const std::string& model = fixture::kElementModel.name, const std::string& value = "1.0",
                        const std::string& more = "") {
    return "\t\t\t3DO o_tmo_crate\r\n\t\t\t{\r\n" + more + "\t\t\t\tMODEL " + model + "\r\n\t\t\t\tSHADER " +
           fixture::kShaderName + "\r\n\t\t\t\tVALUE " + value + "\r\n\t\t\t}\r\n";
}
// For example, CrateFault("x") is the element script's path followed by " [tmo_crate]: x".
std::string CrateFault(const std::string& what) {
    return std::string(fixture::kElementScript) + " [tmo_crate]: " + what;
}

// One case of the broken-root test: a name for the trace, a step that breaks a copied root, and
// the report line that root must give.
struct BrokenRoot {
    const char* name;
    // Gets the copy. An ASSERT inside it ends only this step, and the failure is still recorded.
    std::function<void(const GameRoot&)> breakRoot;
    // The whole line the fault must give.
    std::function<std::string(const GameRoot&)> line;
    // No other line follows from it; false where the game would trip over more.
    bool alone;
};

// A case whose alone is false may give further lines, but its own line must still be among them.
const BrokenRoot kBrokenRoots[] = {
    // The scripter then runs the words of the lines together and reads no roller.
    {"an element script with LF line ends only",
     [](const GameRoot& root) {
         // Removes every carriage return, leaving only line feeds.
         std::string text = ReadText(root.File(fixture::kRollerScript));
         text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
         WriteText(root.File(fixture::kRollerScript), text);
     },
     [](const GameRoot& root) {
         // The count is taken from the broken file, so the expected line states how many line
         // feeds the file holds after the change.
         const std::string text = ReadText(root.File(fixture::kRollerScript));
         return std::string(fixture::kRollerScript) + ":1: a line feed without a carriage return before it (" +
                std::to_string(std::count(text.begin(), text.end(), '\n')) + " line ends of the file are so)";
     },
     false},
    // The block does not load, so the game misses its name too.
    {"a missing graphics file",
     [](const GameRoot& root) { std::filesystem::remove(root.File(fixture::kPointerTexture.file)); },
     [](const GameRoot&) {
         // The block is named by the texture's graphic name and the file by its path under the
         // root.
         return std::string(fixture::kGuiGfxScript) + " [" + fixture::kPointerTexture.name +
                "]: " + fixture::kPointerTexture.file + " is missing";
     },
     false},
    {"a graphics name the game looks up, missing",
     [](const GameRoot& root) { Replace(root, fixture::kGuiGfxScript, "[TEXTURE_GUI_BUTTON]", "[TEXTURE_GUI_KNOB]"); },
     [](const GameRoot&) {
         // The block was renamed, so the report names the block the game looks up, which is now
         // absent.
         return std::string(fixture::kGuiGfxScript) + " [TEXTURE_GUI_BUTTON]: missing: the game looks this name up";
     },
     true},
    {"a texture of another size than the game draws",
     [](const GameRoot& root) { WriteTexture(root, fixture::kPointerTexture.file, 32, 32, 32); },
     [](const GameRoot&) {
         // A 32 x 32 texture at 32 bits replaces the pointer texture. The line gives both the
         // file's size and the size the game needs.
         return std::string(fixture::kGuiGfxScript) + " [" + fixture::kPointerTexture.name + "]: " +
                fixture::kPointerTexture.file + " is 32 x 32, where the game needs 64 x 64";
     },
     true},
    {"a graphics script missing",
     [](const GameRoot& root) { std::filesystem::remove(root.File(fixture::kGameGfxScript)); },
     [](const GameRoot&) { return std::string(fixture::kGameGfxScript) + ": missing"; },
     false},
    {"a value script under a name of another case",
     [](const GameRoot& root) { Rename(root, fixture::kLabsScript, "scripts/config/Labs.vsc"); },
     [](const GameRoot&) {
         // The report gives the lower-case name that is asked for and the name that is found on
         // disk.
         return std::string("scripts/config/labs.vsc: not there under this name, only as scripts/config/Labs.vsc: "
                      "names must match in case");
     },
     true},
    {"a block script under a name of another case",
     [](const GameRoot& root) { Rename(root, fixture::kRollerScript, "scripts/elements/FlipCounterNumber.fsc"); },
     [](const GameRoot&) {
         return std::string("scripts/elements/flipcounternumber.fsc: not there under this name, only as "
                      "scripts/elements/FlipCounterNumber.fsc: names must match in case");
     },
     true},
    {"a graphics file named in another case",
     [](const GameRoot& root) { Replace(root, fixture::kGameGfxScript, "floor.tga", "Floor.tga"); },
     [](const GameRoot&) {
         // The script now names Floor.tga while the disk holds floor.tga, and the report gives
         // both.
         return std::string(fixture::kGameGfxScript) + " [" + fixture::kGameTexture.name +
                "]: data/textures/Floor.tga is not there under this name, only as data/textures/floor.tga: "
                "names must match in case";
     },
     true},
    {"a sound the game plays, missing",
     [](const GameRoot& root) { Replace(root, fixture::kSoundScript, "[SOUND_FX_MOTOR]", "[SOUND_FX_ENGINE]"); },
     [](const GameRoot&) {
         return std::string(fixture::kSoundScript) + " [SOUND_FX_MOTOR]: missing: the game looks this sound up";
     },
     true},
    // The script's first block is the fixture's own sound.
    {"a sound file that is not there",
     [](const GameRoot& root) { Replace(root, fixture::kSoundScript, fixture::kSound.file, "data/sound/clack.wav"); },
     [](const GameRoot&) {
         // The sound's path is swapped for one absent from the root, while the block keeps the
         // fixture sound's name.
         return std::string(fixture::kSoundScript) + " [" + fixture::kSound.name + "]: data/sound/clack.wav is missing";
     },
     true},
    {"a sound file named in capitals",
     [](const GameRoot& root) { Replace(root, fixture::kSoundScript, "click.wav", "click.WAV"); },
     [](const GameRoot&) {
         // Only the case of the ending changes, and the report states the rule on lower-case
         // endings.
         return std::string(fixture::kSoundScript) + " [" + fixture::kSound.name +
                "]: data/sound/click.WAV: the game reads a sound only by a lower-case \".ogg\" or \".wav\" ending "
                "its name, the first in it";
     },
     true},
    {"a music theme missing",
     [](const GameRoot& root) { std::filesystem::remove(root.File("data/music/theme03.ogg")); },
     [](const GameRoot&) { return std::string("data/music/theme03.ogg: missing"); },
     true},
    {"a texture of 100 x 64",
     [](const GameRoot& root) { WriteTexture(root, fixture::kGameTexture.file, 100, 64, 24); },
     [](const GameRoot&) {
         // 100 is not a power of two while 64 is, and the report gives the size as written.
         return std::string(fixture::kGameGfxScript) + " [" + fixture::kGameTexture.name + "]: " +
                fixture::kGameTexture.file + " is 100 x 64: a texture's sides must be powers of two";
     },
     true},
    {"a texture of 16 bits",
     [](const GameRoot& root) { WriteTexture(root, fixture::kSmallGear.file, 64, 64, 16); },
     [](const GameRoot&) {
         // Uses the hand-built 16-bit file. The fault is reported under the loading graphics
         // script, which holds the small gear.
         return std::string(fixture::kLoadingGfxScript) + " [" + fixture::kSmallGear.name + "]: " +
                fixture::kSmallGear.file + " has 16 bits a pixel: a texture needs 24 or 32";
     },
     true},
    {"a string key shadowing a scene node's name",
     [](const GameRoot& root) { Append(root, fixture::kStringTable, "mo_gam\r\n{\r\nThe game\r\n}\r\n"); },
     [](const GameRoot&) {
         // The appended key "mo_gam" is a prefix of the scene node name "mo_game", and the report
         // ties the two together.
         return std::string(fixture::kStringTable) +
                " [mo_gam]: answers the key \"mo_game\" (a scene node's name) in its own entry's place";
     },
     true},
    {"a dialog's name holding a shorter key",
     [](const GameRoot& root) { Prepend(root, fixture::kStringTable, "ldone\r\n{\r\nDone\r\n}\r\n"); },
     [](const GameRoot&) {
         // The prepended key "ldone" is how "leveldone" ends. The report names the dialog whose
         // caption that key answers.
         return std::string(fixture::kStringTable) +
                " [ldone]: answers the key \"leveldone\" (scripts/gui/leveldone.vsc [Dialog], the dialog's caption) in its "
                "own entry's place";
     },
     true},
    {"a key the game asks, answered by a shorter one",
     [](const GameRoot& root) { Prepend(root, fixture::kStringTable, "exit_q\r\n{\r\nExit?\r\n}\r\n"); },
     [](const GameRoot&) {
         // Likewise "exit_q" ends "want_to_exit_q", a key the game asks, so the shorter entry is
         // reported.
         return std::string(fixture::kStringTable) +
                " [exit_q]: answers the key \"want_to_exit_q\" (a key the game asks) in its own entry's place";
     },
     true},
    {"a key the game asks, without its entry",
     [](const GameRoot& root) { Replace(root, fixture::kStringTable, FixtureEntry("lab_deleted"), ""); },
     [](const GameRoot&) {
         // The whole FixtureEntry text is removed, key and text together. Replace asserts that the
         // text was there.
         return std::string(fixture::kStringTable) + " [lab_deleted]: missing: the game shows this text (a key the "
                                                     "game asks)";
     },
     true},
    {"a dialog's caption without its entry",
     [](const GameRoot& root) { Replace(root, fixture::kStringTable, FixtureEntry("leveldone"), ""); },
     [](const GameRoot&) {
         return std::string(fixture::kStringTable) + " [leveldone]: missing: the game shows this text "
                                                     "(scripts/gui/leveldone.vsc [Dialog], the dialog's caption)";
     },
     true},
    {"a dialog's label without its entry",
     [](const GameRoot& root) {
         // Adds a CStaticText whose name has no entry in the string table.
         Append(root, fixture::DialogScriptPath("optionmenu").c_str(),
                "[Label]\r\nClass = \"CStaticText\"\r\nID = 500\r\nName = \"label_gone\"\r\n\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kStringTable) + " [label_gone]: missing: the game shows this text "
                                                     "(scripts/gui/optionmenu.vsc [Label], a CStaticText that shows it)";
     },
     true},
    {"a button's label without its entry",
     [](const GameRoot& root) {
         // The same, for a CBtnMessageBox appended to the leveldone dialog.
         Append(root, fixture::DialogScriptPath("leveldone").c_str(),
                "[Button]\r\nClass = \"CBtnMessageBox\"\r\nID = 500\r\nName = \"button_gone\"\r\n\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kStringTable) + " [button_gone]: missing: the game shows this text "
                                                     "(scripts/gui/leveldone.vsc [Button], a CBtnMessageBox that shows "
                                                     "it)";
     },
     true},
    {"a lab the settings name, missing",
     [](const GameRoot& root) { std::filesystem::remove(root.File("data/labs/tolp.zql")); },
     [](const GameRoot&) {
         // Removes the lab named by LabNameGame in the labs script.
         return std::string(fixture::kLabsScript) + " [LabNameGame]: data/labs/tolp.zql is missing";
     },
     true},
    {"an experiment's level naming no template",
     [](const GameRoot& root) {
         // A child of level_elements names tmo_nothing, which is no template of the element
         // script.
         WriteLab(root, "mine", kScriptKey,
                  BodyOf("level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t\ttmo_nothing\r\n\t\t{\r\n\t\t}\r\n\t}\r\n"
                         "\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n"));
     },
     [](const GameRoot&) {
         return LevelFault("mine", std::string("\"tmo_nothing\" in level_elements is no template of ") +
                                       fixture::kElementScript);
     },
     true},
    {"a career experiment with nothing in its level bar",
     [](const GameRoot& root) {
         // Written with a TOLP header instead of WriteLab's USER one. The level holds a crate of
         // GOAL 1 but an empty level_bar.
         ASSERT_TRUE(WriteLabFile(root.File(kGameLabFolder), "mine", LabHeader("TOLP", "0.03"),
                                  {{"first experiment", BodyOf("level\r\n{\r\n\tlevel_elements\r\n\t{\r\n"
                                                               "\t\ttmo_crate\r\n\t\t{\r\n\t\t\tGOAL 1\r\n\t\t}\r\n"
                                                               "\t}\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n")}},
                                  kScriptKey));
     },
     [](const GameRoot&) {
         return std::string("data/labs/mine.zql [first experiment]: a career experiment with nothing in its level bar");
     },
     true},
    {"the career lab the settings name, short of its twenty experiments",
     [](const GameRoot& root) {
         // The settings' career lab is rewritten with a single experiment, and the report gives
         // the count found, 1, against 20.
         ASSERT_TRUE(WriteLabFile(root.File(kGameLabFolder), fixture::kLabNameGame, LabHeader("TOLP", "0.03"),
                                  {{"first experiment", BodyOf("level\r\n{\r\n\tlevel_elements\r\n\t{\r\n"
                                                               "\t\ttmo_crate\r\n\t\t{\r\n\t\t\tGOAL 1\r\n\t\t}\r\n"
                                                               "\t}\r\n\tlevel_bar\r\n\t{\r\n\t\ttmo_crate\r\n"
                                                               "\t\t{\r\n\t\t\tCOUNT 1\r\n\t\t}\r\n\t}\r\n}\r\n")}},
                                  kScriptKey));
     },
     [](const GameRoot&) {
         return std::string("data/labs/") + fixture::kLabNameGame + ".zql: the career lab holds 1 experiments, not 20";
     },
     true},
    {"a career experiment without a goal element",
     [](const GameRoot& root) {
         // The crate here has no GOAL line while the level bar holds a crate of COUNT 1, so only
         // the missing goal is at fault.
         ASSERT_TRUE(WriteLabFile(root.File(kGameLabFolder), "mine", LabHeader("TOLP", "0.03"),
                                  {{"first experiment", BodyOf("level\r\n{\r\n\tlevel_elements\r\n\t{\r\n"
                                                               "\t\ttmo_crate\r\n\t\t{\r\n\t\t}\r\n\t}\r\n"
                                                               "\tlevel_bar\r\n\t{\r\n\t\ttmo_crate\r\n"
                                                               "\t\t{\r\n\t\t\tCOUNT 1\r\n\t\t}\r\n\t}\r\n}\r\n")}},
                                  kScriptKey));
     },
     [](const GameRoot&) {
         return std::string("data/labs/mine.zql [first experiment]: a career experiment without a goal element");
     },
     true},
    {"an experiment's level holding a node the game does not read",
     [](const GameRoot& root) {
         // A third node, level_extra, sits beside the two that the empty level holds.
         WriteLab(root, "mine", kScriptKey,
                  BodyOf("level\r\n{\r\n\tlevel_elements\r\n\t{\r\n\t}\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n"
                         "\tlevel_extra\r\n\t{\r\n\t}\r\n}\r\n"));
     },
     [](const GameRoot&) {
         // The expected line lists the three node names from the scene-name constants.
         return LevelFault("mine", std::string("\"level_extra\" in the level: it holds ") + kBackgroundNode + ", " +
                                       kLevelElementsNode + " and " + kLevelBarNode + ", each once");
     },
     true},
    {"a child the dialog looks for, missing",
     [](const GameRoot& root) {
         // The child's ID changes from 5 to 15, so a lookup of ID 5 finds nothing.
         Replace(root, fixture::DialogScriptPath("leveldone").c_str(), "ID = 5.000000", "ID = 15.000000");
     },
     [](const GameRoot&) { return std::string("scripts/gui/leveldone.vsc: no child of ID 5: the dialog looks for it"); },
     true},
    {"a child the dialog looks for, of another class",
     [](const GameRoot& root) {
         // Only the class word changes, and the child keeps ID 2.
         Replace(root, fixture::DialogScriptPath("memobox").c_str(), "Class = \"CMemo\"", "Class = \"CMemoField\"");
     },
     [](const GameRoot&) {
         return std::string("scripts/gui/memobox.vsc: the child of ID 2 is a CMemoField, where the dialog needs a CMemo");
     },
     true},
    {"a dialog script with a block name used twice",
     [](const GameRoot& root) {
         // The appended block reuses a block name that the leveldone script already holds.
         Append(root, fixture::DialogScriptPath("leveldone").c_str(), "[Child]\r\nClass = \"CWnd\"\r\nID = 2\r\n\r\n");
     },
     [](const GameRoot&) { return std::string("scripts/gui/leveldone.vsc [Child]: a second block of this name"); },
     true},
    {"a dialog child of a class outside the window classes",
     [](const GameRoot& root) {
         // This case and the next two each replace the first "CWnd" in optionmenu.vsc, which the
         // expected line places in its Child block.
         Replace(root, fixture::DialogScriptPath("optionmenu").c_str(), "\"CWnd\"", "\"CWidget\"");
     },
     [](const GameRoot&) {
         return std::string("scripts/gui/optionmenu.vsc [Child]: Class \"CWidget\" is no window class: the game drops "
                      "the block");
     },
     true},
    {"a dialog child of a registered class that is no window",
     [](const GameRoot& root) {
         Replace(root, fixture::DialogScriptPath("optionmenu").c_str(), "\"CWnd\"", "\"CVertexBuffer\"");
     },
     [](const GameRoot&) {
         return std::string("scripts/gui/optionmenu.vsc [Child]: Class \"CVertexBuffer\" is no window class: the "
                            "game drops the block");
     },
     true},
    {"a dialog child of the input box's field, which the game makes without registering it",
     [](const GameRoot& root) {
         Replace(root, fixture::DialogScriptPath("optionmenu").c_str(), "\"CWnd\"", "\"CEditBound\"");
     },
     [](const GameRoot&) {
         return std::string("scripts/gui/optionmenu.vsc [Child]: Class \"CEditBound\" is no window class: the game "
                            "drops the block");
     },
     true},
    {"an element script with a scripter error",
     [](const GameRoot& root) { Append(root, fixture::kElementScript, "mo_unfinished\r\n{\r\n"); },
     [](const GameRoot&) {
         // A block is opened and never closed, and the scripter's own message is quoted in the
         // line.
         return std::string(fixture::kElementScript) +
                ": the scripter says M3DOMScripter::AddScriptMOs - ERROR: block without its end!";
     },
     false},
    {"a MODEL word naming no model",
     [](const GameRoot& root) { Replace(root, fixture::kElementScript, "MODEL MODEL_BALL", "MODEL MODEL_NONE"); },
     [](const GameRoot& root) {
         // The expected line number is read from the broken file with LineOf.
         return std::string(fixture::kElementScript) + ":" +
                std::to_string(LineOf(root, fixture::kElementScript, "MODEL_NONE")) +
                ": MODEL MODEL_NONE names no model of " + fixture::kGameGfxScript;
     },
     true},
    {"a scene node missing",
     [](const GameRoot& root) { Replace(root, fixture::kElementScript, "mo_game\r\n", "mo_board\r\n"); },
     [](const GameRoot&) {
         // Renames the node mo_game to mo_board.
         return std::string(fixture::kElementScript) + " [mo_game]: missing: the game looks this scene node up";
     },
     true},
    {"a scene node twice",
     [](const GameRoot& root) { Append(root, fixture::kElementScript, "mo_menu\r\n{\r\n}\r\n"); },
     [](const GameRoot&) {
         // A second, empty mo_menu node is appended at the end of the element script.
         return std::string(fixture::kElementScript) +
                " [mo_menu]: occurs 2 times in the scene: the game finds only the first";
     },
     true},
    {"an element without its id",
     [](const GameRoot& root) {
         // The ID line is dropped from the crate's head, so the element reads ID 0 while its row
         // gives 1.
         Replace(root, fixture::kElementScript, CrateHead(), "\t\t\tBKS 1\r\n\t\t\t3DO o_tmo_crate");
     },
     [](const GameRoot&) { return CrateFault("has ID 0: the element's row gives 1"); },
     true},
    {"an element's tag holding a kind word by accident",
     [](const GameRoot& root) {
         // A tool model with one part and a tag named Window is written and registered as
         // MODEL_WINDOW. The crate's first object then uses it, and the report says the tag holds
         // the kind word "Wind".
         std::string error;
         ASSERT_TRUE(WriteToolModelFile(root.File("data/models/window.uzq"),
                                        "part box size 0.2 0.2 0.2\nend\n\ntag Window\nend\n\nbox 0 0 0 0.1 0.1 0.1\n",
                                        &error))
             << error;
         Append(root, fixture::kGameGfxScript,
                "\n[MODEL_WINDOW]\nType = \"TOLP3D_GFX_MODEL\"\nFile = \"data/models/window.uzq\"\n");
         Replace(root, fixture::kElementScript, CrateObject(), CrateObject("MODEL_WINDOW"));
     },
     [](const GameRoot&) {
         return CrateFault("its point \"Window\" holds the kind word \"Wind\": the element's row lists no such "
                           "connector");
     },
     true},
    {"an element's first object of VALUE 0.0",
     [](const GameRoot& root) {
         // Only VALUE changes, to 0.0.
         Replace(root, fixture::kElementScript, CrateObject(), CrateObject(fixture::kElementModel.name, "0.0"));
     },
     [](const GameRoot&) {
         return CrateFault("its first object o_tmo_crate has VALUE 0.0: it takes no part in goal-zone touches and "
                           "refuses connector clicks");
     },
     true},
    {"two bodies in one node",
     [](const GameRoot& root) {
         // A second object of VALUE 1.5 follows the crate's first, so one node holds two objects
         // below 2.0.
         Replace(root, fixture::kElementScript, CrateObject(),
                 CrateObject() + "\t\t\t3DO o_tmo_crate_lid\r\n\t\t\t{\r\n\t\t\t\tMODEL " +
                     fixture::kElementModel.name + "\r\n\t\t\t\tSHADER " + fixture::kShaderName +
                     "\r\n\t\t\t\tVALUE 1.5\r\n\t\t\t}\r\n");
     },
     [](const GameRoot&) {
         return CrateFault("2 objects of VALUE below 2.0: the node keeps only the last one's body");
     },
     true},
    {"a body with an offset",
     [](const GameRoot& root) {
         // A POSREL line is inserted into the crate's object, before its MODEL.
         Replace(root, fixture::kElementScript, CrateObject(),
                 CrateObject(fixture::kElementModel.name, "1.0", "\t\t\t\tPOSREL 0, 0.1, 0\r\n"));
     },
     [](const GameRoot&) {
         return CrateFault("its object o_tmo_crate of VALUE 1 has an offset: a body sits at its node's origin");
     },
     true},
    {"a body with a turn of its own",
     [](const GameRoot& root) {
         // Likewise, a ROT line is inserted in the same place.
         Replace(root, fixture::kElementScript, CrateObject(),
                 CrateObject(fixture::kElementModel.name, "1.0", "\t\t\t\tROT xyz 0, 0, 0.5\r\n"));
     },
     [](const GameRoot&) {
         return CrateFault("its object o_tmo_crate of VALUE 1 has a turn of its own: a body takes its node's turn");
     },
     true},
    {"a body whose model has no volumes",
     [](const GameRoot& root) {
         // The crate's object uses the roller's model, which has no volumes.
         Replace(root, fixture::kElementScript, CrateObject(), CrateObject(fixture::kRollerModel.name));
     },
     [](const GameRoot&) {
         return CrateFault("the model of its object o_tmo_crate has no volumes: picking, overlap and the physics see "
                           "nothing of it");
     },
     true},
    {"an element row's template missing",
     [](const GameRoot& root) { Replace(root, fixture::kElementScript, "\t\ttmo_crate\r\n", "\t\ttmo_box\r\n"); },
     [](const GameRoot&) { return CrateFault("missing from the templates: the element's row names it"); },
     false},
    {"a scene object missing",
     [](const GameRoot& root) {
         // Renames the first scene object on its 3DO line.
         Replace(root, fixture::kElementScript, std::string("3DO ") + kSceneObjects[0], "3DO to_other_board");
     },
     [](const GameRoot&) {
         return std::string(fixture::kElementScript) + " [" + kSceneObjects[0] +
                "]: missing: the game looks this scene object up";
     },
     true},
    {"a scene object twice",
     [](const GameRoot& root) {
         // Appends an extra node holding a 3DO line for the first scene object.
         Append(root, fixture::kElementScript, std::string("mo_spare\r\n{\r\n\t3DO ") + kSceneObjects[0] + "\r\n}\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kElementScript) + " [" + kSceneObjects[0] +
                "]: occurs 2 times in the scene: the game finds only the first";
     },
     true},
    {"a score display's node with a child",
     [](const GameRoot& root) {
         // Finds where the fourth counter spec's parent node opens at one tab, then adds an empty
         // child right after its brace.
         const std::string node = std::string("\t") + kCounterSpecs[3].parent + "\r\n\t{\r\n";
         Replace(root, fixture::kElementScript, node, node + "\t\tmo_digit\r\n\t\t{\r\n\t\t}\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kElementScript) + " [" + kCounterSpecs[3].parent +
                "]: has children: the score display hangs its own rollers here";
     },
     true},
    {"a template missing",
     [](const GameRoot& root) {
         // Renames the rope dummy template's line, at one tab, to tmo_cord_dummy.
         Replace(root, fixture::kElementScript, std::string("\t") + kRopeDummyTemplate + "\r\n",
                 "\ttmo_cord_dummy\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kElementScript) + " [" + kRopeDummyTemplate +
                "]: missing from the templates: the game clones this name";
     },
     true},
    {"the hammer's head outside the hammer",
     [](const GameRoot& root) {
         // The hammer's block is closed right after it opens, and the head opens at one tab in its
         // place. The head therefore takes the rest of the hammer's body and the hammer's closing
         // brace.
         const std::string head = std::string(kHammerHeadTemplate) + "\r\n";
         const std::string hammer = std::string("\t") + kHammerTemplate + "\r\n\t{\r\n";
         Replace(root, fixture::kElementScript, hammer + "\t\t" + head + "\t\t{\r\n\t\t}\r\n",
                 hammer + "\t}\r\n\t" + head + "\t{\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kElementScript) + " [" + kHammerHeadTemplate + "]: not a child of the template " +
                kHammerTemplate + ": the game finds it only there";
     },
     // The hammer's row then finds the hammer without its id, parts and points.
     false},
    {"a lamp script without the lamp",
     [](const GameRoot& root) { Replace(root, fixture::kLampScript, fixture::kLampNode, "mo_desk_lamp"); },
     [](const GameRoot&) {
         // Replaces the lamp node's name in the lamp script with mo_desk_lamp.
         return std::string(fixture::kLampScript) + " [" + fixture::kLampNode +
                "]: missing: the game reads the script to find this node";
     },
     true},
    {"a roller script missing",
     [](const GameRoot& root) { std::filesystem::remove(root.File(fixture::kSmallRollerScript)); },
     [](const GameRoot&) { return std::string(fixture::kSmallRollerScript) + ": missing"; },
     true},
    {"a roller script with two objects",
     [](const GameRoot& root) {
         // Erases from the Flap object's 3DO line through the first closing brace at one tab after
         // it, leaving two objects.
         std::string text = ReadText(root.File(fixture::kRollerScript));
         const size_t flap = text.find("\t3DO Flap\r\n");
         ASSERT_NE(flap, std::string::npos);
         const std::string end = "\t}\r\n";
         text.erase(flap, text.find(end, flap) + end.size() - flap);
         WriteText(root.File(fixture::kRollerScript), text);
     },
     [](const GameRoot&) {
         return std::string(fixture::kRollerScript) +
                " [Roller]: holds 2 objects: a roller needs its upper half, lower half and flap";
     },
     true},
    // A model of its own for the first object, the upper half, of one roller script.
    {"a roller model of 9 frames",
     [](const GameRoot& root) {
         // Writes a roller model of nine frames, registers it in the game graphics script as
         // MODEL_ROLLER_NINE, and makes it the model of the roller script's first MODEL line.
         std::string error;
         ASSERT_TRUE(WriteRollerModel(root, "data/models/roller_nine.uzq", 9, &error)) << error;
         Append(root, fixture::kGameGfxScript,
                std::string("\r\n[MODEL_ROLLER_NINE]\r\nType = \"") + CGfx::kTypeModel +
                    "\"\r\nFile = \"data/models/roller_nine.uzq\"\r\n");
         Replace(root, fixture::kRollerScript, std::string("MODEL ") + fixture::kRollerModel.name,
                 "MODEL MODEL_ROLLER_NINE");
     },
     [](const GameRoot&) {
         return std::string(fixture::kRollerScript) + " [Upper]: its model has 9 frames: a roller's parts need 10";
     },
     true},
    {"a 3D button without its hover text",
     [](const GameRoot& root) { Append(root, fixture::kElementScript, "mo_spare_button\r\n{\r\n\tBKS 5\r\n}\r\n"); },
     [](const GameRoot&) {
         // The appended node carries BKS 5 and has no entry in the string table.
         return std::string(fixture::kStringTable) +
                " [mo_spare_button]: missing: the game shows this text (the hover text of a clickable scene node)";
     },
     true},
    {"the lever of a 3D button without its hover text",
     [](const GameRoot& root) {
         // The switch gets an entry but its lever does not, so only the lever is reported.
         Append(root, fixture::kElementScript,
                "mo_spare_switch\r\n{\r\n\tBKS 5\r\n\tmo_spare_lever\r\n\t{\r\n\t}\r\n}\r\n");
         Append(root, fixture::kStringTable, "mo_spare_switch\r\n{\r\nA switch\r\n}\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kStringTable) +
                " [mo_spare_lever]: missing: the game shows this text (the hover text of a clickable scene node)";
     },
     true},
    {"a menu sheet without its hover text",
     [](const GameRoot& root) {
         // Renames the first menu sheet's key line, removing its entry.
         Replace(root, fixture::kStringTable, std::string(kMenuSheets[0]) + "\r\n", "clipboard_paper_gone\r\n");
     },
     [](const GameRoot&) {
         return std::string(fixture::kStringTable) + " [" + kMenuSheets[0] +
                "]: missing: the game shows this text (the hover text of a clickable scene node)";
     },
     true},
    {"a settings script without the block the game reads",
     [](const GameRoot& root) { Replace(root, fixture::kLabsScript, "[Labs]", "[Lab]"); },
     [](const GameRoot&) {
         // Renames the block Labs, which the settings script must hold, to Lab.
         return std::string(fixture::kLabsScript) + " [Labs]: no such block: the game would read only defaults";
     },
     true},
    {"a graphics block of no known type",
     // The first block of the script is the game texture's.
     [](const GameRoot& root) { Replace(root, fixture::kGameGfxScript, CGfx::kTypeTexture, "TOLP3D_GFX_BITMAP"); },
     [](const GameRoot&) {
         return std::string(fixture::kGameGfxScript) + " [" + fixture::kGameTexture.name +
                "]: Type \"TOLP3D_GFX_BITMAP\" is no kind of graphics: the game loads nothing";
     },
     true},
    {"a shader stage naming a missing texture",
     [](const GameRoot& root) { Replace(root, fixture::kShaderScript, fixture::kGameTexture.file, "data/none.tga"); },
     [](const GameRoot& root) {
         // The shader's texture path is replaced, and the line number is found afterwards with
         // LineOf.
         return std::string(fixture::kShaderScript) + ":" +
                std::to_string(LineOf(root, fixture::kShaderScript, "data/none.tga")) + ": data/none.tga is missing";
     },
     true},
    // Every effect of the fixture shares the file, and each says so.
    {"a sound file that does not load",
     [](const GameRoot& root) { WriteText(root.File(fixture::kSound.file), "not a sound"); },
     [](const GameRoot&) {
         // Overwrites the file with text that is not a sound.
         return std::string(fixture::kSoundScript) + " [" + fixture::kSound.name + "]: " + fixture::kSound.file +
                " does not load as a sound";
     },
     false},
    {"a dialog script without a block",
     [](const GameRoot& root) { WriteText(root.File(fixture::DialogScriptPath("startlevel")), NewScriptText()); },
     [](const GameRoot&) {
         // Replaces the dialog script with the text from NewScriptText, which holds no block.
         return std::string("scripts/gui/startlevel.vsc: holds no block: the first block is the dialog, and "
                            "without it start-up stops");
     },
     true},
    {"an element script that asks the game to quit",
     [](const GameRoot& root) { Append(root, fixture::kElementScript, "TEMPLATES\r\n{\r\nstray\r\n}\r\n"); },
     [](const GameRoot&) {
         // A TEMPLATES block is appended to the element script. The expected code is the
         // scripter's malformed-quit constant.
         return std::string(fixture::kElementScript) + ": the scripter asks the game to quit (code " +
                std::to_string(M3DOMScripter::kMalformedQuitCode) + ")";
     },
     false},
    {"an element script that is neither plain nor enciphered with the script key",
     [](const GameRoot& root) { Replace(root, fixture::kElementScript, CScriptFile::kPlainMarker, "// plain"); },
     [](const GameRoot&) {
         // Once the plain marker is replaced, the text is neither marked plain nor enciphered.
         return std::string(fixture::kElementScript) + ": cannot be read, or not deciphered with the script key";
     },
     true},
    {"a SHADER word naming no shader",
     [](const GameRoot& root) {
         // The SHADER word now names glow, which is absent from the shader script.
         Replace(root, fixture::kElementScript, std::string("SHADER ") + fixture::kShaderName, "SHADER glow");
     },
     [](const GameRoot& root) {
         return std::string(fixture::kElementScript) + ":" +
                std::to_string(LineOf(root, fixture::kElementScript, "SHADER glow")) +
                ": SHADER glow names no shader of " + fixture::kShaderScript;
     },
     true},
    {"a required file missing",
     [](const GameRoot& root) { std::filesystem::remove(root.File(kDisplayScript)); },
     [](const GameRoot&) { return std::string(kDisplayScript) + ": missing"; },
     true},
    {"a lab enciphered with another key",
     [](const GameRoot& root) { WriteLab(root, "mine", "another key"); },
     [](const GameRoot&) { return std::string("data/labs/mine.zql: does not load with the script key"); },
     true},
    {"an experiment whose body is cut short",
     [](const GameRoot& root) { WriteLab(root, "mine", kScriptKey, {1, 0, 0}); },
     [](const GameRoot&) {
         // A three-byte body, too short to read.
         return std::string("data/labs/mine.zql [first experiment]: the experiment's body does not read: a field "
                            "runs past its data, or its level text does not expand");
     },
     true},
    {"an experiment whose level text holds no level",
     [](const GameRoot& root) {
         // The level text holds a board node rather than a level.
         WriteLab(root, "mine", kScriptKey, BodyOf("board\r\n{\r\n}\r\n"));
     },
     [](const GameRoot&) {
         return std::string("data/labs/mine.zql [first experiment]: the experiment's body does not read: its level "
                            "text holds no level with level_elements and level_bar");
     },
     true},
};

// Lists, choosers, fields, memos and sliders show other texts than their names'.
TEST_F(CheckDataTest, NamesOfSilentChildrenNeedNoEntry) {
    // Appends four blocks of classes that show no name, each with a name absent from the string
    // table. The run must still pass.
    Append(m_root, fixture::DialogScriptPath("optionmenu").c_str(),
           "[List]\r\nClass = \"CListBox\"\r\nID = 501\r\nName = \"list_nowhere\"\r\n\r\n"
           "[Chooser]\r\nClass = \"CBtnChoose\"\r\nID = 502\r\nName = \"choice_nowhere\"\r\n\r\n"
           "[Field]\r\nClass = \"CEditString\"\r\nID = 503\r\nName = \"field_nowhere\"\r\n\r\n"
           "[Slider]\r\nClass = \"CSlider\"\r\nID = 504\r\nName = \"slider_nowhere\"\r\n\r\n");
    EXPECT_EQ(Check(m_root), 0);
    EXPECT_TRUE(m_problems.empty()) << testing::PrintToString(m_problems);
}

// Each case on a copy of the fixture.
TEST_F(CheckDataTest, EachBrokenRootIsReportedOnItsOwnLine) {
    // Each case works on a fresh copy, so one case's break does not reach the next case or the
    // fixture root.
    for (const BrokenRoot& broken : kBrokenRoots) {
        SCOPED_TRACE(broken.name);
        GameRoot root;
        // A failed copy ends the whole test, not just this case.
        ASSERT_TRUE(root.CopyFrom(m_root.File(".")));
        broken.breakRoot(root);
        EXPECT_EQ(Check(root), 1);
        // broken.line is given the broken copy, because some expected lines count lines in it.
        EXPECT_TRUE(Reported(broken.line(root))) << broken.line(root) << "\n" << testing::PrintToString(m_problems);
        // A case marked alone must give exactly its own line.
        if (broken.alone) {
            EXPECT_EQ(m_problems.size(), 1u) << testing::PrintToString(m_problems);
        }
        // The summary must still close the report.
        EXPECT_TRUE(m_bSummaryLast);
    }
}

TEST_F(CheckDataTest, BadCommandLinesGiveTwo) {
    const std::string root = Quoted(m_root.File("."));
    // No argument, an empty quoted argument, and the root given twice each give status 2.
    for (const std::string& arguments : {std::string(""), std::string("''"), root + " " + root})
        EXPECT_EQ(RunProgram(CHECK_DATA, arguments), 2) << arguments;
}

TEST_F(CheckDataTest, RootThatCannotBeEnteredGivesOne) {
    const std::string messages = m_messages.File("messages");
    // A path that does not exist, inside the messages directory. The status is 1, not 2, and the
    // message says the root cannot be entered.
    EXPECT_EQ(RunProgram(CHECK_DATA, Quoted(m_messages.File("no-such-root")), messages), 1);
    EXPECT_NE(ReadText(messages).find("check_data: cannot enter the game root"), std::string::npos);
}

}  // namespace

}  // namespace check_data_test
