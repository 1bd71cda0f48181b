// The motors and powered mechanisms in a run, on the machine scene with real ODE and the null
// sound output: the gravity tube's gravity, lamp and flash by its power and preset, a ball
// falling under it, the toaster browning and popping its toast, the powered flap's hinge motor,
// the motor's goal, hum and belt, and the gramophone's records and goal by its crank.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderHandler.h"
#include "engine/sound/ScriptSound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/MachineScene.h"
#include "tests/game/flow/PoweredCases.h"

namespace motor_cases_test {

namespace {

using namespace element_type;

constexpr int kBeltKind = 255;
constexpr float kEarth = -9.81f;
constexpr float kMoon = -1.7f;
constexpr float kNone = 0.0f;

constexpr float kStatic = 0.5f;
constexpr float kMoving = 1.5f;
constexpr float kNoBody = 3.0f;

constexpr char kTube[] = "tmo_motor_test_tube";
constexpr char kToaster[] = "tmo_motor_test_toaster";
constexpr char kToast[] = "tmo_power_toaster_toast";
constexpr char kDummy[] = "tmo_power_toaster_dummy";
constexpr char kFlap[] = "tmo_motor_test_flap";
constexpr char kMotor[] = "tmo_motor_test_motor";
constexpr char kRotor[] = "tmo_power_motor_rotor";
constexpr char kGramophone[] = "tmo_motor_test_gramophone";
constexpr char kSource[] = "tmo_motor_test_battery";

constexpr float kLeverStart = 0.5f;
constexpr float kRotorRadius = 0.1f;
constexpr float kCrankRadius = 0.2f;

class MotorCasesTest : public PoweredCasesTest {
protected:
    void SetUp() override {
        PoweredCasesTest::SetUp();
        const MachineObjectText box = MachineObject(kPowerBoxModel, kStatic);
        const MachineObjectText look = MachineObject(kMachineBlock, kNoBody, {"SHADER green"});
        const std::string radius = "VALF " + std::to_string(kRotorRadius);
        DefineElements(
            MachineElement(kTube, kGravityTube,
                           {box, look, look, MachineObject("BILLBOARD 0 0", kNoBody, {"VISIBLE 0"})}) +
            MachineElement(kToaster, element_type::kToaster,
                           {MachineObject(kMachineBlock, kNoBody, {"ROT xyz 0, 0, " + std::to_string(kLeverStart)}),
                            box},
                           MachinePart(kToast, 0.0f, 0.3f, {MachineObject(kMachineBlock, kMoving, {"SHADER green"})}) +
                               MachinePart(kDummy, 0.0f, 0.6f, {MachineObject(kMachineBlock, kStatic)})) +
            MachineElement(kFlap, kMotorFlap, {box},
                           MachinePart("tmo_motor_test_flap_part", 0.3f, 0.0f, {MachineObject(kMachineBlock, kMoving)})) +
            MachineElement(kSource, kPowerSource, {box}) +
            MachineElement(kMotor, element_type::kMotor, {box},
                           MachinePart(kRotor, 0.0f, 0.3f, {MachineObject(kMachineBlock, kNoBody)}, {radius})) +
            MachineElement(kGramophone, element_type::kGramophone, {MachineObject(kMachineBlock, kStatic)},
                           MachinePart("tmo_motor_test_arm", 0.0f, 0.3f, {look}) +
                               MachinePart("tmo_motor_test_crank", 0.3f, 0.0f, {look},
                                           {"VALF " + std::to_string(kCrankRadius)}) +
                               MachinePart("tmo_motor_test_disc", 0.0f, 0.2f, {look})));
    }
    // How many of the device's voices play.
    int Playing() const {
        CSoundDevice* device = m_game->m_pSoundHandler->m_pDevice;
        int playing = 0;
        for (int voice = 0; voice < 256; ++voice)
            playing += device->IsPlaying(voice);
        return playing;
    }
    bool VoicePlays(int voice) const { return voice >= 0 && m_game->m_pSoundHandler->m_pDevice->IsPlaying(voice); }
    double Now() const { return m_game->m_fSceneClock; }
    CShader* Shader(const char* name) const { return m_game->m_pShaderHandler->GetShader(name); }
};

// --- the gravity tube -----------------------------------------------------------------------

struct GravityCase {
    const char* name;
    const char* levelGravity;
    float valF;
    float power;
    float gravity;
    uint32_t preset;

    friend void PrintTo(const GravityCase& c, std::ostream* out) { *out << c.name; }
};

class GravityTubeTest : public MotorCasesTest, public ::testing::WithParamInterface<GravityCase> {};

// After a powered second, one frame at the case's power: the world's gravity and the current
// preset are the tube's above 3.0 and the level's own at 3.0, in that same frame.
TEST_P(GravityTubeTest, TheGravityIsTheTubesAboveThreeAndTheLevelsAtOrBelow) {
    const GravityCase c = GetParam();
    LoadPlaced("", c.levelGravity);
    M3DOMObject* tube = StartWith(kTube, {"VALF " + std::to_string(c.valF)});
    StepsAt(tube, 10.0f, 100);
    StepsAt(tube, c.power, 1);
    EXPECT_EQ(PhysicsWorld().m_fGravityY, c.gravity);
    EXPECT_EQ(Level().m_nGravityCurrent, c.preset);
    const bool on = c.power > 3.0f;
    EXPECT_EQ(tube->GetO(2)->m_pShader, Shader(on ? "power_gravity_tube_on" : "power_gravity_tube_off"));
    EXPECT_EQ(tube->m_dTimer != 0.0, on) << "a tube switched off clears its timer";
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(
    Presets, GravityTubeTest,
    ::testing::Values(GravityCase{"MoonAboveThree", "earth", 1.0f, 3.01f, kMoon, 1},
                      GravityCase{"MoonAtThreeIsOff", "earth", 1.0f, 3.0f, kEarth, 0},
                      GravityCase{"WholePartOnly", "earth", 1.9f, 10.0f, kMoon, 1},
                      GravityCase{"NoneOnAMoonLevel", "moon", 2.0f, 10.0f, kNone, 2},
                      GravityCase{"OffOnAMoonLevel", "moon", 2.0f, 0.0f, kMoon, 1},
                      GravityCase{"SevenIsEarth", "moon", 7.0f, 10.0f, kEarth, 0},
                      GravityCase{"BelowZeroIsEarth", "none", -1.0f, 10.0f, kEarth, 0}));

// The flash shows where it belongs, t x 20 wide and high up to and including half a second
// after the tube came on, hidden after; the tube's sound plays once; switched off and on, the
// flash starts again.
TEST_F(MotorCasesTest, TheFlashGrowsToTenInHalfASecondThenHides) {
    M3DOMObject* tube = StartWith(kTube, {"VALF 1"});
    const C3DObject* flash = tube->GetO(3);
    const size_t sounds = Voices("SOUND_FX_GRAVITATION");
    StepsAt(tube, 10.0f, 1);
    EXPECT_EQ(tube->m_bGoalReached, 1);
    ASSERT_NE(tube->m_dTimer, 0.0);
    EXPECT_EQ(flash->m_vPosRel.y, -0.2f);
    EXPECT_EQ(flash->m_vPosRel.z, -1.0f);
    float widest = 0.0f;
    int hidden = 0;
    for (int i = 0; i < 60; ++i) {
        StepsAt(tube, 10.0f, 1);
        const double t = Now() - tube->m_dTimer;
        if (t <= 0.5) {
            EXPECT_EQ(flash->m_bVisible, 1) << t;
            EXPECT_EQ(flash->m_fBillboardWidth, static_cast<float>(t) * 20.0f);
            EXPECT_EQ(flash->m_fBillboardHeight, flash->m_fBillboardWidth);
            widest = flash->m_fBillboardWidth;
        } else {
            EXPECT_EQ(flash->m_bVisible, 0) << t;
            ++hidden;
        }
    }
    EXPECT_NEAR(widest, 10.0f, 0.2f);
    EXPECT_GE(hidden, 9);
    EXPECT_EQ(Voices("SOUND_FX_GRAVITATION") - sounds, 1u) << "once";

    StepsAt(tube, 0.0f, 1);
    EXPECT_EQ(tube->m_dTimer, 0.0);
    StepsAt(tube, 10.0f, 2);
    EXPECT_EQ(flash->m_bVisible, 1) << "on again, the flash starts again";
    EXPECT_NEAR(flash->m_fBillboardWidth, 0.2f, 1e-3f);
    StopRun();
}

// Two tubes, one on and one off: the later in the list sets the gravity last, either way.
TEST_F(MotorCasesTest, OfTwoTubesTheLaterInTheListWins) {
    Place(PlacedAtWorld(kTube, 0.0f, 0.0f, {"VALF 1", kGoal}) + PlacedAtWorld(kTube, 1.0f, 0.0f, {"VALF 2"}));
    StartRun();
    for (int i = 0; i < 5; ++i) {
        Power(Placed(0))->m_fValue = 10.0f;
        Power(Placed(1))->m_fValue = 0.0f;
        Steps(1);
    }
    EXPECT_EQ(PhysicsWorld().m_fGravityY, kEarth);
    EXPECT_EQ(Placed(0)->m_bGoalReached, 1);
    Power(Placed(0))->m_fValue = 0.0f;
    Power(Placed(1))->m_fValue = 10.0f;
    Steps(1);
    EXPECT_EQ(PhysicsWorld().m_fGravityY, kNone);
    EXPECT_EQ(Level().m_nGravityCurrent, 2u);
    StopRun();
}

// --- the toaster ----------------------------------------------------------------------------

// At power 10 the lever runs down at 0.5 a second and the toast browns twice as fast, its look
// showing a tenth of it; at the lever's rest the toast pops once with its sound and rises
// through the dummy part above it.
TEST_F(MotorCasesTest, TheToastBrownsWithTheLeverAndPopsOnceThroughTheDummy) {
    M3DOMObject* toaster = StartWith(kToaster);
    const C3DObject* lever = toaster->GetO(0);
    M3DOMObject* toast = toaster->FindByName(kToast, 0);
    const M3DOMObject* dummy = toaster->FindByName(kDummy, 0);
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(toast->m_pBody, nullptr);
    const size_t sounds = Voices("SOUND_FX_TOASTER");
    StepsAt(toaster, 0.0f, 10);
    EXPECT_EQ(lever->m_vOwnRot.z, kLeverStart) << "unpowered, the lever stays";

    StepsAt(toaster, 10.0f, 50);
    EXPECT_NEAR(lever->m_vOwnRot.z, kLeverStart - 0.25f, 1e-4f);
    EXPECT_NEAR(toast->m_fValF, 0.5f, 2e-4f);
    const CShaderPass* pass = toast->GetO(0)->m_pShader->GetPass(0);
    EXPECT_NEAR(pass->m_Diffuse[3].Evaluate(0.0f), 0.05f, 1e-5f);
    EXPECT_EQ(toaster->m_nValN, 0);
    EXPECT_EQ(toaster->m_bGoalReached, 0);

    const float startY = toast->m_vPos.y;
    float highest = startY;
    for (int i = 0; i < 150; ++i) {
        StepsAt(toaster, 10.0f, 1);
        highest = std::max(highest, toast->m_vPos.y);
    }
    EXPECT_EQ(lever->m_vOwnRot.z, 0.0f);
    EXPECT_EQ(toaster->m_nValN, 1);
    EXPECT_EQ(toaster->m_bGoalReached, 1);
    EXPECT_EQ(toast->m_bRelative, 0);
    EXPECT_EQ(toast->m_bRotRel, 0);
    EXPECT_NEAR(toast->m_fValF, 1.0f, 0.02f);
    EXPECT_NEAR(toast->GetO(0)->m_pShader->GetPass(0)->m_Diffuse[3].Evaluate(0.0f), toast->m_fValF * 0.1f, 1e-6f);
    EXPECT_GT(highest, dummy->m_vPos.y + 0.2f) << "out through the dummy part";
    EXPECT_EQ(Voices("SOUND_FX_TOASTER") - sounds, 1u) << "one pop";
    StopRun();
}

// --- the powered flap -----------------------------------------------------------------------

struct FlapCase {
    const char* name;
    float lean;
    float power;
    float speed;

    friend void PrintTo(const FlapCase& c, std::ostream* out) { *out << c.name; }
};

class PoweredFlapTest : public MotorCasesTest, public ::testing::WithParamInterface<FlapCase> {};

// The hinge's motor as ODE holds it: force 0.5, power x 0.5 (power at most 10) back the way
// the part leans; unpowered, the motor stays as the set-up left it.
TEST_P(PoweredFlapTest, TheHingeMotorRunsAtHalfThePowerAgainstTheLean) {
    const FlapCase c = GetParam();
    M3DOMObject* flap = StartWith(kFlap);
    M3DOMObject* part = flap->GetChild(0);
    part->m_vRotRel.z = c.lean;
    ASSERT_NE(part->m_pHinge, nullptr);
    const dReal setUpForce = dJointGetHingeParam(part->m_pHinge, dParamFMax);
    StepsAt(flap, c.power, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(dJointGetHingeParam(part->m_pHinge, dParamVel)), c.speed);
    EXPECT_FLOAT_EQ(static_cast<float>(dJointGetHingeParam(part->m_pHinge, dParamFMax)),
                    c.power == 0.0f ? static_cast<float>(setUpForce) : 0.5f);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Leans, PoweredFlapTest,
                         ::testing::Values(FlapCase{"LeftUp", -0.3f, 4.0f, 2.0f},
                                           FlapCase{"FlatUp", 0.0f, 4.0f, 2.0f},
                                           FlapCase{"RightDown", 0.3f, 4.0f, -2.0f},
                                           FlapCase{"AtMostTen", -0.3f, 25.0f, 5.0f},
                                           FlapCase{"Unpowered", -0.3f, 0.0f, 0.0f}));

// --- the motor ------------------------------------------------------------------------------

struct MotorCase {
    const char* name;
    float power;
    bool goal;
    bool hums;
    int pitch;

    friend void PrintTo(const MotorCase& c, std::ostream* out) { *out << c.name; }
};

class MotorTest : public MotorCasesTest, public ::testing::WithParamInterface<MotorCase> {};

// The rotor turns at minus the power; the goal above 0.5, the hum above 1.0 at 100 + 3000 Hz per
// unit of speed up to 100000.
TEST_P(MotorTest, TheRotorTurnsAtMinusThePowerWithItsGoalAndPitch) {
    const MotorCase c = GetParam();
    M3DOMObject* motor = StartWith(kMotor);
    StepsAt(motor, c.power, 3);
    EXPECT_EQ(motor->FindByName(kRotor, 0)->m_vAngularVelocity.z, -c.power);
    EXPECT_EQ(motor->m_bGoalReached, c.goal ? 1 : 0);
    EXPECT_EQ(VoicePlays(motor->m_nSortKey), c.hums);
    if (c.hums) {
        EXPECT_EQ(Sound("SOUND_FX_MOTOR")->m_nFrequency, c.pitch);
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Speeds, MotorTest,
                         ::testing::Values(MotorCase{"Standing", 0.0f, false, false, 0},
                                           MotorCase{"AtHalf", 0.5f, false, false, 0},
                                           MotorCase{"AboveHalf", 0.51f, true, false, 0},
                                           MotorCase{"AtOne", 1.0f, true, false, 0},
                                           MotorCase{"Two", 2.0f, true, true, 6100},
                                           MotorCase{"Ten", 10.0f, true, true, 30100},
                                           MotorCase{"Reversed", -3.0f, true, true, 9100},
                                           MotorCase{"BelowTheHighest", 33.0f, true, true, 99100},
                                           MotorCase{"HighestPitch", 34.0f, true, true, 100000},
                                           MotorCase{"Beyond", 50.0f, true, true, 100000}));

// The hum is one loop on the motor's voice, started again on that voice when it has ended and
// given back when the power goes.
TEST_F(MotorCasesTest, TheHumLoopsOnOneVoiceAndStopsWithThePower) {
    M3DOMObject* motor = StartWith(kMotor);
    StepsAt(motor, 5.0f, 2);
    const int voice = motor->m_nSortKey;
    ASSERT_TRUE(VoicePlays(voice));
    const size_t voices = Voices("SOUND_FX_MOTOR");
    StepsAt(motor, 5.0f, 5);
    EXPECT_EQ(Voices("SOUND_FX_MOTOR"), voices) << "one loop, not one per step";
    m_game->m_pSoundHandler->m_pDevice->Stop(voice, 1);
    StepsAt(motor, 5.0f, 1);
    EXPECT_EQ(motor->m_nSortKey, voice);
    EXPECT_TRUE(VoicePlays(voice)) << "started again on its voice";
    StepsAt(motor, 0.0f, 1);
    EXPECT_EQ(motor->m_nSortKey, -1);
    EXPECT_FALSE(VoicePlays(voice));
    StopRun();
}

// A battery's cable feeds the motor, whose belt turns a gramophone's crank by the ratio of
// their radii; the motor clears the mark the battery's feed left before it.
TEST_F(MotorCasesTest, AFedMotorDrivesItsBeltToTheGramophonesCrank) {
    Place(PlacedAtWorld(kSource, -1.0f, 0.0f) + PlacedAtWorld(kMotor, 0.0f, 0.0f, {kGoal}) +
          PlacedAtWorld(kGramophone, 1.0f, 0.0f, {"VALN 1"}));
    StartRun();
    const M3DOMObject* source = Placed(0);
    M3DOMObject* motor = Placed(1);
    M3DOMObject* gramophone = Placed(2);
    Power(source)->m_pPartner = Power(motor);
    Power(motor)->m_pPartner = Power(source);
    ConnectionPoint* rotor = motor->FindByName(kRotor, 0)->GetConnection(kBeltKind, 0);
    ConnectionPoint* crank = gramophone->GetChild(1)->GetConnection(kBeltKind, 0);
    ASSERT_NE(rotor, nullptr);
    ASSERT_NE(crank, nullptr);
    rotor->m_pPartner = crank;
    crank->m_pPartner = rotor;
    Steps(3);
    EXPECT_EQ(Power(motor)->m_fValue, 10.0f);
    EXPECT_EQ(motor->m_bGoalReached, 1);
    const float expected = -10.0f * kRotorRadius / kCrankRadius;
    EXPECT_FLOAT_EQ(gramophone->GetChild(1)->m_vAngularVelocity.z, expected);
    EXPECT_FLOAT_EQ(gramophone->GetChild(2)->m_vAngularVelocity.y, expected);
    EXPECT_EQ(gramophone->GetChild(2)->m_nValN, 1) << "forward";
    EXPECT_EQ(source->m_nPowerMark, 0) << "the motor clears the marks";
    StopRun();
}

// --- the gramophone -------------------------------------------------------------------------

struct RecordCase {
    const char* name;
    int32_t started;
    float crank;
    int32_t disc;
    bool goal;
    int pitch;

    friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }
};

class GramophoneTest : public MotorCasesTest, public ::testing::WithParamInterface<RecordCase> {};

// The disc turns about y with the crank; set going, a crank faster than 1.0 plays forward
// (negative) or backward at 2500 Hz per unit of speed; -9.0 within 1.0 is the goal.
TEST_P(GramophoneTest, TheRecordPlaysByTheCranksSenseAndReportsAtMinusNine) {
    const RecordCase c = GetParam();
    M3DOMObject* gramophone = StartWith(kGramophone, {"VALN " + std::to_string(c.started)});
    M3DOMObject* crank = gramophone->GetChild(1);
    const M3DOMObject* disc = gramophone->GetChild(2);
    for (int i = 0; i < 3; ++i) {
        crank->m_vAngularVelocity.z = c.crank;
        Steps(1);
    }
    EXPECT_EQ(disc->m_vAngularVelocity.y, c.crank);
    EXPECT_EQ(disc->m_nValN, c.disc);
    EXPECT_EQ(gramophone->m_bGoalReached, c.goal ? 1 : 0);
    EXPECT_EQ(VoicePlays(gramophone->m_nSortKey), c.disc != 0);
    if (c.disc != 0) {
        const char* record = c.disc == 1 ? "SOUND_FX_GRAMOPHONE_FOWARD" : "SOUND_FX_GRAMOPHONE_BACKWARD";
        EXPECT_EQ(Sound(record)->m_nFrequency, c.pitch);
    }
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Cranks, GramophoneTest,
                         ::testing::Values(RecordCase{"NineBack", 1, -9.0f, 1, true, 22500},
                                           RecordCase{"EightBack", 1, -8.0f, 1, true, 20000},
                                           RecordCase{"TenBack", 1, -10.0f, 1, true, 25000},
                                           RecordCase{"JustOutside", 1, -7.9f, 1, false, 19750},
                                           RecordCase{"TooFast", 1, -10.5f, 1, false, 26250},
                                           RecordCase{"NineOn", 1, 9.0f, 2, false, 22500},
                                           RecordCase{"Highest", 1, -50.0f, 1, false, 100000},
                                           RecordCase{"AtOne", 1, -1.0f, 0, false, 0},
                                           RecordCase{"NotSetGoing", 0, -9.0f, 0, false, 0}));

// One voice: turned the other way, the playing record stops before the other starts; stopped,
// the voice is given back and the disc shows silence.
TEST_F(MotorCasesTest, TheGramophoneKeepsOneVoiceAcrossATurnTheOtherWay) {
    M3DOMObject* gramophone = StartWith(kGramophone, {"VALN 1"});
    M3DOMObject* crank = gramophone->GetChild(1);
    const M3DOMObject* disc = gramophone->GetChild(2);
    const int before = Playing();
    auto turn = [&](float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            crank->m_vAngularVelocity.z = speed;
            Steps(1);
        }
    };
    turn(-5.0f, 3);
    EXPECT_EQ(disc->m_nValN, 1);
    EXPECT_EQ(Playing() - before, 1);
    turn(5.0f, 3);
    EXPECT_EQ(disc->m_nValN, 2);
    EXPECT_EQ(Playing() - before, 1) << "the forward record stopped first";
    EXPECT_TRUE(VoicePlays(gramophone->m_nSortKey));
    turn(0.5f, 1);
    EXPECT_EQ(disc->m_nValN, 0);
    EXPECT_EQ(gramophone->m_nSortKey, -1);
    EXPECT_EQ(Playing(), before);
    StopRun();
}

}  // namespace

}  // namespace motor_cases_test
