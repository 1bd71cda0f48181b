// The start-level dialog on the started game, its list filled with the career lab's passed
// experiments: the career started at the chosen one, by the start button or a double click,
// nothing without a choice or for a record the lab no longer holds, and the scroll buttons.
#include <gtest/gtest.h>

#include <utility>

#include "engine/gui/ListBox.h"
#include "engine/gui/NotifyCodes.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgStartLevel.h"
#include "tests/game/ui/CareerLabGameTest.h"

namespace dlg_start_level_test {

namespace {

class StartLevelTest : public CareerLabGameTest {
protected:
    // The list: "1. Experiment 1", "2. Experiment 2", "4. Experiment 4".
    StartLevelTest() {
        m_passed[1] = true;
        m_passed[3] = true;
    }

    void SetUp() override {
        CareerLabGameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Lab().GetCount(), kExperiments);
        Controller().FillStartLevelList();
        ASSERT_NE(List(), nullptr);
        Dialog()->Show();
        m_driver.RunFrame();
    }

    CDlgStartLevel* Dialog() const { return Game().m_pStartLevel; }
    CListBox* List() const { return ChildOf<CListBox>(Dialog(), CDlgStartLevel::kListID); }
    void ClickRow(int row) {
        const POINT centre = GameDriver::RowCentre(*List(), row);
        m_driver.Click(centre.x, centre.y);
    }
    bool Started() const { return Controller().m_bStartScreen == 0; }
};

TEST_F(StartLevelTest, ListsThePassedExperiments) {
    ASSERT_EQ(List()->m_pItems->m_nCount, 3u);
    EXPECT_STREQ(List()->GetItemText({List()->m_pItems, List()->m_pItems->m_pHead}).GetText(), "1. Experiment 1");
}

TEST_F(StartLevelTest, WithoutAChoiceStartDoesNothing) {
    List()->m_Selection = {nullptr, nullptr};
    Dialog()->OnNotify(CDlgStartLevel::kStartID, kNotifyClick);
    EXPECT_TRUE(Shown(Dialog()));
    EXPECT_FALSE(Started());
}

TEST_F(StartLevelTest, ADoubleClickOnTheThirdItemStartsTheCareerThere) {
    const POINT third = GameDriver::RowCentre(*List(), 2);
    m_driver.DoubleClick(third.x, third.y);
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_TRUE(Started());
    EXPECT_EQ(Controller().GameMode, 1);
    EXPECT_EQ(Controller().m_nLevelID, 3);
    EXPECT_STREQ(Level().m_szName, ExperimentName(3).c_str());
}

TEST_F(StartLevelTest, TheStartButtonStartsTheChosenExperiment) {
    ClickRow(1);
    ASSERT_NE(List()->GetSelectedItem(), nullptr);
    m_driver.ClickWindow(Dialog()->GetChildByID(CDlgStartLevel::kStartID));
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_TRUE(Started());
    EXPECT_EQ(Controller().m_nLevelID, 1);
    EXPECT_STREQ(Level().m_szName, ExperimentName(1).c_str());
}

// A record deleted after the list was filled starts nothing.
TEST_F(StartLevelTest, ARecordTheLabNoLongerHoldsStartsNothing) {
    ClickRow(1);
    const CListItem* item = List()->GetSelectedItem();
    ASSERT_NE(item, nullptr);
    Lab().DeleteRecord(reinterpret_cast<CWorldContentRecord*>(item->m_nID));
    Dialog()->OnNotify(CDlgStartLevel::kListID, kNotifyDoubleClick);
    EXPECT_TRUE(Shown(Dialog()));
    EXPECT_FALSE(Started());
}

TEST_F(StartLevelTest, OtherListCodesAndIDsDoNothing) {
    ClickRow(0);
    for (const auto& [id, code] : {std::pair{CDlgStartLevel::kListID, static_cast<int>(kNotifyListPress)},
                                   std::pair{CDlgStartLevel::kListID, static_cast<int>(kNotifyEnter)},
                                   std::pair{0, static_cast<int>(kNotifyClick)},
                                   std::pair{6, static_cast<int>(kNotifyClick)}}) {
        Dialog()->OnNotify(id, code);
        EXPECT_TRUE(Shown(Dialog())) << id << " " << code;
        EXPECT_FALSE(Started()) << id << " " << code;
    }
}

TEST_F(StartLevelTest, CloseHidesTheDialog) {
    m_driver.ClickWindow(Dialog()->GetChildByID(CDlgStartLevel::kCloseID));
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_FALSE(Started());
}

TEST_F(StartLevelTest, TheScrollButtonsMoveTheList) {
    // No whole row fits: each step moves the top by one while items remain below.
    List()->m_rcScreen = {};
    Dialog()->OnNotify(CDlgStartLevel::kScrollDownID, kNotifyClick);
    EXPECT_EQ(List()->m_nTopIndex, 1);
    Dialog()->OnNotify(CDlgStartLevel::kScrollDownID, kNotifyRepeat);
    EXPECT_EQ(List()->m_nTopIndex, 2);
    Dialog()->OnNotify(CDlgStartLevel::kScrollUpID, kNotifyClick);
    EXPECT_EQ(List()->m_nTopIndex, 1);
}

}  // namespace

}  // namespace dlg_start_level_test
