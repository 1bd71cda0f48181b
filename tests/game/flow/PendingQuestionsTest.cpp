// The pending questions: the three input boxes with their texts, length, characters and
// buttons; the pending action run at once or after the question to save a changed experiment;
// and every answer the controller gives, Yes and No, as one table.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/gui/ListBox.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/Captions.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgInputBox.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/flow/CareerFixture.h"

namespace pending_questions_test {

namespace {

constexpr int kExperiments = 5;
// The experiment being edited, the one chosen in the list, and the one asked to be deleted.
constexpr int kEdited = 2;
constexpr int kChosen = 4;
constexpr int kToDelete = 1;
constexpr char kAllowed[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\xC4\xE4\xD6\xF6\xDC\xFC ";

class QuestionsTest : public CareerTest {
protected:
    void SetUp() override {
        CareerTest::SetUp();
        if (HasFatalFailure())
            return;
        EditFreeLab(kExperiments, kEdited);
        if (HasFatalFailure())
            return;
        RODAGame& c = Controller();
        c.m_nChosenExperiment = kChosen;
        c.m_pExperimentToDelete = Record(kToDelete);
        c.m_pMOHitLast = c.m_pMOGame;
        c.m_pMOContextMenu->SetVisible(1);
        m_game->m_pChooseLevel->Show();
    }

    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }
    bool EditorLabSaved() const { return std::filesystem::exists(m_root.File("data/labs/sandbox.zql")); }
    bool ChoiceShown() const { return (m_game->m_pChooseLevel->m_nFlags & CWnd::kVisible) != 0; }
};

// --- the input boxes ------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    void (*ask)(RODAGame&, CWorldContentRecord*);
    const char* caption;
    const char* prompt;
    const char* initial;
    int32_t mode;
    int32_t code;
    uint32_t buttons;

    friend void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }
};

const BoxCase kBoxCases[] = {
    {"RenameExperiment", [](RODAGame& c, CWorldContentRecord* r) { c.RenameExperiment(r); }, "rename",
     "new_experiment_name_q", "Experiment 4", 2, 0, 18},
    {"RenameLab", [](RODAGame& c, CWorldContentRecord*) { c.RenameLab("My Lab"); }, "rename", "new_lab_name_q",
     "My Lab", 3, 0, 18},
    {"SaveAs", [](RODAGame& c, CWorldContentRecord*) { c.SaveExperimentAs(5); }, "save_experiment_as",
     "want_to_save_experiment_as_q", "Experiment 3", 0, 5, 22},
};

class InputBoxTest : public QuestionsTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(InputBoxTest, OpensTheBoxOnTheDesktopWithItsTexts) {
    const BoxCase& b = GetParam();
    Controller().m_nQuestionCode = 9;
    Controller().m_nQuestionMode = 7;
    b.ask(Controller(), Record(3));
    const CDlgInputBox* box = InputBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_pParent, m_game->m_pDesktop);
    EXPECT_EQ(std::string(box->m_sCaption.GetText()), Text(b.caption));
    EXPECT_EQ(std::string(box->m_sPrompt.GetText()), Text(b.prompt));
    EXPECT_STREQ(box->m_sInitialText.GetText(), b.initial);
    EXPECT_STREQ(Controller().m_sInputText.GetText(), b.initial);
    EXPECT_EQ(box->m_pBoundText, &Controller().m_sInputText);
    EXPECT_EQ(box->m_nFieldLength, 24);
    EXPECT_STREQ(box->m_sAllowedChars.GetText(), kAllowed);
    EXPECT_EQ(box->m_nAnswerFlags, b.buttons);
    EXPECT_EQ(Controller().m_nQuestionMode, b.mode);
    EXPECT_EQ(Controller().m_nQuestionCode, b.code);
}

INSTANTIATE_TEST_SUITE_P(Boxes, InputBoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST_F(QuestionsTest, RenamingAnExperimentRemembersIt) {
    Controller().RenameExperiment(Record(3));
    EXPECT_EQ(Controller().m_pExperimentToRename, Record(3));
    m_game->m_pDesktop->m_nInputBoxID = 0;
    Controller().RenameExperiment(nullptr);
    EXPECT_EQ(InputBox(), nullptr);
}

// --- the pending action ----------------------------------------------------------------------

enum EScreen { kBoard, kStartScreen, kSelection };

struct ActionCase {
    int action;
    // The experiment in the level afterwards; none for a new one.
    const char* level;
    EScreen screen;

    friend void PrintTo(const ActionCase& c, std::ostream* out) { *out << "action " << c.action; }
};

class PendingActionTest : public QuestionsTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(PendingActionTest, AnUnchangedExperimentIsLeftAtOnce) {
    const ActionCase& a = GetParam();
    Level().bChanged = 0;
    EXPECT_EQ(Controller().RunPendingAction(a.action), 0);
    EXPECT_EQ(InputBox(), nullptr);
    EXPECT_EQ(Controller().m_pMOContextMenu->m_bVisible, 0);
    EXPECT_EQ(Controller().m_pMOHitLast, nullptr);
    EXPECT_EQ(Controller().m_pMenuLink, nullptr);
    if (a.level) {
        EXPECT_STREQ(Level().m_szName, a.level);
    } else {
        EXPECT_EQ(Level().m_bNewExperiment, 1u);
    }
    EXPECT_EQ(Controller().m_bStartScreen, a.screen == kStartScreen ? 1 : 0);
    EXPECT_EQ(Controller().nMode, a.screen == kSelection ? 1 : 0);
    EXPECT_FALSE(EditorLabSaved());
}

TEST_P(PendingActionTest, AChangedExperimentIsOfferedToBeSavedFirst) {
    const ActionCase& a = GetParam();
    Level().bChanged = 1;
    EXPECT_EQ(Controller().RunPendingAction(a.action), 1);
    ASSERT_NE(InputBox(), nullptr);
    EXPECT_EQ(std::string(InputBox()->m_sCaption.GetText()), Text("save_experiment_as"));
    EXPECT_EQ(Controller().m_nQuestionCode, a.action);
    EXPECT_EQ(Controller().m_nQuestionMode, 0);
    EXPECT_STREQ(Level().m_szName, "Experiment 3");
    EXPECT_EQ(Controller().m_bStartScreen, 0);
    EXPECT_EQ(Controller().m_pMOContextMenu->m_bVisible, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, PendingActionTest,
                         ::testing::Values(ActionCase{1, "Experiment 5", kBoard}, ActionCase{2, nullptr, kBoard},
                                           ActionCase{3, "Experiment 3", kStartScreen},
                                           ActionCase{4, "Experiment 3", kStartScreen},
                                           ActionCase{5, "Experiment 3", kSelection}));

// --- the answers ------------------------------------------------------------------------------

struct AnswerCase {
    int32_t code;
    int yes;
    // The level was marked new before the answer.
    bool newBefore;
    bool saved;
    // The experiment in the level afterwards: "" unchanged, "new" a new one, "cleared" emptied,
    // else its name.
    const char* level;
    EScreen screen;
    bool choiceShown;
    // The record deleted; -1 none.
    int deleted;
    // The save question asked for that action; 0 none.
    int32_t saveAsked;
    // The level's changed flag afterwards; -1 not looked at.
    int changedAfter;

    friend void PrintTo(const AnswerCase& c, std::ostream* out) {
        *out << "code " << c.code << (c.yes ? " yes" : " no") << (c.newBefore ? " new" : "");
    }
};

class AnswerTest : public QuestionsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, DoesWhatTheCodeAsksForTheAnswer) {
    const AnswerCase& a = GetParam();
    RODAGame& c = Controller();
    CWorldContentRecord* const edited = Record(kEdited);
    CWorldContentRecord* const deleted = a.deleted >= 0 ? Record(a.deleted) : nullptr;
    // Changed, so that leaving asks to save it; unchanged where the answer marks it changed.
    Level().bChanged = a.code == 11 ? 0 : 1;
    Level().m_bNewExperiment = a.newBefore ? 1 : 0;
    const size_t placed = ChildrenOf(Level().m_pElements).size();
    c.m_nQuestionCode = a.code;

    c.OnQuestionAnswer(a.yes);

    EXPECT_EQ(EditorLabSaved(), a.saved);
    const std::string level = a.level;
    if (level == "new") {
        EXPECT_EQ(Level().m_bNewExperiment, 1u);
    } else if (level == "cleared") {
        EXPECT_STREQ(Level().m_szName, "Experiment 3");
        EXPECT_EQ(Level().m_nConnections, 0);
    } else if (level.empty()) {
        EXPECT_STREQ(Level().m_szName, "Experiment 3");
        EXPECT_EQ(ChildrenOf(Level().m_pElements).size(), placed);
    } else {
        EXPECT_STREQ(Level().m_szName, a.level);
    }
    EXPECT_EQ(c.m_bStartScreen, a.screen == kStartScreen ? 1 : 0);
    EXPECT_EQ(c.nMode, a.screen == kSelection ? 1 : 0);
    EXPECT_EQ(ChoiceShown(), a.choiceShown);
    if (a.screen != kStartScreen) {
        // The start screen reads the game's lab instead of the one the test made.
        EXPECT_EQ(c.m_pLab->GetCount(), kExperiments - (deleted ? 1 : 0));
        if (deleted) {
            EXPECT_EQ(c.m_pLab->IndexOf(deleted), -1);
        }
        if (deleted != edited) {
            EXPECT_GE(c.m_pLab->IndexOf(edited), 0);
        }
    }
    if (a.changedAfter >= 0) {
        EXPECT_EQ(Level().bChanged, static_cast<uint32_t>(a.changedAfter));
    }
    if (a.saveAsked) {
        ASSERT_NE(InputBox(), nullptr);
        EXPECT_EQ(c.m_nQuestionCode, a.saveAsked);
    } else {
        EXPECT_EQ(InputBox(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AnswerTest,
    ::testing::Values(
        // 1: the chosen experiment, the edited one saved first on Yes.
        AnswerCase{1, 1, false, true, "Experiment 5", kBoard, false, -1, 0, 0},
        AnswerCase{1, 0, false, false, "Experiment 5", kBoard, false, -1, 0, 0},
        // 2: a new experiment.
        AnswerCase{2, 1, false, true, "new", kBoard, true, -1, 0, -1},
        AnswerCase{2, 0, false, false, "new", kBoard, false, -1, 0, -1},
        // 3 and 4: the start screen.
        AnswerCase{3, 1, false, true, "", kStartScreen, true, -1, 0, -1},
        AnswerCase{3, 0, false, false, "", kStartScreen, false, -1, 0, -1},
        AnswerCase{4, 1, false, true, "", kStartScreen, true, -1, 0, -1},
        AnswerCase{4, 0, false, false, "", kStartScreen, false, -1, 0, -1},
        // 5: the experiment list; a new experiment left unsaved is deleted first.
        AnswerCase{5, 1, false, true, "cleared", kSelection, true, -1, 0, 0},
        AnswerCase{5, 0, false, false, "cleared", kSelection, true, -1, 0, 0},
        AnswerCase{5, 0, true, true, "cleared", kSelection, true, kEdited, 0, 0},
        // 7: the experiment asked about deleted.
        AnswerCase{7, 1, false, true, "", kBoard, true, kToDelete, 0, 1},
        AnswerCase{7, 0, false, false, "", kBoard, true, -1, 0, 1},
        // 9 and 10: leaving, the changed experiment offered to be saved first.
        AnswerCase{9, 1, false, false, "", kBoard, true, -1, 3, 1},
        AnswerCase{9, 0, false, false, "", kBoard, true, -1, 0, 1},
        AnswerCase{10, 1, false, false, "", kBoard, true, -1, 4, 1},
        AnswerCase{10, 0, false, false, "", kBoard, true, -1, 0, 1},
        // 11: the experiment emptied.
        AnswerCase{11, 1, false, false, "cleared", kBoard, true, -1, 0, 1},
        AnswerCase{11, 0, false, false, "", kBoard, true, -1, 0, 0}));

// After the deletion the experiment before the deleted one is selected and scrolled to, and
// no experiment is current; the first when the first was deleted.
TEST_F(QuestionsTest, ADeletedExperimentLeavesTheOneBeforeItSelected) {
    for (const int deleted : {3, 0}) {
        SCOPED_TRACE(deleted);
        UseFreeLab(kExperiments);
        Controller().m_pExperimentToDelete = Record(deleted);
        CWorldContentRecord* expected = Record(deleted > 0 ? deleted - 1 : 1);
        Controller().m_nQuestionCode = 7;
        Controller().m_pLab->m_pCurrent = Record(4);
        Controller().OnQuestionAnswer(1);
        const CListBox* list = ChoiceList();
        ASSERT_NE(list->GetSelectedItem(), nullptr);
        EXPECT_EQ(list->GetSelectedItem()->m_nID, reinterpret_cast<intptr_t>(expected));
        EXPECT_EQ(list->m_nTopIndex, deleted > 0 ? deleted - 1 : 0);
        EXPECT_EQ(Controller().m_pLab->m_pCurrent, nullptr);
        EXPECT_EQ(Controller().m_pExperimentToDelete, nullptr);
    }
}

// A record that has gone from the lab since the question was asked is not deleted again.
TEST_F(QuestionsTest, AnExperimentNoLongerInTheLabIsNotDeleted) {
    CWorldContentRecord* gone = Record(kToDelete);
    Controller().m_pLab->DeleteRecord(gone);
    Controller().m_nQuestionCode = 7;
    Controller().OnQuestionAnswer(1);
    EXPECT_EQ(Controller().m_pLab->GetCount(), kExperiments - 1);
    EXPECT_FALSE(EditorLabSaved());
}

// The career's questions are answered without the controller.
TEST_F(QuestionsTest, TheCareerAnswersNothing) {
    Controller().GameMode = 1;
    for (const int32_t code : {1, 2, 3, 4, 5, 7, 9, 10, 11}) {
        Controller().m_nQuestionCode = code;
        Controller().OnQuestionAnswer(1);
        EXPECT_EQ(Controller().m_nQuestionCode, code);
    }
    EXPECT_STREQ(Level().m_szName, "Experiment 3");
    EXPECT_EQ(Controller().m_pLab->GetCount(), kExperiments);
    EXPECT_FALSE(EditorLabSaved());
}

}  // namespace

}  // namespace pending_questions_test
