// The per-element pass of every fixed step: the marks reset, the experiment's clock, and while
// the run goes two walks over the placed elements, each element's cases in a fixed order. A
// group of cases runs one case at most per element; the slots of the families built elsewhere
// are named where they run.
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/ListNodes.h"

namespace {

// Indexed by EPassSound: PlayPassSound hands each name over with the slot of m_pPassSounds at the
// same index, so the names must stay in the enum's order and number kPassSoundCount.
constexpr const char* kPassSoundNames[RODALevel::kPassSoundCount] = {
    "SOUND_FX_CATAPULT",    "SOUND_FX_PUSH_BUTTON",    "SOUND_FX_CANNON",
    "SOUND_FX_ROCKET_FIRE", "SOUND_FX_ROCKET_EXPLODE", "SOUND_FX_CROSSBOW",
    "SOUND_FX_POWER_LIGHTNING",
};

// Pass 1, fifth group: flames, bellows and levers.
void RunLeverGroup(RODALevel& level, M3DOMObject* element, const element_pass::PassClock& clock) {
    using namespace element_type;
    // Type ids without a case do nothing here; each element runs at most one of these cases.
    switch (element->m_nTypeID) {
    case kTippedFlame:
        element_pass::UpdateTippedFlame(level, element);
        return;
    case kBellows:
        element_pass::RunDownBellows(level, element, clock);
        return;
    case kCatapult:
        element_pass::UpdateCatapult(level, element, clock);
        return;
    case kPushButton:
        element_pass::PushButtonSpring(element);
        return;
    default:
        return;
    }
}

// Pass 1, sixth group: heat, fire, fuses and wind makers.
void RunFuseGroup(RODALevel& level, M3DOMObject* element, const element_pass::PassClock& clock) {
    using namespace element_type;
    const int32_t id = element->m_nTypeID;
    // The checks go by type id and by name in turn, and the first that matches returns: an element
    // that a later check would also match runs only the earlier case.
    if (id == kBoiler) {
        element_pass::UpdateBoiler(level, element, clock);
        return;
    }
    if (IsCandleName(element->m_szName)) {
        element_pass::WalkCandleFlame(level, element, clock);
        return;
    }
    if (id == kBlowtorch) {
        element_pass::WalkBlowtorchFlame(level, element, clock);
        return;
    }
    // A timed explosive is handled here as a launcher; it never reaches the fuse case below.
    if (id == kCannon || id == kRocket || id == kTimedExplosive) {
        element_pass::UpdateFusedLauncher(level, element, clock);
        return;
    }
    if (id == kExplosive || element_type::IsBombId(id)) {
        element_pass::RunDownExplosiveFuse(level, element, clock);
        return;
    }
    // Reached only when no case above matched this element.
    if (IsWindMaker(element))
        element_pass::BlowFromWindPoints(level, element, clock);
}

// Pass 1, seventh group: belts, power and light. The cases but the wheels are slots of those
// families.
void RunPowerAndLightGroup(RODALevel& level, M3DOMObject* element, const element_pass::PassClock& clock) {
    using namespace element_type;
    switch (element->m_nTypeID) {
    case kBeltWheelA:
    case kBeltWheelB:
        element_pass::UpdateBeltWheel(level, element);
        return;
    case kIndicator:
        element_pass::RunDownIndicator(level, element, clock);
        return;
    case kPhotocell:
    case kLens:
    case kLightSensitive:
        element_pass::GatherLight(level, element, clock);
        return;
    case kToaster:
        element_pass::UpdateToaster(level, element, clock);
        return;
    case kMotorFlap:
        element_pass::DrivePoweredFlap(element);
        return;
    case kVacuumBlower:
        element_pass::SetVacuumFields(level, element, clock);
        return;
    case kWindVane:
        element_pass::ReadWindVane(level, element);
        return;
    default:
        return;
    }
}

// Pass 1, eighth: the explosives' tail.
void RunExplosiveTail(RODALevel& level, M3DOMObject* element) {
    using namespace element_type;
    const int32_t id = element->m_nTypeID;
    // Only the plugged explosive, the explosive, nitro and the bombs have a tail. Nitro first
    // explodes if triggered, then all four kinds go on to the spent-body removal in the same turn.
    if (id != kPluggedExplosive && id != kExplosive && id != kNitro && !element_type::IsBombId(id))
        return;
    if (id == kNitro)
        element_pass::ExplodeTriggeredNitro(level, element);
    element_pass::RemoveSpentExplosiveBody(level, element);
}

void RunFirstPass(RODALevel& level, M3DOMObject* element, const element_pass::PassClock& clock) {
    using namespace element_type;
    // Cleared before this element's cases run, so the flag read after the groups can only have
    // been set during this element's turn.
    level.m_bFuzeTouched = 0;
    const int32_t id = element->m_nTypeID;
    // These four checks do not return: each runs when it matches, and all of them run before the
    // groups.
    if (id == kGoalBodyCatch || id == kGoalBodyTest)
        element_pass::UpdateGoalBody(level, element);
    if (id == kElectricLamp)
        element_pass::ReportLitLamp(level, element);
    if (id == kGravityTube)
        element_pass::UpdateGravityTube(level, element, clock);
    if (IsFuzeName(element->m_szName))
        element_pass::UpdateFuzeSound(level, element);
    // The groups run in this order, one case at most from each, so one element can run several
    // cases in a step. For example, a push button runs PushButtonSpring here and
    // UpdatePushButtonPress in the second pass.
    RunLeverGroup(level, element, clock);
    RunFuseGroup(level, element, clock);
    RunPowerAndLightGroup(level, element, clock);
    RunExplosiveTail(level, element);
    // Only the element during whose turn a flame reached a fuze is marked.
    if (level.m_bFuzeTouched)
        element->m_nValN = 1;
}

// Pass 2, first group: sources, the crossbow and what power and wind drive.
void RunDrivenGroup(RODALevel& level, M3DOMObject* element, const element_pass::PassClock& clock) {
    using namespace element_type;
    const int32_t id = element->m_nTypeID;
    if (id == kPowerSource) {
        element_pass::FeedFromSource(level, element);
        return;
    }
    if (id == kCrossbow) {
        element_pass::UpdateCrossbow(level, element, clock);
        return;
    }
    // Belt gears run no driven case: once the source and the crossbow have been checked, they
    // leave this group.
    if (IsBeltGearName(element->m_szName))
        return;
    switch (id) {
    case kPushButton:
        element_pass::UpdatePushButtonPress(level, element);
        return;
    case kPowerSwitch:
        element_pass::SettleSwitchLever(level, element);
        return;
    case kBell:
        element_pass::RingBell(level, element, clock);
        return;
    case kPluggedExplosive:
        element_pass::SetOffPluggedExplosive(level, element);
        return;
    case kMotor:
        element_pass::RunMotor(level, element);
        return;
    case kGramophone:
        element_pass::PlayGramophone(level, element);
        return;
    case kVacuumBlower:
        element_pass::RunVacuumBlower(level, element, clock);
        return;
    default:
        return;
    }
}

// Pass 2, second group: gauges, the swing, and what heat and steam drive.
void RunSwingGroup(RODALevel& level, M3DOMObject* element, const element_pass::PassClock& clock) {
    using namespace element_type;
    const int32_t id = element->m_nTypeID;
    // As in the sixth group, the first match returns. A boiler that runs UpdateBoiler in the first
    // pass also cools here.
    if (id == kLightning) {
        element_pass::StrikeLightning(level, element, clock);
        return;
    }
    if (id == kGauge) {
        element_pass::TurnGaugeNeedle(level, element, clock);
        return;
    }
    if (id == kSingleSwing) {
        element_pass::UpdateSwing(element, clock);
        return;
    }
    if (id == kBoiler) {
        element_pass::CoolUnheatedBoiler(element, clock);
        return;
    }
    if (IsFuzeName(element->m_szName)) {
        element_pass::BurnFuzeOn(element, clock);
        return;
    }
    if (id == kGasFlask) {
        element_pass::VentGasFlask(level, element, clock);
        return;
    }
    if (id == kWindmill)
        element_pass::SlowWindmill(element, clock);
}

// Pass 2, third group: what floats.
void RunLiftGroup(RODALevel& level, M3DOMObject* element) {
    if (element->m_nTypeID == element_type::kBalloon)
        element_pass::UpdateBalloonLift(level, element);
    else if (element->m_nTypeID == element_type::kAirship)
        element_pass::UpdateAirship(level, element);
}

void RunSecondPass(RODALevel& level, M3DOMObject* element, const element_pass::PassClock& clock) {
    RunDrivenGroup(level, element, clock);
    RunSwingGroup(level, element, clock);
    RunLiftGroup(level, element);
    // Runs last in the element's turn, after every group. It may delete the element, and nothing
    // more of this turn touches it.
    element_pass::RemoveWhenFallenOut(level, element);
}

}  // namespace

// Gives null when the level has no game, and callers must check for that.
CPhysicsWorld* element_pass::WorldOf(const RODALevel& level) {
    return level.m_pGame ? level.m_pGame->m_pPhysicsWorld : nullptr;
}

// The looping voice is kept in m_nSortKey, where a negative value means none. Going on with -1
// starts a voice and stores it, and further calls while on change nothing. Going off stops it and
// stores -1, even when sound is null.
void element_pass::LoopWhile(bool on, CScriptSound* sound, M3DOMObject* element) {
    int32_t& voice = element->m_nSortKey;
    if (on) {
        if (voice < 0 && sound)
            voice = sound->Play(CSoundDevice::kAnyVoice, 0);
    } else if (voice >= 0) {
        if (sound)
            sound->Stop(voice);
        voice = -1;
    }
}

// On each call while on, a stored voice that has ended on its own is played again, LoopWhile
// starts a voice if none is stored, and then the frequency is set. For example, LoopAt(true, s, e,
// 22050) retunes the same voice every step.
void element_pass::LoopAt(bool on, CScriptSound* sound, M3DOMObject* element, int hertz) {
    int32_t& voice = element->m_nSortKey;
    if (on && sound && voice >= 0 && !sound->IsVoicePlaying(voice))
        sound->Play(voice, 0);
    LoopWhile(on, sound, element);
    if (on && sound && voice >= 0)
        sound->SetFrequency(hertz, voice);
}

void RODALevel::PlayPassSound(EPassSound sound) {
    // The unsigned cast means a negative value also fails this range check.
    if (static_cast<unsigned>(sound) >= kPassSoundCount)
        return;
    // Nothing plays when KeptSound finds no sound. Otherwise the sound goes to any free voice on
    // each call.
    if (CScriptSound* found = KeptSound(&m_pPassSounds[sound], kPassSoundNames[sound]))
        found->Play(CSoundDevice::kAnyVoice, 0);
}

void RODALevel::UpdateElements() {
    // Without the game, its inner game or the placed elements, the step does nothing, not even the
    // clock.
    if (!m_pGame || !m_pGame->m_pGame || !m_pElements)
        return;
    const element_pass::PassClock clock{m_pGame->m_pGame->m_fSceneClock, m_pGame->m_pGame->m_fStepTime};
    // Power marks are cleared and the level bar's flames kept on every step, even when no run
    // goes.
    ClearPowerMarks();
    element_pass::KeepLevelBarFlames(*this);

    // The clock runs down only in game mode, before completion, with no completion tries counted
    // and while time remains. With 0.01 left and dt 0.016 it reaches -0.006, which is held at 0.
    if (m_pGame->m_bModeGame && !bCompleted && m_nLevelCompletedTries == 0 && m_dTimeLeft > 0.0) {
        m_dTimeLeft -= clock.dt;
        if (m_dTimeLeft < 0.0)
            m_dTimeLeft = 0.0;
    }
    // The clock above counts even while the machine stands; the passes run only during a run.
    if (!m_bRunning)
        return;
    // The first pass finishes for every element before the second begins, so the second pass sees
    // this step's first-pass results for all elements.
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext)
        RunFirstPass(*this, ChildOf(node), clock);
    // An element that falls out is deleted in its turn: the walk has taken the next one first.
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead, *next = nullptr; node; node = next) {
        next = node->m_pNext;
        RunSecondPass(*this, ChildOf(node), clock);
    }
}
