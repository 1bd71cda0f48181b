/*
 * Keeps particle systems in entries that own them. Create builds a system by kind and appends the
 * entry, Update steps every system, and Remove or DeleteAll delete entries together with their
 * systems. The destructor runs DeleteAll, so entries left in the list never outlive it.
 */
#include "game/scene/EmitterList.h"

#include "engine/graphics/ParticleConeEmitter.h"
#include "engine/graphics/ParticleEmitter.h"

namespace {

// Deletes both system pointers, either of which may be null, and then the entry itself.
void DeleteEntry(CEmitterEntry* entry) {
    delete entry->m_pEmitter;
    delete entry->m_pConeEmitter;
    delete entry;
}

}  // namespace

// An entry normally holds at most one system, and the cone system is taken first.
CParticleSystem* SystemOf(const CEmitterEntry* entry) {
    if (!entry)
        return nullptr;
    if (entry->m_pConeEmitter)
        return entry->m_pConeEmitter;
    return entry->m_pEmitter;
}

CEmitterList::~CEmitterList() {
    DeleteAll();
}

CEmitterEntry* CEmitterList::Create(uint32_t kind, uint32_t param1, uint32_t param2) {
    // The texture starts as null. An entry of an unknown kind is still appended, but without any
    // system.
    auto* entry = new CEmitterEntry{nullptr, nullptr, param1, param2, nullptr};
    if (kind == kKindStandard)
        entry->m_pEmitter = new CParticleEmitter;
    else if (kind == kKindCone)
        entry->m_pConeEmitter = new CParticleConeEmitter;
    m_pList->Append(entry);
    return entry;
}

void CEmitterList::Update(double dt) {
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        auto* entry = static_cast<CEmitterEntry*>(node->m_data);
        if (entry->m_pEmitter)
            entry->m_pEmitter->Step(&dt);
        if (entry->m_pConeEmitter)
            entry->m_pConeEmitter->Step(&dt);
    }
}

void CEmitterList::Remove(CEmitterEntry* entry) {
    if (!entry)
        return;
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext) {
        if (node->m_data == entry) {
            DeleteEntry(entry);
            // The entry is already deleted at this point. The node only held its pointer, so
            // unlinking it afterwards is fine.
            m_pList->RemoveAt(CPointerList::Position{m_pList, node});
            return;
        }
    }
}

void CEmitterList::DeleteAll() {
    // Every entry and its systems are deleted before the nodes are cleared in a single call.
    for (CPointerList::Node* node = m_pList->m_pHead; node; node = node->m_pNext)
        DeleteEntry(static_cast<CEmitterEntry*>(node->m_data));
    m_pList->RemoveAll();
}
