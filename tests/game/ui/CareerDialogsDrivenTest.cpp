// The career played through its two dialogs by injected input: the start-level dialog's list
// as the controller fills it, the first experiment double-clicked, a solve, and the level-done
// dialog's continue button clicked.
#include <gtest/gtest.h>

#include "engine/gui/ListBox.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgLevelDone.h"
#include "game/ui/DlgStartLevel.h"
#include "tests/game/ui/CareerLabGameTest.h"

namespace career_dialogs_driven_test {

namespace {

using CareerDialogsDrivenTest = CareerLabGameTest;

TEST_F(CareerDialogsDrivenTest, StartsAtTheChosenExperimentAndContinuesToTheNext) {
    CDlgStartLevel* startLevel = Game().m_pStartLevel;
    Controller().FillStartLevelList();
    startLevel->Show();
    m_driver.RunFrame();
    const CListBox* list = ChildOf<CListBox>(startLevel, CDlgStartLevel::kListID);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_pItems->m_nCount, 1u);

    const POINT first = GameDriver::RowCentre(*list, 0);
    m_driver.DoubleClick(first.x, first.y);
    EXPECT_FALSE(Shown(startLevel));
    EXPECT_EQ(Controller().m_bStartScreen, 0);
    EXPECT_EQ(Controller().GameMode, 1);
    EXPECT_EQ(Controller().m_nLevelID, 0);
    EXPECT_STREQ(Level().m_szName, ExperimentName(0).c_str());

    // The solve as the goal test leaves it.
    Level().StartStop();
    Level().bCompleted = 1;
    ++Level().m_nLevelCompletedTries;
    CDlgLevelDone* levelDone = Game().m_pLevelDone;
    levelDone->Show();
    m_driver.RunFrame();
    m_driver.ClickWindow(levelDone->GetChildByID(CDlgLevelDone::kContinueID));
    EXPECT_FALSE(Shown(levelDone));
    EXPECT_EQ(Controller().m_nLevelID, 1);
    EXPECT_STREQ(Level().m_szName, ExperimentName(1).c_str());
}

}  // namespace

}  // namespace career_dialogs_driven_test
