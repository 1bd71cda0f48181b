/*
 * The shared set-up and clean-up of GameTest. SetUp resets the frame state, registers the classes,
 * keeps sound contexts and decoded textures between games, fills the root by its kind and makes a
 * CGame. Tests then start the engine, optionally after UseRecordingDevice has replaced the game.
 * TearDown destroys the game first, then clears every hook a test may have set, drains the
 * messages and restores the real clock.
 */
#include "tests/support/GameFixture.h"

#include "engine/core/AtomicFileTestHooks.h"
#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/graphics/DecodedTexturesTestHooks.h"
#include "engine/sound/SoundDeviceOpenALTestHooks.h"
#include "engine/platform/Viewport.h"
#include "game/app/GameClasses.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/FrameReset.h"
#include "tests/support/GameFrames.h"
#include "tests/support/RecordingGame.h"
#include "tools/render/RecordingRenderDevice.h"
#include "winapi/base/TimerTestHooks.h"
#include "winapi/d3d9/D3D9TestHooks.h"
#include "winapi/mm/MmTestHooks.h"
#include "winapi/window/WinWindow.h"
#include "winapi/window/WindowTestHooks.h"

void GameTest::SetUp() {
    ResetFrameState();
    RegisterGameClasses();
    // Nearly every test starts a game and with it a sound device: the one the last game
    // released is taken again rather than opened anew, only its voices made afresh. Each
    // start reads the same textures: what a file decoded to serves its next reads.
    KeepSoundContextsBetweenDevices(true);
    KeepDecodedTexturesBetweenLoads(true);
    g_bStartUpFailed = 0;
    std::string error;
    // A failed ASSERT returns from SetUp, so m_game is left null.
    if (m_rootKind == ERoot::kPristine)
        ASSERT_TRUE(m_root.CopyFrom(BRENLOW_DATA_DIR, &error)) << error;
    else
        ASSERT_TRUE(WriteFixtureGameRoot(m_root, &error)) << error;
    m_game = std::make_unique<CGame>();
}

void GameTest::TearDown() {
    // The game is destroyed before the hooks are cleared, so its shutdown still runs under the
    // test's hooks.
    m_game.reset();
    g_bStartUpFailed = 0;
    SetAtomicFileCommitFailure(false);
    winapi::d3d::ClearFailures();
    winapi::d3d::UseDefaultAdapterModes();
    winapi::SetCdTracks(0);
    winapi::ForceActiveWindow(-1);
    winapi::ForceWindowEnabled(-1);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    winapi::UseRealClock();
}

bool GameTest::StartEngine() {
    // Succeeds only when Init returns exactly 1.
    return m_game->CBaseGame::Init() == 1;
}

bool GameTest::StartWithGameObjects() {
    if (!StartEngine())
        return false;
    m_game->CreateGameObjects();
    return true;
}

void GameTest::UseTestClock() {
    winapi::SetTestClockNanoseconds(0);
}

void GameTest::PumpMessages() {
    PumpGameMessages(m_game.get());
}

int GameTest::Frame(double dt) {
    return StepGame(m_game.get(), dt);
}

void GameTest::Activate() {
    winapi::ForceActiveWindow(1);
    // A zero-length frame delivers the activation without moving the clock.
    ASSERT_EQ(Frame(0.0), 1);
    ASSERT_EQ(m_game->m_bWindowEnabled, 1);
}

IDirect3DDevice9* GameTest::Direct3DDevice() const {
    auto* device = dynamic_cast<CRenderDeviceDX9*>(m_game->m_pRenderDevice);
    return device ? device->m_pDevice : nullptr;
}

void GameTest::UseRecordingDevice() {
    // Replaces the game SetUp made, so it must come before StartEngine.
    m_game = std::make_unique<CRecordingGame>();
}

CRecordingRenderDevice* GameTest::RecordingDevice() const {
    return dynamic_cast<CRecordingRenderDevice*>(m_game->m_pRenderDevice);
}

std::string GameTest::StepLinesFrom(size_t from) {
    std::string steps;
    const std::string text = LogTextFrom(from);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        // Keeps lines that start with a tab or "Game::". For "Game::Init\n\tok\nloading x ok\n",
        // only the first two lines are kept. A last line with no newline is kept whole.
        if (text[start] == '\t' || text.compare(start, 6, "Game::") == 0)
            steps += text.substr(start, end - start);
        start = end;
    }
    return steps;
}

std::string GameTest::LogTextFrom(size_t from) {
    const std::string text = ReadText(kLogFile);
    // An offset at or past the end gives an empty string.
    return text.size() > from ? text.substr(from) : std::string();
}
