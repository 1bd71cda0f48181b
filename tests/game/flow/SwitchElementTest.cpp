// The on/off switch of elements built in code from the test models: each row of its table
// switched and switched back, the goal by the value a run started with, the robot's motors on
// real ODE, the pocket lamp's light in its objects' own shaders, and the elements' hinge and
// start value themselves.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cstring>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Shader.h"
#include "game/flow/ElementBits.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/TestElements.h"

namespace switch_element_test {

namespace {

using namespace element_type;
using element_bits::kOnOff;

// pi/2, about 1.5708 rad: the valve handle's z rotation after its first switch.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
constexpr char kCandleModel[] = "MODEL_TEST_CANDLE";
// Goal value given to every element of the goal test before the run is prepared.
constexpr uint8_t kGoalToReach = 1;

class SwitchElementTest : public ElementActionTest {
public:
    // A lit candle of two objects whose flame holder carries its flame.
    M3DOMObject* Candle(int32_t bits = kOnOff) {
        // Built with two objects on the candle model, so object 1 is the one the switch hides and
        // shows.
        M3DOMObject* candle = Build("tmo_candle_switch", 0, bits, 2, 0, kCandleModel);
        // VALF 1 marks the candle lit. The refresh of the elements root shows that state before
        // the flame is fetched.
        candle->m_fValF = 1.0f;
        Level().RefreshElement(Level().m_pElements);
        CParticleSystem* flame = FlameAtHolder(candle);
        // A missing flame is a non-fatal failure; the candle is still returned.
        EXPECT_NE(flame, nullptr);
        if (flame)
            flame->m_bEmitting = 1;
        return candle;
    }
    // The named part of element renamed.
    static M3DOMObject* Rename(M3DOMObject* part, const char* name) {
        // The same pointer comes back, so a build lambda can rename a part inline.
        part->SetName(name);
        return part;
    }
};

// One row of the switch: the element built, and what each switch in turn must show.
struct ToggleCase {
    const char* name;
    std::function<M3DOMObject*(SwitchElementTest*)> build;
    std::vector<std::function<void(SwitchElementTest*, M3DOMObject*)>> after;

    // Lets gtest print a row by its name instead of its bytes.
    friend void PrintTo(const ToggleCase& c, std::ostream* out) { *out << c.name; }
};

void ExpectShader(SwitchElementTest* t, const C3DObject* o, const char* name) {
    // ASSERT returns only from this helper, so the calling check goes on. The object must hold the
    // very shader the fixture has under that name.
    ASSERT_NE(t->Shader(name), nullptr) << name;
    EXPECT_EQ(o->m_pShader, t->Shader(name)) << name;
}

// Each row lists the state after every switch in turn; the last check shows the state the row
// returns to.
const ToggleCase kToggleCases[] = {
    {"ValveQuarterTurnAndBack",
     [](SwitchElementTest* t) { return t->Build("tmo_pipe_ventil_test", kSteamValve, kOnOff, 1, 1); },
     {[](SwitchElementTest*, M3DOMObject* e) {
          // The first switch turns the handle a quarter turn about z and sets m_bRotRel.
          EXPECT_FLOAT_EQ(e->GetChild(0)->m_vRotRel.z, kQuarterTurn);
          EXPECT_EQ(e->GetChild(0)->m_bRotRel, 1);
      },
      [](SwitchElementTest*, M3DOMObject* e) { EXPECT_EQ(e->GetChild(0)->m_vRotRel.z, 0.0f); }}},
    {"CandleGoesOutAndIsLitAgain", [](SwitchElementTest* t) { return t->Candle(); },
     {[](SwitchElementTest*, M3DOMObject* e) {
          // Out: VALF 0, object 1 hidden and the flame stopped. Lighting again restores all three.
          EXPECT_EQ(e->m_fValF, 0.0f);
          EXPECT_EQ(e->GetO(1)->m_bVisible, 0);
          EXPECT_EQ(FlameAtHolder(e)->m_bEmitting, 0);
      },
      [](SwitchElementTest*, M3DOMObject* e) {
          EXPECT_EQ(e->m_fValF, 1.0f);
          EXPECT_EQ(e->GetO(1)->m_bVisible, 1);
          EXPECT_EQ(FlameAtHolder(e)->m_bEmitting, 1);
      }}},
    {"IndicatorGreenThenRed", [](SwitchElementTest* t) { return t->Build("tmo_indicator_test", kIndicator, kOnOff, 3); },
     {[](SwitchElementTest* t, M3DOMObject* e) {
          // The indicator's third object shows green with VALN 1 and red with VALN 0.
          EXPECT_EQ(e->m_nValN, 1);
          ExpectShader(t, e->GetO(2), "green");
      },
      [](SwitchElementTest* t, M3DOMObject* e) {
          EXPECT_EQ(e->m_nValN, 0);
          ExpectShader(t, e->GetO(2), "red");
      }}},
    {"PowerElementGreenThenRed",
     [](SwitchElementTest* t) { return t->Build("tmo_power_element_test", kPowerElement, kOnOff, 6); },
     {[](SwitchElementTest* t, M3DOMObject* e) {
          // Same as the indicator, but the shown object is the sixth.
          EXPECT_EQ(e->m_nValN, 1);
          ExpectShader(t, e->GetO(5), "green");
      },
      [](SwitchElementTest* t, M3DOMObject* e) {
          EXPECT_EQ(e->m_nValN, 0);
          ExpectShader(t, e->GetO(5), "red");
      }}},
    {"GramophoneArmUpAndDown",
     [](SwitchElementTest* t) { return t->Build("tmo_gramophone_test", kGramophone, kOnOff, 1, 1); },
     {[](SwitchElementTest*, M3DOMObject* e) {
          // On lifts the arm's first object to -0.2 about x; off returns it to 0.
          EXPECT_EQ(e->m_nValN, 1);
          EXPECT_FLOAT_EQ(e->GetChild(0)->GetO(0)->m_vOwnRot.x, -0.2f);
      },
      [](SwitchElementTest*, M3DOMObject* e) {
          EXPECT_EQ(e->m_nValN, 0);
          EXPECT_EQ(e->GetChild(0)->GetO(0)->m_vOwnRot.x, 0.0f);
      }}},
    {"AirshipSteersAndStops", [](SwitchElementTest* t) { return t->Build("tmo_airship_switch", kAirship, kOnOff, 1, 1); },
     {[](SwitchElementTest*, M3DOMObject* e) {
          // On sets VALF 1 and spins the first part at 30 about x; off stops it.
          EXPECT_EQ(e->m_fValF, 1.0f);
          EXPECT_EQ(e->GetChild(0)->m_vAngularVelocity.x, 30.0f);
      },
      [](SwitchElementTest*, M3DOMObject* e) {
          EXPECT_EQ(e->m_fValF, 0.0f);
          EXPECT_EQ(e->GetChild(0)->m_vAngularVelocity.x, 0.0f);
      }}},
    {"PocketLampOnAndOff", [](SwitchElementTest* t) { return t->Build("tmo_pocket_lamp_test", kPocketLamp, kOnOff, 2); },
     {[](SwitchElementTest*, M3DOMObject* e) { EXPECT_EQ(e->m_fValF, 1.0f); },
      [](SwitchElementTest*, M3DOMObject* e) { EXPECT_EQ(e->m_fValF, 0.0f); }}},
    {"SwitchLeverThrownBothWays",
     [](SwitchElementTest* t) {
         // The lever is found by kSwitchLeverName; the bare switch below is built the same way
         // without the rename. The matrix flag is cleared so the first check sees the switch set
         // it.
         M3DOMObject* e = t->Build("tmo_power_switch_test", kPowerSwitch, kOnOff, 1, 1);
         SwitchElementTest::Rename(e->GetChild(0), kSwitchLeverName);
         e->GetO(0)->m_bMatrixChanged = 0;
         return e;
     },
     {[](SwitchElementTest*, M3DOMObject* e) {
          // Three switches throw the lever to x rotation 1, -1, then 1 again.
          EXPECT_EQ(e->GetChild(0)->m_vRot.x, 1.0f);
          EXPECT_EQ(e->GetO(0)->m_bMatrixChanged, 1);
      },
      [](SwitchElementTest*, M3DOMObject* e) { EXPECT_EQ(e->GetChild(0)->m_vRot.x, -1.0f); },
      [](SwitchElementTest*, M3DOMObject* e) { EXPECT_EQ(e->GetChild(0)->m_vRot.x, 1.0f); }}},
    {"WindVaneFlagUpAndDown",
     [](SwitchElementTest* t) {
         // The mast, the flag on it and the cloth on the flag.
         M3DOMObject* e = t->Build("tmo_wind_vane_test", kWindVane, kOnOff, 1, 1);
         // Each new part is made relative and hung under the one before: mast, then flag, then
         // cloth.
         M3DOMObject* parent = e->GetChild(0);
         for (const char* name : {"vane_flag", "vane_cloth"}) {
             M3DOMObject* part = t->Tree()->CreateMO(name);
             part->m_bRelative = 1;
             M3DOMTree::Reparent(parent, part);
             parent = part;
         }
         return e;
     },
     {[](SwitchElementTest*, M3DOMObject* e) {
          M3DOMObject* flag = e->GetChild(0)->GetChild(0);
          // Raised, the flag and the cloth on it each sit 0.38 up relative to their parent, and
          // the flag's target matches.
          EXPECT_FLOAT_EQ(flag->m_vPosRel.y, 0.38f);
          EXPECT_FLOAT_EQ(flag->GetChild(0)->m_vPosRel.y, 0.38f);
          EXPECT_FLOAT_EQ(flag->m_vTargetRel.y, 0.38f);
      },
      [](SwitchElementTest*, M3DOMObject* e) {
          // Lowered, both come back to 0.
          M3DOMObject* flag = e->GetChild(0)->GetChild(0);
          EXPECT_EQ(flag->m_vPosRel.y, 0.0f);
          EXPECT_EQ(flag->GetChild(0)->m_vPosRel.y, 0.0f);
      }}},
    {"GravityTubeEarthMoonNoneEarth",
     [](SwitchElementTest* t) { return t->Build("tmo_gravity_tube_test", kGravityTube, kOnOff, 2); },
     {[](SwitchElementTest* t, M3DOMObject* e) {
          // VALF steps 0 → 1 (moon) → 2 (none) → 0 (earth), so the third switch completes the
          // cycle.
          EXPECT_EQ(e->m_fValF, 1.0f);
          ExpectShader(t, e->GetO(1), "power_gravity_moon");
      },
      [](SwitchElementTest* t, M3DOMObject* e) {
          EXPECT_EQ(e->m_fValF, 2.0f);
          ExpectShader(t, e->GetO(1), "power_gravity_non");
      },
      [](SwitchElementTest* t, M3DOMObject* e) {
          EXPECT_EQ(e->m_fValF, 0.0f);
          ExpectShader(t, e->GetO(1), "power_gravity_earth");
      }}},
};

class ToggleRowTest : public SwitchElementTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleRowTest, SwitchesAndSwitchesBack) {
    // Build may fail an assertion inside its lambda; the row then stops before switching a
    // half-built element.
    M3DOMObject* element = GetParam().build(this);
    ASSERT_FALSE(HasFatalFailure());
    int step = 0;
    for (const auto& expect : GetParam().after) {
        // Numbered from 1, so a failure names the switch it followed.
        SCOPED_TRACE(++step);
        Controller().ToggleElement(element);
        expect(this, element);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ToggleRowTest, ::testing::ValuesIn(kToggleCases),
                         [](const ::testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

// Without the on/off bit, in the level bar, or without the part a row moves: nothing.
TEST_F(SwitchElementTest, NothingWithoutTheBitInTheLevelBarOrWithoutThePart) {
    // Bits 0: the candle lacks the on/off bit.
    M3DOMObject* unswitchable = Candle(0);
    M3DOMObject* inBar = Candle();
    // Of the level bar's class, as the game's scene has it.
    Level().m_pLevelBar->m_nBKS = element_bits::kLevelBarClass;
    M3DOMTree::Reparent(Level().m_pLevelBar, inBar);
    // One object only, so the candle lacks the object 1 it hides. The other bare elements lack the
    // parts or objects their rows use.
    M3DOMObject* bareCandle = Build("tmo_candle_bare", 0, kOnOff, 1, 0, kCandleModel);
    bareCandle->m_fValF = 1.0f;
    M3DOMObject* bareValve = Build("tmo_pipe_ventil_bare", kSteamValve, kOnOff);
    M3DOMObject* bareIndicator = Build("tmo_indicator_bare", kIndicator, kOnOff, 2);
    M3DOMObject* bareSwitch = Build("tmo_power_switch_bare", kPowerSwitch, kOnOff, 1, 1);
    M3DOMObject* bareGramophone = Build("tmo_gramophone_bare", kGramophone, kOnOff);
    M3DOMObject* bareVane = Build("tmo_wind_vane_bare", kWindVane, kOnOff, 1, 1);
    M3DOMObject* bareRobot = Build("tmo_robot_bare", kRobot, kOnOff, 0);
    for (M3DOMObject* e : {unswitchable, inBar, bareCandle, bareValve, bareIndicator, bareSwitch, bareGramophone,
                           bareVane, bareRobot}) {
        SCOPED_TRACE(e->m_szName);
        // Both values are saved; switching must leave each element's VALF and VALN as they were.
        const float valF = e->m_fValF;
        const int32_t valN = e->m_nValN;
        Controller().ToggleElement(e);
        EXPECT_EQ(e->m_fValF, valF);
        EXPECT_EQ(e->m_nValN, valN);
    }
    // Neither the bitless candle nor the one in the bar was put out.
    EXPECT_EQ(FlameAtHolder(unswitchable)->m_bEmitting, 1);
    EXPECT_EQ(unswitchable->GetO(1)->m_bVisible, 1);
    EXPECT_EQ(inBar->GetO(1)->m_bVisible, 1);
    // A null element is passed as well; the test only needs the call to return.
    Controller().ToggleElement(nullptr);
}

struct GoalCase {
    const char* name;
    int32_t type;
    // Compared with m_fStartValue after PrepareRun.
    float atStart;  // VALF when the run starts
    float before;   // VALF when switched
    bool reported;
};

// The goal is reported when the switch takes VALF away from the value the run started with.
TEST_F(SwitchElementTest, TheGoalIsReportedWhenTheValueLeavesTheRunsStart) {
    // A goal is reported when before equals atStart, since the switch then moves VALF off the
    // start. CandleGoesOut: start 1, before 1, switched to 0, reported. CandleLitAgain: start 1,
    // before 0, back to 1, not reported. Type 0 builds a candle.
    const GoalCase cases[] = {
        {"CandleGoesOut", 0, 1.0f, 1.0f, true},
        {"CandleLitAgain", 0, 1.0f, 0.0f, false},
        {"CandleLit", 0, 0.0f, 0.0f, true},
        {"RobotOn", kRobot, 0.0f, 0.0f, true},
        {"RobotOffAgain", kRobot, 0.0f, 1.0f, false},
        {"AirshipOn", kAirship, 0.0f, 0.0f, true},
        {"PocketLampOff", kPocketLamp, 1.0f, 1.0f, true},
        {"PocketLampOnAgain", kPocketLamp, 1.0f, 0.0f, false},
    };
    std::vector<M3DOMObject*> elements;
    for (const GoalCase& c : cases) {
        // Candles share one name on the candle model; the others are named after their case.
        M3DOMObject* e = c.type == 0 ? Build("tmo_candle_goal", 0, kOnOff, 2, 0, kCandleModel)
                                     : Build(c.name, c.type, kOnOff, 2, 1);
        e->m_nGoal = kGoalToReach;
        e->m_fValF = c.atStart;
        elements.push_back(e);
    }
    // The run's start copies each element's VALF into m_fStartValue, checked next.
    Level().PrepareRun();
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        M3DOMObject* e = elements[i];
        EXPECT_EQ(e->m_fStartValue, cases[i].atStart);
        e->m_fValF = cases[i].before;
        // The count is read per case, since all elements share one level and earlier cases may
        // have raised it.
        const uint32_t reached = Level().m_nGoalsReached;
        Controller().ToggleElement(e);
        EXPECT_NE(e->m_fValF, cases[i].before);
        EXPECT_EQ(e->m_bGoalReached, cases[i].reported ? 1 : 0);
        EXPECT_EQ(Level().m_nGoalsReached, reached + (cases[i].reported ? 1u : 0u));
    }
}

// The robot's first three parts that hold a hinge drive at -10 times its facing, on real ODE.
TEST_F(SwitchElementTest, TheRobotsHingeMotorsFollowItsSwitch) {
    // Robot x scale and the hinge speed expected for it: -10 × 1 = -10, -10 × -1 = 10.
    struct Facing {
        float scale;
        float speed;
    };
    for (const Facing facing : {Facing{1.0f, -10.0f}, Facing{-1.0f, 10.0f}}) {
        SCOPED_TRACE(facing.scale);
        // Children 0, 1 and 3 get bodies and hinges, child 2 none. hinges[3] therefore belongs to
        // a part past the first three.
        M3DOMObject* robot = Build("tmo_robot_test", kRobot, kOnOff, 1, 4);
        robot->SetScale(facing.scale, 1.0f, 1.0f, 1);
        dJointID hinges[4] = {};
        for (int i : {0, 1, 3}) {
            M3DOMObject* wheel = robot->GetChild(i);
            CPhysicsBody* body = PhysicsWorld().AddBody(wheel->GetO(0)->GetModel(), wheel, 0, nullptr, -1, 0);
            ASSERT_NE(body, nullptr);
            hinges[i] = PhysicsWorld().AddHinge(body, nullptr, CVector3(0.0f, 0.0f, 0.0f), 0.5f, 0, 0.0f, 0.0f);
            ASSERT_NE(hinges[i], nullptr);
            wheel->m_pHinge = hinges[i];
        }
        // Switching on drives children 0 and 1 at FMax 0.1 and the facing's speed. Child 3's hinge
        // keeps FMax 0.5 and speed 0.
        Controller().ToggleElement(robot);
        EXPECT_EQ(robot->m_fValF, 1.0f);
        for (int i : {0, 1}) {
            EXPECT_FLOAT_EQ(dJointGetHingeParam(hinges[i], dParamFMax), 0.1f) << i;
            EXPECT_FLOAT_EQ(dJointGetHingeParam(hinges[i], dParamVel), facing.speed) << i;
        }
        EXPECT_FLOAT_EQ(dJointGetHingeParam(hinges[3], dParamFMax), 0.5f) << "past the first three";
        EXPECT_EQ(dJointGetHingeParam(hinges[3], dParamVel), 0.0);
        ExpectShader(this, robot->GetO(0), "robot_green");

        // Off zeroes the speed, keeps FMax at 0.1 and turns the robot's first object red.
        Controller().ToggleElement(robot);
        EXPECT_EQ(robot->m_fValF, 0.0f);
        for (int i : {0, 1}) {
            EXPECT_FLOAT_EQ(dJointGetHingeParam(hinges[i], dParamFMax), 0.1f) << i;
            EXPECT_EQ(dJointGetHingeParam(hinges[i], dParamVel), 0.0) << i;
        }
        ExpectShader(this, robot->GetO(0), "robot_red");
    }
}

// The object must own its shader copy. Channels are read from pass 0 at time 0, and a negative a
// skips the alpha check.
void ExpectDiffuse(const C3DObject* o, float r, float g, float b, float a) {
    ASSERT_EQ(o->m_bShaderOwned, 1);
    const CShaderPass* pass = o->m_pShader->GetPass(0);
    ASSERT_NE(pass, nullptr);
    EXPECT_FLOAT_EQ(pass->m_Diffuse[0].Evaluate(0.0f), r);
    EXPECT_FLOAT_EQ(pass->m_Diffuse[1].Evaluate(0.0f), g);
    EXPECT_FLOAT_EQ(pass->m_Diffuse[2].Evaluate(0.0f), b);
    if (a >= 0.0f) {
        EXPECT_FLOAT_EQ(pass->m_Diffuse[3].Evaluate(0.0f), a);
    }
}

// The light in the objects' own copies: the script's record stays as it was, and a second
// switch writes the copies made by the first.
TEST_F(SwitchElementTest, ThePocketLampLightsItsOwnShaderCopies) {
    M3DOMObject* lamp = Build("tmo_pocket_lamp_test", kPocketLamp, kOnOff, 2, 1);
    // The glass is found by kPocketLampGlassName, so the child is renamed before switching.
    M3DOMObject* glass = Rename(lamp->GetChild(0), kPocketLampGlassName);
    // Both objects start on the fixture's script shader, whose diffuse is recorded to prove it is
    // never written.
    CShader* script = const_cast<CShader*>(Shader(fixture::kShaderName));
    ASSERT_NE(script, nullptr);
    lamp->GetO(1)->SetShader(script);
    glass->GetO(0)->SetShader(script);
    float scriptDiffuse[4];
    for (int c = 0; c < 4; ++c)
        scriptDiffuse[c] = script->GetPass(0)->m_Diffuse[c].Evaluate(0.0f);

    Controller().ToggleElement(lamp);
    // On: the lamp body turns 0.5, 0.5, 0.4 and the glass 1, 1, 0.8 at alpha 1, each in a copy of
    // its own.
    ExpectDiffuse(lamp->GetO(1), 0.5f, 0.5f, 0.4f, -1.0f);
    ExpectDiffuse(glass->GetO(0), 1.0f, 1.0f, 0.8f, 1.0f);
    const CShader* lampCopy = lamp->GetO(1)->m_pShader;
    const CShader* glassCopy = glass->GetO(0)->m_pShader;
    EXPECT_NE(lampCopy, script);
    EXPECT_NE(glassCopy, script);

    Controller().ToggleElement(lamp);
    // Off: both go black and the glass alpha drops to 0.3. The pointers show the copies from the
    // first switch were written again.
    ExpectDiffuse(lamp->GetO(1), 0.0f, 0.0f, 0.0f, -1.0f);
    ExpectDiffuse(glass->GetO(0), 0.0f, 0.0f, 0.0f, 0.3f);
    EXPECT_EQ(lamp->GetO(1)->m_pShader, lampCopy) << "copied once";
    EXPECT_EQ(glass->GetO(0)->m_pShader, glassCopy) << "copied once";
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(script->GetPass(0)->m_Diffuse[c].Evaluate(0.0f), scriptDiffuse[c]) << c;

    // The refresh after a load or a move shows the state as well.
    lamp->m_fValF = 1.0f;
    // With VALF set to 1 by hand, refreshing the lamp's parent brings back the on colours.
    Level().RefreshElement(lamp->m_pParent);
    ExpectDiffuse(lamp->GetO(1), 0.5f, 0.5f, 0.4f, -1.0f);
    ExpectDiffuse(glass->GetO(0), 1.0f, 1.0f, 0.8f, 1.0f);
}

// --- The element's hinge and start value ---------------------------------------------------

// A candle lit in the editor starts the run with 1.0; every placed element with its VALF.
TEST_F(SwitchElementTest, ARunsStartTakesEveryPlacedElementsValue) {
    // The candle is placed lit; the ball's VALF is set to 0.5 before the run.
    LoadPlaced(PlacedAt(test_elements::kCandle, 0.0f, 0.0f) + PlacedAt(test_elements::kBall, 1.0f, 0.0f));
    ElementAt(Level(), 1)->m_fValF = 0.5f;
    // The first StartStop starts the run and the last one stops it.
    Level().StartStop();
    ASSERT_EQ(Level().m_bRunning, 1u);
    EXPECT_EQ(ElementAt(Level(), 0)->m_fStartValue, 1.0f);
    EXPECT_EQ(ElementAt(Level(), 1)->m_fStartValue, 0.5f);
    Level().StartStop();
}

TEST_F(SwitchElementTest, ACloneOrAResetElementHasNoHinge) {
    // The wheel gets a body, a hinge and a start value of 0.7 so that both can be seen cleared.
    M3DOMObject* wheel = Build("tmo_wheel_test", 0, 0);
    CPhysicsBody* body = PhysicsWorld().AddBody(wheel->GetO(0)->GetModel(), wheel, 0, nullptr, -1, 0);
    wheel->m_pHinge = PhysicsWorld().AddHinge(body, nullptr, CVector3(0.0f, 0.0f, 0.0f), 0.1f, 0, 0.0f, 0.0f);
    ASSERT_NE(wheel->m_pHinge, nullptr);
    wheel->m_fStartValue = 0.7f;
    // A clone comes with no hinge and a start value of 0, whatever the original held.
    M3DOMObject* clone = M3DOMTree::CloneMO(wheel, Tree());
    EXPECT_EQ(clone->m_pHinge, nullptr);
    EXPECT_EQ(clone->m_fStartValue, 0.0f);
    M3DOMTree::Reparent(Level().m_pElements, clone);
    // Reset clears the original's hinge and start value as well.
    wheel->Reset(wheel->GetParent());
    EXPECT_EQ(wheel->m_pHinge, nullptr);
    EXPECT_EQ(wheel->m_fStartValue, 0.0f);
}

}  // namespace

}  // namespace switch_element_test
