// Idle frames of the game (its update and its drawing, shadows, "Pause" and the pointer
// included) allocate nothing once warm, on the small scene and with a busy experiment in the
// editor: the counted operator new sees what the test's thread allocates while it looks.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "engine/graphics/RenderDevice.h"
#include "tests/game/app/GameRenderScene.h"
#include "game/flow/RODAGame.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/BusyExperiment.h"
#include "tests/support/GameFixture.h"
#include "winapi/base/TimerTestHooks.h"
#include "winapi/window/WindowTestHooks.h"

namespace game_render_alloc_test {

namespace {

class GameRenderAllocTest : public GameTest {
protected:
    explicit GameRenderAllocTest(ERoot root = ERoot::kFixture) : GameTest(root) {}

    // One frame as the game runs it, the clock 16 ms on. Only the game's update and drawing are
    // counted: the messages' way through the window layer is not the game's.
    void IdleFrame() {
        m_nanoseconds += 16000000;
        winapi::SetTestClockNanoseconds(m_nanoseconds);
        PumpMessages();
        m_nAllocations += AllocationsDuring([&] {
            EXPECT_EQ(m_game->Update(0.016), 1);
            EXPECT_EQ(m_game->Render(), 1);
        });
        m_game->m_pRenderDevice->Present();
    }

    int64_t m_nanoseconds = 0;
    long m_nAllocations = 0;
};

TEST_F(GameRenderAllocTest, IdleFramesAllocateNothingOnceWarm) {
    // The count sees what the thread allocates (a call, which no compiler leaves out).
    ASSERT_EQ(AllocationsDuring([] { ::operator delete(::operator new(16)); }), 1);

    UseTestClock();
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(m_game->Init(), 1);
    GameRenderScene scene;
    std::string error;
    ASSERT_TRUE(AddGameRenderScene(m_game.get(), &scene, &error)) << error;
    winapi::ForceActiveWindow(1);
    m_game->m_nShadows = 1;
    m_game->m_nSoftwareCursor = 1;
    for (const int paused : {0, 1}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        m_game->m_bPaused = paused;
        for (int frame = 0; frame < 10; ++frame)
            IdleFrame();
        m_nAllocations = 0;
        for (int frame = 0; frame < 20; ++frame)
            IdleFrame();
        EXPECT_EQ(m_nAllocations, 0);
    }
    EXPECT_GT(m_game->m_fTotalStepTime, 0.0) << "the scene ran";
}

class BusyExperimentAllocTest : public GameRenderAllocTest {
protected:
    BusyExperimentAllocTest() : GameRenderAllocTest(ERoot::kPristine) {}
};

// Links, fuzes, marks, target lines, the lightning's arc, the level bar's counts, emitting
// sparks and the title: their texts are formatted into fixed buffers and their lines keep
// their room. The palette's wind vane flies its cloth flag, a grid mesh drawn every frame.
TEST_F(BusyExperimentAllocTest, IdleFramesOfABusyExperimentAllocateNothingOnceWarm) {
    UseTestClock();
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(m_game->Init(), 1);
    std::string error;
    ASSERT_TRUE(BuildBusyExperiment(m_game.get(), BusyExperiment{}, &error)) << error;
    winapi::ForceActiveWindow(1);
    m_game->m_nShadows = 1;
    m_game->m_nToolTips = 1;
    for (int frame = 0; frame < 20; ++frame)
        IdleFrame();
    m_nAllocations = 0;
    for (int frame = 0; frame < 20; ++frame)
        IdleFrame();
    EXPECT_EQ(m_nAllocations, 0);
    EXPECT_FALSE(m_game->m_pController->m_bStartScreen);
}

}  // namespace

}  // namespace game_render_alloc_test
