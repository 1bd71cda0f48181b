// The parts of the contact reactions shared by their two files: the touching pair as the
// reactions see it, and the small tests and actions on its elements.
#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

class CScriptSound;
class M3DOMObject;
class RODAGame;
struct ConnectionPoint;
struct PhysicsContactInfo;

namespace contact_reactions {

// The owners of the two bodies (oA, oB: parts or whole elements) and their elements (eA, eB),
// with the game clock's time of the touch.
struct Touch {
    RODAGame& game;
    PhysicsContactInfo& contact;
    M3DOMObject* oA;
    M3DOMObject* oB;
    M3DOMObject* eA;
    M3DOMObject* eB;
    double now;
};

// The length of the sum of both bodies' velocities.
float HitSpeed(const PhysicsContactInfo& contact);
// eA or eB is of the type.
bool EitherIs(const Touch& touch, int32_t type);
// The point lies nearer than reach to the point / to mo's first point whose name holds tag;
// false without one.
bool IsNearPoint(const ConnectionPoint* point, const CVector3& at, float reach);
bool IsNearTag(const M3DOMObject* mo, const char* tag, const CVector3& at, float reach);
// Never switched by a touch, or more than a second ago on the game clock.
bool MaySwitch(const M3DOMObject* element, double now);
// After a switch: an element that is on gets its looping sound on a voice of its own, or
// restarted on its voice when that stopped; one that is off has its voice stopped and
// forgotten. Nothing without the sound.
void RunLoopingSound(M3DOMObject* element, CScriptSound* sound);
// The sound started on a new voice; nothing without it.
void PlaySound(CScriptSound* sound);

// The reactions past the impact gate: the impact sound, the reaction of the part on B, nitro,
// power elements and cutting. The touch's result.
int ReactToHit(const Touch& touch);

}  // namespace contact_reactions
