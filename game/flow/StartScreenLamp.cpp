#include "game/flow/StartScreenLamp.h"

#include <algorithm>
#include <vector>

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

std::vector<M3DOMObject*> ChildrenOf(const M3DOMObject* mo) {
    std::vector<M3DOMObject*> children;
    for (CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        children.push_back(static_cast<M3DOMObject*>(node->m_data));
    return children;
}

// The children the parent has now and did not have before, deleted.
void DeleteAddedChildren(M3DOMObject* parent, const std::vector<M3DOMObject*>& before) {
    for (M3DOMObject* child : ChildrenOf(parent)) {
        if (std::find(before.begin(), before.end(), child) == before.end())
            parent->RemoveChild(child, 1);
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
    const std::vector<M3DOMObject*> before = ChildrenOf(parent);
    const int loaded = world->m_pScripter->LoadScript(parent, kLampScriptPath, kScriptKey, kScriptKeyLength);
    M3DOMObject* lamp = loaded ? parent->FindByName(kStartScreenLampNode, 0) : nullptr;
    if (!lamp) {
        DeleteAddedChildren(parent, before);
        return nullptr;
    }
    m_pParent = parent;
    m_pLamp = lamp;
    lamp->m_bRelative = 0;
    lamp->m_vPos = position;
    lamp->ResetMoveTarget();
    world->m_pInstanceTree->UpdateTransforms(nullptr);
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
