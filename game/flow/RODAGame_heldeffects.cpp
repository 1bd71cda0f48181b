// The effects of the elements the player holds follow them across the board: flames and
// their updrafts, the wind vane's cloth, and a burst balloon's spent explosion.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementPoints.h"
#include "game/flow/ElementStates.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/FlameSources.h"
#include "game/flow/RODAGame.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ParticleEffect.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"

namespace {

// A balloon that has burst.
constexpr float kBurstBalloon = 2.0f;
// AddFlagCloth looks up the wind vane's cloth shader by this name.
constexpr char kFlagShader[] = "flag";
// A lit candle's glow shines just above its flame holder.
constexpr float kGlowAboveHolder = 0.05f;

// The flame under its holder, its updraft moved by as much as the flame.
void FollowHolder(const M3DOMObject* element) {
    // Moves the flame to its holder's flame position and shifts the updraft cone's anchor by the
    // same delta, so their offset is kept. When the flame goes from (1,2,0) to (1.5,2,0), an
    // anchor at (1,3,0) goes to (1.5,3,0).
    ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
    CParticleSystem* flame = holder ? SystemOf(holder->m_pEffect) : nullptr;
    if (!flame)
        return;
    const CVector3 to = FlamePositionAt(holder);
    const CVector3 delta(to.x - flame->m_vPosition.x, to.y - flame->m_vPosition.y, to.z - flame->m_vPosition.z);
    flame->m_vPosition = to;
    if (CForceCone* cone = ConeAt(holder)) {
        const CVector3 anchor(cone->m_vAnchor.x + delta.x, cone->m_vAnchor.y + delta.y, cone->m_vAnchor.z + delta.z);
        cone->SetPosition(&anchor);
    }
}

void PlaceCandleGlow(const M3DOMObject* element) {
    // Only a candle whose m_fValF is not zero has its glow placed.
    if (!element_type::IsCandleName(element->m_szName) || element->m_fValF == 0.0f)
        return;
    const ConnectionPoint* holder = element->GetConnection(kFlameHolderKind, 0);
    C3DObject* glow = element->GetO(kCandleGlowObject);
    if (!holder || !glow)
        return;
    glow->m_vPos = CVector3(holder->m_vWorldPos.x, holder->m_vWorldPos.y, holder->m_vWorldPos.z + kGlowAboveHolder);
    glow->UpdateMatrix();
}

}  // namespace

// The cloth record starts at the tag's world position and reads gravity through a pointer to
// m_fGravity. Without a shader handler its shader is null. SetClothAt ties the record to the tag,
// so ClothAt finds it on later frames.
CAttachedEffectRecord* RODAGame::AddFlagCloth(ConnectionPoint* tag) {
    if (!tag || !m_pAttachedEffects)
        return nullptr;
    CShader* shader = m_pGame && m_pGame->m_pShaderHandler ? m_pGame->m_pShaderHandler->GetShader(kFlagShader) : nullptr;
    CAttachedEffectRecord* record = m_pAttachedEffects->Add(tag->m_vWorldPos, shader, &m_fGravity);
    SetClothAt(tag, record);
    return record;
}

void RODAGame::UpdateHeldEffects(M3DOMObject* list) {
    // While the game is paused, no effect follows its element.
    if (!list || (m_pGame && m_pGame->m_bPaused))
        return;
    for (CPointerList::Node* node = list->m_pList->m_pHead; node; node = node->m_pNext) {
        auto* element = static_cast<M3DOMObject*>(node->m_data);
        if (IsFlameSource(element)) {
            FollowHolder(element);
            PlaceCandleGlow(element);
        }
        if (element->m_nTypeID == element_type::kWindVane) {
            ConnectionPoint* flag = element->FindTag(kFlagTag);
            if (!flag)
                continue;
            // A wind vane's cloth follows its flag point, and it is created on the first frame the
            // flag has none.
            if (CAttachedEffectRecord* cloth = ClothAt(flag))
                cloth->pEffect->MoveTo(&flag->m_vWorldPos);
            else
                AddFlagCloth(flag);
        }
        // A burst balloon's explosion stops emitting, so it adds no new particles while it is
        // held.
        if (element->m_nTypeID == element_type::kBalloon && element->m_fValF == kBurstBalloon) {
            const ConnectionPoint* burst = element->FindTag(kExplodeTag);
            if (CParticleSystem* system = burst ? SystemOf(burst->m_pEffect) : nullptr)
                system->m_bEmitting = 0;
        }
    }
}
