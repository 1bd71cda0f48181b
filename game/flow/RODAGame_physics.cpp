// The run's physics world: the element bars as furniture, the experiment's bodies and its
// gravity.
#include <initializer_list>
#include <iterator>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/StartScreenLamp.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"

namespace {

// Gravity by the level's mode: earth, moon, none. Another mode is earth's.
constexpr float kGravityByMode[] = {-9.81f, -1.7f, 0.0f};

// A static body of the node's object at index, kept by the node; nothing without one.
void AddFurniture(CPhysicsWorld* world, M3DOMObject* mo, int index) {
    const C3DObject* o = mo ? mo->GetO(index) : nullptr;
    CModel* model = o ? o->GetModel() : nullptr;
    if (model)
        mo->m_pBody = world->AddBody(model, mo, 1, &o->m_mWorld, -1, 0);
}

}  // namespace

void RODAGame::ClearPhysicsWorld() {
    if (m_pPhysicsWorld)
        m_pPhysicsWorld->Clear();
    // The elements' nodes go with the next restore; the bars' stay and must not keep theirs.
    for (M3DOMObject* bar : {m_pMOBarsPult, m_pMOSignalLamp}) {
        if (bar)
            bar->m_pBody = nullptr;
    }
    if (M3DOMObject* lamp = m_pStartScreenLamp ? m_pStartScreenLamp->GetLamp() : nullptr)
        lamp->m_pBody = nullptr;
}

void RODAGame::BuildPhysicsWorld() {
    if (!m_pPhysicsWorld)
        return;
    ClearPhysicsWorld();
    // Elements fall onto the bars' pult and signal, which never move.
    AddFurniture(m_pPhysicsWorld, m_pMOBarsPult, 0);
    AddFurniture(m_pPhysicsWorld, m_pMOSignalLamp, 1);
    if (!m_pLevel)
        return;
    m_pLevel->SetUpMechanisms();
    SetGravityMode(m_pLevel->m_nGravity);
    BuildRopeChains();
}

void RODAGame::SetGravityMode(uint32_t mode) {
    if (mode >= std::size(kGravityByMode))
        mode = 0;
    if (m_pPhysicsWorld)
        m_pPhysicsWorld->SetGravity(kGravityByMode[mode]);
    if (m_pLevel)
        m_pLevel->m_nGravityCurrent = mode;
}
