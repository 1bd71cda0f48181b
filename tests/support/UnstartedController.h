// The controller on an application object that is never started, whose object-model world is
// one the caller owns: for the fuzz target and the benchmark of the experiment's store and
// restore on a small world. No test framework, so that both build it.
#pragma once

#include <memory>

#include "game/scene/LevelRecord.h"

class CGame;
class M3DOMWorld;
class RODAGame;
class RODALevel;

class UnstartedController {
public:
    explicit UnstartedController(M3DOMWorld* world);
    UnstartedController(const UnstartedController&) = delete;
    UnstartedController& operator=(const UnstartedController&) = delete;
    // The controller first (the level clears itself in the world), then the application,
    // which forgets the world instead of deleting it.
    ~UnstartedController();

    RODAGame& Controller() const { return *m_pController; }
    RODALevel& Level() const;
    // The level's nodes as the experiment's.
    void SetLevel(const CLevelNodes& nodes) const;
    // The experiment's nodes.
    CLevelNodes GetLevel() const;

private:
    std::unique_ptr<CGame> m_pGame;
    std::unique_ptr<RODAGame> m_pController;
};
