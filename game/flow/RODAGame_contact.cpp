// The physics world's contact handler: what a touching pair does to the elements its bodies
// belong to (targets reached, buttons pressed, balloons pierced, candles put out, hits heard),
// and whether the touch becomes physical. It runs inside the physics step: it changes element
// flags, velocities and forces, never the world's bodies. Element timers run on the game
// clock, which every run start sets to 0, as the element passes that read them do.
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODAGame_contact_local.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_setup_local.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// Keys of the sound script, in the order of EContactSound.
constexpr const char* kContactSoundNames[RODAGame::kContactSoundCount] = {
    "SOUND_FX_ROBOT", "SOUND_FX_POWER_SWITCH", "SOUND_FX_AIRSHIP", "SOUND_FX_BONUS_BIRD",
    "SOUND_FX_BELLOW", "SOUND_FX_SPRING", "SOUND_FX_LAMPCLICK", "SOUND_FX_PUSH_BUTTON",
    "SOUND_FX_CRATE", "SOUND_FX_DOMINO", "SOUND_FX_BALL_BEACH", "SOUND_FX_BALL_BASKET",
    "SOUND_FX_BALL_TENNIS", "SOUND_FX_BALL_BILLARD", "SOUND_FX_BALL_TABLETENNIS", "SOUND_FX_BALL_STEEL",
    "SOUND_FX_CAGE", "SOUND_FX_WEIGHT", "SOUND_FX_BUCKET", "SOUND_FX_BOMB", "SOUND_FX_BALL_BOWLING",
};

// A switch waits this long on the game clock before a touch may switch it again.
constexpr double kSwitchCooldown = 1.0;

constexpr char kButtonTag[] = "Button";
constexpr char kPikeTag[] = "Pike";
constexpr char kNailNamePart[] = "_nail";
constexpr char kHammerNailPrefix[] = "tmo_hammer_nail";
// A robot's button is pressed by a body moving into it, and only near the button.
constexpr float kPressApproach = -0.01f;
constexpr float kButtonReach = 0.09f;
// How near its point a nail pierces a balloon: the hammer's nail strikes wider.
constexpr float kHammerNailReach = 0.14f;
constexpr float kNailReach = 0.05f;
// How fast the power switch's lever springs back once thrown all the way.
constexpr float kLeverReturnSpeed = -10.0f;
constexpr float kCandleBurning = 1.0f;
constexpr float kFlameReach = 0.07f;
// The hit speeds that work an airship, a gramophone and a bonus body.
constexpr float kAirshipHitSpeed = 3.0f;
constexpr float kGramophoneHitSpeed = 3.0f;
constexpr float kBonusHitSpeed = 5.0f;
constexpr float kGramophoneArmUp = -0.2f;

void ReportTarget(RODALevel* level, M3DOMObject* element, const M3DOMObject* other) {
    if (level && element->m_pTarget == other && !element->m_bTargetReached)
        level->GoalReached(element, 1);
}

void PressRobotButton(const contact_reactions::Touch& touch, M3DOMObject* owner) {
    using namespace contact_reactions;
    if (owner->m_nTypeID != element_type::kRobot ||
        !IsNearTag(owner, kButtonTag, touch.contact.vPosition, kButtonReach) || !MaySwitch(owner, touch.now))
        return;
    touch.game.ToggleElement(owner);
    owner->m_dTimer = touch.now;
    RunLoopingSound(owner, touch.game.ContactSound(RODAGame::kContactRobot));
}

// The nail (owner) pierces the balloon (balloon, unpierced) when the touch is near its point.
void PierceBalloon(const contact_reactions::Touch& touch, const M3DOMObject* nail, M3DOMObject* balloon) {
    if (!element_type::NameHolds(nail->m_szName, kNailNamePart) || balloon->m_nValN != 0)
        return;
    const float reach = element_type::NameBeginsWith(nail->m_szName, kHammerNailPrefix) ? kHammerNailReach : kNailReach;
    if (contact_reactions::IsNearTag(nail, kPikeTag, touch.contact.vPosition, reach))
        balloon->m_nValN = 1;
}

void ThrowSwitchLever(RODAGame& game, M3DOMObject* lever) {
    if (!element_type::NameBeginsWith(lever->m_szName, element_type::kSwitchLeverName) ||
        lever->m_vRot.x != kLeverThrown)
        return;
    lever->m_vAngularVelocity.x = kLeverReturnSpeed;
    if (lever->m_nValN == 0) {
        contact_reactions::PlaySound(game.ContactSound(RODAGame::kContactPowerSwitch));
        lever->m_nValN = 1;
    }
}

void PutOutCandle(const contact_reactions::Touch& touch, M3DOMObject* candle) {
    if (element_type::IsCandleName(candle->m_szName) && candle->m_fValF == kCandleBurning &&
        contact_reactions::IsNearPoint(candle->GetConnection(kFlameHolderKind, 0), touch.contact.vPosition,
                                       kFlameReach))
        touch.game.ToggleElement(candle);
}

void SwitchAirship(const contact_reactions::Touch& touch, M3DOMObject* element) {
    if (element->m_nTypeID != element_type::kAirship || !contact_reactions::MaySwitch(element, touch.now))
        return;
    touch.game.ToggleElement(element);
    element->m_dTimer = touch.now;
    contact_reactions::RunLoopingSound(element, touch.game.ContactSound(RODAGame::kContactAirship));
}

void LiftGramophoneArm(M3DOMObject* element) {
    if (element->m_nTypeID != element_type::kGramophone || element->m_nValN != 0)
        return;
    C3DObject* arm = element->GetChild(0) ? element->GetChild(0)->GetO(0) : nullptr;
    if (!arm)
        return;
    element->m_nValN = 1;
    arm->m_vOwnRot.x = kGramophoneArmUp;
}

void CollectBonus(const contact_reactions::Touch& touch) {
    M3DOMObject* element = touch.eB->m_nTypeID == element_type::kFreeBodyPlain ? touch.eB : touch.eA;
    if (!contact_reactions::MaySwitch(element, touch.now))
        return;
    contact_reactions::PlaySound(touch.game.ContactSound(RODAGame::kContactBonusBird));
    element->m_dTimer = touch.now;
    if (touch.game.m_pLevel)
        touch.game.m_pLevel->GoalReached(element, 0);
}

}  // namespace

namespace contact_reactions {

float HitSpeed(const PhysicsContactInfo& contact) {
    const CVector3& a = contact.vVelocityA;
    const CVector3& b = contact.vVelocityB;
    return CVector3(a.x + b.x, a.y + b.y, a.z + b.z).Length();
}

bool EitherIs(const Touch& touch, int32_t type) {
    return touch.eB->m_nTypeID == type || touch.eA->m_nTypeID == type;
}

bool IsNearPoint(const ConnectionPoint* point, const CVector3& at, float reach) {
    if (!point)
        return false;
    const CVector3& p = point->m_vWorldPos;
    return CVector3(p.x - at.x, p.y - at.y, p.z - at.z).Length() < reach;
}

bool IsNearTag(const M3DOMObject* mo, const char* tag, const CVector3& at, float reach) {
    return IsNearPoint(mo->FindTag(tag), at, reach);
}

bool MaySwitch(const M3DOMObject* element, double now) {
    return element->m_dTimer == 0.0 || now - element->m_dTimer > kSwitchCooldown;
}

void RunLoopingSound(M3DOMObject* element, CScriptSound* sound) {
    if (!sound)
        return;
    const int32_t voice = element->m_nSortKey;
    if (element->m_fValF != 0.0f) {
        if (voice == -1)
            mechanism_setup::SetVoice(element, sound->Play(CSoundDevice::kAnyVoice, 0));
        else if (!sound->IsVoicePlaying(voice))
            sound->Play(voice, 0);
    } else if (voice != -1) {
        sound->Stop(voice);
        mechanism_setup::SetVoice(element, -1);
    }
}

void PlaySound(CScriptSound* sound) {
    if (sound)
        sound->Play(CSoundDevice::kAnyVoice, 0);
}

}  // namespace contact_reactions

int RODAGame::OnContact(PhysicsContactInfo* contact) {
    RODAGame* controller = g_pGame ? g_pGame->m_pController : nullptr;
    return controller ? controller->ReactToContact(contact) : 1;
}

CScriptSound* RODAGame::ContactSound(EContactSound sound) {
    const int index = sound;
    if (index < 0 || index >= kContactSoundCount)
        return nullptr;
    CScriptSound*& kept = m_pContactSounds[index];
    if (!kept) {
        const CSoundHandler* sounds = m_pGame ? m_pGame->m_pSoundHandler : nullptr;
        kept = sounds ? sounds->Find(kContactSoundNames[index]) : nullptr;
    }
    return kept;
}

int RODAGame::ReactToContact(PhysicsContactInfo* contact) {
    using namespace contact_reactions;
    using namespace element_type;
    if (!contact || !contact->pBodyA || !contact->pBodyB)
        return 1;
    auto* oA = static_cast<M3DOMObject*>(contact->pBodyA->m_pOwner);
    auto* oB = static_cast<M3DOMObject*>(contact->pBodyB->m_pOwner);
    if (!oA || !oB)
        return 1;
    const double now = m_pGame ? m_pGame->m_fSceneClock : 0.0;
    const Touch touch{*this, *contact, oA, oB, ElementOf(oA), ElementOf(oB), now};

    ReportTarget(m_pLevel, touch.eA, touch.eB);
    ReportTarget(m_pLevel, touch.eB, touch.eA);
    if (oA->m_nTypeID == kRobot || oB->m_nTypeID == kRobot) {
        if (contact->fNormalSpeed < kPressApproach) {
            PressRobotButton(touch, oB);
            PressRobotButton(touch, oA);
        }
    } else if (touch.eA->m_nTypeID == kBalloon) {
        PierceBalloon(touch, oB, oA);
    }
    if (touch.eB->m_nTypeID == kBalloon)
        PierceBalloon(touch, oA, touch.eB);
    ThrowSwitchLever(*this, oB);
    PutOutCandle(touch, oB);
    PutOutCandle(touch, oA);

    const float hitSpeed = HitSpeed(*contact);
    if (EitherIs(touch, kAirship) && hitSpeed > kAirshipHitSpeed) {
        SwitchAirship(touch, touch.eB);
        SwitchAirship(touch, touch.eA);
        return 1;
    }
    if (EitherIs(touch, kGramophone) && hitSpeed > kGramophoneHitSpeed) {
        LiftGramophoneArm(touch.eB);
        LiftGramophoneArm(touch.eA);
        return 1;
    }
    if (EitherIs(touch, kFreeBodyPlain) && hitSpeed > kBonusHitSpeed) {
        CollectBonus(touch);
        return 1;
    }
    return ReactToHit(touch);
}
