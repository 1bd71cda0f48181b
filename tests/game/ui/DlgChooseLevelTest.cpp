// The experiment choice dialog's buttons on the started game over an editor's lab of four
// experiments: every ID with and without a selection, the deletion question and its answers,
// the start that asks to save a changed experiment first, and the moves read back from the lab
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Edit.h"
#include "engine/gui/NotifyCodes.h"
#include "game/ui/DlgFileOpen.h"
#include "tests/game/ui/ExperimentChoiceFixture.h"

namespace dlg_choose_level_test {

using Dlg = CDlgChooseLevel;

// What the dialog asked for: a question about the deletion (with the DELETE key's fixed texts
// or the button's table texts), the file dialog, or the rename box.
enum class EAsked { kNothing, kKeyQuestion, kButtonQuestion, kImport, kExport, kRename };
// What became of the level: the empty one the list opened over, the chosen experiment loaded,
// a new experiment, or the start screen entered.
enum class ELevel { kEmpty, kChosen, kNew, kStartScreen };

// One parameter row: the control ID and notify code sent, whether the list keeps its selection,
// and the expected results. Those results are whether the dialog stays shown, what it asked, what
// became of the level, and the saved order.
struct NotifyCase {
    const char* name;
    int id;
    int code;
    bool selected;
    bool shown;
    EAsked asked;
    ELevel level;
    // The lab file's experiments by number after the call; none: the file was not written.
    const char* saved;

    // gtest prints a parameter through this, so a failing row is named by its name rather than
    // dumped as raw bytes.
    friend void PrintTo(const NotifyCase& c, std::ostream* out) { *out << c.name; }
};

// Most rows are plain clicks; the short name keeps the table rows on one line each.
constexpr int kClick = kNotifyClick;

// Each row sends one notify and states its outcome. Rows with ID 0, ID 13, code -1 or a
// message-box answer code as the code change nothing: the dialog stays, nothing is asked and the
// level stays empty. Without a selection, Back, New and Import still act, since none of them needs
// an experiment. The MoveUp order "1324" and the MoveDown order "1243" show that the selected
// experiment is the third of the four.
const NotifyCase kNotifyCases[] = {
    {"Start", Dlg::kStartID, kClick, true, false, EAsked::kNothing, ELevel::kChosen, nullptr},
    {"Back", Dlg::kBackID, kClick, true, false, EAsked::kNothing, ELevel::kStartScreen, nullptr},
    {"ListDoubleClick", Dlg::kListID, kNotifyDoubleClick, true, false, EAsked::kNothing, ELevel::kChosen, nullptr},
    {"ListDelete", Dlg::kListID, kNotifyDelete, true, true, EAsked::kKeyQuestion, ELevel::kEmpty, nullptr},
    {"ListPress", Dlg::kListID, kNotifyListPress, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"ListEnter", Dlg::kListID, kNotifyEnter, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"ScrollUp", Dlg::kScrollUpID, kClick, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"ScrollDown", Dlg::kScrollDownID, kClick, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"Delete", Dlg::kDeleteID, kClick, true, true, EAsked::kButtonQuestion, ELevel::kEmpty, nullptr},
    {"MoveUp", Dlg::kMoveUpID, kClick, true, true, EAsked::kNothing, ELevel::kEmpty, "1324"},
    {"MoveDown", Dlg::kMoveDownID, kClick, true, true, EAsked::kNothing, ELevel::kEmpty, "1243"},
    {"New", Dlg::kNewID, kClick, true, false, EAsked::kNothing, ELevel::kNew, nullptr},
    {"Import", Dlg::kImportID, kClick, true, true, EAsked::kImport, ELevel::kEmpty, nullptr},
    {"Export", Dlg::kExportID, kClick, true, true, EAsked::kExport, ELevel::kEmpty, nullptr},
    {"Rename", Dlg::kRenameID, kClick, true, true, EAsked::kRename, ELevel::kEmpty, nullptr},
    {"IDZero", 0, kClick, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"IDThirteen", 13, kClick, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"StartNegativeCode", Dlg::kStartID, -1, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"DeleteAnswerCode", Dlg::kDeleteID, static_cast<int>(kAnswerMark | kAnswerYes), true, true, EAsked::kNothing,
     ELevel::kEmpty, nullptr},
    {"NewNegativeCode", Dlg::kNewID, -1, true, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"StartUnselected", Dlg::kStartID, kClick, false, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"ListDoubleClickUnselected", Dlg::kListID, kNotifyDoubleClick, false, true, EAsked::kNothing, ELevel::kEmpty,
     nullptr},
    {"ListDeleteUnselected", Dlg::kListID, kNotifyDelete, false, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"DeleteUnselected", Dlg::kDeleteID, kClick, false, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"MoveUpUnselected", Dlg::kMoveUpID, kClick, false, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"MoveDownUnselected", Dlg::kMoveDownID, kClick, false, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"ExportUnselected", Dlg::kExportID, kClick, false, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"RenameUnselected", Dlg::kRenameID, kClick, false, true, EAsked::kNothing, ELevel::kEmpty, nullptr},
    {"BackUnselected", Dlg::kBackID, kClick, false, false, EAsked::kNothing, ELevel::kStartScreen, nullptr},
    {"NewUnselected", Dlg::kNewID, kClick, false, false, EAsked::kNothing, ELevel::kNew, nullptr},
    {"ImportUnselected", Dlg::kImportID, kClick, false, true, EAsked::kImport, ELevel::kEmpty, nullptr},
};

// Values no call here sets, to tell a field left alone from one written.
constexpr int32_t kUntouchedFlag = 7;
// New resets the placed-element count to 0, so presetting it to 5 tells a reset from a count left
// alone.
constexpr int32_t kUntouchedCount = 5;

// Joins the experiment-list fixture with the row parameter, so each row runs on a fresh game and
// lab.
class ChoiceNotifyTest : public ExperimentChoiceTest, public ::testing::WithParamInterface<NotifyCase> {};

// Sends the row's notify once, then checks every effect the dialog could have: visibility and
// mode, the question, the file dialog, the rename box, the level, the start-screen flag and the
// lab file.
TEST_P(ChoiceNotifyTest, ActsByIDAndSelection) {
    const NotifyCase& c = GetParam();
    RODAGame& controller = Controller();
    // Taken before the call, since a load or a cleared selection could no longer lead back to it.
    CWorldContentRecord* selected = Record(kSelected);
    // A selection whose two pointers are both null is the list with no row chosen.
    if (!c.selected)
        List()->m_Selection = {nullptr, nullptr};
    controller.m_bImportExperiment = kUntouchedFlag;
    controller.m_nElementsPlaced = kUntouchedCount;
    // Copied as a string because a load writes a new name into the level's own buffer.
    const std::string emptyName = Level().m_szName;
    // With the file gone beforehand, LabFileWritten afterwards shows whether this one call saved
    // the lab.
    ASSERT_NO_FATAL_FAILURE(RemoveLabFile());

    Dialog()->OnNotify(c.id, c.code);

    // The controller's mode is 1 while the dialog is up and 0 once it has gone, so both checks
    // must agree.
    EXPECT_EQ(Shown(Dialog()), c.shown);
    EXPECT_EQ(controller.nMode, c.shown ? 1 : 0);

    // Both deletion paths set the same question code and the record to delete; they differ only in
    // the box's texts.
    const bool question = c.asked == EAsked::kKeyQuestion || c.asked == EAsked::kButtonQuestion;
    EXPECT_EQ(controller.m_nQuestionCode, question ? RODAGame::kDeleteExperiment : 0);
    EXPECT_EQ(controller.m_pExperimentToDelete, question ? selected : nullptr);
    // Asserted rather than expected, since the block below dereferences the box.
    ASSERT_EQ(MessageBox() != nullptr, question);
    if (question) {
        const bool key = c.asked == EAsked::kKeyQuestion;
        // The DELETE key's box carries fixed texts, while the button's takes its texts from the
        // string table.
        EXPECT_STREQ(MessageBox()->m_sText.GetText(),
                     key ? "Willst du das Experiment l\xF6schen?" : Text("want_to_delete_level_q").c_str());
        EXPECT_STREQ(MessageBox()->m_sName.GetText(), key ? "Level l\xF6schen?" : Text("delete_experiment_q").c_str());
        // The deletion question offers Yes, No and Cancel, and no OK button.
        for (const uint32_t answer : {kAnswerYes, kAnswerNo, kAnswerCancel})
            EXPECT_NE(MessageBox()->GetChildByID(static_cast<int>(answer)), nullptr) << answer;
        EXPECT_EQ(MessageBox()->GetChildByID(static_cast<int>(kAnswerOK)), nullptr);
    }

    // Import and export share one file dialog; m_bImportExperiment is 1 for import, 0 for export,
    // and otherwise keeps the preset 7.
    const bool fileDialog = c.asked == EAsked::kImport || c.asked == EAsked::kExport;
    CDlgFileOpen& files = *Game().m_pFileOpen;
    EXPECT_EQ(Shown(&files), fileDialog);
    EXPECT_EQ(controller.m_bImportExperiment, fileDialog ? c.asked == EAsked::kImport : kUntouchedFlag);
    if (fileDialog) {
        const bool import = c.asked == EAsked::kImport;
        // The title, the confirm button's caption and the prefilled file name depend on direction:
        // an import starts with an empty name, an export with the selected experiment's name.
        EXPECT_STREQ(files.m_sName.GetText(), Text(import ? "Importing_experiment" : "Exporting_experiment").c_str());
        EXPECT_STREQ(files.GetChildByID(CDlgFileOpen::kConfirm)->m_sName.GetText(),
                     Text(import ? "Import" : "Export").c_str());
        EXPECT_STREQ(files.m_sExtension.GetText(), "zqe");
        EXPECT_STREQ(files.GetDirectory(), Game().m_szIEPath);
        EXPECT_STREQ(ChildOf<CEdit>(&files, CDlgFileOpen::kFileName)->m_sText.GetText(),
                     import ? "" : ExperimentName(kSelected).c_str());
    }

    // Only the Rename row opens the input box, and it is prefilled with the name it will replace.
    ASSERT_EQ(InputBox() != nullptr, c.asked == EAsked::kRename);
    if (c.asked == EAsked::kRename) {
        EXPECT_EQ(controller.m_pExperimentToRename, selected);
        EXPECT_STREQ(ChildOf<CEdit>(InputBox(), CDlgInputBox::kFieldID)->m_sText.GetText(),
                     ExperimentName(kSelected).c_str());
    }

    switch (c.level) {
    // Nothing loaded: the name is the one before the call, the level is unchanged and the placed
    // count still holds 5.
    case ELevel::kEmpty:
        EXPECT_EQ(Level().m_szName, emptyName);
        EXPECT_EQ(Level().bChanged, 0u);
        EXPECT_EQ(controller.m_nElementsPlaced, kUntouchedCount);
        break;
    // A start or double click loads the selected experiment and records both its index and its
    // record as chosen.
    case ELevel::kChosen:
        EXPECT_STREQ(Level().m_szName, ExperimentName(kSelected).c_str());
        EXPECT_EQ(controller.m_nChosenExperiment, kSelected);
        EXPECT_EQ(controller.m_pChosenExperiment, selected);
        break;
    // New names the level from the string table, marks it new and changed, and resets the placed
    // count.
    case ELevel::kNew:
        EXPECT_EQ(Level().m_szName, Text("new_experiment"));
        EXPECT_EQ(Level().m_bNewExperiment, 1u);
        EXPECT_EQ(Level().bChanged, 1u);
        EXPECT_EQ(controller.m_nElementsPlaced, 0);
        break;
    case ELevel::kStartScreen:
        break;
    }
    // The start-screen flag is set by the Back rows only, with or without a selection.
    EXPECT_EQ(controller.m_bStartScreen != 0, c.level == ELevel::kStartScreen);

    // Only the two move rows save the lab; the selection then follows the moved record.
    EXPECT_EQ(LabFileWritten(), c.saved != nullptr);
    if (c.saved) {
        EXPECT_EQ(NamesInLabFile(), NamesNumbered(c.saved));
        EXPECT_EQ(SelectedRecord(), selected);
    }
    // The list's selection is the dialog's only state; the calls that keep the dialog leave it.
    if (c.shown && !c.saved) {
        // A dialog left standing keeps its selection as it was, including none.
        EXPECT_EQ(SelectedRecord(), c.selected ? selected : nullptr);
    }
}

// The generator names each instance after its row, so a failure reads as, for example,
// IDs/ChoiceNotifyTest.ActsByIDAndSelection/MoveUp.
INSTANTIATE_TEST_SUITE_P(IDs, ChoiceNotifyTest, ::testing::ValuesIn(kNotifyCases),
                         [](const ::testing::TestParamInfo<NotifyCase>& info) { return info.param.name; });

// --- the deletion ------------------------------------------------------------------------------

struct DeleteCase {
    // The row index selected before the Delete button is pressed.
    const char* name;
    int selected;
    // The message-box button that is clicked.
    uint32_t answer;
    // The lab file's experiments by number afterwards (none: not written), and the experiment
    // then selected.
    const char* saved;
    // The row index expected to be selected once the box has closed.
    int selectedAfter;

    friend void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }
};

// Deleting index 2 of "1234" leaves "124" and selects index 1, the experiment before it; deleting
// index 0 leaves "234" and selects the new index 0.
const DeleteCase kDeleteCases[] = {
    {"YesSelectsTheOneBefore", 2, kAnswerYes, "124", 1},
    {"YesOnTheFirstSelectsTheNewFirst", 0, kAnswerYes, "234", 0},
    {"NoKeepsIt", 2, kAnswerNo, nullptr, 2},
    {"CancelKeepsIt", 2, kAnswerCancel, nullptr, 2},
};

class ChoiceDeleteTest : public ExperimentChoiceTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ChoiceDeleteTest, TheAnswerDeletesOrKeeps) {
    const DeleteCase& c = GetParam();
    Select(c.selected);
    // When nothing is deleted the record is taken now. After a deletion, indices shift, so the
    // expected record is looked up only after the answer.
    const CWorldContentRecord* kept = c.saved ? nullptr : Record(c.selectedAfter);
    ASSERT_NO_FATAL_FAILURE(RemoveLabFile());
    // The button opens the question box; the answer is clicked separately below.
    m_driver.ClickWindow(Button(CDlgChooseLevel::kDeleteID));
    ASSERT_NE(MessageBox(), nullptr);

    m_driver.ClickWindow(MessageBox()->GetChildByID(static_cast<int>(c.answer)));

    // Every answer closes the box and leaves the choice dialog up.
    EXPECT_EQ(MessageBox(), nullptr);
    EXPECT_TRUE(Shown(Dialog()));
    EXPECT_EQ(LabFileWritten(), c.saved != nullptr);
    if (c.saved) {
        EXPECT_EQ(NamesInLabFile(), NamesNumbered(c.saved));
        // The lab and the list each lose exactly one entry, three of the four.
        EXPECT_EQ(Lab().GetCount(), kExperiments - 1);
        EXPECT_EQ(ItemTexts().size(), static_cast<size_t>(kExperiments - 1));
        EXPECT_EQ(SelectedRecord(), Record(c.selectedAfter));
    } else {
        // No or Cancel leave all four experiments and the earlier selection.
        EXPECT_EQ(Lab().GetCount(), kExperiments);
        EXPECT_EQ(SelectedRecord(), kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ChoiceDeleteTest, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

// --- the start ---------------------------------------------------------------------------------

// A record deleted after the list was filled would be the experiment at index -1, and its name
// is gone: every action on it does nothing (under the sanitizers, reads nothing freed).
TEST_F(ExperimentChoiceTest, ARecordTheLabNoLongerHoldsIsNotActedOn) {
    // The level's name is kept so it can be shown afterwards to have stayed unloaded.
    const std::string emptyName = Level().m_szName;
    // The record leaves the lab while the list still points at it.
    Lab().DeleteRecord(Record(kSelected));
    ASSERT_NO_FATAL_FAILURE(RemoveLabFile());
    // Every action that needs a selected experiment, one by one.
    const std::pair<int, int> calls[] = {
        {CDlgChooseLevel::kStartID, kClick},    {CDlgChooseLevel::kListID, kNotifyDoubleClick},
        {CDlgChooseLevel::kListID, kNotifyDelete}, {CDlgChooseLevel::kDeleteID, kClick},
        {CDlgChooseLevel::kMoveUpID, kClick},   {CDlgChooseLevel::kMoveDownID, kClick},
        {CDlgChooseLevel::kExportID, kClick},   {CDlgChooseLevel::kRenameID, kClick},
    };
    // After each one the dialog must still be up, with mode 1.
    for (const auto& [id, code] : calls) {
        Dialog()->OnNotify(id, code);
        EXPECT_TRUE(Shown(Dialog())) << id;
        EXPECT_EQ(Controller().nMode, 1) << id;
    }
    // Afterwards nothing was loaded, queued for deletion, asked, opened or saved.
    EXPECT_EQ(Level().m_szName, emptyName);
    EXPECT_EQ(Controller().m_pChosenExperiment, nullptr);
    EXPECT_EQ(Controller().m_pExperimentToDelete, nullptr);
    EXPECT_EQ(MessageBox(), nullptr);
    EXPECT_EQ(InputBox(), nullptr);
    EXPECT_FALSE(Shown(Game().m_pFileOpen));
    EXPECT_FALSE(LabFileWritten());
}

// The buttons whose action asks first to save a changed experiment.
struct ChangedCase {
    const char* name;
    int id;
    // The question code the controller stores, naming what runs once the save question is
    // answered.
    int32_t action;

    friend void PrintTo(const ChangedCase& c, std::ostream* out) { *out << c.name; }
};

// Start, Back and New each leave a changed level only through the save question.
const ChangedCase kChangedCases[] = {
    {"Start", CDlgChooseLevel::kStartID, RODAGame::kLoadChosen},
    {"Back", CDlgChooseLevel::kBackID, RODAGame::kLeaveForStartScreen},
    {"New", CDlgChooseLevel::kNewID, RODAGame::kNewExperiment},
};

class ChoiceChangedTest : public ExperimentChoiceTest, public ::testing::WithParamInterface<ChangedCase> {};

// The dialog goes, and the save question is the modal window with the focus in it.
TEST_P(ChoiceChangedTest, OnAChangedExperimentTheSaveQuestionTakesOver) {
    // Marking the level changed routes the click to the save question instead of acting at once.
    // The level and the start-screen flag stay unchanged, and the input box takes the modal role
    // and the focus.
    const ChangedCase& c = GetParam();
    const std::string emptyName = Level().m_szName;
    Level().bChanged = 1;
    m_driver.ClickWindow(Button(c.id));
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_EQ(Controller().nMode, 0);
    EXPECT_EQ(Controller().m_nQuestionCode, c.action);
    EXPECT_EQ(Level().m_szName, emptyName);
    EXPECT_EQ(Controller().m_bStartScreen, 0);
    ASSERT_NE(InputBox(), nullptr);
    EXPECT_EQ(g_pCurrentModalWindow, InputBox());
    ASSERT_NE(g_pFocusWindow, nullptr);
    EXPECT_EQ(g_pFocusWindow->m_pParent, InputBox());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ChoiceChangedTest, ::testing::ValuesIn(kChangedCases),
                         [](const ::testing::TestParamInfo<ChangedCase>& info) { return info.param.name; });

// Runs the whole save-then-load path with real input: clear the field, type a name, answer Yes.
TEST_F(ExperimentChoiceTest, StartOnAChangedExperimentAsksToSaveItThenLoadsTheChosenOne) {
    Level().bChanged = 1;
    m_driver.ClickWindow(Button(CDlgChooseLevel::kStartID));
    ASSERT_NE(InputBox(), nullptr);

    auto* field = ChildOf<CEdit>(InputBox(), CDlgInputBox::kFieldID);
    ASSERT_NE(field, nullptr);
    // The field arrives prefilled, so it is erased one backspace per character.
    for (int i = field->m_sText.GetLength(); i > 0; --i)
        m_driver.TypeKey(kKeyBackspace);
    m_driver.TypeText("Saved work");
    // Yes saves the changed level under the typed name, then carries out the start that was held
    // back.
    m_driver.ClickWindow(InputBox()->GetChildByID(static_cast<int>(kAnswerYes)));

    EXPECT_EQ(InputBox(), nullptr);
    // The chosen experiment is now loaded, and the dialog has gone.
    EXPECT_STREQ(Level().m_szName, ExperimentName(kSelected).c_str());
    EXPECT_FALSE(Shown(Dialog()));
    // The lab file holds the four experiments in order, with the saved one appended after them.
    std::vector<std::string> names = NamesNumbered("1234");
    names.emplace_back("Saved work");
    EXPECT_EQ(NamesInLabFile(), names);
}

// --- the moves ---------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    // The row index selected before the click.
    int selected;
    int id;
    // The lab file's order afterwards, by experiment number.
    const char* saved;

    friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
};

// A move at either end changes nothing, yet the lab file is still written, as the assert below
// requires.
const MoveCase kMoveCases[] = {
    {"TheFirstUpKeepsTheOrder", 0, CDlgChooseLevel::kMoveUpID, "1234"},
    {"TheLastDownKeepsTheOrder", 3, CDlgChooseLevel::kMoveDownID, "1234"},
    {"TheThirdUpSwapsItWithTheSecond", 2, CDlgChooseLevel::kMoveUpID, "1324"},
};

class ChoiceMoveTest : public ExperimentChoiceTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ChoiceMoveTest, SavesTheOrderAndKeepsTheSelection) {
    const MoveCase& c = GetParam();
    Select(c.selected);
    // The record, not the index, is what the selection must follow.
    const CWorldContentRecord* moved = Record(c.selected);
    ASSERT_NO_FATAL_FAILURE(RemoveLabFile());
    m_driver.ClickWindow(Button(c.id));
    ASSERT_TRUE(LabFileWritten());
    EXPECT_EQ(NamesInLabFile(), NamesNumbered(c.saved));
    EXPECT_EQ(SelectedRecord(), moved);
    // Moves reorder rows; they never add or drop any.
    EXPECT_EQ(ItemTexts().size(), static_cast<size_t>(kExperiments));
}

INSTANTIATE_TEST_SUITE_P(Moves, ChoiceMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// A list two rows high: each move keeps the moved experiment's row inside the box.
TEST_F(ExperimentChoiceTest, TheMovedExperimentStaysInViewInAListTallerThanTheBox) {
    CListBox& list = *List();
    // The box is cut to exactly two rows, so the list of four must scroll to keep the moved row
    // visible.
    list.m_rcScreen.bottom = list.m_rcScreen.top + 2.0f * static_cast<float>(list.m_nRowHeight);
    ASSERT_EQ(list.Rows().WholeCount(), 2);
    Select(0);
    // Starts scrolled to the top with the first experiment selected.
    list.m_nTopIndex = 0;
    const CWorldContentRecord* moved = Record(0);
    // A row is visible when it lies between the top index and the next row down.
    const auto inView = [&list](int index) { return index >= list.m_nTopIndex && index < list.m_nTopIndex + 2; };
    // Four moves down place the record at 1, 2, 3 and 3; the fourth hits the end and leaves it
    // there.
    for (int step = 1; step <= kExperiments; ++step) {
        Dialog()->OnNotify(CDlgChooseLevel::kMoveDownID, kClick);
        const int index = Lab().IndexOf(moved);
        EXPECT_EQ(index, std::min(step, kExperiments - 1));
        EXPECT_TRUE(inView(index)) << "step " << step << ": top " << list.m_nTopIndex;
    }
    // The first experiment has moved to last.
    EXPECT_EQ(NamesInLabFile(), NamesNumbered("2341"));
    // Four moves up place it at 2, 1, 0 and 0, back where it started.
    for (int step = 1; step <= kExperiments; ++step) {
        Dialog()->OnNotify(CDlgChooseLevel::kMoveUpID, kClick);
        const int index = Lab().IndexOf(moved);
        EXPECT_EQ(index, std::max(kExperiments - 1 - step, 0));
        EXPECT_TRUE(inView(index)) << "step " << step << ": top " << list.m_nTopIndex;
    }
    EXPECT_EQ(NamesInLabFile(), NamesNumbered("1234"));
}

}  // namespace dlg_choose_level_test
