/*
 * Builds the steam test fixture on top of the machine scene. WriteRootFiles writes four small test
 * models into the root after the base files. SetUp then defines the steam test elements on those
 * models, plus the unreached goal. The helpers fetch an element's pipe or heat point, join two
 * points, set the game's step time and run one frame of a boiler's spread. PipePoint and HeatPoint
 * only record a non-fatal failure when a point is missing and return null; Join and Spread then do
 * nothing, so a test keeps running past a missing point.
 */
#include "tests/game/flow/SteamScene.h"

#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/support/TestElements.h"

// The scene's own names, and the using-directives in the members below, stay out of the global
// namespace, which the sources compiled in one batch share.
namespace steam_scene {

namespace {

// Connection kinds passed to GetConnection: kind 1 for pipe points, kind 3 for the heat point.
constexpr int kPipeKind = 1;
constexpr int kHeatKind = 3;
// Second argument of MachineObject: kStatic for the fixed bodies, kMoving for the valve handle and
// whistle lever blocks, kNoBody for the engine's wheel, piston and pleul.
constexpr float kStatic = 0.5f;
constexpr float kMoving = 1.5f;
constexpr float kNoBody = 3.0f;

// One model to write: the name the elements refer to, its file path under the root, and the text
// written into that file.
struct SteamModel {
    const char* name;
    const char* file;
    const char* text;
};

constexpr char kPipeModel[] = "MODEL_STEAM_TEST_PIPE";
constexpr char kTeeModel[] = "MODEL_STEAM_TEST_TEE";
constexpr char kInletModel[] = "MODEL_STEAM_TEST_INLET";
constexpr char kWheelModel[] = "MODEL_STEAM_TEST_WHEEL";

// Shared model text: a 0.2 cube part, then a tag Pipe01 turned -90 about y at x -0.1.
// STEAM_TEST_RIGHT pastes its digit by literal concatenation, so "2" gives tag Pipe02, turned 90
// at x +0.1.
#define STEAM_TEST_BOX "part box size 0.2 0.2 0.2\nend\n\n"
#define STEAM_TEST_LEFT "tag Pipe01\n    rotate y -90\n    translate -0.1 0 0\nend\n"
#define STEAM_TEST_RIGHT(n) "tag Pipe0" n "\n    rotate y 90\n    translate 0.1 0 0\nend\n"

// The pipe gets tags 01 and 02; the tee adds Pipe03 at y 0.1; the inlet has only Pipe01. The wheel
// is a 12-segment cylinder of radius 0.13 with tag Wheel01.
const SteamModel kSteamModels[] = {
    {kPipeModel, "data/models/steam_test_pipe.uzq",
     STEAM_TEST_BOX STEAM_TEST_LEFT STEAM_TEST_RIGHT("2") "\nbox 0 0 0 0.1 0.1 0.1\n"},
    {kTeeModel, "data/models/steam_test_tee.uzq",
     STEAM_TEST_BOX STEAM_TEST_LEFT STEAM_TEST_RIGHT("2") "tag Pipe03\n    translate 0 0.1 0\nend\n"
                                                         "\nbox 0 0 0 0.1 0.1 0.1\n"},
    {kInletModel, "data/models/steam_test_inlet.uzq", STEAM_TEST_BOX STEAM_TEST_LEFT "\nbox 0 0 0 0.1 0.1 0.1\n"},
    {kWheelModel, "data/models/steam_test_wheel.uzq",
     "part cylinder radius 0.13 length 0.1 segments 12\nend\n\ntag Wheel01\nend\n\nsphere 0 0 0 0.13\n"},
};

#undef STEAM_TEST_BOX
#undef STEAM_TEST_LEFT
#undef STEAM_TEST_RIGHT

}  // namespace

}  // namespace steam_scene

// Base files come first. ASSERT_TRUE returns from this function at the first model that fails to
// write, with WriteTestModel's error text, so the later models are not written.
void SteamSceneTest::WriteRootFiles() {
    MachineSceneTest::WriteRootFiles();
    std::string error;
    for (const steam_scene::SteamModel& model : steam_scene::kSteamModels)
        ASSERT_TRUE(WriteTestModel(m_root, model.name, model.file, model.text, &error)) << error;
}

void SteamSceneTest::SetUp() {
    using namespace element_type;
    using namespace steam_parts;
    using namespace steam_scene;
    // Elements are defined only on a scene whose base set-up finished without a fatal failure.
    MechanicalSceneTest::SetUp();
    if (HasFatalFailure())
        return;
    // Shared by the engine's wheel part and the pulley; 0.13 matches the wheel model's radius.
    const std::vector<std::string> radius = {"VALF 0.13"};
    // The valve and whistle each carry one moving block part (handle, lever). The full engine has
    // wheel, piston and pleul parts. The bare engine and the bare boiler are defined with none of
    // these.
    DefineElements(
        MachineElement(kPipeName, kSteamPipe, {MachineObject(kPipeModel, kStatic)}) +
        MachineElement(kTeeName, kStaticPartA, {MachineObject(kTeeModel, kStatic)}) +
        MachineElement(kValveName, kSteamValve, {MachineObject(kPipeModel, kStatic)},
                       MachinePart("tmo_pipe_steam_test_handle", 0.0f, 0.2f, {MachineObject(kMachineBlock, kMoving)})) +
        MachineElement(kWhistleName, kSteamWhistle, {MachineObject(kPipeModel, kStatic)},
                       MachinePart("tmo_pipe_steam_test_lever", 0.0f, 0.2f, {MachineObject(kMachineBlock, kMoving)})) +
        MachineElement(kEngineName, kSteamEngine, {MachineObject(kInletModel, kStatic)},
                       MachinePart("tmo_steam_wheel", 0.5f, 0.0f, {MachineObject(kWheelModel, kNoBody)}, radius) +
                           MachinePart("tmo_steam_piston", 0.1f, 0.0f, {MachineObject(kMachineBlock, kNoBody)}) +
                           MachinePart("tmo_steam_pleul", 0.1f, 0.0f, {MachineObject(kMachineBlock, kNoBody)})) +
        MachineElement(kPulleyName, kStaticPartB, {MachineObject(kWheelModel, kStatic)}, "", radius) +
        MachineElement(kBareBoilerName, kBoiler, {MachineObject(kInletModel, kStatic)}) +
        MachineElement(kBareEngineName, kSteamEngine, {MachineObject(kInletModel, kStatic)}));
    DefineUnreachedGoal();
}

ConnectionPoint* SteamSceneTest::PipePoint(const M3DOMObject* element, int index) {
    // A null element skips the call. The EXPECT is non-fatal and names the element and index, so
    // the caller gets null and must handle it.
    ConnectionPoint* point = element ? element->GetConnection(steam_scene::kPipeKind, index) : nullptr;
    EXPECT_NE(point, nullptr) << (element ? element->m_szName : "no element") << " has no pipe point " << index;
    return point;
}

ConnectionPoint* SteamSceneTest::HeatPoint(const M3DOMObject* element) {
    // The heat point is always looked up at index 0 of kind 3.
    ConnectionPoint* point = element ? element->GetConnection(steam_scene::kHeatKind, 0) : nullptr;
    EXPECT_NE(point, nullptr) << (element ? element->m_szName : "no element") << " has no heat point";
    return point;
}

void SteamSceneTest::Join(ConnectionPoint* a, ConnectionPoint* b) {
    // A missing point was already reported by PipePoint or HeatPoint; both points are then left
    // untouched.
    if (!a || !b)
        return;
    // Both sides are set so the network can be walked from either end. Earlier partners of a or b
    // keep their own links to them.
    a->m_pPartner = b;
    b->m_pPartner = a;
}

void SteamSceneTest::SetFrameTime(double seconds) {
    // Writes straight into the game's m_fStepTime, which later frames read.
    m_game->m_fStepTime = seconds;
}

void SteamSceneTest::Spread(M3DOMObject* boiler) {
    // The boiler feeds the network from its pipe point 0.
    ConnectionPoint* steam = PipePoint(boiler, 0);
    if (!steam)
        return;
    // Marks are cleared first so marks left from an earlier frame take no part in this spread. The
    // boiler is then marked walked, as its pass-1 turn does.
    Level().ClearPowerMarks();
    boiler->m_nPowerMark = RODALevel::kWalkedMark;
    // The partner is null when the steam point was never joined.
    Level().UpdateSteam(steam, steam->m_pPartner);
}
