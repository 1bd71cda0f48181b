// The experiment lists: the selection dialog over an empty level with the current experiment
// selected and scrolled to; the start-level list of the passed experiments, the first always;
// the deletion of an experiment, dropping first what the player holds of the current one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/ListBox.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/ui/Captions.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgStartLevel.h"
#include "tests/game/flow/CareerFixture.h"

namespace experiment_lists_test {

namespace {

// Each item's text, in order from the list's head to its tail.
std::vector<std::string> Texts(const CListBox* list) {
    std::vector<std::string> texts;
    for (const CItemList::Node* node = list->m_pItems->m_pHead; node; node = node->m_pNext)
        texts.emplace_back(node->m_data->m_sText.GetText());
    return texts;
}

std::vector<intptr_t> Ids(const CListBox* list) {
    std::vector<intptr_t> ids;
    for (const CItemList::Node* node = list->m_pItems->m_pHead; node; node = node->m_pNext)
        ids.push_back(node->m_data->m_nID);
    return ids;
}

// The item ids checked below are the records' addresses, cast to intptr_t.
intptr_t IdOf(const CWorldContentRecord* record) {
    return reinterpret_cast<intptr_t>(record);
}

using ListsTest = CareerTest;

TEST_F(ListsTest, TheSelectionSelectsAndScrollsToTheCurrentExperimentOverAnEmptyLevel) {
    // The free lab holds kCareerCount records and Load adds one more, so the list below has
    // kCareerCount + 1 items.
    UseFreeLab(kCareerCount);
    Load(NumberedExperiment(0));
    Controller().m_pLab->m_pCurrent = Record(7);
    Level().bChanged = 1;
    Level().m_bNewExperiment = 1;
    // The dialog is hidden first, so the visible flag checked below comes from
    // ShowExperimentSelection.
    m_game->m_pChooseLevel->Hide();

    Controller().ShowExperimentSelection();

    EXPECT_EQ(Controller().nMode, 1);
    EXPECT_EQ(Level().bChanged, 0u);
    EXPECT_EQ(Level().m_bNewExperiment, 0u);
    EXPECT_NE(m_game->m_pChooseLevel->m_nFlags & CWnd::kVisible, 0u);
    const CListBox* list = ChoiceList();
    ASSERT_EQ(list->m_pItems->m_nCount, static_cast<uint32_t>(kCareerCount + 1));
    // Items are numbered from one, so record 0 is shown as "1. Experiment 1".
    EXPECT_EQ(Texts(list).front(), "1. Experiment 1");
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_EQ(list->GetSelectedItem()->m_nID, IdOf(Record(7)));
    // The top index equals the selected record's index, 7, so the list is scrolled to it.
    EXPECT_EQ(list->m_nTopIndex, 7);
    // Showing the selection drops the lab's current record after selecting it.
    EXPECT_EQ(Controller().m_pLab->m_pCurrent, nullptr);
}

TEST_F(ListsTest, WithoutACurrentExperimentNothingIsSelected) {
    UseFreeLab(5);
    Controller().ShowExperimentSelection();
    EXPECT_EQ(ChoiceList()->GetSelectedItem(), nullptr);
    EXPECT_EQ(ChoiceList()->m_nTopIndex, 0);
    EXPECT_EQ(Texts(ChoiceList()).size(), 5u);
}

TEST_F(ListsTest, TheStartLevelListHoldsThePassedExperimentsAndAlwaysTheFirst) {
    // Of eight records, 2 and 5 are passed. Record 0 is listed as well, so the list holds records
    // 0, 2 and 5, each numbered index + 1.
    UseGameLab(8, kCareerCreator, {2, 5});
    // A stale item shows that filling empties the list first.
    StartLevelList()->AddItem({nullptr, nullptr}, "old", 0, 0);
    Controller().FillStartLevelList();
    EXPECT_EQ(Texts(StartLevelList()),
              (std::vector<std::string>{"1. Experiment 1", "3. Experiment 3", "6. Experiment 6"}));
    EXPECT_EQ(Ids(StartLevelList()), (std::vector<intptr_t>{IdOf(Record(0)), IdOf(Record(2)), IdOf(Record(5))}));
    EXPECT_EQ(Record(0)->m_nType, 1u);
}

TEST_F(ListsTest, AnEmptyLabListsNothing) {
    UseFreeLab(0);
    StartLevelList()->AddItem({nullptr, nullptr}, "old", 0, 0);
    Controller().FillStartLevelList();
    EXPECT_TRUE(Texts(StartLevelList()).empty());
}

// Dialog scripts are data: a dialog without its list is left alone.
TEST_F(ListsTest, ADialogWithoutItsListIsSkipped) {
    UseFreeLab(5);
    Controller().m_pLab->m_pCurrent = Record(2);
    // With the dialogs' children deleted, neither list exists, and both calls must return without
    // one.
    m_game->m_pChooseLevel->DeleteChildren();
    m_game->m_pStartLevel->DeleteChildren();
    Controller().ShowExperimentSelection();
    Controller().FillStartLevelList();
    // The current record is still dropped and record 0 still has type 1, so only the list work is
    // skipped.
    EXPECT_EQ(Controller().m_pLab->m_pCurrent, nullptr);
    EXPECT_EQ(Record(0)->m_nType, 1u);
}

// The file that the editor's lab is saved to.
std::string EditorLabPath(const GameRoot& root) {
    return root.File("data/labs/sandbox.zql");
}

TEST_F(ListsTest, DeletingNoExperimentDoesNothing) {
    UseFreeLab(3);
    Controller().DeleteExperiment(nullptr);
    EXPECT_EQ(Controller().m_pLab->GetCount(), 3);
    // A null record neither writes the lab file nor posts a message.
    EXPECT_FALSE(std::filesystem::exists(EditorLabPath(m_root)));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ListsTest, DeletingTheCurrentExperimentFirstDropsWhatThePlayerHolds) {
    UseFreeLab(3);
    RODAGame& c = Controller();
    ASSERT_NE(Level().LoadCurrent(Record(1)), 0u);
    M3DOMObject* element = Level().m_pElements->GetChild(0);
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(M3DOMTree::Reparent(c.m_pMOSelection, element), 1);
    // The pick source is set as it is when the player picks the element from the placed ones.
    c.m_pMOPickSource = Level().m_pElements;
    const CWorldContentRecord* deleted = Record(1);

    // After LoadCurrent, record 1 is the lab's current record, so deleting it first gives back the
    // held element.
    c.DeleteExperiment(Record(1));

    EXPECT_EQ(c.m_pMOSelection->m_pList->m_nCount, 0u);
    // The held element is back under the placed elements.
    EXPECT_EQ(element->m_pParent, Level().m_pElements);
    EXPECT_EQ(c.m_pLab->GetCount(), 2);
    EXPECT_EQ(c.m_pLab->IndexOf(deleted), -1);
    // The deletion saves the lab, which writes its file.
    EXPECT_TRUE(std::filesystem::exists(EditorLabPath(m_root)));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), TextOf(c.m_StringTable, "experiment_deleted"));
}

// Another experiment than the current one leaves the held elements where they are.
TEST_F(ListsTest, DeletingAnotherExperimentLeavesTheHeldElements) {
    UseFreeLab(3);
    RODAGame& c = Controller();
    ASSERT_NE(Level().LoadCurrent(Record(1)), 0u);
    M3DOMObject* element = Level().m_pElements->GetChild(0);
    ASSERT_EQ(M3DOMTree::Reparent(c.m_pMOSelection, element), 1);
    // Record 2 is not the current record, so the held element stays in the selection while the lab
    // still loses a record.
    c.DeleteExperiment(Record(2));
    EXPECT_EQ(element->m_pParent, c.m_pMOSelection);
    EXPECT_EQ(c.m_pLab->GetCount(), 2);
}

}  // namespace

}  // namespace experiment_lists_test
