// The interface on the real window and Direct3D 9 device (needs a display): one frame of the
// interface alone with the experiment choice dialog showing a list of 100 experiments, in the
// game started as the program starts it on a copy of the default data set, on OpenAL Soft's
// null output. The frame is the interface's drawing (the wooden frame and caption, the list's
// box and its whole rows in the menu font) and the present; argument 1 selects a row, adding
// its bar.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/ListBoxLevelChoose.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"

namespace {

constexpr int kItems = 100;
constexpr int kListID = 3;

void BM_InterfaceFrameWithExperimentList(benchmark::State& state) {
    GameRoot root;
    std::string error;
    if (!GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, 1024, 768, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameDriver driver;
    if (!driver.Start()) {
        state.SkipWithError("the game did not start (is there a display?)");
        return;
    }
    CGame& game = *driver.Game();
    auto* list = ChildOf<CListBoxLevelChoose>(game.m_pChooseLevel, kListID);
    if (!list) {
        state.SkipWithError("the experiment choice dialog has no list");
        return;
    }
    for (int i = 1; i <= kItems; ++i)
        list->AddItem({nullptr, nullptr}, ("Experiment number " + std::to_string(i)).c_str(), i, 0);
    if (state.range(0))
        list->SelectByID(3);
    game.m_pChooseLevel->Show();
    game.m_pChooseLevel->FocusFirst();
    driver.RunFrame();

    CRenderDevice* device = game.m_pRenderDevice;
    for (auto _ : state) {
        device->BeginScene();
        device->Clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f, 0);
        benchmark::DoNotOptimize(game.m_pRootWindow->Draw(&game));
        device->EndScene();
        benchmark::DoNotOptimize(device->Present());
    }
    state.counters["rows"] = list->Rows().WholeCount();
}
BENCHMARK(BM_InterfaceFrameWithExperimentList)
    ->ArgName("selected")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Before OpenAL starts: no sound hardware needed, nothing heard.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The test windows' rule: the benchmark's window does not take the display's focus.
    setenv("SDL_WINDOW_NO_ACTIVATION_WHEN_SHOWN", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
