// What a flame does around it: the unlit elements near it catch fire, a gas flask fills, a fuze
// starts burning where the flame touches it, and a balloon under it bursts.
#include <algorithm>
#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementLookup.h"
#include "game/flow/elements/FuzeIgnition.h"
#include "game/flow/elements/FuzeSamples.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

// How near in x and y a flame must come to a flame holder to light it, and to a gas flask to
// fill it.
constexpr float kIgniteReach = 0.05f;
constexpr float kGasReach = 0.08f;
// How near a flame must come to a fuze's path to light it: a burning fuze's own sparks reach less.
constexpr float kFuzeReach = 0.1f;
constexpr float kFuzeToFuzeReach = 0.05f;
constexpr char kBurstTag[] = "Explode";
constexpr char kSoundBalloon[] = "SOUND_FX_BALLOON";

}  // namespace

void RODALevel::IgniteNear(M3DOMObject* source, const CVector3* point, float amount) {
    using namespace element_type;
    if (!m_pElements || !point)
        return;
    const bool fromFuze = IsFuze(source);
    for (CPointerList::Node* node = m_pElements->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        if (element == source)
            continue;
        if (element->m_fValF == 0.0f && CatchesFire(element)) {
            ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
            if (!holder)
                continue;
            const float reach = std::hypot(holder->m_vWorldPos.x - point->x, holder->m_vWorldPos.y - point->y);
            if (element->m_nTypeID == kGasFlask) {
                ConnectionPoint* gas = element->FindTag(kGasTag);
                if (!fromFuze && reach < kGasReach && gas)
                    gas->m_fValue = std::min(amount, 1.0f) * kFullGas;
            } else if (reach < kIgniteReach) {
                LightCandle(element);
                if (CParticleSystem* flame = SystemOf(holder->m_pEffect))
                    flame->m_bEmitting = 1;
                if (IsCandleName(element->m_szName)) {
                    GoalReached(element, 0);
                    element->m_nValN = 0;
                }
            }
        } else if (IsFuze(element) && !fromFuze) {
            // A flame carried by an element that has done its work lights no fuze.
            if (source && source->m_nValN != 0)
                continue;
            BurnFuze(element, source, point);
            m_bFuzeTouched = 1;
        } else if (element->m_nTypeID == kBalloon && element->m_nValN == kBalloonWhole) {
            const C3DObject* look = element->GetO(0);
            float distance = 0.0f;
            if (look && look->RayPick(*point, CVector3(0.0f, 0.0f, 1.0f), &distance))
                BurstBalloon(element);
        }
    }
}

uint32_t RODALevel::BurnFuze(M3DOMObject* fuze, const M3DOMObject* source, const CVector3* point) {
    if (!fuze || !point)
        return 0;
    CFuzePath* path = fuze->m_pFuzePath;
    const float reach = IsFuze(source) ? kFuzeToFuzeReach : kFuzeReach;
    const bool near = VisitFuzeSamples(path, [&](float fraction, const CVector3& sample) {
        CVector3 offset;
        if (!(sample.Subtract(&offset, *point)->Length() < reach))
            return false;
        if (IgniteFuzeAt(path, fraction, sample))
            GoalReached(fuze, 0);
        return true;
    });
    return near ? 1 : 0;
}

void RODALevel::BurstBalloon(M3DOMObject* balloon) {
    if (!balloon || balloon->m_nValN >= kBalloonBurst)
        return;
    ConnectionPoint* tag = balloon->FindTag(kBurstTag);
    if (!tag)
        return;
    if (m_pGame)
        m_pGame->CreateBalloonBurst(tag);
    GoalReached(balloon, 0);
    balloon->SetVisible(0);
    if (CPhysicsWorld* world = m_pGame ? m_pGame->m_pPhysicsWorld : nullptr)
        world->RemoveBody(balloon->m_pBody);
    balloon->m_nValN = kBalloonBurst;
    if (CScriptSound* sound = KeptSound(&m_pBalloonSound, kSoundBalloon))
        sound->Play(CSoundDevice::kAnyVoice, 0);
}
