// The game's start-up and shut-down on the fixture game root: the log of every step, the
// desktop with its dialogs, the settings read and written back, the CD at start, and the
// whole run from the program's start until the window is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ValueScript.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/gui/Wnd.h"
#include "engine/platform/Viewport.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMWorld.h"
#include "game/ui/DialogChildren.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/FrameReset.h"
#include "tests/support/GameFixture.h"
#include "winapi/base/WinFile.h"
#include "winapi/d3d9/D3D9TestHooks.h"
#include "winapi/mm/MmTestHooks.h"
#include "winapi/window/WindowTestHooks.h"

namespace game_startup_test {

namespace {

// The key passed to Run; the failure tests use the same value when they write their unreadable
// scripts.
constexpr const char* kKey = "pv263918";

// How many of the children the game looks up in the dialog are of a class registered by now:
// the script's other blocks are dropped.
int RegisteredLookups(const CGame& game, const CWnd* dialog) {
    // The dialog pointers in the order of kDialogChildren's rows; row i lists the children looked
    // up in dialogs[i].
    const CWnd* const dialogs[] = {game.m_pOptionMenu, game.m_pCreditsMenu, game.m_pChooseLevel,
                                   game.m_pLabChoose,  game.m_pLabChooseEnhanced, game.m_pFileOpen,
                                   game.m_pMemoBox,    game.m_pLevelProperty, game.m_pLevelDone,
                                   game.m_pStartLevel};
    // This compares only the counts; the order of the two lists is kept by hand.
    static_assert(std::size(dialogs) == std::size(kDialogChildren), "in the order of the scripts");
    int count = 0;
    for (size_t i = 0; i < std::size(dialogs); ++i) {
        if (dialogs[i] != dialog)
            continue;
        for (const CDialogChild& child : kDialogChildren[i])
            count += CClass::FindClass(child.className) ? 1 : 0;
    }
    return count;
}

// The nested graphics lines are the same six that GameSetupTest expects from InitGfx alone, here
// wrapped in "\tInit Gfx" and "\tOK".
const char* const kStartUpLog =
    "Game::Init -------- Start\n"
    "\t\tInit loading gfx handler\t\tOK\n"
    "\t\tLoading loading gfx script\t\tOK\n"
    "\tInit Gfx\n"
    "\t\tInit GUI Gfx Handler\t\tOK\n"
    "\t\tLoading GUI Gfx Script\t\tOK\n"
    "\t\tInit Gfx Handler\t\tOK\n"
    "\t\tLoading Gfx Script\t\tOK\n"
    "\t\tInit Shader Handler\t\tOK\n"
    "\t\tLoading Shader Script\t\tOK\n"
    "\tOK\n"
    "\tInit Sound\n"
    "\t\tInit Sound FX Handler\t\tOK\n"
    "\t\tInit Sound FX Script\t\tOK\n"
    "\tOK\n"
    "\tInit GameGUI\n"
    "\tOK\n"
    "Game::Init -------- End\n";

// Counts its frames and closes its window through the window layer after the third.
class ClosingGame : public CGame {
public:
    // The close is injected on the third frame, but that frame's base Update still runs; the run
    // test expects exactly three frames, so the loop must end before a fourth.
    int Update(double dt) override {
        if (++frames == 3)
            winapi::InjectClose();
        return CGame::Update(dt);
    }
    int frames = 0;
};

class GameStartupTest : public GameTest {
protected:
    // The engine and the game started as the program starts them, then ended.
    bool StartAndEnd() {
        // OnStart and OnExit are both called, and the settings tests read the scripts back only
        // after OnExit has run.
        if (!StartEngine())
            return false;
        m_game->OnStart();
        m_game->OnExit();
        return true;
    }

    std::string Config() const { return ReadText(m_root.File(fixture::kConfigScript)); }
    std::string Labs() const { return ReadText(m_root.File(fixture::kLabsScript)); }
};

TEST_F(GameStartupTest, LogsEveryStepAndPutsTheDialogsUnderTheDesktop) {
    // The scale is set before the engine starts; at 1.0 a dialog's screen rectangle must match its
    // base rectangle exactly.
    m_game->m_fGuiScaleX = 1.0f;
    ASSERT_TRUE(StartEngine());
    const size_t start = ReadText(kLogFile).size();
    ASSERT_EQ(m_game->Init(), 1);
    EXPECT_EQ(StepLinesFrom(start), kStartUpLog);

    CWndDesktop* desktop = m_game->m_pDesktop;
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->m_pParent, m_game->m_pRootWindow);
    EXPECT_EQ(desktop->m_nID, 0);
    EXPECT_STREQ(desktop->m_sName.GetText(), "Desktop");
    EXPECT_TRUE(desktop->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(g_pFocusWindow, desktop);
    EXPECT_EQ(desktop->m_nLastChildID, 10);
    std::vector<int> ids;
    for (auto* node = desktop->m_pChildren->m_pHead; node; node = node->m_pNext) {
        const CWnd* dialog = static_cast<const CWnd*>(node->m_data);
        ids.push_back(dialog->m_nID);
        EXPECT_EQ(dialog->m_nFlags, 0x35u) << dialog->m_nID;
        EXPECT_EQ(dialog->m_pGame, m_game.get());
        ASSERT_NE(dialog->m_pClass, nullptr);
        // Scaled with the tree: the screen rectangle is the base one at the GUI scale.
        EXPECT_FLOAT_EQ(dialog->m_rcScreen.right, dialog->m_rcBase.right * m_game->m_fGuiScaleX);
        // Each dialog holds one child more than the registered lookups; for example, a row naming
        // three classes of which two are registered gives three children.
        EXPECT_EQ(dialog->m_pChildren->m_nCount, 1 + RegisteredLookups(*m_game, dialog)) << dialog->m_nID;
    }
    // The children follow their insertion order, not their IDs: ID 11, the enhanced lab chooser,
    // comes sixth, between 6 and 7.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5, 6, 11, 7, 8, 9, 10}));
    EXPECT_STREQ(desktop->GetChildByID(9)->m_pClass->m_pszName, "CDlgFileOpen");
    EXPECT_STREQ(desktop->GetChildByID(11)->m_pClass->m_pszName, "CDlgLabChooseEnhanced");

    // The controller's start screen: the menu shown, the game scene hidden.
    const RODAGame* controller = m_game->m_pController;
    ASSERT_NE(controller->m_pMOMenu, nullptr);
    ASSERT_NE(controller->m_pMOGame, nullptr);
    EXPECT_TRUE(controller->m_pMOMenu->m_bVisible);
    EXPECT_FALSE(controller->m_pMOGame->m_bVisible);

    // The loading screen is over: its handler is empty and no loader draws it any more.
    EXPECT_EQ(m_game->m_pLoadingGfx->m_pResources->m_nCount, 0);
    EXPECT_EQ(m_game->m_pGuiGfx->m_pfnProgress, nullptr);
    EXPECT_EQ(m_game->m_pGameGfx->m_pfnProgress, nullptr);
    EXPECT_EQ(m_game->m_pWorld->m_pScripter->m_pfnProgress, nullptr);

    EXPECT_EQ(m_game->Shutdown(), 1);
    EXPECT_EQ(m_game->m_pController, nullptr);
    EXPECT_EQ(m_game->m_pWorld, nullptr);
    EXPECT_EQ(m_game->m_pGuiGfx, nullptr);
}

TEST_F(GameStartupTest, RunComesUpRunsFramesUntilTheWindowClosesAndReturnsOne) {
    // A fresh ClosingGame is used instead of m_game, because only its Update closes the window.
    auto game = std::make_unique<ClosingGame>();
    EXPECT_EQ(game->Run(nullptr, kKey, ""), 1);
    EXPECT_EQ(game->frames, 3);
    EXPECT_EQ(g_bStartUpFailed, 0);
    EXPECT_EQ(game->m_pRenderDevice, nullptr) << "the engine is shut down";
    EXPECT_NE(ReadText(kLogFile).find("Game::Init -------- End\n"), std::string::npos);
}

TEST_F(GameStartupTest, RunWithoutTheEngineReturnsZeroAndStartsNoGame) {
    // Device creation fails, so Run returns 0 before Init and the log gets no "Game::Init" line at
    // all.
    winapi::d3d::SetFailure(winapi::d3d::EFailure::kAnyDevice, true);
    EXPECT_EQ(m_game->Run(nullptr, kKey, ""), 0);
    EXPECT_EQ(ReadText(kLogFile).find("Game::Init --------"), std::string::npos);
}

TEST_F(GameStartupTest, AFreshRootGetsEverySettingInOrderAndASecondRunKeepsTheBytes) {
    ASSERT_EQ(std::remove(m_root.File(fixture::kConfigScript).c_str()), 0);
    ASSERT_EQ(std::remove(m_root.File(fixture::kLabsScript).c_str()), 0);
    ASSERT_TRUE(StartAndEnd());
    const std::string config = Config();
    const char* keys[] = {"TextureQuality", "TextureFilter", "Shadows",      "SoftwareCursor",   "SoundFX",
                          "SoundFXVol",     "Speech",        "SpeechVol",    "Music",            "MusicGameVol",
                          "MusicCDVol",     "MusicCDOrder",  "CommentFrequency", "Professor",    "ToolTips",
                          "BonusBird",      "IEPath",        "UserName"};
    // at starts at 0 and each key must be found strictly after the previous one, so even the first
    // key must come after the file's opening text.
    size_t at = 0;
    for (const char* key : keys) {
        const size_t found = config.find(std::string(key) + " = ");
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at) << key << " out of order";
        at = found;
    }
    EXPECT_NE(Labs().find("LabNameGame = \"tolp\""), std::string::npos);
    EXPECT_NE(Labs().find("LabNameEditor = \"Mein Labor\""), std::string::npos);

    const std::string labs = Labs();
    // The old game is destroyed and the frame state reset before a new CGame runs, so the second
    // run starts from the files alone; identical bytes show that reading and writing back changes
    // nothing.
    m_game.reset();
    ResetFrameState();
    m_game = std::make_unique<CGame>();
    ASSERT_TRUE(StartAndEnd());
    EXPECT_EQ(Config(), config);
    EXPECT_EQ(Labs(), labs);
}

// Each case writes one value into the settings script and states what the game reads.
struct ReadValue {
    const char* name;
    std::string line;
    std::function<bool(const CGame&)> check;

    friend void PrintTo(const ReadValue& c, std::ostream* out) { *out << c.name; }
};

class GameSettingValueTest : public GameStartupTest, public ::testing::WithParamInterface<ReadValue> {};

TEST_P(GameSettingValueTest, ReadsAsTheGameExpects) {
    // The file holds only the new-file header, the [Config] section and the one line, all with
    // CRLF line ends.
    const std::string text = std::string(CValueScript::kNewFileText) + "[Config]\r\n" + GetParam().line + "\r\n";
    // Opened in binary mode so the CRLF line ends are written as they are.
    FILE* file = fopen(m_root.File(fixture::kConfigScript).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(m_game->Init(), 1);
    EXPECT_TRUE(GetParam().check(*m_game));
}

std::string CurrentDirectory() {
    char directory[1024] = {};
    GetCurrentDirectoryA(sizeof directory, directory);
    return directory;
}

// 300 characters, well over the 63 that the UserName case expects to be kept.
const std::string kLongName(300, 'n');

// 2.9 truncates to 2 and -0.5 to 0; nan and 1e12 both fall back to 100; with no keys at all, the
// filter, the software cursor and the music all read 1; an empty IEPath becomes the current
// directory plus "/data/experiments".
INSTANTIATE_TEST_SUITE_P(
    Values, GameSettingValueTest,
    ::testing::Values(
        ReadValue{"FractionTruncated", "TextureFilter = 2.9", [](const CGame& g) { return g.m_nTextureFilter == 2; }},
        ReadValue{"SmallNegativeIsZero", "SoundFXVol = -0.5", [](const CGame& g) { return g.m_nSoundFXVol == 0; }},
        ReadValue{"NotANumberIsTheDefault", "CommentFrequency = nan",
                  [](const CGame& g) { return g.m_nCommentFrequency == 100; }},
        ReadValue{"OutOfRangeIsTheDefault", "CommentFrequency = 1e12",
                  [](const CGame& g) { return g.m_nCommentFrequency == 100; }},
        ReadValue{"MissingIsTheDefault", "Unrelated = 1",
                  [](const CGame& g) { return g.m_nTextureFilter == 1 && g.m_nSoftwareCursor == 1 && g.m_nMusic == 1; }},
        ReadValue{"EmptyPathIsTheExperimentsFolder", "IEPath = \"\"",
                  [](const CGame& g) { return std::string(g.m_szIEPath) == CurrentDirectory() + "/data/experiments"; }},
        ReadValue{"LongNameIsCut", "UserName = \"" + kLongName + "\"",
                  [](const CGame& g) { return std::string(g.m_szUserName) == kLongName.substr(0, 63); }}),
    [](const ::testing::TestParamInfo<ReadValue>& info) { return info.param.name; });

TEST_F(GameStartupTest, ValuesThePlayerSetSurviveARun) {
    ASSERT_TRUE(SetFixtureConfigNumber(m_root, "MusicGameVol", -1500.0f));
    ASSERT_TRUE(SetFixtureConfigNumber(m_root, "TextureFilter", 2.0f));
    ASSERT_TRUE(StartAndEnd());
    CValueScript config;
    ASSERT_EQ(config.Load(fixture::kConfigScript, "Config"), 1);
    // Exact float comparisons hold because -1500 and 2 are exactly representable as floats.
    EXPECT_EQ(config.GetFloat("MusicGameVol", 0.0f), -1500.0f);
    EXPECT_EQ(config.GetFloat("TextureFilter", 0.0f), 2.0f);
}

TEST_F(GameStartupTest, MusicFromTheCDStartsTrackOne) {
    winapi::SetCdTracks(6);
    // With six CD tracks present and Music set to 5, Init plays track one alone: "from 1 to 2"
    // stops at the start of track two.
    ASSERT_TRUE(SetFixtureConfigNumber(m_root, "Music", 5.0f));
    ASSERT_TRUE(StartEngine());
    // The commands sent while the engine starts are cleared first, so only Init's commands are
    // counted.
    winapi::ClearSentCommands();
    ASSERT_EQ(m_game->Init(), 1);
    std::vector<std::string> plays;
    for (const std::string& command : winapi::SentCommands()) {
        // rfind with position 0 matches only at the start of the string, which makes this a prefix
        // test.
        if (command.rfind("play cdaudio", 0) == 0)
            plays.push_back(command);
    }
    EXPECT_EQ(plays, std::vector<std::string>{"play cdaudio from 1 to 2 notify"});
}

TEST_F(GameStartupTest, OtherMusicLeavesTheCDAlone) {
    // The fixture's own Music value is left as it is, and with it Init must send no "play cdaudio"
    // command at all.
    winapi::SetCdTracks(6);
    ASSERT_TRUE(StartEngine());
    winapi::ClearSentCommands();
    ASSERT_EQ(m_game->Init(), 1);
    for (const std::string& command : winapi::SentCommands())
        EXPECT_NE(command.rfind("play cdaudio", 0), 0u) << command;
}

}  // namespace

}  // namespace game_startup_test
