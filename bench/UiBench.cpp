// The interface on the real window and Direct3D 9 device (needs a display), in the game started
// as the program starts it on a copy of the default data set, on OpenAL Soft's null output: one
// frame of the interface alone with the experiment choice dialog showing a list of 100
// experiments (the interface's drawing: the wooden frame and caption, the list's box and its
// whole rows in the menu font, and the present; argument 1 selects a row, adding its bar), and
// the same frame with the options dialog shown and filled; and
// the level property dialog's memo wrapping a description of a lab description's size (5,000
// characters) and taking one typed character in its middle.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/Wnd.h"
#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/ListBoxLevelChoose.h"
#include "game/ui/Memo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"

namespace ui_bench {

namespace {

constexpr int kItems = 100;
constexpr int kListID = 3;
constexpr size_t kDescriptionLength = 5000;
// The key that carries the typed character.
constexpr int kKeyX = 45;

// The game started on a copy of the default data set; false, with the benchmark skipped, when
// it does not start.
bool StartGame(benchmark::State& state, GameRoot& root, GameDriver& driver) {
    std::string error;
    if (!GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, 1024, 768, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (!driver.Start()) {
        state.SkipWithError("the game did not start (is there a display?)");
        return false;
    }
    return true;
}

// Sentences of short words in paragraphs of about 600 characters.
std::string Description() {
    const std::string sentence = "The ball rolls down the ramp, strikes the lever and lights the candle below. ";
    std::string text;
    while (text.size() < kDescriptionLength) {
        text += sentence;
        if (text.size() % 600 < sentence.size())
            text += "\n";
    }
    text.resize(kDescriptionLength);
    return text;
}

// The game started and its level property dialog's memo, editable as start-up configured it;
// no memo, with the benchmark skipped, when either is missing.
struct StartedMemo {
    explicit StartedMemo(benchmark::State& state) {
        if (!StartGame(state, root, driver))
            return;
        memo = ChildOf<CMemo>(driver.Game()->m_pLevelProperty, CDlgWithMemo::kMemoID);
        if (!memo)
            state.SkipWithError("the level property dialog has no memo");
    }

    GameRoot root;
    GameDriver driver;
    CMemo* memo = nullptr;
};

// One frame of the interface alone per iteration: the root window drawn and presented.
void DrawInterfaceFrames(benchmark::State& state, CGame& game) {
    CRenderDevice* device = game.m_pRenderDevice;
    for (auto _ : state) {
        device->BeginScene();
        device->Clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f, 0);
        benchmark::DoNotOptimize(game.m_pRootWindow->Draw(&game));
        device->EndScene();
        benchmark::DoNotOptimize(device->Present());
    }
}

void BM_InterfaceFrameWithExperimentList(benchmark::State& state) {
    GameRoot root;
    GameDriver driver;
    if (!StartGame(state, root, driver))
        return;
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

    DrawInterfaceFrames(state, game);
    state.counters["rows"] = list->Rows().WholeCount();
}
BENCHMARK(BM_InterfaceFrameWithExperimentList)
    ->ArgName("selected")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The options dialog shown through its own Show, its thirteen choosers and four sliders filled
// from the settings.
void BM_InterfaceFrameWithOptionMenu(benchmark::State& state) {
    GameRoot root;
    GameDriver driver;
    if (!StartGame(state, root, driver))
        return;
    CGame& game = *driver.Game();
    game.m_pOptionMenu->Show();
    driver.RunFrame();
    DrawInterfaceFrames(state, game);
}
BENCHMARK(BM_InterfaceFrameWithOptionMenu)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MemoLayoutOfADescription(benchmark::State& state) {
    StartedMemo started(state);
    CMemo* memo = started.memo;
    if (!memo)
        return;
    const std::string text = Description();
    // The font rasterises its glyphs once, when they are first measured.
    memo->SetText(text.c_str());
    for (auto _ : state) {
        memo->SetText(text.c_str());
        benchmark::DoNotOptimize(memo->m_Lines.m_nCount);
    }
    state.counters["lines"] = memo->m_Lines.m_nCount;
}
BENCHMARK(BM_MemoLayoutOfADescription)->Unit(benchmark::kMicrosecond);

// As the input device delivers it: the key press, then its character.
void BM_MemoTypingInTheMiddleOfADescription(benchmark::State& state) {
    StartedMemo started(state);
    CMemo* memo = started.memo;
    if (!memo)
        return;
    const std::string text = Description();
    for (auto _ : state) {
        state.PauseTiming();
        memo->SetText(text.c_str());
        memo->m_nCursorPos = static_cast<int>(text.size() / 2);
        state.ResumeTiming();
        CInputEvent key = {CInputDevice::kKeyDown, kKeyX};
        memo->OnKey(&key);
        CInputEvent character = {CInputDevice::kCharacter, 'x'};
        memo->OnKey(&character);
    }
    if (memo->GetText().GetLength() != static_cast<int>(text.size()) + 1)
        state.SkipWithError("the character was not typed in");
}
BENCHMARK(BM_MemoTypingInTheMiddleOfADescription)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace ui_bench
