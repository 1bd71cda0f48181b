// The shipped wind elements in their scenes on the default data set: a struck bellows blowing out
// a candle and turning a windmill; a vacuum blower's wind turning a windmill that drives a wheel
// by belt; a vacuum blower pushing a ball; a wind vane between two blowers; an airship switched on
// by a falling ball, rising and steering. Each reaches its outcome and runs twice from the same
// start to the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Vector3.h"
#include "game/flow/ElementEffects.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODALevel.h"
#include "game/machines/AttachedEffectList.h"
#include "game/machines/ElementEffectPair.h"
#include "game/machines/ForceCone.h"
#include "game/machines/ParticleEffect.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace wind_scene_test {

namespace {

constexpr int kPowerKind = 254;
constexpr int kBeltKind = 255;
constexpr float kBlowing = 1.0f;
constexpr float kSpent = 2.0f;
constexpr float kOn = 1.0f;
constexpr float kPropellerSpin = 30.0f;

class WindSceneTest : public TemplateSceneTest {
protected:
    static void HoldPower(const M3DOMObject* element, float power) {
        ConnectionPoint* point = element->GetConnection(kPowerKind, 0);
        ASSERT_NE(point, nullptr);
        point->m_fValue = power;
    }
    static const ConnectionPoint* Wind(const M3DOMObject* element, int n = 0) {
        return element->GetConnection(kWindPointKind, n);
    }
    // The strength of the blower's n-th cone at point.
    static float StrengthAt(const M3DOMObject* blower, int n, const CVector3& point) {
        const CElementEffectPair* pair = EffectPairAt(Wind(blower, n));
        float strength = 0.0f;
        if (pair && pair->m_pCone)
            pair->m_pCone->InfluenceBody(&point, &strength, nullptr);
        return strength;
    }
};

// The weight presses the lever: the bellows blows for a fifth of a second, the candle ahead goes
// out in the gust and the windmill beyond turns against the wind's sense.
TEST_F(WindSceneTest, AStruckBellowsBlowsOutACandleAndTurnsAWindmill) {
    const M3DOMObject* bellows = StartScene("wind_bellows_candle");
    const M3DOMObject* candle = Placed(2);
    const M3DOMObject* mill = Placed(3);
    ASSERT_EQ(candle->m_fValF, kOn);
    StepUntil([&] { return bellows->m_fValF != 0.0f; }, 100);
    ASSERT_EQ(bellows->m_fValF, kBlowing) << "the weight struck the lever";
    EXPECT_EQ(bellows->m_bGoalReached, 1);
    EXPECT_GT(StrengthAt(bellows, 0, Wind(mill)->m_vWorldPos), 0.0f) << "the windmill stands in the gust";
    StepUntil([&] { return bellows->m_fValF == kSpent; }, 30);
    EXPECT_EQ(bellows->m_fValF, kSpent) << "blown out within 0.3 s";
    EXPECT_EQ(candle->m_fValF, 0.0f) << "the candle is out";
    EXPECT_EQ(candle->m_bGoalReached, 1);
    const M3DOMObject* wings = mill->FindByName("tmo_windmill_wings", 0);
    ASSERT_NE(wings, nullptr);
    EXPECT_LT(wings->m_vAngularVelocity.x, 0.0f) << "a wind along +x turns the wings backwards about x";
    EXPECT_EQ(mill->FindByName("tmo_windmill_wheel", 0)->m_vAngularVelocity.z, -wings->m_vAngularVelocity.x);
    EXPECT_GT(bellows->GetO(0)->m_fFrameBlend, 0.9f) << "the bag pressed nearly flat";
    StopRun();
}

// Held at power 10, the blower spins the windmill, whose wheel drives the belt wheel.
TEST_F(WindSceneTest, AWindmillInTheWindDrivesAWheelByBelt) {
    const M3DOMObject* blower = StartScene("wind_windmill_belt");
    const M3DOMObject* mill = Placed(1);
    const ConnectionPoint* belt = mill->GetConnection(kBeltKind, 0);
    ASSERT_NE(belt, nullptr);
    ASSERT_NE(belt->m_pPartner, nullptr) << "the belt is laid";
    const M3DOMObject* wings = mill->FindByName("tmo_windmill_wings", 0);
    ASSERT_GT(StrengthAt(blower, 0, Wind(mill)->m_vWorldPos), 0.0f) << "the windmill stands in the wind";
    StepUntil([&] { return mill->m_bGoalReached != 0; }, 300, [&] {
        HoldPower(blower, 10.0f);
        Steps(1);
    });
    EXPECT_EQ(mill->m_bGoalReached, 1) << "its wings turned faster than 0.3";
    EXPECT_NE(wings->m_vAngularVelocity.x, 0.0f);
    const M3DOMObject* wheel = Placed(2);
    ASSERT_EQ(wheel->GetConnection(kBeltKind, 0), belt->m_pPartner);
    EXPECT_NE(wheel->m_vAngularVelocity.z, 0.0f) << "the belt turns the wheel";
    StopRun();
}

// Held at power 10, the blower blows the beach ball along the plank, away from its nozzle.
TEST_F(WindSceneTest, AVacuumBlowerPushesABall) {
    const M3DOMObject* blower = StartScene("wind_vacuum_ball");
    const M3DOMObject* ball = Placed(2);
    ASSERT_NE(ball->m_pBody, nullptr);
    const float startX = BodyPosition(ball->m_pBody).x;
    ASSERT_GT(StrengthAt(blower, 0, BodyPosition(ball->m_pBody)), 0.0f) << "the ball lies in the wind";
    for (int i = 0; i < 100; ++i) {
        HoldPower(blower, 10.0f);
        Steps(1);
    }
    EXPECT_GT(BodyPosition(ball->m_pBody).x, startX + 0.1f) << "blown to the right";
    EXPECT_EQ(blower->m_bGoalReached, 1);
    StopRun();
}

// The left blower at 10 blowing at the vane outweighs the right one at 2 drawing from its side:
// the summed wind is positive and the flag flies with it; its crank turned forwards raises the
// flag, and, up in a wind of at least 2.0 while off, the vane reports its goal. The right one at
// 10 and the left at 2 turn the sum round.
struct VanePowers {
    const char* name;
    float left;
    float right;
    float sense;  // of the summed wind
    friend void PrintTo(const VanePowers& c, std::ostream* out) { *out << c.name; }
};

class WindVaneSceneTest : public WindSceneTest, public ::testing::WithParamInterface<VanePowers> {};

TEST_P(WindVaneSceneTest, AWindVaneBetweenTwoBlowersFliesTheSummedWind) {
    const VanePowers powers = GetParam();
    const M3DOMObject* vane = StartScene("wind_vane_blowers");
    const M3DOMObject* left = Placed(1);
    const M3DOMObject* right = Placed(2);
    M3DOMObject* crank = vane->GetChild(1);
    ASSERT_NE(crank, nullptr);
    const CVector3 at = Wind(vane)->m_vWorldPos;
    ASSERT_GT(StrengthAt(left, 0, at), 0.0f);
    ASSERT_GT(StrengthAt(right, 1, at), 0.0f);
    ASSERT_EQ(StrengthAt(left, 1, at), 0.0f) << "the left one draws from its far side";
    ASSERT_EQ(StrengthAt(right, 0, at), 0.0f) << "the right one blows out on its far side";
    const M3DOMObject* follower = vane->GetChild(0)->GetChild(0)->GetChild(0);
    StepUntil([&] { return vane->m_bGoalReached != 0; }, 1000, [&] {
        HoldPower(left, powers.left);
        HoldPower(right, powers.right);
        crank->m_vAngularVelocity.z = 4.0f;
        Steps(1);
    });
    EXPECT_EQ(follower->m_vPosRel.y, 0.38f) << "the flag raised";
    EXPECT_EQ(vane->m_bGoalReached, 1);
    // The sum the vane read: the left blower's wind counted against x, as the vane lies right of
    // its point, the right one's as it is.
    const float sum =
        (-StrengthAt(left, 0, at) * Wind(left)->m_fValue + StrengthAt(right, 1, at) * Wind(right, 1)->m_fValue) * 0.5f;
    const CAttachedEffectRecord* cloth = ClothAt(vane->FindTag("Flag"));
    ASSERT_NE(cloth, nullptr);
    EXPECT_GT(cloth->pEffect->m_vWind.x * powers.sense, 2.0f * 2000.0f);
    EXPECT_NEAR(cloth->pEffect->m_vWind.x, sum * 2000.0f, std::fabs(sum) * 2000.0f * 0.05f);
    StopRun();
}

INSTANTIATE_TEST_SUITE_P(Powers, WindVaneSceneTest,
                         ::testing::Values(VanePowers{"LeftStronger", 10.0f, 2.0f, 1.0f},
                                           VanePowers{"RightStronger", 2.0f, 10.0f, -1.0f}));

// The ball falls onto the envelope and switches the airship on: its propeller turns, and pushed
// against the wash of its gondola turned down and right, it rises and flies to the left.
TEST_F(WindSceneTest, AnAirshipSwitchedOnByABallRisesAndSteers) {
    const M3DOMObject* airship = StartScene("wind_airship");
    ASSERT_NE(airship->m_pBody, nullptr);
    const CVector3 start = BodyPosition(airship->m_pBody);
    StepUntil([&] { return airship->m_fValF != 0.0f; }, 100);
    ASSERT_EQ(airship->m_fValF, kOn) << "the ball switched it on";
    EXPECT_EQ(airship->m_bGoalReached, 1);
    EXPECT_EQ(airship->GetChild(0)->m_vAngularVelocity.x, kPropellerSpin);
    EXPECT_GT(airship->m_vSteering.x, 0.0f);
    EXPECT_LT(airship->m_vSteering.y, 0.0f);
    Steps(500);
    const CVector3 end = BodyPosition(airship->m_pBody);
    EXPECT_GT(end.y, start.y + 0.2f) << "it rises";
    EXPECT_LT(end.x, start.x - 0.2f) << "it flies left";
    StopRun();
}

struct RepeatCase {
    const char* scene;
    int steps;
    float power;  // held on every placed element with a power point
    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.scene; }
};

class WindSceneRepeatTest : public WindSceneTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(WindSceneRepeatTest, RunsToTheSameBitsTwice) {
    const RepeatCase c = GetParam();
    ExpectSameBitsTwice(c.scene, c.steps, [&] {
        for (int i = 0; const M3DOMObject* element = Placed(i); ++i) {
            if (element->m_nTypeID == element_type::kVacuumBlower)
                HoldPower(element, c.power);
        }
        Steps(1);
    });
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindSceneRepeatTest,
                         ::testing::Values(RepeatCase{"wind_bellows_candle", 150, 0.0f},
                                           RepeatCase{"wind_windmill_belt", 200, 10.0f},
                                           RepeatCase{"wind_vacuum_ball", 200, 10.0f},
                                           RepeatCase{"wind_vane_blowers", 200, 6.0f},
                                           RepeatCase{"wind_airship", 300, 0.0f}));

}  // namespace

}  // namespace wind_scene_test
