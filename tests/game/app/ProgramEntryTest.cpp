// The real program started as a person starts it, in a copy of the default data set: its exit
// status after SIGTERM or SIGINT in the main loop (with the settings saved); what it says on
// stderr and how it ends when a file of the root is missing, cut or cannot be read, and what
// it makes or leaves of such files; the sound libraries' lines; outside a game root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ValueScript.h"
#include "game/app/GameFiles.h"
#include "game/app/GraphicsNames.h"
#include "game/app/WinMain.h"
#include "game/flow/ControllerFiles.h"
#include "tests/support/GameRoot.h"
#include "tests/support/TempDir.h"

namespace program_entry_test {

namespace {

// The log the program writes in its root, named after the system script's "AppName".
constexpr const char* kShippedLog = "brenlow.log";
constexpr const char* kStartedLine = "Game::Init -------- End\n";

struct Ending {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    std::string errors;
};

// A variable of the environment for one run: set, or taken away when the value is null.
struct EnvironmentChange {
    const char* name;
    const char* value;
};

class ProgramEntryTest : public ::testing::Test {
protected:
    // A copy of the default data set, broken by `change` when given.
    std::string MakeRoot(const std::function<void(const std::string&)>& change = {}) {
        const std::string root = m_roots.File("root");
        std::filesystem::copy(BRENLOW_DATA_DIR, root, std::filesystem::copy_options::recursive);
        if (change)
            change(root);
        return root;
    }

    // Runs the program in `folder`; with a signal, sends it once the log says start-up is over.
    // Waits at most a minute.
    Ending Run(const std::string& folder, int signal = 0, const std::vector<EnvironmentChange>& environment = {},
               const char* log = kShippedLog) {
        const std::string errorsFile = m_output.File("stderr");
        const pid_t child = fork();
        if (child == 0) {
            const int errors = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (errors < 0 || dup2(errors, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0)
                _exit(127);
            // A shell without job control starts its background commands with SIGINT
            // ignored, and the program would inherit that: it is started as from a terminal.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            for (const EnvironmentChange& change : environment) {
                if (change.value)
                    setenv(change.name, change.value, 1);
                else
                    unsetenv(change.name);
            }
            execl(BRENLOW_PROGRAM, BRENLOW_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        Ending ending;
        if (child < 0)
            return ending;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        bool signalled = false;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return ending;
            }
            if (signal && !signalled && ReadText(folder + "/" + log).find(kStartedLine) != std::string::npos) {
                // A few frames of the main loop first.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                kill(child, signal);
                signalled = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ending.errors = ReadText(errorsFile);
        return ending;
    }

    TempDir m_roots;
    TempDir m_output;
};

// Both close the window, as a person closing it would.
TEST_F(ProgramEntryTest, SigtermOrSigintInTheMainLoopEndsWithZeroAndSavesTheSettings) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(m_roots.File("root"));
        const std::string root = MakeRoot();
        ASSERT_FALSE(FileExists(root + "/" + kConfigScriptPath));
        const Ending ending = Run(root, signal);
        EXPECT_EQ(ending.status, 0) << ending.errors;
        EXPECT_TRUE(FileExists(root + "/" + kConfigScriptPath)) << "written at shut-down";
    }
}

// A value script of that block with those lines, as the value-script layer writes one.
std::string SettingsText(const char* block, const char* line) {
    return std::string(CValueScript::kNewFileText) + "[" + block + "]\r\n" + line + "\r\n\r\n";
}

// The line said of a settings script that is there but cannot be read; the start goes on.
std::string Unreadable(const char* path, const char* why) {
    return std::string(path) + ": " + why + "; the game goes on with its defaults and leaves the file as it is\n";
}

// The element script cut inside its first top-level block: what it keeps, and the line that
// block begins on.
int CutElementScript(const std::string& root) {
    const std::string path = root + "/" + kElementScriptPath;
    const std::string text = ReadText(path);
    const size_t block = text.find("TEMPLATES");
    const size_t open = text.find('{', block);
    WriteText(path, text.substr(0, open + 200));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(block), '\n'));
}

// The file a block of a graphics script names.
std::string GraphicsFile(const std::string& root, const char* script, const char* block) {
    CValueScript graphics;
    graphics.Load((root + "/" + script).c_str(), block);
    return graphics.GetString("File", "").GetText();
}

// What a start-up says on stderr and how it ends, by what is wrong in the game root. A start
// that fails says one line naming the file and why, and ends with 1; one that goes on says
// what it goes on without and ends with 0 when closed; nothing it could not read is made or
// written over.
struct StartUpCase {
    const char* name;
    std::function<void(const std::string& root)> breakRoot;
    // What stderr holds, whole, for the root as broken.
    std::function<std::string(const std::string& root)> errors;
    int status;
    // The start-up succeeds: the program is closed by SIGTERM once it has started.
    bool starts;
    // What must hold of the root after the run.
    std::function<void(const std::string& root)> after = {};
    std::vector<EnvironmentChange> environment = {};
    const char* log = kShippedLog;
    // A file of the root the run must leave byte for byte as it was.
    const char* unchanged = nullptr;
};

// The sound library looks for its one output, ALSA, in a configuration that has none, on any
// machine.
const char kEmptySoundConfig[] = "/dev/null";
const char kNoSoundLine[] = "No sound output could start: the game runs without sound.\n";

TEST_F(ProgramEntryTest, AStartUpSaysWhyItFailsOrWhatItGoesOnWithout) {
    const std::string foreignKey = "zz99aa11";
    const StartUpCase kCases[] = {
        {"the engine's: an unreadable system script",
         [](const std::string& root) { WriteUnreadableScript(root + "/" + kSystemScript, kValueScriptKey); },
         [](const std::string&) {
             return std::string(kSystemScript) + ": enciphered, but holds no more than the key\n";
         },
         1, false, {}, {}, kLogFile},
        {"the game's: a dialog script removed, which is not made again",
         [](const std::string& root) { std::filesystem::remove(root + "/" + kDialogScripts[3].path); },
         [](const std::string&) { return std::string(kDialogScripts[3].path) + ": no such file\n"; }, 1, false,
         [](const std::string& root) { EXPECT_FALSE(FileExists(root + "/" + kDialogScripts[3].path)); }},
        {"the game's: a texture of the loading screen removed",
         [](const std::string& root) {
             std::filesystem::remove(root + "/" + GraphicsFile(root, kLoadingGfxScriptPath, kBigGearName));
         },
         [](const std::string& root) {
             return GraphicsFile(root, kLoadingGfxScriptPath, kBigGearName) + ": no such file (block [" +
                    kBigGearName + "] of " + kLoadingGfxScriptPath + ")\n";
         },
         1, false},
        {"the controller's: no element script",
         [](const std::string& root) { std::filesystem::remove(root + "/" + kElementScriptPath); },
         [](const std::string&) { return std::string(kElementScriptPath) + ": no such file\n"; }, 1, false},
        {"the controller's: the element script cut inside a block",
         [](const std::string& root) { CutElementScript(root); },
         [](const std::string&) {
             GameRoot copy;
             copy.CopyFrom(BRENLOW_DATA_DIR);
             return std::string(kElementScriptPath) + ": block without its end at line " +
                    std::to_string(CutElementScript(copy.File("."))) + "\n";
         },
         1, false},
        {"no system script: the defaults, and none is made",
         [](const std::string& root) { std::filesystem::remove(root + "/" + kSystemScript); },
         [](const std::string&) { return std::string(); }, 0, true,
         [](const std::string& root) { EXPECT_FALSE(FileExists(root + "/" + kSystemScript)); }, {}, kLogFile},
        {"no settings script: written whole at the end",
         [](const std::string& root) { std::filesystem::remove(root + "/" + kConfigScriptPath); },
         [](const std::string&) { return std::string(); }, 0, true,
         [](const std::string& root) {
             EXPECT_NE(ReadText(root + "/" + kConfigScriptPath).find("[Config]\r\nTextureQuality = "),
                       std::string::npos);
         }},
        {"no display script, and a failed start: written whole at the end",
         [](const std::string& root) {
             std::filesystem::remove(root + "/" + kDisplayScript);
             std::filesystem::remove(root + "/" + kDialogScripts[0].path);
         },
         [](const std::string&) { return std::string(kDialogScripts[0].path) + ": no such file\n"; }, 1, false,
         [](const std::string& root) {
             EXPECT_NE(ReadText(root + "/" + kDisplayScript).find("[3DInit]\r\nWidth = "), std::string::npos);
         }},
        {"a settings script that is a folder",
         [](const std::string& root) {
             std::filesystem::remove(root + "/" + kConfigScriptPath);
             std::filesystem::create_directory(root + "/" + kConfigScriptPath);
         },
         [](const std::string&) { return Unreadable(kConfigScriptPath, "cannot be read (Is a directory)"); }, 0, true,
         [](const std::string& root) { EXPECT_TRUE(std::filesystem::is_directory(root + "/" + kConfigScriptPath)); }},
        {"a labs script enciphered with another key",
         [foreignKey](const std::string& root) {
             WriteEncipheredScript(root + "/" + kLabsScriptPath, SettingsText("Labs", "LabNameGame = \"mine\""),
                                   foreignKey.c_str());
         },
         [](const std::string&) { return Unreadable(kLabsScriptPath, "does not decipher with the program's key"); },
         0, true, {}, {}, kShippedLog, kLabsScriptPath},
        {"a display script enciphered with another key",
         [foreignKey](const std::string& root) {
             WriteEncipheredScript(root + "/" + kDisplayScript, SettingsText("3DInit", "Width = 1024"),
                                   foreignKey.c_str());
         },
         [](const std::string&) { return Unreadable(kDisplayScript, "does not decipher with the program's key"); },
         0, true, {}, {}, kShippedLog, kDisplayScript},
        {"no sound output: the game's own line alone",
         {}, [](const std::string&) { return std::string(kNoSoundLine); }, 0, true, {},
         {{"ALSOFT_DRIVERS", "alsa"}, {"ALSA_CONFIG_PATH", kEmptySoundConfig}, {"ALSOFT_LOGLEVEL", nullptr}}},
    };
    for (const StartUpCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_roots.File("root"));
        const std::string root = MakeRoot(c.breakRoot);
        const std::string errors = c.errors(root);
        const std::vector<unsigned char> before = c.unchanged ? ReadBytes(root + "/" + c.unchanged)
                                                              : std::vector<unsigned char>();
        const Ending ending = Run(root, c.starts ? SIGTERM : 0, c.environment, c.log);
        EXPECT_EQ(ending.status, c.status);
        EXPECT_EQ(ending.errors, errors);
        if (c.after)
            c.after(root);
        if (c.unchanged) {
            EXPECT_EQ(ReadBytes(root + "/" + c.unchanged), before) << c.unchanged;
        }
    }
}

// The sound libraries' own lines come back when the user asks for their log.
TEST_F(ProgramEntryTest, TheSoundLibrariesSpeakWhenTheUserAsksThem) {
    const std::string root = MakeRoot();
    const Ending ending =
        Run(root, SIGTERM, {{"ALSOFT_DRIVERS", "alsa"}, {"ALSA_CONFIG_PATH", kEmptySoundConfig}, {"ALSOFT_LOGLEVEL", "1"}});
    EXPECT_EQ(ending.status, 0);
    EXPECT_NE(ending.errors.find("ALSA lib "), std::string::npos) << ending.errors;
    EXPECT_NE(ending.errors.find("AL lib: (EE) "), std::string::npos) << ending.errors;
    EXPECT_TRUE(ending.errors.ends_with(kNoSoundLine)) << ending.errors;
}

// Without the system script's "AppName" the log is the frame's own "Game.log": it ends with
// the failed step and its reason.
TEST_F(ProgramEntryTest, AnEngineStartUpFailureEndsTheDefaultLogWithTheFailedStep) {
    const std::string root = MakeRoot(
        [](const std::string& folder) { WriteUnreadableScript(folder + "/" + kSystemScript, kValueScriptKey); });
    EXPECT_EQ(Run(root).status, 1);
    const std::string log = ReadText(root + "/" + kLogFile);
    const std::string ending = "\tLoading System-Init-Script .. \tFailed\n\t" + std::string(kSystemScript) +
                               ": enciphered, but holds no more than the key\n";
    ASSERT_GE(log.size(), ending.size()) << log;
    EXPECT_EQ(log.substr(log.size() - ending.size()), ending) << log;
}

TEST_F(ProgramEntryTest, OutsideAGameRootItSaysSoOnOneLineAndCreatesNothing) {
    const std::string folder = m_roots.File("empty");
    std::filesystem::create_directory(folder);
    const Ending ending = Run(folder);
    EXPECT_EQ(ending.status, 1);
    EXPECT_NE(ending.errors.find("game root"), std::string::npos) << ending.errors;
    EXPECT_EQ(std::count(ending.errors.begin(), ending.errors.end(), '\n'), 1) << ending.errors;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace

}  // namespace program_entry_test
