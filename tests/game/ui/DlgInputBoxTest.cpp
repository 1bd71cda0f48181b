// The input box's answers on the started game: a rename checked against the other experiments,
// the list item and the lab saved; a save under a new name, over the current record's own or,
// after a question, over another's; a refusal by the question mode; closing first, so that a
// dialog the answer shows stays the modal one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/core/AtomicFileTestHooks.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/NotifyCodes.h"
#include "game/app/Game.h"
#include "game/ui/DlgMessageBox.h"
#include "game/ui/EditBound.h"
#include "tests/game/ui/TypedNameFixture.h"

namespace dlg_input_box_test {

namespace {

class InputBoxAnswerTest : public TypedNameTest {
protected:
    void TearDown() override {
        SetAtomicFileCommitFailure(false);
        TypedNameTest::TearDown();
    }
    // The name typed into the open box's field.
    void Type(const char* name) const {
        // A fatal assertion here ends only this helper and the test goes on, so a missing box or
        // field shows up as a failure here rather than as a crash.
        ASSERT_NE(InputBox(), nullptr);
        // The field is looked up under the box's own field ID and cast to the bound edit type, so
        // a child of another type gives null.
        auto* field = ChildOf<CEditBound>(InputBox(), CDlgInputBox::kFieldID);
        ASSERT_NE(field, nullptr);
        field->SetText(name);
    }
    // The Yes answer flag is passed as the child ID with code 0, the same way the button cases
    // below send their buttons.
    void Confirm() const { InputBox()->OnNotify(kAnswerYes, 0); }
    // True when any shown message equals the text exactly, not just a part of it.
    bool Said(const std::string& text) const {
        const std::vector<std::string> texts = Messages();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Builds the message the controller shows about a named experiment: the localized prefix, the
    // name in single quotes, then the text under key. The keys are spelled as in the string table,
    // misspelling included.
    std::string Named(const char* name, const char* key) const {
        return Text("experiment_named") + " '" + name + "' " + Text(key);
    }
};

// --- the rename --------------------------------------------------------------------------------

struct RenameCase {
    // Test name, also used for the generated test name.
    const char* name;
    // Name typed into the box's field before confirming.
    const char* typed;
    // Makes the atomic file commit fail, so the lab cannot be saved.
    bool failingSave;
    // Whether the box closes and the experiment takes the typed name.
    bool accepted;
    // List item text expected after the first confirm; the renamed experiment is the third.
    const char* item;

    friend void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.name; }
};

// Gamma typed onto Gamma is its own name and is taken. Alpha belongs to another experiment, so it
// is refused. With a failing save the record is renamed but its list item keeps the old text and
// no save is reported.
const RenameCase kRenameCases[] = {
    {"ItsOwnName", "Gamma", false, true, "3. Gamma"},
    {"AnotherExperimentsName", "Alpha", false, false, "3. Gamma"},
    {"ANewName", "Delta", false, true, "3. Delta"},
    {"ANewNameTheLabCannotBeSavedWith", "Delta", true, true, "3. Gamma"},
};

class RenameTest : public InputBoxAnswerTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, RenamesUnlessAnotherHasTheName) {
    const RenameCase& c = GetParam();
    CWorldContentRecord* renamed = Record("Gamma");
    Controller().RenameExperiment(renamed);
    Type(c.typed);
    // The failure is set after typing and before confirming, so only the save that the confirm
    // triggers fails.
    SetAtomicFileCommitFailure(c.failingSave);
    Confirm();
    EXPECT_EQ(InputBox() == nullptr, c.accepted);
    EXPECT_EQ(ItemTextOf(renamed), c.item);
    // Saving is reported only when the rename was taken and the commit worked.
    EXPECT_EQ(Said(Text("lab_saved")), c.accepted && !c.failingSave);
    EXPECT_EQ(Said(Named(c.typed, "already_exsists")), !c.accepted);
    // A refused rename leaves the controller in question mode 2, so the same box keeps waiting for
    // a rename. A taken one returns to mode 0.
    EXPECT_EQ(Controller().m_nQuestionMode, c.accepted ? 0 : 2);
    // Whatever the case, no second Alpha is ever made.
    EXPECT_EQ(CountNamed("Alpha"), 1);
    EXPECT_FALSE(ListShown()) << "a rename answers no pending question";
    if (c.accepted) {
        EXPECT_STREQ(renamed->m_szName, c.typed);
        return;
    }
    // Still renaming: the next name is given to the same experiment.
    EXPECT_STREQ(renamed->m_szName, "Gamma");
    Type("Delta");
    Confirm();
    EXPECT_EQ(InputBox(), nullptr);
    EXPECT_STREQ(renamed->m_szName, "Delta");
    EXPECT_EQ(ItemTextOf(renamed), "3. Delta");
    // The other experiments keep their names through both attempts.
    EXPECT_STREQ(Record("Beta")->m_szName, "Beta");
}

// Each case's name becomes the test name, so the names must stay valid identifiers.
INSTANTIATE_TEST_SUITE_P(Names, RenameTest, ::testing::ValuesIn(kRenameCases),
                         [](const ::testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

// --- save as -----------------------------------------------------------------------------------

struct SaveAsCase {
    const char* name;
    // Name typed as the new record's name.
    const char* typed;
    // Record count in the lab afterwards: three before, four when a new record is added.
    int records;
    // Whether an overwrite question is asked instead of saving.
    bool asked;

    friend void PrintTo(const SaveAsCase& c, std::ostream* out) { *out << c.name; }
};

// The current experiment is Beta. Delta is new and is added, making four records. Alpha belongs to
// another record, so overwriting it is asked first. Beta is the current record's own name and is
// saved over without a question.
const SaveAsCase kSaveAsCases[] = {
    {"ANewName", "Delta", 4, false},
    {"AnotherRecordsName", "Alpha", 3, true},
    {"TheCurrentRecordsOwnName", "Beta", 3, false},
};

class SaveAsTest : public InputBoxAnswerTest, public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsTest, StoresTheLevelOrAsksBeforeOverwriting) {
    const SaveAsCase& c = GetParam();
    // The chooser is hidden first, so ListShown afterwards reports only what the answer showed.
    Game().m_pChooseLevel->Hide();
    // The show-list action is left pending for the answer to carry out once the save is done.
    Controller().SaveExperimentAs(kShowListAction);
    Type(c.typed);
    Confirm();
    EXPECT_EQ(Lab().GetCount(), c.records);
    EXPECT_EQ(CountNamed(c.typed), 1);
    // Neither existing record's content changes, whether or not a question was asked.
    EXPECT_EQ(DescriptionOf(Record("Beta")), "About Beta");
    EXPECT_EQ(DescriptionOf(Record("Alpha")), "About Alpha");
    if (c.asked) {
        EXPECT_NE(InputBox(), nullptr);
        EXPECT_EQ(Controller().m_nQuestionMode, 1);
        // The record waiting to be overwritten is remembered while the question is open.
        EXPECT_EQ(Controller().m_pRecordToOverwrite, Record("Alpha"));
        auto* question = dynamic_cast<CDlgMessageBox*>(Desktop().GetChildByID(Desktop().m_nMessageBoxID));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->m_nAnswerFlags, kAnswerYes | kAnswerNo);
        EXPECT_EQ(std::string(question->m_sText.GetText()), Named("Alpha", "already_exsists_overwrite_q"));
        EXPECT_EQ(std::string(question->m_sName.GetText()), Text("name_already_exsists"));
        EXPECT_FALSE(ListShown());
        return;
    }
    EXPECT_EQ(InputBox(), nullptr);
    EXPECT_EQ(Controller().m_nQuestionMode, 0);
    // The saved record, new or Beta itself, holds the current level, which is Beta's.
    EXPECT_EQ(DescriptionOf(Record(c.typed)), "About Beta");
    EXPECT_TRUE(Said(Text("lab_saved")));
    EXPECT_TRUE(ListShown()) << "the pending question answered with Yes";
}

INSTANTIATE_TEST_SUITE_P(Names, SaveAsTest, ::testing::ValuesIn(kSaveAsCases),
                         [](const ::testing::TestParamInfo<SaveAsCase>& info) { return info.param.name; });

// --- refusing, closing and the field's codes -----------------------------------------------------

struct ButtonCase {
    const char* name;
    // Question mode forced onto the open box before the notification.
    int32_t mode;
    // Child ID the notification names; answer flags double as the answer buttons' IDs.
    int childId;
    int code;
    // Whether the box has gone afterwards.
    bool closed;
    // Whether the pending list action ran on a No.
    bool answeredNo;
    // Whether a Delta record was stored.
    bool saved;

    friend void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }
};

// No in save mode (0) closes the box and still runs the pending list action. No in mode 2 or 3
// only closes it. OK and Cancel only close. Enter in the field confirms like Yes. A full field and
// an unknown child leave the box open.
const ButtonCase kButtonCases[] = {
    {"NoWhileSaving", 0, kAnswerNo, 0, true, true, false},
    {"NoWhileRenaming", 2, kAnswerNo, 0, true, false, false},
    {"NoWithoutAnswer", 3, kAnswerNo, 0, true, false, false},
    {"OK", 0, kAnswerOK, 0, true, false, false},
    {"Cancel", 0, kAnswerCancel, 0, true, false, false},
    {"EnterInTheField", 0, CDlgInputBox::kFieldID, kNotifyEnter, true, false, true},
    {"AFullField", 0, CDlgInputBox::kFieldID, kNotifyEditFull, false, false, false},
    {"AnotherChild", 0, 77, 0, false, false, false},
};

class InputBoxButtonTest : public InputBoxAnswerTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(InputBoxButtonTest, RefusesClosesOrConfirms) {
    const ButtonCase& c = GetParam();
    Game().m_pChooseLevel->Hide();
    Controller().SaveExperimentAs(kShowListAction);
    // Set after the box is open, overriding the mode that SaveExperimentAs gave it.
    Controller().m_nQuestionMode = c.mode;
    Type("Delta");
    InputBox()->OnNotify(c.childId, c.code);
    EXPECT_EQ(InputBox() == nullptr, c.closed);
    // The list shows exactly when a No in save mode or a completed save ran the pending action.
    EXPECT_EQ(ListShown(), c.answeredNo || c.saved);
    EXPECT_EQ(CountNamed("Delta"), c.saved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, InputBoxButtonTest, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// --- the modal order ---------------------------------------------------------------------------

TEST_F(InputBoxAnswerTest, TheListTheAnswerShowsIsModalAndFocused) {
    Game().m_pChooseLevel->Hide();
    Controller().SaveExperimentAs(kShowListAction);
    Type("Delta");
    Confirm();
    ASSERT_TRUE(ListShown());
    // The list's dialog, shown by the answer, must end up as the modal window rather than the
    // closed box.
    EXPECT_EQ(g_pCurrentModalWindow, Game().m_pChooseLevel);
    ASSERT_NE(g_pFocusWindow, nullptr);
    CWnd* focus = g_pFocusWindow;
    // Walks up from the focused window through its parents. It stops at the list's dialog, or at
    // null if the focus lies outside it.
    while (focus && focus != Game().m_pChooseLevel)
        focus = focus->m_pParent;
    EXPECT_EQ(focus, Game().m_pChooseLevel) << "the focus lies in the list's dialog";
    // A few frames walk the tree: nothing points at the box that went.
    m_driver.RunFrames(3);
}

// --- driven ------------------------------------------------------------------------------------

class DrivenSaveAsTest : public InputBoxAnswerTest {
protected:
    // The save-as box opened by the controller, its initial name rubbed out and `name` typed.
    void AskAndType(const char* name) {
        // The question code is cleared before opening the box, so no earlier code remains.
        Controller().m_nQuestionCode = 0;
        // No pending action: confirming the save shows no list afterwards.
        Controller().SaveExperimentAs(0);
        // One frame so that the box is up and takes keys.
        m_driver.RunFrame();
        ASSERT_NE(InputBox(), nullptr);
        // One backspace for each character of the level's name, the name the box starts with.
        for (size_t i = strlen(Level().m_szName); i > 0; --i)
            m_driver.TypeKey(kKeyBackspace);
        m_driver.TypeText(name);
        // The controller's input text follows the field as keys are typed.
        ASSERT_STREQ(Controller().m_sInputText.GetText(), name);
    }
    // Clicks the box's Yes child through the driver, taking the real mouse path rather than
    // OnNotify.
    void ClickYes(const CWnd* box) { m_driver.ClickWindow(box->GetChildByID(kAnswerYes)); }
};

// First Omega is saved as a new record from Beta. Then, with Alpha loaded, saving as Omega asks
// first, and Yes overwrites Omega with Alpha's content while the Alpha record stays the same
// object.
TEST_F(DrivenSaveAsTest, ANewNameThenTheOverwriteOfIt) {
    ASSERT_NO_FATAL_FAILURE(AskAndType("Omega"));
    ClickYes(InputBox());
    EXPECT_EQ(InputBox(), nullptr);
    ASSERT_EQ(CountNamed("Omega"), 1);
    EXPECT_EQ(DescriptionOf(Record("Omega")), "About Beta");

    // LoadCurrent returns nonzero when Alpha has been loaded as the current level.
    ASSERT_NE(Level().LoadCurrent(Record("Alpha")), 0u);
    CWorldContentRecord* alpha = Record("Alpha");
    ASSERT_NO_FATAL_FAILURE(AskAndType("Omega"));
    ClickYes(InputBox());
    const CWnd* question = Desktop().GetChildByID(Desktop().m_nMessageBoxID);
    ASSERT_NE(question, nullptr);
    ClickYes(question);
    EXPECT_EQ(InputBox(), nullptr);
    // The overwrite changes Omega only; Alpha keeps its record pointer and content.
    EXPECT_EQ(Record("Alpha"), alpha);
    EXPECT_EQ(DescriptionOf(alpha), "About Alpha");

    // What the lab file holds.
    ASSERT_EQ(Controller().LoadLab(), 1);
    // After reloading from the file, one Omega holds Alpha's content and the other records are
    // unchanged, so the overwrite reached the disk and no duplicate did.
    EXPECT_EQ(CountNamed("Omega"), 1);
    EXPECT_EQ(DescriptionOf(Record("Omega")), "About Alpha");
    EXPECT_EQ(CountNamed("Alpha"), 1);
    EXPECT_EQ(DescriptionOf(Record("Alpha")), "About Alpha");
    EXPECT_EQ(DescriptionOf(Record("Beta")), "About Beta");
}

}  // namespace

}  // namespace dlg_input_box_test
