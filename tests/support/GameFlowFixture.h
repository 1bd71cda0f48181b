// The fixture of the controller's tests and of those that build on it: the game's fixture with
// the test elements written into its root, started as the application starts the controller
// (the engine, the game objects, the loading screen's script and the graphics), the
// controller set up, and the test elements read after the game's own elements.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/GameFixture.h"

class M3DOMObject;
class RODAGame;

class GameFlowTest : public GameTest {
protected:
    explicit GameFlowTest(ERoot root = ERoot::kFixture) : GameTest(root) {}
    void SetUp() override;

    // What the application's start-up has done when it sets the controller up. Both starts run
    // on a clock that stands still (the loading screen draws one frame), unless the test set
    // the clock itself; the real clock runs on after them.
    bool StartToControllerSetUp();
    // That, the controller's set-up, and the test elements.
    bool StartWithController();
    // On the recording render device: the start-up to the controller's set-up, and the set-up
    // itself; the frames the set-up presented, -1 when the start-up failed. With a time, the
    // test clock stands still at it through the set-up (and at 0 before).
    int SetUpCountingFrames(int64_t clockNanoseconds = -1);

    RODAGame& Controller() const { return *m_game->m_pController; }
    // A node of the instance tree by name; none when missing.
    M3DOMObject* Node(const char* name) const;
};

// The node's children in order.
std::vector<M3DOMObject*> ChildrenOf(const M3DOMObject* mo);
