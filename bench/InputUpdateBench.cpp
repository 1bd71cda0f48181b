// The controller's input update on the real window and Direct3D 9 device (needs a display), in
// the game started as the program starts it on a copy of the default data set whose career lab
// the lab tool replaces: one update per iteration with the pointer resting over the board
// between the elements of an experiment of 100 placed balls (argument 100), beside the same
// update over the empty board (argument 0). Each update casts the pick ray through the pointer,
// picks the nearest object of the scene, looks for a hovered link and fuze, tests the context
// menu and runs the mouse state machine; the fixed steps and the drawing are not timed.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Vector3.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"
#include "tests/support/ScreenPixel.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

namespace input_update_bench {

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 10;
// The grid of balls: its first ball, and the steps between them.
constexpr float kLeft = -4.0f;
constexpr float kBottom = -1.8f;
constexpr float kStepX = 0.7f;
constexpr float kStepY = 0.5f;
// The pointer rests between four balls of the grid's middle.
const CVector3 kPointer(kLeft + 4.5f * kStepX, kBottom + 4.5f * kStepY, 0.0f);
// Frames for the board to settle after the experiment is loaded.
constexpr int kSettleFrames = 100;

std::string Experiment(const char* name, int balls) {
    std::string text = std::string("\nexperiment ") + name + "\npassed no\ntime 60\ndescription\n| A benchmark.\n";
    text += "level\n| level\n| {\n| \tPOSREL 0, 0, 0\n| \tlevel_elements\n| \t{\n| \t\tPOSREL 0, 0, 0\n";
    for (int i = 0; i < balls; ++i) {
        const float x = kLeft + static_cast<float>(i % kColumns) * kStepX;
        const float y = kBottom + static_cast<float>(i / kColumns) * kStepY;
        text += "| \t\ttmo_ball_tennis\n| \t\t{\n| \t\t\tPOSREL " + std::to_string(x) + ", " + std::to_string(y) +
                ", 0\n| \t\t}\n";
    }
    return text + "| \t}\n| \tlevel_bar\n| \t{\n| \t\tPOSREL 4, 2.2, -0.1\n| \t\tBKS 2\n| \t}\n| }\n";
}

// The game started on a copy of the default data set with the two experiments as its career
// lab, the one of `balls` loaded and the pointer resting over the board; false, with the
// benchmark skipped, when any of it fails.
bool StartBoard(benchmark::State& state, GameRoot& root, GameDriver& driver, int balls) {
    std::string error;
    if (!GameDriver::PrepareRoot(root, BRENLOW_DATA_DIR, 1024, 768, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    const std::string text = root.File("bench-lab.txt");
    WriteText(text, "creator TOLP\n" + Experiment("Empty", 0) + Experiment("Hundred", kColumns * kRows));
    if (RunProgram(BRENLOW_LAB_TOOL, Quoted(root.File("")) + " " + Quoted(text) + " " +
                                         Quoted(root.File("data/labs/tolp.zql"))) != 0) {
        state.SkipWithError("the lab tool did not write the lab");
        return false;
    }
    if (!driver.Start()) {
        state.SkipWithError("the game did not start (is there a display?)");
        return false;
    }
    CGame& game = *driver.Game();
    game.m_pController->StartNewGame(balls > 0 ? 1 : 0);
    if (game.m_pMemoBox)
        game.m_pMemoBox->Hide();
    g_pFocusWindow = game.m_pDesktop;
    driver.RunFrames(kSettleFrames);
    POINT pixel = {0, 0};
    if (!ScreenPixelOf(game.m_pRenderDevice, kPointer, &pixel)) {
        state.SkipWithError("the board is not in view");
        return false;
    }
    driver.MovePointer(pixel.x, pixel.y);
    driver.RunFrames(kSettleFrames);
    const RODALevel* level = game.m_pController->m_pLevel;
    if (!level || !level->m_pElements || level->m_pElements->m_pList->m_nCount != balls) {
        state.SkipWithError("the experiment did not load");
        return false;
    }
    return true;
}

void BM_InputUpdate(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    GameRoot root;
    GameDriver driver;
    if (!StartBoard(state, root, driver, balls))
        return;
    RODAGame& controller = *driver.Game()->m_pController;
    for (auto _ : state)
        controller.Update(GameDriver::kFrameStep);
    state.counters["elements"] = static_cast<double>(balls);
    state.counters["hovered"] = controller.HitMO ? 1.0 : 0.0;
}

}  // namespace

BENCHMARK(BM_InputUpdate)->Arg(0)->Arg(kColumns * kRows)->Unit(benchmark::kMicrosecond);

}  // namespace input_update_bench
