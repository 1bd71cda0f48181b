// What the run's physics set-up does to the moving scene, on the machine scene and real ODE:
// the balls' bounce, the cannon ball that neither moves nor collides, the pinned rocket, the
// toast passing through the toaster's dummy, the robot's wheel motors, the candles' bodies, the
// indicator's goal, bare elements, clones without run-time pointers, and two runs in a row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/ShaderHandler.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/TestElements.h"

namespace mechanism_physics_test {

namespace {

using namespace element_type;

constexpr float kStill = 0.0f;
constexpr float kLoose = 1.5f;

std::string Plank(const char* name) {
    return MachineElement(name, kStaticPartA, {MachineObject(kMachinePlank, kStill)});
}

// A ball of the test elements' size (radius 0.2): heavy enough that the light ball's damping
// does not hold it back.
std::string Ball(const char* name, int id) {
    return MachineElement(name, id, {MachineObject(test_elements::kBallModel, kLoose)});
}

float Y(const CPhysicsBody* body) {
    return BodyPosition(body).y;
}

class MechanismPhysicsTest : public MachineSceneTest {
protected:
    // The highest point the body reaches after its first bounce within the steps.
    std::vector<float> ReboundHeights(const std::vector<int>& elements, int steps) {
        std::vector<float> peaks(elements.size(), -1000.0f);
        std::vector<bool> bounced(elements.size(), false);
        for (int step = 0; step < steps; ++step) {
            Steps(1);
            for (size_t i = 0; i < elements.size(); ++i) {
                const CPhysicsBody* body = Placed(elements[i])->m_pBody;
                CVector3 velocity(0.0f, 0.0f, 0.0f);
                body->GetLinearVelocity(&velocity);
                bounced[i] = bounced[i] || velocity.y > 0.0f;
                if (bounced[i])
                    peaks[i] = std::fmax(peaks[i], Y(body));
            }
        }
        return peaks;
    }

    // A toaster whose toast stands 0.5 above its dummy; dropped: where the toast is after the
    // steps, relative to the dummy.
    float DroppedToastAboveDummy(bool noCollide) {
        DefineElements(MachineElement(
            "tmo_setup_drop_toaster", kToaster, {MachineObject(kMachineBlock, kStill, {"POSREL 1.5, 0, 0"})},
            MachinePart("tmo_power_toaster_toast", 0.0f, 0.5f, {MachineObject(kMachineBlock, kLoose)}) +
                MachinePart("tmo_power_toaster_dummy", 0.0f, 0.0f, {MachineObject(kMachinePlank, kStill)})));
        Place(PlacedAt("tmo_setup_drop_toaster", 0.0f, 1.0f));
        StartRun();
        M3DOMObject* toast = Placed(0)->GetChild(0);
        M3DOMObject* dummy = Placed(0)->GetChild(1);
        EXPECT_EQ(toast->m_pBody->m_bStatic, 1);
        if (!noCollide)
            dummy->m_pBody->m_nNoCollideWith = 0;
        // As the toaster's pop makes it.
        toast->m_pBody->Rebuild(0, nullptr);
        Steps(60);
        return Y(toast->m_pBody) - Y(dummy->m_pBody);
    }
};

// The same drop onto one plank: the ball of the larger bounce (id 13's 0.5) rises higher than
// the one of the smaller (id 18's 0.2), and both rise.
TEST_F(MechanismPhysicsTest, BallsBounceInTheOrderOfTheirBounce) {
    DefineElements(Plank("tmo_setup_floor") + Ball("tmo_ball_setup_high", kBallLight) +
                   Ball("tmo_ball_setup_low", kBallMagnetic));
    Place(PlacedAt("tmo_setup_floor", 0.0f, 0.0f) + PlacedAt("tmo_ball_setup_high", -0.5f, 2.0f) +
          PlacedAt("tmo_ball_setup_low", 0.5f, 2.0f));
    StartRun();
    const std::vector<float> peaks = ReboundHeights({1, 2}, 200);
    const float floorTop = Y(Placed(0)->m_pBody) + 0.1f + test_elements::kBallRadius;
    EXPECT_GT(peaks[1], floorTop + 0.01f) << "the lower one bounced too";
    EXPECT_GT(peaks[0], peaks[1] + 0.05f);
    StopRun();
}

// The cannon ball neither moves nor collides until it is fired: a block dropped on it falls
// through, and it stays where it was.
TEST_F(MechanismPhysicsTest, ABodyFallsThroughTheCannonBallWhichStaysPut) {
    DefineElements(MachineElement("tmo_setup_drop_cannon", kCannon, {MachineObject(kMachineBlock, kStill)},
                                  MachinePart("tmo_heat_cannon_ball", 0.0f, 0.5f, {MachineObject(kMachineWheel, kLoose)})) +
                   MachineElement("tmo_setup_dropped", kStaticPartB, {MachineObject(kMachineBlock, kLoose)}));
    Place(PlacedAt("tmo_setup_drop_cannon", 0.0f, 0.0f) + PlacedAt("tmo_setup_dropped", 0.0f, 1.2f));
    StartRun();
    const CPhysicsBody* ball = Placed(0)->GetChild(0)->m_pBody;
    const CPhysicsBody* dropped = Placed(1)->m_pBody;
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(dropped, nullptr);
    for (uint32_t i = 0; i < ball->m_nGeoms; ++i)
        EXPECT_FALSE(dGeomIsEnabled(ball->m_pTransforms[i]));
    const CVector3 before = BodyPosition(ball);
    Steps(60);
    const CVector3 after = BodyPosition(ball);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_LT(Y(dropped), before.y - kMachineWheelRadius - 0.1f) << "it fell through the ball";
    StopRun();
}

// The rocket's part waits frozen, pinned at the element's position by a hinge that barely
// turns, and carries the rocket flag.
TEST_F(MechanismPhysicsTest, TheRocketIsFrozenAndPinnedAtTheElement) {
    DefineElements(MachineElement("tmo_setup_pinned_rocket", kRocket, {MachineObject(kMachineBlock, kStill)},
                                  MachinePart("tmo_heat_rocket_rocket", 0.0f, 0.5f, {MachineObject(kMachineBlock, kLoose)})));
    Place(PlacedAt("tmo_setup_pinned_rocket", 1.0f, 1.0f));
    StartRun();
    M3DOMObject* element = Placed(0);
    M3DOMObject* rocket = element->GetChild(0);
    const CPhysicsBody* body = rocket->m_pBody;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_bStatic, 1);
    EXPECT_EQ(body->m_bRocket, 1);
    EXPECT_EQ(element->m_pBody->m_bRocket, 0);
    EXPECT_EQ(rocket->m_bRelative, 0);
    EXPECT_EQ(rocket->m_bRotRel, 0);
    ASSERT_NE(body->m_PinJoint, nullptr);
    ASSERT_EQ(dJointGetType(body->m_PinJoint), dJointTypeHinge);
    dVector3 anchor;
    dJointGetHingeAnchor(body->m_PinJoint, anchor);
    EXPECT_NEAR(anchor[0], element->m_vPos.x, 1e-5);
    EXPECT_NEAR(anchor[1], element->m_vPos.y, 1e-5);
    EXPECT_NEAR(dJointGetHingeParam(body->m_PinJoint, dParamLoStop), -0.01, 1e-6);
    EXPECT_NEAR(dJointGetHingeParam(body->m_PinJoint, dParamHiStop), 0.01, 1e-6);
    const CVector3 before = BodyPosition(body);
    Steps(30);
    EXPECT_EQ(BodyPosition(body).y, before.y);
    StopRun();
}

// Once the pop makes the toast move, it falls through the dummy part; without the no-collide
// pair it would land on it.
TEST_F(MechanismPhysicsTest, TheToastPassesThroughTheDummy) {
    EXPECT_LT(DroppedToastAboveDummy(true), -0.2f);
}

TEST_F(MechanismPhysicsTest, WithoutTheNoCollidePairTheToastLandsOnTheDummy) {
    EXPECT_GT(DroppedToastAboveDummy(false), 0.15f);
}

struct RobotCase {
    const char* name;
    float valf;
    bool flipped;
    float speed;
    const char* shader;

    friend void PrintTo(const RobotCase& c, std::ostream* out) { *out << c.name; }
};

class RobotDriveTest : public MechanismPhysicsTest, public ::testing::WithParamInterface<RobotCase> {};

// The wheels' motors run at -10 x the robot's x scale while it is on and stop while it is off;
// its body shows green or red.
TEST_P(RobotDriveTest, TheWheelMotorsFollowTheRobotsState) {
    const RobotCase& c = GetParam();
    std::string wheels;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tmo_setup_driven_wheel" + std::to_string(i);
        wheels += MachinePart(name.c_str(), -0.3f + 0.3f * static_cast<float>(i), -0.2f,
                              {MachineObject(kMachineWheel, kLoose)});
    }
    DefineElements(MachineElement("tmo_setup_driven_robot", kRobot, {MachineObject(kMachineBlock, kLoose)}, wheels));
    char valf[32];
    snprintf(valf, sizeof valf, "VALF %g", static_cast<double>(c.valf));
    Place(PlacedAt("tmo_setup_driven_robot", 0.0f, 1.0f, {valf}));
    if (c.flipped)
        Flip(Placed(0));
    StartRun();
    M3DOMObject* robot = Placed(0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        dJointID hinge = robot->GetChild(i)->m_pHinge;
        ASSERT_NE(hinge, nullptr);
        EXPECT_FLOAT_EQ(static_cast<float>(dJointGetHingeParam(hinge, dParamVel)), c.speed);
        EXPECT_FLOAT_EQ(static_cast<float>(dJointGetHingeParam(hinge, dParamFMax)), 0.1f);
        EXPECT_EQ(dJointGetBody(hinge, 0), robot->m_pBody->m_Body);
        EXPECT_EQ(dJointGetBody(hinge, 1), robot->GetChild(i)->m_pBody->m_Body);
    }
    const CShaderHandler* shaders = robot->m_pTree->m_pOList->m_pShaderHandler;
    ASSERT_NE(shaders, nullptr);
    ASSERT_NE(shaders->GetShader(c.shader), nullptr);
    EXPECT_EQ(robot->GetO(0)->m_pShader, shaders->GetShader(c.shader));
    // Its looping sound, looked up once and kept by the level, plays on the voice it keeps.
    const CScriptSound* sound = m_game->m_pSoundHandler->Find("SOUND_FX_ROBOT");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(Level().m_pRobotSound, sound);
    if (c.valf != 0.0f) {
        EXPECT_GE(robot->m_nSortKey, 0);
    } else {
        EXPECT_EQ(robot->m_nSortKey, -1);
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(States, RobotDriveTest,
                         ::testing::Values(RobotCase{"On", 1.0f, false, -10.0f, "robot_green"},
                                           RobotCase{"OnFlipped", 1.0f, true, 10.0f, "robot_green"},
                                           RobotCase{"Off", 0.0f, false, 0.0f, "robot_red"}),
                         [](const ::testing::TestParamInfo<RobotCase>& info) { return std::string(info.param.name); });

// "tmo_candle" itself (the game root's, of one object of VALUE 1.0) gets its body from its
// object; a longer candle name one body, made from its third object, whatever the others are.
TEST_F(MechanismPhysicsTest, TheCandlesGetTheirBodiesByName) {
    DefineElements(MachineElement("tmo_candle_setup_long", 0,
                                  {MachineObject(kMachineBlock, kLoose), MachineObject(kMachineBlock, kLoose),
                                   MachineObject(kMachineWheel, kStill, {"POSREL 0.5, 0, 0"})}));
    Place(PlacedAt("tmo_candle", -1.0f, 1.0f) + PlacedAt("tmo_candle_setup_long", 1.0f, 1.0f));
    StartRun();
    int plain = 0;
    int longer = 0;
    for (const CPhysicsBody* body : LevelBodies()) {
        plain += body->m_pOwner == Placed(0) ? 1 : 0;
        longer += body->m_pOwner == Placed(1) ? 1 : 0;
    }
    EXPECT_EQ(plain, 1);
    ASSERT_EQ(longer, 1);
    const CPhysicsBody* body = Placed(1)->m_pBody;
    EXPECT_EQ(body->m_pModel, Placed(1)->GetO(2)->GetModel());
    EXPECT_EQ(body->m_bStatic, 0);
    EXPECT_NEAR(BodyPosition(body).x, Placed(1)->GetO(2)->m_vPos.x, 1e-5);
    StopRun();
}

// The indicator reports its goal at the start when its second object stands at rotation 0.
TEST_F(MechanismPhysicsTest, TheIndicatorAtRestReportsItsGoal) {
    const auto indicator = [](const char* name, const char* rotation) {
        return MachineElement(name, kIndicator,
                              {MachineObject(kMachineBlock, kStill), MachineObject(kMachineBlock, kStill, {rotation}),
                               MachineObject(kMachineBlock, kStill)},
                              "", {"GOAL 1"});
    };
    DefineElements(indicator("tmo_setup_indicator_rest", "ROT xyz 0, 0, 0") +
                   indicator("tmo_setup_indicator_turned", "ROT xyz 0, 0, 0.5"));
    Place(PlacedAt("tmo_setup_indicator_rest", -1.0f, 1.0f) + PlacedAt("tmo_setup_indicator_turned", 1.0f, 1.0f) +
          PlacedAt(test_elements::kGoalZone, 3.0f, 1.0f));
    StartRun();
    EXPECT_EQ(Level().m_nGoalsNeeded, 3u);
    EXPECT_EQ(Placed(0)->m_bGoalReached, 1);
    EXPECT_EQ(Placed(1)->m_bGoalReached, 0);
    EXPECT_EQ(Level().m_nGoalsReached, 1u);
    StopRun();
}

// Every type id, and every element known by its name, as a bare node without objects, parts,
// tags or points: the set-up passes it by without a body, a hinge or a field.
TEST_F(MechanismPhysicsTest, BareElementsOfEveryKindGetNothing) {
    std::string definitions;
    std::string placed;
    const auto add = [&](const std::string& name, int id) {
        definitions += MachineElement(name.c_str(), id, {});
        placed += PlacedAt(name.c_str(), 0.0f, 1.0f);
    };
    for (int id = 0; id <= kBallExtra; ++id)
        add("tmo_setup_bare_" + std::to_string(id), id);
    for (int id : {kSteamValve, kSteamWhistle})
        add("tmo_pipe_setup_bare_" + std::to_string(id), id);
    add("tmo_belt_gear_setup_bare", 0);
    add("tmo_candle_setup_bare", 0);
    add("tmo_ball_setup_bare", kBallLight);
    DefineElements(definitions);
    Place(placed);
    StartRun();
    EXPECT_TRUE(LevelBodies().empty());
    EXPECT_EQ(PhysicsWorld().m_pForceFields->m_nCount, 0);
    Steps(5);
    StopRun();
}

// A scene of hinged parts, motors and falling bodies.
class TwoRunsTest : public MechanismPhysicsTest {
protected:
    void BuildScene() {
        std::string wheels;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "tmo_setup_twice_wheel" + std::to_string(i);
            wheels += MachinePart(name.c_str(), -0.3f + 0.3f * static_cast<float>(i), -0.2f,
                                  {MachineObject(kMachineWheel, kLoose)});
        }
        DefineElements(Plank("tmo_setup_twice_floor") +
                       MachineElement("tmo_setup_twice_robot", kRobot, {MachineObject(kMachineBlock, kLoose)}, wheels) +
                       MachineElement("tmo_setup_twice_flap", kMotorFlap, {MachineObject(kMachineBlock, kStill)},
                                      MachinePart("tmo_setup_twice_leaf", 0.5f, 0.0f, {MachineObject(kMachinePlank, kStill)})) +
                       Ball("tmo_ball_setup_twice", kBallBouncy));
        Place(PlacedAt("tmo_setup_twice_floor", 0.0f, 0.0f) + PlacedAt("tmo_setup_twice_floor", 2.5f, -1.0f) +
              PlacedAt("tmo_setup_twice_robot", -0.5f, 0.5f, {"VALF 1.0"}) +
              PlacedAt("tmo_setup_twice_flap", 2.0f, 1.0f) + PlacedAt("tmo_ball_setup_twice", 2.6f, 2.0f));
    }

    // Per level body in order: its ODE joints' count.
    std::vector<int> JointCounts() const {
        std::vector<int> counts;
        for (const CPhysicsBody* body : LevelBodies())
            counts.push_back(body->m_Body ? dBodyGetNumJoints(body->m_Body) : -1);
        return counts;
    }

    std::vector<CVector3> Positions() const {
        std::vector<CVector3> positions;
        for (const CPhysicsBody* body : LevelBodies())
            positions.push_back(BodyPosition(body));
        return positions;
    }
};

bool NoRunPointers(const M3DOMObject* mo) {
    if (mo->m_pBody || mo->m_pHinge)
        return false;
    for (const M3DOMObject* child : ChildrenOf(mo)) {
        if (!NoRunPointers(child))
            return false;
    }
    return true;
}

// The world is empty after each stop, the elements come back without the first run's bodies
// and joints, the second set-up makes the same joints, and 200 steps from each start end on
// the same bits.
TEST_F(TwoRunsTest, TheSecondRunRepeatsTheFirst) {
    BuildScene();
    StartRun();
    const std::vector<int> joints = JointCounts();
    int hinged = 0;
    for (int count : joints)
        hinged += count > 0 ? 1 : 0;
    EXPECT_EQ(hinged, 5) << "the robot, its three wheels and the flap's leaf";
    const std::vector<CVector3> started = Positions();
    Steps(200);
    const std::vector<CVector3> first = Positions();
    StopRun();
    EXPECT_TRUE(NoRunPointers(Level().m_pElements));

    StartRun();
    EXPECT_EQ(JointCounts(), joints);
    Steps(200);
    const std::vector<CVector3> second = Positions();
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(memcmp(first.data(), second.data(), first.size() * sizeof(CVector3)), 0);
    EXPECT_NE(memcmp(started.data(), second.data(), started.size() * sizeof(CVector3)), 0) << "the scene moved";
    StopRun();
    EXPECT_TRUE(NoRunPointers(Level().m_pElements));
}

// A clone of a running element shares neither its bodies, its joints nor its fuze path.
TEST_F(TwoRunsTest, AClonedElementHasNoRunTimePointers) {
    BuildScene();
    // The template's point and a second one: a path to lay.
    Place(PlacedAt(test_elements::kFuze, 0.0f, 2.0f,
                   {std::string(test_elements::kFuzePoint) + "\n{\nPOSREL 1, 0, 0\n}"}));
    StartRun();
    M3DOMObject* robot = Placed(2);
    ASSERT_NE(robot->GetChild(0)->m_pHinge, nullptr);
    ASSERT_NE(robot->m_pBody, nullptr);
    M3DOMObject* fuze = Placed(5);
    ASSERT_TRUE(element_type::IsFuzeName(fuze->m_szName));
    ASSERT_NE(fuze->m_pFuzePath, nullptr);
    for (M3DOMObject* original : {robot, fuze}) {
        M3DOMObject* clone = original->Clone(original->m_pTree, nullptr);
        ASSERT_NE(clone, nullptr);
        EXPECT_TRUE(NoRunPointers(clone));
        EXPECT_EQ(clone->m_pFuzePath, nullptr);
        delete clone;
    }
    StopRun();
}

}  // namespace

}  // namespace mechanism_physics_test
