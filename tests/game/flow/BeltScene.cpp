/*
 * Builds a machine-scene fixture for belt-driven elements. WriteRootFiles writes six small models
 * into the test root after the base fixture's files. SetUp defines the belt elements on those
 * models, giving each wheel, pulley and gear its radius as a VALF value. WheelPoint, Belt and
 * Drive then work on placed elements: they find an element's first connection of kind 255, pair
 * two such points with each other, and spin one element and run its belt update. Belt and Drive
 * look only at the first connection of that kind on each element.
 */
#include "tests/game/flow/BeltScene.h"

#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/support/TestElements.h"

// The scene's own names, and the using-directives in the members below, stay out of the global
// namespace, which the sources compiled in one batch share.
namespace belt_scene {

namespace {

// The connection kind WheelPoint looks up; BeltTemplateSceneTest looks up the same kind, 255, for
// its belt points.
constexpr int kBeltKind = 255;
// Values given as MachineObject's second argument: kStatic for the bases, the fixed wheels, the
// nail and the gear; kMoving for the turning wheels and the crate; kNoBody for the wings, the
// rotor, the hammer's arm and its pulley.
constexpr float kStatic = 0.5f;
constexpr float kMoving = 1.5f;
constexpr float kNoBody = 3.0f;

// One model to write: the name it is registered under, its path under the root, and its source
// text.
struct BeltModel {
    const char* name;
    const char* file;
    const char* text;
};

constexpr char kWheelModel[] = "MODEL_BELT_TEST_WHEEL";
constexpr char kBaseModel[] = "MODEL_BELT_TEST_BASE";
constexpr char kPowerModel[] = "MODEL_BELT_TEST_POWER";
constexpr char kArmModel[] = "MODEL_BELT_TEST_ARM";
constexpr char kNailModel[] = "MODEL_BELT_TEST_NAIL";
constexpr char kGearModel[] = "MODEL_BELT_TEST_GEAR";

// The arm's Nail tag sits at x 0.4, y -0.05, which is kArmReach and kArmDrop, and the nail's own
// Nail tag is at y -0.05. The gear's Gear01 and Gear02 tags sit at -0.2 and +0.2, so two gears
// kGearSpacing (0.4) apart meet tag to tag: 0.2 + 0.2 = 0.4.
const BeltModel kBeltModels[] = {
    {kWheelModel, "data/models/belt_test_wheel.uzq",
     "part cylinder radius 0.1 length 0.1 segments 12\nend\n\ntag Wheel01\nend\n\nsphere 0 0 0 0.1\n"},
    {kBaseModel, "data/models/belt_test_base.uzq", "part box size 0.2 0.2 0.2\nend\n\nbox 0 0 0 0.1 0.1 0.1\n"},
    {kPowerModel, "data/models/belt_test_power.uzq",
     "part box size 0.2 0.2 0.2\nend\n\ntag Power01\n    translate 0.1 0 0\nend\n\nbox 0 0 0 0.1 0.1 0.1\n"},
    {kArmModel, "data/models/belt_test_arm.uzq",
     "part box size 0.4 0.04 0.04\n    translate 0.2 0 0\nend\n\ntag Mechanic02\nend\n"
     "tag Nail\n    translate 0.4 -0.05 0\nend\n\nbox 0.2 0 0 0.2 0.05 0.05\n"},
    {kNailModel, "data/models/belt_test_nail.uzq",
     "part box size 0.02 0.3 0.02\n    translate 0 -0.2 0\nend\n\ntag Nail\n    translate 0 -0.05 0\nend\n"
     "tag Pike\n    translate 0 -0.35 0\nend\n\nbox 0 -0.2 0 0.01 0.15 0.01\n"},
    {kGearModel, "data/models/belt_test_gear.uzq",
     "part gear radius 0.2 teeth 10 depth 0.04 length 0.2 hole 0.05\nend\n\n"
     "tag Gear01\n    rotate y -90\n    translate -0.2 0 0\nend\n"
     "tag Gear02\n    rotate y 90\n    translate 0.2 0 0\nend\n"
     "tag Wheel01\nend\n\nsphere 0 0 0 0.2\n"},
};

// std::to_string prints six decimals, so Radius(1.0f) gives "VALF 1.000000" and Radius(0.2f) gives
// "VALF 0.200000".
std::string Radius(float radius) {
    return "VALF " + std::to_string(radius);
}

}  // namespace

}  // namespace belt_scene

// The base files are written first. If one model write fails, ASSERT_TRUE returns from this
// function and reports the error, and the models after it are not written.
void BeltSceneTest::WriteRootFiles() {
    MachineSceneTest::WriteRootFiles();
    std::string error;
    for (const belt_scene::BeltModel& model : belt_scene::kBeltModels)
        ASSERT_TRUE(WriteTestModel(m_root, model.name, model.file, model.text, &error)) << error;
}

void BeltSceneTest::SetUp() {
    using namespace belt_parts;
    using namespace belt_scene;
    using namespace element_type;
    // The base set-up runs first; if it fails fatally, for example on a model write, no belt
    // elements are defined on top of it.
    MechanicalSceneTest::SetUp();
    if (HasFatalFailure())
        return;
    // Radius 1 for the pulley, the wheels and the parts' wheels; the driver gets radius 2 and the
    // gear 0.2, the same radius as its gear model.
    const std::vector<std::string> unit = {Radius(1.0f)};
    // All elements go in as one concatenated definition. The hammer's nail part is placed at
    // kArmReach, the same distance as the arm's Nail tag from the arm's origin; its pulley is at
    // -0.5. The conveyor's two wheels are at -1 and +1.
    DefineElements(
        MachineElement(kDriverName, kStaticPartA, {MachineObject(kWheelModel, kStatic)}, "", {Radius(2.0f)}) +
        MachineElement(kPulleyName, kStaticPartB, {MachineObject(kWheelModel, kStatic)}, "", unit) +
        MachineElement(kWheelName, kBeltWheelB, {MachineObject(kWheelModel, kMoving)}, "", unit) +
        MachineElement(kFirstKindWheelName, kBeltWheelA, {MachineObject(kWheelModel, kMoving)}, "", unit) +
        MachineElement(kWindmillName, kWindmill, {MachineObject(kMachineTagged, kStatic)},
                       MachinePart(kWingsName, 0.0f, 0.5f, {MachineObject(kWheelModel, kNoBody)}, unit)) +
        MachineElement(kDynamoName, kDynamo, {MachineObject(kPowerModel, kStatic)},
                       MachinePart("tmo_belt_test_dynamo_rotor", 0.0f, 0.5f, {MachineObject(kWheelModel, kNoBody)},
                                   unit)) +
        MachineElement(kReceiverName, kStaticPartC, {MachineObject(kPowerModel, kStatic)}) +
        MachineElement(kHammerName, kHammer, {MachineObject(kBaseModel, kStatic)},
                       MachinePart("tmo_belt_test_hammer_arm", 0.0f, 0.0f, {MachineObject(kArmModel, kNoBody)}) +
                           MachinePart("tmo_belt_test_hammer_nail", kArmReach, 0.0f,
                                       {MachineObject(kNailModel, kStatic)}) +
                           MachinePart("tmo_belt_test_hammer_pulley", -0.5f, 0.0f,
                                       {MachineObject(kWheelModel, kNoBody)}, unit)) +
        MachineElement(kConveyorName, kConveyor, {MachineObject(kMachinePlank, kStatic)},
                       MachinePart("tmo_belt_test_conveyor_first", -1.0f, 0.0f, {MachineObject(kWheelModel, kStatic)},
                                   unit) +
                           MachinePart("tmo_belt_test_conveyor_second", 1.0f, 0.0f,
                                       {MachineObject(kWheelModel, kStatic)}, unit)) +
        MachineElement(kCrateName, kFreeBodyLight, {MachineObject(kMachineBlock, kMoving)}) +
        MachineElement(kGearName, kStaticPartD, {MachineObject(kGearModel, kStatic)}, "", {Radius(0.2f)}));
    DefineUnreachedGoal();
}

ConnectionPoint* BeltSceneTest::WheelPoint(const M3DOMObject* element) {
    // A null element gives a null point without a lookup.
    ConnectionPoint* point = element ? element->GetConnection(belt_scene::kBeltKind, 0) : nullptr;
    // EXPECT_NE records a non-fatal failure, so callers carry on and must handle the null
    // themselves; the message names the element, or says there is none.
    EXPECT_NE(point, nullptr) << (element ? element->m_szName : "no element") << " has no belt point";
    return point;
}

void BeltSceneTest::Belt(const M3DOMObject* a, const M3DOMObject* b) {
    // Both points are looked up before the check, so a missing point on either side is reported.
    ConnectionPoint* first = WheelPoint(a);
    ConnectionPoint* second = WheelPoint(b);
    // If either point is missing, neither side is partnered, so a pairing is never left one-sided.
    if (!first || !second)
        return;
    // Each point names the other, so the belt can be followed from either end.
    first->m_pPartner = second;
    second->m_pPartner = first;
}

void BeltSceneTest::Drive(M3DOMObject* driver, float speed) {
    // The spin is set before the belt update, so UpdateBeltDrive reads the new speed from the
    // driver.
    driver->m_vAngularVelocity.z = speed;
    Level().UpdateBeltDrive(WheelPoint(driver));
}
