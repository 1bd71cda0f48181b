// The drag after a press: a wall stretched from either end between 3 and 10 segments, a zone
// resized from its handles never below 0.5, the held group deleted by its key, and the rubber
// band's second corner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/InputDevice.h"
#include "game/app/Game.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/ScanCodes.h"
#include "tests/support/TestElements.h"
#include "winapi/window/WindowTestHooks.h"

namespace update_drag_test {

namespace {

using namespace test_elements;

constexpr float kNear = 1e-3f;
constexpr float kStep = RODAGame::kWallSegmentStep;

class UpdateDragTest : public ElementActionTest {
protected:
    void SetUp() override {
        ElementActionTest::SetUp();
        if (HasFatalFailure())
            return;
        Controller().m_bStartScreen = 0;
    }
    // A horizontal wall of `segments` segments kStep apart from x 0, held.
    M3DOMObject* HeldWall(int segments) {
        M3DOMObject* wall = Build(element_type::kWallPrefix, 0, 0, 0, segments);
        for (int i = 0; i < segments; ++i)
            wall->GetChild(i)->m_vPosRel.x = kStep * static_cast<float>(i);
        Tree()->PlaceSubtree(wall);
        Hold(wall);
        return wall;
    }
    void DragTo(float x, float y) {
        Controller().m_pMOCursor->m_vPos = CVector3(x, y, 0.0f);
        Controller().UpdateDrag(0);
    }
    static std::vector<float> SegmentXs(const M3DOMObject* wall) {
        std::vector<float> xs;
        for (int i = 0; const M3DOMObject* segment = wall->GetChild(i); ++i)
            xs.push_back(segment->m_vPos.x);
        return xs;
    }
};

struct WallCase {
    const char* name;
    float pointerX;
    int segments;
};

// Stretched by its last end: a segment per 0.2 beyond the end, none within 0.2, never more
// than 10; pulled back, one less per 0.2 inside the end, never fewer than 3.
TEST_F(UpdateDragTest, AWallStretchesByItsLastEndWithinItsLimits) {
    M3DOMObject* wall = HeldWall(5);
    ASSERT_EQ(Controller().StartWallStretch(wall, wall->GetChild(4)), 1);
    const std::vector<WallCase> cases = {
        {"within a step", 4.5f * kStep, 5},
        {"two and a half steps out", 6.5f * kStep, 7},
        {"far out", 40.0f, RODAGame::kMaxWallSegments},
        {"back within a step", 8.5f * kStep, RODAGame::kMaxWallSegments},
        {"back a step and a half", 7.5f * kStep, RODAGame::kMaxWallSegments - 1},
        {"far in", -40.0f, RODAGame::kMinWallSegments},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        DragTo(c.pointerX, 0.0f);
        ASSERT_EQ(wall->m_pList->m_nCount, c.segments);
        const std::vector<float> xs = SegmentXs(wall);
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], kStep * static_cast<float>(i), kNear);
    }
}

// By its first end the new segments go before the first, further out to the left.
TEST_F(UpdateDragTest, AWallStretchesByItsFirstEnd) {
    M3DOMObject* wall = HeldWall(3);
    ASSERT_EQ(Controller().StartWallStretch(wall, wall->GetChild(0)), 1);
    DragTo(-2.5f * kStep, 0.0f);
    ASSERT_EQ(wall->m_pList->m_nCount, 5);
    const std::vector<float> xs = SegmentXs(wall);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], kStep * (static_cast<float>(i) - 2.0f), kNear);
    EXPECT_EQ(wall->GetChild(0)->m_nCount, 1);
    EXPECT_EQ(wall->GetChild(0)->m_bRelative, 1);
}

struct ZoneCase {
    const char* name;
    CVector3 handle;  // where the press took the zone
    int edge;
    float dx;
    float dy;
    float width;
    float height;
    float centreX;
    float centreY;
};

// From its handle the moved sides follow the pointer, the centre by half the change, never
// smaller than 0.5.
TEST_F(UpdateDragTest, AZoneIsResizedFromItsHandle) {
    constexpr float kSide = 2.0f * kZoneHalfSide;
    constexpr float kIn = kZoneHalfSide - 0.05f;
    const std::vector<ZoneCase> cases = {
        {"right wider", {kIn, 0.0f, 0.0f}, RODAGame::kEdgeRight, 0.2f, 0.0f, kSide + 0.2f, kSide, 0.1f, 0.0f},
        {"right to its least", {kIn, 0.0f, 0.0f}, RODAGame::kEdgeRight, -1.0f, 0.0f, 0.5f, kSide,
         (0.5f - kSide) / 2.0f, 0.0f},
        {"top left out", {-kZoneHalfSide, kIn, 0.0f}, RODAGame::kEdgeTopLeft, -0.2f, 0.2f, kSide + 0.2f,
         kSide + 0.2f, -0.1f, 0.1f},
        {"bottom in", {0.0f, -kZoneHalfSide, 0.0f}, RODAGame::kEdgeBottom, 0.3f, 0.1f, kSide, kSide - 0.1f, 0.0f,
         0.05f},
    };
    RODAGame& controller = Controller();
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* zone = Build(element_type::kZoneName, kGoalZoneType, 0, 1, 0, "MODEL_TEST_ZONE");
        controller.m_pMOCursor->m_vPos = c.handle;
        controller.PickUpElement(zone);
        ASSERT_EQ(controller.StartZoneStretch(zone), c.edge);

        DragTo(c.handle.x + c.dx, c.handle.y + c.dy);

        CVector3 min;
        CVector3 max;
        ASSERT_TRUE(zone->GetO(0)->GetWorldBounds(&min, &max));
        EXPECT_NEAR(max.x - min.x, c.width, kNear);
        EXPECT_NEAR(max.y - min.y, c.height, kNear);
        EXPECT_NEAR((max.x + min.x) / 2.0f, c.centreX, kNear);
        EXPECT_NEAR((max.y + min.y) / 2.0f, c.centreY, kNear);
        controller.ZoneBorder = RODAGame::kNoEdge;
        controller.DropHeldElements();
    }
}

// Dragged, the group hangs at the pointer; with the delete key down it is deleted.
TEST_F(UpdateDragTest, TheDeleteKeyDeletesTheHeldGroup) {
    M3DOMObject* ball = Build(kBall, kBallType, 0);
    Hold(ball);
    RODAGame& controller = Controller();
    controller.m_pMOSelection->m_bRelative = 0;
    DragTo(0.5f, 0.5f);
    EXPECT_EQ(controller.m_pMOSelection->m_bRelative, 1);
    EXPECT_EQ(controller.m_pMOSelection->m_pList->m_nCount, 1);

    winapi::ForceActiveWindow(1);
    winapi::InjectKey(SdlScancodeOf(RODAGame::kDeleteKey), true);
    PumpMessages();
    m_game->m_pInputDevice->Update(1.0);
    DragTo(0.5f, 0.5f);
    winapi::InjectKey(SdlScancodeOf(RODAGame::kDeleteKey), false);
    PumpMessages();
    m_game->m_pInputDevice->Update(1.1);
    winapi::ForceActiveWindow(-1);

    EXPECT_EQ(controller.m_pMOSelection->m_pList->m_nCount, 0);
    EXPECT_EQ(Level().CountElementsNamed(kBall, 0), 0u);
}

// With nothing grabbed the rubber band's second corner follows the pointer; not on the start
// screen, and not for a new element.
TEST_F(UpdateDragTest, TheRubberBandFollowsThePointer) {
    RODAGame& controller = Controller();
    controller.m_pMOGrabbed = nullptr;
    controller.m_pMOPickSource = Level().m_pElements;
    m_game->m_nPointerX = 123;
    m_game->m_nPointerY = 45;
    DragTo(1.5f, -0.5f);
    EXPECT_EQ(controller.m_bRubberBand, 1);
    EXPECT_EQ(controller.m_nRubberBand[2], 123);
    EXPECT_EQ(controller.m_nRubberBand[3], 45);
    EXPECT_NEAR(controller.m_vRubberBandEnd.x, 1.5f, kNear);
    EXPECT_NEAR(controller.m_vRubberBandEnd.y, -0.5f, kNear);

    controller.m_bRubberBand = 0;
    controller.m_pMOPickSource = controller.m_pMOElementBars;
    DragTo(1.0f, 1.0f);
    EXPECT_EQ(controller.m_bRubberBand, 0);
    controller.m_pMOPickSource = Level().m_pElements;
    controller.m_bStartScreen = 1;
    DragTo(1.0f, 1.0f);
    EXPECT_EQ(controller.m_bRubberBand, 0);
}

}  // namespace

}  // namespace update_drag_test
