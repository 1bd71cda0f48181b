/*
 * Adds to the run fixture's setup the scene parts the start/stop tests inspect: a new child under
 * the start/stop switch and under the mode switch, and the editor and game button groups moved
 * under the button board with their first buttons positioned. The accessors reach these parts
 * through the controller; StartStopLever and Button return null when the switch or group is not
 * found.
 */
#include "tests/game/flow/StartStopFixture.h"

#include <gtest/gtest.h>

#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "tests/support/TestElements.h"

namespace {

// The new object becomes the switch's first child, which StartStopLever and ModeLever return.
void AddLever(M3DOMTree* tree, M3DOMObject* switchNode) {
    ASSERT_NE(switchNode, nullptr);
    ASSERT_EQ(M3DOMTree::Reparent(switchNode, tree->CreateMO("lever")), 1);
}

}  // namespace

void StartStopTest::SetUp() {
    RunTest::SetUp();
    // The rest uses the game and controller that the base setup builds, so it stops on any fatal
    // failure there.
    if (HasFatalFailure())
        return;
    M3DOMTree* tree = m_game->m_pWorld->m_pInstanceTree;
    AddLever(tree, Controller().m_pMOGame->FindByName(kStartStopSwitch, 0));
    AddLever(tree, Controller().m_pMOSwitchEditorGame);
    ASSERT_NE(Board(), nullptr);
    // Each named group is found under the game node and moved under the board; the name is
    // streamed so a failure shows which group failed.
    for (const char* name : {kEditorButtonsNode, kGameButtonsNode})
        ASSERT_EQ(M3DOMTree::Reparent(Board(), Controller().m_pMOGame->FindByName(name, 0)), 1) << name;
    ASSERT_NE(Button(kEditorButtonsNode), nullptr);
    ASSERT_NE(Button(kGameButtonsNode), nullptr);
    Button(kEditorButtonsNode)->m_vPosRel = kEditorButtonAt;
    Button(kGameButtonsNode)->m_vPosRel = kGameButtonAt;
}

void StartStopTest::TearDown() {
    // The level-done dialog may have taken the focus; it goes with the game.
    g_pFocusWindow = nullptr;
    RunTest::TearDown();
}

void StartStopTest::LoadSnapped(const ExperimentText& experiment) {
    Load(experiment);
    Controller().ResetHeldGroup();
}

// Both ends are the posts' belt-tagged points; the new connection is entered in the controller's
// list.
CConnection* StartStopTest::BeltBetweenThePosts() const {
    using test_elements::kPostBeltTag;
    return Controller().m_pConnections->Create(PointOf(ElementAt(Level(), kPostA), kPostBeltTag),
                                               PointOf(ElementAt(Level(), kPostB), kPostBeltTag), nullptr);
}

M3DOMObject* StartStopTest::StartStopLever() const {
    M3DOMObject* switchNode = Controller().m_pMOGame->FindByName(kStartStopSwitch, 0);
    return switchNode ? switchNode->GetChild(0) : nullptr;
}

M3DOMObject* StartStopTest::ModeLever() const {
    return Controller().m_pMOSwitchEditorGame->GetChild(0);
}

M3DOMObject* StartStopTest::Board() const {
    return Controller().m_pMOButtonBoard;
}

M3DOMObject* StartStopTest::Group(const char* name) const {
    return Board()->FindByName(name, 0);
}

M3DOMObject* StartStopTest::Button(const char* group) const {
    M3DOMObject* mo = Group(group);
    return mo ? mo->GetChild(0) : nullptr;
}

// The unfilled level lives on this stack frame, so the controller's own level pointer is put back
// before the function returns.
void StartStopTest::OnAnUnfilledLevel(void (RODAGame::*action)()) {
    RODALevel* own = Controller().m_pLevel;
    RODALevel unfilled(&Controller());
    Controller().m_pLevel = &unfilled;
    (Controller().*action)();
    Controller().m_pLevel = own;
    EXPECT_EQ(unfilled.m_bRunning, 0u);
}

std::string StartStopTest::StoredScript() const {
    // A level of its own lends the record.
    RODALevel spare(&Controller());
    // The spare level's start snapshot serves as the buffer; a store that writes nothing fails the
    // test.
    EXPECT_GT(Level().Store(spare.m_pSnapshotStart), 0u);
    return ScriptOf(spare.m_pSnapshotStart);
}
