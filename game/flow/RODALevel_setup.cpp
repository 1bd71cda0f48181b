// The physics of a run, set up once when it starts: each placed element gets its bodies by the
// first matching rule of each of two lists, in the lists' order, with its material (bounce,
// friction, density), field mask, dampings, frozen and moving parts, hinges, force fields,
// parts that never collide and looping sound. The element families with hinged parts are in
// RODALevel_setup_hinged.cpp.
#include <cstring>

#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_setup_local.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace mechanism_setup {

// Nothing happens for a null part or a part without a body. Bounce and friction are stored as
// fields, while density goes through the body's own SetDensity.
void SetMaterial(M3DOMObject* part, const BodyMaterial& material) {
    CPhysicsBody* body = part ? part->m_pBody : nullptr;
    if (!body)
        return;
    body->m_fBounce = material.bounce;
    body->m_fFriction = material.friction;
    body->SetDensity(material.density);
}

void SetDensity(M3DOMObject* part, float density) {
    if (part && part->m_pBody)
        part->m_pBody->SetDensity(density);
}

void SetFieldMask(M3DOMObject* part, uint32_t mask) {
    if (part && part->m_pBody)
        part->m_pBody->m_nFieldMask = mask;
}

void SetDampings(M3DOMObject* part, float linear, float angular) {
    if (!part || !part->m_pBody)
        return;
    part->m_pBody->m_fLinearDamping = linear;
    part->m_pBody->m_fAngularDamping = angular;
}

// The body's Rebuild receives the mode and a null second argument, so the same body is reused
// rather than replaced.
void SetFrozen(M3DOMObject* part, int frozen) {
    if (part && part->m_pBody)
        part->m_pBody->Rebuild(frozen, nullptr);
}

// Unlike its neighbours this has no null check, so it needs a part; every caller here passes one
// it has already found.
void ClearRelativeFlags(M3DOMObject* part) {
    part->m_bRelative = 0;
    part->m_bRotRel = 0;
}

// A null part or a part with no first object counts as unflipped. A zero x scale counts as
// flipped, because the test is at most 0.
bool IsFlipped(const M3DOMObject* part) {
    const C3DObject* o = part ? part->GetO(0) : nullptr;
    return o && o->m_vScale.x <= 0.0f;
}

// The first body is required and the second is optional, with none meaning the world. If a second
// part is named but has no body, no hinge is made rather than one to the world.
struct dxJoint* AddPartHinge(CPhysicsWorld* world, M3DOMObject* first, M3DOMObject* second, const CVector3* anchor,
                             float maxForce, const HingeStops& stops) {
    CPhysicsBody* a = first ? first->m_pBody : nullptr;
    CPhysicsBody* b = second ? second->m_pBody : nullptr;
    // A hinge between two frozen bodies would join the world to itself.
    const bool moves = (a && !a->m_bStatic) || (b && !b->m_bStatic);
    // Example: a frozen first part with no second gives a false moves, so nullptr comes back. A
    // dynamic first part with a null second hinges to the world at the anchor.
    if (!world || !anchor || !a || (second && !b) || !moves)
        return nullptr;
    return world->AddHinge(a, b, *anchor, maxForce, stops.bStops, stops.lo, stops.hi);
}

// Returns the address of the point's own world position, not a copy. It reflects the transforms
// most recently computed for the tree.
const CVector3* TagPosition(const M3DOMObject* part, const char* tag) {
    const ConnectionPoint* point = part ? part->FindTag(tag) : nullptr;
    return point ? &point->m_vWorldPos : nullptr;
}

void SetVoice(M3DOMObject* element, int32_t voice) {
    // The word after VALN holds the voice during a run.
    element->m_nSortKey = voice;
}

}  // namespace mechanism_setup

namespace {

// Force-field masks: bit 1 the blowers' wind, bit 2 the magnets' pull.
constexpr uint32_t kWindMask = 1;
// Bit 2, tested by the magnets' fields added with this mask.
constexpr uint32_t kMagnetMask = 2;
// The value 3, so such a body feels both the wind and the magnets.
constexpr uint32_t kWindAndMagnetMask = kWindMask | kMagnetMask;
// A magnet pulls with this strength through each of its two cones.
constexpr float kMagnetPull = -0.05f;
// The vacuum blower blows through its first two wind points, the other wind makers their first.
constexpr int kBlowerWindPoints = 2;
// The wind makers' fields start still; their elements set the strength while they blow.
constexpr float kStillWind = 0.0f;

// Names looked up once in the sound handler by KeptSound and cached on the level.
constexpr char kSoundRobot[] = "SOUND_FX_ROBOT";
constexpr char kSoundAirship[] = "SOUND_FX_AIRSHIP";

// Part names searched for among an element's parts with FindByName.
constexpr char kCannonBall[] = "tmo_heat_cannon_ball";
constexpr char kRocketPart[] = "tmo_heat_rocket_rocket";
constexpr char kToast[] = "tmo_power_toaster_toast";
constexpr char kToasterDummy[] = "tmo_power_toaster_dummy";
constexpr char kCatapultSling[] = "tmo_catapult_sling";
// The toast and the toaster's dummy part never collide.
constexpr int kToastNoCollide = 5;
// Only the density is set for the sling; it keeps the body's default bounce and friction.
constexpr float kCatapultSlingDensity = 100.0f;
// The candle that is not the plain one is one body made from its third object.
constexpr int kCandleBodyObject = 2;
// Applied only to the candle whose body comes from its third object, and only when that object has
// a model.
constexpr mechanism_setup::BodyMaterial kCandleMaterial = {0.2f, 0.4f, 0.6f};

constexpr mechanism_setup::BodyMaterial kAirshipMaterial = {0.01f, 0.5f, 5.0f};
constexpr float kAirshipLinearDamping = 0.5f;
constexpr float kAirshipAngularDamping = 0.2f;
constexpr mechanism_setup::BodyMaterial kCannonBallMaterial = {0.2f, 0.2f, 5.0f};
constexpr mechanism_setup::BodyMaterial kRocketMaterial = {0.25f, 0.0f, 2.0f};
constexpr mechanism_setup::BodyMaterial kToastMaterial = {0.15f, 0.1f, 0.1f};
// The dampings of the parts that are launched.
constexpr float kFlyingLinearDamping = 0.001f;
constexpr float kFlyingAngularDamping = 0.01f;
constexpr mechanism_setup::BodyMaterial kBalloonMaterial = {0.2f, 0.5f, 0.5f};
constexpr float kBalloonLinearDamping = 0.3f;
constexpr float kBalloonAngularDamping = 0.1f;

// An element that is one body of one material, with a field mask when setMask is set.
struct FreeBodyRule {
    // Compared with the element's m_nTypeID by RuleFor, which takes the first rule with this id.
    int32_t id;
    mechanism_setup::BodyMaterial material;
    // When this is false, the mask below is ignored and the body keeps whatever mask its creation
    // gave it.
    bool setMask;
    uint32_t mask;
};

// Consulted only after the two static parts in the first rules, so an id here is caught before
// every other first-list rule.
constexpr FreeBodyRule kFirstFreeBodies[] = {
    {element_type::kFreeBodySmooth, {0.1f, 0.2f, 0.2f}, false, 0},
    {element_type::kGoalBodyCatch, {0.1f, 0.2f, 0.4f}, true, kWindAndMagnetMask},
    {element_type::kFreeBodyFieldA, {0.1f, 0.2f, 0.25f}, true, kWindAndMagnetMask},
    {element_type::kFreeBodyFieldB, {0.1f, 0.3f, 1.0f}, true, kWindAndMagnetMask},
    {element_type::kFreeBodyFieldD, {0.1f, 0.5f, 1.0f}, true, kWindAndMagnetMask},
    {element_type::kFreeBodyFieldE, {0.1f, 0.3f, 0.5f}, true, kWindAndMagnetMask},
};

// Reached only after the hinged, wind, airship, plain, candle and silent rules of the second list
// have all failed to match.
constexpr FreeBodyRule kSecondFreeBodies[] = {
    {element_type::kFreeBodyLight, {0.2f, 0.3f, 0.2f}, false, 0},
    {element_type::kFreeBodyFieldC, {0.2f, 0.3f, 0.2f}, true, kWindAndMagnetMask},
    {element_type::kFreeBodyPlain, {0.1f, 0.3f, 0.25f}, false, 0},
    {element_type::kGoalBodyTest, {0.1f, 0.2f, 0.7f}, true, kWindAndMagnetMask},
    {element_type::kFreeBodyHeavy, {0.1f, 0.3f, 0.3f}, false, 0},
    {element_type::kExplosive, {0.1f, 0.3f, 0.2f}, false, 0},
    {element_type::kNitro, {0.1f, 0.3f, 0.2f}, false, 0},
    {element_type::kBombFirst, {0.2f, 0.2f, 0.7f}, true, kWindAndMagnetMask},
    {element_type::kBombMiddle, {0.2f, 0.2f, 0.7f}, true, kWindAndMagnetMask},
    {element_type::kBombLast, {0.2f, 0.2f, 0.7f}, true, kWindAndMagnetMask},
};

// The balls' materials by id; a ball of another id keeps the body's defaults.
struct BallRule {
    int32_t id;
    mechanism_setup::BodyMaterial material;
    float linearDamping;
    float angularDamping;
    bool setMask;
    uint32_t mask;
};

// A damping pair of 0 and 0 leaves the body's dampings untouched. Example: the rebounding ball's
// pair 0.00002 and 0 is non-zero, so both dampings are written and its angular damping becomes 0.
constexpr BallRule kBalls[] = {
    {element_type::kBallDense, {0.2f, 0.2f, 0.7f}, 0.0f, 0.0f, false, 0},
    {element_type::kBallExtra, {0.2f, 0.2f, 1.5f}, 0.0f, 0.0f, false, 0},
    {element_type::kBallBouncy, {0.7f, 0.3f, 0.3f}, 0.0f, 0.0f, false, 0},
    {element_type::kBallRebounding, {0.9f, 0.01f, 0.1f}, 0.00002f, 0.0f, false, 0},
    {element_type::kBallMagnetic, {0.2f, 0.2f, 0.7f}, 0.0f, 0.0f, true, kWindAndMagnetMask},
    {element_type::kBallSpringy, {0.7f, 0.2f, 0.5f}, 0.0f, 0.0f, false, 0},
    {element_type::kBallLight, {0.5f, 0.2f, 0.1f}, 0.007f, 0.004f, true, kWindMask},
};

// The elements whose rule is their physics alone, by list.
constexpr int32_t kFirstPlainIds[] = {element_type::kSteamEngine, element_type::kBoiler, element_type::kHammer};
// Tested only after the belt wheels and the bell in the first rules.
constexpr int32_t kFirstPlainIdsLater[] = {
    element_type::kGauge,  element_type::kPhotocell,     element_type::kLightning,   element_type::kStaticPowerPart,
    element_type::kDimmer, element_type::kElectricLamp,  element_type::kStaticPartD, element_type::kGravityTube,
};
// Tested right after the airship and before any candle.
constexpr int32_t kSecondPlainIdsEarly[] = {element_type::kWindVane, element_type::kLens,
                                            element_type::kLightSensitive};
// Checked after the candles and before the silent ids and the second free-body list.
constexpr int32_t kSecondPlainIds[] = {
    element_type::kHeatedSpinner, element_type::kBlowtorch,   element_type::kPowerSwitch, element_type::kPowerElement,
    element_type::kStaticPartC,   element_type::kDynamo,      element_type::kPluggedExplosive,
    element_type::kPowerSource,   element_type::kSingleSwing, element_type::kConveyor,    element_type::kPocketLamp,
    element_type::kBreakable,
};
// Physics, and a voice that no sound holds yet.
constexpr int32_t kSecondSilentIds[] = {element_type::kMotor, element_type::kGramophone, element_type::kGasFlask};

// A linear scan whose array length is deduced from the array argument; an empty match gives false.
template <size_t N>
bool IsOneOf(int32_t id, const int32_t (&ids)[N]) {
    for (int32_t listed : ids) {
        if (listed == id)
            return true;
    }
    return false;
}

// Returns a pointer into the static table, so it stays valid for the whole program. It returns
// nullptr when no rule has the id.
template <typename Rule, size_t N>
const Rule* RuleFor(int32_t id, const Rule (&rules)[N]) {
    for (const Rule& rule : rules) {
        if (rule.id == id)
            return &rule;
    }
    return nullptr;
}

// The mask is written only when the rule asks for it, and the material is always applied
// afterwards.
void ApplyFreeBody(M3DOMObject* element, const FreeBodyRule& rule) {
    if (rule.setMask)
        mechanism_setup::SetFieldMask(element, rule.mask);
    mechanism_setup::SetMaterial(element, rule.material);
}

// An id with no row in kBalls returns at once, so that ball keeps every body default.
void ApplyBall(M3DOMObject* element) {
    using namespace mechanism_setup;
    const BallRule* rule = RuleFor(element->m_nTypeID, kBalls);
    if (!rule)
        return;
    SetMaterial(element, rule->material);
    // Both dampings are written together, so a rule with one non-zero value also overwrites the
    // other.
    if (rule->linearDamping != 0.0f || rule->angularDamping != 0.0f)
        SetDampings(element, rule->linearDamping, rule->angularDamping);
    if (rule->setMask)
        SetFieldMask(element, rule->mask);
}

// Each of the magnet's two points that carries a cone pulls through it.
void AddMagnetFields(CPhysicsWorld* world, const M3DOMObject* magnet) {
    // kMagneticPoints bounds the index; a point where ConeAt finds no cone adds no field.
    for (int i = 0; i < kMagneticPoints; ++i) {
        if (CForceCone* cone = ConeAt(magnet->GetConnection(kMagneticPointKind, i)))
            world->AddForceField(cone, kMagnetPull, kMagnetMask);
    }
}

// Indices 0 to points minus 1 are visited. A point with no effect pair, or a pair without a cone,
// adds no field.
void AddWindFields(CPhysicsWorld* world, const M3DOMObject* maker, int points) {
    for (int i = 0; i < points; ++i) {
        const CElementEffectPair* pair = EffectPairAt(maker->GetConnection(kWindPointKind, i));
        if (pair && pair->m_pCone)
            world->AddForceField(pair->m_pCone, kStillWind, kWindMask);
    }
}

// A part that waits frozen until its element launches it (the rocket, the toast): its material,
// the launched parts' dampings, and placed by the physics alone.
void HoldForLaunch(M3DOMObject* part, const mechanism_setup::BodyMaterial& material) {
    using namespace mechanism_setup;
    // Material first, then dampings, then the frozen rebuild, then detachment from the parent.
    SetMaterial(part, material);
    SetDampings(part, kFlyingLinearDamping, kFlyingAngularDamping);
    SetFrozen(part, 1);
    ClearRelativeFlags(part);
}

// The element's looping sound started when it is on: its voice, -1 when it stays silent.
void StartLoopWhenOn(M3DOMObject* element, CScriptSound* sound) {
    // The voice is cleared first, so a missing sound or a zero m_fValF leaves it at -1. Otherwise
    // it holds whatever Play returns.
    mechanism_setup::SetVoice(element, -1);
    if (sound && element->m_fValF != 0.0f)
        mechanism_setup::SetVoice(element, sound->Play(CSoundDevice::kAnyVoice, 0));
}

}  // namespace

// The cache slot is filled on the first lookup that succeeds. A failed lookup leaves it null, so
// the next call tries again.
CScriptSound* RODALevel::KeptSound(CScriptSound** kept, const char* name) const {
    if (!*kept) {
        const CSoundHandler* sounds = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_pSoundHandler : nullptr;
        *kept = sounds ? sounds->Find(name) : nullptr;
    }
    return *kept;
}

// This returns without doing anything when the world, the element list, the game or its physics
// world is missing.
void RODALevel::SetUpMechanisms() {
    M3DOMWorld* world = World();
    if (!world || !m_pElements || !m_pGame || !m_pGame->m_pPhysicsWorld)
        return;
    // The tags and objects stand where the elements do, and nothing moves.
    world->m_pInstanceTree->UpdateTransforms(nullptr);
    // Every element is offered to both rule lists in turn, and their results are ignored. An
    // element matched by both lists therefore gets both set-ups.
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        SetUpByFirstRules(element);
        SetUpBySecondRules(element);
        // The reset leaves a fuze's voice word at 0, which is a voice another sound may hold.
        if (element_type::IsFuzeName(element->m_szName))
            mechanism_setup::SetVoice(element, -1);
    }
}

// Returns true at the first rule whose test matches and false when none does. A pipe-named element
// is therefore handled here before the plain ids below, even if its id is listed there.
bool RODALevel::SetUpByFirstRules(M3DOMObject* element) {
    using namespace mechanism_setup;
    using namespace element_type;
    CPhysicsWorld* world = m_pGame->m_pPhysicsWorld;
    const int32_t id = element->m_nTypeID;
    // These two get their physics and nothing else.
    if (id == kStaticPartA || id == kStaticPartB) {
        CreatePhysics(element, 0);
        return true;
    }
    if (const FreeBodyRule* rule = RuleFor(id, kFirstFreeBodies)) {
        CreatePhysics(element, 0);
        ApplyFreeBody(element, *rule);
        return true;
    }
    if (id == kMagnet) {
        CreatePhysics(element, 0);
        AddMagnetFields(world, element);
        return true;
    }
    if (id == kMotorFlap) {
        CreatePhysics(element, 0);
        SetUpMotorFlap(world, element);
        return true;
    }
    if (IsPipeName(element->m_szName)) {
        CreatePhysics(element, 0);
        // Only the valve and the whistle get hinged handles; any other pipe piece is physics
        // alone.
        if (id == kSteamValve)
            SetUpValve(world, element);
        else if (id == kSteamWhistle)
            SetUpWhistle(world, element);
        return true;
    }
    if (IsOneOf(id, kFirstPlainIds) || IsBeltGearName(element->m_szName)) {
        CreatePhysics(element, 0);
        return true;
    }
    if (id == kBeltWheelA || id == kBeltWheelB) {
        CreatePhysics(element, 0);
        SetUpBeltWheel(world, element);
        return true;
    }
    if (id == kBell) {
        CreatePhysics(element, 0);
        // The bell's voice starts at -1, so no sound is held until it rings.
        SetVoice(element, -1);
        return true;
    }
    if (IsOneOf(id, kFirstPlainIdsLater)) {
        CreatePhysics(element, 0);
        return true;
    }
    return false;
}

// This has the same first-match rule as the first list. The by-name ball test comes last, so a
// ball-named element whose id matches an earlier rule never reaches ApplyBall.
bool RODALevel::SetUpBySecondRules(M3DOMObject* element) {
    using namespace mechanism_setup;
    using namespace element_type;
    CPhysicsWorld* world = m_pGame->m_pPhysicsWorld;
    const int32_t id = element->m_nTypeID;
    if (id == kFlap || id == kScissors || id == kCrossbow) {
        CreatePhysics(element, 0);
        if (id == kFlap)
            SetUpFlap(world, element);
        else if (id == kScissors)
            SetUpScissors(world, element, m_pGame->m_pGame ? m_pGame->m_pGame->m_fSceneClock : 0.0);
        else
            SetUpCrossbow(world, element);
        return true;
    }
    if (id == kWindmill || id == kBellows || id == kVacuumBlower) {
        CreatePhysics(element, 0);
        const bool blower = id == kVacuumBlower;
        // The vacuum blower gets two wind fields, while the windmill and the bellows get one each.
        AddWindFields(world, element, blower ? kBlowerWindPoints : 1);
        if (blower)
            SetVoice(element, -1);
        return true;
    }
    if (id == kAirship) {
        // The airship's mask is wind only, so magnets do not pull it.
        CreatePhysics(element, 1);
        SetFieldMask(element, kWindMask);
        SetMaterial(element, kAirshipMaterial);
        SetDampings(element, kAirshipLinearDamping, kAirshipAngularDamping);
        StartLoopWhenOn(element, KeptSound(&m_pAirshipSound, kSoundAirship));
        return true;
    }
    if (IsOneOf(id, kSecondPlainIdsEarly)) {
        CreatePhysics(element, 0);
        return true;
    }
    if (IsCandleName(element->m_szName)) {
        // Only an exact name match counts as the plain candle. Any other candle-named element is
        // given no body when its third object or that object's model is missing, yet it still
        // counts as handled.
        if (strcmp(element->m_szName, kCandleNamePart) == 0) {
            CreatePhysics(element, 0);
            return true;
        }
        const C3DObject* o = element->GetO(kCandleBodyObject);
        if (o && o->GetModel()) {
            // The body is built directly from the third object's model and world matrix, with the
            // wind mask, instead of through CreatePhysics.
            element->m_pBody = world->AddBody(o->GetModel(), element, 0, &o->m_mWorld, -1, kWindMask);
            SetMaterial(element, kCandleMaterial);
        }
        return true;
    }
    if (IsOneOf(id, kSecondPlainIds)) {
        CreatePhysics(element, 0);
        return true;
    }
    if (IsOneOf(id, kSecondSilentIds)) {
        CreatePhysics(element, 0);
        SetVoice(element, -1);
        return true;
    }
    if (const FreeBodyRule* rule = RuleFor(id, kSecondFreeBodies)) {
        CreatePhysics(element, 0);
        ApplyFreeBody(element, *rule);
        return true;
    }
    switch (id) {
    case kCannon:
        CreatePhysics(element, 0);
        // When the cannon has no ball part by that name, only the cannon's own physics is made.
        if (M3DOMObject* ball = element->FindByName(kCannonBall, 0)) {
            // Density and mode rebuild the shapes, which come back enabled: disabled last.
            SetMaterial(ball, kCannonBallMaterial);
            SetFrozen(ball, 1);
            // The guard covers a ball that got no body.
            if (ball->m_pBody)
                ball->m_pBody->EnableGeoms(0);
        }
        return true;
    case kRocket:
        CreatePhysics(element, 0);
        if (M3DOMObject* rocket = element->FindByName(kRocketPart, 0)) {
            HoldForLaunch(rocket, kRocketMaterial);
            if (CPhysicsBody* body = rocket->m_pBody) {
                // The rocket's body is pinned at the element's position and flagged as a rocket
                // after it has been held for launch.
                body->Pin(1, &element->m_vPos);
                body->m_bRocket = 1;
            }
        }
        return true;
    case kIndicator:
        CreatePhysics(element, 0);
        // The goal is reached only when the needle's own z rotation is exactly 0. The third
        // object's shader is then set to red for kIndicatorRed and green for any other value.
        if (const C3DObject* needle = element->GetO(1); needle && needle->m_vOwnRot.z == 0.0f) {
            GoalReached(element, 0);
            SetShaderByName(element->GetO(2), element->m_nValN == kIndicatorRed ? "red" : "green");
        }
        return true;
    case kToaster:
        CreatePhysics(element, 0);
        // The dummy's side of the pair is set even when no toast is found.
        if (M3DOMObject* toast = element->FindByName(kToast, 0)) {
            HoldForLaunch(toast, kToastMaterial);
            if (toast->m_pBody)
                toast->m_pBody->m_nNoCollideId = kToastNoCollide;
        }
        if (M3DOMObject* dummy = element->FindByName(kToasterDummy, 0); dummy && dummy->m_pBody)
            dummy->m_pBody->m_nNoCollideWith = kToastNoCollide;
        return true;
    case kCatapult:
        CreatePhysics(element, 0);
        if (M3DOMObject* sling = element->FindByName(kCatapultSling, 0)) {
            // The sling gets its density, is frozen and is detached from its parent, but no
            // material is set.
            SetDensity(sling, kCatapultSlingDensity);
            SetFrozen(sling, 1);
            ClearRelativeFlags(sling);
        }
        return true;
    case kPushButton:
        CreatePhysics(element, 0);
        SetUpPushButton(world, element);
        return true;
    case kTrapDoor:
        CreatePhysics(element, 0);
        SetUpTrapDoor(world, element);
        return true;
    case kBalloon:
        CreatePhysics(element, 0);
        SetMaterial(element, kBalloonMaterial);
        SetDampings(element, kBalloonLinearDamping, kBalloonAngularDamping);
        return true;
    case kRobot:
        // No CreatePhysics happens here, because SetUpRobot makes the robot's body and then its
        // wheels' bodies.
        SetUpRobot(*this, world, element);
        StartLoopWhenOn(element, KeptSound(&m_pRobotSound, kSoundRobot));
        return true;
    case kVehicle:
        SetUpVehicle(*this, world, element);
        return true;
    default:
        break;
    }
    // Balls are matched by name, not id, so any id not caught above can still land here.
    if (IsBallName(element->m_szName)) {
        CreatePhysics(element, 0);
        ApplyBall(element);
        return true;
    }
    // No rule in the second list matched, so the element is left as it was.
    return false;
}
