/*
 * Builds a CGame that is never started around a world the caller owns, and a RODAGame on that
 * game. It copies the level's three node pointers between the controller's level and a CLevelNodes
 * value in either direction.
 */
#include "tests/support/UnstartedController.h"

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"

UnstartedController::UnstartedController(M3DOMWorld* world) : m_pGame(std::make_unique<CGame>()) {
    m_pGame->m_pWorld = world;
    m_pController = std::make_unique<RODAGame>(m_pGame.get());
}

UnstartedController::~UnstartedController() {
    m_pController.reset();
    m_pGame->m_pWorld = nullptr;
}

RODALevel& UnstartedController::Level() const {
    // Assumes the controller holds a level. SetLevel and GetLevel both reach the level through
    // here.
    return *m_pController->m_pLevel;
}

void UnstartedController::SetLevel(const CLevelNodes& nodes) const {
    RODALevel& level = Level();
    level.m_pLevelMO = nodes.m_pLevelMO;
    level.m_pElements = nodes.m_pElements;
    level.m_pLevelBar = nodes.m_pLevelBar;
}

CLevelNodes UnstartedController::GetLevel() const {
    const RODALevel& level = Level();
    CLevelNodes nodes;
    nodes.m_pLevelMO = level.m_pLevelMO;
    nodes.m_pElements = level.m_pElements;
    nodes.m_pLevelBar = level.m_pLevelBar;
    return nodes;
}
