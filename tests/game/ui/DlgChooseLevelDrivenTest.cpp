// The experiment choice dialog driven by injected input on the started game, whose editor's lab
// the lab tool replaced by four experiments: the list as the controller shows it, a double click
// that loads an experiment, the scroll buttons, the DELETE key, the rename through the input
// box, and an experiment exported through the file dialog and imported into a second lab.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Edit.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/ui/DlgFileOpen.h"
#include "tests/game/ui/ExperimentChoiceFixture.h"
#include "tests/support/TempDir.h"

namespace dlg_choose_level_driven_test {

// Adds helpers to the experiment choice fixture: clicks aimed at row centres, and access to the
// file dialog's entry list and name field.
class ChoiceDrivenTest : public ExperimentChoiceTest {
protected:
    // Clicks the centre of the given row as GameDriver::RowCentre places it on the list's current
    // screen rectangle.
    void ClickRow(const CListBox& list, int row) {
        const POINT centre = GameDriver::RowCentre(list, row);
        m_driver.Click(centre.x, centre.y);
    }
    void DoubleClickRow(const CListBox& list, int row) {
        const POINT centre = GameDriver::RowCentre(list, row);
        m_driver.DoubleClick(centre.x, centre.y);
    }
    // Frames enough that the next click is no second half of a double click.
    void WaitOutDoubleClick() {
        // The cast truncates, and the added frame makes the wait strictly longer than the double
        // click time. For example, a time of 0.5 with a step of 0.02 gives 25 + 1 = 26 frames.
        m_driver.RunFrames(static_cast<int>(Game().m_pInputDevice->m_dDoubleClickTime / GameDriver::kFrameStep) + 1);
    }
    // Gives the first row whose text matches exactly, or -1 when none does. Callers assert the
    // result is at least 0 before clicking it.
    static int RowOf(const CListBox& list, const std::string& text) {
        const std::vector<std::string> texts = ListTexts(list);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text)
                return static_cast<int>(i);
        }
        return -1;
    }
    CDlgFileOpen& Files() const { return *Game().m_pFileOpen; }
    // Dereferences the ChildOf result unchecked, so the file dialog must have a list box under
    // kEntries.
    CListBox& Entries() const { return *ChildOf<CListBox>(&Files(), CDlgFileOpen::kEntries); }
    std::string NameField() const {
        return ChildOf<CEdit>(&Files(), CDlgFileOpen::kFileName)->m_sText.GetText();
    }
};

// Rows are numbered "n. name" in lab order. Controller mode 1 is the state the dialog is shown in;
// a load returns it to 0.
TEST_F(ChoiceDrivenTest, ShowsTheLabsExperimentsWithTheLastEditedSelected) {
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"1. Experiment 1", "2. Experiment 2", "3. Experiment 3",
                                                     "4. Experiment 4"}));
    EXPECT_EQ(SelectedRecord(), Record(kSelected));
    EXPECT_EQ(Controller().nMode, 1);
}

// One double click both loads and closes: the dialog hides, and the level takes the second
// experiment's name and record.
TEST_F(ChoiceDrivenTest, ADoubleClickOnTheSecondExperimentLoadsIt) {
    DoubleClickRow(*List(), 1);
    EXPECT_FALSE(Shown(Dialog()));
    EXPECT_EQ(Controller().nMode, 0);
    EXPECT_STREQ(Level().m_szName, ExperimentName(1).c_str());
    EXPECT_EQ(Lab().m_pCurrent, Record(1));
}

TEST_F(ChoiceDrivenTest, TheScrollButtonsMoveTheList) {
    // No whole row fits: each step moves the top by one while items remain below.
    List()->m_rcScreen.bottom = List()->m_rcScreen.top;
    // Starting from top index 0, two steps down reach 2 and one step up returns to 1.
    m_driver.ClickWindow(Button(CDlgChooseLevel::kScrollDownID));
    m_driver.ClickWindow(Button(CDlgChooseLevel::kScrollDownID));
    EXPECT_EQ(List()->m_nTopIndex, 2);
    m_driver.ClickWindow(Button(CDlgChooseLevel::kScrollUpID));
    EXPECT_EQ(List()->m_nTopIndex, 1);
}

TEST_F(ChoiceDrivenTest, TheDeleteKeyAsksWhetherToDeleteTheClickedExperiment) {
    // The click selects row 0 first, so the DELETE key acts on the first experiment rather than
    // the preselected one.
    ClickRow(*List(), 0);
    ASSERT_EQ(SelectedRecord(), Record(0));
    m_driver.TypeKey(kKeyDelete);
    ASSERT_NE(MessageBox(), nullptr);
    EXPECT_STREQ(MessageBox()->m_sText.GetText(), "Willst du das Experiment l\xF6schen?");
    EXPECT_EQ(Controller().m_nQuestionCode, RODAGame::kDeleteExperiment);
    m_driver.ClickWindow(MessageBox()->GetChildByID(static_cast<int>(kAnswerYes)));
    // Answering Yes removes only the first experiment from the lab file, leaving 2, 3 and 4.
    EXPECT_EQ(NamesInLabFile(), NamesNumbered("234"));
}

TEST_F(ChoiceDrivenTest, RenameTypedIntoTheInputBoxRenamesTheExperimentInTheListAndTheLab) {
    m_driver.ClickWindow(Button(CDlgChooseLevel::kRenameID));
    ASSERT_NE(InputBox(), nullptr);
    auto* field = ChildOf<CEdit>(InputBox(), CDlgInputBox::kFieldID);
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->m_sText.GetText(), ExperimentName(kSelected).c_str());
    // One backspace per character empties the field, so the typed name replaces the old one
    // instead of extending it.
    for (int i = field->m_sText.GetLength(); i > 0; --i)
        m_driver.TypeKey(kKeyBackspace);
    m_driver.TypeText("Domino run");
    m_driver.ClickWindow(InputBox()->GetChildByID(static_cast<int>(kAnswerYes)));
    EXPECT_EQ(InputBox(), nullptr);
    EXPECT_EQ(ItemTexts()[kSelected], "3. Domino run");
    EXPECT_EQ(NamesInLabFile(),
              (std::vector<std::string>{ExperimentName(0), ExperimentName(1), "Domino run", ExperimentName(3)}));
}

// Exported from a folder the player walks into, which the dialog then opens on; imported from
// there into a second, empty lab.
TEST_F(ChoiceDrivenTest, AnExportedExperimentImportsIntoASecondLab) {
    // The exchange folder holds a .zqe and a .txt file. Its listing later shows only the .zqe, so
    // other extensions are left out.
    TempDir folder;
    std::filesystem::create_directory(folder.File("exchange"));
    WriteText(folder.File("exchange/Other.zqe"), "x");
    WriteText(folder.File("exchange/notes.txt"), "x");
    const std::string start = "C:" + folder.Path();
    snprintf(Game().m_szIEPath, sizeof Game().m_szIEPath, "%s", start.c_str());

    m_driver.ClickWindow(Button(CDlgChooseLevel::kExportID));
    ASSERT_TRUE(Shown(&Files()));
    EXPECT_EQ(NameField(), ExperimentName(kSelected));
    const int exchange = RowOf(Entries(), "[exchange]");
    ASSERT_GE(exchange, 0);
    // Waiting keeps the export button's click from pairing with the first click on the row.
    WaitOutDoubleClick();
    DoubleClickRow(Entries(), exchange);
    EXPECT_EQ(ListTexts(Entries()), (std::vector<std::string>{"[..]", "Other.zqe"}));
    WaitOutDoubleClick();
    m_driver.ClickWindow(Files().GetChildByID(CDlgFileOpen::kConfirm));
    EXPECT_FALSE(Shown(&Files()));
    EXPECT_TRUE(FileExists(folder.File("exchange/" + ExperimentName(kSelected) + ".zqe")));
    // The stored path now ends in the folder walked into, which is where the import dialog opens
    // next.
    EXPECT_EQ(std::string(Game().m_szIEPath), start + "/exchange");

    // Renaming the editor's lab and clearing it means the import lands in an empty lab called
    // second.
    snprintf(Game().m_szLabNameEditor, sizeof Game().m_szLabNameEditor, "%s", "second");
    Lab().Clear();
    Controller().FillExperimentList();
    WaitOutDoubleClick();
    m_driver.ClickWindow(Button(CDlgChooseLevel::kImportID));
    ASSERT_TRUE(Shown(&Files()));
    EXPECT_EQ(NameField(), "");
    const int exported = RowOf(Entries(), ExperimentName(kSelected) + ".zqe");
    ASSERT_GE(exported, 0);
    // Three entries: the parent link, the existing .zqe and the exported one.
    EXPECT_EQ(ListTexts(Entries()).size(), 3u);
    WaitOutDoubleClick();
    DoubleClickRow(Entries(), exported);
    EXPECT_FALSE(Shown(&Files()));
    EXPECT_EQ(NamesInLabFile("second"), (std::vector<std::string>{ExperimentName(kSelected)}));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"1. " + ExperimentName(kSelected)}));
    // The zeroed buffer receives record 0's text. It matching the career text shows the text
    // travelled with the exported experiment.
    char text[RODAGame::kExperimentTextSize] = {};
    Controller().ReadExperimentText(Record(0), text);
    EXPECT_STREQ(text, "Experiment 3 of the career.");
}

}  // namespace dlg_choose_level_driven_test
