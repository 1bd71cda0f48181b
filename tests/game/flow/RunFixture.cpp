/*
 * Test helpers for runs: they build experiment text from placed elements, load it, reach the
 * controller's physics world and list its bodies, change a template before elements are cloned
 * from it, and bring scene transforms up to date.
 */
#include "tests/game/flow/RunFixture.h"

#include <cmath>
#include <cstdio>

#include "game/flow/RODAGame.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"

void RunTest::LoadPlaced(const std::string& elements, const char* gravity) {
    ExperimentText experiment;
    experiment.name = "Run";
    experiment.elements = elements;
    experiment.gravity = gravity;
    Load(experiment);
}

CPhysicsWorld& RunTest::PhysicsWorld() const {
    return *Controller().m_pPhysicsWorld;
}

std::vector<CPhysicsBody*> RunTest::Bodies() const {
    std::vector<CPhysicsBody*> bodies;
    // Follows the body list from its head along m_pNext, so the vector keeps the list's order.
    for (auto* node = PhysicsWorld().m_pBodies->m_pHead; node; node = node->m_pNext)
        bodies.push_back(node->m_data);
    return bodies;
}

void RunTest::SetTemplateValue(const char* name, float value) {
    M3DOMObject* templ = m_game->m_pWorld->m_pTemplateTree->FindByName(name);
    // An ASSERT failing in a void helper returns from it, so the value is never written to a
    // missing object.
    ASSERT_NE(templ, nullptr) << name;
    ASSERT_NE(templ->GetO(0), nullptr) << name;
    templ->GetO(0)->m_fValue = value;
}

void RunTest::PlaceScene() {
    m_game->m_pWorld->m_pInstanceTree->UpdateTransforms(nullptr);
}

std::string PlacedAt(const char* name, float x, float y, const std::vector<std::string>& lines) {
    char position[64];
    // With %g, x = -1 and y = 0 give "POSREL -1, 0, 0", which comes before the caller's lines.
    snprintf(position, sizeof position, "POSREL %g, %g, 0", static_cast<double>(x), static_cast<double>(y));
    std::vector<std::string> all{position};
    all.insert(all.end(), lines.begin(), lines.end());
    return ElementText(name, all);
}

CVector3 BodyPosition(const CPhysicsBody* body) {
    // A null body leaves all three coordinates NaN.
    CVector3 p(NAN, NAN, NAN);
    if (body)
        body->GetPosition(&p);
    return p;
}
