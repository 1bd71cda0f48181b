// A new element put on the board as a copy of the held one: from the palette, from the level
// bar using up its item, refused where it looks invalid, and a fuze laid point by point.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/flow/FuzePath.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "tests/game/flow/ElementActionFixture.h"
#include "tests/support/TestElements.h"

namespace place_clone_test {

namespace {

using namespace test_elements;

constexpr float kNear = 1e-4f;
const CVector3 kHeldAt(-1.0f, 0.5f, 0.0f);

class PlaceCloneTest : public ElementActionTest {
protected:
    // A copy of name held at kHeldAt, new from the palette or the level bar.
    M3DOMObject* HoldCopy(const char* name, bool fromBar) {
        return HoldNew(name, fromBar ? Level().m_pLevelBar : Controller().m_pMOElementBars, kHeldAt.x, kHeldAt.y);
    }
    M3DOMObject* BarItem(const char* name, int count) {
        M3DOMObject* item = Build(name, 0, 0);
        item->m_nCount = count;
        M3DOMTree::Reparent(Level().m_pLevelBar, item);
        return item;
    }
    int Placed() const { return Level().m_pElements->m_pList->m_nCount; }
};

TEST_F(PlaceCloneTest, FromThePaletteACopyWhereTheHeldOneStands) {
    M3DOMObject* held = HoldCopy(kBall, false);
    held->m_nCount = 3;
    held->SetVisible(0);
    held->SetHit(0);

    M3DOMObject* clone = Controller().PlaceClone(held);

    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->m_szName, kBall);
    EXPECT_EQ(clone->GetParent(), Level().m_pElements);
    EXPECT_EQ(clone->m_nCount, 1);
    EXPECT_EQ(clone->m_bRelative, 0);
    EXPECT_NEAR(clone->m_vPos.x, kHeldAt.x, kNear);
    EXPECT_NEAR(clone->m_vPos.y, kHeldAt.y, kNear);
    EXPECT_EQ(clone->m_bVisible, 1);
    EXPECT_EQ(clone->GetO(0)->m_bHit, 1);
    EXPECT_EQ(clone->m_nUnlocked, 0);
    EXPECT_EQ(clone->m_nGoal, 0);
    EXPECT_EQ(held->GetParent(), Controller().m_pMOSelection);
    EXPECT_EQ(Controller().m_pMOPickSource, Controller().m_pMOElementBars);
}

TEST_F(PlaceCloneTest, AZoneBecomesAGoalToReach) {
    M3DOMObject* clone = Controller().PlaceClone(HoldCopy("tmo_zone", false));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_nGoal, 1);
}

// Where the group looks invalid nothing changes: the element stays held, nothing is placed.
TEST_F(PlaceCloneTest, RefusedWhereItLooksInvalid) {
    M3DOMObject* item = BarItem(kBall, 2);
    M3DOMObject* held = HoldCopy(kBall, true);
    Controller().m_pShaderSelection = Controller().m_pShaderSelectionInvalid;
    const int placed = Placed();

    EXPECT_EQ(Controller().PlaceClone(held), nullptr);

    EXPECT_EQ(Placed(), placed);
    EXPECT_EQ(item->m_nCount, 2);
    EXPECT_EQ(held->GetParent(), Controller().m_pMOSelection);
    EXPECT_EQ(Controller().m_pMOPickSource, Level().m_pLevelBar);
}

// From the level bar: unlocked copies, the item's COUNT down by one each; the last one takes
// the item off the bar and the held copy out of the hand.
TEST_F(PlaceCloneTest, FromTheLevelBarTheItemIsUsedUp) {
    M3DOMObject* item = BarItem(kBall, 2);
    M3DOMObject* held = HoldCopy(kBall, true);

    M3DOMObject* first = Controller().PlaceClone(held);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nUnlocked, 1);
    EXPECT_EQ(item->m_nCount, 1);
    EXPECT_EQ(held->GetParent(), Controller().m_pMOSelection);

    M3DOMObject* second = Controller().PlaceClone(held);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_nUnlocked, 1);
    EXPECT_EQ(Level().m_pLevelBar->m_pList->m_nCount, 0);
    EXPECT_EQ(Controller().m_pMOSelection->m_pList->m_nCount, 0);
    EXPECT_EQ(Controller().m_pMOPickSource, nullptr);
    EXPECT_EQ(Controller().m_pMOGrabbedLooseEnd, nullptr);
    EXPECT_EQ(Level().CountElementsNamed(kBall, 0), 2u);
}

// A copy held from the level bar hangs in front of the board at the bar's depth; it is put down
// on the board plane, where its points can meet those of the elements already there.
TEST_F(PlaceCloneTest, FromTheLevelBarACopyComesDownOnTheBoardPlane) {
    BarItem(kBall, 1);
    M3DOMObject* held = HoldCopy(kBall, true);
    held->m_vPos.z = -0.1f;

    M3DOMObject* clone = Controller().PlaceClone(held);

    ASSERT_NE(clone, nullptr);
    EXPECT_NEAR(clone->m_vPos.x, kHeldAt.x, kNear);
    EXPECT_NEAR(clone->m_vPos.y, kHeldAt.y, kNear);
    EXPECT_EQ(clone->m_vPos.z, 0.0f);
}

// The fuze's dummy starts a fuze at the pointer with two keys there; each further placing adds
// a point and a key at the pointer while the path is shorter than 10.
TEST_F(PlaceCloneTest, AFuzeIsLaidPointByPoint) {
    M3DOMObject* held = HoldCopy(kFuzeDummyTemplate, false);
    RODAGame& controller = Controller();
    controller.m_pMOCursor->m_vPos = CVector3(-2.0f, 0.0f, 0.0f);

    M3DOMObject* fuze = controller.PlaceClone(held);
    ASSERT_NE(fuze, nullptr);
    EXPECT_STREQ(fuze->m_szName, kFuze);
    EXPECT_EQ(controller.MOFuze, fuze);
    ASSERT_NE(fuze->m_pFuzePath, nullptr);
    const CSpline& spline = fuze->m_pFuzePath->m_Spline;
    ASSERT_EQ(spline.m_nKeys, 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(spline.m_pKeys[i].m_vPosition.x, -2.0f, kNear);
        EXPECT_NEAR(spline.m_pKeys[i].m_vPosition.y, 0.0f, kNear);
    }
    ASSERT_NE(fuze->GetChild(0), nullptr);
    EXPECT_EQ(fuze->GetChild(0)->m_nValN, 0);
    const int placed = Placed();

    // 3.0 a step: 12.0 long after four, and no further key after that.
    const std::vector<std::pair<float, bool>> steps = {{1.0f, true}, {4.0f, true}, {7.0f, true}, {10.0f, true},
                                                        {10.5f, false}};
    uint32_t keys = 2;
    for (const auto& [x, added] : steps) {
        SCOPED_TRACE(x);
        controller.m_pMOCursor->m_vPos = CVector3(x, 0.0f, 0.0f);
        M3DOMObject* point = controller.PlaceClone(held);
        EXPECT_EQ(point != nullptr, added);
        keys += added ? 1 : 0;
        EXPECT_EQ(spline.m_nKeys, keys);
        if (point) {
            EXPECT_EQ(point->GetParent(), fuze);
            EXPECT_NEAR(point->m_vPos.x, x, kNear);
            EXPECT_NEAR(spline.m_pKeys[keys - 1].m_vPosition.x, x, kNear);
        }
    }
    EXPECT_EQ(fuze->m_pList->m_nCount, 5);
    EXPECT_EQ(Placed(), placed);
    controller.MOFuze = nullptr;
}

}  // namespace

}  // namespace place_clone_test
