// The per-element pass as a whole, on the machine scene and real ODE: the experiment's clock,
// nothing done while the run is stopped, every element id bare, an element falling out of the
// world with what it carries, and two runs from the same start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/game/flow/MechanicalScene.h"
#include "tests/support/TestElements.h"

namespace element_pass_test {

using namespace element_type;

namespace {

struct ClockCase {
    const char* name;
    int gameMode;
    bool running;
    uint32_t completed;
    uint32_t solvedBefore;
    double start;
    double expected;

    friend void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }
};

// 100 steps of 0.01 s.
const ClockCase kClockCases[] = {
    {"RunsWhileStopped", 1, false, 0, 0, 5.0, 4.0},
    {"RunsWhileRunning", 1, true, 0, 0, 5.0, 4.0},
    {"StopsAtZero", 1, true, 0, 0, 0.5, 0.0},
    {"StandsInTheEditor", 0, false, 0, 0, 5.0, 5.0},
    {"StandsAfterTheSolve", 1, true, 1, 0, 5.0, 5.0},
    {"StandsOnceSolvedBefore", 1, false, 0, 1, 5.0, 5.0},
};

class ExperimentClockTest : public MachineSceneTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ExperimentClockTest, CountsDownTheFrameTime) {
    const ClockCase& c = GetParam();
    if (c.running)
        StartRun();
    Controller().m_bModeGame = c.gameMode;
    Level().bCompleted = c.completed;
    Level().m_nLevelCompletedTries = c.solvedBefore;
    Level().m_dTimeLeft = c.start;
    Steps(100);
    EXPECT_NEAR(Level().m_dTimeLeft, c.expected, 1e-9);
    EXPECT_GE(Level().m_dTimeLeft, 0.0);
    Controller().m_bModeGame = 1;
    if (c.running)
        StopRun();
}

INSTANTIATE_TEST_SUITE_P(Table, ExperimentClockTest, ::testing::ValuesIn(kClockCases),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

class ElementPassTest : public MechanicalSceneTest {};

// While the run is stopped no case runs: a lit cannon waits with its fuse burning.
TEST_F(ElementPassTest, NoCaseRunsWhileStopped) {
    DefineCannon();
    Place(PlacedAt(kCannonName, 0.0f, 1.0f, {"VALF 1"}));
    Steps(1000);
    EXPECT_EQ(Placed(0)->m_fValF, 1.0f);
    EXPECT_EQ(Placed(0)->GetChild(1)->m_fValF, 0.0f);
}

struct BareCase {
    const char* name;
    const char* valf;
    const char* valn;

    friend void PrintTo(const BareCase& c, std::ostream* out) { *out << c.name; }
};

const BareCase kBareCases[] = {
    {"Idle", "VALF 0", "VALN 0"},
    {"Triggered", "VALF 1", "VALN 1"},
    {"Spent", "VALF 2", "VALN 2"},
};

class BareElementTest : public MachineSceneTest, public ::testing::WithParamInterface<BareCase> {};

// Every id as an element of one moving block, without the parts, tags or points its kind
// needs, in every state: 200 steps of both passes, and every body and node stays finite.
TEST_P(BareElementTest, EveryIdRunsWithoutItsParts) {
    const BareCase& c = GetParam();
    std::string definitions;
    std::string placed;
    constexpr int kLastId = kBallExtra;
    for (int id = 0; id <= kLastId; ++id) {
        const std::string name = "tmo_bare_" + std::to_string(id);
        definitions += MachineElement(name.c_str(), id, {MachineObject(kMachineBlock, 1.5f)});
        placed += PlacedAt(name.c_str(), -9.0f + 0.2f * static_cast<float>(id), 2.0f + 0.3f * static_cast<float>(id % 3),
                           {c.valf, c.valn});
    }
    DefineElements(definitions);
    Place(placed);
    StartRun();
    Steps(200);
    for (CPhysicsBody* body : Bodies()) {
        const CVector3 p = BodyPosition(body);
        if (body->HasShapes()) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
    for (int i = 0; Placed(i); ++i) {
        const M3DOMObject* element = Placed(i);
        EXPECT_TRUE(std::isfinite(element->m_vPos.x) && std::isfinite(element->m_vPos.y)) << element->m_szName;
        EXPECT_TRUE(std::isfinite(element->m_fValF)) << element->m_szName;
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Table, BareElementTest, ::testing::ValuesIn(kBareCases),
                         [](const ::testing::TestParamInfo<BareCase>& info) { return std::string(info.param.name); });

// As the read-back would write a body's fall below the world's floor into its element.
void DropBelowTheFloor(M3DOMObject* element) {
    constexpr float kBelow = -101.0f;
    element->m_vPosRel.y += kBelow - element->m_vPos.y;
    element->m_vPos.y = kBelow;
}

// A blower and a robot fall out during a run: in the same pass they leave the world (their
// bodies, the robot's wheels' and the blower's force field) and the scene, and the walk goes
// on with the swing after them. The run goes on where their bodies lay.
TEST_F(ElementPassTest, AnElementBelowTheFloorLeavesTheWorldAndTheScene) {
    std::string wheels;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tmo_pass_robot_wheel" + std::to_string(i);
        wheels += MachinePart(name.c_str(), -0.3f + 0.3f * static_cast<float>(i), -0.2f,
                              {MachineObject(kMachineWheel, 1.5f)});
    }
    DefineElements(MachineElement("tmo_pass_robot", kRobot, {MachineObject(kMachineBlock, 1.5f)}, wheels) +
                   MachineElement("tmo_pass_blower", kBellows, {MachineObject(kMachineTagged, 0.0f)}) +
                   MachineElement("tmo_pass_swing", kSingleSwing, {MachineObject(kMachineBlock, 0.0f)}) +
                   MachineElement("tmo_pass_floor", kStaticPartA, {MachineObject(kMachinePlank, 0.0f)}) +
                   MachineElement("tmo_ball_pass_rolling", kBallDense, {MachineObject(test_elements::kBallModel, 1.0f)}));
    Place(PlacedAt("tmo_pass_floor", 0.0f, 0.0f) + PlacedAt("tmo_pass_robot", 0.0f, 0.35f, {"VALF 1"}) +
          PlacedAt("tmo_pass_blower", 0.5f, 0.2f) + PlacedAt("tmo_pass_swing", 2.0f, 1.0f) +
          PlacedAt("tmo_ball_pass_rolling", 0.8f, 0.6f));
    StartRun();
    ASSERT_EQ(PhysicsWorld().m_pForceFields->m_nCount, 1) << "the blower's wind";
    Steps(20);
    M3DOMObject* robot = Placed(1);
    M3DOMObject* blower = Placed(2);
    M3DOMObject* swing = Placed(3);
    std::vector<CPhysicsBody*> gone = {robot->m_pBody, blower->m_pBody};
    for (int i = 0; i < 3; ++i)
        gone.push_back(robot->GetChild(i)->m_pBody);
    for (CPhysicsBody* body : gone)
        ASSERT_NE(body, nullptr);
    swing->m_fValF = 1.0f;
    swing->m_dTimer = m_game->m_fSceneClock;
    const int before = Level().m_pElements->m_pList->m_nCount;
    DropBelowTheFloor(robot);
    DropBelowTheFloor(blower);

    Steps(1);
    EXPECT_EQ(Level().m_pElements->m_pList->m_nCount, before - 2);
    EXPECT_EQ(Placed(1), swing);
    EXPECT_NE(swing->GetO(0)->m_fFrameBlend, 0.0f) << "the walk went on after them";
    for (CPhysicsBody* body : gone)
        EXPECT_FALSE(IsInWorld(PhysicsWorld(), body));
    EXPECT_EQ(PhysicsWorld().m_pForceFields->m_nCount, 0);

    // The floor and the ball still touch where the robot stood and the blower blew.
    Steps(100);
    for (CPhysicsBody* body : Bodies())
        EXPECT_TRUE(std::isfinite(BodyPosition(body).y));
    StopRun();
}

// What a run leaves in the mixed scene: the bodies' places and the elements' states, bit for
// bit.
std::vector<float> Snapshot(const std::vector<CPhysicsBody*>& bodies, const M3DOMObject* elements) {
    std::vector<float> values;
    for (const CPhysicsBody* body : bodies) {
        const CVector3 p = BodyPosition(body);
        values.insert(values.end(), {p.x, p.y, p.z});
    }
    for (CPointerList::Node* node = elements->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* element = static_cast<const M3DOMObject*>(node->m_data);
        values.insert(values.end(), {element->m_fValF, static_cast<float>(element->m_nValN)});
        for (int i = 0; element->GetChild(i); ++i)
            values.insert(values.end(), {element->GetChild(i)->m_fValF, static_cast<float>(element->GetChild(i)->m_nValN)});
    }
    return values;
}

TEST_F(ElementPassTest, TheMixedSceneRunsTheSameTwice) {
    DefineMixedScene();
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run) {
        StartRun();
        LightMixedScene();
        Steps(450);
        runs.push_back(Snapshot(LevelBodies(), Level().m_pElements));
        StopRun();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)), 0);
}

}  // namespace

}  // namespace element_pass_test
