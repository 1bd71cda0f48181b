// After each physics step, the machines that react to what the physics did to them: the trap
// door opening under its lever, the valve's handle, the steam whistle's voice, the flame carrier
// blown out by its speed, the scissors closing and the crossbow's trigger. A part, tag or point
// an element lacks leaves its case out for the frame: the elements of lab files and exported
// experiments come from outside.
#include <cmath>

#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_setup_local.h"
#include "game/flow/elements/BodyReadBack.h"
#include "game/flow/elements/ElementAngles.h"
#include "game/machines/ForceCone.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

constexpr char kSoundTrapDoor[] = "SOUND_FX_TRAP_DOOR";
constexpr char kSoundWhistle[] = "SOUND_FX_STEAM_WHISTLE";
constexpr char kSoundScissors[] = "SOUND_FX_SCISSORS";

// The trap door opens once its lever has swung further than this either way; its board then
// hangs from the element's hinge tag, held by a little friction and swinging a quarter turn.
constexpr float kTrapDoorRelease = element_angles::kPi / 8.0f;
constexpr char kTrapDoorHingeTag[] = "Mechanic01";
constexpr float kTrapDoorHingeFriction = 0.05f;
constexpr float kTrapDoorSwing = element_angles::kPi / 2.0f;
// VALN: 0 closed, 1 opened.
constexpr int32_t kTrapDoorOpen = 1;

// The valve is open once its handle stands this far from the valve's own turn.
constexpr float kValveOpening = 0.3f;

// The whistle sounds from this steam pressure on its second pipe point up.
constexpr int kWhistlePipePoint = 1;
constexpr float kWhistlePressure = 1.0f;
constexpr int32_t kNoVoice = -1;

// A lit flame carrier faster than this is blown out.
constexpr float kFlameCarrierBlowOut = 7.0f;

// VALN of the scissors: 0 open, 1 closing, 2 cut; they close once their blades are further
// apart than this.
constexpr float kScissorsClosing = element_angles::kPi / 6.0f;
constexpr int32_t kScissorsOpenState = 0;
constexpr int32_t kScissorsClosingState = 1;
constexpr int32_t kScissorsCut = 2;
// The first blade cuts along the line between its two tags.
constexpr char kScissorsBladeStart[] = "Cut01";
constexpr char kScissorsBladeEnd[] = "Cut02";

// VALN of the crossbow: 0 ready, 1 triggered, 2 bolt flying; its trigger fires once it is
// pulled past this towards its stop.
constexpr float kCrossbowTriggerPull = 0.3f;
constexpr int32_t kCrossbowReady = 0;
constexpr int32_t kCrossbowTriggered = 1;
constexpr int32_t kCrossbowFlying = 2;
// The flying bolt cuts from its edge tag a quarter of the tag's direction on.
constexpr char kBoltEdgeTag[] = "Cut";
constexpr float kBoltEdgeLength = 0.25f;

// On a voice of its own; -1 without a sound.
int32_t PlayOnNewVoice(CScriptSound* sound) {
    return sound ? sound->Play(CSoundDevice::kAnyVoice, 0) : kNoVoice;
}

// The turn from b to a, wrapped into (-pi, pi]: two angles just either side of a half turn lie
// close together.
float TurnBetween(float a, float b) {
    float turn = std::remainder(a - b, 2.0f * element_angles::kPi);
    if (turn <= -element_angles::kPi)
        turn += 2.0f * element_angles::kPi;
    return turn;
}

float Speed(const CPhysicsBody* body) {
    CVector3 velocity(0.0f, 0.0f, 0.0f);
    if (body && body->HasShapes())
        body->GetLinearVelocity(&velocity);
    return std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
}

}  // namespace

void RODALevel::ReadBackTrapDoor(M3DOMObject* element) {
    using namespace mechanism_setup;
    M3DOMObject* lever = element->GetChild(0);
    M3DOMObject* board = element->GetChild(1);
    if (!lever || !board)
        return;
    ReadBackKeepingZ(board);
    ReadBackKeepingZ(lever);
    if (element->m_nValN != 0 || !(std::fabs(lever->m_vRot.z) > kTrapDoorRelease))
        return;
    const CVector3* hinge = TagPosition(element, kTrapDoorHingeTag);
    CPhysicsWorld* world = m_pGame ? m_pGame->m_pPhysicsWorld : nullptr;
    if (!hinge || !world)
        return;
    SetFrozen(board, 0);
    AddPartHinge(world, board, element, hinge, kTrapDoorHingeFriction, kNoStops);
    const HingeStops swing = IsFlipped(element) ? Stops(-kTrapDoorSwing, 0.0f) : Stops(0.0f, kTrapDoorSwing);
    AddPartHinge(world, board, element, hinge, 0.0f, swing);
    GoalReached(element, 0);
    PlayOnNewVoice(KeptSound(&m_pTrapDoorSound, kSoundTrapDoor));
    element->m_nValN = kTrapDoorOpen;
}

void RODALevel::ReadBackValve(M3DOMObject* element) {
    M3DOMObject* handle = element->GetChild(0);
    if (!handle)
        return;
    ReadBackKeepingZ(handle);
    const bool open = std::fabs(std::sin(handle->m_vRot.z) - std::sin(element->m_vRot.z)) >= kValveOpening;
    // Reported every frame until the steam network has taken the new state into the handle.
    if ((open ? 1 : 0) != handle->m_nValN)
        GoalReached(element, 0);
}

void RODALevel::ReadBackWhistle(M3DOMObject* element) {
    ReadBackKeepingZ(element->GetChild(0));
    const ConnectionPoint* pipe = element->GetConnection(kPipeKind, kWhistlePipePoint);
    if (!pipe)
        return;
    // The word after VALN holds the whistle's voice.
    int32_t& voice = element->m_nSortKey;
    CScriptSound* sound = KeptSound(&m_pWhistleSound, kSoundWhistle);
    if (pipe->m_fValue >= kWhistlePressure) {
        if (voice < 0)
            voice = PlayOnNewVoice(sound);
    } else if (voice >= 0) {
        if (sound)
            sound->Stop(voice);
        voice = kNoVoice;
    }
}

void RODALevel::ReadBackFlameCarrier(M3DOMObject* element) {
    ReadBackLaunched(element, element);
    if (element->m_fValF != 0.0f && Speed(element->m_pBody) > kFlameCarrierBlowOut && m_pGame)
        m_pGame->ToggleElement(element);
    ConnectionPoint* heat = element->GetConnection(kFlameHolderKind, 0);
    if (CForceCone* cone = ConeAt(heat))
        cone->SetPosition(&heat->m_vWorldPos);
}

void RODALevel::ReadBackScissors(M3DOMObject* element) {
    M3DOMObject* first = element->GetChild(0);
    M3DOMObject* second = element->GetChild(1);
    if (!first || !second)
        return;
    ReadBackAngle(first);
    ReadBackAngle(second);
    if (element->m_nValN == kScissorsOpenState &&
        std::fabs(TurnBetween(first->m_vRot.z, second->m_vRot.z)) > kScissorsClosing)
        element->m_nValN = kScissorsClosingState;
    // In the same frame: they cut as soon as they close.
    if (element->m_nValN != kScissorsClosingState)
        return;
    element->m_nValN = kScissorsCut;
    const CVector3* bladeStart = mechanism_setup::TagPosition(first, kScissorsBladeStart);
    const CVector3* bladeEnd = mechanism_setup::TagPosition(first, kScissorsBladeEnd);
    if (bladeStart && bladeEnd) {
        CutFuzes(*bladeStart, *bladeEnd);
        CutConnections(*bladeStart, *bladeEnd);
    }
    GoalReached(element, 0);
    PlayOnNewVoice(KeptSound(&m_pScissorsSound, kSoundScissors));
}

void RODALevel::ReadBackCrossbow(M3DOMObject* element) {
    M3DOMObject* bolt = element->GetChild(0);
    M3DOMObject* trigger = element->GetChild(1);
    if (!bolt || !trigger)
        return;
    ReadBackKeepingZ(bolt);
    ReadBackKeepingZ(trigger);
    if (element->m_nValN == kCrossbowFlying) {
        if (const ConnectionPoint* edge = bolt->FindTag(kBoltEdgeTag)) {
            const CVector3& at = edge->m_vWorldPos;
            const CVector3& along = edge->m_vWorldDir;
            CutConnections(at, CVector3(at.x + kBoltEdgeLength * along.x, at.y + kBoltEdgeLength * along.y,
                                        at.z + kBoltEdgeLength * along.z));
        }
        TestGoalZones(element, bolt);
    } else if (element->m_nValN == kCrossbowReady) {
        // The trigger's hinge stops lie on the other side when the trigger is flipped.
        const float turn = trigger->m_vRot.z;
        if (mechanism_setup::IsFlipped(trigger) ? turn > kCrossbowTriggerPull : turn < -kCrossbowTriggerPull)
            element->m_nValN = kCrossbowTriggered;
    }
}
