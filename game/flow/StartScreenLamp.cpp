#include "game/flow/StartScreenLamp.h"

#include "game/app/Game.h"
#include "game/files/ScriptKey.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMScripter.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

namespace {

constexpr float kLampDensity = 0.1f;
constexpr float kLampAngularDamping = 0.01f;
// The light is the lamp's third object.
constexpr int kLightObject = 2;
// Where the lamp hangs from. Its weight sits at its node's origin (a body's mass is at its
// origin), so it swings only when hung from a point above that.
constexpr char kHookTag[] = "Hook";

// The scripter appends what it reads: the children after the one that was last before go.
void DeleteChildrenAfter(M3DOMObject* parent, const CPointerList::Node* lastBefore) {
    CPointerList::Node* node = lastBefore ? lastBefore->m_pNext : parent->m_pList->m_pHead;
    while (node) {
        CPointerList::Node* next = node->m_pNext;
        parent->RemoveChild(static_cast<M3DOMObject*>(node->m_data), 1);
        node = next;
    }
}

}  // namespace

M3DOMObject* CStartScreenLamp::Create(M3DOMObject* parent, const CVector3& position) {
    // A second lamp would leave the first one's body swinging in the world.
    Remove();
    CGame* app = m_pGame ? m_pGame->m_pGame : nullptr;
    M3DOMWorld* world = app ? app->m_pWorld : nullptr;
    if (!parent || !world || !world->m_pScripter)
        return nullptr;
    const CPointerList::Node* lastBefore = parent->m_pList->m_pTail;
    const int loaded = world->m_pScripter->LoadScript(parent, kLampScriptPath, kScriptKey, kScriptKeyLength);
    M3DOMObject* lamp = loaded ? parent->FindByName(kStartScreenLampNode, 0) : nullptr;
    if (!lamp) {
        DeleteChildrenAfter(parent, lastBefore);
        return nullptr;
    }
    m_pParent = parent;
    m_pLamp = lamp;
    lamp->m_bRelative = 0;
    lamp->m_vPos = position;
    lamp->ResetMoveTarget();
    world->m_pInstanceTree->UpdateTransforms(nullptr);
    // The hook goes where the lamp is put; without one the lamp hangs from its origin.
    if (const ConnectionPoint* hook = lamp->FindTag(kHookTag)) {
        CVector3 hookBelowOrigin;
        position.Subtract(&hookBelowOrigin, hook->m_vWorldPos);
        position.Add(&lamp->m_vPos, hookBelowOrigin);
        lamp->ResetMoveTarget();
        world->m_pInstanceTree->UpdateTransforms(nullptr);
    }
    if (m_pGame->m_pLevel)
        m_pGame->m_pLevel->CreatePhysics(lamp, 0);
    if (CPhysicsBody* body = lamp->m_pBody) {
        body->SetDensity(kLampDensity);
        body->m_fAngularDamping = kLampAngularDamping;
        // Held where it hangs from, free to swing about it.
        if (m_pGame->m_pPhysicsWorld)
            m_pGame->m_pPhysicsWorld->AddHinge(body, nullptr, position, 0.0f, 0, 0.0f, 0.0f);
    }
    return lamp;
}

void CStartScreenLamp::Update() {
    CPhysicsBody* body = m_pLamp ? m_pLamp->m_pBody : nullptr;
    if (!body)
        return;
    CVector3 position;
    body->GetPosition(&position);
    m_pLamp->m_vPos.x = position.x;
    m_pLamp->m_vPos.y = position.y;
    m_pLamp->m_vRot.z = body->GetAngleZ();
}

int CStartScreenLamp::DrawLight() {
    C3DObject* light = m_pLamp ? m_pLamp->GetO(kLightObject) : nullptr;
    if (!light)
        return 0;
    light->m_bVisible = 1;
    light->UpdateMatrix();
    const int drawn = light->Draw(0, m_pLamp->m_pRunTime ? *m_pLamp->m_pRunTime : 0.0);
    light->m_bVisible = 0;
    return drawn;
}

void CStartScreenLamp::Remove() {
    if (!m_pLamp)
        return;
    if (M3DOMObject* parent = m_pLamp->m_pParent)
        parent->RemoveChild(m_pLamp, 1);
    else
        delete m_pLamp;
    m_pLamp = nullptr;
    if (m_pGame)
        m_pGame->ClearPhysicsWorld();
}
