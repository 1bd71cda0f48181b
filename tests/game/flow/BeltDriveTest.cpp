// The drive belts' transmission on the machine scene, real ODE and OpenAL Soft's null output:
// the speed handed on by the radii or run down on a cut belt, and what each driven element
// does at its new speed: the windmill's wind, the dynamo's power, the hammer's strikes, the
// gears, the conveyor and the wheels turned on their hinges.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/graphics/ParticleSystem.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundHandler.h"
#include "game/files/ExperimentBody.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/PhysicsBody.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/EmitterList.h"
#include "game/flow/ElementEffects.h"
#include "tests/game/flow/BeltScene.h"

namespace belt_drive_test {

using namespace belt_parts;

namespace {

constexpr float kStep = 0.01f;
constexpr int kWindKind = 4;
constexpr int kPowerKind = 254;
constexpr int kGearKind = 5;
constexpr const char* kUnreached = "tmo_pass_unreached";

std::string Valf(float value) {
    return "VALF " + std::to_string(value);
}

bool IsFinite(const CVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The first run of every test: one step taken, so the frame time is the fixed step's.
class BeltDriveTest : public BeltSceneTest {
protected:
    void Run() {
        Place(PlacedAt(kUnreached, 6.0f, 3.0f, {"GOAL 1"}));
        StartRun();
        Steps(1);
    }
};

struct RatioCase {
    const char* name;
    float driverRadius;
    float driverSpeed;
    float drivenRadius;
    bool cut;
    float drivenStart;

    friend void PrintTo(const RatioCase& c, std::ostream* out) { *out << c.name; }
};

class BeltRatioTest : public BeltDriveTest, public ::testing::WithParamInterface<RatioCase> {};

// Each call hands the driver's speed on by the radii, the same way round; a cut belt lets the
// driven part run down by the frame time instead; a driven part without a radius keeps its speed.
TEST_P(BeltRatioTest, HandsTheSpeedOnByTheRadii) {
    const RatioCase& c = GetParam();
    Place(PlacedAt(kDriverName, -2.0f, 1.0f, {Valf(c.driverRadius)}) +
          PlacedAt(kPulleyName, 2.0f, 1.0f, {Valf(c.drivenRadius)}));
    Belt(Placed(0), Placed(1));
    Run();
    M3DOMObject* driver = Placed(0);
    M3DOMObject* driven = Placed(1);
    ASSERT_EQ(WheelPoint(driver)->m_pPartner, WheelPoint(driven)) << "the run's belt joins them";
    WheelPoint(driver)->m_bCut = c.cut ? 1 : 0;
    // A record keeps no radius of 0: the restore gave the template's.
    driven->m_fValF = c.drivenRadius;
    driven->m_vAngularVelocity.z = c.drivenStart;
    float expected = c.drivenStart;
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        Drive(driver, c.driverSpeed);
        if (c.cut)
            expected *= 1.0f - kStep;
        else if (c.drivenRadius != 0.0f)
            expected = c.driverRadius / c.drivenRadius * c.driverSpeed;
        EXPECT_FLOAT_EQ(driven->m_vAngularVelocity.z, expected);
        EXPECT_TRUE(IsFinite(driven->m_vAngularVelocity));
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BeltRatioTest,
    ::testing::Values(RatioCase{"RadiusTwoTurnsRadiusOneTwiceAsFast", 2.0f, 1.0f, 1.0f, false, 0.0f},
                      RatioCase{"BackwardsStaysBackwards", 2.0f, -1.0f, 1.0f, false, 0.0f},
                      RatioCase{"SmallDrivesLargeSlower", 1.0f, 3.0f, 2.0f, false, 0.0f},
                      RatioCase{"CutRunsDownByTheFrameTime", 2.0f, 1.0f, 1.0f, true, 3.0f},
                      RatioCase{"DrivenRadiusZeroKeepsItsSpeed", 2.0f, 1.0f, 0.0f, false, 0.5f}),
    [](const ::testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

TEST_F(BeltDriveTest, APointWithoutPartnerDrivesNothing) {
    Place(PlacedAt(kDriverName, -2.0f, 1.0f) + PlacedAt(kPulleyName, 2.0f, 1.0f));
    Run();
    Placed(1)->m_vAngularVelocity.z = 0.5f;
    Drive(Placed(0), 1.0f);
    Level().UpdateBeltDrive(nullptr);
    EXPECT_EQ(Placed(1)->m_vAngularVelocity.z, 0.5f);
    StopRun();
}

// The windmill's wings spin, its wind point carries the speed, and its cone reaches further the
// faster it turns, blowing the other way when turned backwards.
TEST_F(BeltDriveTest, TheWindmillBlowsFurtherTheFasterItTurnsAndTheOtherWayBackwards) {
    Place(PlacedAt(kDriverName, -2.0f, 1.0f, {Valf(1.0f)}) + PlacedAt(kWindmillName, 2.0f, 0.0f));
    Belt(Placed(0), Placed(1));
    Run();
    M3DOMObject* driver = Placed(0);
    M3DOMObject* windmill = Placed(1);
    ConnectionPoint* wind = windmill->GetConnection(kWindKind, 0);
    ASSERT_NE(wind, nullptr);
    CElementEffectPair* pair = EffectPairAt(wind);
    ASSERT_NE(pair, nullptr) << "the restore gave the windmill its cone";
    CParticleSystem* emitter = SystemOf(wind->m_pEffect);
    ASSERT_NE(emitter, nullptr) << "and its wind";
    const M3DOMObject* wings = windmill->FindByName(kWingsName, 0);
    float lastReach = 0.0f;
    for (float speed : {1.0f, 2.0f, 4.0f}) {
        SCOPED_TRACE(speed);
        Drive(driver, speed);
        EXPECT_EQ(wings->m_vAngularVelocity.x, -speed);
        EXPECT_EQ(wind->m_fValue, speed);
        EXPECT_GT(pair->m_pCone->m_fReach, lastReach);
        lastReach = pair->m_pCone->m_fReach;
        EXPECT_GT(pair->m_pCone->m_vAxis.x, 0.0f) << "it blows along its facing";
        EXPECT_FLOAT_EQ(emitter->m_fRate, speed * 5.0f);
        EXPECT_FLOAT_EQ(emitter->m_fSpeed, speed * 0.1f);
        EXPECT_EQ(windmill->m_nPowerMark, RODALevel::kWalkedMark);
    }
    Drive(driver, -2.0f);
    EXPECT_LT(wind->m_vWorldDir.x, 0.0f);
    EXPECT_LT(pair->m_pCone->m_vAxis.x, 0.0f) << "turned backwards it blows the other way";
    EXPECT_FLOAT_EQ(emitter->m_fRate, 10.0f);
    StopRun();
}

struct DynamoCase {
    const char* name;
    float speed;
    bool reports;

    friend void PrintTo(const DynamoCase& c, std::ostream* out) { *out << c.name; }
};

class DynamoTest : public BeltDriveTest, public ::testing::WithParamInterface<DynamoCase> {};

// The dynamo feeds its rotor's speed into its cable whatever it is, and reports its goal only
// above 1.0.
TEST_P(DynamoTest, FeedsItsSpeedAsPowerAndReportsAboveOne) {
    const DynamoCase& c = GetParam();
    Place(PlacedAt(kDriverName, -2.0f, 1.0f, {Valf(1.0f)}) + PlacedAt(kDynamoName, 0.0f, 0.0f, {"GOAL 1"}) +
          PlacedAt(kReceiverName, 2.0f, 0.0f));
    Belt(Placed(0), Placed(1));
    ConnectionPoint* out = Placed(1)->GetConnection(kPowerKind, 0);
    ConnectionPoint* in = Placed(2)->GetConnection(kPowerKind, 0);
    ASSERT_TRUE(out && in);
    out->m_pPartner = in;
    in->m_pPartner = out;
    Run();
    M3DOMObject* dynamo = Placed(1);
    Drive(Placed(0), c.speed);
    const float power = std::fabs(c.speed);
    EXPECT_FLOAT_EQ(dynamo->GetConnection(kPowerKind, 0)->m_fValue, power);
    EXPECT_FLOAT_EQ(Placed(2)->GetConnection(kPowerKind, 0)->m_fValue, power) << "the cable carries it";
    EXPECT_EQ(dynamo->m_nPowerMark, RODALevel::kWalkedMark);
    EXPECT_EQ(dynamo->m_bGoalReached, c.reports ? 1 : 0);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Table, DynamoTest,
                         ::testing::Values(DynamoCase{"Slow", 0.5f, false}, DynamoCase{"AtOne", 1.0f, false},
                                           DynamoCase{"AboveOne", 1.5f, true}, DynamoCase{"Backwards", -3.0f, true}),
                         [](const ::testing::TestParamInfo<DynamoCase>& info) { return std::string(info.param.name); });

class HammerTest : public BeltDriveTest {
protected:
    static constexpr float kNailStep = 0.025f;
    static constexpr float kNailDeepest = -0.17f;
    static constexpr float kDone = 2.0f;
    static constexpr int kMaxCalls = 3000;

    void PlaceHammer(float reach) {
        Place(PlacedAt(kDriverName, -2.0f, 1.0f, {Valf(1.0f)}) + PlacedAt(kHammerName, 1.0f, 0.0f, {"GOAL 1"}));
        Belt(Placed(0), Placed(1));
        Controller().m_fHammerReach = reach;
        Run();
    }
    M3DOMObject* Arm() const { return Placed(1)->GetChild(0); }
    M3DOMObject* Nail() const { return Placed(1)->GetChild(1); }
};

// Driven fast, the hammer lifts, falls and strikes until the nail is in: 0.025 deeper per hit,
// never deeper than -0.17, its sound at every hit, the last included, its goal at the last.
TEST_F(HammerTest, DrivesTheNailInStepByStepWithASoundAtEveryHit) {
    PlaceHammer(std::hypot(kArmReach, kArmDrop));
    const int sounds = VoicesOf("SOUND_FX_HAMMER");
    ASSERT_GE(sounds, 0) << "the game has the sound";
    // Looping, no hit's sound ends before the next however slowly the frames run (under a
    // sanitizer on a busy machine they took longer than the short tone), so each hit takes a
    // voice of its own and the voices count the hits.
    m_game->m_pSoundHandler->Find("SOUND_FX_HAMMER")->m_bLoop = 1;
    int hits = 0;
    float depth = Nail()->m_vPosRel.y;
    ASSERT_EQ(depth, 0.0f);
    for (int call = 0; call < kMaxCalls && Arm()->m_fValF != kDone; ++call) {
        CPhysicsBody* body = Nail()->m_pBody;
        Drive(Placed(0), 20.0f);
        if (Nail()->m_vPosRel.y == depth)
            continue;
        ++hits;
        SCOPED_TRACE(hits);
        const float expected = std::fmax(depth - kNailStep, kNailDeepest);
        EXPECT_FLOAT_EQ(Nail()->m_vPosRel.y, expected);
        depth = Nail()->m_vPosRel.y;
        EXPECT_EQ(VoicesOf("SOUND_FX_HAMMER"), sounds + hits);
        EXPECT_NE(Nail()->m_pBody, body) << "the nail has a new body";
        ASSERT_NE(Nail()->m_pBody, nullptr);
        EXPECT_NEAR(BodyPosition(Nail()->m_pBody).y, Nail()->GetO(0)->m_vPos.y, 1e-5f) << "where the nail is now";
        EXPECT_EQ(Placed(1)->m_bGoalReached, depth == kNailDeepest ? 1 : 0);
    }
    EXPECT_EQ(Arm()->m_fValF, kDone);
    EXPECT_EQ(hits, 7);
    EXPECT_FLOAT_EQ(depth, kNailDeepest);
    // Done: more turning strikes no more.
    const float angle = Arm()->m_vRot.z;
    for (int call = 0; call < 100; ++call)
        Drive(Placed(0), 20.0f);
    EXPECT_EQ(Arm()->m_vRot.z, angle);
    EXPECT_EQ(VoicesOf("SOUND_FX_HAMMER"), sounds + hits);
    StopRun();
}

class HammerReachTest : public HammerTest, public ::testing::WithParamInterface<float> {};

// A reach never measured, or one shorter than the fall below the nail, leaves the arm and the
// nail's body finite.
TEST_P(HammerReachTest, LeavesNoNaNInTheArmOrTheBodies) {
    PlaceHammer(GetParam());
    int calls = 0;
    while (Nail()->m_vPosRel.y == 0.0f && calls < kMaxCalls) {
        Drive(Placed(0), 20.0f);
        ++calls;
    }
    EXPECT_LT(Nail()->m_vPosRel.y, 0.0f) << "it struck";
    EXPECT_TRUE(IsFinite(Arm()->m_vRot));
    Steps(5);
    EXPECT_TRUE(IsFinite(Arm()->m_vRot));
    for (CPhysicsBody* body : LevelBodies())
        EXPECT_TRUE(IsFinite(BodyPosition(body)));
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Reaches, HammerReachTest, ::testing::Values(0.0f, 0.01f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == 0.0f ? std::string("NeverMeasured") : std::string("TooShort");
                         });

// Two meshing belt gears, the first driven by a belt: the second turns at minus half its
// speed, and each carries a tenth of its speed on its surface.
TEST_F(BeltDriveTest, TwoMeshingGearsTurnTheOtherWayByTheirTeeth) {
    Place(PlacedAt(kDriverName, -2.0f, 1.0f, {Valf(0.2f)}) + PlacedAt(kGearName, 0.0f, 1.0f, {"VALN 10"}) +
          PlacedAt(kGearName, kGearSpacing, 1.0f, {"VALN 20"}));
    Belt(Placed(0), Placed(1));
    Run();
    ASSERT_NE(Placed(1)->GetConnection(kGearKind, 1)->m_pPartner, nullptr) << "they mesh";
    Drive(Placed(0), 3.0f);
    EXPECT_FLOAT_EQ(Placed(1)->m_vAngularVelocity.z, 3.0f);
    EXPECT_FLOAT_EQ(Placed(2)->m_vAngularVelocity.z, -1.5f);
    EXPECT_FLOAT_EQ(Placed(1)->m_pBody->m_fConveyorSpeed, 0.3f);
    EXPECT_FLOAT_EQ(Placed(2)->m_pBody->m_fConveyorSpeed, -0.15f);
    StopRun();
}

// A loop of three meshing gears, one of which drives a falling hammer: the hammer places the
// whole scene, which clears the frame marks but not the walk's; the walk ends, each gear
// entered once and the hammer driven once.
TEST_F(BeltDriveTest, AGearLoopDrivingAFallingHammerEndsWithEachGearEnteredOnce) {
    Place(PlacedAt(kGearName, 0.0f, 1.0f, {"VALN 10"}) + PlacedAt(kGearName, kGearSpacing, 1.0f, {"VALN 20"}) +
          PlacedAt(kGearName, 2.0f * kGearSpacing, 1.0f, {"VALN 40"}) + PlacedAt(kHammerName, 1.0f, -1.5f));
    Belt(Placed(2), Placed(3));
    Run();
    M3DOMObject* gears[] = {Placed(0), Placed(1), Placed(2)};
    ConnectionPoint* last = gears[2]->GetConnection(kGearKind, 1);
    ConnectionPoint* first = gears[0]->GetConnection(kGearKind, 0);
    last->m_pPartner = first;
    first->m_pPartner = last;
    M3DOMObject* arm = Placed(3)->GetChild(0);
    // Falling from high above its nail: one step strikes nothing.
    arm->m_fValF = 1.0f;
    arm->m_vRot.z = 1.0f;
    const float angle = arm->m_vRot.z;
    gears[0]->m_vAngularVelocity.z = 2.0f;

    Level().PropagateGearSpeed(gears[0], nullptr);

    // The walk's own order: the first's left teeth turn the third at -10/40 x 2, the third the
    // second at -40/20 x -0.5, the second the first at -20/10 x 1, which ends there; then the
    // first's right teeth turn the second again at -10/20 x -2.
    const float speeds[] = {-2.0f, 1.0f, -0.5f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(gears[i]->m_vAngularVelocity.z, speeds[i]);
        EXPECT_EQ(gears[i]->m_nPowerMark, RODALevel::kWalkedMark);
    }
    EXPECT_NEAR(arm->m_vRot.z, angle - 2.0f * std::numbers::pi_v<float> * kStep, 1e-5f) << "one fall step";
    StopRun();
}

struct ConveyorCase {
    const char* name;
    float speed;
    bool reports;

    friend void PrintTo(const ConveyorCase& c, std::ostream* out) { *out << c.name; }
};

class ConveyorTest : public BeltDriveTest, public ::testing::WithParamInterface<ConveyorCase> {};

// The second roller takes the first's speed; the band carries the crate along; above 0.5 the
// conveyor reports its goal.
TEST_P(ConveyorTest, CarriesTheCrateAndReportsAboveHalf) {
    const ConveyorCase& c = GetParam();
    Place(PlacedAt(kDriverName, -3.0f, 2.0f, {Valf(1.0f)}) + PlacedAt(kConveyorName, 0.0f, 0.0f, {"GOAL 1"}) +
          PlacedAt(kCrateName, 0.0f, 0.21f));
    Belt(Placed(0), Placed(1));
    Run();
    M3DOMObject* conveyor = Placed(1);
    Steps(20);
    const float start = Placed(2)->m_vPos.x;
    Drive(Placed(0), c.speed);
    const M3DOMObject* first = conveyor->GetChild(0);
    const M3DOMObject* second = conveyor->GetChild(1);
    EXPECT_FLOAT_EQ(first->m_vAngularVelocity.z, c.speed);
    EXPECT_FLOAT_EQ(second->m_vAngularVelocity.z, c.speed);
    EXPECT_FLOAT_EQ(conveyor->m_pBody->m_fConveyorSpeed, c.speed * 0.1f);
    EXPECT_FLOAT_EQ(first->m_pBody->m_fConveyorSpeed, c.speed);
    EXPECT_FLOAT_EQ(second->m_pBody->m_fConveyorSpeed, c.speed);
    EXPECT_EQ(conveyor->m_bGoalReached, c.reports ? 1 : 0);
    Steps(100);
    EXPECT_GT(std::fabs(Placed(2)->m_vPos.x - start), 0.05f * std::fabs(c.speed)) << "the crate travelled";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Table, ConveyorTest, ::testing::Values(ConveyorCase{"Slow", 0.4f, false}, ConveyorCase{"Fast", 3.0f, true},
                                          ConveyorCase{"Backwards", -3.0f, true}),
                         [](const ::testing::TestParamInfo<ConveyorCase>& info) { return std::string(info.param.name); });

struct WheelCase {
    const char* name;
    const char* partner;
    float handedBack;

    friend void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }
};

class WheelCaseTest : public BeltDriveTest, public ::testing::WithParamInterface<WheelCase> {};

// A wheel turned on its hinge by 0.2 takes that as its speed and drives its partner; a wheel of
// the first kind at the other end takes 1 % of it back.
TEST_P(WheelCaseTest, AWheelTurnedOnItsHingeDrivesItsPartner) {
    const WheelCase& c = GetParam();
    Place(PlacedAt(kWheelName, -1.0f, 1.0f) + PlacedAt(c.partner, 1.0f, 1.0f));
    Belt(Placed(0), Placed(1));
    Level().m_nGravity = CExperimentBody::kGravityNone;
    Run();
    M3DOMObject* wheel = Placed(0);
    ASSERT_NE(wheel->m_pHinge, nullptr);
    ASSERT_NE(wheel->m_pBody, nullptr);
    constexpr double kTurn = 0.2;
    const dQuaternion turned = {std::cos(kTurn / 2), 0.0, 0.0, std::sin(kTurn / 2)};
    dBodySetQuaternion(wheel->m_pBody->m_Body, turned);

    Level().UpdateElements();

    const float speed = static_cast<float>(kTurn) * c.handedBack;
    EXPECT_NEAR(wheel->m_vAngularVelocity.z, speed, 1e-5f);
    EXPECT_NEAR(Placed(1)->m_vAngularVelocity.z, speed, 1e-5f) << "same radius, same speed";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Table, WheelCaseTest,
                         ::testing::Values(WheelCase{"ToAPulley", kPulleyName, 1.0f},
                                           WheelCase{"ToAFirstKindWheel", kFirstKindWheelName, 0.99f}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// A wheel standing on its hinge, or marked by a walk this pass, drives nothing.
TEST_F(BeltDriveTest, AStandingWheelDrivesNothing) {
    Place(PlacedAt(kWheelName, -1.0f, 1.0f) + PlacedAt(kPulleyName, 1.0f, 1.0f));
    Belt(Placed(0), Placed(1));
    Level().m_nGravity = CExperimentBody::kGravityNone;
    Run();
    Placed(1)->m_vAngularVelocity.z = 0.5f;
    Level().UpdateElements();
    EXPECT_EQ(Placed(1)->m_vAngularVelocity.z, 0.5f);
    StopRun();
}

}  // namespace

}  // namespace belt_drive_test
