// What floats in the per-element pass: the balloon and the airship are lifted by the air, as
// much as the gravity in force calls for and not at all without one; the airship also steers.
#include <cmath>

#include "game/files/ExperimentBody.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// The point the airship's forces act at.
constexpr int kForcePointKind = 12;
// Lift under earth's and the moon's gravity.
constexpr float kBalloonLiftEarth = 1.6f;
constexpr float kBalloonLiftMoon = 0.5f;
constexpr float kAirshipLiftEarth = 50.6f;
constexpr float kAirshipLiftMoon = 10.0f;
// The balloon pulls a little below its blower point, along its own up.
constexpr float kBalloonPullBelow = -0.09f;
// The airship's engine pushes against the way it heads.
constexpr float kAirshipThrust = -2.0f;
// Both float until they burst or land.
constexpr float kFloating = 2.0f;
// VALN of a balloon something sharp has struck: it bursts in its turn.
constexpr int32_t kBalloonStruck = 1;

float LiftFor(uint32_t gravity, float earth, float moon) {
    if (gravity == CExperimentBody::kGravityEarth)
        return earth;
    return gravity == CExperimentBody::kGravityMoon ? moon : 0.0f;
}

}  // namespace

void element_pass::UpdateBalloonLift(RODALevel& level, M3DOMObject* element) {
    const C3DObject* look = element->GetO(0);
    const ConnectionPoint* point = element->GetConnection(kWindPointKind, 0);
    if (element->m_fValF >= kFloating || !look || !point)
        return;
    // Up turned with the balloon in the board plane.
    const float turn = look->m_vRot.z;
    const CVector3 up(-std::sin(turn), std::cos(turn), 0.0f);
    const float lift = LiftFor(level.m_nGravityCurrent, kBalloonLiftEarth, kBalloonLiftMoon);
    if (lift != 0.0f && element->m_pBody) {
        const CVector3 at(point->m_vWorldPos.x + up.x * kBalloonPullBelow, point->m_vWorldPos.y + up.y * kBalloonPullBelow,
                          point->m_vWorldPos.z + up.z * kBalloonPullBelow);
        element->m_pBody->AddForceAtPos(CVector3(up.x * lift, up.y * lift, up.z * lift), at);
    }
    if (element->m_nValN == kBalloonStruck)
        level.BurstBalloon(element);
}

void element_pass::UpdateAirship(RODALevel& level, M3DOMObject* element) {
    const ConnectionPoint* point = element->GetConnection(kForcePointKind, 0);
    if (element->m_fValF >= kFloating || !point || !element->m_pBody)
        return;
    const float lift = LiftFor(level.m_nGravityCurrent, kAirshipLiftEarth, kAirshipLiftMoon);
    if (lift != 0.0f)
        element->m_pBody->AddForceAtPos(CVector3(0.0f, lift, 0.0f), point->m_vWorldPos);
    if (element->m_fValF != 0.0f) {
        const CVector3& heading = element->m_vSteering;
        element->m_pBody->AddForceAtPos(CVector3(kAirshipThrust * heading.x, kAirshipThrust * heading.y, 0.0f),
                                        point->m_vWorldPos);
    }
}
