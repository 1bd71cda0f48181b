// The held element put down on a free spot, or refused where it touches a placed element or its
// fuze leaves the board: back at the pick point, let go of, a wall's stretch undone at the end
// it pulled, the pointer shown again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/elements/ElementHelpers.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/TestElements.h"

namespace drop_held_element_test {

namespace {

using namespace test_elements;

constexpr float kNear = 1e-4f;
// Where the held element is taken from, and a free spot away from everything.
const CVector3 kPickedAt(-2.0f, 1.0f, 0.0f);
constexpr float kFreeX = 1.0f;
// A placed ball stands here.
constexpr float kTakenX = 2.5f;

class DropHeldElementTest : public ElementActionTest {
protected:
    // The element built at the pick point and held there.
    void HoldAtPickPoint(M3DOMObject* element) {
        element->m_vPos = kPickedAt;
        element->ResetMoveTarget();
        Tree()->PlaceSubtree(element);
        Hold(element);
    }
    // The hand moved along x until the held element stands at x.
    void Carry(const M3DOMObject* element, float x) {
        M3DOMObject* hand = Controller().m_pMOSelection;
        const float dx = x - element->m_vPos.x;
        (hand->m_bRelative ? hand->m_vPosRel : hand->m_vPos).x += dx;
        (hand->m_bRelative ? hand->m_vTargetRel : hand->m_vTarget).x += dx;
        Tree()->PlaceSubtree(hand);
        EXPECT_NEAR(element->m_vPos.x, x, kNear);
    }
    M3DOMObject* PlacedBall() {
        M3DOMObject* ball = Build(kBall, kBallType, 0);
        ball->m_vPos = CVector3(kTakenX, kPickedAt.y, 0.0f);
        ball->ResetMoveTarget();
        Tree()->PlaceSubtree(ball);
        return ball;
    }
    // A wall of three named segments, and the two its stretch added after them.
    M3DOMObject* StretchedWall(int end) {
        M3DOMObject* wall = Build(element_type::kWallPrefix, 0, 0, 0, 0);
        for (const char* name : {"s0", "s1", "s2"})
            AddSegment(wall, name);
        HoldAtPickPoint(wall);
        EXPECT_EQ(Controller().StartWallStretch(wall, end == kChainFirstEnd ? wall->GetChild(0) : wall->GetChild(2)), 1);
        for (const char* name : {"n0", "n1"})
            AddSegment(wall, name);
        return wall;
    }
    void AddSegment(M3DOMObject* wall, const char* name) {
        M3DOMObject* segment = Tree()->CreateMO(name);
        segment->m_bRelative = 1;
        EXPECT_NE(segment->AddO(kBallModel, CVector3(0.0f, 0.0f, 0.0f)), nullptr);
        M3DOMTree::Reparent(wall, segment);
    }
    static std::vector<std::string> Names(const M3DOMObject* mo) {
        std::vector<std::string> names;
        for (int i = 0; const M3DOMObject* child = mo->GetChild(i); ++i)
            names.emplace_back(child->m_szName);
        return names;
    }
};

TEST_F(DropHeldElementTest, OnAFreeSpotItStaysPutDown) {
    PlacedBall();
    M3DOMObject* held = Build(kBall, kBallType, 0);
    HoldAtPickPoint(held);
    Carry(held, kFreeX);

    EXPECT_EQ(Controller().DropHeldElement(), 1);

    EXPECT_EQ(held->GetParent(), Controller().m_pMOSelection);
    EXPECT_NEAR(held->m_vPos.x, kFreeX, kNear);
}

struct RefusalCase {
    const char* name;
    int end;  // of the wall's stretch
};

// Refused over a placed element, the held wall goes back and loses the segments its stretch
// added at the end it pulled.
TEST_F(DropHeldElementTest, OverAPlacedElementAWallGoesBackUnstretched) {
    const RefusalCase cases[] = {
        {"first end", kChainFirstEnd},
        {"last end", kChainLastEnd},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        M3DOMObject* ball = PlacedBall();
        M3DOMObject* wall = StretchedWall(c.end);
        Carry(wall, kTakenX);
        Controller().m_pMOCursor->SetVisible(0);

        EXPECT_EQ(Controller().DropHeldElement(), 0);

        EXPECT_EQ(wall->GetParent(), Level().m_pElements);
        EXPECT_NEAR(wall->m_vPos.x, kPickedAt.x, kNear);
        EXPECT_NEAR(wall->m_vPos.y, kPickedAt.y, kNear);
        EXPECT_EQ(Names(wall), c.end == kChainFirstEnd ? (std::vector<std::string>{"s2", "n0", "n1"})
                                                       : (std::vector<std::string>{"s0", "s1", "s2"}));
        EXPECT_EQ(Controller().m_pMOCursor->m_bVisible, 1);
        Level().RemoveElement(Level().m_pElements, wall);
        Level().RemoveElement(Level().m_pElements, ball);
    }
}

// A fuze whose path leaves the board is refused on any spot.
TEST_F(DropHeldElementTest, AFuzeOffTheBoardGoesBack) {
    M3DOMObject* fuze = Build(element_type::kFuzeName, 0, 0, 0, 2);
    fuze->GetChild(1)->m_vPosRel = CVector3(40.0f, 0.0f, 0.0f);
    Tree()->PlaceSubtree(fuze);
    Level().LayFuzePaths();
    ASSERT_NE(fuze->m_pFuzePath, nullptr);
    HoldAtPickPoint(fuze);
    Carry(fuze, kFreeX);
    Controller().m_pMOCursor->SetVisible(0);

    EXPECT_EQ(Controller().DropHeldElement(), 0);

    EXPECT_EQ(fuze->GetParent(), Level().m_pElements);
    EXPECT_NEAR(fuze->m_vPos.x, kPickedAt.x, kNear);
    EXPECT_EQ(Controller().m_pMOCursor->m_bVisible, 1);
}

}  // namespace

}  // namespace drop_held_element_test
