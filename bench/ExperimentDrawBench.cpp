// One drawing pass of the controller (RODAGame::Draw) on the real window and Direct3D 9 device
// (needs a display), in the game started as the program starts it on a copy of the default data
// set: with an experiment of 100 elements in the editor, 20 of its links (belts and cables), 5
// fuzes, a powered lightning, marks, target lines, the level bar's counts and three emitting
// sparks (argument 100). The scene's objects, its shadows and the interface are not timed.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/RenderDevice.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "tests/support/BusyExperiment.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"

namespace experiment_draw_bench {

namespace {

// Frames for the sparks to fly and the cables to hang.
constexpr int kSettleFrames = 60;
// The device's command queue is emptied now and then, untimed.
constexpr int kDrawsPerPresent = 64;

void BM_ExperimentDraw(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    GameRoot root;
    GameDriver driver;
    std::string error;
    if (!GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, 1024, 768, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!driver.Start()) {
        state.SkipWithError("the game did not start (is there a display?)");
        return;
    }
    CGame& game = *driver.Game();
    BusyExperiment busy;
    busy.elements = elements;
    if (!BuildBusyExperiment(&game, busy, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    driver.RunFrames(kSettleFrames);
    RODAGame& controller = *game.m_pController;
    CRenderDevice* device = game.m_pRenderDevice;
    int draws = 0;
    for (auto _ : state) {
        device->BeginScene();
        controller.Draw();
        device->EndScene();
        if (++draws % kDrawsPerPresent == 0) {
            state.PauseTiming();
            device->Present();
            state.ResumeTiming();
        }
    }
    const RODALevel* level = controller.m_pLevel;
    state.counters["elements"] = level && level->m_pElements ? level->m_pElements->m_pList->m_nCount : 0;
}

}  // namespace

BENCHMARK(BM_ExperimentDraw)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace experiment_draw_bench
