// What the run's set-up does to one part of an element: its material, field mask, dampings,
// mode and hinges. Every setting reaches only a part that got a body; a part without one keeps
// none and gets no hinge.
#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

class CPhysicsWorld;
class M3DOMObject;
class RODALevel;
struct dxJoint;

namespace mechanism_setup {

struct BodyMaterial {
    float bounce;
    float friction;
    float density;
};

// A hinge's stops in radians, the turn of its first body against its second.
struct HingeStops {
    int bStops;
    float lo;
    float hi;
};
inline constexpr HingeStops kNoStops = {0, 0.0f, 0.0f};
inline constexpr HingeStops Stops(float lo, float hi) {
    return {1, lo, hi};
}

void SetMaterial(M3DOMObject* part, const BodyMaterial& material);
void SetDensity(M3DOMObject* part, float density);
void SetFieldMask(M3DOMObject* part, uint32_t mask);
void SetDampings(M3DOMObject* part, float linear, float angular);
// The body rebuilt dynamic (0) or frozen (1).
void SetFrozen(M3DOMObject* part, int frozen);
// The part is no longer placed from its parent: the physics moves it.
void ClearRelativeFlags(M3DOMObject* part);
// Its first object's x scale is at most 0.
bool IsFlipped(const M3DOMObject* part);
// A hinge about z at the anchor between the first part's body and the second's (none: the
// world); none when a part named has no body or there is no anchor.
struct dxJoint* AddPartHinge(CPhysicsWorld* world, M3DOMObject* first, M3DOMObject* second, const CVector3* anchor,
                             float maxForce, const HingeStops& stops);
// The world position of the part's first connection point whose name holds tag; none.
const CVector3* TagPosition(const M3DOMObject* part, const char* tag);
// The voice of the element's looping sound: -1 none.
void SetVoice(M3DOMObject* element, int32_t voice);

// The families with hinged parts (RODALevel_setup_hinged.cpp), each after its element's own
// physics was made, as far as the element has their parts.
void SetUpMotorFlap(CPhysicsWorld* world, M3DOMObject* element);
void SetUpValve(CPhysicsWorld* world, M3DOMObject* element);
void SetUpWhistle(CPhysicsWorld* world, M3DOMObject* element);
void SetUpBeltWheel(CPhysicsWorld* world, M3DOMObject* element);
void SetUpFlap(CPhysicsWorld* world, M3DOMObject* element);
void SetUpScissors(CPhysicsWorld* world, M3DOMObject* element, double now);
void SetUpCrossbow(CPhysicsWorld* world, M3DOMObject* element);
void SetUpPushButton(CPhysicsWorld* world, M3DOMObject* element);
void SetUpTrapDoor(CPhysicsWorld* world, M3DOMObject* element);
// The robot and the vehicle make their bodies themselves: the element's alone, then each
// wheel's.
void SetUpRobot(RODALevel& level, CPhysicsWorld* world, M3DOMObject* robot);
void SetUpVehicle(RODALevel& level, CPhysicsWorld* world, M3DOMObject* vehicle);

}  // namespace mechanism_setup
