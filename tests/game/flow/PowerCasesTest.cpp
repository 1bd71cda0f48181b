// The powered elements in a run, on the machine scene with real ODE and the null sound output:
// each one's goal by the power at its first cable point, a source lighting a lamp through a
// restored cable and the cut taking it away, the switch's lever coming to rest with its sparks,
// the gauge's needle, the bell's clapper and ring, the lightning's crackle and fire, and the
// indicator running down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/graphics/ShaderHandler.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/game/flow/PoweredCases.h"
#include "tests/support/TestElements.h"

namespace power_cases_test {

namespace {

using namespace element_type;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kSpent = 2;

constexpr char kLamp[] = "tmo_power_test_lamp";
constexpr char kBell[] = "tmo_power_test_bell";
constexpr char kClapper[] = "tmo_power_bell_clapper";
constexpr char kCharge[] = "tmo_power_test_charge";
constexpr char kGauge[] = "tmo_power_test_gauge";
constexpr char kNeedle[] = "tmo_power_test_needle";
constexpr char kArc[] = "tmo_power_test_arc";
constexpr char kIndicator[] = "tmo_power_test_indicator";
constexpr char kSwitch[] = "tmo_power_test_switch";
constexpr char kLever[] = "tmo_power_switch_lever";

class PowerCasesTest : public PoweredCasesTest {
protected:
    void SetUp() override {
        PoweredCasesTest::SetUp();
        LoadPlaced("");
        const MachineObjectText box = MachineObject(kPowerBoxModel, 0.0f);
        const MachineObjectText plain = MachineObject(kMachineBlock, 0.0f);
        DefineElements(MachineElement(kLamp, kElectricLamp, {box, plain}) +
                       MachineElement(kBell, element_type::kBell, {box}, MachinePart(kClapper, 0.0f, 0.3f, {})) +
                       MachineElement(kCharge, kPluggedExplosive, {box}) +
                       MachineElement(kGauge, element_type::kGauge, {box}, MachinePart(kNeedle, 0.0f, 0.3f, {})) +
                       MachineElement(kArc, kLightning, {box}) +
                       MachineElement(kIndicator, element_type::kIndicator,
                                      {box, MachineObject(kMachineBlock, 0.0f, {"ROT xyz 0, 0, 0.05"}), plain}) +
                       MachineElement(kSwitch, kPowerSwitch, {box}, MachinePart(kLever, 0.0f, 0.3f, {})));
    }
};

// --- the goal by the power --------------------------------------------------------------------

struct GoalCase {
    const char* name;
    const char* element;
    float power;
    bool goal;

    friend void PrintTo(const GoalCase& c, std::ostream* out) { *out << c.name; }
};

class PowerGoalTest : public PowerCasesTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(PowerGoalTest, EachReportsItsGoalOnlyPastItsThreshold) {
    const GoalCase c = GetParam();
    M3DOMObject* element = StartWith(c.element);
    ASSERT_NE(Power(element), nullptr);
    StepsAt(element, c.power, 3);
    EXPECT_EQ(element->m_bGoalReached, c.goal ? 1 : 0);
    if (element->m_nTypeID == kPluggedExplosive) {
        EXPECT_EQ(element->m_nValN, c.goal ? kSpent : 0) << "goes off with its goal";
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, PowerGoalTest,
    ::testing::Values(GoalCase{"LampAtThree", kLamp, 3.0f, false}, GoalCase{"LampAboveThree", kLamp, 3.01f, true},
                      GoalCase{"BellAtOne", kBell, 1.0f, false}, GoalCase{"BellAboveOne", kBell, 1.01f, true},
                      GoalCase{"BellReversed", kBell, -5.0f, true},
                      GoalCase{"ChargeBelowThree", kCharge, 2.99f, false},
                      GoalCase{"ChargeAtThree", kCharge, 3.0f, true},
                      GoalCase{"ChargeReversed", kCharge, -3.0f, true},
                      GoalCase{"GaugeAtOne", kGauge, 1.0f, false}, GoalCase{"GaugeAboveOne", kGauge, 1.01f, true},
                      GoalCase{"ArcAtOne", kArc, 1.0f, false}, GoalCase{"ArcAboveOne", kArc, 1.01f, true}));

// An element without a cable point, or without the parts and objects its case needs, does nothing
// and does not fail.
TEST_F(PowerCasesTest, ElementsWithoutACablePointSkipTheirCase) {
    const MachineObjectText plain = MachineObject(kMachineBlock, 0.0f);
    const int types[] = {kElectricLamp, element_type::kBell, kPluggedExplosive, element_type::kGauge, kLightning,
                         kPowerSource, kPowerSwitch, element_type::kIndicator,
                         kGravityTube, kToaster, kMotorFlap, kMotor, kGramophone};
    std::string definitions;
    std::string placed;
    float x = 0.0f;
    for (int type : types) {
        const std::string name = "tmo_power_bare_" + std::to_string(type);
        definitions += MachineElement(name.c_str(), type, {plain});
        placed += PlacedAtWorld(name.c_str(), x, 0.0f, {kGoal, "VALN 1"});
        x += 0.5f;
    }
    DefineElements(definitions);
    Place(placed);
    StartRun();
    Steps(20);
    for (int i = 0; Placed(i); ++i)
        EXPECT_EQ(Placed(i)->m_bGoalReached, 0) << Placed(i)->m_szName;
    StopRun();
}

// --- a source through a restored cable ------------------------------------------------------

// The battery's cable is rebuilt from the experiment's link as a restore builds it; the lamp
// gets the full 10 and its goal, and a cut takes the power away in the same frame.
TEST_F(PowerCasesTest, ASourceLightsALampAndACutTakesThePowerAway) {
    using test_elements::kPost;
    using test_elements::kPostCableTag;
    ExperimentText experiment;
    experiment.name = "Lamp";
    experiment.elements = PlacedAt(kPost, -1.0f, 0.0f, {"ID " + std::to_string(kPowerSource)}) +
                          PlacedAt(kPost, 1.0f, 0.0f, {"ID " + std::to_string(kElectricLamp), kGoal});
    experiment.links.push_back(std::string("0 ") + kPostCableTag + " 1 " + kPostCableTag);
    Load(experiment);
    StartRun();
    Steps(2);
    const M3DOMObject* lamp = Placed(1);
    ConnectionPoint* source = PointOf(Placed(0), kPostCableTag);
    ConnectionPoint* lit = PointOf(lamp, kPostCableTag);
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(lit->m_pLink, nullptr);
    EXPECT_FLOAT_EQ(source->m_fValue, 10.0f);
    EXPECT_FLOAT_EQ(lit->m_fValue, 10.0f);
    EXPECT_EQ(lamp->m_bGoalReached, 1);

    const CVector3 a = source->m_vWorldPos;
    const CVector3 b = lit->m_vWorldPos;
    const float x = (a.x + b.x) / 2.0f;
    ASSERT_EQ(Level().CutConnections(CVector3(x, a.y - 1.0f, 0.0f), CVector3(x, a.y + 1.0f, 0.0f)), 1u);
    EXPECT_EQ(lit->m_fValue, 0.0f);
    Steps(2);
    EXPECT_EQ(lit->m_fValue, 0.0f) << "the source feeds a cut cable no more";
    StopRun();
}

// --- the switch's lever ---------------------------------------------------------------------

struct LeverCase {
    const char* name;
    float facing;
    float power;
    bool sparks;

    friend void PrintTo(const LeverCase& c, std::ostream* out) { *out << c.name; }
};

class SwitchLeverTest : public PowerCasesTest, public ::testing::WithParamInterface<LeverCase> {};

// Thrown, the lever swings back out of the world and comes to rest at -1.0 with its goal; it
// sparks only when power is at one of its points and it faces the mirrored way.
TEST_P(SwitchLeverTest, AThrownLeverRestsAtMinusOneAndSparksMirroredUnderPower) {
    const LeverCase c = GetParam();
    M3DOMObject* element = StartWith(kSwitch);
    M3DOMObject* lever = element->GetChild(0);
    ASSERT_NE(lever, nullptr);
    // The objects take the element's scale.
    element->m_vScale.y = c.facing;
    element->GetO(0)->m_vScale.y = c.facing;
    lever->m_vRot.x = 1.0f;
    lever->m_vAngularVelocity.x = -10.0f;
    for (int i = 0; i < 40; ++i) {
        Power(element, 1)->m_fValue = c.power;
        Steps(1);
    }
    EXPECT_EQ(lever->m_vRot.x, -1.0f);
    EXPECT_EQ(lever->m_vAngularVelocity.x, 0.0f);
    EXPECT_EQ(element->m_bGoalReached, 1);
    EXPECT_EQ(element->FindTag("Spark01")->m_pEffect != nullptr, c.sparks);
    EXPECT_EQ(element->FindTag("Spark02")->m_pEffect != nullptr, c.sparks);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Facings, SwitchLeverTest,
                         ::testing::Values(LeverCase{"MirroredPowered", -1.0f, 10.0f, true},
                                           LeverCase{"MirroredUnpowered", -1.0f, 0.0f, false},
                                           LeverCase{"UprightPowered", 1.0f, 10.0f, false}));

// A lever at rest is not held: it neither reports nor moves.
TEST_F(PowerCasesTest, ALeverAtRestUpReportsNothing) {
    M3DOMObject* element = StartWith(kSwitch);
    element->GetChild(0)->m_vRot.x = 1.0f;
    Steps(10);
    EXPECT_EQ(element->GetChild(0)->m_vRot.x, 1.0f);
    EXPECT_EQ(element->m_bGoalReached, 0);
    StopRun();
}

// --- the gauge and the bell -----------------------------------------------------------------

struct NeedleCase {
    float power;
    float reading;
};

class GaugeNeedleTest : public PowerCasesTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(GaugeNeedleTest, TheNeedleSettlesAtItsReading) {
    const NeedleCase c = GetParam();
    M3DOMObject* gauge = StartWith(kGauge);
    // The larger of the two points counts.
    for (int i = 0; i < 600; ++i) {
        Power(gauge, 1)->m_fValue = c.power;
        Steps(1);
    }
    EXPECT_NEAR(gauge->GetChild(0)->m_vRotRel.z, c.reading, 1e-4f);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Readings, GaugeNeedleTest,
                         ::testing::Values(NeedleCase{10.0f, kPi / 4 - kPi / 2}, NeedleCase{0.0f, kPi / 4},
                                           NeedleCase{25.0f, kPi / 4 - kPi / 2}, NeedleCase{5.0f, 0.0f}));

// Powered, the clapper swings with amplitude 0.25 and the ring loops on the bell's voice; at
// 1.0 or when the power goes the ring stops and the voice is given back.
TEST_F(PowerCasesTest, TheBellSwingsItsClapperAndRingsOnlyAboveOne) {
    M3DOMObject* bell = StartWith(kBell);
    const M3DOMObject* clapper = bell->FindByName(kClapper, 0);
    ASSERT_NE(clapper, nullptr);
    ASSERT_NE(Sound("SOUND_FX_BELLRING"), nullptr);
    StepsAt(bell, 1.0f, 5);
    EXPECT_EQ(bell->m_nSortKey, -1) << "no ring at 1.0";
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        StepsAt(bell, 10.0f, 1);
        widest = std::max(widest, std::fabs(clapper->m_vRot.z));
    }
    EXPECT_NEAR(widest, 0.25f, 0.01f);
    EXPECT_LE(widest, 0.25f);
    EXPECT_GE(bell->m_nSortKey, 0) << "rings on a voice of its own";
    const size_t voices = Voices("SOUND_FX_BELLRING");
    StepsAt(bell, 10.0f, 5);
    EXPECT_EQ(Voices("SOUND_FX_BELLRING"), voices) << "one loop, not one per step";
    StepsAt(bell, 0.0f, 1);
    EXPECT_EQ(bell->m_nSortKey, -1);
    StopRun();
}

// --- the lightning --------------------------------------------------------------------------

struct ArcCase {
    float power;
    bool fires;
};

class LightningArcTest : public PowerCasesTest, public ::testing::WithParamInterface<ArcCase> {};

// A candle whose flame holder stands on the path of the arc's end: lit above 1.0 power, not
// at 1.0; the crackle at most once a second.
TEST_P(LightningArcTest, AnArcAboveOneLightsACandleAndCracklesOncePerSecond) {
    const ArcCase c = GetParam();
    // Where the candle's flame holder stands from the candle.
    Place(PlacedAtWorld(test_elements::kCandle, 3.0f, 0.0f));
    StartRun();
    const ConnectionPoint* first = Placed(0)->GetConnection(3, 0);
    ASSERT_NE(first, nullptr);
    const float dx = first->m_vWorldPos.x - Placed(0)->m_vPos.x;
    const float dy = first->m_vWorldPos.y - Placed(0)->m_vPos.y;
    StopRun();
    LoadPlaced("");
    // The holder where the arc's left end passes as the arc rises: from (-0.1, 0.15) to
    // (-0.3, 0.7) of the arc's element.
    Place(PlacedAtWorld(kArc, 0.0f, 0.0f, {kGoal}) + PlacedAtWorld(test_elements::kCandle, -0.2f - dx, 0.425f - dy));
    StartRun();
    M3DOMObject* arc = Placed(0);
    M3DOMObject* candle = Placed(1);
    // The candle comes lit.
    candle->m_fValF = 0.0f;
    const size_t voices = Voices("SOUND_FX_POWER_LIGHTNING");
    StepsAt(arc, c.power, 250);
    EXPECT_EQ(candle->m_fValF, c.fires ? 1.0f : 0.0f);
    EXPECT_EQ(Voices("SOUND_FX_POWER_LIGHTNING") - voices, c.fires ? 2u : 0u) << "after 2.5 s";
    EXPECT_EQ(arc->m_bGoalReached, c.fires ? 1 : 0);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Powers, LightningArcTest, ::testing::Values(ArcCase{1.0f, false}, ArcCase{10.0f, true}));

// --- the indicator --------------------------------------------------------------------------

struct IndicatorCase {
    int32_t valN;
    const char* shader;
};

class IndicatorTest : public PowerCasesTest, public ::testing::WithParamInterface<IndicatorCase> {};

// The dial runs down at 0.25 a second to 0 and stays there; the goal once, the click, and the
// light by VALN.
TEST_P(IndicatorTest, TheDialRunsDownReportsOnceAndShowsItsColour) {
    const IndicatorCase c = GetParam();
    M3DOMObject* indicator = StartWith(kIndicator, {"VALN " + std::to_string(c.valN)});
    const C3DObject* dial = indicator->GetO(1);
    ASSERT_FLOAT_EQ(dial->m_vOwnRot.z, 0.05f);
    EXPECT_EQ(indicator->m_bGoalReached, 0) << "a turned dial has not run down at the start";
    const size_t clicks = Voices("SOUND_FX_PUSH_BUTTON");
    Steps(10);
    EXPECT_NEAR(dial->m_vOwnRot.z, 0.025f, 1e-4f);
    EXPECT_EQ(indicator->m_bGoalReached, 0);
    Steps(15);
    EXPECT_EQ(dial->m_vOwnRot.z, 0.0f);
    EXPECT_EQ(indicator->m_bGoalReached, 1);
    EXPECT_EQ(indicator->GetO(2)->m_pShader, m_game->m_pShaderHandler->GetShader(c.shader));
    Steps(10);
    EXPECT_EQ(Voices("SOUND_FX_PUSH_BUTTON") - clicks, 1u) << "one click";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Colours, IndicatorTest,
                         ::testing::Values(IndicatorCase{1, "red"}, IndicatorCase{0, "green"}));

}  // namespace

}  // namespace power_cases_test
