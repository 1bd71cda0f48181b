// The connector a press lands on: the nearest point of the kind within 0.1 of the cursor, or on
// a ring between two distances, as a belt gear's rim.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/Connection.h"
#include "game/flow/RODAGame.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/TestElements.h"

namespace connector_near_pointer_test {

namespace {

using namespace test_elements;

constexpr char kPostModel[] = "MODEL_TEST_POST";
// The post stands here; its wheel point at its middle, its cable point 0.1 above, its rope
// point 0.1 below.
constexpr float kPostX = 1.0f;
constexpr float kPostY = 1.0f;
// A belt gear's rim.
constexpr float kRimInner = 0.03f;
constexpr float kRimOuter = 0.17f;

struct ReachCase {
    const char* name;
    float dx;
    float dy;
    int kind;
    bool ring;
    int expected;  // the index of the point of that kind, -1 none
};

class ConnectorNearPointerTest : public ElementActionTest {
protected:
    void SetUp() override {
        ElementActionTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pPost = Build(kPost, 0, 0, 1, 0, kPostModel);
        m_pPost->m_vPos = CVector3(kPostX, kPostY, 0.0f);
        m_pPost->ResetMoveTarget();
        Tree()->PlaceSubtree(m_pPost);
    }
    ConnectionPoint* Near(float dx, float dy, int kind, float inner = 0.0f, float outer = 0.0f) {
        Controller().m_pMOCursor->m_vPos = CVector3(kPostX + dx, kPostY + dy, 0.0f);
        return Controller().ConnectorNearPointer(m_pPost, kind, inner, outer);
    }
    ConnectionPoint* Point(int kind, int n) const { return m_pPost->GetConnection(kind, n); }
    void ExpectFound(const std::vector<ReachCase>& cases) {
        for (const ReachCase& c : cases) {
            SCOPED_TRACE(c.name);
            ConnectionPoint* found = Near(c.dx, c.dy, c.kind, c.ring ? kRimInner : 0.0f, c.ring ? kRimOuter : 0.0f);
            EXPECT_EQ(found, c.expected < 0 ? nullptr : Point(c.kind, c.expected));
        }
    }

    M3DOMObject* m_pPost = nullptr;
};

TEST_F(ConnectorNearPointerTest, ThePointOfTheKindWithinReach) {
    const std::vector<ReachCase> cases = {
        {"on the cable point", 0.0f, 0.1f, kConnectionCable, false, 0},
        {"0.09 from it", 0.0f, 0.19f, kConnectionCable, false, 0},
        {"0.11 from it", 0.0f, 0.21f, kConnectionCable, false, -1},
        {"the rope point below", 0.0f, -0.15f, kConnectionRope, false, 0},
        {"the wheel at its middle", 0.0f, 0.0f, kConnectionBelt, false, 0},
        {"the rim leaves the middle out", 0.0f, 0.0f, kConnectionBelt, true, -1},
        {"0.02 from the middle", -0.02f, 0.0f, kConnectionBelt, true, -1},
        {"on the rim", -0.1f, 0.0f, kConnectionBelt, true, 0},
        {"at the rim's outer edge", -0.16f, 0.0f, kConnectionBelt, true, 0},
        {"beyond the rim", -0.18f, 0.0f, kConnectionBelt, true, -1},
        {"far away", 2.0f, 2.0f, kConnectionBelt, false, -1},
    };
    ExpectFound(cases);
}

// Of two points within reach the nearer; on one wheel's middle the other's rim takes the press.
TEST_F(ConnectorNearPointerTest, TheNearerOfTwoPoints) {
    // A second set of points 0.15 right of the first.
    ASSERT_NE(m_pPost->AddO(kPostModel, CVector3(0.15f, 0.0f, 0.0f)), nullptr);
    Tree()->PlaceSubtree(m_pPost);
    ASSERT_EQ(m_pPost->CountConnectionsOfKind(kConnectionCable), 2);
    const std::vector<ReachCase> cases = {
        {"nearer the first", 0.05f, 0.1f, kConnectionCable, false, 0},
        {"nearer the second", 0.1f, 0.1f, kConnectionCable, false, 1},
        {"the first wheel's middle", 0.0f, 0.0f, kConnectionBelt, true, 1},
        {"on both rims", 0.06f, 0.0f, kConnectionBelt, true, 0},
    };
    ExpectFound(cases);
}

TEST_F(ConnectorNearPointerTest, NoneWithoutElementCursorOrPointsOfTheKind) {
    EXPECT_EQ(Near(0.0f, 0.1f, kConnectionCable), Point(kConnectionCable, 0));
    EXPECT_EQ(Controller().ConnectorNearPointer(nullptr, kConnectionCable), nullptr);
    M3DOMObject* ball = Build(kBall, kBallType, 0);
    Controller().m_pMOCursor->m_vPos = ball->m_vPos;
    EXPECT_EQ(Controller().ConnectorNearPointer(ball, kConnectionCable), nullptr);
    M3DOMObject* cursor = Controller().m_pMOCursor;
    Controller().m_pMOCursor = nullptr;
    EXPECT_EQ(Controller().ConnectorNearPointer(m_pPost, kConnectionCable), nullptr);
    Controller().m_pMOCursor = cursor;
}

}  // namespace

}  // namespace connector_near_pointer_test
