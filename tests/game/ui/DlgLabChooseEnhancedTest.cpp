// The editor's lab chooser on the started game: a new own lab made under the first name the
// list does not carry, saved empty with the player's header, loaded as the editor's lab and
// selected in the list filled again, the dialog staying open; nothing said to be made when it
// cannot be saved; the deletion of the selected lab asked, and carried out by the desktop's Yes
// on the start screen, the lab choice going on whatever the answer; and the dialog driven on
// the default data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/AtomicFileTestHooks.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/NotifyCodes.h"
#include "game/ui/DlgMessageBox.h"
#include "tests/game/flow/PlayerHeader.h"
#include "tests/game/ui/LabChoiceFixture.h"

namespace dlg_lab_choose_enhanced_test {

// Screen mode in which a choice names the editor's lab.
constexpr int kEditorMode = CDlgLabChoose::kEditorLabMode;
// The screen mode while the experiment list is shown.
constexpr int kExperimentListMode = 1;

class EnhancedLabChoiceTest : public LabChoiceTest {
protected:
    // Every test starts with the dialog shown in editor mode. The fixture stops after a fatal base
    // failure so it never shows a dialog on a half set-up game.
    void SetUp() override {
        LabChoiceTest::SetUp();
        if (HasFatalFailure())
            return;
        ShowDialog(Dialog(), kEditorMode);
    }
    void TearDown() override {
        // Clears the forced commit failure, so it does not leak into later tests.
        SetAtomicFileCommitFailure(false);
        LabChoiceTest::TearDown();
    }

    CDlgLabChooseEnhanced* Dialog() const { return Game().m_pLabChooseEnhanced; }
    CListBox* List() const { return ListOf(Dialog()); }
    // The localized own-lab name plus a number; on the default data set 0 gives MyLab0.
    std::string OwnName(int n) const { return Text("my_lab") + std::to_string(n); }
    bool Said(const std::string& text) const {
        const std::vector<std::string> texts = Messages();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The open question on the desktop; none.
    CDlgMessageBox* Question() const {
        // Looks up the desktop's current message box ID and casts, so it gives null both when no
        // box is there and when the child is not a message box.
        return dynamic_cast<CDlgMessageBox*>(Desktop().GetChildByID(Desktop().m_nMessageBoxID));
    }
    // The selected lab's deletion asked and the question's button clicked.
    void AnswerDeletion(const std::string& lab, uint32_t answer) {
        // The answer flag doubles as the button's child ID on the question. The frame between the
        // click and the answer lets the question appear.
        Select(List(), lab);
        Dialog()->OnNotify(CDlgLabChooseEnhanced::kDeleteID, kNotifyClick);
        m_driver.RunFrame();
        ASSERT_NE(Question(), nullptr);
        m_driver.ClickWindow(Question()->GetChildByID(static_cast<int>(answer)));
    }
};

// --- the new lab -------------------------------------------------------------------------------

struct NewLabCase {
    const char* name;
    // Numbers of own labs put on disk before the click, each a copy of the own lab.
    std::vector<int> listed;
    // Number the new lab is expected to get.
    int made;
    // The listed labs' names in lower case.
    bool lowerCase = false;

    friend void PrintTo(const NewLabCase& c, std::ostream* out) { *out << c.name; }
};

// The lowest number that no listed lab carries is used: none listed gives 0, 0 and 1 give 2, and 1
// alone leaves 0 free. Under lowerCase, 0 counts as taken although it is listed in another case.
const NewLabCase kNewLabCases[] = {
    {"NoneListedGivesZero", {}, 0},
    {"ZeroAndOneListedGiveTwo", {0, 1}, 2},
    {"AGapIsFilledFirst", {1}, 0},
    // Saving would replace the file of the other case.
    {"ANameListedInAnotherCaseIsTaken", {0}, 1, true},
};

class NewLabTest : public EnhancedLabChoiceTest, public ::testing::WithParamInterface<NewLabCase> {};

TEST_P(NewLabTest, TakesTheFirstFreeNameAndBecomesTheEditorsLab) {
    const NewLabCase& c = GetParam();
    const auto listedName = [&c, this](int n) {
        std::string name = OwnName(n);
        if (c.lowerCase)
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return name;
    };
    for (const int n : c.listed)
        CopyOwnLab(listedName(n));
    // The list is filled again from the lab folder, so the copies just made are listed.
    Controller().ListLabs(1);
    const std::string name = OwnName(c.made);
    // The expected name must be free before the click, or the checks below would pass on an old
    // file.
    ASSERT_FALSE(LabExists(name));

    Dialog()->OnNotify(CDlgLabChooseEnhanced::kNewLabID, kNotifyClick);

    // The container has no suffix of its own: the name carries it once.
    ASSERT_TRUE(LabExists(name));
    EXPECT_FALSE(std::filesystem::exists(LabPath(name + ".zql")));
    // The new lab is read into a fresh container from the game's lab folder. The player's header
    // is read alongside it, and a positive result means the load worked.
    CWorldContent lab;
    SetLabPlace(&lab, m_root.File(kGameLabFolder));
    PlayerHeader header{};
    ASSERT_GT(lab.Load(name.c_str(), header.data(), RODAGame::kHeaderSize, kScriptKey), 0);
    EXPECT_EQ(lab.GetCount(), 0);
    // The lab is saved with the controller's player header.
    EXPECT_EQ(header, HeaderOf(Controller()));
    for (const int n : c.listed)
        EXPECT_EQ(ReadText(LabPath(listedName(n))), ReadText(LabPath(kOwnLab))) << "listed labs stay as they are";

    EXPECT_EQ(std::string(Game().m_szLabNameEditor), name);
    EXPECT_EQ(Controller().m_pLab->GetCount(), 0);
    // The loaded lab's header equals the player's header over the full header size.
    EXPECT_EQ(0, memcmp(Controller().m_szLabHeader, Controller().m_szPlayerHeader, RODAGame::kHeaderSize))
        << "loaded as the editor's lab";
    EXPECT_EQ(Selected(List()), name);
    EXPECT_TRUE(Said(Text("new_lab_created")));
    EXPECT_TRUE(Shown(Dialog()));
    // The dialog stays open in editor mode after making a lab.
    EXPECT_EQ(Controller().nMode, kEditorMode);
}

INSTANTIATE_TEST_SUITE_P(Names, NewLabTest, ::testing::ValuesIn(kNewLabCases),
                         [](const ::testing::TestParamInfo<NewLabCase>& info) { return info.param.name; });

// Each click reports its own lab: two clicks give two messages and the labs 0 and 1. The editor's
// lab is the last one made.
TEST_F(EnhancedLabChoiceTest, EachNewLabIsSaidAgain) {
    Dialog()->OnNotify(CDlgLabChooseEnhanced::kNewLabID, kNotifyClick);
    Dialog()->OnNotify(CDlgLabChooseEnhanced::kNewLabID, kNotifyClick);
    const std::vector<std::string> texts = Messages();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), Text("new_lab_created")), 2);
    EXPECT_TRUE(LabExists(OwnName(0)));
    EXPECT_TRUE(LabExists(OwnName(1)));
    EXPECT_EQ(std::string(Game().m_szLabNameEditor), OwnName(1));
}

TEST_F(EnhancedLabChoiceTest, ALabThatCannotBeSavedIsNotSaidToBeMade) {
    // Every atomic commit fails, so the new lab's file is never written.
    SetAtomicFileCommitFailure(true);
    Dialog()->OnNotify(CDlgLabChooseEnhanced::kNewLabID, kNotifyClick);
    EXPECT_FALSE(LabExists(OwnName(0)));
    EXPECT_FALSE(Said(Text("new_lab_created")));
    // The failure is reported with the lab's name in quotes in front of the localized text.
    EXPECT_TRUE(Said("'" + OwnName(0) + "' " + Text("saving_lab_failed")));
    EXPECT_STREQ(Game().m_szLabNameEditor, kEditorLab);
    // The creator from the fixture's loaded lab is still there, so nothing new was loaded.
    EXPECT_EQ(LoadedCreator(), "TOLP") << "no lab loaded";
    EXPECT_EQ(Selected(List()), kEditorLab);
    EXPECT_TRUE(Shown(Dialog()));
}

// --- the deletion ------------------------------------------------------------------------------

TEST_F(EnhancedLabChoiceTest, TheDeletionIsAskedWithYesNoAndCancel) {
    Select(List(), kOwnLab);
    Dialog()->OnNotify(CDlgLabChooseEnhanced::kDeleteID, kNotifyClick);
    CDlgMessageBox* question = Question();
    ASSERT_NE(question, nullptr);
    // The question is a child of the desktop, not of the dialog.
    EXPECT_EQ(question->m_pParent, &Desktop());
    EXPECT_EQ(question->m_nAnswerFlags, kAnswerYes | kAnswerNo | kAnswerCancel);
    EXPECT_EQ(std::string(question->m_sText.GetText()), Text("want_to_delete_lab_q"));
    EXPECT_EQ(std::string(question->m_sName.GetText()), Text("delete_lab_q"));
    // The question code and the lab name are stored for the answer to act on later.
    EXPECT_EQ(Controller().m_nQuestionCode, RODAGame::kDeleteLabQuestion);
    EXPECT_STREQ(Controller().m_szLabToDelete, kOwnLab);
    EXPECT_TRUE(Shown(Dialog()));
}

TEST_F(EnhancedLabChoiceTest, WithoutASelectionNothingIsAsked) {
    // Selecting the empty string leaves no item selected.
    Select(List(), "");
    // Desktop child count taken before the click, so that any added question box would show.
    const int children = Desktop().m_pChildren->m_nCount;
    Dialog()->OnNotify(CDlgLabChooseEnhanced::kDeleteID, kNotifyClick);
    EXPECT_EQ(Desktop().m_pChildren->m_nCount, children);
    EXPECT_EQ(Controller().m_nQuestionCode, 0);
}

struct DeletionCase {
    const char* name;
    // Answer flag, also the ID of the button clicked.
    uint32_t answer;
    // Whether the lab's file and list item are gone afterwards.
    bool deleted;

    friend void PrintTo(const DeletionCase& c, std::ostream* out) { *out << c.name; }
};

const DeletionCase kDeletionCases[] = {
    {"YesDeletesTheLab", kAnswerYes, true},
    {"NoKeepsIt", kAnswerNo, false},
    {"CancelKeepsIt", kAnswerCancel, false},
};

class LabDeletionTest : public EnhancedLabChoiceTest, public ::testing::WithParamInterface<DeletionCase> {};

// Asked on the start screen, as the start menu shows the dialog; the choice goes on after it.
TEST_P(LabDeletionTest, TheAnswerOnTheStartScreenDeletesOrKeepsTheLab) {
    const DeletionCase& c = GetParam();
    // The deletion is answered on the start screen, as it is when the start menu shows the dialog.
    ASSERT_EQ(Controller().m_bStartScreen, 1);
    ASSERT_NO_FATAL_FAILURE(AnswerDeletion(kOwnLab, c.answer));
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(LabExists(kOwnLab), !c.deleted);
    const std::vector<std::string> items = ItemTexts(List());
    // The list is refilled after the answer: the lab's item is gone only after Yes.
    EXPECT_EQ(std::find(items.begin(), items.end(), kOwnLab) != items.end(), !c.deleted);
    EXPECT_EQ(Said(Text("lab_deleted")), c.deleted);
    // Only the selected lab is deleted; the other labs and the game's lab setting stay.
    EXPECT_TRUE(LabExists(kEditorLab));
    EXPECT_STREQ(Game().m_szLabNameGame, kGameLab);
    // Any answer clears the question code.
    EXPECT_EQ(Controller().m_nQuestionCode, 0);
    EXPECT_EQ(Controller().nMode, kEditorMode);
    EXPECT_TRUE(Shown(Dialog()));
    // The choice goes on: OK names the editor's lab.
    Select(List(), kEditorLab);
    // The dialog's OK button handles the choice like that of the plain dialog, naming the editor's
    // lab and hiding the dialog.
    Dialog()->OnNotify(CDlgLabChoose::kChooseID, kNotifyClick);
    EXPECT_STREQ(Game().m_szLabNameEditor, kEditorLab);
    EXPECT_FALSE(Shown(Dialog()));
}

INSTANTIATE_TEST_SUITE_P(Answers, LabDeletionTest, ::testing::ValuesIn(kDeletionCases),
                         [](const ::testing::TestParamInfo<DeletionCase>& info) { return info.param.name; });

TEST_F(EnhancedLabChoiceTest, DeletingTheGamesLabMakesTheBuiltInLabTheGamesLab) {
    // The own lab is made the game's lab first, bounded by the setting's size.
    snprintf(Game().m_szLabNameGame, sizeof Game().m_szLabNameGame, "%s", kOwnLab);
    ASSERT_NO_FATAL_FAILURE(AnswerDeletion(kOwnLab, kAnswerYes));
    EXPECT_FALSE(LabExists(kOwnLab));
    // Deleting the game's lab sets the setting to the localized built-in lab name.
    EXPECT_EQ(std::string(Game().m_szLabNameGame), Text("professors_lab"));
}

TEST_F(EnhancedLabChoiceTest, TheLabToDeleteIsCutToItsFieldAndStaysTerminated) {
    const std::string name(200, 'L');
    // A selected item is added directly to the list, with a name no listed file carries.
    List()->m_Selection = List()->AddItem({nullptr, nullptr}, name.c_str(), 0, 0);
    Dialog()->OnNotify(CDlgLabChooseEnhanced::kDeleteID, kNotifyClick);
    const char* field = Controller().m_szLabToDelete;
    // strnlen is bounded by the field size, so an unterminated field could not be read past its
    // end. The stored name is cut to one less than the field size, leaving room for the
    // terminator.
    EXPECT_EQ(strnlen(field, RODAGame::kLabNameSize), static_cast<size_t>(RODAGame::kLabNameSize - 1));
    EXPECT_EQ(std::string(field), name.substr(0, RODAGame::kLabNameSize - 1));
}

// --- driven on the default data set ------------------------------------------------------------

class EnhancedLabChoiceDrivenTest : public DrivenGameTest {};

TEST_F(EnhancedLabChoiceDrivenTest, TwoNewLabsAndTheFirstChosen) {
    RODAGame& controller = *Game().m_pController;
    CDlgLabChooseEnhanced* dialog = Game().m_pLabChooseEnhanced;
    // As the start menu opens it for the editor.
    controller.ListLabs(1);
    controller.nMode = kEditorMode;
    dialog->Show();
    dialog->FocusFirst();
    m_driver.RunFrame();
    auto* list = ChildOf<CListBox>(dialog, CDlgLabChoose::kListID);
    ASSERT_NE(list, nullptr);
    // Before any click, the default set lists only its own lab.
    ASSERT_EQ(list->m_pItems->m_nCount, 1u) << "the editor's list holds the set's own lab";

    m_driver.ClickWindow(dialog->GetChildByID(CDlgLabChooseEnhanced::kNewLabID));
    m_driver.ClickWindow(dialog->GetChildByID(CDlgLabChooseEnhanced::kNewLabID));
    const std::string first = TextOf(controller.m_StringTable, "my_lab") + std::string("0");
    const std::string second = TextOf(controller.m_StringTable, "my_lab") + std::string("1");
    EXPECT_EQ(first, "MyLab0");
    for (const std::string& name : {first, second})
        EXPECT_TRUE(std::filesystem::exists(m_root.File(std::string(kGameLabFolder) + "/" + name + ".zql"))) << name;
    // The set's own lab plus the two new ones.
    ASSERT_EQ(list->m_pItems->m_nCount, 3u);
    EXPECT_STREQ(Game().m_szLabNameEditor, second.c_str());

    const CListBox::Position row = list->FindItemByText({nullptr, nullptr}, first.c_str());
    ASSERT_NE(row.pNode, nullptr);
    int index = 0;
    // Counts the row index of the first new lab by walking the list's nodes from the head to the
    // found node.
    for (const CItemList::Node* node = list->m_pItems->m_pHead; node != row.pNode; node = node->m_pNext)
        ++index;
    const POINT centre = GameDriver::RowCentre(*list, index);
    // Clicks the row's centre with the driver, which selects the item as the mouse would.
    m_driver.Click(centre.x, centre.y);
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    m_driver.ClickWindow(dialog->GetChildByID(CDlgLabChoose::kChooseID));
    EXPECT_STREQ(Game().m_szLabNameEditor, first.c_str());
    // Choosing clears the dialog's visible flag.
    EXPECT_FALSE((dialog->m_nFlags & CWnd::kVisible) != 0);
    // The click's release on the desktop enters the editor with the chosen lab, its experiment
    // list shown.
    EXPECT_EQ(controller.m_bStartScreen, 0);
    EXPECT_EQ(controller.m_bModeGame, 0);
    EXPECT_EQ(controller.nMode, kExperimentListMode);
}

}  // namespace dlg_lab_choose_enhanced_test
