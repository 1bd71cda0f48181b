// An explosive going off: its goal, its blast and the push on the loose bodies around it, its
// sound, and what it does to its neighbours: bricks of walls broken, explosives lit to follow it
// by their distance, lit candles blown out and balloons burst.
#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/flow/VectorMeasures.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

// VALN of a brick: 0 whole, 1 broken.
constexpr int32_t kBrickBroken = 1;
// The glow a lit flame source shows.
constexpr int kFlameGlowObject = 1;

// The blast pushes loose bodies within this radius, weaker towards its edge.
constexpr float kBlastForce = 50.0f;
constexpr float kBlastRadius = 2.0f;
// What lies nearer than this is hit: in x and y for bricks and explosives, in space for
// candles and balloons.
constexpr float kNeighbourReach = 1.0f;
// A neighbour goes off half a second per unit of distance later; one lit by a flame no longer
// ago than this still counts as fresh and is re-timed.
constexpr double kChainDelayPerUnit = 0.5;
constexpr double kFreshlyLit = 0.5;

constexpr char kSoundBomb[] = "SOUND_FX_EXPLOSION_BOMB";
constexpr char kSoundNitro[] = "SOUND_FX_EXPLOSION_NITRO";
constexpr char kSoundOther[] = "SOUND_FX_EXPLOSION";

bool IsChainedExplosive(int32_t id) {
    using namespace element_type;
    return id == kExplosive || id == kPluggedExplosive || id == kNitro || element_type::IsBombId(id);
}

float DistanceXY(const CVector3& a, const CVector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

const char* ExplosionSoundName(int32_t id) {
    if (element_type::IsBombId(id))
        return kSoundBomb;
    return id == element_type::kNitro ? kSoundNitro : kSoundOther;
}

M3DOMObject* ChildNamed(const M3DOMObject* mo, const char* name) {
    for (int i = 0; M3DOMObject* child = mo->GetChild(i); ++i) {
        if (element_type::NameIs(child->m_szName, name))
            return child;
    }
    return nullptr;
}

}  // namespace

double RODALevel::BombFuseTime(int32_t id) {
    using namespace element_type;
    switch (id) {
    case kBombFirst:
        return 6.0;
    case kBombMiddle:
        return 3.0;
    case kBombLast:
        return 1.0;
    default:
        return kExplosiveFuseTime;
    }
}

uint32_t RODALevel::ExplodeElement(M3DOMObject* element) {
    if (!element || element->m_nValN >= kSpent)
        return 0;
    if (C3DObject* look = element->GetO(0))
        look->m_bVisible = 0;
    // A lit fuse's glow would hang in the air where the explosive was.
    if (C3DObject* glow = HasFlameGlow(element) ? element->GetO(kFlameGlowObject) : nullptr)
        glow->m_bVisible = 0;
    if (element->m_nTypeID == element_type::kPluggedExplosive)
        TearOffCable(element);
    GoalReached(element, 0);
    element->m_fValF = kBurntDown;
    element->m_nValN = kSpent;
    if (ConnectionPoint* tag = element->FindTag(kExplodeTag)) {
        if (m_pGame) {
            m_pGame->CreateExplosion(tag);
            if (m_pGame->m_pPhysicsWorld)
                m_pGame->m_pPhysicsWorld->ApplyExplosion(tag->m_vWorldPos, kBlastForce, kBlastRadius);
        }
    }
    const CSoundHandler* sounds = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_pSoundHandler : nullptr;
    if (CScriptSound* sound = sounds ? sounds->Find(ExplosionSoundName(element->m_nTypeID)) : nullptr)
        sound->Play(CSoundDevice::kAnyVoice, 0);
    for (CPointerList::Node* node = m_pElements ? m_pElements->m_pList->m_pHead : nullptr; node; node = node->m_pNext) {
        auto* neighbour = static_cast<M3DOMObject*>(node->m_data);
        if (neighbour != element)
            HitByExplosion(element, neighbour);
    }
    return 1;
}

void RODALevel::TearOffCable(M3DOMObject* element) {
    ConnectionPoint* point = element->GetConnection(kConnectionCable, 0);
    if (CConnection* cable = point ? point->m_pLink : nullptr) {
        // The partners stay, so that the stop's clean-up counts the pair; neither end may keep
        // the freed record.
        for (ConnectionPoint* end : {cable->m_pEndA, cable->m_pEndB, point->m_pPartner}) {
            if (end && end->m_pLink == cable)
                end->m_pLink = nullptr;
        }
        point->m_pLink = nullptr;
        ForgetHeldLink(cable);
        if (CConnectionList* list = Connections())
            list->Remove(cable);
    }
    DeleteLinkPlug(point);
    if (M3DOMObject* plug = ChildNamed(element, kPowerPlugTemplate))
        element->RemoveChild(plug, 1);
}

void RODALevel::HitByExplosion(const M3DOMObject* blast, M3DOMObject* neighbour) {
    using namespace element_type;
    const CVector3& at = blast->m_vPos;
    const int32_t id = neighbour->m_nTypeID;
    const double now = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_fSceneClock : 0.0;
    if (id == kBreakable) {
        BreakBricks(at, neighbour);
    } else if (IsChainedExplosive(id)) {
        const float d = DistanceXY(at, neighbour->m_vPos);
        const bool fresh = neighbour->m_dTimer == 0.0 || now - neighbour->m_dTimer <= kFreshlyLit;
        const bool idle = neighbour->m_nValN == 0 || neighbour->m_nValN == kTriggered;
        if (!idle || !fresh || !(d < kNeighbourReach))
            return;
        neighbour->m_nValN = kTriggered;
        neighbour->m_fValF = kLit;
        // Its fuse runs down d x 0.5 s from now, whatever its own length.
        neighbour->m_dTimer = now + d * kChainDelayPerUnit - BombFuseTime(id);
    } else if (IsCandleName(neighbour->m_szName) && neighbour->m_fValF != 0.0f) {
        const ConnectionPoint* holder = neighbour->GetConnection(kFlameHolderKind, 0);
        if (holder && Distance(holder->m_vWorldPos, at) < kNeighbourReach && m_pGame)
            m_pGame->ToggleElement(neighbour);
    } else if (id == kBalloon && neighbour->m_nValN == kBalloonWhole) {
        const ConnectionPoint* tag = neighbour->FindTag(kExplodeTag);
        if (tag && Distance(tag->m_vWorldPos, at) < kNeighbourReach)
            BurstBalloon(neighbour);
    }
}

void RODALevel::BreakBricks(const CVector3& at, M3DOMObject* wall) {
    CPhysicsWorld* world = m_pGame ? m_pGame->m_pPhysicsWorld : nullptr;
    const double dt = m_pGame && m_pGame->m_pGame ? m_pGame->m_pGame->m_fStepTime : 0.0;
    bool broke = false;
    bool whole = false;
    for (int i = 0; M3DOMObject* brick = wall->GetChild(i); ++i) {
        if (brick->m_nValN != 0)
            continue;
        if (!(DistanceXY(at, brick->m_vPos) < kNeighbourReach)) {
            whole = true;
            continue;
        }
        brick->m_nValN = kBrickBroken;
        brick->SetVisible(0);
        if (CParticleSystem* burst = m_pGame ? SystemOf(m_pGame->CreateBrickExplosion(brick)) : nullptr) {
            burst->Step(&dt);
            burst->m_bEmitting = 0;
        }
        if (world && brick->m_pBody)
            world->RemoveBody(brick->m_pBody);
        broke = true;
    }
    if (broke && !whole)
        GoalReached(wall, 0);
}
