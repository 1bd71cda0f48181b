// Starting and stopping the run from the controller: what a start and a stop set, the held
// elements dropped, the snapshots stored once per start, the countdown kept, a solved career
// run put back as prepared behind the level-done dialog, and cancelling what is held.
#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <vector>

#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/ConnectionList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/DlgLevelDone.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/game/flow/StartStopFixture.h"
#include "tests/support/TestElements.h"

namespace start_stop_test {

namespace {

using namespace test_elements;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kEarth = -9.81f;
constexpr float kMoon = -1.7f;
constexpr double kNow = 12.5;
constexpr double kSceneClockBefore = 5.0;
constexpr double kCheckTimeBefore = 3.0;

// The linked experiment and a helper element (a post of the auxiliary kind) after it, which the
// run hides: a snapshot stored during the run would differ from one stored before it.
ExperimentText RunExperiment() {
    ExperimentText experiment = LinkedExperiment();
    experiment.elements += PlacedAt(kPost, -3.0f, 2.0f, {"ID 9"});
    return experiment;
}

struct ToggleCase {
    const char* name;
    bool stop;
    float lever;
    uint32_t running;
    double sceneClock;
    double checkTime;
    int32_t elementCountShown;
    // The physics world's gravity afterwards: the moon's of the experiment while it runs.
    float gravity;

    friend void PrintTo(const ToggleCase& c, std::ostream* out) { *out << c.name; }
};

const ToggleCase kToggleCases[] = {
    {"Start", false, -kPi / 2.0f, 1, 0.0, kNow, 0, kMoon},
    {"Stop", true, 0.0f, 0, kSceneClockBefore, kCheckTimeBefore, 1, kEarth},
};

class ToggleTest : public StartStopTest, public ::testing::WithParamInterface<ToggleCase> {};

// Whatever was held goes back among the placed elements, the menu and the hovered element are
// let go of, and the idle timer restarts.
TEST_P(ToggleTest, SetsTheLeverClocksCountersAndGravity) {
    const ToggleCase& c = GetParam();
    Load(RunExperiment());
    RODAGame& controller = Controller();
    if (c.stop) {
        controller.StartStopSimulation();
        ASSERT_EQ(Level().m_bRunning, 1u);
    }
    controller.m_pMenuLink = BeltBetweenThePosts();
    ASSERT_NE(controller.m_pMenuLink, nullptr);
    controller.m_pMOHitLast = ElementAt(Level(), kLoosePlank);
    controller.m_pMOContextMenu->SetVisible(1);
    ASSERT_EQ(M3DOMTree::Reparent(controller.m_pMOSelection, ElementAt(Level(), kLoosePlank)), 1);
    controller.m_pMOPickSource = Level().m_pElements;
    controller.m_pCounters[RODAGame::kElementCount]->SetVisible(1);
    controller.m_nElementsPlaced = 0;
    m_game->m_fSceneClock = kSceneClockBefore;
    m_game->m_fTotalStepTime = kNow;
    controller.m_dLastPlacementCheck = kCheckTimeBefore;

    controller.StartStopSimulation();

    EXPECT_EQ(Level().m_bRunning, c.running);
    EXPECT_FLOAT_EQ(StartStopLever()->m_vRot.z, c.lever);
    EXPECT_EQ(m_game->m_fSceneClock, c.sceneClock);
    EXPECT_EQ(controller.m_dLastPlacementCheck, c.checkTime);
    EXPECT_EQ(controller.m_dLastInput, kNow);
    EXPECT_EQ(controller.m_dLastStateChange, kNow);
    EXPECT_EQ(controller.m_pCounters[RODAGame::kElementCount]->m_bShown, c.elementCountShown);
    EXPECT_FLOAT_EQ(PhysicsWorld().m_fGravityY, c.gravity);
    EXPECT_EQ(controller.m_pMOSelection->m_pList->m_nCount, 0);
    ASSERT_EQ(ChildrenOf(Level().m_pElements).size(), static_cast<size_t>(kLinkedElementCount + 1));
    EXPECT_EQ(controller.m_nElementsPlaced, static_cast<int32_t>(Level().CountPlayableElements()));
    EXPECT_EQ(controller.m_nElementsPlaced, kLinkedElementCount + 1 + 2);
    EXPECT_EQ(controller.m_pMOContextMenu->m_bVisible, 0);
    EXPECT_EQ(controller.m_pMOHitLast, nullptr);
    EXPECT_EQ(controller.m_pMenuLink, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Toggles, ToggleTest, ::testing::ValuesIn(kToggleCases),
                         [](const ::testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

// Each start stores the experiment as the player left it, once: what the run's copy hides is
// not in the snapshot, and every stop brings the stored experiment back.
TEST_F(StartStopTest, EachStartStoresTheSnapshotOnce) {
    LoadSnapped(RunExperiment());
    const std::string built = StoredScript();
    for (int run = 0; run < 2; ++run) {
        Controller().StartStopSimulation();

        ASSERT_EQ(Level().m_bRunning, 1u) << run;
        EXPECT_EQ(ScriptOf(Level().m_pSnapshotStart), built) << run;
        EXPECT_EQ(ScriptOf(Level().m_pSnapshotFirstRun), built) << run;
        EXPECT_NE(StoredScript(), built) << run;

        Controller().StartStopSimulation();

        ASSERT_EQ(Level().m_bRunning, 0u) << run;
        EXPECT_EQ(StoredScript(), built) << run;
    }
}

// A run stepped on ODE drops the ball; wherever the run took it, the stop puts it back where it
// was placed, and the countdown goes on from where the run left it.
TEST_F(StartStopTest, AStopPutsTheSteppedRunBackAndKeepsTheCountdown) {
    SetTemplateValue(kBall, 1.0f);
    LoadPlaced(PlacedAt(kBall, 0.0f, 1.0f));
    Controller().m_bStartScreen = 0;
    const CVector3 placed = ElementAt(Level(), 0)->m_vPosRel;

    Controller().StartStopSimulation();
    const float startY = BodyPosition(ElementAt(Level(), 0)->m_pBody).y;
    RunSubSteps(m_game.get(), 30);
    ASSERT_LT(BodyPosition(ElementAt(Level(), 0)->m_pBody).y, startY - 0.01f) << "it fell";
    ElementAt(Level(), 0)->m_vPosRel.y -= 0.5f;
    Level().m_dTimeLeft = 42.5;

    Controller().StartStopSimulation();

    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_FLOAT_EQ(ElementAt(Level(), 0)->m_vPosRel.x, placed.x);
    EXPECT_FLOAT_EQ(ElementAt(Level(), 0)->m_vPosRel.y, placed.y);
    EXPECT_EQ(Level().m_dTimeLeft, 42.5);
}

struct SolvedStopCase {
    const char* name;
    int32_t gameMode;
    bool dialogShown;
    bool preparedBack;

    friend void PrintTo(const SolvedStopCase& c, std::ostream* out) { *out << c.name; }
};

class SolvedStopTest : public StartStopTest, public ::testing::WithParamInterface<SolvedStopCase> {};

// Stopping a solved run in game mode: the career shows the level-done dialog, focused, and puts
// the board back as it was prepared; a free lab keeps what the player built. Either way the
// level is no longer solved and its locked elements are fixed.
TEST_P(SolvedStopTest, ShowsTheDialogAndPutsBackThePreparedBoardInTheCareer) {
    const SolvedStopCase& c = GetParam();
    Load(RunExperiment());
    Controller().GameMode = c.gameMode;
    Controller().m_bModeGame = 1;
    ASSERT_GT(Level().Store(Level().m_pSnapshotLoaded), 0u);
    const float preparedX = ElementAt(Level(), kLoosePlank)->m_vPosRel.x;
    ElementAt(Level(), kLoosePlank)->m_vPosRel.x += 1.0f;
    // The dialog's shell comes without controls: one to take the focus.
    CDlgLevelDone* dialog = m_game->m_pLevelDone;
    auto* first = new CWnd;
    first->m_nFlags |= CWnd::kFocusable;
    dialog->AddChild(first, 1);

    Controller().StartStopSimulation();
    ASSERT_EQ(Level().m_bRunning, 1u);
    Level().bCompleted = 1;
    Level().m_nLevelCompletedTries = 1;
    Controller().StartStopSimulation();

    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_EQ((dialog->m_nFlags & CWnd::kVisible) != 0, c.dialogShown);
    if (c.dialogShown) {
        EXPECT_EQ(g_pFocusWindow, first);
    }
    EXPECT_FLOAT_EQ(ElementAt(Level(), kLoosePlank)->m_vPosRel.x, c.preparedBack ? preparedX : preparedX + 1.0f);
    EXPECT_EQ(Level().bCompleted, 0u);
    EXPECT_EQ(ElementAt(Level(), kPostA)->m_nFixed, 1);
    if (c.dialogShown)
        dialog->Hide();
}

INSTANTIATE_TEST_SUITE_P(Labs, SolvedStopTest,
                         ::testing::Values(SolvedStopCase{"Career", 1, true, true},
                                           SolvedStopCase{"FreeLab", 0, false, false}),
                         [](const ::testing::TestParamInfo<SolvedStopCase>& info) { return info.param.name; });

// A level that cannot be stored does not start, and the lever does not say it runs.
TEST_F(StartStopTest, ALevelThatDoesNotStartLeavesTheLeverAtRest) {
    OnAnUnfilledLevel(&RODAGame::StartStopSimulation);

    EXPECT_FLOAT_EQ(StartStopLever()->m_vRot.z, 0.0f);
}

enum class EHeld { kNothing, kOne, kTwo };

struct CancelCase {
    const char* name;
    EHeld held;
    // The pick source: 0 the element bars, 1 the level bar, 2 the placed elements.
    int source;
    int result;

    friend void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }
};

const CancelCase kCancelCases[] = {
    {"OneFromTheElementBars", EHeld::kOne, 0, 1},
    {"OneFromTheLevelBar", EHeld::kOne, 1, 1},
    {"OnePlaced", EHeld::kOne, 2, 0},
    {"TwoFromTheElementBars", EHeld::kTwo, 0, 0},
    {"NothingHeld", EHeld::kNothing, 0, 0},
};

class CancelHeldTest : public StartStopTest, public ::testing::WithParamInterface<CancelCase> {};

// One element taken from a palette is let go of: its pick, grab and rubber band are forgotten
// and nothing aims at it any more. Anything else stays as it is; the context menu goes either way.
TEST_P(CancelHeldTest, LetsGoOfOneElementTakenFromAPalette) {
    const CancelCase& c = GetParam();
    Load(RunExperiment());
    RODAGame& controller = Controller();
    M3DOMObject* zone = ElementAt(Level(), kZone);
    M3DOMObject* ball = ElementAt(Level(), kAimingBall);
    ASSERT_EQ(ball->m_pTarget, zone);
    if (c.held != EHeld::kNothing) {
        ASSERT_EQ(M3DOMTree::Reparent(controller.m_pMOSelection, zone), 1);
    }
    if (c.held == EHeld::kTwo) {
        ASSERT_EQ(M3DOMTree::Reparent(controller.m_pMOSelection, ElementAt(Level(), kLoosePlank)), 1);
    }
    M3DOMObject* const sources[] = {controller.m_pMOElementBars, Level().m_pLevelBar, Level().m_pElements};
    controller.m_pMOPickSource = sources[c.source];
    controller.m_pMOGrabbed = zone;
    controller.m_pMOGrabbedLooseEnd = zone;
    controller.m_bRubberBand = 1;
    controller.m_pMOContextMenu->SetVisible(1);

    EXPECT_EQ(controller.CancelFuzeAndHeld(), c.result);

    const bool cancelled = c.result == 1;
    EXPECT_EQ(controller.m_pMOPickSource, cancelled ? nullptr : sources[c.source]);
    EXPECT_EQ(controller.m_pMOGrabbed, cancelled ? nullptr : zone);
    EXPECT_EQ(controller.m_pMOGrabbedLooseEnd, cancelled ? nullptr : zone);
    EXPECT_EQ(controller.m_bRubberBand, cancelled ? 0 : 1);
    EXPECT_EQ(ball->m_pTarget, cancelled ? nullptr : zone);
    EXPECT_EQ(controller.m_pMOContextMenu->m_bVisible, 0);
}

INSTANTIATE_TEST_SUITE_P(Held, CancelHeldTest, ::testing::ValuesIn(kCancelCases),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// Without a dragged link there is nothing to cancel: the menu's link stays.
TEST_F(StartStopTest, CancellingNoDraggedLinkChangesNothing) {
    Load(RunExperiment());
    CConnection* link = BeltBetweenThePosts();
    ASSERT_NE(link, nullptr);
    Controller().m_pMenuLink = link;

    Controller().CancelDraggedLink();

    EXPECT_EQ(Controller().m_pDraggedLink, nullptr);
    EXPECT_EQ(Controller().m_pMenuLink, link);
}

}  // namespace

}  // namespace start_stop_test
