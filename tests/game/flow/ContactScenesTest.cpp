// The contact reactions in the controller's world stepped on real ODE: a touch of a body without
// an owner, a crossbow bolt's tip bursting a balloon that passes into it untouched while its
// middle holds one up, and a loud landing of the heaviest ball heard once.
#include <gtest/gtest.h>

#include "engine/sound/ScriptSound.h"
#include "game/flow/ElementTypes.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ContactScene.h"

namespace contact_scenes_test {

namespace {

using namespace element_type;

constexpr double kHalfStep = 0.005;

class ContactScenesTest : public ContactSceneTest {
protected:
    // A fixed crossbow bolt at the origin along x, its tip at (0.2, 0), and a balloon at x, y
    // that moves: the balloon, none when either is missing.
    M3DOMObject* BalloonBesideBolt(float x, float y) {
        const M3DOMObject* bolt = Build(MachineElement(kBolt, kStaticPartA, {MachineObject(kContactBolt, 0.0f)}), kBolt,
                                        0.0f, 0.0f);
        M3DOMObject* balloon = Build(MachineElement("tmo_contact_balloon", kBalloon, {MachineObject(kContactBlock, 1.0f)}),
                                     "tmo_contact_balloon", x, y);
        return bolt && bolt->m_pBody && balloon && balloon->m_pBody ? balloon : nullptr;
    }
    static constexpr char kBolt[] = "tmo_rope_crossbow_arrow_bare";
};

void HalfSteps(CPhysicsWorld& world, int count) {
    for (int i = 0; i < count; ++i)
        world.Step(kHalfStep);
}

TEST_F(ContactScenesTest, CrateLandingOnAnOwnerlessBodyRestsOnItUnheard) {
    M3DOMObject* crate = Build(MachineElement("tmo_contact_crate", kFreeBodyLight, {MachineObject(kContactBlock, 1.0f)}),
                               "tmo_contact_crate", 0.0f, 1.0f);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(Sound(RODAGame::kContactCrate), nullptr);
    CPhysicsBody* floor = PhysicsWorld().AddBody(crate->GetO(0)->GetModel(), nullptr, 1, nullptr, -1, 0);
    ASSERT_NE(floor, nullptr);
    HalfSteps(PhysicsWorld(), 400);
    EXPECT_NEAR(BodyPosition(crate->m_pBody).y, 2.0f * kContactBlockHalf, 0.01f);
    EXPECT_TRUE(Sound(RODAGame::kContactCrate)->m_Voices.empty());
}

TEST_F(ContactScenesTest, BalloonFlyingOntoABoltsTipBurstsAndPassesThrough) {
    M3DOMObject* balloon = BalloonBesideBolt(0.6f, 0.0f);
    ASSERT_NE(balloon, nullptr);
    PhysicsWorld().SetGravity(0.0f);
    balloon->m_pBody->SetLinearVelocity(CVector3(-3.0f, 0.0f, 0.0f));
    int steps = 0;
    while (balloon->m_nValN == 0 && steps < 60) {
        PhysicsWorld().Step(kHalfStep);
        ++steps;
    }
    EXPECT_EQ(balloon->m_nValN, 1);
    // The touch that burst it made no contact: it goes on into the bolt at its speed (the
    // level's pass takes a burst balloon away).
    CVector3 velocity(0.0f, 0.0f, 0.0f);
    balloon->m_pBody->GetLinearVelocity(&velocity);
    EXPECT_NEAR(velocity.x, -3.0f, 1e-3f);
    EXPECT_LT(BodyPosition(balloon->m_pBody).x - kContactBlockHalf, kContactBoltHalf);
}

TEST_F(ContactScenesTest, BalloonLandingOnABoltsMiddleBouncesOffWhole) {
    M3DOMObject* balloon = BalloonBesideBolt(0.0f, 0.5f);
    ASSERT_NE(balloon, nullptr);
    PhysicsWorld().SetGravity(-9.81f);
    balloon->m_pBody->SetLinearVelocity(CVector3(0.0f, -3.0f, 0.0f));
    HalfSteps(PhysicsWorld(), 400);
    EXPECT_EQ(balloon->m_nValN, 0);
    EXPECT_GT(BodyPosition(balloon->m_pBody).y, kContactBlockHalf);
}

TEST_F(ContactScenesTest, HeaviestBallLandingHardIsHeardOnce) {
    M3DOMObject* floor = Build(MachineElement("tmo_floor", kStaticPartA, {MachineObject(kMachinePlank, 0.0f)}),
                               "tmo_floor", 0.0f, 0.0f);
    M3DOMObject* ball = Build(MachineElement("tmo_ball_contact_heavy", kBallExtra, {MachineObject(kMachineWheel, 1.0f)}),
                              "tmo_ball_contact_heavy", 0.0f, 0.2f);
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(Sound(RODAGame::kContactBallBowling), nullptr);
    PhysicsWorld().SetGravity(-9.81f);
    ball->m_pBody->SetLinearVelocity(CVector3(0.0f, -3.0f, 0.0f));
    HalfSteps(PhysicsWorld(), 400);
    EXPECT_EQ(Sound(RODAGame::kContactBallBowling)->m_Voices.size(), 1u);
    EXPECT_NEAR(BodyPosition(ball->m_pBody).y, kMachineWheelRadius + 0.1f, 0.01f);
}

}  // namespace

}  // namespace contact_scenes_test
