// The controller's fixed step on the game's board: a running experiment's physics in two
// half-steps per sub-step, bit for bit as the world alone steps it, and one whole step on the
// start screen; the score counters' targets in the editor and in game mode; the camera's zoom
// as a table of states; nothing while paused. The signal lamp on a copy of the default data
// set, whose lamp has its reflector and glow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Shader.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/FlipCounter.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/flow/RunFixture.h"
#include "tests/game/flow/FixedSteps.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TestElements.h"

namespace fixed_step_test {

namespace {

using namespace test_elements;


class FixedStepTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        if (HasFatalFailure())
            return;
        Controller().m_bStartScreen = 0;
    }
    void TearDown() override {
        g_pFocusWindow = nullptr;
        RunTest::TearDown();
    }
    void SubSteps(int count) { RunSubSteps(m_game.get(), count); }
    // A ball above a plank, started.
    CPhysicsBody* StartBallOverPlank() {
        SetTemplateValue(kBall, 1.0f);
        LoadPlaced(PlacedAt(kPlank, 0.0f, 0.0f) + PlacedAt(kBall, 0.2f, 1.0f));
        Level().StartStop();
        EXPECT_EQ(Level().m_bRunning, 1u);
        return ElementAt(Level(), 1)->m_pBody;
    }
};

bool SameBits(const CVector3& a, const CVector3& b) {
    return memcmp(&a.x, &b.x, sizeof(float)) == 0 && memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

// Every sub-step of a run makes two half-steps of the world: the ball ends where the same world,
// built again and stepped alone by halves of the sub-step, puts it.
TEST_F(FixedStepTest, ARunStepsThePhysicsInTwoHalves) {
    constexpr int kSubSteps = 60;
    const CPhysicsBody* ball = StartBallOverPlank();
    ASSERT_NE(ball, nullptr);
    SubSteps(kSubSteps);
    CVector3 stepped;
    ball->GetPosition(&stepped);

    Level().StartStop();
    ball = StartBallOverPlank();
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 2 * kSubSteps; ++i)
        PhysicsWorld().Step(kFixedSubStep * 0.5);
    CVector3 alone;
    ball->GetPosition(&alone);
    EXPECT_LT(alone.y, 0.9f) << "it fell";
    EXPECT_TRUE(SameBits(stepped, alone)) << stepped.y << " against " << alone.y;
}

// On the start screen the world takes one whole step per sub-step.
TEST_F(FixedStepTest, TheStartScreenStepsThePhysicsWhole) {
    const CPhysicsBody* ball = StartBallOverPlank();
    ASSERT_NE(ball, nullptr);
    Level().m_bRunning = 0;  // as the start screen leaves it, the bodies kept for the comparison
    Controller().m_bStartScreen = 1;
    SubSteps(30);
    CVector3 stepped;
    ball->GetPosition(&stepped);

    Controller().m_bStartScreen = 0;
    Level().m_bRunning = 1;
    Level().StartStop();
    ball = StartBallOverPlank();
    for (int i = 0; i < 30; ++i)
        PhysicsWorld().Step(kFixedSubStep);
    CVector3 alone;
    ball->GetPosition(&alone);
    EXPECT_TRUE(SameBits(stepped, alone)) << stepped.y << " against " << alone.y;
}

TEST_F(FixedStepTest, StoppedThePhysicsStandsStill) {
    const CPhysicsBody* ball = StartBallOverPlank();
    CVector3 before;
    ball->GetPosition(&before);
    Level().m_bRunning = 0;
    SubSteps(20);
    CVector3 after;
    ball->GetPosition(&after);
    EXPECT_TRUE(SameBits(before, after));
}

TEST_F(FixedStepTest, TheCountersRollToTheirModesValues) {
    RODAGame& c = Controller();
    Level().m_dTimeLeft = 12.9;
    Level().m_nBonus = 7;
    c.m_nScore = 31;
    c.m_nElementsPlaced = 8;

    c.m_bModeGame = 0;
    SubSteps(600);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kExperimentScore]), 12u) << "the whole seconds left";
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kElementCount]), 42u) << "50 less the placed";
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kExperimentBonus]), 0u);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kScore]), 0u);

    c.m_bModeGame = 1;
    c.m_nElementsPlaced = 3;
    SubSteps(600);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kExperimentBonus]), 7u);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kScore]), 31u);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kElementCount]), 42u) << "stands in game mode";

    // Paused, nothing rolls.
    m_game->m_bPaused = 1;
    c.m_nScore = 5;
    SubSteps(600);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kScore]), 31u);
    m_game->m_bPaused = 0;
}

// A time or an allowance below nothing shows 0.
TEST_F(FixedStepTest, ACounterBelowZeroShowsZero) {
    RODAGame& c = Controller();
    Level().m_dTimeLeft = -3.5;
    c.m_bModeGame = 0;
    c.m_nElementsPlaced = 60;
    SubSteps(600);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kExperimentScore]), 0u);
    EXPECT_EQ(ShownOn(c.m_pCounters[RODAGame::kElementCount]), 0u);
}

class CameraZoomTest : public FixedStepTest {
protected:
    void SetUp() override {
        FixedStepTest::SetUp();
        if (HasFatalFailure())
            return;
        g_pFocusWindow = m_game->m_pDesktop;
        Controller().m_pMOCameraTarget->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
        Controller().m_pMOCameraTarget->ResetMoveTarget();
        m_game->m_pCamera->SetEye(CVector3(0.0f, 0.0f, kEyeOut));
    }
    M3DOMObject* Target() const { return Controller().m_pMOCameraTarget; }
    float EyeZ() const { return m_game->m_pCamera->m_vPosition.z; }

    static constexpr float kEyeOut = -12.8f;
};

// Held by the hold word, the zoom goes in towards the pointer, clamped to the board, and comes
// back out when let go; the eye comes in by up to 7 as the target nears the pointer.
TEST_F(CameraZoomTest, ZoomsInTowardsThePointerAndBackOut) {
    RODAGame& c = Controller();
    c.m_pMOCursor->m_vPos = CVector3(4.0f, -3.0f, 0.0f);
    c.m_bZoomHold = 1;
    SubSteps(1);
    EXPECT_EQ(c.m_nCameraZoom, 1);
    EXPECT_EQ(Target()->m_vTarget.x, 2.5f) << "clamped";
    EXPECT_EQ(Target()->m_vTarget.y, -1.9f);
    const float start = std::sqrt(2.5f * 2.5f + 1.9f * 1.9f);
    EXPECT_FLOAT_EQ(Target()->m_fValF, start);
    EXPECT_FLOAT_EQ(Target()->m_fVelocity, 4.0f * start);
    EXPECT_EQ(EyeZ(), kEyeOut) << "the target has not moved yet";

    // Half way in, the eye is half way in; then it arrives 7 in.
    for (int i = 0; i < 100 && !Target()->m_bArrived; ++i) {
        SubSteps(1);
        const float d = std::hypot(Target()->m_vTarget.x - Target()->m_vPos.x, Target()->m_vTarget.y - Target()->m_vPos.y);
        EXPECT_NEAR(EyeZ(), 7.0f - d / start * 7.0f + kEyeOut, 1e-4f);
        EXPECT_EQ(m_game->m_pCamera->m_vPosition.x, Target()->m_vPos.x);
    }
    SubSteps(1);
    EXPECT_EQ(c.m_nCameraZoom, 1) << "held";
    EXPECT_NEAR(EyeZ(), -5.8f, 1e-5f);

    c.m_bZoomHold = 0;
    SubSteps(1);
    EXPECT_EQ(c.m_nCameraZoom, 2);
    EXPECT_EQ(Target()->m_vTarget.x, 0.0f);
    for (int i = 0; i < 100 && c.m_nCameraZoom == 2; ++i)
        SubSteps(1);
    EXPECT_EQ(c.m_nCameraZoom, 0);
    EXPECT_EQ(EyeZ(), kEyeOut);
    EXPECT_EQ(Target()->m_vPos.x, 0.0f);
}

// The zoom key and the middle button ask for it too; without the focus nothing starts.
TEST_F(CameraZoomTest, OnlyTheGameWithTheFocusZooms) {
    g_pFocusWindow = nullptr;
    Controller().m_bZoomHold = 1;
    SubSteps(5);
    EXPECT_EQ(Controller().m_nCameraZoom, 0);
    EXPECT_EQ(EyeZ(), kEyeOut);
}

// A pointer right on the target gives a start distance of 0.1, so that the eye's formula
// never divides by 0.
TEST_F(CameraZoomTest, AZoomOfNoDistanceStartsFromATenth) {
    Controller().m_pMOCursor->m_vPos = CVector3(0.0f, 0.0f, 0.0f);
    Controller().m_bZoomHold = 1;
    SubSteps(1);
    EXPECT_EQ(Target()->m_fValF, 0.1f);
    SubSteps(2);
    EXPECT_TRUE(std::isfinite(EyeZ()));
    EXPECT_NEAR(EyeZ(), -5.8f, 1e-5f);
}

// The signal lamp on the default data set: its reflector's turn eases towards 5 while the run
// goes and back to 0 after; the glow its third object shows is |sin(turn)|^12 * speed * 0.1,
// in the diffuse alpha of that object's own copy of its shader.
class SignalLampTest : public GameFlowTest {
protected:
    SignalLampTest() : GameFlowTest(ERoot::kPristine) {}
};

TEST_F(SignalLampTest, TurnsUpWhileTheRunGoesAndGlowsAtTheTopOfEachTurn) {
    ASSERT_TRUE(StartWithController());
    RODAGame& c = Controller();
    c.m_bStartScreen = 0;
    M3DOMObject* reflector = c.m_pMOSignalLamp->GetChild(0);
    ASSERT_NE(reflector, nullptr);
    C3DObject* glow = c.m_pMOSignalLamp->GetO(2);
    ASSERT_NE(glow, nullptr);
    const CShader* shared = glow->m_pShader;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetPass(0)->m_bBlend, 1u) << "the glow blends by its alpha";

    c.m_pLevel->m_bRunning = 1;
    float speed = 0.0f;
    for (int i = 0; i < 300; ++i) {
        m_game->FixedStep(0.01);
        speed += (5.0f - speed) * 0.01f;
        ASSERT_NEAR(reflector->m_vAngularVelocity.y, speed, 1e-4f);
        const float expected = std::pow(std::fabs(std::sin(reflector->m_vRot.y)), 12.0f) * speed * 0.1f;
        ASSERT_NEAR(glow->m_pShader->GetPass(0)->m_Diffuse[3].Evaluate(0.0f), expected, 1e-5f);
    }
    EXPECT_GT(speed, 4.5f);
    EXPECT_EQ(glow->m_bShaderOwned, 1);
    EXPECT_NE(glow->m_pShader, shared) << "its own copy";

    c.m_pLevel->m_bRunning = 0;
    for (int i = 0; i < 300; ++i) {
        m_game->FixedStep(0.01);
        speed -= speed * 0.01f;
    }
    EXPECT_NEAR(reflector->m_vAngularVelocity.y, speed, 1e-3f);
    EXPECT_LT(speed, 0.3f);
}

}  // namespace

}  // namespace fixed_step_test
