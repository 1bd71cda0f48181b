// The controller's fixed step of a running experiment of 50 and 100 mixed elements: balls,
// gears, swings, goal bodies, catapults, cannons, rockets, crossbows, push buttons, balloons
// and airships, belt wheels and belt gears, each with its parts, in a small world of tool-made
// models, through the controller of an application that is never started: the per-element
// pass, the two physics half-steps and the reading back, per sub-step of 0.01 s. The launchers
// and swings are set going at the start, and each belt wheel, belted to the belt gear after it,
// is set spinning; the other models carry none of the mechanical tags, so the cases that need
// one skip, and the time measured is mostly the walks, the belts and the bodies' contacts. The
// later element families add their elements to the mix. A lit candle walks the whole element list
// every pass (heating, lighting, fuzes, balloons), so the scene of 50 lit candles among 50 other
// elements measures that quadratic walk.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/support/RecordBodyWorld.h"
#include "tests/support/UnstartedController.h"

namespace {

constexpr double kSubStep = 0.01;

struct MixedKind {
    const char* name;
    int id;
    const char* parts;  // further text of the template, in its braces
    const char* state;  // what the placed element adds
};

// One moving object of the plain model; "VALUE 1" makes its body move, "VALUE 0" freezes it.
#define BENCH_OBJECT(value) "\t\t3DO o\r\n\t\t{\r\n\t\t\tMODEL Plain\r\n\t\t\tVALUE " value "\r\n\t\t}\r\n"
#define BENCH_PART(name, value) \
    "\t\t" name "\r\n\t\t{\r\n\t\t\tPOSREL 0, 0.6, 0\r\n\t" BENCH_OBJECT(value) "\t\t}\r\n"

// The belt's wheel and the connector model's points: "Wheel01" for the belt, "Gear01" for teeth.
#define BENCH_COG "\t\t3DO cog\r\n\t\t{\r\n\t\t\tMODEL Cog\r\n\t\t\tVALUE 3\r\n\t\t}\r\n"
constexpr char kWheelName[] = "tmo_bench_wheel";
constexpr int kBeltKind = 255;
// How fast a belt wheel is set spinning, radians a second.
constexpr dReal kWheelSpin = 2.0;

const MixedKind kKinds[] = {
    {"tmo_ball_bench", element_type::kBallLight, "", ""},
    {"tmo_bench_swing", element_type::kSingleSwing, "", "VALF 1"},
    {"tmo_bench_catch", element_type::kGoalBodyCatch, "", "GOAL 1"},
    {"tmo_bench_catapult", element_type::kCatapult, BENCH_PART("tmo_catapult_sling", "1"), "VALF 1"},
    {"tmo_bench_cannon", element_type::kCannon,
     BENCH_PART("tmo_bench_barrel", "0") BENCH_PART("tmo_heat_cannon_ball", "1"), "VALF 1"},
    {"tmo_bench_rocket", element_type::kRocket, BENCH_PART("tmo_heat_rocket_rocket", "1"), "VALF 1"},
    {"tmo_bench_crossbow", element_type::kCrossbow,
     BENCH_PART("tmo_bench_bolt", "1") BENCH_PART("tmo_bench_trigger", "1"), "VALN 1"},
    {"tmo_bench_button", element_type::kPushButton, BENCH_PART("tmo_power_pushbutton_lever", "1"), ""},
    {"tmo_bench_balloon", element_type::kBalloon, "", ""},
    {"tmo_bench_airship", element_type::kAirship, "", "VALF 1"},
    {kWheelName, element_type::kBeltWheelB, BENCH_COG, "VALF 1"},
    {"tmo_belt_gear_bench", element_type::kStaticPartA, BENCH_COG, "VALN 10\r\n\t\t\tVALF 0.5"},
};
constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

// A lit candle: its flame holder on a static block.
constexpr char kCandleName[] = "tmo_candle_bench";
constexpr char kCandleTemplate[] = "\ttmo_candle_bench\r\n\t{\r\n\t\tID 46\r\n\t\tBKS 1\r\n\t\tBITS 00110000\r\n"
                                   "\t\t3DO wick\r\n\t\t{\r\n\t\t\tMODEL Wick\r\n\t\t\tVALUE 0.5\r\n\t\t}\r\n\t}\r\n";

std::string TemplatesText() {
    std::string text = "TEMPLATES\r\n{\r\n";
    for (const MixedKind& kind : kKinds) {
        text += std::string("\t") + kind.name + "\r\n\t{\r\n\t\tID " + std::to_string(kind.id) + "\r\n\t\tBKS 1\r\n" +
                BENCH_OBJECT("1") + kind.parts + "\t}\r\n";
    }
    return text + kCandleTemplate + "}\r\n";
}

// A static gear under every element, ten elements to a row 1.5 apart; then the lit candles, ten to
// a row below them.
std::string LevelText(int elements, int candles = 0) {
    std::string text = "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n";
    for (int i = 0; i < candles; ++i) {
        const std::string x = std::to_string(1.5 * (i % 10) + 0.7);
        const std::string y = std::to_string(-3.0 - 2.0 * (i / 10));
        text += std::string("\t\t") + kCandleName + "\r\n\t\t{\r\n\t\t\tPOS " + x + ", " + y +
                ", 0\r\n\t\t\tVALF 1\r\n\t\t}\r\n";
    }
    for (int i = 0; i < elements; ++i) {
        const MixedKind& kind = kKinds[i % kKindCount];
        const std::string x = std::to_string(1.5 * (i % 10));
        const std::string y = std::to_string(4.0 * (i / 10));
        const std::string above = std::to_string(4.0 * (i / 10) + 2.0);
        if (i % 2 == 0)
            text += "\t\ttmo_gear\r\n\t\t{\r\n\t\t\tPOS " + x + ", " + y + ", 0\r\n\t\t}\r\n";
        text += std::string("\t\t") + kind.name + "\r\n\t\t{\r\n\t\t\tPOS " + x + ", " + above + ", 0\r\n";
        if (*kind.state)
            text += std::string("\t\t\t") + kind.state + "\r\n";
        text += "\t\t}\r\n";
    }
    return text + "\t}\r\n\tlevel_bar\r\n\t{\r\n\t}\r\n}\r\n";
}

// Each belt wheel belted to the element after it, a belt gear, as a restored experiment has them.
void BeltWheels(const M3DOMObject* elements) {
    for (int i = 0; M3DOMObject* element = elements->GetChild(i); ++i) {
        const M3DOMObject* next = elements->GetChild(i + 1);
        if (!next || std::strcmp(element->m_szName, kWheelName) != 0)
            continue;
        ConnectionPoint* wheel = element->GetConnection(kBeltKind, 0);
        ConnectionPoint* gear = next->GetConnection(kBeltKind, 0);
        if (wheel && gear) {
            wheel->m_pPartner = gear;
            gear->m_pPartner = wheel;
        }
    }
}

// Each belt wheel of the running experiment turning on its hinge, so that it drives its belt.
void SpinWheels(const M3DOMObject* elements) {
    for (int i = 0; const M3DOMObject* element = elements->GetChild(i); ++i) {
        if (std::strcmp(element->m_szName, kWheelName) == 0 && element->m_pBody && element->m_pBody->m_Body)
            dBodySetAngularVel(element->m_pBody->m_Body, 0.0, 0.0, kWheelSpin);
    }
}

// The run of the scene of mixed elements (two thirds of them, a gear under every second one) and
// lit candles; skipped with the reason when it does not start.
void RunMachineSteps(benchmark::State& state, int others, int candles) {
    RecordBodyWorld world;
    std::string error;
    if (!world.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string templates = TemplatesText();
    M3DOMWorld* objects = world.World();
    objects->m_pScripter->AddScriptMOsFromMemory(nullptr, templates.data(), static_cast<int>(templates.size()), 1);
    CLevelNodes nodes;
    // The gears count as elements: two thirds of the others are the mixed ones.
    const int mixed = others * 2 / 3;
    if (!objects->m_pTemplateTree->FindByName(kKinds[0].name) || !world.ReadLevel(LevelText(mixed, candles), &nodes)) {
        state.SkipWithError("the level does not read");
        return;
    }
    UnstartedController controller(objects);
    controller.SetLevel(nodes);
    RODAGame& game = controller.Controller();
    game.m_bStartScreen = 0;
    game.m_bModeGame = 1;
    game.m_pGame->m_fStepTime = kSubStep;
    game.m_pGame->m_fSceneClock = 0.0;
    BeltWheels(controller.Level().m_pElements);
    controller.Level().StartStop();
    if (!controller.Level().m_bRunning) {
        state.SkipWithError("the run does not start");
        return;
    }
    SpinWheels(controller.Level().m_pElements);
    // The start restored the experiment into new nodes.
    state.counters["elements"] = static_cast<double>(controller.Level().m_pElements->m_pList->m_nCount);
    // The candles whose flame carries its heat cone, which the walk tests every element against.
    int cones = 0;
    for (int i = 0; const M3DOMObject* element = controller.Level().m_pElements->GetChild(i); ++i) {
        if (std::strcmp(element->m_szName, kCandleName) == 0 && ConeAt(element->GetConnection(kFlameHolderKind, 0)))
            ++cones;
    }
    state.counters["cones"] = cones;
    for (auto _ : state) {
        game.m_pGame->m_fSceneClock += kSubStep;
        game.Step();
    }
}
void BM_MachineStep(benchmark::State& state) {
    RunMachineSteps(state, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_MachineStep)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// 50 lit candles among the others, each walking the whole list every pass.
void BM_MachineStepCandles(benchmark::State& state) {
    RunMachineSteps(state, static_cast<int>(state.range(0)), 50);
}
BENCHMARK(BM_MachineStepCandles)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
