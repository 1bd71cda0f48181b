// The drive belts' transmission: the wheel at a belt's driving end turns the part at its other
// end, and the element that part belongs to acts on its new speed: a windmill blows, a dynamo
// makes power, a hammer strikes its nail, a belt gear turns its neighbours, wheels and
// conveyors turn. A part's turning speed is its m_vAngularVelocity.z, its radius its VALF; a
// rotor's spin in the drawing is its m_vAngularVelocity.x.
#include <algorithm>
#include <cmath>

#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/MachineRates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

constexpr int kWindKind = 4;

// The windmill blows further, harder and with faster particles the faster its wings turn.
constexpr float kWindReachPerSpeed = 0.2f;
constexpr float kWindRatePerSpeed = 5.0f;
constexpr float kWindParticleSpeedPerSpeed = 0.1f;
// The speeds above which the dynamo and the conveyor report their goals.
constexpr float kDynamoGoalSpeed = 1.0f;
constexpr float kConveyorGoalSpeed = 0.5f;
constexpr float kDrivenWheelForce = 0.5f;

// The hammer's phase, in its arm's VALF.
constexpr float kHammerLifting = 0.0f;
constexpr float kHammerFalling = 1.0f;
constexpr float kHammerDone = 2.0f;
constexpr float kHammerLiftRate = 0.5f;
constexpr char kNailTag[] = "Nail";
// Each hit drives the nail this much deeper, down to its last depth.
constexpr float kNailStep = 0.025f;
constexpr float kNailDeepest = -0.17f;
constexpr char kHammerSound[] = "SOUND_FX_HAMMER";

// The facing of a part: its first object's x scale; none for a part without objects.
bool FacingOf(const M3DOMObject* part, float* facing) {
    const C3DObject* look = part ? part->GetO(0) : nullptr;
    if (!look)
        return false;
    *facing = look->m_vScale.x;
    return true;
}

// The part's own turn about z: relative to its parent when it follows the parent's.
float& TurnOf(M3DOMObject* part) {
    return part->m_bRotRel ? part->m_vRotRel.z : part->m_vRot.z;
}

void SetSurfaceSpeed(M3DOMObject* part, float speed) {
    if (part && part->m_pBody)
        part->m_pBody->m_fConveyorSpeed = speed;
}

void SetMotor(const M3DOMObject* element, float speed) {
    if (element->m_pHinge)
        CPhysicsWorld::SetHingeMotor(element->m_pHinge, kDrivenWheelForce, speed);
}

// The wings spin, the first wind point carries the speed and blows along the wings' facing,
// the other way when turned backwards, its cone reaching further the faster they turn.
void DriveWindmill(M3DOMObject* windmill, float speed) {
    M3DOMObject* wings = windmill->FindByName(element_type::kWindmillWingsName, 0);
    if (wings)
        wings->m_vAngularVelocity.x = -speed;
    ConnectionPoint* wind = windmill->GetConnection(kWindKind, 0);
    if (!wind)
        return;
    wind->m_fValue = speed;
    float facing = 0.0f;
    if (FacingOf(wings, &facing))
        wind->m_vWorldDir.x = speed > 0.0f ? facing : -facing;
    const float strength = std::fabs(speed);
    if (CElementEffectPair* pair = EffectPairAt(wind); pair && pair->m_pCone) {
        pair->m_pCone->SetReach(strength * kWindReachPerSpeed);
        pair->m_pCone->SetDirection(&wind->m_vWorldDir);
        pair->m_pCone->SetPosition(&wind->m_vWorldPos);
    }
    if (CParticleSystem* emitter = SystemOf(wind->m_pEffect)) {
        if (wind->m_pEffect->m_pEmitter)
            wind->m_pEffect->m_pEmitter->SetEmitDirection(wind->m_vWorldDir);
        emitter->m_fRate = strength * kWindRatePerSpeed;
        emitter->m_fSpeed = strength * kWindParticleSpeedPerSpeed;
    }
}

void SpinRotors(const M3DOMObject* rotor, float speed) {
    for (int i = 0; i < 2; ++i) {
        if (M3DOMObject* part = rotor->GetChild(i))
            part->m_vAngularVelocity.x = -speed;
    }
}

}  // namespace

void RODALevel::UpdateBeltDrive(ConnectionPoint* point) {
    M3DOMObject* driver = PartOf(point);
    M3DOMObject* driven = point ? PartOf(point->m_pPartner) : nullptr;
    if (!driver || !driven)
        return;
    const CGame* app = m_pGame ? m_pGame->m_pGame : nullptr;
    const auto dt = static_cast<float>(app ? app->m_fStepTime : 0.0);
    float& speed = driven->m_vAngularVelocity.z;
    if (point->m_bCut) {
        speed -= speed * dt;
    } else if (driven->m_fValF != 0.0f) {
        const float turned = driver->m_fValF / driven->m_fValF * driver->m_vAngularVelocity.z;
        // Radii from a file may overflow the ratio: the driven part keeps its speed then.
        if (std::isfinite(turned))
            speed = turned;
    }
    DriveBeltElement(ElementOf(driven), point, speed);
}

void RODALevel::DriveBeltElement(M3DOMObject* element, const ConnectionPoint* point, float speed) {
    using namespace element_type;
    const int32_t id = element->m_nTypeID;
    if (id == kWindmill) {
        DriveWindmill(element, speed);
        element->m_nPowerMark = kWalkedMark;
    } else if (id == kDynamo) {
        ConnectionPoint* power = element->GetConnection(kConnectionCable, 0);
        const M3DOMObject* rotor = element->GetChild(0);
        if (power && rotor) {
            power->m_fValue = std::fabs(rotor->m_vAngularVelocity.z);
            if (power->m_fValue > kDynamoGoalSpeed)
                GoalReached(element, 0);
            if (power->m_pPartner) {
                element->m_nPowerMark = kWalkedMark;
                PropagatePower(power, power->m_pPartner);
            }
        }
    } else if (id == kHeatedSpinner) {
        SpinRotors(element, speed);
    } else if (id == kHammer) {
        DriveHammer(element, speed);
    } else if (IsBeltGearName(element->m_szName)) {
        SetSurfaceSpeed(element, element->m_vAngularVelocity.z * kSurfacePerSpeed);
        PropagateGearSpeed(element, point);
    } else if (id == kBeltWheelA) {
        SetMotor(element, speed);
    }

    if (id == kBeltWheelB) {
        SetMotor(element, speed);
    } else if (id == kConveyor) {
        M3DOMObject* first = element->GetChild(0);
        M3DOMObject* second = element->GetChild(1);
        if (!first || !second)
            return;
        const float rollers = second->m_vAngularVelocity.z = first->m_vAngularVelocity.z;
        if (std::fabs(rollers) > kConveyorGoalSpeed)
            GoalReached(element, 0);
        SetSurfaceSpeed(element, rollers * kSurfacePerSpeed);
        SetSurfaceSpeed(first, first->m_vAngularVelocity.z);
        SetSurfaceSpeed(second, rollers);
    }
}

void RODALevel::DriveHammer(M3DOMObject* hammer, float speed) {
    M3DOMObject* head = hammer->GetChild(0);
    M3DOMObject* nail = hammer->GetChild(1);
    float facing = 0.0f;
    if (!head || !nail || !FacingOf(head, &facing) || !head->FindTag(kNailTag) || !nail->FindTag(kNailTag))
        return;
    const CGame* app = m_pGame ? m_pGame->m_pGame : nullptr;
    const auto dt = static_cast<float>(app ? app->m_fStepTime : 0.0);
    float& angle = TurnOf(head);
    if (head->m_fValF == kHammerLifting) {
        angle += std::fabs(speed) * dt * facing * kHammerLiftRate;
        if (facing * angle >= element_angles::kPi / 2)
            head->m_fValF = kHammerFalling;
    } else if (head->m_fValF == kHammerFalling) {
        angle -= facing * 2.0f * element_angles::kPi * dt;
        // Only placed: the transform pass clears the frame marks, never the walks' marks.
        hammer->m_pTree->UpdateTransforms(nullptr);
        const float d = nail->FindTag(kNailTag)->m_vWorldPos.y - head->FindTag(kNailTag)->m_vWorldPos.y;
        if (d >= kNailStep)
            StrikeNail(hammer, head, nail, d);
    }
}

void RODALevel::StrikeNail(M3DOMObject* hammer, M3DOMObject* head, M3DOMObject* nail, float d) {
    float facing = 0.0f;
    FacingOf(head, &facing);
    head->m_fValF = kHammerLifting;
    // The arm lies back on the nail's head. A fall that ended further below it than the reach,
    // or a reach never measured, would give no angle: the arm stops level with the bearing then.
    const float reach = m_pGame ? m_pGame->m_fHammerReach : 0.0f;
    const float ratio = reach > 0.0f ? std::clamp(d / reach, -1.0f, 1.0f) : 1.0f;
    TurnOf(head) += facing * (element_angles::kPi / 2 - std::acos(ratio));
    nail->m_vPosRel.y -= kNailStep;
    if (nail->m_vPosRel.y < kNailDeepest) {
        nail->m_vPosRel.y = kNailDeepest;
        head->m_fValF = kHammerDone;
        GoalReached(hammer, 0);
    }
    CPhysicsWorld* world = m_pGame ? m_pGame->m_pPhysicsWorld : nullptr;
    CPhysicsBody* old = nail->m_pBody;
    hammer->m_pTree->PlaceSubtree(nail);
    const C3DObject* shape = nail->GetO(0);
    if (world && old && shape && shape->GetModel()) {
        world->RemoveBody(old);
        nail->m_pBody = world->AddBody(shape->GetModel(), nail, old->m_bStatic, &shape->m_mWorld, old->m_nCategory,
                                       old->m_nFieldMask);
    }
    if (CScriptSound* strike = KeptSound(&m_pHammerSound, kHammerSound))
        strike->Play(CSoundDevice::kAnyVoice, 0);
}
