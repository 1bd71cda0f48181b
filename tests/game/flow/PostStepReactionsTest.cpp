// How the machines react after each physics step, on the machine scene and real ODE with the
// hinges of the run's set-up: the trap door, the valve, the steam whistle, the flame carrier, the
// scissors, the crossbow, the robot's target and bare elements of every kind.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/ForceCone.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/TestElements.h"

namespace post_step_reactions_test {

namespace {

using namespace element_type;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStill = 0.0f;
constexpr float kLoose = 1.5f;
// An object that gets no body but touches what passes through it.
constexpr float kBodiless = 3.0f;
constexpr uint8_t kGoalToReach = 1;
constexpr int kPipeKind = 1;

void Spin(const M3DOMObject* part, float speed) {
    dBodySetAngularVel(part->m_pBody->m_Body, 0.0, 0.0, speed);
}

float Turn(const M3DOMObject* part) {
    return part->m_pBody->GetAngleZ();
}

class PostStepReactionsTest : public MachineSceneTest {
protected:
    static std::string Block(const char* name, int id, float value, const std::string& parts = "",
                             const std::vector<std::string>& lines = {}) {
        return MachineElement(name, id, {MachineObject(kMachineBlock, value)}, parts, lines);
    }
    static std::string BlockPart(const char* name, float x, float y, const std::vector<std::string>& lines = {}) {
        return MachinePart(name, x, y, {MachineObject(kMachineBlock, kLoose)}, lines);
    }
    const CScriptSound* Sound(const char* name) const {
        return m_game->m_pSoundHandler->Find(name);
    }
};

// The trap door: its lever pushed past pi/8 opens it once (the board loose on two hinges, the
// goal, the kept sound); swung back and out again it stays opened once. The board falls to the
// side of its hinge stops, the other way when flipped.
struct TrapDoorCase {
    bool flipped;
    float swing;  // the sense in which the lever may turn
};

class TrapDoorTest : public PostStepReactionsTest, public ::testing::WithParamInterface<TrapDoorCase> {};

TEST_P(TrapDoorTest, OpensOnceAndTheBoardSwingsToItsStops) {
    const TrapDoorCase c = GetParam();
    DefineElements(Block("tmo_poststep_trapdoor", kTrapDoor, kStill,
                         BlockPart("tmo_trap_door_lever", -0.1f, 0.3f) +
                             MachinePart("tmo_trap_door_board", -1.15f, 0.0f, {MachineObject(kMachinePlank, kLoose)})));
    Place(PlacedAtWorld("tmo_poststep_trapdoor", 0.0f, 2.0f));
    if (c.flipped)
        Flip(Placed(0));
    StartRun();
    M3DOMObject* door = Placed(0);
    door->m_nGoal = kGoalToReach;
    const M3DOMObject* lever = door->GetChild(0);
    const M3DOMObject* board = door->GetChild(1);
    ASSERT_NE(lever->m_pBody, nullptr);
    ASSERT_NE(board->m_pBody, nullptr);
    ASSERT_EQ(board->m_pBody->m_bStatic, 1);
    int frame = 0;
    for (; frame < 100 && door->m_nValN == 0; ++frame) {
        EXPECT_LE(std::fabs(Turn(lever)), kPi / 8.0f) << "closed while the lever is within pi/8";
        Spin(lever, 4.0f * c.swing);
        Steps(1);
    }
    ASSERT_EQ(door->m_nValN, 1);
    EXPECT_GT(std::fabs(lever->m_vRot.z), kPi / 8.0f);
    EXPECT_EQ(board->m_pBody->m_bStatic, 0);
    EXPECT_EQ(dBodyGetNumJoints(board->m_pBody->m_Body), 2);
    EXPECT_EQ(door->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_pTrapDoorSound, Sound("SOUND_FX_TRAP_DOOR"));
    const uint32_t reached = Level().m_nGoalsReached;
    // Back within pi/8, then out again.
    for (int i = 0; i < 30; ++i) {
        Spin(lever, -4.0f * c.swing);
        Steps(1);
    }
    for (int i = 0; i < 30; ++i) {
        Spin(lever, 4.0f * c.swing);
        Steps(1);
    }
    EXPECT_EQ(door->m_nValN, 1);
    EXPECT_EQ(dBodyGetNumJoints(board->m_pBody->m_Body), 2) << "no hinges added again";
    EXPECT_EQ(Level().m_nGoalsReached, reached);
    Steps(100);
    // Hanging against its stop, a quarter turn down on its own side.
    EXPECT_NEAR(board->m_vRot.z, c.flipped ? -kPi / 2.0f : kPi / 2.0f, 0.2f);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Sides, TrapDoorTest,
                         ::testing::Values(TrapDoorCase{false, -1.0f}, TrapDoorCase{true, 1.0f}));

// The valve's handle falls open from shut: in every frame in which the open state (the handle at
// least 0.3 away from the valve in sine) differs from the handle's VALN the goal is reported,
// and from the frame the VALN agrees, not.
TEST_F(PostStepReactionsTest, TheValveReportsWhileItsStateDiffersFromItsHandle) {
    DefineElements(Block("tmo_pipe_ventil_poststep", kSteamValve, kStill, BlockPart("tmo_poststep_handle", 0.0f, 0.4f)));
    Place(PlacedAtWorld("tmo_pipe_ventil_poststep", 0.0f, 1.0f));
    StartRun();
    M3DOMObject* valve = Placed(0);
    M3DOMObject* handle = valve->GetChild(0);
    ASSERT_NE(handle->m_pBody, nullptr);
    valve->m_nGoal = kGoalToReach;
    int agreeing = 0;
    int differing = 0;
    for (int frame = 0; frame < 80; ++frame) {
        if (frame == 50)
            handle->m_nValN = 1;
        valve->m_bGoalReached = 0;
        Steps(1);
        const bool open = std::fabs(std::sin(Turn(handle)) - std::sin(valve->m_vRot.z)) >= 0.3f;
        const bool differs = (open ? 1 : 0) != handle->m_nValN;
        EXPECT_EQ(valve->m_bGoalReached, differs ? 1 : 0) << "frame " << frame;
        ++(differs ? differing : agreeing);
    }
    EXPECT_GT(differing, 0);
    EXPECT_GT(agreeing, 30) << "shut at first and agreeing at the end";
}

// The whistle: from a pressure of exactly 1.0 on its second pipe point it sounds on one voice,
// kept while the pressure stays; below 1.0 the voice stops and is -1 again.
TEST_F(PostStepReactionsTest, TheWhistleSoundsFromAPressureOfOne) {
    DefineElements(MachineElement("tmo_pipe_whistle_poststep", kSteamWhistle,
                                  {MachineObject(test_elements::kPipeEndModel, kStill),
                                   MachineObject(test_elements::kPipeEndModel, kStill)}));
    Place(PlacedAtWorld("tmo_pipe_whistle_poststep", 0.0f, 1.0f));
    StartRun();
    M3DOMObject* whistle = Placed(0);
    ConnectionPoint* pipe = whistle->GetConnection(kPipeKind, 1);
    ASSERT_NE(pipe, nullptr);
    ASSERT_EQ(whistle->m_nSortKey, -1);
    struct Step {
        float pressure;
        bool sounding;
    };
    const Step steps[] = {{0.99f, false}, {1.0f, true}, {1.5f, true}, {0.999f, false}, {0.0f, false}, {1.0f, true}};
    int32_t voice = -1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pressure);
        pipe->m_fValue = step.pressure;
        Steps(1);
        if (!step.sounding) {
            EXPECT_EQ(whistle->m_nSortKey, -1);
        } else if (voice >= 0) {
            EXPECT_EQ(whistle->m_nSortKey, voice) << "the same voice while it sounds";
        } else {
            EXPECT_GE(whistle->m_nSortKey, 0);
        }
        voice = whistle->m_nSortKey;
    }
    EXPECT_EQ(Level().m_pWhistleSound, Sound("SOUND_FX_STEAM_WHISTLE"));
    StopRun();
}

// The flame carrier: lit and faster than 7.0 it is put out; slower it burns on; unlit it is
// never switched on by its speed. Its flame's cone is brought to its flame holder.
struct CarrierCase {
    const char* why;
    float valF;
    float speed;
    float valFAfter;
};

TEST_F(PostStepReactionsTest, AFlameCarrierIsBlownOutAboveItsSpeed) {
    const CarrierCase cases[] = {
        {"lit and fast", 1.0f, 8.0f, 0.0f},
        {"lit and slow", 1.0f, 5.0f, 1.0f},
        {"unlit and fast", 0.0f, 8.0f, 0.0f},
    };
    // Named and flagged as the data name and flag it: a candle's name, on and off. A candle of a
    // longer name gets its one body from its third object.
    DefineElements(MachineElement("tmo_candle_poststep", kFlameCarrier,
                                  {MachineObject(test_elements::kPointerModel, kBodiless),
                                   MachineObject(kMachineBlock, kBodiless), MachineObject(kMachineBlock, kBodiless)},
                                  "", {"BITS 00010000"}));
    std::string placed;
    for (int i = 0; i < 3; ++i)
        placed += PlacedAtWorld("tmo_candle_poststep", 2.0f * static_cast<float>(i), 1.0f);
    Place(placed);
    StartRun();
    for (int i = 0; i < 3; ++i) {
        Placed(i)->m_fValF = cases[i].valF;
        ASSERT_NE(Placed(i)->m_pBody, nullptr);
        Placed(i)->m_pBody->SetLinearVelocity(CVector3(cases[i].speed, 0.0f, 0.0f));
        // Away from its holder: the step brings it back.
        if (CForceCone* cone = ConeAt(Placed(i)->GetConnection(kFlameHolderKind, 0)))
            cone->m_vAnchor = CVector3(-50.0f, -50.0f, 0.0f);
    }
    Steps(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_EQ(Placed(i)->m_fValF, cases[i].valFAfter);
        const ConnectionPoint* holder = Placed(i)->GetConnection(kFlameHolderKind, 0);
        const CForceCone* cone = ConeAt(holder);
        ASSERT_NE(cone, nullptr);
        EXPECT_EQ(cone->m_vAnchor.x, holder->m_vWorldPos.x);
        EXPECT_EQ(cone->m_vAnchor.y, holder->m_vWorldPos.y);
    }
    StopRun();
}

// The scissors close when their blades, pushed apart, first stand more than pi/6 apart, and cut
// in that same frame: state 2, the goal and the kept sound.
TEST_F(PostStepReactionsTest, TheScissorsCutInTheFrameTheirBladesPassPiOverSix) {
    DefineElements(Block("tmo_poststep_scissors", kScissors, kStill,
                         BlockPart("tmo_poststep_blade_a", 0.3f, 0.3f) + BlockPart("tmo_poststep_blade_b", 0.3f, -0.3f)));
    Place(PlacedAtWorld("tmo_poststep_scissors", 0.0f, 1.0f));
    StartRun();
    M3DOMObject* scissors = Placed(0);
    scissors->m_nGoal = kGoalToReach;
    const M3DOMObject* first = scissors->GetChild(0);
    const M3DOMObject* second = scissors->GetChild(1);
    ASSERT_NE(first->m_pBody, nullptr);
    ASSERT_NE(second->m_pBody, nullptr);
    bool passed = false;
    for (int frame = 0; frame < 100 && !passed; ++frame) {
        Spin(second, 3.0f);
        Steps(1);
        passed = std::fabs(Turn(first) - Turn(second)) > kPi / 6.0f;
        EXPECT_EQ(scissors->m_nValN, passed ? 2 : 0) << "frame " << frame;
    }
    ASSERT_TRUE(passed);
    EXPECT_EQ(scissors->m_bGoalReached, 1);
    EXPECT_EQ(Level().m_pScissorsSound, Sound("SOUND_FX_SCISSORS"));
    StopRun();
}

// Mend: blades turned about a half turn lie either side of its seam (angles near pi and -pi);
// they stand a few hundredths apart and do not cut.
TEST_F(PostStepReactionsTest, ScissorsTurnedAboutAHalfTurnDoNotCutAtOnce) {
    DefineElements(Block("tmo_poststep_turned_scissors", kScissors, kStill,
                         BlockPart("tmo_poststep_turned_blade_a", 0.3f, 0.3f, {"ROT xyz 0, 0, 3.13"}) +
                             BlockPart("tmo_poststep_turned_blade_b", 0.3f, -0.3f, {"ROT xyz 0, 0, -3.13"})));
    Place(PlacedAtWorld("tmo_poststep_turned_scissors", 0.0f, 1.0f));
    StartRun();
    const M3DOMObject* scissors = Placed(0);
    Steps(1);
    EXPECT_GT(scissors->GetChild(0)->m_vRot.z, 3.0f);
    EXPECT_LT(scissors->GetChild(1)->m_vRot.z, -3.0f);
    EXPECT_EQ(scissors->m_nValN, 0);
    StopRun();
}

// The crossbow fires (state 1) in the first frame its trigger, pushed towards its stop, turns
// past -0.3, or past 0.3 when the trigger is flipped; the trigger is read back. The trigger's
// block carries its hinge tag, its plank the body, heavy enough for its hinge's brake.
struct CrossbowCase {
    bool flipped;
    float push;
};

class CrossbowTest : public PostStepReactionsTest, public ::testing::WithParamInterface<CrossbowCase> {};

TEST_P(CrossbowTest, FiresOnceTheTriggerPassesItsPull) {
    const CrossbowCase c = GetParam();
    DefineElements(Block("tmo_poststep_crossbow", kCrossbow, kStill,
                         BlockPart("tmo_poststep_bolt", 0.0f, 0.4f) +
                             MachinePart("tmo_poststep_trigger", 0.0f, -0.6f,
                                         {MachineObject(kMachineBlock, kBodiless), MachineObject(kMachinePlank, kLoose)})));
    Place(PlacedAtWorld("tmo_poststep_crossbow", 0.0f, 1.0f));
    if (c.flipped)
        Flip(Placed(0));
    StartRun();
    M3DOMObject* crossbow = Placed(0);
    const M3DOMObject* trigger = crossbow->GetChild(1);
    ASSERT_NE(trigger->m_pBody, nullptr);
    bool pulled = false;
    for (int frame = 0; frame < 100 && !pulled; ++frame) {
        Spin(trigger, 2.0f * c.push);
        Steps(1);
        const float turn = Turn(trigger);
        EXPECT_EQ(trigger->m_vRot.z, turn);
        pulled = c.flipped ? turn > 0.3f : turn < -0.3f;
        EXPECT_EQ(crossbow->m_nValN, pulled ? 1 : 0) << "frame " << frame;
    }
    EXPECT_TRUE(pulled);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Sides, CrossbowTest, ::testing::Values(CrossbowCase{false, -1.0f}, CrossbowCase{true, 1.0f}));

// A robot falling through the exclusive zone it aims at: its wheels loosened from it and read
// back, and its target reached once, through the target.
TEST_F(PostStepReactionsTest, ARobotReachesItsTargetZoneOnce) {
    std::string wheels;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tmo_poststep_robot_wheel" + std::to_string(i);
        wheels += MachinePart(name.c_str(), -0.3f + 0.3f * static_cast<float>(i), -0.2f,
                              {MachineObject(kMachineWheel, kLoose)});
    }
    DefineElements(Block("tmo_poststep_robot", kRobot, kLoose, wheels) +
                   MachineElement("tmo_poststep_robot_zone", kGoalZone, {MachineObject(kMachinePlank, kBodiless)}));
    Place(PlacedAtWorld("tmo_poststep_robot", 0.0f, 1.0f) + PlacedAtWorld("tmo_poststep_robot_zone", 0.0f, 0.0f));
    StartRun();
    M3DOMObject* robot = Placed(0);
    M3DOMObject* zone = Placed(1);
    zone->m_nSortKey = 1;
    robot->m_pTarget = zone;
    const uint32_t reached = Level().m_nGoalsReached;
    Steps(100);
    EXPECT_LT(robot->m_vPos.y, -1.0f) << "it fell through";
    EXPECT_EQ(robot->m_bTargetReached, 1);
    EXPECT_EQ(zone->m_bGoalReached, 0) << "exclusive";
    EXPECT_EQ(Level().m_nGoalsReached, reached + 1);
    for (int i = 0; i < 3; ++i) {
        const M3DOMObject* wheel = robot->GetChild(i);
        EXPECT_EQ(wheel->m_bRelative, 0);
        EXPECT_EQ(wheel->m_vPos.y, BodyPosition(wheel->m_pBody).y);
    }
    StopRun();
}

// Every type id, and every element known by its name, as a bare node without objects, parts,
// tags or points: 200 steps of the pass leave them where they were.
TEST_F(PostStepReactionsTest, BareElementsOfEveryKindStayPut) {
    std::string definitions;
    std::string placed;
    const auto add = [&](const std::string& name, int id) {
        definitions += MachineElement(name.c_str(), id, {});
        placed += PlacedAtWorld(name.c_str(), 0.0f, 1.0f);
    };
    for (int id = 0; id <= kBallExtra; ++id)
        add("tmo_poststep_bare_" + std::to_string(id), id);
    for (int id : {kSteamValve, kSteamWhistle})
        add("tmo_pipe_poststep_bare_" + std::to_string(id), id);
    add("tmo_candle_poststep", kFlameCarrier);
    add("tmo_ball_poststep_bare", kBallLight);
    DefineElements(definitions);
    Place(placed);
    StartRun();
    Steps(200);
    for (int i = 0; Placed(i); ++i) {
        SCOPED_TRACE(Placed(i)->m_szName);
        EXPECT_EQ(Placed(i)->m_vPos.x, 0.0f);
        EXPECT_EQ(Placed(i)->m_vPos.y, 1.0f);
    }
    StopRun();
}

}  // namespace

}  // namespace post_step_reactions_test
