// Taking a cone's force fields out of the world: the bodies it pushed are left alone, the
// other cones push on, and a cone the world does not know changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "game/machines/ForceCone.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "tests/game/machines/PhysicsFixtures.h"

namespace force_field_removal_test {

using namespace physics_test;

namespace {

// Without gravity, two balls far apart, each in front of its own blower pointing along x.
class ForceFieldRemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world.SetGravity(0.0f);
        for (int i = 0; i < 2; ++i) {
            const float y = 10.0f * static_cast<float>(i);
            const CMatrix inFront = At(1.0f, y);
            m_balls[i] = m_world.AddBody(m_ballModel.get(), nullptr, 0, &inFront, -1, 1);
            m_cones[i].SetOpeningAngle(30.0f);
            m_cones[i].SetReach(5.0f);
            const CVector3 origin(0.0f, y, 0.0f);
            m_cones[i].SetPosition(&origin);
            m_world.AddForceField(&m_cones[i], 4.0f, 1);
        }
    }

    std::unique_ptr<CModel> m_ballModel = SphereModel(0.1f);
    CPhysicsWorld m_world{&Accept};
    CPhysicsBody* m_balls[2] = {};
    CForceCone m_cones[2];
    CForceCone m_unknown;
};

TEST_F(ForceFieldRemovalTest, TheRemovedConePushesNoMoreAndTheOtherPushesOn) {
    m_world.AddForceField(&m_cones[0], 2.0f, 1);
    m_world.RemoveForceField(&m_cones[0]);
    EXPECT_EQ(m_world.m_pForceFields->m_nCount, 1) << "both of its entries went";
    StepFor(&m_world, 20);
    EXPECT_EQ(VelocityOf(m_balls[0]).x, 0.0f);
    EXPECT_GT(VelocityOf(m_balls[1]).x, 0.0f);
}

TEST_F(ForceFieldRemovalTest, AnUnknownConeChangesNothing) {
    m_world.RemoveForceField(&m_unknown);
    m_world.RemoveForceField(nullptr);
    EXPECT_EQ(m_world.m_pForceFields->m_nCount, 2);
    StepFor(&m_world, 20);
    EXPECT_GT(VelocityOf(m_balls[0]).x, 0.0f);
    EXPECT_GT(VelocityOf(m_balls[1]).x, 0.0f);
    EXPECT_EQ(VelocityOf(m_balls[0]).x, VelocityOf(m_balls[1]).x) << "both pushed alike";
}

// The contact handler runs inside the step, while the world walks its fields.
CPhysicsWorld* g_pMeddled = nullptr;
CForceCone* g_pMeddlingCone = nullptr;

int RemovingHandler(PhysicsContactInfo*) {
    if (g_pMeddled)
        g_pMeddled->RemoveForceField(g_pMeddlingCone);
    return 1;
}

TEST_F(ForceFieldRemovalTest, NothingIsRemovedWhileTheWorldSteps) {
    const CMatrix touching = At(1.0f, 0.19f);
    m_world.AddBody(m_ballModel.get(), nullptr, 1, &touching, -1, 0);
    g_pMeddled = &m_world;
    g_pMeddlingCone = &m_cones[0];
    m_world.m_pfnContactHandler = &RemovingHandler;
    StepFor(&m_world, 5);
    g_pMeddled = nullptr;
    EXPECT_EQ(m_world.m_pForceFields->m_nCount, 2);
}

}  // namespace

}  // namespace force_field_removal_test
