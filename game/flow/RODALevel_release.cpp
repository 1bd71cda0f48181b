// The run-time attachments an element carries (emitters, cones, cone pairs, cloths) taken
// back out of the world's lists before the element goes, so that nothing is drawn or pushed
// where it was. Every path that deletes elements comes through here.
#include <cstring>

#include "engine/graphics/ParticleSystem.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ForceConeAffector.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

// Tags whose emitters the element's kinds keep: explosions and engines of rockets and
// balloons, smoke of cannons and dynamite, sparks of power parts, a gas flask's steam. Each is
// released wherever it is found, so that no kind's emitter outlives its element.
constexpr const char* kEmitterTags[] = {"Explode", "Engine", "Smoke", "Spark01", "Spark02", "Gas"};

}  // namespace

void RODALevel::ReleaseEmitterAt(ConnectionPoint* point) {
    if (!point || !point->m_pEffect)
        return;
    M3DOMWorld* world = World();
    if (world && world->m_pEmitters)
        world->m_pEmitters->Remove(point->m_pEffect);
    point->m_pEffect = nullptr;
}

void RODALevel::ForgetConeFields(const CForceCone* cone) const {
    // The world keeps its fields by the cone's address: none may outlive the cone.
    if (cone && m_pGame && m_pGame->m_pPhysicsWorld)
        m_pGame->m_pPhysicsWorld->RemoveForceField(cone);
}

void RODALevel::ReleaseConeAt(ConnectionPoint* point) {
    ReleaseEmitterAt(point);
    ForgetConeFields(ConeAt(point));
    delete ConeAt(point);
    SetConeAt(point, nullptr);
}

void RODALevel::ReleaseAttachments(M3DOMObject* element) {
    if (!element)
        return;
    ReleaseConeAt(element->GetConnection(kFlameHolderKind, 0));
    ReleaseConeAt(element->GetConnection(kLightPointKind, 0));
    if (element->m_nTypeID == element_type::kLens)
        ReleaseConeAt(element->GetConnection(kLightPointKind, 1));
    for (int i = 0; i < kMagneticPoints; ++i)
        ReleaseConeAt(element->GetConnection(kMagneticPointKind, i));
    for (const char* name : kEmitterTags) {
        ConnectionPoint* tag = element->FindTag(name);
        if (!tag)
            continue;
        // An explosion's smoke puffs on beside the blast.
        if (std::strcmp(name, kExplodeTag) == 0 && tag->m_pPlug) {
            M3DOMWorld* world = World();
            if (world && world->m_pEmitters)
                world->m_pEmitters->Remove(static_cast<CEmitterEntry*>(tag->m_pPlug));
            tag->m_pPlug = nullptr;
        }
        ReleaseEmitterAt(tag);
    }
    if (element->m_nTypeID == element_type::kWindVane) {
        ConnectionPoint* flag = element->FindTag(kFlagTag);
        if (CAttachedEffectRecord* cloth = ClothAt(flag)) {
            if (m_pGame && m_pGame->m_pAttachedEffects)
                m_pGame->m_pAttachedEffects->Remove(cloth);
            SetClothAt(flag, nullptr);
        }
    }
    if (element->m_nTypeID == element_type::kBreakable) {
        for (CPointerList::Node* node = element->m_pList->m_pHead; node; node = node->m_pNext)
            static_cast<M3DOMObject*>(node->m_data)->RemoveAllEmitters();
    }
    if (IsWindMaker(element)) {
        const int points = element->CountConnectionsOfKind(kWindPointKind);
        for (int i = 0; i < points; ++i) {
            ConnectionPoint* wind = element->GetConnection(kWindPointKind, i);
            ReleaseEmitterAt(wind);
            if (CElementEffectPair* pair = EffectPairAt(wind)) {
                // The candle flames it bends must not keep its modifier.
                DetachFromCandleFlames(pair->m_pAffector);
                ForgetConeFields(pair->m_pCone);
                pair->Destroy(CElementEffectPair::kFreeRecord);
                SetEffectPairAt(wind, nullptr);
            }
        }
    }
}
