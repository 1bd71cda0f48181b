// The powered elements in the per-element pass: the source feeding its cable, the lamp, bell,
// gauge and lightning arc acting on the power at their first cable point, the plugged explosive
// set off by it, the switch's lever coming to rest, and the indicator's dial running down.
#include <algorithm>
#include <cmath>

#include "engine/core/Vector3.h"
#include "engine/graphics/Polyline.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementStates.h"
#include "game/flow/MachineRates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// Written into the source's first power point on every pass, whatever that point held before, and
// then walked into the cable from there.
constexpr float kSourcePower = 10.0f;

// The lamp needs strictly more than 3.0, while the explosive goes off at 3.0 or more in either
// sign, so a reversed feed of -3.0 sets it off.
constexpr float kLampLit = 3.0f;
constexpr float kExplosiveSetOff = 3.0f;
// Bell, gauge and lightning work above this.
constexpr float kPowerWorks = 1.0f;

// A dial standing at 1.0 runs down to 0 in four seconds of step time.
constexpr float kDialRunDown = 0.25f;
constexpr int kDialObject = 1;
constexpr int kIndicatorLampObject = 2;

// The switch counts as mirrored when the y scale of its object 0 is exactly -1.0.
constexpr float kLeverAtRest = -1.0f;
constexpr float kSwitchMirrored = -1.0f;

// The clapper's phase moves on by dt times power times 5 radians: at power 2 and a dt of 1/60 s,
// that is 1/6 rad per pass.
constexpr char kClapperName[] = "tmo_power_bell_clapper";
constexpr float kClapperSwingPerPower = 5.0f;
constexpr float kClapperAmplitude = 0.25f;

// The needle aims at pi/4 less pi/20 per unit of power, so power 5 points it at 0, and it closes 3
// times dt of the gap per pass.
constexpr float kNeedleRest = element_angles::kPi / 4.0f;
constexpr float kNeedlePerPower = element_angles::kPi / 20.0f;
constexpr float kNeedleRate = 3.0f;

// Arc strength is the power (up to kMostPower) times 0.1 times the fraction of the running step
// time; at power 4 and a time of 12.75 that gives 0.3.
constexpr double kCrackleInterval = 1.0;
constexpr float kArcStrengthPerPower = 0.1f;
constexpr float kArcIgnites = 0.5f;

// What the first cable point carries; 0 for an element without one.
float PowerAt(const M3DOMObject* element, int index = 0) {
    // The index picks which cable point is read, so the switch and gauge can read their second
    // one.
    const ConnectionPoint* point = element->GetConnection(kConnectionCable, index);
    return point ? point->m_fValue : 0.0f;
}

}  // namespace

CScriptSound* RODALevel::BellSound() {
    return KeptSound(&m_pBellSound, "SOUND_FX_BELLRING");
}

void element_pass::ReportLitLamp(RODALevel& level, M3DOMObject* element) {
    if (PowerAt(element) > kLampLit)
        level.GoalReached(element, 0);
}

// This works only while the dial stands above 0, so the goal, sound and lamp colour fire once, in
// the pass that takes it to 0 or below.
void element_pass::RunDownIndicator(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    C3DObject* dial = element->GetO(kDialObject);
    if (!dial || !(dial->m_vOwnRot.z > 0.0f))
        return;
    dial->m_vOwnRot.z -= static_cast<float>(clock.dt) * kDialRunDown;
    // A dial that comes to rest on 0 exactly has run down as well.
    if (dial->m_vOwnRot.z > 0.0f)
        return;
    dial->m_vOwnRot.z = 0.0f;
    level.GoalReached(element, 0);
    level.PlayPassSound(RODALevel::kPassSoundPushButton);
    SetShaderByName(element->GetO(kIndicatorLampObject), element->m_nValN == kIndicatorRed ? "red" : "green");
}

void element_pass::FeedFromSource(RODALevel& level, M3DOMObject* element) {
    ConnectionPoint* point = FirstPowerPoint(element);
    if (!point)
        return;
    // An unconnected source still shows its power at its own point.
    point->m_fValue = kSourcePower;
    if (!point->m_pPartner)
        return;
    // The source is marked as walked before the walk starts at its partner.
    element->m_nPowerMark = RODALevel::kWalkedMark;
    level.PropagatePower(point, point->m_pPartner);
}

void element_pass::SettleSwitchLever(RODALevel& level, M3DOMObject* element) {
    M3DOMObject* lever = element->GetChild(0);
    if (!lever)
        return;
    // The thrown lever swings back by itself: the bodies must not hold it.
    CPhysicsWorld* world = WorldOf(level);
    if (lever->m_vAngularVelocity.x != 0.0f && lever->m_pBody && world)
        world->RemoveBody(lever->m_pBody);
    // After clamping, the lever stays at -1.0, so every later pass reports the goal again and, if
    // the switch is powered and mirrored, calls SparkOnce again.
    if (!(lever->m_vRot.x <= kLeverAtRest))
        return;
    lever->m_vRot.x = kLeverAtRest;
    lever->m_vAngularVelocity.x = 0.0f;
    level.GoalReached(element, 0);
    const C3DObject* body = element->GetO(0);
    // Power in either sign on either of the first two cable points counts.
    const bool powered = PowerAt(element, 0) != 0.0f || PowerAt(element, 1) != 0.0f;
    if (powered && body && body->m_vScale.y == kSwitchMirrored)
        level.SparkOnce(element);
}

void element_pass::RingBell(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    // Only the power's size matters here, so a reversed feed rings the bell too.
    const float v = std::min(std::fabs(PowerAt(element)), kMostPower);
    const bool rings = v > kPowerWorks;
    if (rings)
        level.GoalReached(element, 0);
    if (M3DOMObject* clapper = element->FindByName(kClapperName, 0)) {
        const float step = static_cast<float>(clock.dt) * v * kClapperSwingPerPower;
        // The phase lives in the clapper's VALF and is wrapped at 2 pi so it never grows without
        // bound.
        clapper->m_fValF = std::fmod(clapper->m_fValF + step, 2.0f * element_angles::kPi);
        clapper->m_vRot.z = std::sin(clapper->m_fValF) * kClapperAmplitude;
    }
    // Once power falls to 1.0 or below, the loop stops, though the clapper keeps its last angle.
    LoopWhile(rings, level.BellSound(), element);
}

void element_pass::SetOffPluggedExplosive(RODALevel& level, M3DOMObject* element) {
    // A power point is required before the cable value at point 0 is read.
    if (FirstPowerPoint(element) && std::fabs(PowerAt(element)) >= kExplosiveSetOff)
        level.ExplodeElement(element);
}

void element_pass::StrikeLightning(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    const float power = PowerAt(element);
    // Unpowered, the arc neither crackles nor sets fire to what lies at its electrodes.
    if (!(power > kPowerWorks))
        return;
    level.GoalReached(element, 0);
    // The timer moves only when the crackle plays, which holds it to once a second per element.
    if (clock.now - element->m_dTimer > kCrackleInterval) {
        level.PlayPassSound(RODALevel::kPassSoundLightning);
        element->m_dTimer = clock.now;
    }
    RODAGame* game = level.m_pGame;
    CPolyline* arc = game ? game->m_pLightningLine : nullptr;
    if (!arc)
        return;
    double whole = 0.0;
    const double running = game->m_pGame ? game->m_pGame->m_fTotalStepTime : 0.0;
    const float flicker = static_cast<float>(std::modf(running, &whole));
    const float strength = std::min(power, kMostPower) * kArcStrengthPerPower * flicker;
    game->BuildLightning(strength, &element->m_vPos, arc);
    // Every point of the arc that BuildLightning laid out is handed to IgniteNear with 0.5.
    for (int i = 0; i < arc->m_Points.m_nCount; ++i) {
        const CVector3 point = arc->m_Points.m_pPoints[i];
        level.IgniteNear(element, &point, kArcIgnites);
    }
}

void element_pass::TurnGaugeNeedle(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    // The stronger of the two cable points drives the needle; the value is capped from above only.
    const float v = std::min(std::max(PowerAt(element, 0), PowerAt(element, 1)), kMostPower);
    if (v > kPowerWorks)
        level.GoalReached(element, 0);
    M3DOMObject* needle = element->GetChild(0);
    if (!needle)
        return;
    const float target = kNeedleRest - v * kNeedlePerPower;
    needle->m_vRotRel.z += (target - needle->m_vRotRel.z) * kNeedleRate * static_cast<float>(clock.dt);
}
