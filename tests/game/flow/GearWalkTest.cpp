// The gear walk on gears the model tool makes: the speed handed through meshing teeth by their
// ratio and turned about, a tenth of it on the driven gear's body, each gear walked once around
// a loop, and a driven gear without teeth standing still in a world that ODE then steps.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/game/flow/WalkFixture.h"
#include "tests/support/TestElements.h"

namespace gear_walk_test {

namespace {

using namespace walk_parts;

constexpr float kDriverSpeed = 2.0f;
constexpr int kLeft = 0;   // "Gear01"
constexpr int kRight = 1;  // "Gear02"

struct GearCase {
    const char* name;
    // The gears from left to right; the first drives.
    std::vector<int> teeth;
    // The last gear's right teeth meet the first's left ones, partnered by hand; the others
    // mesh where they stand.
    bool loop;
    // Every gear's speed after the walk, the driver's too.
    std::vector<float> speeds;

    friend void PrintTo(const GearCase& c, std::ostream* out) { *out << c.name; }
};

class GearWalkTest : public WalkTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(GearWalkTest, HandsTheSpeedThroughTheTeeth) {
    const GearCase& c = GetParam();
    std::vector<M3DOMObject*> gears;
    for (size_t i = 0; i < c.teeth.size(); ++i)
        gears.push_back(Gear(c.teeth[i], static_cast<float>(i) * kGearSpacing));
    ASSERT_EQ(SnapPlaced(), 2 * static_cast<int>(gears.size() - 1));
    if (c.loop)
        Join(GearPoint(gears.back(), kRight), GearPoint(gears.front(), kLeft));
    ClearMarks();
    gears[0]->m_vAngularVelocity.z = kDriverSpeed;

    Level().PropagateGearSpeed(gears[0], nullptr);

    for (size_t i = 0; i < gears.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(gears[i]->m_vAngularVelocity.z, c.speeds[i]);
        EXPECT_EQ(gears[i]->m_nPowerMark, RODALevel::kWalkedMark);
        // The driver's body is left alone unless a loop drives it back.
        const float conveyor = i > 0 || c.loop ? c.speeds[i] * 0.1f : 0.0f;
        EXPECT_FLOAT_EQ(gears[i]->m_pBody->m_fConveyorSpeed, conveyor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearWalkTest,
    ::testing::Values(
        // Twice the teeth turn half as fast, the other way.
        GearCase{"TenDriveTwenty", {10, 20}, false, {2.0f, -1.0f}},
        GearCase{"TwentyDriveTen", {20, 10}, false, {2.0f, -4.0f}},
        GearCase{"ChainTurnsBack", {10, 20, 10}, false, {2.0f, -1.0f, 2.0f}},
        // The first gear's left teeth go first: 2 turns the third at -10/40 x 2, the third the
        // second at -40/20 x -0.5, the second the first at -20/10 x 1, which ends there, marked;
        // then the first's right teeth turn the second again at -10/20 x -2.
        GearCase{"LoopWalkedOnce", {10, 20, 40}, true, {-2.0f, 1.0f, -0.5f}},
        // No teeth: it stands, and so does what it drives.
        GearCase{"WithoutTeethStands", {10, 0, 20}, false, {2.0f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<GearCase>& info) { return info.param.name; });

// The point the drive came in through is not driven back.
TEST_F(WalkTest, AGearWalkedFromAPointLeavesThatPartnerAlone) {
    M3DOMObject* driver = Gear(10, 0.0f);
    M3DOMObject* driven = Gear(20, kGearSpacing);
    ASSERT_EQ(SnapPlaced(), 2);
    ClearMarks();
    driver->m_vAngularVelocity.z = kDriverSpeed;
    driven->m_vAngularVelocity.z = 5.0f;

    Level().PropagateGearSpeed(driven, GearPoint(driver, kRight));

    EXPECT_FLOAT_EQ(driver->m_vAngularVelocity.z, kDriverSpeed);
    EXPECT_EQ(driver->m_nPowerMark, 0);
    EXPECT_EQ(driven->m_nPowerMark, RODALevel::kWalkedMark);
}

// A ball rests on the toothless gear: the world stays finite however long it runs.
TEST_F(WalkTest, ADrivenGearWithoutTeethLeavesTheWorldFinite) {
    M3DOMObject* driver = Gear(10, 0.0f);
    M3DOMObject* toothless = Gear(0, kGearSpacing);
    ASSERT_EQ(SnapPlaced(), 2);
    M3DOMObject* ball = Tree()->CreateMO("ball");
    ball->m_vPos = CVector3(kGearSpacing, kGearRadius + test_elements::kBallRadius, 0.0f);
    M3DOMTree::Reparent(Level().m_pElements, ball);
    C3DObject* shape = ball->AddO(test_elements::kBallModel, CVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(shape, nullptr);
    shape->m_fValue = 1.5f;  // a dynamic body
    PlaceScene();
    Level().CreatePhysics(ball, 1);
    ASSERT_NE(ball->m_pBody, nullptr);
    ClearMarks();
    driver->m_vAngularVelocity.z = kDriverSpeed;

    Level().PropagateGearSpeed(driver, nullptr);
    RunSubSteps(m_game.get(), 10);
    for (int i = 0; i < 20; ++i)
        PhysicsWorld().Step(0.005);

    EXPECT_EQ(toothless->m_vAngularVelocity.z, 0.0f);
    EXPECT_EQ(toothless->m_pBody->m_fConveyorSpeed, 0.0f);
    EXPECT_TRUE(std::isfinite(toothless->m_vRot.z));
    for (CPhysicsBody* body : Bodies()) {
        const CVector3 p = BodyPosition(body);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

}  // namespace

}  // namespace gear_walk_test
