#include "tests/support/GameFlowFixture.h"

#include <cstdio>
#include <string>

#include "engine/graphics/GfxHandler.h"
#include "game/app/GameFiles.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/TestElements.h"
#include "tools/render/RecordingRenderDevice.h"
#include "winapi/base/TimerTestHooks.h"
#include "winapi/base/WinTimer.h"

namespace {

// The start-up draws a frame of the loading screen whenever a sixtieth of a second has passed
// on the clock: on the real clock those frames, which no test looks at, were a fifth of a
// controller test's time. While one lives, the clock stands still at the time it was made, and
// the real clock runs on after; a test that set the clock itself keeps its own.
class ClockHeldStill {
public:
    ClockHeldStill() : m_bHeld(!winapi::UsingTestClock()) {
        if (!m_bHeld)
            return;
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        winapi::SetTestClockNanoseconds(now.QuadPart);
    }
    ClockHeldStill(const ClockHeldStill&) = delete;
    ClockHeldStill& operator=(const ClockHeldStill&) = delete;
    ~ClockHeldStill() {
        if (m_bHeld)
            winapi::UseRealClock();
    }

private:
    const bool m_bHeld;
};

}  // namespace

void GameFlowTest::SetUp() {
    GameTest::SetUp();
    if (HasFatalFailure())
        return;
    std::string error;
    ASSERT_TRUE(WriteTestElements(m_root, &error)) << error;
}

bool GameFlowTest::StartToControllerSetUp() {
    const ClockHeldStill clock;
    if (!StartWithGameObjects())
        return false;
    // The settings name the career's lab, which the start screen reads, as both roots' labs
    // scripts do.
    snprintf(m_game->m_szLabNameGame, sizeof m_game->m_szLabNameGame, "%s", fixture::kLabNameGame);
    // The loading screen draws a frame only once its script is loaded.
    if (!m_game->m_pLoadingGfx->Init(m_game->m_pRenderDevice) ||
        !m_game->m_pLoadingGfx->LoadScript(kLoadingGfxScriptPath, nullptr))
        return false;
    return m_game->InitGfx() == 1;
}

bool GameFlowTest::StartWithController() {
    const ClockHeldStill clock;
    if (!StartToControllerSetUp())
        return false;
    Controller().InitGame();
    return !g_bStartUpFailed && LoadTestElements(m_game->m_pWorld);
}

int GameFlowTest::SetUpCountingFrames(int64_t clockNanoseconds) {
    UseRecordingDevice();
    if (clockNanoseconds >= 0)
        UseTestClock();
    if (!StartToControllerSetUp())
        return -1;
    if (clockNanoseconds >= 0)
        winapi::SetTestClockNanoseconds(clockNanoseconds);
    CRecordingRenderDevice* device = RecordingDevice();
    device->m_Calls.clear();
    Controller().InitGame();
    int frames = 0;
    for (const std::string& call : device->m_Calls)
        frames += call == "Present" ? 1 : 0;
    return frames;
}

M3DOMObject* GameFlowTest::Node(const char* name) const {
    return m_game->m_pWorld->m_pInstanceTree->FindByName(name);
}

std::vector<M3DOMObject*> ChildrenOf(const M3DOMObject* mo) {
    std::vector<M3DOMObject*> children;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        children.push_back(static_cast<M3DOMObject*>(node->m_data));
    return children;
}
