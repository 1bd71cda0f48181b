#include "tests/support/FrameReset.h"

#include "engine/core/frame/BaseGame.h"
#include "engine/core/frame/FrameClasses.h"
#include "tests/support/GuiTestGame.h"
#include "winapi/base/WinRandom.h"

void ResetFrameState() {
    RegisterFrameClasses();
    CBaseGame::FrameTimeStep = 0.0;
    CBaseGame::PrevFrameTime = 0.0;
    CBaseGame::FpsFrameCount = 0;
    CBaseGame::FpsLastTime = 0.0;
    ResetWindowGlobals();
    // The random numbers start over as in a new process: comments, counters and effects draw
    // from them, and a test's draws must not depend on the tests run before it.
    winapi::srand(1);
}
