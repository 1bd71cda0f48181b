// The main loop and the frame: frames only on idle passes, quitting from inside a frame, the
// step handed to Update, the frames-per-second count, and input on its way to the interface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/gui/Wnd.h"
#include "tests/engine/core/frame/FrameTest.h"
#include "winapi/window/WinLayer.h"
#include "winapi/window/WinWindow.h"
#include "winapi/window/WindowTestHooks.h"

namespace frame_loop_test {

namespace {

using FrameLoopTest = FrameTest;
using Calls = std::vector<std::string>;

// Hook calls of frames 1..count.
Calls FrameCalls(int count) {
    // The Update and Render pair that each frame records, repeated count times.
    Calls calls;
    for (int i = 0; i < count; ++i) {
        calls.push_back("Update");
        calls.push_back("Render");
    }
    return calls;
}

// first is taken by value, so the caller's list is left unchanged and the joined copy is returned.
Calls Joined(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(FrameLoopTest, FramesRunOnlyOnPassesWithoutAWaitingMessage) {
    TestGameOptions options;
    // recordMessages makes passes that handle a message or find the queue idle show up in the call
    // list as well.
    options.recordMessages = true;
    options.quitInFrame = 2;
    CTestGame game(m_record, options);
    // OnStart posts three messages to the window before the loop begins, so the loop's first three
    // passes each find a waiting message and run no frame.
    game.onStart = [](CTestGame& self) {
        for (int i = 0; i < 3; ++i)
            PostMessageA(self.m_pViewport->GetWindowHandle(), WM_ERASEBKGND, 0, 0);
    };
    // Run returns 1 when the game ends normally.
    ASSERT_EQ(game.Run(nullptr, "", ""), 1);

    // Each frame follows an idle pass, and frame 2 quits, so the run ends right after its Render
    // and only OnExit follows.
    EXPECT_EQ(m_record.calls, (Calls{"OnStart", "message", "message", "message", "idle", "Update", "Render", "idle",
                                     "Update", "Render", "OnExit"}));
}

TEST_F(FrameLoopTest, QuittingInsideAFrameEndsTheRunAfterThatFrame) {
    struct Case {
        const char* name;
        TestGameOptions options;
    };
    TestGameOptions quit;
    quit.quitInFrame = 3;
    TestGameOptions updateFails;
    updateFails.updateFailsInFrame = 3;
    TestGameOptions renderFails;
    renderFails.renderFailsInFrame = 3;
    // Three ways to end in frame 3: a quit from Update, Update returning 0 and Render returning 0.
    const Case cases[] = {{"Quit from Update", quit}, {"Update gives 0", updateFails}, {"Render gives 0", renderFails}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own root and record.
        GameRoot root;
        FrameRecord record;
        CTestGame game(record, c.options);
        const char* commandLine = "-level 3";
        EXPECT_EQ(game.Run(nullptr, "", commandLine), 1);
        // EXPECT_EQ on two char pointers compares addresses, so the game must keep the very
        // pointer it was given, not a copy.
        EXPECT_EQ(game.m_pszCommandLine, commandLine);
        // Every case shows three full frames: even when Update gives 0 in frame 3, that frame's
        // Render still runs before the run ends, and the render device is shut down once.
        EXPECT_EQ(record.calls, Joined(Joined({"OnStart"}, FrameCalls(3)), {"OnExit"}));
        EXPECT_EQ(record.renderShutdowns, 1);
    }
}

TEST_F(FrameLoopTest, RootWindowThatAsksToQuitEndsTheRun) {
    class CQuittingWindow : public CWnd {
    public:
        // A window whose Update always gives 0.
        int Update(double) override { return 0; }
    };
    CTestGame game(m_record);
    // The window is added during frame 2's Update; the run ends after frame 2, so the new child's
    // 0 takes effect in the frame that added it.
    game.onUpdate = [](CTestGame& self, int frame) {
        if (frame == 2)
            self.m_pRootWindow->AddChild(new CQuittingWindow, 1);
    };
    EXPECT_EQ(game.Run(nullptr, "", ""), 1);
    EXPECT_EQ(game.framesRun, 2);
    EXPECT_EQ(m_record.calls, Joined(Joined({"OnStart"}, FrameCalls(2)), {"OnExit"}));
}

TEST_F(FrameLoopTest, StepIsZeroUntilTheElapsedTimeIsAskedForThenKeptWhileItIsNot) {
    // The clock is at 0 when the game starts.
    SetClockMilliseconds(0);
    CTestGame game(m_record);
    ASSERT_EQ(game.Init(), 1);

    const std::pair<int, int> frames[] = {
        // clock in ms, use elapsed time
        {100, 0}, {250, 1}, {450, 1}, {900, 0}, {1000, 1},
    };
    // Frame 1 at 100 ms gets 0; frame 2 at 250 gets 0.150; frame 3 at 450 gets 0.200; frame 4 at
    // 900 with the flag off keeps 0.200; frame 5 at 1000 gets 0.100, measured from 900, so the
    // clock is still read while the flag is off.
    for (const auto& [milliseconds, useElapsed] : frames) {
        SetClockMilliseconds(milliseconds);
        game.m_bUseElapsedTime = useElapsed;
        game.Frame();
    }
    ASSERT_EQ(m_record.updateSteps.size(), 5u);
    EXPECT_EQ(m_record.updateSteps[0], 0.0) << "nothing measured before the first frame";
    EXPECT_NEAR(m_record.updateSteps[1], 0.150, 1e-6);
    EXPECT_NEAR(m_record.updateSteps[2], 0.200, 1e-6);
    EXPECT_NEAR(m_record.updateSteps[3], 0.200, 1e-6) << "the previous step, not the 0.45 s gone by";
    EXPECT_NEAR(m_record.updateSteps[4], 0.100, 1e-6);
}

TEST_F(FrameLoopTest, FirstFrameOfARunHandsUpdateAStepOfZero) {
    TestGameOptions options;
    options.useElapsedTimeFromUpdate = true;
    options.quitInFrame = 3;
    CTestGame game(m_record, options);
    int frame = 0;
    // Each Update moves the clock 20 ms on: frame 2 starts at 1020 and frame 3 at 1040, giving
    // steps of 0.020, while frame 1 still gets 0.
    game.onUpdate = [&frame](CTestGame&, int) { SetClockMilliseconds(1000 + 20 * ++frame); };
    SetClockMilliseconds(1000);
    ASSERT_EQ(game.Run(nullptr, "", ""), 1);
    ASSERT_EQ(m_record.updateSteps.size(), 3u);
    EXPECT_EQ(m_record.updateSteps[0], 0.0);
    EXPECT_NEAR(m_record.updateSteps[1], 0.020, 1e-6);
    EXPECT_NEAR(m_record.updateSteps[2], 0.020, 1e-6);
}

TEST_F(FrameLoopTest, FramesPerSecondIsCountedOnlyOnceMoreThanASecondHasPassed) {
    SetClockMilliseconds(0);
    CTestGame game(m_record);
    ASSERT_EQ(game.Init(), 1);

    // Ten frames from 100 to 1000 ms; at 1000 ms exactly one second has passed, which is not more
    // than one, so no rate is counted yet.
    for (int milliseconds = 100; milliseconds <= 1000; milliseconds += 100) {
        SetClockMilliseconds(milliseconds);
        game.Frame();
        EXPECT_EQ(game.m_fFramesPerSecond, 0.0f) << "at " << milliseconds << " ms";
    }
    EXPECT_EQ(CBaseGame::FpsFrameCount, 10u);

    // At 1250 ms the ten frames counted give 10 / 1.25 = 8 per second.
    SetClockMilliseconds(1250);
    game.Frame();
    EXPECT_FLOAT_EQ(game.m_fFramesPerSecond, 10.0f / 1.25f);
    EXPECT_EQ(CBaseGame::FpsLastTime, 1.25);
    EXPECT_EQ(CBaseGame::FpsFrameCount, 1u) << "the counting frame starts the next second";

    // From 1.25 s to 2.25 s is exactly one second, so the rate stays 8; at 2.5 s the two frames
    // counted since (at 2250 and 2500) give 2 / 1.25 = 1.6.
    SetClockMilliseconds(2250);
    game.Frame();
    EXPECT_FLOAT_EQ(game.m_fFramesPerSecond, 8.0f) << "exactly one second is not more than one";
    SetClockMilliseconds(2500);
    game.Frame();
    EXPECT_FLOAT_EQ(game.m_fFramesPerSecond, 2.0f / 1.25f);
}

// A hundred frames run with elapsed time in use, and the shut-down still releases and deletes the
// render device exactly once.
TEST_F(FrameLoopTest, HundredFramesRunAndShutDownCleanly) {
    TestGameOptions options;
    options.useElapsedTimeFromUpdate = true;
    options.quitInFrame = 100;
    CTestGame game(m_record, options);
    ASSERT_EQ(game.Run(nullptr, "", ""), 1);
    EXPECT_EQ(game.framesRun, 100);
    EXPECT_EQ(m_record.renderShutdowns, 1);
    EXPECT_EQ(m_record.Deleted("render"), 1);
}

// --- Input on its way to the interface --------------------------------------------------------

class CRecordingWindow : public CWnd {
public:
    // Visible and focusable, with pointer shape 7 and a base rectangle far larger than any screen,
    // so every pointer position falls inside it.
    CRecordingWindow() {
        m_nFlags = kVisible | kFocusable;
        m_nPointerShape = 7;
        m_rcBase = CWndRect{-10000.0f, -10000.0f, 10000.0f, 10000.0f};
    }
    // Keys and mouse events are recorded alike, as type and parameter, in the order they arrive.
    void OnKey(CInputEvent* event) override { events.emplace_back(event->m_nType, event->m_nParam); }
    void OnMouse(CInputEvent* event) override { events.emplace_back(event->m_nType, event->m_nParam); }

    std::vector<std::pair<int, int>> events;
};

// A started game in the active window whose root holds one recording window over the screen.
CRecordingWindow* StartWithRecordingWindow(CTestGame* game) {
    // The window is marked active before the game starts.
    winapi::ForceActiveWindow(1);
    if (game->Init() != 1)
        return nullptr;
    auto* window = new CRecordingWindow;
    game->m_pRootWindow->AddChild(window, 1);
    // The game is passed down after the child is added, so the new window gets it too.
    game->m_pRootWindow->SetGameRecursive(game);
    game->m_pRootWindow->SetScale(1.0f, 1.0f);
    // Null tells the caller the game did not start; the callers check for it.
    return window;
}

TEST_F(FrameLoopTest, InputEventsReachTheInterfaceInQueueOrder) {
    CTestGame game(m_record);
    CRecordingWindow* window = StartWithRecordingWindow(&game);
    ASSERT_NE(window, nullptr);
    // The recording window takes the focus so key events are sent to it.
    g_pFocusWindow = window;
    game.Frame();  // the devices start delivering once acquired
    window->events.clear();

    // Three key events are queued, the message loop is drained until ProcessMessages returns 0,
    // and one frame must then deliver all three in queue order.
    winapi::InjectKey(SDL_SCANCODE_A, true);
    winapi::InjectKey(SDL_SCANCODE_A, false);
    winapi::InjectKey(SDL_SCANCODE_S, true);
    while (game.m_pViewport->ProcessMessages()) {
    }
    game.Frame();

    constexpr int kKeyA = 0x1E;
    constexpr int kKeyS = 0x1F;
    EXPECT_EQ(window->events, (std::vector<std::pair<int, int>>{{CInputDevice::kKeyDown, kKeyA},
                                                                {CInputDevice::kKeyUp, kKeyA},
                                                                {CInputDevice::kKeyDown, kKeyS}}));
    // The S key is released and focus is taken away, so no key stays held after the test.
    winapi::InjectKey(SDL_SCANCODE_S, false);
    winapi::InjectFocus(false);
}

TEST_F(FrameLoopTest, PointerMovingOverAWindowAsksTheGameForItsPointerShape) {
    CTestGame game(m_record);
    CRecordingWindow* window = StartWithRecordingWindow(&game);
    ASSERT_NE(window, nullptr);
    game.Frame();  // the devices start delivering once acquired
    window->events.clear();
    m_record.pointerShapes.clear();

    // Only a kMoveX event with 5 reaches the window; the other axis moved by 0 and produces no
    // event.
    winapi::InjectMouseMotion(100, 80, 5, 0);
    while (game.m_pViewport->ProcessMessages()) {
    }
    game.Frame();

    EXPECT_EQ(window->events, (std::vector<std::pair<int, int>>{{CInputDevice::kMoveX, 5}}));
    // The game is asked once for the pointer shape, and it gets the window's 7.
    EXPECT_EQ(m_record.pointerShapes, std::vector<int>{7});
    winapi::InjectFocus(false);
}

}  // namespace

}  // namespace frame_loop_test
