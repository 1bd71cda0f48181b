// The physics set-up of a run's start, rule by rule, on the machine scene: every rule's element
// placed in one experiment and started as the game starts it, then each element's bodies,
// materials, masks, dampings, hinges (read back through ODE), force fields and voice checked.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/EffectTestElements.h"
#include "tests/support/TestElements.h"

namespace mechanism_set_up_test {

namespace {

using namespace element_type;

constexpr float kPi = std::numbers::pi_v<float>;
// Stands in a check's node for the element itself; NodeOf maps it to the element and any other
// value to the child at that index.
constexpr int kElement = -1;
// Marks a hinge anchor as not checked. ExpectHinge tests it with std::isnan because NAN compares
// unequal to everything, itself included. Only anchorX is tested: anchorY is read just when
// anchorX is set.
constexpr float kNoCheck = NAN;

// kNoBody demands a null m_pBody and checks nothing else; kFrozen and kMoving demand a body whose
// m_bStatic is 1 or 0.
enum class Mode { kNoBody, kFrozen, kMoving };

// The rows' braces give these in this order (bounce, friction, density), and ExpectBody compares
// them with m_fBounce, m_fFriction and m_fDensity.
struct Material {
    float bounce;
    float friction;
    float density;
};
// A body's own values before any rule sets them.
constexpr Material kDefaultMaterial = {0.0f, 0.0f, 1.0f};

// What one node (the element, or its child at that index) must have.
struct BodyCheck {
    // kElement, or the index of the element's child.
    int node;
    Mode mode;
    Material material = kDefaultMaterial;
    // The expected m_nFieldMask. The defaults here and below are a plain body's values, so a check
    // names only what a rule changes.
    uint32_t mask = 0;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
};

// A hinge whose first body is the node's, read back through ODE; the anchor as an offset from
// the element's position (kNoCheck: not checked).
struct HingeCheck {
    // kElement, or a child index; the hinge must have this node's body as its first body.
    int node;
    // Compared with dParamFMax. Every checked hinge must also have a dParamVel of 0.
    float maxForce;
    // When false, lo and hi are ignored and both stops must be ODE's infinite defaults. When true,
    // lo and hi are the stops in radians, within 1e-6.
    bool stops;
    float lo;
    float hi;
    // Offsets from the element's m_vPos, matched within 1e-4. Flipped rows mirror their signs, as
    // the whistle's 0.6 against -0.6.
    float anchorX = kNoCheck;
    float anchorY = kNoCheck;
};

// The force fields in the world whose cone belongs to the element: their count, and the factor and
// mask each must carry.
struct FieldCheck {
    int count;
    float value;
    uint32_t mask;
};

struct SetUpRow {
    const char* name;
    // The name the row places, and the name the placed element must carry; several rows may share
    // it.
    std::string templ;       // the definition's name
    // A non-empty definition is added once per templ; an empty one leaves the name to the test
    // elements or the game root.
    std::string definition;  // empty for a definition the test elements hold
    bool flipped;
    std::vector<BodyCheck> bodies;
    std::vector<HingeCheck> hinges;
    // By default no field may use any of the element's cones.
    FieldCheck fields = {0, 0.0f, 0};
    // When set, the element's m_nSortKey must be -1 after the start; unset rows leave it
    // unchecked.
    bool silentVoice = false;
};

// A body of one block, frozen (VALUE 0) or moving (VALUE 1.5).
MachineObjectText Block(float value) {
    // MachineObject of the one block model at that value; the value picks frozen or moving, as
    // kStill and kLoose below.
    return MachineObject(kMachineBlock, value);
}
constexpr float kStill = 0.0f;
constexpr float kLoose = 1.5f;

// A definition of one block under the name, of that type id.
SetUpRow OneBlock(const char* name, int id, float value, BodyCheck check) {
    // Name and templ are the same. With no hinge checks, the test also demands that the element's
    // subtree has no hinge at all.
    return {name, name, MachineElement(name, id, {Block(value)}), false, {check}, {}};
}

// A definition with one part: the element's block and its part's block at (0.5, 0).
std::string WithPart(const char* name, int id, const char* part, float partValue,
                     const std::vector<std::string>& partLines = {}) {
    // The part lines, such as a ROTREL, go into the part's definition, as the motor flap that
    // starts turned does.
    return MachineElement(name, id, {Block(kStill)}, MachinePart(part, 0.5f, 0.0f, {Block(partValue)}, partLines));
}

// Both parts are blocks of the one value: the first at (0.5, 0), the second at (-0.5, 0).
std::string WithTwoParts(const char* name, int id, const char* first, const char* second, float value) {
    return MachineElement(name, id, {Block(kStill)},
                          MachinePart(first, 0.5f, 0.0f, {Block(value)}) + MachinePart(second, -0.5f, 0.0f, {Block(value)}));
}

// count wheels below the element at x = -0.3 + 0.3·i, y = -0.2. For three wheels, -0.3, 0 and 0.3:
// the anchor offsets in the robot's hinge checks.
std::string Wheels(const char* name, int count) {
    std::string parts;
    for (int i = 0; i < count; ++i) {
        const std::string part = std::string(name) + "_wheel" + std::to_string(i);
        parts += MachinePart(part.c_str(), -0.3f + 0.3f * static_cast<float>(i), -0.2f,
                             {MachineObject(kMachineWheel, kLoose)});
    }
    return parts;
}

// Fields and voice keep their defaults: no field and an unchecked voice.
SetUpRow Row(const char* name, const std::string& definition, bool flipped, std::vector<BodyCheck> bodies,
             std::vector<HingeCheck> hinges = {}) {
    return {name, name, definition, flipped, std::move(bodies), std::move(hinges)};
}

SetUpRow Silent(SetUpRow row) {
    row.silentVoice = true;
    return row;
}

// The test elements' own definitions of the elements that carry cones.
SetUpRow Carrier(const effect_elements::Kind& kind, FieldCheck fields) {
    // No body or hinge checks, so only the fields and the absence of any hinge are tested. The
    // definition stays empty, so the test elements' own carrier is placed.
    SetUpRow row = {kind.name, kind.name, "", false, {}, {}};
    row.fields = fields;
    return row;
}

// Each row's index is also its place in the experiment, so Placed(i) answers row i's element;
// reordering rows is safe, but dropping or duplicating placement would not be.
std::vector<SetUpRow> Rows() {
    // A quarter of a half turn (pi/4), the stop of the whistle's and the crossbow's hinges.
    const float q = kPi / 4;
    return {
        // The first list.
        OneBlock("tmo_setup_static_a", kStaticPartA, kStill, {kElement, Mode::kFrozen}),
        OneBlock("tmo_setup_static_b", kStaticPartB, kLoose, {kElement, Mode::kMoving}),
        OneBlock("tmo_setup_smooth", kFreeBodySmooth, kLoose, {kElement, Mode::kMoving, {0.1f, 0.2f, 0.2f}}),
        OneBlock("tmo_setup_catch", kGoalBodyCatch, kLoose, {kElement, Mode::kMoving, {0.1f, 0.2f, 0.4f}, 3}),
        Carrier(effect_elements::kMagnet, {2, -0.05f, 2}),
        OneBlock("tmo_setup_field_a", kFreeBodyFieldA, kLoose, {kElement, Mode::kMoving, {0.1f, 0.2f, 0.25f}, 3}),
        OneBlock("tmo_setup_field_b", kFreeBodyFieldB, kLoose, {kElement, Mode::kMoving, {0.1f, 0.3f, 1.0f}, 3}),
        OneBlock("tmo_setup_field_d", kFreeBodyFieldD, kLoose, {kElement, Mode::kMoving, {0.1f, 0.5f, 1.0f}, 3}),
        OneBlock("tmo_setup_field_e", kFreeBodyFieldE, kLoose, {kElement, Mode::kMoving, {0.1f, 0.3f, 0.5f}, 3}),
        Row("tmo_setup_motor_flap", WithPart("tmo_setup_motor_flap", kMotorFlap, "tmo_setup_motor_flap_p", kStill),
            false, {{kElement, Mode::kFrozen}, {0, Mode::kMoving}}, {{0, 0.025f, true, 0.0f, 1.4f, 0.0f, 0.0f}}),
        Row("tmo_setup_motor_flap_up",
            WithPart("tmo_setup_motor_flap_up", kMotorFlap, "tmo_setup_motor_flap_up_p", kStill,
                     {"ROTREL xyz 0, 0, 0.3"}),
            false, {{0, Mode::kMoving}}, {{0, 0.025f, true, -1.4f, 0.0f}}),
        OneBlock("tmo_pipe_setup", kSteamPipe, kStill, {kElement, Mode::kFrozen}),
        Row("tmo_pipe_setup_valve", WithPart("tmo_pipe_setup_valve", kSteamValve, "tmo_pipe_setup_valve_p", kStill),
            false, {{0, Mode::kMoving}}, {{0, 0.025f, true, -kPi / 2, kPi / 2, 0.6f, 0.0f}}),
        Silent(Row("tmo_pipe_setup_whistle",
                   WithPart("tmo_pipe_setup_whistle", kSteamWhistle, "tmo_pipe_setup_whistle_p", kStill), false,
                   {{0, Mode::kMoving}}, {{0, 0.025f, true, -q, 0.0f, 0.6f, 0.0f}})),
        Silent(Row("tmo_pipe_setup_whistle_f",
                   WithPart("tmo_pipe_setup_whistle_f", kSteamWhistle, "tmo_pipe_setup_whistle_f_p", kStill), true,
                   {{0, Mode::kMoving}}, {{0, 0.025f, true, 0.0f, q, -0.6f, 0.0f}})),
        OneBlock("tmo_setup_engine", kSteamEngine, kStill, {kElement, Mode::kFrozen}),
        OneBlock("tmo_belt_gear_setup", 0, kStill, {kElement, Mode::kFrozen}),
        Row("tmo_setup_belt_wheel", MachineElement("tmo_setup_belt_wheel", kBeltWheelA, {Block(kStill)}), false,
            {{kElement, Mode::kMoving}}, {{kElement, 0.01f, false, 0.0f, 0.0f, 0.0f, 0.0f}}),
        Silent(OneBlock("tmo_setup_bell", kBell, kStill, {kElement, Mode::kFrozen})),
        OneBlock("tmo_setup_gauge", kGauge, kStill, {kElement, Mode::kFrozen}),
        // The second list.
        Row("tmo_setup_flap", WithPart("tmo_setup_flap", kFlap, "tmo_setup_flap_p", kStill), false,
            {{0, Mode::kMoving}}, {{0, 0.01f, false, 0.0f, 0.0f, 0.0f, 0.1f}}),
        Row("tmo_setup_scissors", WithTwoParts("tmo_setup_scissors", kScissors, "tmo_setup_blade_a", "tmo_setup_blade_b", kStill),
            false, {{0, Mode::kMoving}, {1, Mode::kMoving}},
            {{1, 0.01f, true, -0.01f, 0.8f, 0.6f, 0.0f}, {0, 0.01f, true, -0.8f, 0.01f, 0.6f, 0.0f}}),
        Row("tmo_setup_scissors_f",
            WithTwoParts("tmo_setup_scissors_f", kScissors, "tmo_setup_blade_fa", "tmo_setup_blade_fb", kStill), true,
            {{0, Mode::kMoving}, {1, Mode::kMoving}},
            {{1, 0.01f, true, -0.8f, 0.01f, -0.6f, 0.0f}, {0, 0.01f, true, -0.01f, 0.8f, -0.6f, 0.0f}}),
        Row("tmo_setup_crossbow",
            WithTwoParts("tmo_setup_crossbow", kCrossbow, "tmo_setup_bolt", "tmo_setup_trigger", kLoose), false,
            {{0, Mode::kFrozen, {0.1f, 0.1f, 1.0f}}, {1, Mode::kMoving}},
            {{1, 0.1f, true, -q, 0.0f, -0.4f, 0.0f}}),
        Row("tmo_setup_crossbow_f",
            WithTwoParts("tmo_setup_crossbow_f", kCrossbow, "tmo_setup_bolt_f", "tmo_setup_trigger_f", kLoose), true,
            {{0, Mode::kFrozen, {0.1f, 0.1f, 1.0f}}, {1, Mode::kMoving}}, {{1, 0.1f, true, 0.0f, q, 0.4f, 0.0f}}),
        Carrier(effect_elements::kWindmill, {1, 0.0f, 1}),
        Carrier(effect_elements::kBellows, {1, 0.0f, 1}),
        Silent(Carrier(effect_elements::kBlower, {2, 0.0f, 1})),
        Silent(Row("tmo_setup_airship",
                   MachineElement("tmo_setup_airship", kAirship, {Block(kLoose)},
                                  MachinePart("tmo_setup_gondola", 0.0f, -0.3f, {Block(kLoose)})),
                   false, {{kElement, Mode::kMoving, {0.01f, 0.5f, 5.0f}, 1, 0.5f, 0.2f}, {0, Mode::kNoBody}})),
        OneBlock("tmo_setup_vane", kWindVane, kStill, {kElement, Mode::kFrozen}),
        // The game root's candle: its one object of VALUE 1.0, which blowers push.
        Row("tmo_candle", "", false, {{kElement, Mode::kMoving, kDefaultMaterial, 1}}),
        Row("tmo_candle_setup",
            MachineElement("tmo_candle_setup", 0, {Block(kStill), Block(kStill), MachineObject(kMachineWheel, kStill)}),
            false, {{kElement, Mode::kMoving, {0.2f, 0.4f, 0.6f}, 1}}),
        OneBlock("tmo_setup_spinner", kHeatedSpinner, kStill, {kElement, Mode::kFrozen}),
        Row("tmo_setup_cannon", WithPart("tmo_setup_cannon", kCannon, "tmo_heat_cannon_ball", kLoose), false,
            {{kElement, Mode::kFrozen}, {0, Mode::kFrozen, {0.2f, 0.2f, 5.0f}}}),
        Row("tmo_setup_rocket", WithPart("tmo_setup_rocket", kRocket, "tmo_heat_rocket_rocket", kLoose), false,
            {{0, Mode::kFrozen, {0.25f, 0.0f, 2.0f}, 0, 0.001f, 0.01f}}),
        Row("tmo_setup_toaster",
            WithTwoParts("tmo_setup_toaster", kToaster, "tmo_power_toaster_toast", "tmo_power_toaster_dummy", kLoose),
            false, {{0, Mode::kFrozen, {0.15f, 0.1f, 0.1f}, 0, 0.001f, 0.01f}, {1, Mode::kMoving}}),
        Silent(OneBlock("tmo_setup_motor", kMotor, kStill, {kElement, Mode::kFrozen})),
        Row("tmo_setup_catapult", WithPart("tmo_setup_catapult", kCatapult, "tmo_catapult_sling", kLoose), false,
            {{0, Mode::kFrozen, {0.0f, 0.0f, 100.0f}}}),
        Row("tmo_setup_push_button",
            WithPart("tmo_setup_push_button", kPushButton, "tmo_power_pushbutton_lever", kStill), false,
            {{0, Mode::kMoving, {0.0f, 0.0f, 2.1f}}}, {{0, 0.001f, true, 0.0f, kPi / 20, 0.1f, 0.0f}}),
        Row("tmo_setup_push_button_f",
            WithPart("tmo_setup_push_button_f", kPushButton, "tmo_power_pushbutton_lever", kStill), true,
            {{0, Mode::kMoving, {0.0f, 0.0f, 2.1f}}}, {{0, 0.001f, true, -kPi / 20, 0.0f, -0.1f, 0.0f}}),
        Row("tmo_setup_trap_door",
            WithTwoParts("tmo_setup_trap_door", kTrapDoor, "tmo_trap_door_board", "tmo_trap_door_lever", kLoose),
            false, {{0, Mode::kFrozen, {0.0f, 0.0f, 1.0f}}, {1, Mode::kMoving, {0.0f, 0.0f, 5.0f}}},
            {{1, 0.055f, true, -kPi / 3, 0.0f, -0.1f, 0.0f}}),
        Row("tmo_setup_trap_door_f",
            WithTwoParts("tmo_setup_trap_door_f", kTrapDoor, "tmo_trap_door_board", "tmo_trap_door_lever", kLoose),
            true, {{0, Mode::kFrozen, {0.0f, 0.0f, 1.0f}}, {1, Mode::kMoving, {0.0f, 0.0f, 5.0f}}},
            {{1, 0.055f, true, 0.0f, kPi / 3, 0.1f, 0.0f}}),
        Row("tmo_setup_balloon", MachineElement("tmo_setup_balloon", kBalloon, {Block(kLoose)}), false,
            {{kElement, Mode::kMoving, {0.2f, 0.5f, 0.5f}, 0, 0.3f, 0.1f}}),
        OneBlock("tmo_setup_light", kFreeBodyLight, kLoose, {kElement, Mode::kMoving, {0.2f, 0.3f, 0.2f}}),
        OneBlock("tmo_setup_field_c", kFreeBodyFieldC, kLoose, {kElement, Mode::kMoving, {0.2f, 0.3f, 0.2f}, 3}),
        Silent(Row("tmo_setup_robot",
                   MachineElement("tmo_setup_robot", kRobot, {Block(kLoose)}, Wheels("tmo_setup_robot", 3)), false,
                   {{kElement, Mode::kMoving, {0.1f, 0.3f, 0.5f}, 3},
                    {0, Mode::kMoving, {0.2f, 0.6f, 0.5f}},
                    {1, Mode::kMoving, {0.2f, 0.6f, 0.5f}},
                    {2, Mode::kMoving, {0.2f, 0.6f, 0.5f}}},
                   // The drive's motor has taken the hinges over: the robot stands, so speed 0.
                   {{kElement, 0.1f, false, 0.0f, 0.0f, -0.3f, -0.2f},
                    {kElement, 0.1f, false, 0.0f, 0.0f, 0.0f, -0.2f},
                    {kElement, 0.1f, false, 0.0f, 0.0f, 0.3f, -0.2f}})),
        Row("tmo_setup_vehicle",
            MachineElement("tmo_setup_vehicle", kVehicle, {Block(kLoose)}, Wheels("tmo_setup_vehicle", 2)), false,
            {{kElement, Mode::kMoving, {0.1f, 0.3f, 0.25f}}, {0, Mode::kMoving, {0.2f, 0.2f, 0.35f}},
             {1, Mode::kMoving, {0.2f, 0.2f, 0.35f}}},
            {{kElement, 0.0f, false, 0.0f, 0.0f, -0.3f, -0.2f}, {kElement, 0.0f, false, 0.0f, 0.0f, 0.0f, -0.2f}}),
        OneBlock("tmo_setup_plain", kFreeBodyPlain, kLoose, {kElement, Mode::kMoving, {0.1f, 0.3f, 0.25f}}),
        OneBlock("tmo_setup_test_body", kGoalBodyTest, kLoose, {kElement, Mode::kMoving, {0.1f, 0.2f, 0.7f}, 3}),
        OneBlock("tmo_setup_heavy", kFreeBodyHeavy, kLoose, {kElement, Mode::kMoving, {0.1f, 0.3f, 0.3f}}),
        OneBlock("tmo_setup_explosive", kExplosive, kLoose, {kElement, Mode::kMoving, {0.1f, 0.3f, 0.2f}}),
        OneBlock("tmo_setup_nitro", kNitro, kLoose, {kElement, Mode::kMoving, {0.1f, 0.3f, 0.2f}}),
        OneBlock("tmo_setup_bomb", kBombMiddle, kLoose, {kElement, Mode::kMoving, {0.2f, 0.2f, 0.7f}, 3}),
        OneBlock("tmo_ball_setup_light", kBallLight, kLoose, {kElement, Mode::kMoving, {0.5f, 0.2f, 0.1f}, 1, 0.007f, 0.004f}),
        OneBlock("tmo_ball_setup_bouncy", kBallBouncy, kLoose, {kElement, Mode::kMoving, {0.7f, 0.3f, 0.3f}}),
        OneBlock("tmo_ball_setup_springy", kBallSpringy, kLoose, {kElement, Mode::kMoving, {0.7f, 0.2f, 0.5f}}),
        OneBlock("tmo_ball_setup_dense", kBallDense, kLoose, {kElement, Mode::kMoving, {0.2f, 0.2f, 0.7f}}),
        OneBlock("tmo_ball_setup_rebounding", kBallRebounding, kLoose,
                 {kElement, Mode::kMoving, {0.9f, 0.01f, 0.1f}, 0, 0.00002f, 0.0f}),
        OneBlock("tmo_ball_setup_magnetic", kBallMagnetic, kLoose, {kElement, Mode::kMoving, {0.2f, 0.2f, 0.7f}, 3}),
        OneBlock("tmo_ball_setup_extra", kBallExtra, kLoose, {kElement, Mode::kMoving, {0.2f, 0.2f, 1.5f}}),
        // A ball of another id keeps the body's defaults.
        OneBlock("tmo_ball_setup_other", 0, kLoose, {kElement, Mode::kMoving}),
        // An element that matches no rule gets no body.
        OneBlock("tmo_setup_zone", kGoalZone, kLoose, {kElement, Mode::kNoBody}),
    };
}

M3DOMObject* NodeOf(M3DOMObject* element, int node) {
    // Answers null when the child does not exist; the callers assert on that.
    return node == kElement ? element : element->GetChild(node);
}

// The hinges of the body, its pin left out.
std::vector<dJointID> HingesOf(const CPhysicsBody* body) {
    std::vector<dJointID> hinges;
    // No body, or a body without an ODE body, has no hinges.
    if (!body || !body->m_Body)
        return hinges;
    for (int i = 0; i < dBodyGetNumJoints(body->m_Body); ++i) {
        dJointID joint = dBodyGetJoint(body->m_Body, i);
        // The pin is left out, so a rocket part's pin hinge counts neither in a row's hinge checks
        // nor in CollectHinges' total.
        if (dJointGetType(joint) == dJointTypeHinge && joint != body->m_PinJoint)
            hinges.push_back(joint);
    }
    return hinges;
}

// The hinges whose first body is the body's.
std::vector<dJointID> HingesFirstOn(const CPhysicsBody* body) {
    std::vector<dJointID> first;
    for (dJointID joint : HingesOf(body)) {
        // A hinge joins two bodies and shows on both. Taking only those where this body is first
        // makes each check find the hinge on one side alone.
        if (dJointGetBody(joint, 0) == body->m_Body)
            first.push_back(joint);
    }
    return first;
}

// Every hinge of the element's subtree, each once.
void CollectHinges(const M3DOMObject* mo, std::set<dJointID>* hinges) {
    // A set, so a hinge between two bodies of the subtree, found from both ends, counts once.
    for (dJointID joint : HingesOf(mo->m_pBody))
        hinges->insert(joint);
    for (const M3DOMObject* child : ChildrenOf(mo))
        CollectHinges(child, hinges);
}

// The cones of the element's magnetic and wind points.
std::set<const CForceCone*> ConesOf(const M3DOMObject* element) {
    std::set<const CForceCone*> cones;
    // ConeAt's answer goes in as it is; a null one is dropped below.
    for (int i = 0; i < element->CountConnectionsOfKind(kMagneticPointKind); ++i)
        cones.insert(ConeAt(element->GetConnection(kMagneticPointKind, i)));
    for (int i = 0; i < element->CountConnectionsOfKind(kWindPointKind); ++i) {
        if (const CElementEffectPair* pair = EffectPairAt(element->GetConnection(kWindPointKind, i)))
            cones.insert(pair->m_pCone);
    }
    // Left in, a null entry would count every world field without a cone as the element's.
    cones.erase(nullptr);
    return cones;
}

void ExpectBody(M3DOMObject* element, const BodyCheck& check) {
    SCOPED_TRACE("node " + std::to_string(check.node));
    const M3DOMObject* node = NodeOf(element, check.node);
    ASSERT_NE(node, nullptr);
    const CPhysicsBody* body = node->m_pBody;
    // Nothing else is checked for a node that must have no body.
    if (check.mode == Mode::kNoBody) {
        EXPECT_EQ(body, nullptr);
        return;
    }
    ASSERT_NE(body, nullptr);
    // A body without shapes fails even when every value matches.
    EXPECT_TRUE(body->HasShapes());
    EXPECT_EQ(body->m_bStatic, check.mode == Mode::kFrozen ? 1 : 0);
    EXPECT_FLOAT_EQ(body->m_fBounce, check.material.bounce);
    EXPECT_FLOAT_EQ(body->m_fFriction, check.material.friction);
    EXPECT_FLOAT_EQ(body->m_fDensity, check.material.density);
    EXPECT_EQ(body->m_nFieldMask, check.mask);
    EXPECT_FLOAT_EQ(body->m_fLinearDamping, check.linearDamping);
    EXPECT_FLOAT_EQ(body->m_fAngularDamping, check.angularDamping);
}

void ExpectHinge(M3DOMObject* element, const HingeCheck& check, std::set<dJointID>* seen) {
    SCOPED_TRACE("hinge on node " + std::to_string(check.node));
    const M3DOMObject* node = NodeOf(element, check.node);
    ASSERT_NE(node, nullptr);
    // Of the node's hinges not checked yet, the first, or the one at the anchor.
    dJointID joint = nullptr;
    for (dJointID candidate : HingesFirstOn(node->m_pBody)) {
        if (seen->count(candidate))
            continue;
        dVector3 anchor;
        dJointGetHingeAnchor(candidate, anchor);
        if (std::isnan(check.anchorX) || std::fabs(anchor[0] - (element->m_vPos.x + check.anchorX)) < 1e-4) {
            joint = candidate;
            break;
        }
    }
    // The ASSERT ends this check only; the row's other checks still run.
    ASSERT_NE(joint, nullptr);
    seen->insert(joint);
    EXPECT_FLOAT_EQ(static_cast<float>(dJointGetHingeParam(joint, dParamFMax)), check.maxForce);
    EXPECT_FLOAT_EQ(static_cast<float>(dJointGetHingeParam(joint, dParamVel)), 0.0f);
    const dReal lo = dJointGetHingeParam(joint, dParamLoStop);
    const dReal hi = dJointGetHingeParam(joint, dParamHiStop);
    if (check.stops) {
        EXPECT_NEAR(lo, check.lo, 1e-6);
        EXPECT_NEAR(hi, check.hi, 1e-6);
    } else {
        // ODE's unset stops are -infinity and +infinity, so a hinge without stops must show both.
        EXPECT_TRUE(std::isinf(lo) && lo < 0) << lo;
        EXPECT_TRUE(std::isinf(hi) && hi > 0) << hi;
    }
    if (!std::isnan(check.anchorX)) {
        dVector3 anchor;
        dJointGetHingeAnchor(joint, anchor);
        // Example: the valve at element x = -6 with offset 0.6 must anchor at x = -5.4.
        EXPECT_NEAR(anchor[0], element->m_vPos.x + check.anchorX, 1e-4);
        EXPECT_NEAR(anchor[1], element->m_vPos.y + check.anchorY, 1e-4);
    }
}

void ExpectFields(const CPhysicsWorld& world, const M3DOMObject* element, const FieldCheck& check) {
    const std::set<const CForceCone*> cones = ConesOf(element);
    int count = 0;
    // Walks every field of the world; fields of other elements are skipped by their cone.
    for (auto* node = world.m_pForceFields->m_pHead; node; node = node->m_pNext) {
        if (!cones.count(node->m_data.pCone))
            continue;
        ++count;
        EXPECT_FLOAT_EQ(node->m_data.fFactor, check.value);
        EXPECT_EQ(node->m_data.nMask, check.mask);
    }
    // With the default FieldCheck this demands that none of the element's cones has a field.
    EXPECT_EQ(count, check.count);
}

class MechanismSetUpTest : public MachineSceneTest {};

TEST_F(MechanismSetUpTest, EveryRuleGivesItsElementItsBodiesHingesFieldsAndVoice) {
    const std::vector<SetUpRow> rows = Rows();
    std::string definitions;
    std::set<std::string> defined;
    // Rows sharing a templ add its definition once; rows with an empty definition add nothing.
    for (const SetUpRow& row : rows) {
        if (!row.definition.empty() && defined.insert(row.templ).second)
            definitions += row.definition;
    }
    DefineElements(definitions);
    std::string placed;
    for (size_t i = 0; i < rows.size(); ++i)
        placed += PlacedAt(rows[i].templ.c_str(), -9.0f + 3.0f * static_cast<float>(i % 7), 3.0f * static_cast<float>(i / 7));
    // One placed element per row, so that Placed(i) answers row i.
    ASSERT_EQ(Place(placed).size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Flipped before the start, so the set-up sees the mirrored element and mirrors its stops
        // and anchors.
        if (rows[i].flipped)
            Flip(Placed(static_cast<int>(i)));
    }
    // One start sets up every row's element together, as the game starts a run.
    StartRun();

    for (size_t i = 0; i < rows.size(); ++i) {
        const SetUpRow& row = rows[i];
        SCOPED_TRACE(row.name);
        M3DOMObject* element = Placed(static_cast<int>(i));
        ASSERT_NE(element, nullptr);
        // Guards the row-to-element order the checks rely on.
        ASSERT_EQ(std::string(element->m_szName), row.templ);
        for (const BodyCheck& check : row.bodies)
            ExpectBody(element, check);
        // Fresh per element, since each element's hinges are its own.
        std::set<dJointID> seen;
        for (const HingeCheck& check : row.hinges)
            ExpectHinge(element, check, &seen);
        std::set<dJointID> all;
        CollectHinges(element, &all);
        // Every hinge in the subtree, the pin aside, must be named by a check: an extra hinge
        // fails here even when all checks pass.
        EXPECT_EQ(all.size(), row.hinges.size());
        ExpectFields(PhysicsWorld(), element, row.fields);
        if (row.silentVoice) {
            // Only silent rows check the voice; -1 is also what the robot test expects of a robot
            // that is off.
            EXPECT_EQ(element->m_nSortKey, -1);
        }
    }
    // Stopped at the end so that the fixture's next test starts from an empty world.
    StopRun();
}

}  // namespace

}  // namespace mechanism_set_up_test
