// Whether a touch is hard enough to be heard and to work the element it hits: the impact gate
// of the contact reactions, its volume, and the impact sound of the moving element's type.
#pragma once

#include <cstdint>

#include "game/flow/RODAGame.h"

class M3DOMObject;
struct PhysicsContactInfo;

struct ContactImpact {
    // The touch gets past the gate: the impact sound and the hit element's reaction may follow.
    bool open;
    // A hard hit: its sounds play.
    bool loud;
    // The impact sound's volume, 0 to 1.
    float volume;
};

// A pair of parts whose touch counts as a hit even when it is slow to approach: a crossbow
// bolt, or a seesaw's lever touching a pocket lamp, a blowtorch's pump or a power switch lever.
bool IsSpecialPair(const M3DOMObject* oA, const M3DOMObject* oB);
// The gate of the touch between the owners oA (of body A) and oB: open when A slides faster
// than 0.15 and the pair is special or A moves into the touch faster than 0.5.
ContactImpact GateImpact(const PhysicsContactInfo& contact, const M3DOMObject* oA, const M3DOMObject* oB);
// The impact sound of an element of that type; kContactSoundCount for a type that makes none.
RODAGame::EContactSound ImpactSoundOf(int32_t type);
