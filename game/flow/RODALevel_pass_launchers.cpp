// The launchers of the per-element pass: 3 s after its fuse was lit the cannon sends its ball
// to the muzzle and fires it from there, the rocket lights its engine, flies and bursts 3 s
// later, and the timed element's fuse simply ends; the crossbow shoots its bolt once triggered.
#include "engine/graphics/ParticleSystem.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

constexpr char kSmokeTag[] = "Smoke";

// The states of a launcher's VALF, and of its projectile's.
constexpr float kFired = 3.0f;
constexpr float kOnItsWay = 1.0f;
constexpr float kLaunched = 2.0f;
constexpr int32_t kShot = 2;

// Seconds from the fuse's lighting to the shot, and of the rocket's flight.
constexpr double kFuseTime = 3.0;
constexpr double kRocketFlightTime = 3.0;
// How far the ball rolls from the barrel to the muzzle.
constexpr float kMuzzleDistance = 0.8f;
// The bolt flies flat: its aim's x counts twenty times.
constexpr float kBoltSpeedX = 20.0f;

void SetEmitting(const ConnectionPoint* tag, int emitting) {
    if (CParticleSystem* system = SystemOf(tag->m_pEffect))
        system->m_bEmitting = emitting;
}

// The ball sent from the barrel towards the muzzle, with a puff of smoke. False, and nothing
// done, when the cannon lacks a part or tag.
bool FireCannon(RODALevel& level, M3DOMObject* cannon, const element_pass::PassClock& clock) {
    M3DOMObject* barrel = cannon->GetChild(0);
    M3DOMObject* ball = cannon->GetChild(1);
    ConnectionPoint* aim = barrel ? barrel->FindTag(kDirectionTag) : nullptr;
    ConnectionPoint* smoke = barrel ? barrel->FindTag(kSmokeTag) : nullptr;
    if (!ball || !aim || !smoke)
        return false;
    CVector3 along = aim->m_vWorldDir;
    along.Normalize(&along);
    ball->m_vTarget = CVector3(ball->m_vPos.x + along.x * kMuzzleDistance, ball->m_vPos.y + along.y * kMuzzleDistance,
                               ball->m_vPos.z + along.z * kMuzzleDistance);
    ball->m_fValF = kOnItsWay;
    ball->m_bRelative = 0;
    // Arriving is the new movement's.
    ball->m_bArrived = 0;
    level.GoalReached(cannon, 0);
    level.PlayPassSound(RODALevel::kPassSoundCannon);
    if (CParticleSystem* puff = level.m_pGame ? SystemOf(level.m_pGame->CreateSteamCloud(smoke)) : nullptr) {
        puff->Step(&clock.dt);
        puff->m_bEmitting = 0;
    }
    return true;
}

// The rocket let loose with its engine burning. False, and nothing done, when the rocket or
// its engine is missing.
bool IgniteRocket(RODALevel& level, M3DOMObject* launcher, const element_pass::PassClock& clock) {
    M3DOMObject* rocket = launcher->GetChild(0);
    ConnectionPoint* engine = rocket ? rocket->FindTag(kEngineTag) : nullptr;
    if (!engine)
        return false;
    rocket->m_fValF = kOnItsWay;
    rocket->m_bRelative = 0;
    rocket->m_bRotRel = 0;
    if (CParticleSystem* flame = level.m_pGame ? SystemOf(level.m_pGame->CreateRocketFlame(engine)) : nullptr)
        flame->m_bEmitting = 1;
    if (CPhysicsBody* body = rocket->m_pBody) {
        body->Rebuild(0, nullptr);
        body->Pin(0, nullptr);
    }
    rocket->m_dTimer = clock.now;
    level.PlayPassSound(RODALevel::kPassSoundRocketFire);
    return true;
}

// Once the ball has reached the muzzle it becomes a moving body there, fired along the aim.
void LaunchBall(M3DOMObject* cannon) {
    M3DOMObject* ball = cannon->GetChild(1);
    const ConnectionPoint* aim = cannon->FindTag(kDirectionTag);
    const C3DObject* look = ball ? ball->GetO(0) : nullptr;
    if (!aim || !look || ball->m_fValF != kOnItsWay || !ball->m_bArrived)
        return;
    if (CPhysicsBody* body = ball->m_pBody) {
        // Made dynamic, its shapes collide again.
        body->Rebuild(0, nullptr);
        body->SetPosition(look->m_vPos);
        const float speed = ball->m_fVelocity;
        body->SetLinearVelocity(CVector3(aim->m_vWorldDir.x * speed, aim->m_vWorldDir.y * speed,
                                         aim->m_vWorldDir.z * speed));
    }
    // The body flies now: the node's own movement stops.
    ball->m_fVelocity = 0.0f;
    ball->m_fValF = kLaunched;
    cannon->m_fValF = kFired;
}

// The engine pushes along the launcher's aim; when its time is up the rocket bursts and leaves
// the world.
void FlyRocket(RODALevel& level, M3DOMObject* launcher, const element_pass::PassClock& clock) {
    M3DOMObject* rocket = launcher->GetChild(0);
    const ConnectionPoint* aim = launcher->FindTag(kDirectionTag);
    ConnectionPoint* engine = rocket ? rocket->FindTag(kEngineTag) : nullptr;
    ConnectionPoint* burst = rocket ? rocket->FindTag(kExplodeTag) : nullptr;
    if (!aim || !engine || !burst)
        return;
    if (CPhysicsBody* body = rocket->m_pBody) {
        const float thrust = rocket->m_fVelocity;
        CVector3 at(0.0f, 0.0f, 0.0f);
        body->GetPosition(&at);
        body->AddForceAtPos(CVector3(aim->m_vWorldDir.x * thrust, aim->m_vWorldDir.y * thrust,
                                     aim->m_vWorldDir.z * thrust), at);
    }
    if (clock.now - rocket->m_dTimer <= kRocketFlightTime)
        return;
    SetEmitting(engine, 0);
    if (level.m_pGame)
        level.m_pGame->CreateRocketExhaust(burst);
    rocket->SetVisible(0);
    if (CPhysicsWorld* world = element_pass::WorldOf(level); world && rocket->m_pBody)
        world->RemoveBody(rocket->m_pBody);
    rocket->m_pBody = nullptr;
    launcher->m_fValF = kFired;
    level.GoalReached(launcher, 0);
    level.PlayPassSound(RODALevel::kPassSoundRocketExplode);
}

}  // namespace

void element_pass::UpdateFusedLauncher(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    using namespace element_type;
    const int32_t id = element->m_nTypeID;
    if (element->m_fValF == kLit) {
        if (clock.now - element->m_dTimer <= kFuseTime)
            return;
        if (id == kCannon && !FireCannon(level, element, clock))
            return;
        if (id == kRocket && !IgniteRocket(level, element, clock))
            return;
        if (CParticleSystem* flame = FlameAtHolder(element))
            flame->m_bEmitting = 0;
        element->m_fValF = kBurntDown;
    } else if (element->m_fValF == kBurntDown) {
        if (id == kCannon)
            LaunchBall(element);
        else if (id == kRocket)
            FlyRocket(level, element, clock);
    }
}

void element_pass::UpdateCrossbow(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    if (element->m_nValN != kTriggered)
        return;
    M3DOMObject* bolt = element->GetChild(0);
    const ConnectionPoint* aim = element->FindTag(kDirectionTag);
    if (!bolt || !aim)
        return;
    if (CPhysicsBody* body = bolt->m_pBody) {
        body->Rebuild(0, nullptr);
        body->SetLinearVelocity(CVector3(kBoltSpeedX * aim->m_vWorldDir.x, aim->m_vWorldDir.y, 0.0f));
    }
    element->m_dTimer = clock.now;
    element->m_nValN = kShot;
    level.GoalReached(element, 0);
    level.PlayPassSound(RODALevel::kPassSoundCrossbow);
}
