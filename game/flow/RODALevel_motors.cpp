// The motors and powered mechanisms in the per-element pass: the gravity tube switching the
// world's gravity, the toaster browning and popping its toast, the powered flap's hinge motor,
// the motor turning its rotor and belt, and the gramophone playing by its crank.
#include <algorithm>
#include <cmath>

#include "engine/core/Vector3.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/MachineRates.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/flow/ShaderValues.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

constexpr const char* kMotorSoundNames[RODALevel::kMotorSoundCount] = {
    "SOUND_FX_GRAVITATION",
    "SOUND_FX_TOASTER",
    "SOUND_FX_MOTOR",
};

// The gravity tube: on above this power, its lamp and flash, and the flash growing to its
// full size in half a second.
constexpr float kTubeOn = 3.0f;
constexpr int kTubeLampObject = 2;
constexpr int kTubeFlashObject = 3;
constexpr float kFlashAboveY = -0.2f;
constexpr float kFlashBeforeZ = -1.0f;
constexpr double kFlashTime = 0.5;
constexpr float kFlashGrowth = 20.0f;
constexpr int kGravityPresets = 3;

// The toaster: the lever runs down by this much a second per unit of power, the toast browns
// twice as fast and its look shows a tenth of its browning.
constexpr int kLeverObject = 0;
constexpr float kLeverRunDown = 0.05f;
constexpr float kBrowningPerLever = 2.0f;
constexpr float kBrownShown = 0.1f;
constexpr int32_t kToastPopped = 1;
// The pop is a speed, not a force: the toast is so light that a push of any size sent it
// tens of units up, and back into the toaster too fast for its contacts.
constexpr float kToastPopSpeed = 4.0f;

constexpr float kFlapForce = 0.5f;
constexpr float kFlapSpeedPerPower = 0.5f;

constexpr char kRotorName[] = "tmo_power_motor_rotor";
constexpr float kMotorWorks = 0.5f;
constexpr float kMotorHums = 1.0f;
constexpr float kMotorHumBase = 100.0f;
constexpr float kMotorHumPerSpeed = 3000.0f;

constexpr int kCrankPart = 1;
constexpr int kDiscPart = 2;
// VALN of a gramophone set going, by a hit or the player.
constexpr int32_t kStarted = 1;
constexpr float kPlays = 1.0f;
constexpr float kRecordPerSpeed = 2500.0f;
constexpr float kRecordSpeed = -9.0f;
constexpr float kRecordSpeedWithin = 1.0f;
constexpr int32_t kSilent = 0;
constexpr int32_t kForward = 1;
constexpr int32_t kBackward = 2;
constexpr char kForwardSound[] = "SOUND_FX_GRAMOPHONE_FOWARD";
constexpr char kBackwardSound[] = "SOUND_FX_GRAMOPHONE_BACKWARD";

// The preset numbered by the whole part of the tube's VALF; one outside the three presets
// (a VALF an experiment from elsewhere may hold) is earth's, as the level stores its own.
uint32_t TubePreset(float valF) {
    if (!(valF >= 0.0f && valF < static_cast<float>(kGravityPresets)))
        return 0;
    return static_cast<uint32_t>(valF);
}

// The gramophone's record played the way sense says; looked up at every use.
CScriptSound* RecordSound(const RODALevel& level, int32_t sense) {
    const CGame* app = level.m_pGame ? level.m_pGame->m_pGame : nullptr;
    const CSoundHandler* sounds = app ? app->m_pSoundHandler : nullptr;
    return sounds ? sounds->Find(sense == kForward ? kForwardSound : kBackwardSound) : nullptr;
}

}  // namespace

CScriptSound* RODALevel::MotorSound(EMotorSound sound) {
    if (static_cast<unsigned>(sound) >= kMotorSoundCount)
        return nullptr;
    return KeptSound(&m_pMotorSounds[sound], kMotorSoundNames[sound]);
}

void element_pass::UpdateGravityTube(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    const ConnectionPoint* point = FirstPowerPoint(element);
    C3DObject* lamp = element->GetO(kTubeLampObject);
    C3DObject* flash = element->GetO(kTubeFlashObject);
    RODAGame* game = level.m_pGame;
    if (!point || !lamp || !flash || !game)
        return;
    if (point->m_fValue > kTubeOn) {
        game->SetGravityMode(TubePreset(element->m_fValF));
        SetShaderByName(lamp, "power_gravity_tube_on");
        level.GoalReached(element, 0);
        if (element->m_dTimer == 0.0) {
            element->m_dTimer = clock.now;
            flash->m_bVisible = 1;
            flash->m_vPosRel.y = kFlashAboveY;
            flash->m_vPosRel.z = kFlashBeforeZ;
            if (CScriptSound* sound = level.MotorSound(RODALevel::kMotorSoundGravitation))
                sound->Play(CSoundDevice::kAnyVoice, 0);
        }
    } else {
        game->SetGravityMode(level.m_nGravity);
        SetShaderByName(lamp, "power_gravity_tube_off");
        if (element->m_dTimer != 0.0) {
            element->m_dTimer = 0.0;
            flash->m_bVisible = 0;
        }
    }
    if (element->m_dTimer == 0.0)
        return;
    const double t = clock.now - element->m_dTimer;
    if (t <= kFlashTime) {
        flash->m_fBillboardWidth = flash->m_fBillboardHeight = static_cast<float>(t) * kFlashGrowth;
    } else {
        flash->m_bVisible = 0;
    }
}

void element_pass::UpdateToaster(RODALevel& level, M3DOMObject* element, const PassClock& clock) {
    const ConnectionPoint* point = FirstPowerPoint(element);
    C3DObject* lever = element->GetO(kLeverObject);
    M3DOMObject* toast = element->GetChild(0);
    C3DObject* look = toast ? toast->GetO(0) : nullptr;
    if (!point || !lever || !look || point->m_fValue == 0.0f)
        return;
    float& rest = lever->m_vOwnRot.z;
    if (rest > 0.0f) {
        const float d = static_cast<float>(clock.dt) * std::min(point->m_fValue, kMostPower) * kLeverRunDown;
        rest = std::max(rest - d, 0.0f);
        toast->m_fValF += kBrowningPerLever * d;
    }
    if (rest == 0.0f && element->m_nValN == 0) {
        element->m_nValN = kToastPopped;
        level.GoalReached(element, 0);
        toast->m_bRelative = 0;
        toast->m_bRotRel = 0;
        if (CPhysicsBody* body = toast->m_pBody) {
            body->Rebuild(0, nullptr);
            body->SetLinearVelocity(CVector3(0.0f, kToastPopSpeed, 0.0f));
        }
        if (CScriptSound* sound = level.MotorSound(RODALevel::kMotorSoundToaster))
            sound->Play(CSoundDevice::kAnyVoice, 0);
    }
    SetShaderGlow(look, toast->m_fValF * kBrownShown);
}

void element_pass::DrivePoweredFlap(M3DOMObject* element) {
    const ConnectionPoint* point = FirstPowerPoint(element);
    const M3DOMObject* part = element->GetChild(0);
    if (!point || !part || !part->m_pHinge || point->m_fValue == 0.0f)
        return;
    const float speed = std::min(point->m_fValue, kMostPower) * kFlapSpeedPerPower;
    CPhysicsWorld::SetHingeMotor(part->m_pHinge, kFlapForce, part->m_vRotRel.z <= 0.0f ? speed : -speed);
}

void element_pass::RunMotor(RODALevel& level, M3DOMObject* element) {
    const ConnectionPoint* point = FirstPowerPoint(element);
    M3DOMObject* rotor = element->FindByName(kRotorName, 0);
    if (!point || !rotor)
        return;
    // What the walks drove before this motor may be driven again after it.
    level.ClearPowerMarks();
    const float speed = rotor->m_vAngularVelocity.z = -point->m_fValue;
    if (std::fabs(speed) > kMotorWorks)
        level.GoalReached(element, 0);
    LoopAt(std::fabs(speed) > kMotorHums, level.MotorSound(RODALevel::kMotorSoundMotor), element,
           HumPitch(kMotorHumPerSpeed, kMotorHumBase, speed));
    if (ConnectionPoint* wheel = rotor->GetConnection(kConnectionBelt, 0))
        level.UpdateBeltDrive(wheel);
}

void element_pass::PlayGramophone(RODALevel& level, M3DOMObject* element) {
    const M3DOMObject* crank = element->GetChild(kCrankPart);
    M3DOMObject* disc = element->GetChild(kDiscPart);
    if (!crank || !disc)
        return;
    const float speed = disc->m_vAngularVelocity.y = crank->m_vAngularVelocity.z;
    const bool plays = std::fabs(speed) > kPlays && element->m_nValN == kStarted;
    const int32_t sense = plays ? (speed < 0.0f ? kForward : kBackward) : kSilent;
    // Both records share the one voice: the one playing stops before the other starts.
    if (disc->m_nValN != sense && disc->m_nValN != kSilent)
        LoopWhile(false, RecordSound(level, disc->m_nValN), element);
    disc->m_nValN = sense;
    if (!plays)
        return;
    LoopAt(true, RecordSound(level, sense), element, HumPitch(kRecordPerSpeed, 0.0f, speed));
    if (std::fabs(speed - kRecordSpeed) <= kRecordSpeedWithin)
        level.GoalReached(element, 0);
}
