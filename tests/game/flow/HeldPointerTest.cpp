// The pointer on the board: the ray through the pointer's pixel from the game's camera as
// start-up sets it meets the board where the camera's view shows it, on the recording render
// device and on the real one; and where the cursor lies decides the three pointer tests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderDevice.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/GameFlowFixture.h"

namespace held_pointer_test {

namespace {

// The game camera looks from z -12.8 with a vertical field of 30 degrees onto a 4:3 window: at
// z 0 it shows the board from -4.57 to 4.57 across and -3.43 to 3.43 up.
const double kEyeDistance = 12.8;
const double kHalfFieldY = 15.0 * 3.14159265358979 / 180.0;
const double kBoardHalfHeight = kEyeDistance * std::tan(kHalfFieldY);
const double kBoardHalfWidth = kBoardHalfHeight * fixture::kWidth / fixture::kHeight;
// A pixel's width on the board, and some.
constexpr float kTolerance = 0.02f;

class PlaceAtPointerTest : public GameFlowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam())
            UseRecordingDevice();
        ASSERT_TRUE(StartToControllerSetUp());
        // The camera as start-up set it, before the start screen moves it.
        CCamera* camera = m_game->m_pCamera;
        ASSERT_NE(camera, nullptr);
        const CVector3 eye = camera->m_vPosition;
        const CVector3 target = camera->m_vTarget;
        Controller().InitGame();
        camera->SetEye(eye);
        camera->SetTarget(target);
        camera->Apply(m_game->m_pRenderDevice);
        ASSERT_NE(Controller().m_pMOCursor, nullptr);
    }

    CVector3 CursorAt(int x, int y) {
        m_game->m_nPointerX = x;
        m_game->m_nPointerY = y;
        Controller().PlaceAtPointer();
        return Controller().m_pMOCursor->m_vPos;
    }
};

struct Pixel {
    const char* name;
    int x;
    int y;
    double boardX;  // in half widths of the view, right positive
    double boardY;  // in half heights, up positive
};

TEST_P(PlaceAtPointerTest, CentreAndCornersMeetTheBoardAtTheEdgesOfTheView) {
    const int right = fixture::kWidth - 1;
    const int bottom = fixture::kHeight - 1;
    const Pixel pixels[] = {
        {"centre", fixture::kWidth / 2, fixture::kHeight / 2, 0.0, 0.0},
        {"top left", 0, 0, -1.0, 1.0},
        {"top right", right, 0, 1.0, 1.0},
        {"bottom left", 0, bottom, -1.0, -1.0},
        {"bottom right", right, bottom, 1.0, -1.0},
    };
    for (const Pixel& pixel : pixels) {
        SCOPED_TRACE(pixel.name);
        const CVector3 cursor = CursorAt(pixel.x, pixel.y);
        EXPECT_NEAR(cursor.x, pixel.boardX * kBoardHalfWidth, kTolerance);
        EXPECT_NEAR(cursor.y, pixel.boardY * kBoardHalfHeight, kTolerance);
        EXPECT_EQ(cursor.z, 0.0f);
        // The cursor stands where it is put, and the ray is kept as the pick ray.
        const M3DOMObject* mo = Controller().m_pMOCursor;
        EXPECT_EQ(mo->m_vTarget.x, cursor.x);
        EXPECT_EQ(mo->m_vTarget.y, cursor.y);
        const CVector3& origin = Controller().m_vPickRayOrigin;
        const CVector3& direction = Controller().m_vPickRayDirection;
        ASSERT_NE(direction.z, 0.0f);
        const float along = -origin.z / direction.z;
        EXPECT_NEAR(origin.x + along * direction.x, cursor.x, 1e-4f);
        EXPECT_NEAR(origin.y + along * direction.y, cursor.y, 1e-4f);
    }
}

// An orthographic camera looking along the board gives rays that never meet it: the cursor
// stays where it was.
TEST_P(PlaceAtPointerTest, ARayAlongTheBoardLeavesTheCursorWhereItWas) {
    const CVector3 before = CursorAt(fixture::kWidth / 4, fixture::kHeight / 4);
    CCamera* camera = m_game->m_pCamera;
    camera->m_nProjection = 1;
    camera->m_bDirty = 1;
    camera->SetEye(CVector3(-10.0f, 0.0f, -5.0f));
    camera->SetTarget(CVector3(0.0f, 0.0f, -5.0f));
    camera->Apply(m_game->m_pRenderDevice);
    const CVector3 after = CursorAt(fixture::kWidth / 2, fixture::kHeight / 2);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    EXPECT_EQ(Controller().m_vPickRayDirection.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Devices, PlaceAtPointerTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "RecordingDevice" : "RealDevice";
                         });

struct PointerCase {
    const char* name;
    float x;
    float y;
    bool overBars;
    bool belowBoard;
    bool onBoard;
};

class PointerTestsTest : public GameFlowTest {};

TEST_F(PointerTestsTest, TellWhereTheCursorLies) {
    ASSERT_TRUE(StartWithController());
    M3DOMObject* cursor = Controller().m_pMOCursor;
    ASSERT_NE(cursor, nullptr);
    const PointerCase cases[] = {
        {"on the board", 0.0f, 0.0f, false, false, true},
        {"over the bars", 3.2f, 0.0f, true, false, false},
        {"at the bars' edge", 3.15f, 0.0f, false, false, false},
        {"below the board", 0.0f, -2.3f, false, true, false},
        {"at the board's bottom", 0.0f, -2.2f, false, false, false},
        {"below the bars", 3.2f, -2.3f, true, true, false},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        cursor->m_vPos = CVector3(c.x, c.y, 0.0f);
        EXPECT_EQ(Controller().IsPointerOverBars(), c.overBars);
        EXPECT_EQ(Controller().IsPointerBelowBoard(), c.belowBoard);
        EXPECT_EQ(Controller().IsPointerOnBoard(), c.onBoard);
    }
}

}  // namespace

}  // namespace held_pointer_test
