/*
 * Keeps the flag records in the base list's pointer list. Add creates each record and its particle
 * effect with new, and Remove or Clear frees them; the destructor clears whatever is left. Update
 * and Draw walk the list in the order the flags were added, and Draw skips records that are hidden
 * or have no effect.
 */
#include "game/machines/AttachedEffectList.h"

#include "engine/graphics/Shader.h"
#include "game/machines/ParticleEffect.h"

namespace {

constexpr int kNodesPerBlock = 20;
constexpr int kFlagSide = 7;
constexpr float kFlagSpacing = 0.07f;

CAttachedEffectRecord* RecordOf(const CPointerList::Node* node) {
    return static_cast<CAttachedEffectRecord*>(node->m_data);
}

// The effect is deleted before the record that points to it; the list node is left for the caller
// to remove.
void Free(CAttachedEffectRecord* record) {
    delete record->pEffect;
    delete record;
}

}  // namespace

CAttachedEffectList::CAttachedEffectList() : CObjectList(kNodesPerBlock) {}

CAttachedEffectList::~CAttachedEffectList() {
    Clear();
}

CAttachedEffectRecord* CAttachedEffectList::Add(const CVector3& position, CShader* shader, float* gravity) {
    auto* effect = new CParticleEffect(gravity);
    effect->Init(position, kFlagSide, kFlagSide, kFlagSpacing);
    auto* record = new CAttachedEffectRecord{shader, effect, 1};
    m_pList->Append(record);
    return record;
}

void CAttachedEffectList::Remove(CAttachedEffectRecord* record) {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        // Records match by pointer. Returning right after RemoveAt means the walk never reads
        // m_pNext from the removed node.
        if (RecordOf(node) == record) {
            Free(record);
            m_pList->RemoveAt(CPointerList::Position{m_pList, node});
            return;
        }
    }
}

void CAttachedEffectList::Update(double dt) {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        if (CParticleEffect* effect = RecordOf(node)->pEffect)
            effect->Update(dt);
    }
}

void CAttachedEffectList::Draw(CRenderDevice* device, double time) {
    if (!device)
        return;
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        const CAttachedEffectRecord* record = RecordOf(node);
        if (!record->pEffect || !record->bVisible)
            continue;
        CShader* shader = record->pShader;
        // The shader comes from a data file by name and may be missing: the plain flag then.
        if (!shader) {
            record->pEffect->Draw(device);
            continue;
        }
        // For each pass the states are applied at `time`, the flag is drawn, and the states are
        // reset, so no pass leaks states into the next pass or the next flag. A shader with zero
        // passes draws nothing.
        for (uint32_t i = 0; i < shader->GetPassCount(); ++i) {
            const CShaderPass* pass = shader->GetPass(i);
            shader->Apply(pass, &time);
            record->pEffect->Draw(device);
            shader->ResetShaderStates(pass);
        }
    }
}

void CAttachedEffectList::Clear() {
    // The nodes stay in place while their records are freed, so m_pNext is still readable; Empty
    // then drops all nodes at once.
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        Free(RecordOf(node));
    m_pList->Empty();
}
