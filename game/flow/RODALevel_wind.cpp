// Wind between elements in the per-element pass: the windmill, the bellows and the vacuum blower
// blowing through the cones of their "Wind" points (turning windmills, blowing out candles,
// pushing bodies), the bellows running down once struck, the vacuum blower's fields, wheel and
// sound by its power, the windmill's wings slowing, and the wind vane reading the wind.
#include <algorithm>
#include <cmath>

#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/MachineRates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ParticleEffect.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "game/scene/ListNodes.h"

namespace {

constexpr char kWheelName[] = "tmo_windmill_wheel";

// The world's push of a blower's cone per unit of its point's value.
constexpr float kBlowerFieldPerValue = 1.0f / 15.0f;
// The windmill's own cone field is the absolute value of its point's value times this; a value of
// -40 gives a field of 1.
constexpr float kWindmillFieldPerValue = 0.025f;
// While a windmill blows, it reports its goal when its wings spin faster than this in either
// direction.
constexpr float kWindmillGoalSpin = 0.3f;
// A windmill in a cone takes this part of the wind there.
constexpr float kWindTaken = 0.75f;
// A lit candle goes out when strength times wind is larger than this.
constexpr float kBlowsOut = 2.5f;
// Set by TurnWindmill when wind drives a windmill, while SlowWindmill sets kSlowedMark.
constexpr int32_t kDrivenMark = 2;
constexpr int32_t kSlowedMark = 1;
// Wings lose this part of their spin per second: spin 1 at dt 0.02 becomes 0.99.
constexpr float kWingLoss = 0.5f;

// The bellows: blowing while VALF is 1, spent at 2; its wind runs down at 25 a second and
// reaches half a unit further per unit of wind; its frames and lever follow a fifth of it.
constexpr float kBellowsBlowing = 1.0f;
constexpr float kBellowsSpent = 2.0f;
constexpr float kBellowsRunDown = 25.0f;
constexpr float kReachPerWind = 0.5f;
constexpr float kFramePerWind = 0.2f;

// The vacuum blower: power up to 10, its fields and VALF by a part of it, its wheel's speed
// twice the power backwards; the hum, the wind effect and the goal by that speed.
constexpr float kValFPerPower = 0.1f;
constexpr float kFieldPerPower = 0.05f;
constexpr float kWheelPerPower = -2.0f;
constexpr float kConePerSpeed = 0.05f;
// LoopAt is asked to play the hum only while the wheel's speed is above this, so a speed of
// exactly 1 is silent.
constexpr float kVacuumHums = 1.0f;
constexpr float kVacuumHumBase = 100.0f;
constexpr float kVacuumHumPerSpeed = 2000.0f;
constexpr float kGustRatePerSpeed = 5.0f;
constexpr float kGustSizePerSpeed = 1.0f / 6.0f;
constexpr float kGustSpeed = 0.4f;
// The blower reports its goal once its wheel's speed is above this.
constexpr float kVacuumWorks = 0.5f;
constexpr char kVacuumSound[] = "SOUND_FX_VACUUM";

// The wind vane: half the wind counts; the lift rises by a twentieth of the turn; it stands up
// at 0.38 and reports the wind from 2.0 on; the flag flutters by the sum.
constexpr float kVaneWindPart = 0.5f;
constexpr float kLiftPerTurn = 0.05f;
constexpr float kLiftUp = 0.38f;
constexpr float kVaneWind = 2.0f;
constexpr float kFlagPerWind = 2000.0f;
constexpr float kFlagLift = 1.0f;

// The n-th wind point, or null past the last; the loops below stop at the first null.
ConnectionPoint* WindPoint(const M3DOMObject* element, int n) {
    return element->GetConnection(kWindPointKind, n);
}

// Null when no effect pair sits at the point; callers skip such points.
CForceCone* ConeOf(const ConnectionPoint* point) {
    const CElementEffectPair* pair = EffectPairAt(point);
    return pair ? pair->m_pCone : nullptr;
}

// Does nothing when the level has no physics world.
void SetField(const RODALevel& level, CForceCone* cone, float factor) {
    if (CPhysicsWorld* world = element_pass::WorldOf(level))
        world->SetForceFieldFactor(cone, factor);
}

struct Windmill {
    M3DOMObject* wings;
    M3DOMObject* wheel;
};

// A windmill's wings and wheel; false when it lacks either.
bool WindmillParts(const M3DOMObject* element, Windmill* parts) {
    parts->wings = element->FindByName(element_type::kWindmillWingsName, 0);
    parts->wheel = element->FindByName(kWheelName, 0);
    return parts->wings && parts->wheel;
}

// The windmill's drive-belt point: its own, else its wheel's.
ConnectionPoint* BeltPointOf(const M3DOMObject* windmill, const M3DOMObject* wheel) {
    // The windmill's own belt point is preferred over the wheel's.
    if (ConnectionPoint* point = windmill->GetConnection(kConnectionBelt, 0))
        return point;
    return wheel->GetConnection(kConnectionBelt, 0);
}

// Only a windmill whose catcher point lies in the cone turns. The catcher takes strength times
// wind times 0.75, and the wings' x spin eases toward minus both x scales times that. With
// strength 1 and wind 10, the value is 7.5 and the target is -7.5; from 0 at dt 0.1, the spin
// becomes -0.75 and the wheel turns at 0.75. A negative scale on either the windmill or the blower
// reverses the spin.
void TurnWindmill(RODALevel& level, M3DOMObject* mill, const M3DOMObject* blower, const CForceCone* cone,
                  float wind, double dt) {
    Windmill parts{};
    ConnectionPoint* catcher = WindPoint(mill, 0);
    float strength = 0.0f;
    if (!catcher || !WindmillParts(mill, &parts) || !InCone(cone, catcher->m_vWorldPos, &strength))
        return;
    // Overwritten on each call, so when several cones reach one windmill, the last one in the pass
    // sets its value.
    catcher->m_fValue = strength * wind * kWindTaken;
    float& spin = parts.wings->m_vAngularVelocity.x;
    const float target = -mill->m_vScale.x * blower->m_vScale.x * catcher->m_fValue;
    spin += (target - spin) * static_cast<float>(dt);
    parts.wheel->m_vAngularVelocity.z = -spin;
    if (ConnectionPoint* belt = BeltPointOf(mill, parts.wheel))
        level.UpdateBeltDrive(belt);
    mill->m_nPowerMark = kDrivenMark;
}

// Only a lit candle whose flame holder lies in the cone can go out. Strength 0.5 with wind 6 gives
// 3, which is above 2.5, so it goes out; wind 4 gives 2, and it stays lit.
void BlowOutCandle(RODALevel& level, M3DOMObject* candle, const CForceCone* cone, float wind) {
    const ConnectionPoint* holder = candle->GetConnection(kFlameHolderKind, 0);
    float strength = 0.0f;
    if (!IsLit(candle) || !holder || !InCone(cone, holder->m_vWorldPos, &strength))
        return;
    // Written as a negated comparison, so a NaN product leaves the candle lit.
    if (!(std::fabs(strength * wind) > kBlowsOut))
        return;
    if (level.m_pGame)
        level.m_pGame->ToggleElement(candle);
    // The goal is reported even when there is no game to toggle the candle.
    level.GoalReached(candle, 0);
}

// Null when the game, the application, the sound handler or the named sound is missing.
CScriptSound* VacuumSound(const RODALevel& level) {
    const CGame* app = level.m_pGame ? level.m_pGame->m_pGame : nullptr;
    const CSoundHandler* sounds = app ? app->m_pSoundHandler : nullptr;
    return sounds ? sounds->Find(kVacuumSound) : nullptr;
}

}  // namespace

// Every wind point with a cone sets that cone's field. A windmill uses the absolute value times
// 0.025; any other blower keeps the sign and divides by 15, so a value of 30 gives a field of 2.
// Every other element is then checked against the cone: windmills are turned and candles blown
// out.
void element_pass::BlowFromWindPoints(RODALevel& level, M3DOMObject* blower, const PassClock& clock) {
    using namespace element_type;
    if (!level.m_pElements)
        return;
    const bool mill = blower->m_nTypeID == kWindmill;
    Windmill own{};
    // A windmill without wings or a wheel blows nothing at all.
    if (mill && !WindmillParts(blower, &own))
        return;
    for (int n = 0;; ++n) {
        const ConnectionPoint* wind = WindPoint(blower, n);
        if (!wind)
            break;
        CForceCone* cone = ConeOf(wind);
        // A point without a cone is skipped, but the loop goes on to the next point.
        if (!cone)
            continue;
        const float value = wind->m_fValue;
        SetField(level, cone, mill ? std::fabs(value * kWindmillFieldPerValue) : value * kBlowerFieldPerValue);
        // Checked once per cone, so a windmill with several cones can report its goal more than
        // once per pass.
        if (mill && std::fabs(own.wings->m_vAngularVelocity.x) > kWindmillGoalSpin)
            level.GoalReached(blower, 0);
        for (CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
            M3DOMObject* other = ChildOf(node);
            // A windmill never turns itself with its own wind.
            if (other == blower)
                continue;
            if (other->m_nTypeID == kWindmill)
                TurnWindmill(level, other, blower, cone, value, clock.dt);
            else if (IsCandleName(other->m_szName))
                BlowOutCandle(level, other, cone, value);
        }
    }
}

// Runs only while VALF is exactly 1 and a cone exists. The reach is set from the value before it
// drops: a value of 20 gives a reach of 10, then at dt 0.1 the value falls to 17.5. Once the value
// reaches 0, VALF becomes 2 and later calls return at once.
void element_pass::RunDownBellows(RODALevel& level, M3DOMObject* bellows, const PassClock& clock) {
    ConnectionPoint* wind = WindPoint(bellows, 0);
    CForceCone* cone = wind ? ConeOf(wind) : nullptr;
    if (bellows->m_fValF != kBellowsBlowing || !cone)
        return;
    cone->SetReach(wind->m_fValue * kReachPerWind);
    wind->m_fValue -= static_cast<float>(clock.dt) * kBellowsRunDown;
    if (wind->m_fValue <= 0.0f) {
        cone->SetReach(0.0f);
        wind->m_fValue = 0.0f;
        bellows->m_fValF = kBellowsSpent;
    }
    // With a value of 2.5, f is 0.5, giving frames 0 and 1 blended by half. A spent bellows has f
    // of 1, so the frames are not changed.
    const float f = 1.0f - wind->m_fValue * kFramePerWind;
    if (C3DObject* look = bellows->GetO(0); look && f < 1.0f) {
        // A frame below 0 would not be one of the model's.
        look->m_nFrameA = static_cast<uint32_t>(std::max(std::trunc(f), 0.0f));
        look->m_nFrameB = static_cast<uint32_t>(std::max(std::trunc(f + 1.0f), 0.0f));
        look->m_fFrameBlend = std::fmod(f, 1.0f);
    }
    if (M3DOMObject* lever = bellows->GetChild(0)) {
        lever->m_vRot.z = lever->m_fValF * wind->m_fValue * kFramePerWind;
        // Any body of the lever is taken out of the world, so the lever is placed by its angle
        // alone.
        if (CPhysicsWorld* world = WorldOf(level); world && lever->m_pBody)
            world->RemoveBody(lever->m_pBody);
    }
}

// The power is capped but not floored. VALF eases toward a tenth of it, and the two cones get
// equal fields of opposite sign: power 10 gives fields of 0.5 and -0.5.
void element_pass::SetVacuumFields(RODALevel& level, M3DOMObject* blower, const PassClock& clock) {
    const ConnectionPoint* power = blower->GetConnection(kConnectionCable, 0);
    if (!power)
        return;
    const float p = std::min(power->m_fValue, kMostPower);
    blower->m_fValF += (p * kValFPerPower - blower->m_fValF) * static_cast<float>(clock.dt);
    const float sense[2] = {1.0f, -1.0f};
    for (int n = 0; n < 2; ++n) {
        const ConnectionPoint* wind = WindPoint(blower, n);
        if (CForceCone* cone = wind ? ConeOf(wind) : nullptr)
            SetField(level, cone, sense[n] * p * kFieldPerPower);
    }
}

void element_pass::RunVacuumBlower(RODALevel& level, M3DOMObject* blower, const PassClock& clock) {
    const ConnectionPoint* power = blower->GetConnection(kConnectionCable, 0);
    M3DOMObject* wheel = blower->GetChild(0);
    if (!power || !wheel)
        return;
    float& v = wheel->m_vAngularVelocity.z;
    // Uses the uncapped power, unlike SetVacuumFields. Power 5 gives a target of -10; from 0 at dt
    // 0.1, the wheel turns at -1.
    v += (power->m_fValue * kWheelPerPower - v) * static_cast<float>(clock.dt);
    const float speed = std::fabs(v);
    for (int n = 0; n < 2; ++n) {
        ConnectionPoint* wind = WindPoint(blower, n);
        if (!wind)
            continue;
        // The signed wheel speed becomes the wind value that BlowFromWindPoints and ReadWindVane
        // read.
        wind->m_fValue = v;
        if (CForceCone* cone = ConeOf(wind))
            cone->m_fStrength = speed * kConePerSpeed;
    }
    LoopAt(speed > kVacuumHums, VacuumSound(level), blower, HumPitch(kVacuumHumPerSpeed, kVacuumHumBase, v));
    if (ConnectionPoint* wind = WindPoint(blower, 0)) {
        // Only point 0's effect shows the gust. It points along that point's world direction, and
        // speed 3 gives a rate of 15 and a size of 0.5.
        if (CParticleSystem* gust = SystemOf(wind->m_pEffect)) {
            if (wind->m_pEffect->m_pEmitter)
                wind->m_pEffect->m_pEmitter->SetEmitDirection(wind->m_vWorldDir);
            gust->m_fRate = speed * kGustRatePerSpeed;
            gust->m_fSize = speed * kGustSizePerSpeed;
            gust->m_fSpeed = kGustSpeed;
            gust->m_bEmitting = 1;
        }
    }
    if (speed > kVacuumWorks)
        level.GoalReached(blower, 0);
}

void element_pass::SlowWindmill(M3DOMObject* windmill, const PassClock& clock) {
    Windmill parts{};
    if (!WindmillParts(windmill, &parts))
        return;
    float& spin = parts.wings->m_vAngularVelocity.x;
    // The wheel again turns opposite to the wings.
    spin -= spin * kWingLoss * static_cast<float>(clock.dt);
    parts.wheel->m_vAngularVelocity.z = -spin;
    windmill->m_nPowerMark = kSlowedMark;
}

// The vane sums the wind from every other wind maker's cones that reach its point. Each term is
// strength times value times 0.5, negated when the vane lies at a larger x than the wind point:
// strength 0.8 with value 10 gives 4, or -4 from the other side.
void element_pass::ReadWindVane(RODALevel& level, M3DOMObject* vane) {
    const ConnectionPoint* at = WindPoint(vane, 0);
    const M3DOMObject* holder = vane->GetChild(0);
    M3DOMObject* lift = holder ? holder->GetChild(0) : nullptr;
    M3DOMObject* follower = lift ? lift->GetChild(0) : nullptr;
    const M3DOMObject* turner = vane->GetChild(1);
    ConnectionPoint* flag = vane->FindTag(kFlagTag);
    if (!at || !lift || !follower || !turner || !flag || !level.m_pElements)
        return;
    float sum = 0.0f;
    for (CPointerList::Node* node = level.m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        const M3DOMObject* blower = ChildOf(node);
        if (blower == vane || !IsWindMaker(blower))
            continue;
        for (int n = 0;; ++n) {
            const ConnectionPoint* wind = WindPoint(blower, n);
            if (!wind)
                break;
            const CForceCone* cone = ConeOf(wind);
            float s = 0.0f;
            if (!cone || !InCone(cone, at->m_vWorldPos, &s))
                continue;
            if (at->m_vWorldPos.x > wind->m_vWorldPos.x)
                s = -s;
            sum += s * wind->m_fValue * kVaneWindPart;
        }
    }
    lift->m_fVelocity = std::fabs(turner->m_vAngularVelocity.z) * kLiftPerTurn;
    // The follower takes the lift's speed only once the lift has arrived.
    if (lift->m_bArrived)
        follower->m_fVelocity = lift->m_fVelocity;
    if (lift->m_bArrived && follower->m_bArrived) {
        // An exact comparison, so the follower counts as up only at exactly 0.38.
        const bool up = follower->m_vPosRel.y == kLiftUp;
        const bool windy = std::fabs(sum) >= kVaneWind;
        // The goal needs the lift up with VALF 0 and the wind at least 2, or the lift down with
        // VALF set and the wind below 2.
        if (up ? (vane->m_fValF == 0.0f && windy) : (vane->m_fValF != 0.0f && !windy))
            level.GoalReached(vane, 0);
    }
    // A positive turn of the turner raises both parts; no turn, or a negative one, lowers them.
    const float height = turner->m_vAngularVelocity.z > 0.0f ? kLiftUp : 0.0f;
    lift->m_vTargetRel.y = height;
    follower->m_vTargetRel.y = height;
    if (CAttachedEffectRecord* cloth = ClothAt(flag); cloth && cloth->pEffect) {
        cloth->pEffect->m_vWind = CVector3(sum * kFlagPerWind, 0.0f, kFlagLift);
        cloth->pEffect->MoveTo(&flag->m_vWorldPos);
    }
}
