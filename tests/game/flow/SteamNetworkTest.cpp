// The steam network and the boiler on the machine scene, real ODE and OpenAL Soft's null
// output: the pressure shared among the branches that lead to a consumer, smoothed per outlet,
// shut off by a closed valve and throttled by the whistle's lever; the engine's wheel and the
// open ends' jets; the boiler's heat turned into pressure and cooling.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/graphics/ParticleSystem.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "tests/game/flow/SteamScene.h"

namespace steam_network_test {

using namespace steam_parts;

namespace {

constexpr float kStep = 0.01f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kBeltKind = 255;

CParticleSystem* JetOf(const M3DOMObject* element, uint32_t id) {
    const CEmitterLink* link = element->FindEmitter(id);
    return link ? SystemOf(link->m_pEntry) : nullptr;
}

class SteamNetworkTest : public SteamSceneTest {
protected:
    // The placed elements' run started, one step taken, so the frame time is the fixed step's.
    void Run(const std::string& placed) {
        Place(PlacedAt(kUnreachedGoalName, 6.0f, 3.0f, {"GOAL 1"}) + placed);
        StartRun();
        Steps(1);
    }
    // The element placed after the unreached goal at index.
    M3DOMObject* Element(int index) const { return Placed(index + 1); }
    // The boiler's steam point at pressure, for the spreads to come.
    void Feed(M3DOMObject* boiler, float pressure) {
        if (ConnectionPoint* steam = PipePoint(boiler, 0))
            steam->m_fValue = pressure;
    }
};

struct SmoothingCase {
    const char* name;
    const char* element;
    float scaleX;
    double frameTime;
    float expected;  // the part of the gap one frame closes

    friend void PrintTo(const SmoothingCase& c, std::ostream* out) { *out << c.name; }
};

class SteamSmoothingTest : public SteamNetworkTest, public ::testing::WithParamInterface<SmoothingCase> {};

// One frame closes 1 / (f x 1000 x frame time + 1) of the gap, f a pipe piece's x scale taken
// without its sign, 0.5 for every other element; no pressure turns infinite or NaN.
TEST_P(SteamSmoothingTest, OneFrameClosesItsPartOfTheGap) {
    const SmoothingCase& c = GetParam();
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f) + PlacedAt(c.element, 0.0f, 1.0f));
    M3DOMObject* boiler = Element(0);
    M3DOMObject* piece = Element(1);
    piece->SetScale(c.scaleX, 1.0f, 1.0f, 1);
    // A valve's handle turned across the pipe: open.
    if (M3DOMObject* handle = piece->GetChild(0))
        handle->m_vRot.z = kPi / 2;
    Join(PipePoint(boiler, 0), PipePoint(piece, 0));
    ConnectionPoint* outlet = PipePoint(piece, 1);
    ASSERT_NE(outlet, nullptr);
    SetFrameTime(c.frameTime);
    Feed(boiler, 2.0f);
    outlet->m_fValue = 1.0f;
    Spread(boiler);
    EXPECT_FLOAT_EQ(PipePoint(piece, 0)->m_fValue, 2.0f) << "the inlet takes the arriving pressure";
    EXPECT_FLOAT_EQ(outlet->m_fValue, 1.0f + c.expected);
    EXPECT_TRUE(std::isfinite(outlet->m_fValue));
    SetFrameTime(kStep);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SteamSmoothingTest,
    ::testing::Values(SmoothingCase{"HalfAPieceClosesHalfAtTwoMilliseconds", kPipeName, 0.5f, 0.002, 0.5f},
                      SmoothingCase{"HalfAPieceClosesASixthAtTenMilliseconds", kPipeName, 0.5f, 0.01, 1.0f / 6.0f},
                      SmoothingCase{"UnitPiece", kPipeName, 1.0f, 0.01, 1.0f / 11.0f},
                      SmoothingCase{"MirroredUnitPieceLikeItsTwin", kPipeName, -1.0f, 0.01, 1.0f / 11.0f},
                      SmoothingCase{"TenthPiece", kPipeName, 0.1f, 0.01, 0.5f},
                      SmoothingCase{"MirroredTenthPieceLikeItsTwin", kPipeName, -0.1f, 0.01, 0.5f},
                      SmoothingCase{"AnotherElementSmoothsWithHalfWhateverItsScale", kValveName, 3.0f, 0.002,
                                    0.5f}),
    [](const ::testing::TestParamInfo<SmoothingCase>& info) { return std::string(info.param.name); });

// A T-piece whose second branch leads only to a closed valve counts one consumer: its outlets
// approach the whole arriving pressure, and the valve passes none of it on.
TEST_F(SteamNetworkTest, ATeeBeforeAClosedValveGivesEachOutletTheWholePressure) {
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f) + PlacedAt(kTeeName, 0.0f, 1.0f) + PlacedAt(kPipeName, 2.0f, 1.0f) +
        PlacedAt(kValveName, 0.0f, -1.0f));
    M3DOMObject* boiler = Element(0);
    M3DOMObject* tee = Element(1);
    M3DOMObject* pipe = Element(2);
    M3DOMObject* valve = Element(3);
    Join(PipePoint(boiler, 0), PipePoint(tee, 0));
    Join(PipePoint(tee, 1), PipePoint(pipe, 0));
    Join(PipePoint(tee, 2), PipePoint(valve, 0));
    // The handle in line with the valve: shut.
    valve->GetChild(0)->m_vRot.z = valve->m_vRot.z;
    Feed(boiler, 2.0f);
    for (int frame = 0; frame < 200; ++frame)
        Spread(boiler);
    EXPECT_NEAR(PipePoint(tee, 1)->m_fValue, 2.0f, 1e-4f);
    EXPECT_NEAR(PipePoint(tee, 2)->m_fValue, 2.0f, 1e-4f);
    EXPECT_NEAR(PipePoint(pipe, 1)->m_fValue, 2.0f, 1e-4f);
    EXPECT_EQ(PipePoint(valve, 1)->m_fValue, 0.0f);
    CParticleSystem* jet = JetOf(pipe, 1);
    ASSERT_NE(jet, nullptr) << "the open end blows";
    EXPECT_NEAR(jet->m_fRate, 10.0f, 1e-3f);
    EXPECT_NEAR(jet->m_fSpeed, 0.2f, 1e-5f);
    CParticleSystem* shut = JetOf(valve, 1);
    ASSERT_NE(shut, nullptr);
    EXPECT_EQ(shut->m_fRate, 0.0f);
    StopRun();
}

// A branching element with nothing beyond it that takes steam keeps its outlets as they were
// and closes off what its count reached for the rest of the frame.
TEST_F(SteamNetworkTest, ABranchWithoutConsumersBlocksTheSteamForTheFrame) {
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f) + PlacedAt(kTeeName, 0.0f, 1.0f) + PlacedAt(kValveName, 2.0f, 1.0f) +
        PlacedAt(kValveName, 0.0f, -1.0f));
    M3DOMObject* boiler = Element(0);
    M3DOMObject* tee = Element(1);
    Join(PipePoint(boiler, 0), PipePoint(tee, 0));
    for (int i = 2; i <= 3; ++i) {
        M3DOMObject* valve = Element(i);
        Join(PipePoint(tee, i - 1), PipePoint(valve, 0));
        valve->GetChild(0)->m_vRot.z = valve->m_vRot.z;
    }
    Feed(boiler, 2.0f);
    Spread(boiler);
    EXPECT_EQ(PipePoint(tee, 0)->m_fValue, 0.0f) << "the steam stopped before the tee took it";
    EXPECT_EQ(PipePoint(tee, 1)->m_fValue, 0.0f);
    EXPECT_EQ(PipePoint(tee, 2)->m_fValue, 0.0f);
    EXPECT_EQ(Element(2)->m_nPowerMark, RODALevel::kWalkedMark);
    EXPECT_EQ(Element(3)->m_nPowerMark, RODALevel::kWalkedMark);
    EXPECT_EQ(tee->m_nPowerMark, RODALevel::kWalkedMark);
    StopRun();
}

struct WhistleCase {
    const char* name;
    float lever;
    bool mirrored;
    float passes;  // the part of the pressure
    bool reports;

    friend void PrintTo(const WhistleCase& c, std::ostream* out) { *out << c.name; }
};

class SteamWhistleTest : public SteamNetworkTest, public ::testing::WithParamInterface<WhistleCase> {};

// The lever throttles what reaches the whistle's open end; at full pressure it reports.
TEST_P(SteamWhistleTest, TheLeverThrottlesThePressure) {
    const WhistleCase& c = GetParam();
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f) + PlacedAt(kWhistleName, 0.0f, 1.0f, {"GOAL 1"}));
    M3DOMObject* boiler = Element(0);
    M3DOMObject* whistle = Element(1);
    if (c.mirrored)
        Flip(whistle);
    Join(PipePoint(boiler, 0), PipePoint(whistle, 0));
    ConnectionPoint* outlet = PipePoint(whistle, 1);
    ASSERT_NE(outlet, nullptr);
    whistle->GetChild(0)->m_vRot.z = c.lever;
    // Settled at the arriving pressure, so that only the lever acts.
    outlet->m_fValue = 1.5f;
    Feed(boiler, 1.5f);
    Spread(boiler);
    EXPECT_NEAR(outlet->m_fValue, 1.5f * c.passes, 1e-5f);
    EXPECT_EQ(whistle->m_bGoalReached, c.reports ? 1 : 0);
    // The jet, made silent on the first frame, blows from the second on.
    outlet->m_fValue = 1.5f;
    Spread(boiler);
    CParticleSystem* jet = JetOf(whistle, 1);
    ASSERT_NE(jet, nullptr);
    EXPECT_NEAR(jet->m_fRate, outlet->m_fValue * 5.0f, 1e-4f);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SteamWhistleTest,
    ::testing::Values(WhistleCase{"LeverAtItsStopPassesAll", -kPi / 4, false, 1.0f, true},
                      WhistleCase{"LeverAtRestPassesNone", 0.0f, false, 0.0f, false},
                      WhistleCase{"LeverHalfwayPassesHalf", -kPi / 8, false, 0.5f, false},
                      WhistleCase{"MirroredLeverAtItsStopPassesAll", kPi / 4, true, 1.0f, true}),
    [](const ::testing::TestParamInfo<WhistleCase>& info) { return std::string(info.param.name); });

// The engine's wheel turns against the pressure, towards half of it by the frame time, reports
// above speed 0.5, and drives its belt.
TEST_F(SteamNetworkTest, TheEngineTurnsItsWheelAgainstThePressureAndDrivesItsBelt) {
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f) + PlacedAt(kEngineName, 0.0f, 1.0f, {"GOAL 1"}) +
        PlacedAt(kPulleyName, 2.0f, -1.0f));
    M3DOMObject* boiler = Element(0);
    M3DOMObject* engine = Element(1);
    M3DOMObject* pulley = Element(2);
    M3DOMObject* wheel = engine->FindByName("tmo_steam_wheel", 0);
    ASSERT_NE(wheel, nullptr);
    Join(PipePoint(boiler, 0), PipePoint(engine, 0));
    Join(wheel->GetConnection(kBeltKind, 0), pulley->GetConnection(kBeltKind, 0));
    Feed(boiler, 4.0f);
    float expected = 0.0f;
    int frames = 0;
    while (std::fabs(expected) <= 0.5f) {
        SCOPED_TRACE(frames);
        EXPECT_EQ(engine->m_bGoalReached, 0);
        Spread(boiler);
        expected += (4.0f * -0.5f - expected) * kStep;
        ++frames;
        ASSERT_NEAR(wheel->m_vAngularVelocity.z, expected, 1e-5f);
        ASSERT_LT(frames, 100);
    }
    EXPECT_LT(wheel->m_vAngularVelocity.z, 0.0f) << "against the pressure";
    EXPECT_EQ(engine->m_bGoalReached, 1);
    EXPECT_FLOAT_EQ(pulley->m_vAngularVelocity.z, wheel->m_vAngularVelocity.z) << "equal radii";
    EXPECT_EQ(engine->FindEmitter(0), nullptr) << "an engine blows no jet";
    StopRun();
}

TEST_F(SteamNetworkTest, ASpreadEndsAtABoiler) {
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f) + PlacedAt(kPipeName, 0.0f, 1.0f) + PlacedAt(kBoilerName, 2.0f, 1.0f));
    M3DOMObject* first = Element(0);
    M3DOMObject* pipe = Element(1);
    M3DOMObject* second = Element(2);
    Join(PipePoint(first, 0), PipePoint(pipe, 0));
    Join(PipePoint(pipe, 1), PipePoint(second, 0));
    Feed(first, 2.0f);
    Spread(first);
    EXPECT_EQ(second->m_nPowerMark, 0) << "not entered";
    EXPECT_EQ(PipePoint(second, 0)->m_fValue, 0.0f);
    EXPECT_EQ(pipe->FindEmitter(1), nullptr) << "a linked outlet blows no jet";
    StopRun();
}

// A boiler without its heat point leaves its steam point alone and blows nothing; steam into
// an engine without its wheel turns nothing and blows nothing.
TEST_F(SteamNetworkTest, ABoilerWithoutHeatAndAnEngineWithoutItsWheelSkipTheirSteps) {
    Run(PlacedAt(kBareBoilerName, -2.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kBoilerName, 0.0f, 1.0f) +
        PlacedAt(kBareEngineName, 2.0f, 1.0f, {"GOAL 1"}));
    M3DOMObject* bare = Element(0);
    M3DOMObject* boiler = Element(1);
    M3DOMObject* engine = Element(2);
    ConnectionPoint* steam = PipePoint(bare, 0);
    ASSERT_NE(steam, nullptr);
    steam->m_fValue = 0.7f;
    Level().UpdateElements();
    EXPECT_EQ(steam->m_fValue, 0.7f);
    EXPECT_EQ(bare->FindEmitter(0), nullptr);
    EXPECT_EQ(bare->m_bGoalReached, 0);
    Join(PipePoint(boiler, 0), PipePoint(engine, 0));
    Feed(boiler, 4.0f);
    for (int frame = 0; frame < 100; ++frame)
        Spread(boiler);
    EXPECT_FLOAT_EQ(PipePoint(engine, 0)->m_fValue, 4.0f) << "it takes the pressure";
    EXPECT_EQ(engine->m_bGoalReached, 0);
    EXPECT_EQ(engine->FindEmitter(0), nullptr);
    StopRun();
}

struct BoilerCase {
    const char* name;
    float heat;
    bool linked;
    float afterPassOne;
    bool reports;

    friend void PrintTo(const BoilerCase& c, std::ostream* out) { *out << c.name; }
};

class BoilerTest : public SteamNetworkTest, public ::testing::WithParamInterface<BoilerCase> {};

// One pass: the steam point takes the heat; the heat falls by dt x 0.1, and by a further
// dt x 10 while above that; above 1.0 it reports; unheated (unmarked) it then loses half of
// itself a second, a linked boiler being marked by its own spread.
TEST_P(BoilerTest, TurnsItsHeatIntoPressureAndCools) {
    const BoilerCase& c = GetParam();
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f, {"GOAL 1"}) + PlacedAt(kPipeName, 0.0f, 1.0f));
    M3DOMObject* boiler = Element(0);
    if (c.linked)
        Join(PipePoint(boiler, 0), PipePoint(Element(1), 0));
    ConnectionPoint* heat = HeatPoint(boiler);
    ASSERT_NE(heat, nullptr);
    heat->m_fValue = c.heat;
    Level().UpdateElements();
    EXPECT_FLOAT_EQ(PipePoint(boiler, 0)->m_fValue, c.heat);
    const float expected = c.linked ? c.afterPassOne : c.afterPassOne - c.afterPassOne * 0.5f * kStep;
    EXPECT_FLOAT_EQ(heat->m_fValue, expected);
    EXPECT_EQ(boiler->m_bGoalReached, c.reports ? 1 : 0);
    if (!c.linked) {
        CParticleSystem* jet = JetOf(boiler, 0);
        ASSERT_NE(jet, nullptr) << "an open boiler blows its own jet";
        EXPECT_FLOAT_EQ(jet->m_fRate, c.heat * 5.0f);
        EXPECT_FLOAT_EQ(jet->m_fSize, c.heat * 0.1f);
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoilerTest,
    ::testing::Values(BoilerCase{"HotCoolsFastAndReports", 1.2f, false, 1.2f - 0.001f - 0.1f, true},
                      BoilerCase{"JustBelowTheGoalAfterCooling", 1.05f, false, 1.05f - 0.001f - 0.1f, false},
                      BoilerCase{"WarmCoolsOnlySlowly", 0.05f, false, 0.05f - 0.001f, false},
                      BoilerCase{"JustBelowTheFastThresholdCoolsOnlySlowly", 0.1005f, false, 0.1005f - 0.001f, false},
                      BoilerCase{"NeverBelowZero", 0.0005f, false, 0.0f, false},
                      BoilerCase{"LinkedIsMarkedAndSkipsTheSecondPass", 0.5f, true, 0.5f - 0.001f - 0.1f, false}),
    [](const ::testing::TestParamInfo<BoilerCase>& info) { return std::string(info.param.name); });

// A linked boiler feeds its pipe, whose open end blows at the smoothed pressure.
TEST_F(SteamNetworkTest, ALinkedBoilerFeedsItsPipe) {
    Run(PlacedAt(kBoilerName, -2.0f, 1.0f) + PlacedAt(kPipeName, 0.0f, 1.0f));
    M3DOMObject* boiler = Element(0);
    M3DOMObject* pipe = Element(1);
    pipe->SetScale(0.5f, 1.0f, 1.0f, 1);
    Join(PipePoint(boiler, 0), PipePoint(pipe, 0));
    HeatPoint(boiler)->m_fValue = 0.8f;
    Level().UpdateElements();
    EXPECT_FLOAT_EQ(PipePoint(pipe, 0)->m_fValue, 0.8f);
    EXPECT_FLOAT_EQ(PipePoint(pipe, 1)->m_fValue, 0.8f / 6.0f);
    EXPECT_NE(JetOf(pipe, 1), nullptr);
    StopRun();
}

}  // namespace

}  // namespace steam_network_test
