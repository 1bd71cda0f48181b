// The levers of the per-element pass: the catapult let go, the push button's spring and press,
// and the single swing.
#include <cmath>
#include <numbers>

#include "game/flow/ElementStates.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

constexpr char kHingeTag[] = "Mechanic01";
constexpr char kAmmoTag[] = "Ammo";
constexpr char kPushTag[] = "Push";
// The catapult's arm swings a quarter of a half turn, to the side its arm faces, braked softly.
constexpr float kCatapultArmTurn = element_angles::kPi / 4.0f;
constexpr float kCatapultBrake = 0.1f;
const CVector3 kCatapultThrow(0.0f, 100.0f, 0.0f);
// The button's lever is pushed up gently every step.
const CVector3 kButtonSpring(0.0f, 0.01f, 0.0f);
// The swing's frame value follows sin(30 t) for half a period.
constexpr double kSwingRate = 30.0;
constexpr float kSwingAmplitude = 0.5f;

constexpr float kCatapultLoaded = 1.0f;
constexpr float kCatapultSpent = 2.0f;

}  // namespace

void element_pass::UpdateCatapult(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    if (element->m_fValF != kCatapultLoaded)
        return;
    M3DOMObject* arm = element->GetChild(0);
    const ConnectionPoint* hinge = arm ? arm->FindTag(kHingeTag) : nullptr;
    const ConnectionPoint* ammo = arm ? arm->FindTag(kAmmoTag) : nullptr;
    const C3DObject* look = arm ? arm->GetO(0) : nullptr;
    if (!hinge || !ammo || !look)
        return;
    if (CPhysicsBody* body = arm->m_pBody) {
        body->Rebuild(0, nullptr);
        // An arm that is not flipped swings clockwise, a flipped one the other way.
        const bool facesRight = look->m_vScale.x > 0.0f;
        if (CPhysicsWorld* world = WorldOf(level))
            arm->m_pHinge = world->AddHinge(body, element->m_pBody, hinge->m_vWorldPos, kCatapultBrake, 1,
                                            facesRight ? -kCatapultArmTurn : 0.0f,
                                            facesRight ? 0.0f : kCatapultArmTurn);
        body->AddForceAtPos(kCatapultThrow, ammo->m_vWorldPos);
    }
    element->m_dTimer = clock.now;
    element->m_fValF = kCatapultSpent;
    level.GoalReached(element, 0);
    level.PlayPassSound(RODALevel::kPassSoundCatapult);
}

void element_pass::PushButtonSpring(M3DOMObject* element) {
    M3DOMObject* lever = element->GetChild(0);
    const ConnectionPoint* push = lever ? lever->FindTag(kPushTag) : nullptr;
    if (push && lever->m_pBody)
        lever->m_pBody->AddForceAtPos(kButtonSpring, push->m_vWorldPos);
}

void element_pass::UpdatePushButtonPress(RODALevel& level, M3DOMObject* element) {
    M3DOMObject* lever = element->GetChild(0);
    if (!lever)
        return;
    if (std::fabs(lever->m_vRot.z) <= kButtonPressed) {
        level.GoalReached(element, 0);
        if (lever->m_nValN == 0) {
            level.PlayPassSound(RODALevel::kPassSoundPushButton);
            lever->m_nValN = 1;
        }
    } else if (lever->m_nValN == 1) {
        lever->m_nValN = 0;
    }
}

void element_pass::UpdateSwing(M3DOMObject* element, const PassClock& clock) {
    C3DObject* look = element->GetO(0);
    if (element->m_fValF != kCatapultLoaded || !look)
        return;
    const double phase = kSwingRate * (clock.now - element->m_dTimer);
    look->m_nFrameA = 0;
    look->m_nFrameB = 1;
    if (phase >= std::numbers::pi) {
        look->m_fFrameBlend = 0.0f;
        element->m_fValF = kCatapultSpent;
        return;
    }
    look->m_fFrameBlend = static_cast<float>(std::sin(phase)) * kSwingAmplitude;
}
