// The bodies of the experiment's elements in the controller's physics world, made once per run
// from each object's VALUE, its physics mode.
#include <cmath>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/ListNodes.h"

namespace {

// VALUE below this is a rigid body; exactly kSecondShapeKind a body of the second kind.
constexpr float kRigidBelow = 2.0f;
constexpr float kSecondShapeKind = 4.0f;
// The category of the second kind's bodies, and -1: static or dynamic by the world's choice.
constexpr int kSecondKindCategory = 2;
constexpr int kAutomaticCategory = -1;
// VALUE of bodies that force fields push, and the mask they get.
constexpr float kPushedValue = 1.0f;
constexpr uint32_t kPushedMask = 1;

}  // namespace

void RODALevel::CreatePhysics(M3DOMObject* mo, int noChildren) {
    CPhysicsWorld* world = m_pGame ? m_pGame->m_pPhysicsWorld : nullptr;
    if (!mo || !world)
        return;
    if (!noChildren) {
        for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
            CreatePhysics(ChildOf(node), 0);
    }
    for (CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        CModel* model = o->GetModel();
        if (o->m_bBillboard || !model)
            continue;
        const float value = o->m_fValue;
        const uint32_t mask = value == kPushedValue || value == kSecondShapeKind ? kPushedMask : 0;
        CPhysicsBody* body = nullptr;
        if (value < kRigidBelow)
            body = world->AddBody(model, mo, std::trunc(value) == 0.0f ? 1 : 0, &o->m_mWorld, kAutomaticCategory, mask);
        else if (value == kSecondShapeKind)
            body = world->AddBody(model, mo, 0, &o->m_mWorld, kSecondKindCategory, mask);
        if (body)
            mo->m_pBody = body;
    }
}
