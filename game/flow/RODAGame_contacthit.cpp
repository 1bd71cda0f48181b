// The contact reactions past the impact gate: the impact sound of the moving element, the
// reaction of the part that was hit (pumps, bellows, springs, lamps, catapults), nitro, power
// elements, and balloons cut by a crossbow bolt or scissors, which then pass through.
#include "engine/core/Vector3.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "game/flow/ContactGate.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODAGame_contact_local.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace contact_reactions {

namespace {

constexpr char kBellowsLeverPrefix[] = "tmo_wind_bellows_lever";
constexpr char kScissorsNamePart[] = "tmo_rope_scissors_";
constexpr char kButtonTag[] = "Button";
constexpr char kBoltCutTag[] = "Cut";
constexpr char kScissorsCutTag[] = "Cut01";

// A bellows' lever works when struck from above.
constexpr float kBellowsNormalY = 0.9f;
constexpr float kBellowsWind = 5.0f;
// A spring throws what lands on it away from it, lifted against its weight.
constexpr float kSpringThrow = 20.0f;
constexpr float kSpringLift = 10.0f;
constexpr float kLampButtonReach = 0.1f;
constexpr float kCatapultButtonReach = 0.1f;
constexpr float kCutReach = 0.09f;
constexpr float kNitroHitSpeed = 4.0f;
constexpr float kPowerElementHitSpeed = 0.25f;
// The power element's latch in the word after VALN.
constexpr int32_t kLatched = 1;

void PlayIfLoud(const Touch& touch, const ContactImpact& impact, RODAGame::EContactSound sound) {
    if (impact.loud)
        PlaySound(touch.game.ContactSound(sound));
}

void PlayImpactSound(const Touch& touch, const ContactImpact& impact) {
    if (!impact.loud)
        return;
    const RODAGame::EContactSound id = ImpactSoundOf(touch.eA->m_nTypeID);
    CScriptSound* sound = id == RODAGame::kContactSoundCount ? nullptr : touch.game.ContactSound(id);
    if (!sound)
        return;
    sound->SetVolume(impact.volume);
    sound->Play(CSoundDevice::kAnyVoice, 0);
}

void StartBellows(const Touch& touch, const ContactImpact& impact) {
    M3DOMObject* lever = touch.oB;
    M3DOMObject* bellows = lever->GetParent();
    if (!bellows || touch.contact.vNormal.y <= kBellowsNormalY || bellows->m_fValF != 0.0f)
        return;
    ConnectionPoint* wind = bellows->GetConnection(kWindPointKind, 0);
    if (!wind)
        return;
    bellows->m_fValF = 1.0f;
    wind->m_fValue = kBellowsWind;
    lever->m_fValF = lever->m_vRot.z;
    if (touch.game.m_pLevel)
        touch.game.m_pLevel->GoalReached(bellows, 0);
    PlayIfLoud(touch, impact, RODAGame::kContactBellow);
}

void ThrowFromSpring(const Touch& touch, const ContactImpact& impact) {
    CPhysicsBody* a = touch.contact.pBodyA;
    const CPhysicsBody* b = touch.contact.pBodyB;
    // A body taken out of the world has no place to throw from.
    if (!a->HasShapes() || !b->HasShapes())
        return;
    CVector3 pA;
    CVector3 pB;
    a->GetPosition(&pA);
    b->GetPosition(&pB);
    if (pA.y <= pB.y)
        return;
    a->SetLinearVelocity(CVector3(kSpringThrow * (pA.x - pB.x), kSpringThrow * (pA.y - pB.y), 0.0f));
    const auto lift = static_cast<float>(kSpringLift * touch.contact.massA.mass);
    a->AddForceAtPos(CVector3(0.0f, lift, 0.0f), touch.contact.vPosition);
    touch.oB->m_fValF = 1.0f;
    touch.oB->m_dTimer = touch.now;
    PlayIfLoud(touch, impact, RODAGame::kContactSpring);
}

// The part on B that was hit, by the first of its names and types that matches.
void ReactOfHitPart(const Touch& touch, const ContactImpact& impact) {
    using namespace element_type;
    M3DOMObject* oB = touch.oB;
    const CVector3& at = touch.contact.vPosition;
    if (NameBeginsWith(oB->m_szName, element_type::kBlowtorchPumpPrefix)) {
        if (oB->GetParent())
            touch.game.ToggleElement(oB->GetParent());
    } else if (NameBeginsWith(oB->m_szName, kBellowsLeverPrefix)) {
        StartBellows(touch, impact);
    } else if (oB->m_nTypeID == kSingleSwing) {
        ThrowFromSpring(touch, impact);
    } else if (oB->m_nTypeID == kPocketLamp) {
        if (IsNearTag(oB, kButtonTag, at, kLampButtonReach))
            touch.game.ToggleElement(oB);
        PlayIfLoud(touch, impact, RODAGame::kContactLampClick);
    } else if (oB->m_nTypeID == kCatapult) {
        if (oB->m_fValF == 0.0f && IsNearTag(oB, kButtonTag, at, kCatapultButtonReach))
            oB->m_fValF = 1.0f;
    }
}

void Fire(M3DOMObject* element) {
    if (element->m_nTypeID == element_type::kNitro)
        element->m_nValN = 1;
}

// The power element steps on, once until the latch is undone; 1 when it did.
bool PushPowerElement(const Touch& touch, M3DOMObject* element) {
    if (element->m_nTypeID != element_type::kPowerElement || element->m_nSortKey == kLatched)
        return false;
    C3DObject* lamp = element->GetO(kPowerElementLamp);
    if (!lamp)
        return false;
    element->m_nValN = element->m_nValN % 2 == 0 ? 1 : 0;
    element->m_nSortKey = kLatched;
    SetShaderByName(lamp, element->m_nValN == 0 ? "red" : "green");
    if (touch.game.m_pLevel)
        touch.game.m_pLevel->GoalReached(element, 0);
    return true;
}

// The cutter's cut at the balloon: it bursts, and the cutter passes through.
bool Cut(const Touch& touch, const M3DOMObject* cutter, const char* tag, const M3DOMObject* balloonElement,
         M3DOMObject* balloon) {
    if (balloonElement->m_nTypeID != element_type::kBalloon || balloon->m_nValN != 0 ||
        !IsNearTag(cutter, tag, touch.contact.vPosition, kCutReach))
        return false;
    balloon->m_nValN = 1;
    return true;
}

int CutBalloon(const Touch& touch) {
    using namespace element_type;
    const char* nameA = touch.oA->m_szName;
    const char* nameB = touch.oB->m_szName;
    if (NameBeginsWith(nameB, kCrossbowBoltPrefix) && Cut(touch, touch.oB, kBoltCutTag, touch.eA, touch.oA))
        return 0;
    if (NameHolds(nameB, kScissorsNamePart) && Cut(touch, touch.oB, kScissorsCutTag, touch.eA, touch.oA))
        return 0;
    if (NameBeginsWith(nameA, kCrossbowBoltPrefix) && Cut(touch, touch.oA, kBoltCutTag, touch.eB, touch.oB))
        return 0;
    return 1;
}

}  // namespace

int ReactToHit(const Touch& touch) {
    const ContactImpact impact = GateImpact(touch.contact, touch.oA, touch.oB);
    if (!impact.open)
        return 1;
    PlayImpactSound(touch, impact);
    ReactOfHitPart(touch, impact);

    const float hitSpeed = HitSpeed(touch.contact);
    if (EitherIs(touch, element_type::kNitro) && hitSpeed > kNitroHitSpeed) {
        Fire(touch.eB);
        Fire(touch.eA);
        return 1;
    }
    if (EitherIs(touch, element_type::kPowerElement) && hitSpeed > kPowerElementHitSpeed) {
        if (PushPowerElement(touch, touch.eB))
            PlaySound(touch.game.ContactSound(RODAGame::kContactPushButton));
        PushPowerElement(touch, touch.eA);
        return 1;
    }
    return CutBalloon(touch);
}

}  // namespace contact_reactions
