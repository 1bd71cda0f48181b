// The air stream of a wind maker's point: a force cone and the particle modifier that pushes
// particles by it. The point holds the record; the element's release destroys it.
#pragma once

#include <cstdint>

class CForceCone;
class CForceConeAffector;

class CElementEffectPair {
public:
    // Both made, the affector pushing by the cone.
    CElementEffectPair();
    CElementEffectPair(const CElementEffectPair&) = delete;
    CElementEffectPair& operator=(const CElementEffectPair&) = delete;
    // Frees nothing: what the record holds goes only through Destroy.
    ~CElementEffectPair() = default;

    // Bit 0 of Destroy's flags: the record is freed too.
    static constexpr uint32_t kFreeRecord = 1;
    // Deletes the cone and the affector and clears both pointers; with kFreeRecord the record
    // itself is freed, so it must have come from new.
    void Destroy(uint32_t flags);

    CForceCone* m_pCone;
    CForceConeAffector* m_pAffector;
};
