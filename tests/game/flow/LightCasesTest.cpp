// The light-driven elements in a run, on the machine scene with real ODE and the null sound
// output: the photocell's power by the lamps' light and distance (a lamp on its very light
// point too), the light-sensitive element's frame easing with its capped step and its goal, a
// pocket lamp adding light only while on, the burning lens sorting a pocket lamp by the side its
// light faces and setting fire at a focus from 0.5 on, and two lenses each with its own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/ForceCone.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/support/TestElements.h"

namespace light_cases_test {

namespace {

using namespace element_type;

constexpr int kPowerKind = 254;
constexpr char kGoal[] = "GOAL 1";

// A box 0.2 wide: "Light01" at its centre facing +x, "Light02" there facing -x, "Power01" at
// its left side.
constexpr char kRightModel[] = "MODEL_LIGHT_RIGHT";
// The same with "Light01" facing -x and "Light02" facing +x: the lens's first cone opens to
// the left.
constexpr char kLeftModel[] = "MODEL_LIGHT_LEFT";

constexpr char kLamp[] = "tmo_light_test_lamp";
constexpr char kPhotocell[] = "tmo_light_test_photocell";
constexpr char kSensor[] = "tmo_light_test_sensor";
constexpr char kLens[] = "tmo_light_test_lens";
constexpr char kPocketRight[] = "tmo_light_test_pocket_right";
constexpr char kPocketLeft[] = "tmo_light_test_pocket_left";

// The lens's foci: its billboards 0.1 wide at -0.3 and 0.5, so its main focus lies 0.4 left of
// its light point and its second 0.4 right.
constexpr float kFocusOffset = 0.4f;
constexpr char kFocusShader[] = "green";

std::string LightModel(const char* first, const char* second) {
    return std::string("part box size 0.2 0.2 0.2\nend\n\n") + "tag Light01\n    rotate y " + first + "\nend\n" +
           "tag Light02\n    rotate y " + second + "\nend\n" +
           "tag Power01\n    translate -0.1 0 0\nend\n\n" + "box 0 0 0 0.1 0.1 0.25\n";
}

class LightCasesTest : public MachineSceneTest {
protected:
    void WriteRootFiles() override {
        MachineSceneTest::WriteRootFiles();
        std::string error;
        ASSERT_TRUE(WriteTestModel(m_root, kRightModel, "data/models/light_right.uzq", LightModel("90", "-90").c_str(), &error))
            << error;
        ASSERT_TRUE(WriteTestModel(m_root, kLeftModel, "data/models/light_left.uzq", LightModel("-90", "90").c_str(), &error))
            << error;
    }
    void SetUp() override {
        MachineSceneTest::SetUp();
        g_pGame = m_game.get();
        LoadPlaced("");
        const MachineObjectText right = MachineObject(kRightModel, 0.0f);
        const MachineObjectText plain = MachineObject(kMachineBlock, 3.0f);
        const std::string focus = std::string("SHADER ") + kFocusShader;
        DefineElements(MachineElement(kLamp, kElectricLamp, {right}) +
                       MachineElement(kPhotocell, element_type::kPhotocell, {right}) +
                       MachineElement(kSensor, kLightSensitive, {MachineObject(kRightModel, 0.0f, {"FRAME 1 0 0"})}) +
                       MachineElement(kLens, element_type::kLens,
                                      {MachineObject(kLeftModel, 0.0f), plain,
                                       MachineObject("BILLBOARD 0.1 0.1", 3.0f, {"POSREL -0.3, 0, 0", focus}),
                                       MachineObject("BILLBOARD 0.1 0.1", 3.0f, {"POSREL 0.5, 0, 0", focus})}) +
                       MachineElement(kPocketRight, kPocketLamp, {right}) +
                       MachineElement(kPocketLeft, kPocketLamp, {MachineObject(kLeftModel, 0.0f)}));
    }
    void TearDown() override {
        g_pGame = nullptr;
        MachineSceneTest::TearDown();
    }
    static ConnectionPoint* Power(const M3DOMObject* element) { return element->GetConnection(kPowerKind, 0); }
    static ConnectionPoint* Light(const M3DOMObject* element, int n = 0) {
        return element->GetConnection(kLightPointKind, n);
    }
    // Steps with every placed electric lamp's cable point held at power.
    void StepsWithLamps(float power, int count) {
        for (int i = 0; i < count; ++i) {
            for (int n = 0; M3DOMObject* element = Placed(n); ++n) {
                if (element->m_nTypeID == kElectricLamp)
                    Power(element)->m_fValue = power;
            }
            Steps(1);
        }
    }
    // The red of the first pass of o's shader: what the lens shows of a sum.
    static float Red(const C3DObject* o) { return o->m_pShader->GetPass(0)->m_Diffuse[0].Evaluate(0.0f); }
    // Every point value of every placed element is a number.
    void ExpectAllValuesFinite() const {
        for (int n = 0; const M3DOMObject* element = Placed(n); ++n) {
            for (int kind : {static_cast<int>(kLightPointKind), kPowerKind}) {
                for (int i = 0; const ConnectionPoint* point = element->GetConnection(kind, i); ++i)
                    EXPECT_TRUE(std::isfinite(point->m_fValue)) << element->m_szName << " kind " << kind;
            }
        }
    }
};

// --- the photocell by the lamps' light ------------------------------------------------------

struct PhotocellCase {
    const char* name;
    float lampPower;
    float distance;
    float power;
    bool goal;

    friend void PrintTo(const PhotocellCase& c, std::ostream* out) { *out << c.name; }
};

class PhotocellTest : public LightCasesTest, public ::testing::WithParamInterface<PhotocellCase> {};

// Light = power x 0.1 / (distance x 5), at most 1.0; the cable gets ten times the light. A lamp
// on the photocell's own light point gives the whole 1.0 when powered and nothing when not.
TEST_P(PhotocellTest, PutsTenTimesTheGatheredLightIntoItsCable) {
    const PhotocellCase c = GetParam();
    Place(PlacedAtWorld(kPhotocell, 0.0f, 0.0f, {kGoal}) + PlacedAtWorld(kLamp, c.distance, 0.0f));
    StartRun();
    StepsWithLamps(c.lampPower, 3);
    EXPECT_NEAR(Power(Placed(0))->m_fValue, c.power, 1e-5f);
    EXPECT_EQ(Placed(0)->m_bGoalReached, c.goal ? 1 : 0);
    ExpectAllValuesFinite();
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Lamps, PhotocellTest,
    ::testing::Values(PhotocellCase{"FullLampAtOne", 10.0f, 1.0f, 2.0f, true},
                      PhotocellCase{"HalfLampAtOne", 5.0f, 1.0f, 1.0f, false},
                      PhotocellCase{"FullLampAtHalf", 10.0f, 0.5f, 4.0f, true},
                      PhotocellCase{"CappedAtOne", 10.0f, 0.1f, 10.0f, true},
                      PhotocellCase{"DarkLamp", 0.0f, 1.0f, 0.0f, false},
                      PhotocellCase{"PoweredLampOnThePoint", 10.0f, 0.0f, 10.0f, true},
                      PhotocellCase{"DarkLampOnThePoint", 0.0f, 0.0f, 0.0f, false}));

// The lens and the sensor take a lamp on their light point as no number either.
TEST_F(LightCasesTest, ALampOnTheLightPointLeavesEveryValueANumber) {
    for (float power : {0.0f, 10.0f}) {
        Place(PlacedAtWorld(kLens, 0.0f, 0.0f) + PlacedAtWorld(kSensor, 2.0f, 0.0f) +
              PlacedAtWorld(kPhotocell, 4.0f, 0.0f) + PlacedAtWorld(kLamp, 0.0f, 0.0f) +
              PlacedAtWorld(kLamp, 2.0f, 0.0f) + PlacedAtWorld(kLamp, 4.0f, 0.0f));
        StartRun();
        StepsWithLamps(power, 3);
        ExpectAllValuesFinite();
        EXPECT_TRUE(std::isfinite(Placed(1)->GetO(0)->m_fFrameBlend)) << power;
        StopRun();
        LoadPlaced("");
    }
}

// --- the light-sensitive element -------------------------------------------------------------

struct SensorCase {
    const char* name;
    float frame;
    float lampPower;
    float after;  // the frame value after one step of 0.01 s

    friend void PrintTo(const SensorCase& c, std::ostream* out) { *out << c.name; }
};

class SensorEaseTest : public LightCasesTest, public ::testing::WithParamInterface<SensorCase> {};

// The frame moves towards 1 - light by ((1 - light) - f) x 0.5 a second; that step is held at
// 0.5, so only the turn towards dark is held back.
TEST_P(SensorEaseTest, TheFrameEasesTowardsOneLessTheLight) {
    const SensorCase c = GetParam();
    // The lamp 0.1 away gives the whole light.
    Place(PlacedAtWorld(kSensor, 0.0f, 0.0f) + PlacedAtWorld(kLamp, 0.1f, 0.0f));
    StartRun();
    Placed(0)->GetO(0)->m_fFrameBlend = c.frame;
    StepsWithLamps(c.lampPower, 1);
    EXPECT_NEAR(Placed(0)->GetO(0)->m_fFrameBlend, c.after, 1e-6f);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SensorEaseTest,
    ::testing::Values(SensorCase{"DarkStaysDark", 1.0f, 0.0f, 1.0f}, SensorCase{"LitFromDark", 1.0f, 10.0f, 0.995f},
                      SensorCase{"DarkeningHeld", -3.0f, 0.0f, -2.995f},
                      SensorCase{"DarkeningUnderTheCap", 0.0f, 0.0f, 0.005f},
                      SensorCase{"BrighteningNotHeld", 3.0f, 10.0f, 2.985f},
                      SensorCase{"LitStaysLit", 0.0f, 10.0f, 0.0f}));

// Under full light the frame falls from 1 and the goal comes in the step it reaches 0.5.
TEST_F(LightCasesTest, TheSensorReportsItsGoalAtHalfOrLess) {
    Place(PlacedAtWorld(kSensor, 0.0f, 0.0f, {kGoal}) + PlacedAtWorld(kLamp, 0.1f, 0.0f));
    StartRun();
    const C3DObject* look = Placed(0)->GetO(0);
    int steps = 0;
    while (look->m_fFrameBlend > 0.5f && steps < 1000) {
        EXPECT_EQ(Placed(0)->m_bGoalReached, 0) << look->m_fFrameBlend;
        StepsWithLamps(10.0f, 1);
        ++steps;
    }
    EXPECT_LE(look->m_fFrameBlend, 0.5f);
    EXPECT_EQ(Placed(0)->m_bGoalReached, 1);
    StopRun();
}

// A pocket lamp shining at the sensor darkens nothing while off.
TEST_F(LightCasesTest, APocketLampGivesLightOnlyWhileOn) {
    for (float on : {0.0f, 1.0f}) {
        Place(PlacedAtWorld(kPocketRight, -0.5f, 0.0f, {"VALF " + std::to_string(on)}) +
              PlacedAtWorld(kSensor, 0.0f, 0.0f));
        StartRun();
        ASSERT_NE(ConeAt(Light(Placed(0))), nullptr);
        float s = 0.0f;
        ConeAt(Light(Placed(0)))->InfluenceBody(&Light(Placed(1))->m_vWorldPos, &s, nullptr);
        ASSERT_GT(s, 0.0f) << "the sensor stands in the lamp's cone";
        Steps(1);
        const float expected = 1.0f + ((1.0f - on * s) - 1.0f) * 0.5f * 0.01f;
        EXPECT_NEAR(Placed(1)->GetO(0)->m_fFrameBlend, expected, 1e-6f) << on;
        StopRun();
        LoadPlaced("");
    }
}

// --- the burning lens -------------------------------------------------------------------------

// A pocket lamp shining to the right (from the lens's left) gives the second sum, one shining
// to the left the main sum; each shows on its own focus.
TEST_F(LightCasesTest, TheLensSortsAPocketLampByTheSideItsLightFaces) {
    struct Side {
        const char* lamp;
        float x;
        bool second;
    };
    for (const Side side : {Side{kPocketRight, -0.5f, true}, Side{kPocketLeft, 0.5f, false}}) {
        Place(PlacedAtWorld(kLens, 0.0f, 0.0f) + PlacedAtWorld(side.lamp, side.x, 0.0f, {"VALF 1"}));
        StartRun();
        const M3DOMObject* lens = Placed(0);
        float s = 0.0f;
        ConeAt(Light(Placed(1)))->InfluenceBody(&Light(lens)->m_vWorldPos, &s, nullptr);
        ASSERT_GT(s, 0.0f);
        Steps(1);
        EXPECT_NEAR(Red(lens->GetO(2)), side.second ? 0.0f : s, 1e-6f) << side.lamp;
        EXPECT_NEAR(Red(lens->GetO(3)), side.second ? s : 0.0f, 1e-6f) << side.lamp;
        EXPECT_NEAR(lens->GetO(3)->m_pShader->GetPass(0)->m_Diffuse[2].Evaluate(0.0f), (side.second ? s : 0.0f) * 0.8f, 1e-6f);
        // Set from the main sum, then from the second.
        EXPECT_NEAR(Light(lens)->m_fValue, side.second ? s : 0.0f, 1e-6f);
        StopRun();
        LoadPlaced("");
    }
}

struct FocusCase {
    const char* name;
    float light;
    bool fire;
    bool fromRight;  // the lamp in the second (right) cone, lighting the main (left) focus

    friend void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }
};

class LensFocusTest : public LightCasesTest, public ::testing::WithParamInterface<FocusCase> {};

// An electric lamp in one of the lens's cones, powered to give the focus across the lens the
// light of the case: the candle at that focus lights from 0.5 on; the one at the dark focus does
// not.
TEST_P(LensFocusTest, ACandleAtTheFocusCatchesFireFromHalfTheLightOn) {
    const FocusCase c = GetParam();
    // Where the candle's flame holder stands from the candle.
    Place(PlacedAtWorld(test_elements::kCandle, 3.0f, 0.0f));
    StartRun();
    const ConnectionPoint* holder = Placed(0)->GetConnection(3, 0);
    ASSERT_NE(holder, nullptr);
    const float dx = holder->m_vWorldPos.x - Placed(0)->m_vPos.x;
    const float dy = holder->m_vWorldPos.y - Placed(0)->m_vPos.y;
    StopRun();
    LoadPlaced("");

    constexpr float kLampDistance = 0.5f;
    const float side = c.fromRight ? -1.0f : 1.0f;
    // The candle at the lit focus first.
    Place(PlacedAtWorld(kLens, 0.0f, 0.0f) + PlacedAtWorld(kLamp, -side * kLampDistance, 0.0f) +
          PlacedAtWorld(test_elements::kCandle, side * kFocusOffset - dx, -dy) +
          PlacedAtWorld(test_elements::kCandle, -side * kFocusOffset - dx, -dy));
    StartRun();
    const M3DOMObject* lens = Placed(0);
    Placed(2)->m_fValF = 0.0f;
    Placed(3)->m_fValF = 0.0f;
    const CForceCone* cone = ConeAt(Light(lens, c.fromRight ? 1 : 0));
    ASSERT_NE(cone, nullptr);
    float s = 0.0f;
    cone->InfluenceBody(&Light(Placed(1))->m_vWorldPos, &s, nullptr);
    ASSERT_GT(s, 0.0f) << "the lamp stands in the cone";
    // light = power x 0.1 x s / (d x 5), the main sum held to 1.0
    const float power = c.light * kLampDistance * 5.0f / (0.1f * s);
    StepsWithLamps(power, 3);
    const C3DObject* lit = lens->GetO(c.fromRight ? 2 : 3);
    const C3DObject* dark = lens->GetO(c.fromRight ? 3 : 2);
    EXPECT_NEAR(Red(lit), c.fromRight ? std::min(c.light, 1.0f) : c.light, 1e-5f);
    EXPECT_EQ(Red(dark), 0.0f);
    EXPECT_EQ(Placed(2)->m_fValF, c.fire ? 1.0f : 0.0f) << "the lit focus";
    EXPECT_EQ(Placed(3)->m_fValF, 0.0f) << "the dark focus";
    StopRun();
}

// The second sum has no cap.
INSTANTIATE_TEST_SUITE_P(Lights, LensFocusTest,
                         ::testing::Values(FocusCase{"DimFromLeft", 0.45f, false, false},
                                           FocusCase{"HalfFromLeft", 0.51f, true, false},
                                           FocusCase{"BrightFromLeft", 3.0f, true, false},
                                           FocusCase{"DimFromRight", 0.45f, false, true},
                                           FocusCase{"HalfFromRight", 0.51f, true, true},
                                           FocusCase{"BrightFromRight", 3.0f, true, true}));

// A light-family element without a light point, and a lens without its focus objects, do
// nothing of what needs them and do not fail; the lens still takes the light at its point.
TEST_F(LightCasesTest, MissingPointsAndFociSkipTheirStep) {
    const MachineObjectText plain = MachineObject(kMachineBlock, 0.0f);
    std::string definitions;
    std::string placed;
    float x = 0.0f;
    for (int type : {element_type::kPhotocell, element_type::kLens, kLightSensitive}) {
        const std::string name = "tmo_light_bare_" + std::to_string(type);
        definitions += MachineElement(name.c_str(), type, {plain});
        placed += PlacedAtWorld(name.c_str(), x, 0.0f, {kGoal});
        x += 0.5f;
    }
    constexpr char kBareLens[] = "tmo_light_test_bare_lens";
    definitions += MachineElement(kBareLens, element_type::kLens, {MachineObject(kLeftModel, 0.0f)});
    DefineElements(definitions);
    Place(placed + PlacedAtWorld(kBareLens, 3.0f, 0.0f) + PlacedAtWorld(kPocketRight, 2.5f, 0.0f, {"VALF 1"}) +
          PlacedAtWorld(kLamp, 1.0f, 0.3f));
    StartRun();
    StepsWithLamps(10.0f, 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Placed(i)->m_bGoalReached, 0) << Placed(i)->m_szName;
    EXPECT_GT(Light(Placed(3))->m_fValue, 0.0f) << "the pocket lamp's light at the bare lens";
    ExpectAllValuesFinite();
    StopRun();
}

// Two lenses of one template in different light: each writes its colours into its own copy of
// the shader, and the handler's shader keeps its own.
TEST_F(LightCasesTest, TwoLensesShowTheirOwnLight) {
    const CShader* shared = m_game->m_pShaderHandler->GetShader(kFocusShader);
    ASSERT_NE(shared, nullptr);
    const float before = shared->GetPass(0)->m_Diffuse[0].Evaluate(0.0f);
    Place(PlacedAtWorld(kLens, 0.0f, 0.0f) + PlacedAtWorld(kPocketRight, -0.5f, 0.0f, {"VALF 1"}) +
          PlacedAtWorld(kLens, 3.0f, 0.0f));
    StartRun();
    Steps(2);
    const M3DOMObject* lit = Placed(0);
    const M3DOMObject* dark = Placed(2);
    EXPECT_GT(Red(lit->GetO(3)), 0.0f);
    EXPECT_EQ(Red(dark->GetO(3)), 0.0f);
    EXPECT_NE(lit->GetO(3)->m_pShader, dark->GetO(3)->m_pShader);
    EXPECT_NE(lit->GetO(3)->m_pShader, shared);
    EXPECT_NE(lit->GetO(2)->m_pShader, lit->GetO(3)->m_pShader);
    EXPECT_EQ(shared->GetPass(0)->m_Diffuse[0].Evaluate(0.0f), before);
    StopRun();
}

}  // namespace

}  // namespace light_cases_test
