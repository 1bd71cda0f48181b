// The placement check: the selection shader a held loose end shows over a connector, the fuze's
// dummy while a path is laid, and the held elements over placed ones and free spots, the last
// test at most every 0.25 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/TestElements.h"

namespace placement_check_test {

namespace {

using namespace test_elements;

constexpr char kPostModel[] = "MODEL_TEST_POST";
// The post's cable point stands here.
constexpr float kPostX = 1.0f;
constexpr float kPostY = 1.0f;
constexpr float kCableY = kPostY + 0.1f;

class PlacementCheckTest : public ElementActionTest {
protected:
    void SetUp() override {
        ElementActionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(Controller().m_pShaderSelectionValid, nullptr);
        ASSERT_NE(Controller().m_pShaderSelectionInvalid, nullptr);
    }
    // A dummy of that name held alone, new from the palette.
    M3DOMObject* HoldDummy(const char* name) { return HoldNew(name, Controller().m_pMOElementBars); }
    void PointAt(float x, float y) { Controller().m_pMOCursor->m_vPos = CVector3(x, y, 0.0f); }
    // The check from the invalid look: true when it ends valid.
    bool Valid() {
        RODAGame& controller = Controller();
        controller.m_pShaderSelection = controller.m_pShaderSelectionInvalid;
        controller.m_dLastPlacementCheck = -1.0;
        controller.CheckPlacement();
        return controller.m_pShaderSelection == controller.m_pShaderSelectionValid;
    }
    // A fuze being laid through those keys, with that many points laid as its parts.
    M3DOMObject* LaidFuze(const std::vector<CVector3>& keys, int laid = 0) {
        M3DOMObject* fuze = Build(kFuze, 0, 0, 0, laid);
        fuze->m_pFuzePath = new CFuzePath(&Level(), fuze, nullptr);
        const CVector3 zero(0.0f, 0.0f, 0.0f);
        for (const CVector3& key : keys)
            fuze->m_pFuzePath->m_Spline.AddKey(key, zero, zero, 0);
        Controller().MOFuze = fuze;
        return fuze;
    }
};

struct DummyCase {
    const char* name;
    float x;
    float y;
};

// A plug's dummy is valid only over the placed post's free cable point.
TEST_F(PlacementCheckTest, ALooseEndOverAFreeConnectorOfItsKind) {
    M3DOMObject* post = PlaceAt(Build(kPost, 0, 0, 1, 0, kPostModel), kPostX, kPostY);
    ConnectionPoint* cable = post->GetConnection(kConnectionCable, 0);
    ASSERT_NE(cable, nullptr);
    HoldDummy(kPowerPlugDummyTemplate);
    RODAGame& controller = Controller();
    controller.HitMO = post;
    controller.HitSubMO = post;

    PointAt(kPostX, kCableY);
    EXPECT_TRUE(Valid());
    PointAt(kPostX + 0.3f, kCableY);
    EXPECT_FALSE(Valid()) << "no cable point near";
    PointAt(kPostX, kCableY);

    ConnectionPoint* rope = post->GetConnection(kConnectionRope, 0);
    cable->m_pPartner = rope;
    EXPECT_FALSE(Valid()) << "a partner";
    cable->m_pPartner = nullptr;

    CConnection link;
    link.m_pEndB = cable;
    controller.m_pDraggedLink = &link;
    EXPECT_FALSE(Valid()) << "an end of the dragged link";
    controller.m_pDraggedLink = nullptr;

    post->GetO(0)->m_bHit = 0;
    EXPECT_FALSE(Valid()) << "an unpickable object";
    post->GetO(0)->m_bHit = 1;

    controller.HitMO = nullptr;
    EXPECT_FALSE(Valid()) << "no element under the pointer";
    controller.HitMO = controller.m_pMOSelection->GetChild(0);
    EXPECT_FALSE(Valid()) << "an element not placed";
    controller.HitMO = post;
    EXPECT_TRUE(Valid());
}

// A belt's dummy takes a belt gear's wheel by its rim only.
TEST_F(PlacementCheckTest, ABeltGearTakesTheBeltByItsRim) {
    M3DOMObject* gear = PlaceAt(Build("tmo_belt_gear_test", 0, 0, 1, 0, kPostModel), kPostX, kPostY);
    HoldDummy(kBeltDummyTemplate);
    Controller().HitMO = gear;
    const DummyCase cases[] = {{"the middle", kPostX, kPostY}, {"the rim", kPostX - 0.1f, kPostY}};
    for (const DummyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.x, c.y);
        EXPECT_EQ(Valid(), c.x != kPostX);
    }
}

struct FuzeCase {
    const char* name;
    std::vector<CVector3> keys;
    float x;  // of the pointer, at y 0
    bool valid;
    int laid = 0;  // points of the fuze; the drawing keeps one key more, at the pointer
};

std::vector<CVector3> KeysAlongX(int count, float step) {
    std::vector<CVector3> keys;
    for (int i = 0; i < count; ++i)
        keys.emplace_back(step * static_cast<float>(i), 0.0f, 0.0f);
    return keys;
}

TEST_F(PlacementCheckTest, TheFuzeDummyByTheLimitsOfThePathBeingLaid) {
    const CVector3 origin(0.0f, 0.0f, 0.0f);
    const std::vector<FuzeCase> cases = {
        {"just begun", {origin, origin}, 0.5f, true},
        // As the drawing leaves a fuze being laid: a key per point, then one at the pointer.
        {"its last key at the pointer", {origin, {0.5f, 0.0f, 0.0f}}, 0.5f, true, 1},
        {"its last key at the pointer, too near the point", {origin, {0.05f, 0.0f, 0.0f}}, 0.05f, false, 1},
        {"a segment of 0.05", {origin, origin}, 0.05f, false},
        {"a segment of 3.5", {origin, origin}, 3.5f, false},
        {"9.9 long", {origin, {3.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}, {9.9f, 0.0f, 0.0f}},
         10.4f, true},
        {"10.2 long", {origin, {3.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}, {10.2f, 0.0f, 0.0f}},
         10.7f, false},
        {"15 keys", KeysAlongX(15, 0.3f), 4.5f, true},
        {"16 keys", KeysAlongX(16, 0.3f), 4.8f, false},
    };
    HoldDummy(kFuzeDummyTemplate);
    EXPECT_TRUE(Valid()) << "no fuze laid yet: the press begins one";
    for (const FuzeCase& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* fuze = LaidFuze(c.keys, c.laid);
        PointAt(c.x, 0.0f);
        EXPECT_EQ(Valid(), c.valid);
        Controller().MOFuze = nullptr;
        Level().RemoveElement(Level().m_pElements, fuze);
    }
}

// Held elements: on a placed element invalid at once; on objects the first test leaves out
// invalid by the second, which runs at most every 0.25 s; free valid. Not re-decided while
// they hang still and look valid.
TEST_F(PlacementCheckTest, HeldElementsOverPlacedOnesAndFreeSpots) {
    RODAGame& controller = Controller();
    M3DOMObject* plank = PlaceAt(Build(kPlank, kPlankType, 0, 1, 0, kPlankModel), 0.0f, 1.0f);
    M3DOMObject* ball = PlaceAt(Build(kBall, kBallType, 0), -2.0f, -1.0f);
    Hold(ball);
    M3DOMObject* hand = controller.m_pMOSelection;
    const auto moveTo = [&](float x, float y) {
        CVector3& at = hand->m_bRelative ? hand->m_vPosRel : hand->m_vPos;
        CVector3& target = hand->m_bRelative ? hand->m_vTargetRel : hand->m_vTarget;
        const float dx = x - ball->m_vPos.x;
        const float dy = y - ball->m_vPos.y;
        at.x += dx;
        at.y += dy;
        target.x += dx;
        target.y += dy;
        Tree()->PlaceSubtree(hand);
        EXPECT_NEAR(ball->m_vPos.x, x, 1e-4f);
        EXPECT_NEAR(ball->m_vPos.y, y, 1e-4f);
    };
    CShader* valid = controller.m_pShaderSelectionValid;
    CShader* invalid = controller.m_pShaderSelectionInvalid;

    controller.m_bButtonDown[0] = 1;
    EXPECT_TRUE(Valid()) << "free";
    EXPECT_EQ(controller.m_dLastPlacementCheck, m_game->m_fTotalStepTime);
    moveTo(0.0f, 1.0f);
    EXPECT_FALSE(Valid()) << "on the plank";

    // Still and looking valid, nothing is decided.
    controller.m_bButtonDown[0] = 0;
    controller.m_pShaderSelection = valid;
    controller.CheckPlacement();
    EXPECT_EQ(controller.m_pShaderSelection, valid);

    // The plank's object left out of the first test: only the second finds it, once its time
    // has come.
    plank->GetO(0)->m_fValue = 3.0f;
    controller.m_pShaderSelection = invalid;
    controller.m_dLastPlacementCheck = m_game->m_fTotalStepTime;
    moveTo(-2.0f, -1.0f);
    controller.CheckPlacement();
    EXPECT_EQ(controller.m_pShaderSelection, invalid) << "too early";
    m_game->m_fTotalStepTime += RODAGame::kPlacementCheckInterval;
    controller.CheckPlacement();
    EXPECT_EQ(controller.m_pShaderSelection, valid);
    moveTo(0.0f, 1.0f);
    EXPECT_FALSE(Valid()) << "on the plank's left-out object";
}

// A held fuze whose path leaves the board is invalid.
TEST_F(PlacementCheckTest, AHeldFuzeOffTheBoard) {
    M3DOMObject* fuze = LaidFuze({CVector3(0.0f, 0.0f, 0.0f), CVector3(1.0f, 0.0f, 0.0f)});
    Controller().MOFuze = nullptr;
    Hold(fuze);
    Controller().m_bButtonDown[0] = 1;
    EXPECT_TRUE(Valid());
    fuze->m_pFuzePath->m_Spline.AddKey(CVector3(50.0f, 0.0f, 0.0f), CVector3(0.0f, 0.0f, 0.0f), CVector3(0.0f, 0.0f, 0.0f), 0);
    fuze->m_pFuzePath->m_Spline.m_bDirty = 1;
    EXPECT_FALSE(Valid());
}

}  // namespace

}  // namespace placement_check_test
