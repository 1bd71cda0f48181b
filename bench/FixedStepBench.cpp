// The controller's fixed step of a running experiment of 100 elements: 50 static gears with a
// ball falling onto each, in a small world of tool-made models, through the controller of an
// application that is never started: the element passes, the two physics half-steps and the
// reading back, per sub-step of 0.01 s. The balls come to rest in the first second; the time
// measured is mostly that of their resting contacts.
#include <benchmark/benchmark.h>

#include <string>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/support/RecordBodyWorld.h"
#include "tests/support/UnstartedController.h"

namespace fixed_step_bench {

namespace {

constexpr int kPairs = 50;
constexpr double kSubStep = 0.01;

// A gear (static) every 1.5 along x, ten to a row, with a ball (made to move) above each.
std::string LevelText() {
    std::string text = "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n";
    for (int i = 0; i < kPairs; ++i) {
        const std::string x = std::to_string(1.5 * (i % 10));
        const std::string y = std::to_string(4.0 * (i / 10));
        const std::string above = std::to_string(4.0 * (i / 10) + 2.0);
        text += "\t\ttmo_gear\r\n\t\t{\r\n\t\t\tPOS " + x + ", " + y + ", 0\r\n\t\t}\r\n";
        text += "\t\ttmo_ball\r\n\t\t{\r\n\t\t\tPOS " + x + ", " + above + ", 0\r\n\t\t}\r\n";
    }
    return text + "\t}\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n";
}

void BM_FixedStepOfARun(benchmark::State& state) {
    RecordBodyWorld world;
    std::string error;
    if (!world.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Every ball's body moves.
    if (M3DOMObject* ball = world.World()->m_pTemplateTree->FindByName("tmo_ball"); ball && ball->GetO(0))
        ball->GetO(0)->m_fValue = 1.0f;
    CLevelNodes nodes;
    if (!world.ReadLevel(LevelText(), &nodes)) {
        state.SkipWithError("the level does not read");
        return;
    }
    UnstartedController controller(world.World());
    controller.SetLevel(nodes);
    controller.Controller().m_bStartScreen = 0;
    controller.Controller().m_pGame->m_fStepTime = kSubStep;
    controller.Level().StartStop();
    if (!controller.Level().m_bRunning) {
        state.SkipWithError("the run does not start");
        return;
    }
    for (auto _ : state)
        controller.Controller().Step();
}
BENCHMARK(BM_FixedStepOfARun)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace fixed_step_bench
