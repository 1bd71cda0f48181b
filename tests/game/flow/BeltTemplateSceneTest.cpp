// The default data set's belt-driven elements in their scenes, each lab text under
// tests/data/machines/ restored and run on the machine scene with the real set-up: a belt wheel
// turned by a weight on the arm to its rim drives, by a belt made from the scene's link, a
// second wheel, a conveyor with a crate, a hammer over its nail, a dynamo and two meshing gears.
// Each scene runs to its outcome, and twice from the same start to the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/TemplateScene.h"

namespace belt_template_scene_test {

namespace {

// Every scene reaches its outcome within this many steps of 0.01 s.
constexpr int kMostSteps = 3000;

// The scene's index of the weighted wheel that drives, and of the element it drives.
constexpr int kDrivingWheel = 0;
constexpr int kDriven = 2;

class BeltTemplateSceneTest : public TemplateSceneTest {
protected:
    int StepUntil(const std::function<bool()>& done) { return TemplateSceneTest::StepUntil(done, kMostSteps); }
    // The weighted wheel's belt leads to the driven element's belt point.
    void ExpectBelted() const {
        const ConnectionPoint* wheel = Placed(kDrivingWheel)->GetConnection(kBeltKind, 0);
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(wheel->m_pPartner, nullptr) << "the scene's link made the belt";
        EXPECT_EQ(wheel->m_pPartner, Placed(kDriven)->GetConnection(kBeltKind, 0));
    }

    static constexpr int kBeltKind = 255;
};

TEST_F(BeltTemplateSceneTest, TheWeightedWheelTurnsTheSecondWheelByItsBelt) {
    LoadScene("belt_wheels");
    StartRun();
    ExpectBelted();
    const M3DOMObject* second = Placed(kDriven);
    ASSERT_NE(second->m_pHinge, nullptr);
    const int steps = StepUntil([&] { return std::fabs(CPhysicsWorld::GetHingeAngle(second->m_pHinge)) > 0.5f; });
    EXPECT_LT(steps, kMostSteps) << "the second wheel turned half a radian";
    EXPECT_GT(std::fabs(Placed(kDrivingWheel)->m_vAngularVelocity.z), 0.001f) << "the first wheel turns";
    StopRun();
}

TEST_F(BeltTemplateSceneTest, TheConveyorCarriesTheCrateAndReportsItsGoal) {
    LoadScene("belt_conveyor");
    StartRun();
    ExpectBelted();
    const M3DOMObject* conveyor = Placed(kDriven);
    const M3DOMObject* crate = Placed(3);
    Steps(1);
    const float start = crate->m_vPos.x;
    const int steps = StepUntil([&] { return std::fabs(crate->m_vPos.x - start) > 0.2f; });
    EXPECT_LT(steps, kMostSteps) << "the crate travelled along the band";
    EXPECT_EQ(conveyor->m_bGoalReached, 1);
    EXPECT_GT(crate->m_vPos.y, conveyor->m_vPos.y) << "on the band";
    StopRun();
}

TEST_F(BeltTemplateSceneTest, TheHammerDrivesItsNailInToItsGoal) {
    LoadScene("belt_hammer");
    StartRun();
    ExpectBelted();
    const M3DOMObject* hammer = Placed(kDriven);
    const M3DOMObject* nail = hammer->GetChild(1);
    ASSERT_NE(nail, nullptr);
    const int steps = StepUntil([&] { return hammer->m_bGoalReached != 0; });
    EXPECT_LT(steps, kMostSteps) << "the nail went in";
    EXPECT_FLOAT_EQ(nail->m_vPosRel.y, -0.17f);
    EXPECT_EQ(hammer->GetChild(0)->m_fValF, 2.0f) << "the hammer is done";
    StopRun();
}

TEST_F(BeltTemplateSceneTest, TheDynamoReportsItsGoal) {
    LoadScene("belt_dynamo");
    StartRun();
    ExpectBelted();
    const M3DOMObject* dynamo = Placed(kDriven);
    const int steps = StepUntil([&] { return dynamo->m_bGoalReached != 0; });
    EXPECT_LT(steps, kMostSteps) << "the dynamo turned fast enough";
    StopRun();
}

TEST_F(BeltTemplateSceneTest, TheMeshingGearsTurnInOppositeSenses) {
    LoadScene("belt_gears");
    StartRun();
    ExpectBelted();
    const M3DOMObject* small = Placed(kDriven);
    const M3DOMObject* large = Placed(3);
    const int steps = StepUntil([&] { return std::fabs(small->m_vAngularVelocity.z) > 0.1f; });
    EXPECT_LT(steps, kMostSteps) << "the belt turned the small gear";
    EXPECT_FLOAT_EQ(large->m_vAngularVelocity.z, -0.5f * small->m_vAngularVelocity.z) << "ten teeth drive twenty";
    StopRun();
}

class BeltSceneRepeatTest : public BeltTemplateSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BeltSceneRepeatTest, RunsTwiceFromTheSameStartToTheSameBits) {
    constexpr int kRepeatSteps = 400;
    ExpectSameBitsTwice(GetParam(), kRepeatSteps);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BeltSceneRepeatTest,
                         ::testing::Values("belt_wheels", "belt_conveyor", "belt_hammer", "belt_dynamo", "belt_gears"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

}  // namespace belt_template_scene_test
