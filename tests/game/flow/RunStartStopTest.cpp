// Starting and stopping a run: the snapshots stored, the run played on a fresh copy with its
// snaps and link count made again, the helpers and (in game mode) the editor's markers hidden,
// and a stop that empties the physics world before it puts every element back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/support/TestElements.h"

namespace run_start_stop_test {

namespace {

using namespace test_elements;

// The linked experiment and a helper element (a post of the auxiliary kind) after it.
constexpr int kHelper = kLinkedElementCount;

ExperimentText RunExperiment() {
    ExperimentText experiment = LinkedExperiment();
    experiment.elements += PlacedAt(kPost, -3.0f, 2.0f, {"ID 9"});
    return experiment;
}

// The connected point ends of the placed elements.
int32_t ConnectedEnds(const M3DOMObject* mo) {
    int32_t ends = 0;
    for (const CPointerList::Node* node = mo->m_pOList->m_pHead; node; node = node->m_pNext) {
        const auto* o = static_cast<const C3DObject*>(node->m_data);
        for (int i = 0; i < o->m_nPoints; ++i)
            ends += o->m_pPoints[i].m_pPartner ? 1 : 0;
    }
    for (const M3DOMObject* child : ChildrenOf(mo))
        ends += ConnectedEnds(child);
    return ends;
}

struct SnapshotCase {
    const char* name;
    uint32_t completedTries;
    bool firstRunStored;

    friend void PrintTo(const SnapshotCase& c, std::ostream* out) { *out << c.name; }
};

class RunSnapshotTest : public RunTest, public ::testing::WithParamInterface<SnapshotCase> {};

// The start stores the experiment as the player left it, and as the own solution only while it
// has not been solved since it was loaded.
TEST_P(RunSnapshotTest, TheStartStoresItsSnapshots) {
    Load(RunExperiment());
    Level().m_nLevelCompletedTries = GetParam().completedTries;
    ASSERT_EQ(Level().m_pSnapshotStart->GetSize(), 0u);

    Level().StartStop();

    EXPECT_EQ(Level().m_bRunning, 1u);
    EXPECT_GT(Level().m_pSnapshotStart->GetSize(), 0u);
    EXPECT_EQ(Level().m_pSnapshotFirstRun->GetSize() > 0, GetParam().firstRunStored);
    if (GetParam().firstRunStored) {
        EXPECT_EQ(ScriptOf(Level().m_pSnapshotFirstRun), ScriptOf(Level().m_pSnapshotStart));
    }
}

INSTANTIATE_TEST_SUITE_P(Tries, RunSnapshotTest,
                         ::testing::Values(SnapshotCase{"Unsolved", 0, true}, SnapshotCase{"Solved", 1, false}),
                         [](const ::testing::TestParamInfo<SnapshotCase>& info) { return info.param.name; });

// A level that cannot be stored is not started: the stop could not put it back, and the start
// snapshot it holds is another experiment's.
TEST_F(RunTest, ALevelThatCannotBeStoredIsNotStarted) {
    Load(RunExperiment());
    RODALevel unfilled(&Controller());
    ASSERT_GT(Level().Store(unfilled.m_pSnapshotStart), 0u);
    const size_t logged = LogTextFrom(0).size();

    unfilled.StartStop();

    EXPECT_EQ(unfilled.m_bRunning, 0u);
    EXPECT_EQ(unfilled.m_pLevelMO, nullptr);
    EXPECT_EQ(unfilled.m_pElements, nullptr);
    EXPECT_TRUE(Bodies().empty());
    EXPECT_NE(LogTextFrom(logged).find("the run is not started"), std::string::npos);
}

// The run's elements are built anew from the snapshot: what only the old nodes held is gone.
// The pipes laid end to end snap, and the link count is the connected ends.
TEST_F(RunTest, TheRunPlaysOnAFreshCopyWithItsSnapsCounted) {
    Load(RunExperiment());
    for (M3DOMObject* element : ChildrenOf(Level().m_pElements))
        element->m_dTimer = 42.0;

    Level().StartStop();

    ASSERT_EQ(ChildrenOf(Level().m_pElements).size(), static_cast<size_t>(kLinkedElementCount + 1));
    for (const M3DOMObject* element : ChildrenOf(Level().m_pElements))
        EXPECT_EQ(element->m_dTimer, 0.0) << element->m_szName;
    const ConnectionPoint* pipeEnd = PointOf(ElementAt(Level(), kPipeA), kPipeEndTag);
    ASSERT_NE(pipeEnd, nullptr);
    EXPECT_EQ(pipeEnd->m_pPartner, PointOf(ElementAt(Level(), kPipeB), kPipeStartTag));
    EXPECT_EQ(Level().m_nConnections, ConnectedEnds(Level().m_pElements));
    EXPECT_EQ(Level().m_nConnections, 2 * kLinkedLinks + 2);
    // The goal: the zone the ball aims at.
    EXPECT_EQ(Level().m_nGoalsNeeded, 1u);
}

struct ModeCase {
    const char* name;
    int32_t gameMode;

    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
};

class RunModeTest : public RunTest, public ::testing::WithParamInterface<ModeCase> {};

// Helpers are hidden for the run in both modes; the goal zone only in game mode, where the
// arrows' first objects get VALUE 0 as well, on the start and on the stop.
TEST_P(RunModeTest, HidesTheHelpersAndInGameModeTheEditorsMarkers) {
    const bool game = GetParam().gameMode != 0;
    ExperimentText experiment = RunExperiment();
    experiment.elements += PlacedAt(kArrow, 3.0f, 2.0f);
    Load(experiment);
    Controller().m_bModeGame = GetParam().gameMode;
    SetTemplateValue(kArrow, 3.0f);

    Level().StartStop();

    EXPECT_EQ(ElementAt(Level(), kHelper)->m_bVisible, 0);
    EXPECT_EQ(ElementAt(Level(), kZone)->m_bVisible, game ? 0 : 1);
    EXPECT_EQ(ElementAt(Level(), kHelper + 1)->GetO(0)->m_fValue, game ? 0.0f : 3.0f);

    Level().StartStop();

    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_EQ(ElementAt(Level(), kHelper)->m_bVisible, 1);
    EXPECT_EQ(ElementAt(Level(), kZone)->m_bVisible, game ? 0 : 1);
    EXPECT_EQ(ElementAt(Level(), kHelper + 1)->GetO(0)->m_fValue, game ? 0.0f : 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunModeTest,
                         ::testing::Values(ModeCase{"Game", 1}, ModeCase{"Editor", 0}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// Wherever the run took the elements, the stop puts each back where it started; the world is
// empty before the restore deletes the nodes its bodies belonged to.
TEST_F(RunTest, AStopPutsEveryElementBackAndEmptiesTheWorld) {
    SetTemplateValue(kBall, 1.0f);
    Load(RunExperiment());
    std::vector<CVector3> placed;
    for (const M3DOMObject* element : ChildrenOf(Level().m_pElements))
        placed.push_back(element->m_vPosRel);

    Level().StartStop();
    ASSERT_FALSE(Bodies().empty());
    for (M3DOMObject* element : ChildrenOf(Level().m_pElements)) {
        element->m_vPosRel.x += 1.5f;
        element->m_vPosRel.y -= 0.5f;
    }
    for (int step = 0; step < 10; ++step)
        PhysicsWorld().Step(0.005);

    Level().StartStop();

    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(PhysicsWorld().m_bActive, 0);
    const std::vector<M3DOMObject*> elements = ChildrenOf(Level().m_pElements);
    ASSERT_EQ(elements.size(), placed.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_FLOAT_EQ(elements[i]->m_vPosRel.x, placed[i].x) << elements[i]->m_szName;
        EXPECT_FLOAT_EQ(elements[i]->m_vPosRel.y, placed[i].y) << elements[i]->m_szName;
        EXPECT_EQ(elements[i]->m_pBody, nullptr) << elements[i]->m_szName;
    }
    EXPECT_EQ(Level().m_nConnections, ConnectedEnds(Level().m_pElements));
    // The start screen steps the world: nothing of the deleted run is left to touch.
    for (int step = 0; step < 10; ++step)
        PhysicsWorld().Step(0.005);
}

}  // namespace

}  // namespace run_start_stop_test
