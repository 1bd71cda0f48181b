// After each physics step, the machines with moving parts by their type id: their parts read back
// keeping their z, the wheels and the gondola loosened from their element, the launched parts
// tested against the goal zones. A part an element lacks leaves its case out for the frame: the
// elements of lab files and exported experiments come from outside.
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/BodyReadBack.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// The cannon ball's VALF once it is fired.
constexpr float kCannonBallFired = 2.0f;
constexpr char kGondolaTag[] = "Mechanic";

}  // namespace

void RODALevel::ReadBackByType(M3DOMObject* element) {
    using namespace element_type;
    switch (element->m_nTypeID) {
    case kCatapult:
    case kFlap:
    case kPushButton:
    case kToaster:
    case kMotorFlap:
        ReadBackKeepingZ(element->GetChild(0));
        break;
    case kBeltWheelA:
    case kBeltWheelB:
        ReadBackKeepingZ(element);
        break;
    case kTrapDoor:
        ReadBackTrapDoor(element);
        break;
    case kRobot:
        ReadBackWheeled(element, kRobotWheels);
        break;
    case kVehicle:
        ReadBackWheeled(element, kVehicleWheels);
        break;
    case kSteamValve:
        ReadBackValve(element);
        break;
    case kSteamWhistle:
        ReadBackWhistle(element);
        break;
    case kFlameCarrier:
        ReadBackFlameCarrier(element);
        break;
    case kCannon:
        ReadBackCannonBall(element);
        break;
    case kRocket:
        ReadBackLaunched(element, element->GetChild(0));
        break;
    case kAirship:
        ReadBackAirship(element);
        break;
    case kScissors:
        ReadBackScissors(element);
        break;
    case kCrossbow:
        ReadBackCrossbow(element);
        break;
    default:
        break;
    }
}

void RODALevel::ReadBackLaunched(M3DOMObject* element, M3DOMObject* part) {
    if (!part)
        return;
    ReadBackKeepingZ(part);
    TestGoalZones(element, part);
}

void RODALevel::ReadBackWheeled(M3DOMObject* element, int wheels) {
    ReadBackLaunched(element, element);
    for (int i = 0; i < wheels; ++i) {
        M3DOMObject* wheel = element->GetChild(i);
        if (!wheel)
            continue;
        ReadBackKeepingZ(wheel);
        // The body carries it now, not its element.
        wheel->m_bRelative = 0;
        TestGoalZones(element, wheel);
    }
}

void RODALevel::ReadBackCannonBall(M3DOMObject* cannon) {
    M3DOMObject* ball = cannon->GetChild(1);
    if (!ball || ball->m_fValF != kCannonBallFired)
        return;
    ReadBackWhole(ball);
    TestGoalZones(cannon, ball);
}

void RODALevel::ReadBackAirship(M3DOMObject* airship) {
    ReadBackLaunched(airship, airship);
    M3DOMObject* gondola = airship->GetChild(0);
    const ConnectionPoint* hook = airship->FindTag(kGondolaTag);
    if (!gondola || !hook)
        return;
    // It hangs upright under the ship's hook instead of turning with the ship.
    gondola->m_vPos.x = hook->m_vWorldPos.x;
    gondola->m_vPos.y = hook->m_vWorldPos.y;
    gondola->m_bRelative = 0;
}
