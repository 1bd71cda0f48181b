// Wind between elements in a run, on the machine scene with real ODE and the null sound output:
// a blower blowing out a candle only when strength times wind exceeds 2.5 in size and only within
// the 17 degrees its wind spreads by, a mirrored windmill turning the other way in the same wind,
// the struck bellows running down, the vacuum blower's fields, wheel, hum and goal by its power
// and the bodies its wind pushes, and the wind vane's goal and flag by the summed wind.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ParticleEffect.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/game/flow/MechanicalScene.h"
#include "tests/game/flow/PoweredCases.h"

namespace wind_cases_test {

namespace {

using namespace element_type;

// A nozzle: a block blowing from its right side along +x. A twin: a block blowing from its right
// side along +x and from its left along -x, its power point below. A catcher: a block whose wind
// point sits at its centre. A wick: a block whose flame holder sits at its centre, pointing up.
// A vane: a catcher with its flag above.
constexpr char kNozzleModel[] = "MODEL_WIND_NOZZLE";
constexpr char kTwinModel[] = "MODEL_WIND_TWIN";
constexpr char kCatcherModel[] = "MODEL_WIND_CATCHER";
constexpr char kWickModel[] = "MODEL_WIND_WICK";
constexpr char kVaneModel[] = "MODEL_WIND_VANE";

constexpr char kBellows[] = "tmo_wind_test_bellows";
constexpr char kLever[] = "tmo_wind_bellows_lever";
constexpr char kWindmill[] = "tmo_wind_test_windmill";
constexpr char kWings[] = "tmo_windmill_wings";
constexpr char kWheel[] = "tmo_windmill_wheel";
constexpr char kCandle[] = "tmo_candle_wind";
constexpr char kVacuum[] = "tmo_wind_test_vacuum";
constexpr char kVacuumWheel[] = "tmo_wind_test_vacuum_wheel";
constexpr char kPushed[] = "tmo_wind_test_crate";
constexpr char kUnpushed[] = "tmo_wind_test_heavy_crate";
constexpr char kVane[] = "tmo_wind_test_vane";
constexpr char kBareVane[] = "tmo_wind_test_bare_vane";
constexpr char kWheellessMill[] = "tmo_wind_test_wheelless_windmill";
constexpr char kTwinBellows[] = "tmo_wind_test_twin_bellows";

constexpr float kStatic = 0.5f;
constexpr float kNoBody = 3.0f;
constexpr double kDt = 0.01;
// Where the wind is caught, right of a blower's nozzle.
constexpr float kDownwind = 0.45f;
constexpr float kLeverTurn = 0.5f;

std::string Model(const char* tags) {
    return std::string("part box size 0.2 0.2 0.2\nend\n\n") + tags + "\nbox 0 0 0 0.1 0.1 0.25\n";
}

class WindCasesTest : public PoweredCasesTest {
protected:
    void WriteRootFiles() override {
        PoweredCasesTest::WriteRootFiles();
        const struct {
            const char* name;
            const char* file;
            const char* tags;
        } models[] = {
            {kNozzleModel, "data/models/wind_nozzle.uzq", "tag Wind\n    rotate y 90\n    translate 0.1 0 0\nend\n"},
            {kTwinModel, "data/models/wind_twin.uzq",
             "tag Wind01\n    rotate y 90\n    translate 0.1 0 0\nend\n"
             "tag Wind02\n    rotate y -90\n    translate -0.1 0 0\nend\n"
             "tag Power01\n    translate 0 -0.1 0\nend\n"},
            {kCatcherModel, "data/models/wind_catcher.uzq", "tag Wind\n    rotate y 90\nend\n"},
            {kWickModel, "data/models/wind_wick.uzq", "tag Heat\n    rotate x -90\nend\n"},
            {kVaneModel, "data/models/wind_vane.uzq",
             "tag Wind\n    rotate y 90\nend\ntag Flag\n    translate 0 0.3 0\nend\n"},
        };
        for (const auto& model : models) {
            std::string error;
            ASSERT_TRUE(WriteTestModel(m_root, model.name, model.file, Model(model.tags).c_str(), &error)) << error;
        }
    }
    void SetUp() override {
        PoweredCasesTest::SetUp();
        const MachineObjectText look = MachineObject(kMachineBlock, kNoBody);
        const std::string follower = MachinePart("tmo_wind_test_vane_follower", 0.0f, 0.0f, {look});
        const std::string lift = MachinePart("tmo_wind_test_vane_lift", 0.0f, 0.0f, {look}, {follower});
        DefineElements(
            MachineElement(kBellows, element_type::kBellows, {MachineObject(kNozzleModel, kStatic)},
                           MachinePart(kLever, 0.0f, 0.2f, {MachineObject(kMachineBlock, kStatic)})) +
            MachineElement(kWindmill, element_type::kWindmill, {MachineObject(kCatcherModel, kStatic)},
                           MachinePart(kWings, 0.0f, 0.0f, {look}) + MachinePart(kWheel, 0.0f, 0.0f, {look})) +
            MachineElement(kWheellessMill, element_type::kWindmill, {MachineObject(kCatcherModel, kStatic)},
                           MachinePart("tmo_wind_test_wheelless_wings", 0.0f, 0.0f, {look})) +
            MachineElement(kTwinBellows, element_type::kBellows, {MachineObject(kTwinModel, kStatic)}) +
            MachineElement(kCandle, kTippedFlame,
                           {MachineObject(kWickModel, kStatic), MachineObject(kMachineWheel, kNoBody, {"VISIBLE 0"})},
                           "", {"BITS 00110000"}) +
            MachineElement(kVacuum, kVacuumBlower, {MachineObject(kTwinModel, kStatic)},
                           MachinePart(kVacuumWheel, 0.0f, 0.0f, {look})) +
            MachineElement(kPushed, kStaticPartA, {MachineObject(kMachineBlock, 1.0f)}) +
            MachineElement(kUnpushed, kStaticPartA, {MachineObject(kMachineBlock, 1.5f)}) +
            MachineElement(kVane, kWindVane, {MachineObject(kVaneModel, kStatic)},
                           MachinePart("tmo_wind_test_vane_holder", 0.0f, 0.0f, {look}, {lift}) +
                               MachinePart("tmo_wind_test_vane_turner", 0.0f, 0.0f, {look})) +
            MachineElement(kBareVane, kWindVane, {MachineObject(kVaneModel, kStatic)},
                           MachinePart("tmo_wind_test_bare_vane_holder", 0.0f, 0.0f, {look}) +
                               MachinePart("tmo_wind_test_bare_vane_turner", 0.0f, 0.0f, {look})));
    }
    bool VoicePlays(int voice) const { return voice >= 0 && m_game->m_pSoundHandler->m_pDevice->IsPlaying(voice); }
    static ConnectionPoint* Wind(const M3DOMObject* element, int n = 0) {
        return element->GetConnection(kWindPointKind, n);
    }
    static CForceCone* Cone(const M3DOMObject* element, int n = 0) {
        const CElementEffectPair* pair = EffectPairAt(Wind(element, n));
        return pair ? pair->m_pCone : nullptr;
    }
    static float StrengthAt(const CForceCone* cone, const CVector3& point) {
        float strength = 0.0f;
        cone->InfluenceBody(&point, &strength, nullptr);
        return strength;
    }
    // The push the world gives the cone's bodies.
    float FieldOf(const CForceCone* cone) const {
        for (auto* node = PhysicsWorld().m_pForceFields->m_pHead; node; node = node->m_pNext) {
            if (node->m_data.pCone == cone)
                return node->m_data.fFactor;
        }
        ADD_FAILURE() << "the cone pushes no bodies";
        return 0.0f;
    }
};

// --- blowing out candles --------------------------------------------------------------------------

struct CandleCase {
    const char* name;
    float times;  // the wind as a multiple of the one that gives 2.5 at the candle
    bool out;
    friend void PrintTo(const CandleCase& c, std::ostream* out) { *out << c.name; }
};

class BlowOutTest : public WindCasesTest, public ::testing::WithParamInterface<CandleCase> {};

TEST_P(BlowOutTest, ABlowerPutsOutACandleOnlyAboveStrengthTimesWind25) {
    const CandleCase c = GetParam();
    Place(PlacedAtWorld(kBellows, 0.0f, 0.0f) + PlacedAtWorld(kCandle, kDownwind, 0.0f, {"VALF 1", kGoal}));
    StartRun();
    M3DOMObject* bellows = Placed(0);
    M3DOMObject* candle = Placed(1);
    const CForceCone* cone = Cone(bellows);
    ASSERT_NE(cone, nullptr);
    const float s = StrengthAt(cone, candle->GetConnection(kFlameHolderKind, 0)->m_vWorldPos);
    ASSERT_GT(s, 0.0f) << "the candle stands in the wind";
    Wind(bellows)->m_fValue = c.times * 2.5f / s;
    Steps(1);
    EXPECT_EQ(candle->m_fValF, c.out ? 0.0f : 1.0f);
    EXPECT_EQ(candle->m_bGoalReached, c.out ? 1 : 0);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Winds, BlowOutTest,
                         ::testing::Values(CandleCase{"Above", 1.001f, true}, CandleCase{"Below", 0.999f, false},
                                           CandleCase{"AboveBackwards", -1.001f, true},
                                           CandleCase{"BelowBackwards", -0.999f, false}));

// A blower's wind spreads by 17 degrees about its axis: a candle a little above the nozzle's line
// goes out in a strong gust, one outside the opening stays lit.
struct SpreadCase {
    const char* name;
    float above;  // the wick's height over the nozzle's line
    bool out;
    friend void PrintTo(const SpreadCase& c, std::ostream* out) { *out << c.name; }
};

class WindSpreadTest : public WindCasesTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(WindSpreadTest, AGustReachesWithinItsOpeningOnly) {
    const SpreadCase c = GetParam();
    Place(PlacedAtWorld(kBellows, 0.0f, 0.0f) + PlacedAtWorld(kCandle, kDownwind, c.above, {"VALF 1"}));
    StartRun();
    M3DOMObject* bellows = Placed(0);
    const CForceCone* cone = Cone(bellows);
    ASSERT_NE(cone, nullptr);
    EXPECT_NEAR(cone->m_fHalfAngle, 17.0f * 0.017453292f, 1e-6f);
    Wind(bellows)->m_fValue = 50.0f;
    Steps(1);
    EXPECT_EQ(Placed(1)->m_fValF, c.out ? 0.0f : 1.0f);
    StopRun();
}

// The cone's apex lies about 0.515 behind the nozzle at x 0.1: the wick at 0.45 is 0.865 ahead of
// it, so the opening's edge passes about 0.26 above the line there.
INSTANTIATE_TEST_SUITE_P(Heights, WindSpreadTest,
                         ::testing::Values(SpreadCase{"OnTheLine", 0.0f, true}, SpreadCase{"JustAbove", 0.1f, true},
                                           SpreadCase{"Below", -0.15f, true},
                                           SpreadCase{"OutsideTheOpening", 0.35f, false}));

// --- turning windmills ----------------------------------------------------------------------------

struct MillCase {
    const char* name;
    bool mirrored;
    float sense;  // of the wings' spin about x
    friend void PrintTo(const MillCase& c, std::ostream* out) { *out << c.name; }
};

class WindmillTest : public WindCasesTest, public ::testing::WithParamInterface<MillCase> {};

TEST_P(WindmillTest, AWindmillTurnsByTheWindAndItsFacing) {
    const MillCase c = GetParam();
    constexpr float kWind = 4.0f;
    Place(PlacedAtWorld(kBellows, 0.0f, 0.0f) + PlacedAtWorld(kWindmill, kDownwind, 0.0f));
    if (c.mirrored)
        Flip(Placed(1));
    StartRun();
    M3DOMObject* bellows = Placed(0);
    M3DOMObject* mill = Placed(1);
    const float s = StrengthAt(Cone(bellows), Wind(mill)->m_vWorldPos);
    ASSERT_GT(s, 0.0f);
    Wind(bellows)->m_fValue = kWind;
    Steps(1);
    const float caught = Wind(mill)->m_fValue;
    EXPECT_FLOAT_EQ(caught, s * kWind * 0.75f);
    const M3DOMObject* wings = mill->FindByName(kWings, 0);
    const M3DOMObject* wheel = mill->FindByName(kWheel, 0);
    // Eased from rest at dt, then slowed by half a second in pass 2.
    const float eased = c.sense * caught * static_cast<float>(kDt);
    EXPECT_FLOAT_EQ(wings->m_vAngularVelocity.x, eased - eased * 0.5f * static_cast<float>(kDt));
    EXPECT_EQ(wheel->m_vAngularVelocity.z, -wings->m_vAngularVelocity.x);
    EXPECT_EQ(mill->m_nPowerMark, 1);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Facings, WindmillTest,
                         ::testing::Values(MillCase{"Plain", false, -1.0f}, MillCase{"Mirrored", true, 1.0f}));

// A windmill without its wheel takes no wind; a bellows' second point carries no cone pair and
// blows nothing out on that side.
TEST_F(WindCasesTest, WhatLacksItsPartsOrConeIsLeftAlone) {
    Place(PlacedAtWorld(kBellows, 0.0f, 0.0f) + PlacedAtWorld(kWheellessMill, kDownwind, 0.0f) +
          PlacedAtWorld(kTwinBellows, 2.0f, 0.0f) + PlacedAtWorld(kCandle, 2.0f - kDownwind, 0.0f, {"VALF 1"}));
    StartRun();
    ASSERT_EQ(Cone(Placed(2), 1), nullptr);
    Wind(Placed(0))->m_fValue = 50.0f;
    Wind(Placed(2), 1)->m_fValue = 500.0f;
    Steps(3);
    EXPECT_EQ(Wind(Placed(1))->m_fValue, 0.0f);
    EXPECT_EQ(Placed(1)->m_nPowerMark, 0);
    EXPECT_EQ(Placed(3)->m_fValF, 1.0f);
    StopRun();
}

// --- the bellows ----------------------------------------------------------------------------------

TEST_F(WindCasesTest, StruckBellowsBlowsForAFifthOfASecondThenRests) {
    Place(PlacedAtWorld(kBellows, 0.0f, 0.0f));
    StartRun();
    M3DOMObject* bellows = Placed(0);
    M3DOMObject* lever = bellows->GetChild(0);
    CForceCone* cone = Cone(bellows);
    ASSERT_NE(cone, nullptr);
    ASSERT_NE(lever->m_pBody, nullptr);
    // The reach beyond the cone's inner distance is what the wind adds to.
    const float base = cone->m_fMinDist;
    bellows->m_fValF = 1.0f;
    Wind(bellows)->m_fValue = 5.0f;
    lever->m_fValF = kLeverTurn;

    Steps(1);
    EXPECT_FLOAT_EQ(cone->m_fReach, base + 5.0f * 0.5f) << "the reach is set before the wind falls";
    EXPECT_FLOAT_EQ(Wind(bellows)->m_fValue, 4.75f);
    EXPECT_FLOAT_EQ(lever->m_vRot.z, kLeverTurn * 4.75f * 0.2f);
    EXPECT_FALSE(IsInWorld(PhysicsWorld(), lever->m_pBody));
    const C3DObject* look = bellows->GetO(0);
    float blend = look->m_fFrameBlend;
    EXPECT_FLOAT_EQ(blend, 0.05f);
    for (int i = 1; i < 19; ++i) {
        Steps(1);
        EXPECT_EQ(look->m_nFrameA, 0u);
        EXPECT_EQ(look->m_nFrameB, 1u);
        EXPECT_GT(look->m_fFrameBlend, blend) << "the frames run towards 1";
        blend = look->m_fFrameBlend;
    }
    EXPECT_EQ(bellows->m_fValF, 1.0f) << "still blowing after 0.19 s";
    Steps(2);
    EXPECT_EQ(bellows->m_fValF, 2.0f);
    EXPECT_EQ(Wind(bellows)->m_fValue, 0.0f);
    EXPECT_FLOAT_EQ(cone->m_fReach, base);
    StopRun();
}

// --- the vacuum blower ----------------------------------------------------------------------------

TEST_F(WindCasesTest, VacuumBlowerAtPower10BlowsBothWaysAndSpinsUp) {
    M3DOMObject* blower = StartWith(kVacuum);
    StepsAt(blower, 10.0f, 1);
    EXPECT_FLOAT_EQ(FieldOf(Cone(blower, 0)), 0.5f);
    EXPECT_FLOAT_EQ(FieldOf(Cone(blower, 1)), -0.5f);
    const float v = blower->GetChild(0)->m_vAngularVelocity.z;
    EXPECT_FLOAT_EQ(v, -20.0f * static_cast<float>(kDt));
    EXPECT_FLOAT_EQ(Wind(blower, 0)->m_fValue, v);
    EXPECT_FLOAT_EQ(Wind(blower, 1)->m_fValue, v);
    EXPECT_FLOAT_EQ(Cone(blower, 0)->m_fStrength, std::fabs(v) * 0.05f);
    EXPECT_FLOAT_EQ(blower->m_fValF, 1.0f * static_cast<float>(kDt));
    StepsAt(blower, 10.0f, 200);
    EXPECT_LT(blower->GetChild(0)->m_vAngularVelocity.z, -17.0f) << "easing towards -20";
    EXPECT_GT(blower->GetChild(0)->m_vAngularVelocity.z, -20.0f);
    StopRun();
}

struct VacuumCase {
    const char* name;
    float spin;  // of the wheel before the step
    float power;
    bool goal;
    bool hums;
    int pitch;
    friend void PrintTo(const VacuumCase& c, std::ostream* out) { *out << c.name; }
};

class VacuumTest : public WindCasesTest, public ::testing::WithParamInterface<VacuumCase> {};

TEST_P(VacuumTest, TheGoalAndHumFollowTheWheelsSpeed) {
    const VacuumCase c = GetParam();
    M3DOMObject* blower = StartWith(kVacuum);
    blower->GetChild(0)->m_vAngularVelocity.z = c.spin;
    StepsAt(blower, c.power, 1);
    EXPECT_EQ(blower->m_bGoalReached, c.goal ? 1 : 0);
    EXPECT_EQ(VoicePlays(blower->m_nSortKey), c.hums);
    if (c.hums) {
        EXPECT_EQ(Sound("SOUND_FX_VACUUM")->m_nFrequency, c.pitch);
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, VacuumTest,
    ::testing::Values(VacuumCase{"Still", 0.0f, 0.0f, false, false, 0},
                      // 0.6 eases to 0.594: above 0.5, below the hum.
                      VacuumCase{"Works", 0.6f, 0.0f, true, false, 0},
                      VacuumCase{"Idles", 0.5f, 0.0f, false, false, 0},
                      // -2.0 eases to -1.98 + 0 at power 0: 100 + 3960 Hz.
                      VacuumCase{"Hums", -2.0f, 0.0f, true, true, 4060},
                      VacuumCase{"HighestPitch", -60.0f, 30.0f, true, true, 100000}));

struct PushCase {
    const char* name;
    const char* body;
    bool pushed;
    friend void PrintTo(const PushCase& c, std::ostream* out) { *out << c.name; }
};

class VacuumPushTest : public WindCasesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(VacuumPushTest, OnlyABodyOfTheWindsMaskIsPushed) {
    const PushCase c = GetParam();
    Place(PlacedAtWorld(kVacuum, 0.0f, 0.0f) + PlacedAtWorld(c.body, kDownwind, 0.0f));
    StartRun();
    M3DOMObject* blower = Placed(0);
    const M3DOMObject* crate = Placed(1);
    ASSERT_NE(crate->m_pBody, nullptr);
    ASSERT_GT(StrengthAt(Cone(blower, 0), crate->m_vPos), 0.0f);
    CVector3 start;
    crate->m_pBody->GetPosition(&start);
    StepsAt(blower, 10.0f, 20);
    CVector3 end;
    crate->m_pBody->GetPosition(&end);
    if (c.pushed) {
        EXPECT_GT(end.x, start.x);
    } else {
        EXPECT_EQ(end.x, start.x);
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Bodies, VacuumPushTest,
                         ::testing::Values(PushCase{"Crate", kPushed, true}, PushCase{"Heavy", kUnpushed, false}));

// The vacuum blower pushing a crate while a struck bellows turns a windmill: two runs from the
// same start end bit for bit alike.
TEST_F(WindCasesTest, AWindyRunRepeatsBitForBit) {
    Place(PlacedAtWorld(kVacuum, 0.0f, 0.0f) + PlacedAtWorld(kPushed, kDownwind, 0.0f) +
          PlacedAtWorld(kBellows, 0.0f, 1.0f) + PlacedAtWorld(kWindmill, kDownwind, 1.0f));
    std::vector<float> runs[2];
    for (std::vector<float>& values : runs) {
        StartRun();
        Placed(2)->m_fValF = 1.0f;
        Wind(Placed(2))->m_fValue = 5.0f;
        StepsAt(Placed(0), 10.0f, 50);
        CVector3 crate;
        Placed(1)->m_pBody->GetPosition(&crate);
        values = {crate.x, crate.y, Placed(0)->GetChild(0)->m_vAngularVelocity.z,
                  Placed(3)->FindByName(kWings, 0)->m_vAngularVelocity.x, Placed(2)->m_fValF};
        StopRun();
    }
    EXPECT_NE(runs[0][3], 0.0f) << "the bellows turned the windmill";
    EXPECT_EQ(runs[0], runs[1]);
}

// --- the wind vane --------------------------------------------------------------------------------

struct VaneCase {
    const char* name;
    float wind;  // of the bellows upwind
    bool up;     // the follower at 0.38
    float valF;
    bool goal;
    friend void PrintTo(const VaneCase& c, std::ostream* out) { *out << c.name; }
};

class WindVaneTest : public WindCasesTest, public ::testing::WithParamInterface<VaneCase> {};

TEST_P(WindVaneTest, TheVaneReportsByHeightAndSummedWind) {
    const VaneCase c = GetParam();
    Place(PlacedAtWorld(kBellows, 0.0f, 0.0f) + PlacedAtWorld(kVane, kDownwind, 0.0f, {kGoal}));
    StartRun();
    M3DOMObject* bellows = Placed(0);
    M3DOMObject* vane = Placed(1);
    const float s = StrengthAt(Cone(bellows), Wind(vane)->m_vWorldPos);
    ASSERT_GT(s, 0.0f);
    // The wind that sums to c.wind at the vane.
    Wind(bellows)->m_fValue = c.wind / (s * 0.5f);
    vane->m_fValF = c.valF;
    M3DOMObject* lift = vane->GetChild(0)->GetChild(0);
    ASSERT_NE(lift, nullptr);
    M3DOMObject* follower = lift->GetChild(0);
    ASSERT_NE(follower, nullptr);
    lift->m_bArrived = follower->m_bArrived = 1;
    follower->m_vPosRel.y = c.up ? 0.38f : 0.0f;
    lift->m_vTarget = lift->m_vPos;
    Steps(1);
    EXPECT_EQ(vane->m_bGoalReached, c.goal ? 1 : 0);
    const CAttachedEffectRecord* cloth = ClothAt(vane->FindTag("Flag"));
    ASSERT_NE(cloth, nullptr);
    // The vane lies right of the nozzle: its wind counts negative.
    EXPECT_NEAR(cloth->pEffect->m_vWind.x, -c.wind * 2000.0f, std::fabs(c.wind) * 2000.0f * 1e-5f);
    EXPECT_EQ(cloth->pEffect->m_vWind.z, 1.0f);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Rules, WindVaneTest,
                         ::testing::Values(VaneCase{"UpInWind", 2.5f, true, 0.0f, true},
                                           VaneCase{"UpInBreeze", 1.5f, true, 0.0f, false},
                                           VaneCase{"UpInWindOn", 2.5f, true, 1.0f, false},
                                           VaneCase{"DownInBreezeOn", 1.5f, false, 1.0f, true},
                                           VaneCase{"DownInWindOn", 2.5f, false, 1.0f, false},
                                           VaneCase{"DownInBreezeOff", 1.5f, false, 0.0f, false}));

TEST_F(WindCasesTest, AVaneWithoutItsLiftIsLeftAlone) {
    Place(PlacedAtWorld(kBellows, 0.0f, 0.0f) + PlacedAtWorld(kBareVane, kDownwind, 0.0f, {kGoal}));
    StartRun();
    Wind(Placed(0))->m_fValue = 50.0f;
    M3DOMObject* vane = Placed(1);
    Steps(3);
    const CAttachedEffectRecord* cloth = ClothAt(vane->FindTag("Flag"));
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->pEffect->m_vWind.x, 0.0f);
    EXPECT_EQ(vane->m_bGoalReached, 0);
    StopRun();
}

}  // namespace

}  // namespace wind_cases_test
