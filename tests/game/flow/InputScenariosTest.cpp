// The game played from injected input only, as the program runs it on a copy of the default
// data set: from the start screen into a career by its "new game" sheet, an element taken from
// the level bar, carried across and put on the board, the run started and stopped by its key;
// a rubber band's elements taken back to the level bar in game mode and deleted below the board
// in the editor; the level bar's items taken away by the delete key in the editor; the context menu opening on a rested pointer and closing when it leaves.
#include <gtest/gtest.h>

#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/PlayFixture.h"

namespace input_scenarios_test {

using InputScenariosTest = PlayTest;

TEST_F(InputScenariosTest, ACareerIsPlayedWithTheMouseAndTheStartStopKey) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    EXPECT_EQ(Controller().GameMode, 1);
    EXPECT_EQ(Controller().m_bModeGame, 1);

    M3DOMObject* item = BarItem(kBallItem);
    ASSERT_NE(item, nullptr);
    const int placed = Placed();
    ClickAt(PixelOn(item));
    EXPECT_EQ(Held(), 1) << "taken from the level bar";
    DragTo(kFirstPlace);
    m_driver.RunFrames(kRestFrames * 2);
    ClickAt(PixelOf(kFirstPlace));
    EXPECT_EQ(Placed(), placed + 1) << "put on the board";
    EXPECT_EQ(item->m_nCount, kBallsInBar - 1);

    m_driver.TypeKey(RODAGame::kStartStopKey);
    EXPECT_EQ(Level().m_bRunning, 1u);
    m_driver.RunFrames(kRestFrames);
    m_driver.TypeKey(RODAGame::kStartStopKey);
    EXPECT_EQ(Level().m_bRunning, 0u);
}

// In game mode the player's elements go back to the level bar when let go of over it.
TEST_F(InputScenariosTest, ARubberBandTakesThePlayersElementsBackToTheLevelBar) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    const int placed = Placed();
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kBallItem, kFirstPlace));
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kBallItem, kSecondPlace));
    ASSERT_EQ(Placed(), placed + 2);

    DrawRubberBand(kBandFrom, kBandTo);
    EXPECT_EQ(Held(), 2) << "the placed plank is fixed in game mode";
    M3DOMObject* ball = Controller().m_pMOSelection->GetChild(0);
    ASSERT_NE(ball, nullptr);
    CarryTo(ball, kOverBar);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Placed(), placed);
    ASSERT_NE(BarItem(kBallItem), nullptr);
    EXPECT_EQ(BarItem(kBallItem)->m_nCount, kBallsInBar);
}

// In the editor a rubber band takes every element inside it, and below the board they go.
TEST_F(InputScenariosTest, TheEditorDeletesWhatARubberBandTookBelowTheBoard) {
    ASSERT_NO_FATAL_FAILURE(EnterEditor());
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kBallItem, kFirstPlace));
    ASSERT_EQ(Placed(), 2);

    DrawRubberBand(kBandFrom, kBandTo);
    EXPECT_EQ(Held(), 2);
    CarryTo(Controller().m_pMOSelection->GetChild(0), kBelowBoard);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Placed(), 0);
    EXPECT_EQ(Level().bChanged, 1u);
}

// In the editor the delete key takes one of an item of the level bar under the pointer away, and
// the item with its last one.
TEST_F(InputScenariosTest, TheDeleteKeyTakesItemsOutOfTheLevelBarInTheEditor) {
    ASSERT_NO_FATAL_FAILURE(EnterEditor());
    M3DOMObject* balls = BarItem(kBallItem);
    ASSERT_NE(balls, nullptr);
    MoveTo(PixelOn(balls));
    for (int left = kBallsInBar - 1; left > 0; --left) {
        m_driver.TypeKey(RODAGame::kDeleteKey);
        EXPECT_EQ(balls->m_nCount, left);
    }
    EXPECT_EQ(Level().bChanged, 0u);
    m_driver.TypeKey(RODAGame::kDeleteKey);
    EXPECT_EQ(BarItem(kBallItem), nullptr);
    EXPECT_EQ(Level().bChanged, 1u);
    EXPECT_EQ(Held(), 0);
}

// The menu opens once the pointer has rested on the element, and closes once it has left.
TEST_F(InputScenariosTest, TheContextMenuOpensOnRestAndClosesWhenThePointerLeaves) {
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    ASSERT_NO_FATAL_FAILURE(PlaceFromBar(kBallItem, kFirstPlace));
    M3DOMObject* ball = LastPlaced();
    const M3DOMObject* menu = Controller().m_pMOContextMenu;
    ASSERT_NE(menu, nullptr);
    RestAt(kSecondPlace);
    ASSERT_FALSE(menu->m_bVisible) << "nothing under the pointer";

    MoveTo(PixelOn(ball));
    EXPECT_FALSE(menu->m_bVisible) << "not before the pointer rested";
    m_driver.RunFrames(kRestFrames);
    EXPECT_TRUE(menu->m_bVisible);
    EXPECT_EQ(Controller().m_pMOHitLast, ball);
    DragTo(kSecondPlace);
    EXPECT_FALSE(menu->m_bVisible);
    EXPECT_EQ(Controller().m_pMOHitLast, nullptr);
}

}  // namespace input_scenarios_test
