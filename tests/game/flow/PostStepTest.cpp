// What the level reads back from the physics after each step, on the machine scene and real
// ODE: the balls and free bodies moved whole with their turn, the turn's sense against ODE's own
// rotation, and the goal zones they touch.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/MachineScene.h"

namespace post_step_test {

namespace {

using namespace element_type;

constexpr float kStill = 0.0f;
constexpr float kLoose = 1.5f;
// An object that gets no body but touches what passes through it.
constexpr float kBodiless = 3.0f;
constexpr uint8_t kGoalToReach = 1;
constexpr uint8_t kGoalOfFailure = 2;

// The angle of the body's x axis in the board plane, counter-clockwise positive, from ODE's
// rotation matrix (rows of four).
float OdeTurn(const CPhysicsBody* body) {
    const dReal* r = dBodyGetRotation(body->m_Body);
    return static_cast<float>(std::atan2(r[4], r[0]));
}

class PostStepTest : public MachineSceneTest {
protected:
    static std::string Block(const char* name, int id, float value, const std::vector<std::string>& lines = {}) {
        return MachineElement(name, id, {MachineObject(kMachineBlock, value)}, "", lines);
    }
};

struct WholeCase {
    const char* name;
    int id;
    bool readBack;
};

// Every free body and every ball, a ball's name on ids that are neither, and a moving block of
// another id that is not read back: the ones read back stand where their bodies fell, z too,
// turned as they are; the other stays where it was placed.
TEST_F(PostStepTest, BallsAndFreeBodiesAreReadBackWhole) {
    std::vector<std::string> names;
    std::vector<WholeCase> cases;
    const auto add = [&](const std::string& name, int id, bool readBack) {
        names.push_back(name);
        cases.push_back({nullptr, id, readBack});
    };
    for (int id : kFreeBodies)
        add("tmo_poststep_free_" + std::to_string(id), id, true);
    for (int id = kBallFirst; id <= kBallLast; ++id)
        add("tmo_ball_poststep_" + std::to_string(id), id, true);
    add("tmo_ball_poststep_extra", kBallExtra, true);
    add("tmo_ball_poststep_no_id", 0, true);
    add("tmo_ball_poststep_static_id", kStaticPartB, true);
    add("tmo_poststep_static_id", kStaticPartB, false);
    std::string definitions;
    std::string placed;
    constexpr float kStartY = 3.0f;
    constexpr float kStartZ = 0.3f;
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].name = names[i].c_str();
        definitions += Block(cases[i].name, cases[i].id, kLoose);
        const float x = static_cast<float>(i);
        placed += PlacedAt(cases[i].name, x, kStartY, {"POS " + std::to_string(x) + ", 3, 0.3"});
    }
    DefineElements(definitions);
    Place(placed);
    StartRun();
    Steps(30);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const M3DOMObject* element = Placed(static_cast<int>(i));
        ASSERT_NE(element->m_pBody, nullptr);
        const CVector3 body = BodyPosition(element->m_pBody);
        EXPECT_LT(body.y, kStartY - 0.1f) << "it fell";
        if (cases[i].readBack) {
            EXPECT_EQ(element->m_vPos.x, body.x);
            EXPECT_EQ(element->m_vPos.y, body.y);
            EXPECT_EQ(element->m_vPos.z, body.z);
            EXPECT_EQ(element->m_vRot.z, element->m_pBody->GetAngleZ());
        } else {
            EXPECT_FLOAT_EQ(element->m_vPos.y, kStartY);
            EXPECT_FLOAT_EQ(element->m_vPos.z, kStartZ);
        }
    }
    StopRun();
}

// A crate dropped onto a ramp turned by 0.3 slides down it, and at every frame its rotation z is
// the turn of its body's x axis as ODE holds it: counter-clockwise positive, not negated.
TEST_F(PostStepTest, ACrateSlidingDownARampIsTurnedAsItsBody) {
    constexpr float kRampTurn = 0.3f;
    DefineElements(MachineElement("tmo_poststep_ramp", kStaticPartA, {MachineObject(kMachinePlank, kStill)}) +
                   Block("tmo_poststep_crate", kFreeBodyPlain, kLoose));
    Place(PlacedAtWorld("tmo_poststep_ramp", 0.0f, 0.0f, {"ROT xyz 0, 0, 0.3"}) +
          PlacedAtWorld("tmo_poststep_crate", 0.5f, 0.6f));
    StartRun();
    const M3DOMObject* crate = Placed(1);
    ASSERT_NE(crate->m_pBody, nullptr);
    const float startX = crate->m_vPos.x;
    for (int frame = 0; frame < 150; ++frame) {
        Steps(1);
        ASSERT_NEAR(crate->m_vRot.z, OdeTurn(crate->m_pBody), 1e-5f) << "frame " << frame;
    }
    EXPECT_NEAR(crate->m_vRot.z, kRampTurn, 0.05f) << "it lies on the ramp";
    EXPECT_LT(crate->m_vPos.x, startX - 0.1f) << "it slid down to the left";
    StopRun();
}

struct ZoneCase {
    const char* why;
    int32_t exclusive;  // the zone's word after VALN
    uint8_t goalKind;
    bool aimedAt;
    bool zoneReached;
};

// A ball falls through a zone of each kind. Through a free body's read-back the zone is reached
// unless it is exclusive; an exclusive zone of goal kind 2 only by the ball aiming at it. A ball
// aiming at a zone it touches reaches its target too; each goal counts once.
TEST_F(PostStepTest, GoalZonesAreReachedByTheirKindAndTheirTarget) {
    const ZoneCase cases[] = {
        {"an open zone", 0, kGoalToReach, false, true},
        {"an exclusive zone", 1, kGoalToReach, false, false},
        {"an exclusive zone aimed at", 1, kGoalToReach, true, false},
        {"an exclusive zone of kind 2", 1, kGoalOfFailure, false, false},
        {"an exclusive zone of kind 2 aimed at", 1, kGoalOfFailure, true, true},
        {"an open zone of kind 2", 0, kGoalOfFailure, false, true},
        {"an open zone aimed at", 0, kGoalToReach, true, true},
    };
    constexpr int kCases = static_cast<int>(sizeof cases / sizeof cases[0]);
    DefineElements(MachineElement("tmo_poststep_zone", kGoalZone, {MachineObject(kMachinePlank, kBodiless)}) +
                   Block("tmo_ball_poststep_falling", kBallDense, kLoose));
    std::string placed;
    for (int i = 0; i < kCases; ++i)
        placed += PlacedAtWorld("tmo_poststep_zone", 3.0f * static_cast<float>(i), 0.0f);
    for (int i = 0; i < kCases; ++i)
        placed += PlacedAtWorld("tmo_ball_poststep_falling", 3.0f * static_cast<float>(i), 1.0f);
    Place(placed);
    StartRun();
    for (int i = 0; i < kCases; ++i) {
        M3DOMObject* zone = Placed(i);
        zone->m_nSortKey = cases[i].exclusive;
        zone->m_nGoal = cases[i].goalKind;
        Placed(kCases + i)->m_pTarget = cases[i].aimedAt ? zone : nullptr;
    }
    const uint32_t reachedBefore = Level().m_nGoalsReached;
    Steps(100);
    uint32_t goals = 0;
    uint32_t failures = 0;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].why);
        const M3DOMObject* zone = Placed(i);
        const M3DOMObject* ball = Placed(kCases + i);
        EXPECT_LT(ball->m_vPos.y, -1.0f) << "it fell through";
        EXPECT_EQ(zone->m_bGoalReached, cases[i].zoneReached ? 1 : 0);
        EXPECT_EQ(ball->m_bTargetReached, cases[i].aimedAt ? 1 : 0);
        if (cases[i].zoneReached)
            ++(cases[i].goalKind == kGoalToReach ? goals : failures);
        if (cases[i].aimedAt && cases[i].goalKind == kGoalToReach)
            ++goals;
        else if (cases[i].aimedAt)
            ++failures;
    }
    EXPECT_EQ(Level().m_nGoalsReached - reachedBefore, goals);
    EXPECT_EQ(Level().m_nFailures, failures);
    StopRun();
}

}  // namespace

}  // namespace post_step_test
