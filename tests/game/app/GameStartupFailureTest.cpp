// The game's start-up failing at each step in turn on the fixture game root, run as the
// program runs it: the step's failure line, the one line on stderr and in the log that names
// the file and why, the loop ending at once, the start-up-failed flag,
// settings the run never read left as they were, and everything released once (the sanitizer
// build checks that); and shut-downs whose saves fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/AtomicFileTestHooks.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/GameFixture.h"

namespace game_startup_failure_test {

namespace {

constexpr const char* kKey = "pv263918";

enum class EBreak { kRemove, kUnreadable, kReplace };

struct StartUpFailure {
    std::string name;
    std::string file;
    EBreak how;
    // The log's last step lines before the line that says why; empty for the steps that log
    // no failure of their own.
    std::string lastLines;
    // The one line said on stderr and as the log's last line: the file and why.
    std::string said;
    // Whether the run read the settings scripts (and so may rewrite them).
    bool configRead;
    bool labsRead;
    // Written in place of the file when `how` is kReplace.
    std::string text = {};
    // The log's lines after the one that says why: the step's own failure line.
    std::string after = {};

    friend void PrintTo(const StartUpFailure& c, std::ostream* out) { *out << c.name; }
};

class GameStartupFailureTest : public GameTest, public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(GameStartupFailureTest, SaysTheFileAndWhyEndsTheLoopAndKeepsUnreadSettings) {
    const StartUpFailure& c = GetParam();
    if (c.how == EBreak::kRemove) {
        ASSERT_EQ(std::remove(m_root.File(c.file).c_str()), 0) << c.file;
    } else if (c.how == EBreak::kReplace) {
        WriteText(m_root.File(c.file), c.text);
    } else {
        WriteUnreadableScript(m_root.File(c.file), kKey);
    }
    const std::string config = ReadText(m_root.File(fixture::kConfigScript));
    const std::string labs = ReadText(m_root.File(fixture::kLabsScript));

    testing::internal::CaptureStderr();
    EXPECT_EQ(m_game->Run(nullptr, kKey, ""), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said + "\n");
    EXPECT_EQ(g_bStartUpFailed, 1);
    const std::string steps = StepLinesFrom(0);
    const bool ended = c.lastLines.find("Game::Init -------- End") != std::string::npos;
    EXPECT_EQ(steps.find("Game::Init -------- End") != std::string::npos, ended);
    // The line that says why begins a line of its own.
    const std::string ending =
        c.lastLines + (c.lastLines.back() == '\n' ? "" : "\n") + "\t" + c.said + "\n" + c.after;
    if (c.lastLines.back() == '\n') {
        ASSERT_GE(steps.size(), ending.size()) << steps;
        EXPECT_EQ(steps.substr(steps.size() - ending.size()), ending);
    } else {
        // A line whose line end comes before its last character.
        EXPECT_NE(LogTextFrom(0).find(ending), std::string::npos);
    }
    if (!c.configRead) {
        EXPECT_EQ(ReadText(m_root.File(fixture::kConfigScript)), config);
    }
    if (!c.labsRead) {
        EXPECT_EQ(ReadText(m_root.File(fixture::kLabsScript)), labs);
    }
}

// The line that names a resource a graphics or sound script's block names.
std::string ResourceLine(const fixture::Resource& resource, const char* script, const char* why = "no such file") {
    return std::string(resource.file) + ": " + why + " (block [" + resource.name + "] of " + script + ")";
}

std::vector<StartUpFailure> Failures() {
    const std::string gfxSteps =
        "\t\tInit GUI Gfx Handler\t\tOK\n\t\tLoading GUI Gfx Script\t\tOK\n\t\tInit Gfx Handler\t\tOK\n";
    const std::string keyOnly = ": enciphered, but holds no more than the key";
    const std::string ended = "Game::Init -------- End\n";
    const std::string elements = fixture::kElementScript;
    std::vector<StartUpFailure> failures = {
        {"LoadingTexture", fixture::kBigGear.file, EBreak::kRemove,
         "Game::Init -------- Start\n\t\tInit loading gfx handler\t\tOK\n\t\tLoading loading gfx script\t\tFAILED\n",
         ResourceLine(fixture::kBigGear, fixture::kLoadingGfxScript), false, false},
        {"UnreadableSettings", fixture::kConfigScript, EBreak::kUnreadable,
         "\t\tLoading loading gfx script\t\tOK\n", fixture::kConfigScript + keyOnly, false, false},
        {"UnreadableLabs", fixture::kLabsScript, EBreak::kUnreadable, "\t\tLoading loading gfx script\t\tOK\n",
         fixture::kLabsScript + keyOnly, true, false},
        {"InterfaceFont", fixture::kMenuFont.file, EBreak::kRemove,
         "\tInit Gfx\n\t\tInit GUI Gfx Handler\t\tOK\n\t\tLoading GUI Gfx Script\t\tFAILED\n",
         ResourceLine(fixture::kMenuFont, fixture::kGuiGfxScript), true, true, {}, "\tFAILED\n"},
        {"GameModel", fixture::kGameModel.file, EBreak::kRemove,
         "\tInit Gfx\n" + gfxSteps + "\t\tLoading Gfx Script\t\tFAILED\n",
         ResourceLine(fixture::kGameModel, fixture::kGameGfxScript), true, true, {}, "\tFAILED\n"},
        {"BrokenGameModel", fixture::kGameModel.file, EBreak::kReplace,
         "\tInit Gfx\n" + gfxSteps + "\t\tLoading Gfx Script\t\tFAILED\n",
         ResourceLine(fixture::kGameModel, fixture::kGameGfxScript, "cannot be loaded as a model"), true, true,
         "no model", "\tFAILED\n"},
        {"ShaderScript", fixture::kShaderScript, EBreak::kRemove,
         "\t\tLoading Gfx Script\t\tOK\n\t\tInit Shader Handler\t\tOK\n\t\tLoading Shader Script\t\tFAILED\n",
         std::string(fixture::kShaderScript) + ": no such file", true, true, {}, "\tFAILED\n"},
        {"SoundFile", fixture::kSound.file, EBreak::kRemove,
         "\tInit Sound\n\t\tInit Sound FX Handler\t\tOK\n\t\tInit Sound FX Script\t\tFAILED\n",
         ResourceLine(fixture::kSound, fixture::kSoundScript), true, true, {}, "\tFAILED\n"},
    };
    const std::pair<const char*, const char*> dialogs[] = {
        {"optionmenu", "\tFAILED (OptionMenu)\n"},   {"creditsmenu", "\tFAILED (Credits)\n"},
        {"chooselevel", "\tFAILED (ChooseLevel)\n"}, {"labchoose", "\tFAILED (LabChoose)\n"},
        {"labchooseenhanced", "\tFAILED (LabChooseEhanced)\n"},
        {"fileopen", "\tFAILED (FileOpen\n)"},       {"memobox", "\tFAILED (Memobox)\n"},
        {"levelproperty", "\tFAILED (LevelProperty)\n"}, {"leveldone", "\tFAILED (LevelDone)\n"},
        {"startlevel", "\tFAILED (StartLevel)\n"},
    };
    for (const auto& [name, line] : dialogs) {
        const std::string path = fixture::DialogScriptPath(name);
        failures.push_back({std::string("Dialog_") + name, path, EBreak::kRemove, line, path + ": no such file", true,
                            true});
    }
    // A script of the header alone, as an earlier start may have left one.
    failures.push_back({"Dialog_HeaderOnly", fixture::DialogScriptPath("creditsmenu"), EBreak::kReplace,
                        "\tFAILED (Credits)\n",
                        fixture::DialogScriptPath("creditsmenu") + ": holds no block: its first block is the dialog",
                        true, true, NewScriptText()});
    // The controller's set-up stops at the element script; the start-up itself has ended.
    failures.push_back({"ElementScript", fixture::kElementScript, EBreak::kRemove, ended, elements + ": no such file",
                        true, true});
    // Any error the scripter meets in it stops the start-up as a missing script does.
    failures.push_back({"ElementScriptCutInABlock", fixture::kElementScript, EBreak::kReplace, ended,
                        elements + ": block without its end at line 2", true, true,
                        "//#TOLP_SCRIPT#\r\nTEMPLATES\r\n{\r\n\ttmo_ball\r\n\t{\r\n\t\tID 1\r\n"});
    failures.push_back({"ElementScriptStrayWord", fixture::kElementScript, EBreak::kReplace, ended,
                        elements + ": \"stray\" in block expected at line 4", true, true,
                        "//#TOLP_SCRIPT#\r\nTEMPLATES\r\n{\r\n\tstray\r\n}\r\n"});
    failures.push_back({"ElementScriptBadValue", fixture::kElementScript, EBreak::kReplace, ended,
                        elements + ": while getting a 8 bit field at line 4", true, true,
                        "//#TOLP_SCRIPT#\r\nmo_one\r\n{\r\n\tBITS 101\r\n}\r\n"});
    failures.push_back({"ElementScriptNotDeciphered", fixture::kElementScript, EBreak::kReplace, ended,
                        elements + ": does not decipher with the script key", true, true, "no marker, no cipher\r\n"});
    return failures;
}

INSTANTIATE_TEST_SUITE_P(Steps, GameStartupFailureTest, ::testing::ValuesIn(Failures()),
                         [](const ::testing::TestParamInfo<StartUpFailure>& info) { return info.param.name; });

using GameShutdownTest = GameTest;

TEST_F(GameShutdownTest, FailedSavesAreLoggedAndEverythingIsReleased) {
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(m_game->Init(), 1);
    const size_t start = ReadText(kLogFile).size();
    SetAtomicFileCommitFailure(true);
    EXPECT_EQ(m_game->Shutdown(), 0);
    SetAtomicFileCommitFailure(false);
    EXPECT_EQ(StepLinesFrom(start),
              "\tFAILED saving scripts/config/config.vsc\n\tFAILED saving scripts/config/labs.vsc\n");
    EXPECT_EQ(m_game->m_pController, nullptr);
    EXPECT_EQ(m_game->m_pWorld, nullptr);
    EXPECT_EQ(m_game->m_pSoundHandler, nullptr);
}

TEST_F(GameShutdownTest, AShutDownAfterAFailedStartUpIsHarmless) {
    ASSERT_EQ(std::remove(m_root.File(fixture::kBigGear.file).c_str()), 0);
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(m_game->Init(), 0);
    EXPECT_EQ(m_game->Shutdown(), 1);
    m_game->OnExit();
}

}  // namespace

}  // namespace game_startup_failure_test
