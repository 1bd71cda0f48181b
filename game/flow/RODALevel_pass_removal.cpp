// Bodies and elements the per-element pass takes away: a spent explosive's body, and an element
// that fell below the world's floor, which leaves the world and the scene in the same turn.
#include "game/flow/ElementStates.h"
#include "game/flow/RODALevel.h"
#include "game/flow/RODALevel_pass_local.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"

namespace {

constexpr float kWorldFloor = -100.0f;

// Every body of the subtree out of the world: the contact handler reads the owner of each
// touching body, and the owners are about to be deleted.
void RemoveSubtreeBodies(CPhysicsWorld* world, M3DOMObject* mo) {
    if (mo->m_pBody)
        world->RemoveBody(mo->m_pBody);
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        RemoveSubtreeBodies(world, static_cast<M3DOMObject*>(node->m_data));
}

}  // namespace

void element_pass::RemoveSpentExplosiveBody(RODALevel& level, M3DOMObject* element) {
    CPhysicsWorld* world = WorldOf(level);
    if (element->m_nValN == kSpent && world && element->m_pBody)
        world->RemoveBody(element->m_pBody);
}

bool element_pass::RemoveWhenFallenOut(RODALevel& level, M3DOMObject* element) {
    if (!(element->m_vPos.y < kWorldFloor))
        return false;
    if (CPhysicsWorld* world = WorldOf(level))
        RemoveSubtreeBodies(world, element);
    // The release of its attachments takes its cones' force fields out of the world too.
    return level.RemoveElement(level.m_pElements, element) != 0;
}
