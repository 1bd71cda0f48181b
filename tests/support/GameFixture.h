// The fixture of the game's tests: a fresh game root as the working directory (the fixture game
// root, or a copy of the default data set), the process-wide frame state back at its start,
// every class registered, and one CGame, started on the real window and devices or on the
// recording render device, and run frame by frame, on a clock that the test sets, when a test
// asks for it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "game/app/Game.h"
#include "tests/support/GameRoot.h"

class CRecordingRenderDevice;
struct IDirect3DDevice9;

class GameTest : public ::testing::Test {
public:
    // The game root a test runs in: the small one the tools write, or the default data set.
    enum class ERoot { kFixture, kPristine };

protected:
    explicit GameTest(ERoot root = ERoot::kFixture) : m_rootKind(root) {}
    void SetUp() override;
    void TearDown() override;

    // The engine as the program starts it: the frame's Init, which makes the game's window
    // and devices.
    bool StartEngine();
    // The engine started and the first step of the game's start-up done.
    bool StartWithGameObjects();
    // The clock stands at 0 until the test moves it; TearDown gives the real clock back.
    void UseTestClock();
    // Hands the window's waiting messages to the input devices.
    void PumpMessages();
    // The messages handed on, then the game's update run.
    int Frame(double dt);
    // The window made active and one frame run, so that the input devices deliver and the
    // game has seen its window enabled.
    void Activate();
    // The Direct3D 9 device under the game's render device.
    IDirect3DDevice9* Direct3DDevice() const;
    // Before the engine starts: the game draws on the recording render device instead.
    void UseRecordingDevice();
    // The recording device the game draws on; none on the real device.
    CRecordingRenderDevice* RecordingDevice() const;
public:
    // What the log holds from `from` characters on.
    static std::string LogTextFrom(size_t from);
    // The start-up's own lines of the log from `from` on, without the loaders' lines about
    // each file ("loading ... ok").
    static std::string StepLinesFrom(size_t from);

protected:
    const ERoot m_rootKind;
    GameRoot m_root;
    std::unique_ptr<CGame> m_game;
};

inline void PrintTo(GameTest::ERoot root, std::ostream* out) {
    *out << (root == GameTest::ERoot::kPristine ? "the default data set" : "the fixture game root");
}
