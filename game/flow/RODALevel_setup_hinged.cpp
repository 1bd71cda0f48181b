// The run's set-up of the elements with hinged parts: flaps, the valve and the whistle, belt
// wheels, scissors, the crossbow, the push button, the trap door, the robot and the vehicle.
// A hinge joins the bodies its parts have when it is made (a frozen one counts as the world),
// so each part is made dynamic before it is hinged. Stops are the turn of the hinge's first
// body against its second, counter-clockwise positive; a flipped part gets them mirrored.

#include "game/flow/ElementStates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_setup_local.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"

namespace mechanism_setup {

namespace {

constexpr char kMechanicTag[] = "Mechanic01";
constexpr char kSecondMechanicTag[] = "Mechanic02";
constexpr char kMountBarTag[] = "MountBar";
constexpr char kWheelTag[] = "Wheel";

constexpr char kTrapDoorBoard[] = "tmo_trap_door_board";
constexpr char kTrapDoorLever[] = "tmo_trap_door_lever";
constexpr char kPushButtonLever[] = "tmo_power_pushbutton_lever";

// The motor flap swings up to 1.4 rad to the side its part leans to.
constexpr float kMotorFlapForce = 0.025f;
constexpr float kMotorFlapReach = 1.4f;
constexpr float kValveForce = 0.025f;
constexpr float kWhistleForce = 0.025f;
constexpr float kBeltWheelForce = 0.01f;
constexpr float kFlapForce = 0.01f;
// The blades open 0.8 rad apart and barely close past each other.
constexpr float kScissorsForce = 0.01f;
constexpr float kScissorsOpenAngle = 0.8f;
constexpr float kScissorsOverlap = 0.01f;
// The scissors' VALF while they run; nothing reads it.
constexpr float kScissorsRunning = 2.0f;
constexpr BodyMaterial kCrossbowBolt = {0.1f, 0.1f, 1.0f};
constexpr float kCrossbowTriggerForce = 0.1f;
constexpr float kPushButtonDensity = 2.1f;
constexpr float kPushButtonForce = 0.001f;
constexpr float kTrapDoorBoardDensity = 1.0f;
constexpr float kTrapDoorLeverDensity = 5.0f;
constexpr float kTrapDoorLeverForce = 0.055f;

constexpr BodyMaterial kRobotBody = {0.1f, 0.3f, 0.5f};
constexpr uint32_t kRobotFieldMask = 3;
constexpr BodyMaterial kRobotWheel = {0.2f, 0.6f, 0.5f};
constexpr BodyMaterial kVehicleBody = {0.1f, 0.3f, 0.25f};
constexpr BodyMaterial kVehicleWheel = {0.2f, 0.2f, 0.35f};
constexpr float kAxleForce = 0.05f;

// Stops from 0 to reach, or from -reach to 0 when flipped is set.
HingeStops OneSided(float reach, bool negative) {
    return negative ? Stops(-reach, 0.0f) : Stops(0.0f, reach);
}

// The part dynamic and placed by the physics alone; none without the part.
M3DOMObject* LoosePart(M3DOMObject* part) {
    if (!part)
        return nullptr;
    ClearRelativeFlags(part);
    SetFrozen(part, 0);
    return part;
}

// Each wheel hinged to the body at its own position, no stops, its hinge kept.
void HingeWheels(RODALevel& level, CPhysicsWorld* world, M3DOMObject* owner, int wheels, const BodyMaterial& material) {
    for (int i = 0; i < wheels; ++i) {
        M3DOMObject* wheel = owner->GetChild(i);
        if (!wheel)
            continue;
        level.CreatePhysics(wheel, 0);
        SetMaterial(wheel, material);
        wheel->m_pHinge = AddPartHinge(world, owner, wheel, &wheel->m_vPos, kAxleForce, kNoStops);
    }
}

}  // namespace

void SetUpMotorFlap(CPhysicsWorld* world, M3DOMObject* element) {
    M3DOMObject* part = LoosePart(element->GetChild(0));
    if (!part)
        return;
    // A part leaning to the right (rotation z above 0) swings back down to the left.
    part->m_pHinge = AddPartHinge(world, part, nullptr, &element->m_vPos, kMotorFlapForce,
                                  OneSided(kMotorFlapReach, part->m_vRotRel.z > 0.0f));
}

void SetUpValve(CPhysicsWorld* world, M3DOMObject* element) {
    M3DOMObject* handle = LoosePart(element->GetChild(0));
    if (handle)
        AddPartHinge(world, handle, nullptr, TagPosition(handle, kMechanicTag), kValveForce,
                     Stops(-element_angles::kPi / 2, element_angles::kPi / 2));
}

void SetUpWhistle(CPhysicsWorld* world, M3DOMObject* element) {
    M3DOMObject* lever = LoosePart(element->GetChild(0));
    if (lever) {
        AddPartHinge(world, lever, nullptr, TagPosition(lever, kMechanicTag), kWhistleForce,
                     OneSided(element_angles::kPi / 4, !IsFlipped(lever)));
    }
    SetVoice(element, -1);
}

void SetUpBeltWheel(CPhysicsWorld* world, M3DOMObject* element) {
    SetFrozen(element, 0);
    element->m_pHinge =
        AddPartHinge(world, element, nullptr, TagPosition(element, kWheelTag), kBeltWheelForce, kNoStops);
    ClearRelativeFlags(element);
}

void SetUpFlap(CPhysicsWorld* world, M3DOMObject* element) {
    M3DOMObject* part = LoosePart(element->GetChild(0));
    if (part)
        AddPartHinge(world, part, nullptr, TagPosition(element, kMountBarTag), kFlapForce, kNoStops);
}

void SetUpScissors(CPhysicsWorld* world, M3DOMObject* element, double now) {
    M3DOMObject* first = element->GetChild(0);
    M3DOMObject* second = element->GetChild(1);
    if (first && second) {
        SetFrozen(first, 0);
        SetFrozen(second, 0);
        const CVector3* pivot = TagPosition(first, kMechanicTag);
        const HingeStops opening = Stops(-kScissorsOverlap, kScissorsOpenAngle);
        const HingeStops closing = Stops(-kScissorsOpenAngle, kScissorsOverlap);
        const bool flipped = IsFlipped(first);
        AddPartHinge(world, second, nullptr, pivot, kScissorsForce, flipped ? closing : opening);
        AddPartHinge(world, first, nullptr, pivot, kScissorsForce, flipped ? opening : closing);
    }
    element->m_fValF = kScissorsRunning;
    element->m_dTimer = now;
}

void SetUpCrossbow(CPhysicsWorld* world, M3DOMObject* element) {
    M3DOMObject* bolt = element->GetChild(0);
    if (bolt) {
        SetMaterial(bolt, kCrossbowBolt);
        SetFrozen(bolt, 1);
        ClearRelativeFlags(bolt);
        bolt->m_fVelocity = 0.0f;
    }
    element->m_nValN = 0;
    M3DOMObject* trigger = element->GetChild(1);
    if (!trigger)
        return;
    ClearRelativeFlags(trigger);
    if (bolt && bolt->m_pBody)
        SetFrozen(trigger, 0);
    AddPartHinge(world, trigger, nullptr, TagPosition(trigger, kMechanicTag), kCrossbowTriggerForce,
                 OneSided(element_angles::kPi / 4, !IsFlipped(trigger)));
}

void SetUpPushButton(CPhysicsWorld* world, M3DOMObject* element) {
    M3DOMObject* lever = element->FindByName(kPushButtonLever, 0);
    if (!lever)
        return;
    SetDensity(lever, kPushButtonDensity);
    SetFrozen(lever, 0);
    AddPartHinge(world, lever, element, TagPosition(element, kMechanicTag), kPushButtonForce,
                 OneSided(element_angles::kPi / 20, IsFlipped(lever)));
    ClearRelativeFlags(lever);
}

void SetUpTrapDoor(CPhysicsWorld* world, M3DOMObject* element) {
    if (M3DOMObject* board = element->FindByName(kTrapDoorBoard, 0)) {
        SetDensity(board, kTrapDoorBoardDensity);
        SetFrozen(board, 1);
        ClearRelativeFlags(board);
    }
    M3DOMObject* lever = element->FindByName(kTrapDoorLever, 0);
    if (!lever)
        return;
    SetDensity(lever, kTrapDoorLeverDensity);
    SetFrozen(lever, 0);
    AddPartHinge(world, lever, nullptr, TagPosition(element, kSecondMechanicTag), kTrapDoorLeverForce,
                 OneSided(element_angles::kPi / 3, !IsFlipped(lever)));
    ClearRelativeFlags(lever);
}

void SetUpRobot(RODALevel& level, CPhysicsWorld* world, M3DOMObject* robot) {
    level.CreatePhysics(robot, 1);
    SetMaterial(robot, kRobotBody);
    SetFieldMask(robot, kRobotFieldMask);
    HingeWheels(level, world, robot, kRobotWheels, kRobotWheel);
    RODAGame::UpdateRobotDrive(robot);
}

void SetUpVehicle(RODALevel& level, CPhysicsWorld* world, M3DOMObject* vehicle) {
    level.CreatePhysics(vehicle, 1);
    SetMaterial(vehicle, kVehicleBody);
    HingeWheels(level, world, vehicle, kVehicleWheels, kVehicleWheel);
    for (int i = 0; i < kVehicleWheels; ++i) {
        if (const M3DOMObject* wheel = vehicle->GetChild(i))
            CPhysicsWorld::SetHingeMotor(wheel->m_pHinge, 0.0f, 0.0f);
    }
}

}  // namespace mechanism_setup
