// The controller's fixed step of a running experiment of 50 and 100 mixed elements: balls,
// gears, swings, goal bodies, catapults, cannons, rockets, crossbows, push buttons, balloons
// and airships, belt wheels and belt gears, each with its parts, in a small world of tool-made
// models, through the controller of an application that is never started: the per-element
// pass, the two physics half-steps and the reading back, per sub-step of 0.01 s. The launchers
// and swings are set going at the start, and each belt wheel, belted to the belt gear after it,
// is set spinning; the other models carry none of the mechanical tags, so the cases that need
// one skip, and the time measured is mostly the walks, the belts and the bodies' contacts. The
// later element families add their elements to the mix; the lit scenes add lamps and sensors, the
// candle scene 50 lit candles, each walking the whole element list every pass, and the blowers'
// scene 20 powered vacuum blowers among those candles.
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

namespace machine_step_bench {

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

std::string TemplatesText() {
    std::string text = "TEMPLATES\r\n{\r\n";
    for (const MixedKind& kind : kKinds) {
        text += std::string("\t") + kind.name + "\r\n\t{\r\n\t\tID " + std::to_string(kind.id) + "\r\n\t\tBKS 1\r\n" +
                BENCH_OBJECT("1") + kind.parts + "\t}\r\n";
    }
    return text + "}\r\n";
}

// A static gear under every element, ten elements to a row 1.5 apart.
std::string LevelText(int elements) {
    std::string text = "level\r\n{\r\n\tlevel_elements\r\n\t{\r\n";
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

// The lamps lit and the vacuum blowers run as a battery's cable would power them.
constexpr char kBenchLamp[] = "tmo_bench_lamp";
constexpr char kBenchBlowerName[] = "tmo_bench_vacuum";
constexpr int kPowerKind = 254;
constexpr float kFullPower = 10.0f;

void PowerUp(const M3DOMObject* elements) {
    for (int i = 0; M3DOMObject* element = elements->GetChild(i); ++i) {
        ConnectionPoint* power = element->GetConnection(kPowerKind, 0);
        const bool powered =
            std::strcmp(element->m_szName, kBenchLamp) == 0 || std::strcmp(element->m_szName, kBenchBlowerName) == 0;
        if (power && powered)
            power->m_fValue = kFullPower;
    }
}

// The mixed scene of state.range(0) elements with the further templates and elements, run and
// timed a fixed step at a time.
void RunMachineStep(benchmark::State& state, const std::string& moreTemplates, const std::string& moreElements) {
    RecordBodyWorld world;
    std::string error;
    if (!world.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string templates = TemplatesText() + moreTemplates;
    M3DOMWorld* objects = world.World();
    objects->m_pScripter->AddScriptMOsFromMemory(nullptr, templates.data(), static_cast<int>(templates.size()), 1);
    CLevelNodes nodes;
    // The gears count as elements: half the scene's elements are the mixed ones.
    const int mixed = static_cast<int>(state.range(0)) * 2 / 3;
    std::string level = LevelText(mixed);
    level.insert(level.find("\t}\r\n\tlevel_bar"), moreElements);
    if (!objects->m_pTemplateTree->FindByName(kKinds[0].name) || !world.ReadLevel(level, &nodes)) {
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
    // The start restored the experiment into new nodes.
    SpinWheels(controller.Level().m_pElements);
    PowerUp(controller.Level().m_pElements);
    state.counters["elements"] = static_cast<double>(controller.Level().m_pElements->m_pList->m_nCount);
    // The flame holders whose flame carries its heat cone, which a candle's walk tests.
    int cones = 0;
    for (int i = 0; const M3DOMObject* element = controller.Level().m_pElements->GetChild(i); ++i)
        cones += ConeAt(element->GetConnection(kFlameHolderKind, 0)) ? 1 : 0;
    state.counters["cones"] = cones;
    // The blowers' points that carry their wind cone, each walking the list in the blowers' step.
    int winds = 0;
    for (int i = 0; const M3DOMObject* element = controller.Level().m_pElements->GetChild(i); ++i) {
        for (int n = 0; const ConnectionPoint* wind = element->GetConnection(kWindPointKind, n); ++n)
            winds += EffectPairAt(wind) ? 1 : 0;
    }
    state.counters["winds"] = winds;
    for (auto _ : state) {
        game.m_pGame->m_fSceneClock += kSubStep;
        game.Step();
    }
}

void BM_MachineStep(benchmark::State& state) {
    RunMachineStep(state, "", "");
}
BENCHMARK(BM_MachineStep)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same scenes with 20 powered electric lamps and 20 light-sensitive elements added in rows
// above them: every sensor walks the whole element list for the lamps' light.
constexpr int kLitPairs = 20;
constexpr char kBenchSensor[] = "tmo_bench_sensor";

std::string LitTemplatesText() {
    std::string text = "TEMPLATES\r\n{\r\n";
    const MixedKind lit[] = {{kBenchLamp, element_type::kElectricLamp, "", ""},
                             {kBenchSensor, element_type::kLightSensitive, "", ""}};
    for (const MixedKind& kind : lit) {
        text += std::string("\t") + kind.name + "\r\n\t{\r\n\t\tID " + std::to_string(kind.id) +
                "\r\n\t\tBKS 1\r\n\t\t3DO o\r\n\t\t{\r\n\t\t\tMODEL Lit\r\n\t\t\tVALUE 0\r\n\t\t}\r\n\t}\r\n";
    }
    return text + "}\r\n";
}

// The lamps and sensors, alternating ten to a row high above the mixed elements' rows.
std::string LitElementsText() {
    std::string text;
    for (int i = 0; i < 2 * kLitPairs; ++i) {
        const std::string x = std::to_string(1.5 * (i % 10));
        const std::string y = std::to_string(100.0 + 2.0 * (i / 10));
        text += std::string("\t\t") + (i % 2 == 0 ? kBenchLamp : kBenchSensor) + "\r\n\t\t{\r\n\t\t\tPOS " + x +
                ", " + y + ", 0\r\n\t\t}\r\n";
    }
    return text;
}

void BM_MachineStepLit(benchmark::State& state) {
    RunMachineStep(state, LitTemplatesText(), LitElementsText());
}
BENCHMARK(BM_MachineStepLit)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The 50-element scene with 50 lit candles added in rows below it, each candle's flame carrying its
// heat cone: every candle walks the whole element list (heating, lighting, fuzes, balloons).
constexpr int kLitCandles = 50;
constexpr char kBenchCandle[] = "tmo_candle_bench";

std::string CandleTemplateText() {
    return std::string("TEMPLATES\r\n{\r\n\t") + kBenchCandle + "\r\n\t{\r\n\t\tID " +
           std::to_string(element_type::kTippedFlame) +
           "\r\n\t\tBKS 1\r\n\t\tBITS 00110000\r\n\t\t3DO o\r\n\t\t{\r\n\t\t\tMODEL Wick\r\n\t\t\tVALUE 0.5\r\n"
           "\t\t}\r\n\t}\r\n}\r\n";
}

std::string CandlesText() {
    std::string text;
    for (int i = 0; i < kLitCandles; ++i) {
        const std::string x = std::to_string(1.5 * (i % 10) + 0.7);
        const std::string y = std::to_string(-3.0 - 2.0 * (i / 10));
        text += std::string("\t\t") + kBenchCandle + "\r\n\t\t{\r\n\t\t\tPOS " + x + ", " + y +
                ", 0\r\n\t\t\tVALF 1\r\n\t\t}\r\n";
    }
    return text;
}

void BM_MachineStepCandles(benchmark::State& state) {
    RunMachineStep(state, CandleTemplateText(), CandlesText());
}
BENCHMARK(BM_MachineStepCandles)->Arg(50)->Unit(benchmark::kMicrosecond);

// The candle scene with 20 vacuum blowers added in two rows below the candles, each held at full
// power: every blower walks the whole element list through both of its cones in the blowers'
// step, spins its fan, and its cones push the candles' flame particles.
constexpr int kBlowers = 20;

std::string BlowerTemplateText() {
    return std::string("TEMPLATES\r\n{\r\n\t") + kBenchBlowerName + "\r\n\t{\r\n\t\tID " +
           std::to_string(element_type::kVacuumBlower) +
           "\r\n\t\tBKS 1\r\n\t\t3DO o\r\n\t\t{\r\n\t\t\tMODEL Fan\r\n\t\t\tVALUE 0.5\r\n\t\t}\r\n"
           "\t\ttmo_bench_vacuum_fan\r\n\t\t{\r\n\t\t\t3DO fan\r\n\t\t\t{\r\n\t\t\t\tMODEL Socket\r\n"
           "\t\t\t\tVALUE 3\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";
}

std::string BlowersText() {
    std::string text;
    for (int i = 0; i < kBlowers; ++i) {
        const std::string x = std::to_string(1.5 * (i % 10));
        const std::string y = std::to_string(-14.0 - 2.0 * (i / 10));
        text += std::string("\t\t") + kBenchBlowerName + "\r\n\t\t{\r\n\t\t\tPOS " + x + ", " + y + ", 0\r\n\t\t}\r\n";
    }
    return text;
}

void BM_MachineStepBlowers(benchmark::State& state) {
    RunMachineStep(state, CandleTemplateText() + BlowerTemplateText(), CandlesText() + BlowersText());
}
BENCHMARK(BM_MachineStepBlowers)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace machine_step_bench
