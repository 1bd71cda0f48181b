// The start screen's lamp on a copy of the default data set: read from its script, hinged in
// the controller's physics world on real ODE, stepped as the start screen steps it, drawn,
// removed, made again, and refused without its script; and a body read back into the element
// it was built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Matrix.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/StartScreenLamp.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TempDir.h"
#include "tools/render/RecordingRenderDevice.h"

namespace start_screen_lamp_test {

namespace {

constexpr double kStartScreenStep = 0.01;
// The lamp's hook above its shade, at its node's origin; and a point of the light below it.
constexpr float kHookAboveShade = 1.15f;
const CVector3 kBelowShade(0.0f, -0.5f, 0.0f);

class StartScreenLampTest : public GameFlowTest {
protected:
    StartScreenLampTest() : GameFlowTest(ERoot::kPristine) {}

    // The controller set up, which shows the start screen and hangs its lamp.
    void SetUpController() {
        ASSERT_TRUE(StartToControllerSetUp());
        Controller().InitGame();
        ASSERT_EQ(g_bStartUpFailed, 0);
        ASSERT_NE(Controller().m_pStartScreenLamp, nullptr);
        ASSERT_NE(Lamp(), nullptr);
        ASSERT_NE(Lamp()->m_pBody, nullptr);
    }
    CStartScreenLamp& LampHolder() const { return *Controller().m_pStartScreenLamp; }
    M3DOMObject* Lamp() const { return LampHolder().GetLamp(); }
    M3DOMObject* Menu() const { return Controller().m_pMOMenu; }
    CPhysicsWorld& Physics() const { return *Controller().m_pPhysicsWorld; }
    int BodyCount() const { return Physics().m_pBodies->m_nCount; }
    int LampsUnder(const M3DOMObject* parent) const {
        int lamps = 0;
        for (const M3DOMObject* child : ChildrenOf(parent))
            lamps += std::string(child->m_szName) == kStartScreenLampNode ? 1 : 0;
        return lamps;
    }
    // The start screen's fixed steps.
    void Steps(int count) {
        m_game->m_fStepTime = kStartScreenStep;
        for (int i = 0; i < count; ++i)
            Controller().Step();
    }
    CVector3 BodyPosition() const {
        CVector3 position;
        Lamp()->m_pBody->GetPosition(&position);
        return position;
    }
    CVector3 Hook() const {
        const ConnectionPoint* hook = Lamp()->FindTag("Hook");
        return hook ? hook->m_vWorldPos : CVector3(0.0f, 0.0f, 0.0f);
    }
};

TEST_F(StartScreenLampTest, TheStartScreenHangsADynamicLampOfLowDensity) {
    SetUpController();
    EXPECT_EQ(Lamp()->m_pParent, Menu());
    EXPECT_EQ(Lamp()->m_bRelative, 0);
    const CPhysicsBody* body = Lamp()->m_pBody;
    EXPECT_EQ(body->m_bStatic, 0);
    EXPECT_EQ(body->m_fDensity, 0.1f);
    EXPECT_EQ(body->m_fAngularDamping, 0.01f);
    EXPECT_EQ(body->m_pOwner, Lamp());
    EXPECT_EQ(BodyCount(), 1);
    const CVector3 at = BodyPosition();
    EXPECT_FLOAT_EQ(at.x, Lamp()->m_vPos.x);
    EXPECT_FLOAT_EQ(at.y, Lamp()->m_vPos.y);
    // Hung by its hook at the start screen's place for it.
    ASSERT_NE(Lamp()->FindTag("Hook"), nullptr);
    EXPECT_NEAR(Hook().x, 1.5f, 1e-5f);
    EXPECT_NEAR(Hook().y, 2.9f, 1e-5f);
    EXPECT_NEAR(at.y, 2.9f - kHookAboveShade, 1e-5f);
    // Its light is hidden until it is drawn.
    ASSERT_NE(Lamp()->GetO(2), nullptr);
    EXPECT_EQ(Lamp()->GetO(2)->m_bVisible, 0);
}

// Its weight is at its origin, below the hook it hangs from: at rest it hangs still under the
// hook; pushed, it swings to and fro about the hook, which stays put, and calms down.
TEST_F(StartScreenLampTest, PushedItSwingsUnderItsHookWhichStaysPut) {
    SetUpController();
    const CVector3 hook = Hook();
    Steps(50);
    EXPECT_NEAR(Lamp()->m_pBody->GetAngleZ(), 0.0f, 1e-4f);
    EXPECT_NEAR(BodyPosition().x, hook.x, 1e-4f);
    EXPECT_NEAR(BodyPosition().y, hook.y - kHookAboveShade, 1e-4f);
    // Pushed to the right at the shade: it swings out to the right, counter-clockwise.
    Lamp()->m_pBody->AddForceAtPos(CVector3(2.0f, 0.0f, 0.0f), BodyPosition());
    float firstSwing = 0.0f;
    float lastSwing = 0.0f;
    int turns = 0;
    float last = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        const float angle = Lamp()->m_pBody->GetAngleZ();
        if (i == 0) {
            EXPECT_GT(angle, 0.0f);
        } else if ((angle > 0.0f) != (last > 0.0f)) {
            ++turns;
        }
        float& swing = i < 300 ? firstSwing : lastSwing;
        swing = std::max(swing, std::fabs(angle));
        last = angle;
        // The hook is where the body turns about.
        const CVector3 at = BodyPosition();
        EXPECT_NEAR(at.x - kHookAboveShade * std::sin(angle), hook.x, 2e-3f) << "step " << i;
        EXPECT_NEAR(at.y + kHookAboveShade * std::cos(angle), hook.y, 2e-3f) << "step " << i;
    }
    EXPECT_GE(turns, 4);
    EXPECT_GT(firstSwing, 0.05f);
    EXPECT_LT(lastSwing, firstSwing);
    EXPECT_GT(lastSwing, 0.0f);
}

TEST_F(StartScreenLampTest, TheDrawnLampFollowsItsBody) {
    SetUpController();
    const float z = Lamp()->m_vPos.z;
    Lamp()->m_pBody->AddForceAtPos(CVector3(-2.0f, 0.0f, 0.0f), BodyPosition());
    Steps(30);
    const float angle = Lamp()->m_pBody->GetAngleZ();
    ASSERT_LT(angle, -0.05f);
    EXPECT_EQ(Lamp()->m_vPos.x, BodyPosition().x);
    EXPECT_EQ(Lamp()->m_vPos.y, BodyPosition().y);
    EXPECT_EQ(Lamp()->m_vPos.z, z);
    EXPECT_EQ(Lamp()->m_vRot.z, angle);

    // The light's end of the drawn lamp lies on the side the body's does.
    m_game->m_pWorld->m_pInstanceTree->UpdateTransforms(nullptr);
    C3DObject* drawn = Lamp()->GetO(0);
    drawn->UpdateMatrix();
    CVector3 drawnShade;
    drawn->m_mWorld.TransformPoint(&drawnShade, kBelowShade);
    CMatrix turn;
    Lamp()->m_pBody->GetRotation(&turn);
    CVector3 bodyShade;
    turn.TransformVector(&bodyShade, kBelowShade);
    // Swung out to the left, its lower end lies further left still, in line with the hook.
    EXPECT_LT(bodyShade.x, 0.0f);
    EXPECT_NEAR(drawnShade.x - Lamp()->m_vPos.x, bodyShade.x, 1e-4f);
    EXPECT_NEAR(drawnShade.y - Lamp()->m_vPos.y, bodyShade.y, 1e-4f);
}

// A body built from a turned element reads the element's turn back unchanged.
TEST_F(StartScreenLampTest, ABodyReadBackLeavesTheElementsTurn) {
    SetUpController();
    for (const float turn : {0.5f, -0.5f, 2.0f, -2.5f, 1.5707964f, 3.1415927f}) {
        SCOPED_TRACE(turn);
        Controller().ClearPhysicsWorld();
        Lamp()->m_vRot.z = turn;
        m_game->m_pWorld->m_pInstanceTree->UpdateTransforms(nullptr);
        Controller().m_pLevel->CreatePhysics(Lamp(), 0);
        ASSERT_NE(Lamp()->m_pBody, nullptr);
        LampHolder().Update();
        EXPECT_NEAR(Lamp()->m_vRot.z, turn, 1e-5f);
    }
}

TEST_F(StartScreenLampTest, RemoveDeletesTheLampAndEmptiesTheWorld) {
    SetUpController();
    LampHolder().Remove();
    EXPECT_EQ(LampHolder().GetLamp(), nullptr);
    EXPECT_EQ(LampsUnder(Menu()), 0);
    EXPECT_EQ(BodyCount(), 0);
    // Nothing left to step, draw or remove.
    Steps(3);
    EXPECT_EQ(LampHolder().DrawLight(), 0);
    LampHolder().Remove();
}

TEST_F(StartScreenLampTest, MadeAgainOrOnAnotherStartScreenItStaysOneLamp) {
    SetUpController();
    const CVector3 place(-1.0f, 2.0f, 0.0f);
    ASSERT_NE(LampHolder().Create(Menu(), place), nullptr);
    EXPECT_EQ(LampsUnder(Menu()), 1);
    EXPECT_EQ(Lamp()->m_vPos.x, place.x);
    EXPECT_NEAR(Hook().y, place.y, 1e-5f);
    Controller().StartScreen();
    EXPECT_EQ(LampsUnder(Menu()), 1);
    EXPECT_EQ(BodyCount(), 1);
    ASSERT_NE(Lamp()->m_pBody, nullptr);
    Steps(5);
}

TEST_F(StartScreenLampTest, WithoutItsScriptOrItsLampThereIsNone) {
    SetUpController();
    LampHolder().Remove();
    const std::vector<M3DOMObject*> before = ChildrenOf(Menu());
    const std::string script = ReadText(m_root.File(kLampScriptPath));
    const size_t name = script.find(kStartScreenLampNode);
    ASSERT_NE(name, std::string::npos);
    std::string renamed = script;
    renamed.replace(name, std::string(kStartScreenLampNode).size(), "mo_other_lamp");
    WriteText(m_root.File(kLampScriptPath), renamed);
    EXPECT_EQ(LampHolder().Create(Menu(), CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    EXPECT_EQ(ChildrenOf(Menu()), before);

    std::filesystem::remove(m_root.File(kLampScriptPath));
    EXPECT_EQ(LampHolder().Create(Menu(), CVector3(0.0f, 0.0f, 0.0f)), nullptr);
    EXPECT_EQ(LampHolder().GetLamp(), nullptr);
    EXPECT_EQ(ChildrenOf(Menu()), before);
    EXPECT_EQ(BodyCount(), 0);
}

class StartScreenLampDrawTest : public StartScreenLampTest {
protected:
    void SetUp() override {
        StartScreenLampTest::SetUp();
        UseRecordingDevice();
    }
};

TEST_F(StartScreenLampDrawTest, TheLightIsDrawnOnceAndHiddenAgain) {
    SetUpController();
    CRecordingRenderDevice* device = RecordingDevice();
    ASSERT_NE(device, nullptr);
    C3DObject* light = Lamp()->GetO(2);
    const auto draws = [&] {
        int count = 0;
        for (const std::string& call : device->m_Calls)
            count += call.rfind("DrawIndexedPrimitive", 0) == 0 ? 1 : 0;
        return count;
    };
    device->m_Calls.clear();
    EXPECT_EQ(LampHolder().DrawLight(), 1);
    const int lampDraws = draws();
    EXPECT_EQ(light->m_bVisible, 0);
    // As many draws as the light alone shown and drawn once.
    device->m_Calls.clear();
    light->m_bVisible = 1;
    light->Draw(0, 0.0);
    light->m_bVisible = 0;
    EXPECT_GE(lampDraws, 1);
    EXPECT_EQ(lampDraws, draws());
    // The controller's drawing draws it while the start screen shows.
    device->m_Calls.clear();
    Controller().Draw();
    EXPECT_EQ(draws(), lampDraws);
    Controller().m_bStartScreen = 0;
    device->m_Calls.clear();
    Controller().Draw();
    EXPECT_EQ(draws(), 0);
}

}  // namespace

}  // namespace start_screen_lamp_test
