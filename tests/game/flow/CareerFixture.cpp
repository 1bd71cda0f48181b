/*
 * Sets up the start/stop game for experiment-flow tests: both experiment dialogs get a plain list
 * box at control 3, the memo box gets a memo, and the controller waits on its start screen with an
 * empty lab and a zeroed lab header. Labs are made from generated lab text. UseGameLab saves it as
 * the game's lab under a creator and reads it back. UseFreeLab keeps it in memory only, and
 * EditFreeLab then loads one record into the editor. The accessors need SetUp to have run.
 */
#include "tests/game/flow/CareerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/gui/ListBox.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgInputBox.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgMessageBox.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/MemoField.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/LabFiles.h"
#include "tests/support/TestElements.h"

namespace {

// The child ID that GiveList, ChoiceList and StartLevelList share; both experiment dialogs keep
// their list under it.
constexpr int kListControl = 3;
// Each lab text after the first is cut before its first experiment: one creator line a lab.
constexpr char kExperimentStart[] = "experiment ";

// Makes sure the dialog's child at kListControl is a CListBox; a child of any other type at that
// ID is destroyed and replaced.
void GiveList(CWnd* dialog) {
    ASSERT_NE(dialog, nullptr);
    if (!ChildOf<CListBox>(dialog, kListControl)) {
        if (CWnd* other = dialog->GetChildByID(kListControl))
            other->Destroy();
        dialog->AddChild(new CListBox, kListControl);
    }
    // No whole row fits: each scroll step moves the top by one while items remain below.
    ChildOf<CListBox>(dialog, kListControl)->m_rcScreen = {};
}

// Builds one lab text; the first experiment keeps its full text and each later one starts at
// "experiment ", so the lab's opening lines appear once. Example: count 3, passed {1} gives
// experiments 0 and 2 unpassed and experiment 1 passed.
std::string LabTextOf(int count, const std::vector<int>& passed) {
    std::string text;
    for (int n = 0; n < count; ++n) {
        const bool isPassed = std::find(passed.begin(), passed.end(), n) != passed.end();
        const std::string one = ExperimentLabText(NumberedExperiment(n, isPassed));
        text += n == 0 ? one : one.substr(one.find(kExperimentStart));
    }
    return text;
}

}  // namespace

void CareerTest::SetUp() {
    StartStopTest::SetUp();
    // A fatal failure in the base setup leaves m_game unfit to use, so nothing more is set up.
    if (HasFatalFailure())
        return;
    GiveList(m_game->m_pChooseLevel);
    GiveList(m_game->m_pStartLevel);
    // The memo box's script may come without its memo.
    if (!m_game->m_pMemoBox->Memo())
        m_game->m_pMemoBox->AddChild(new CMemoField, CDlgWithMemo::kMemoID);
    // As the game stands on its start screen: the lamp hangs over the desk.
    Controller().StartScreen();
    // Empties the lab and zeroes its header, so no creator from the start screen carries into a
    // test.
    Controller().m_pLab->Clear();
    memset(Controller().m_szLabHeader, 0, sizeof Controller().m_szLabHeader);
}

ExperimentText NumberedExperiment(int n, bool passed) {
    using namespace test_elements;
    ExperimentText experiment;
    // Names count from 1 while n counts from 0: n = 4 gives "Experiment 5".
    experiment.name = "Experiment " + std::to_string(n + 1);
    experiment.elements = ElementText(kPlank, {"POSREL 0, -1, 0"});
    experiment.bar = ElementText(kBall, {"COUNT 1"});
    experiment.passed = passed;
    experiment.description = {"Description " + std::to_string(n + 1)};
    return experiment;
}

void CareerTest::UseGameLab(int count, const std::string& creator, const std::vector<int>& passed) {
    RODAGame& c = Controller();
    c.m_pLab->Clear();
    std::string error;
    // Checks the count before saving, so a later mismatch points at the save or the load, not at
    // the text.
    ASSERT_TRUE(AddExperimentRecords(LabTextOf(count, passed), c.m_pLab, &error)) << error;
    ASSERT_EQ(c.m_pLab->GetCount(), count);
    snprintf(m_game->m_szLabNameGame, sizeof m_game->m_szLabNameGame, "%s", kCareerLabName);
    const CLabHeader header = LabHeader(creator, kLabFormatVersion);
    memcpy(c.m_szLabHeader, &header, sizeof header);
    ASSERT_NE(c.SaveGameLab(), 0);
    // The lab is emptied before loading, so the count checked after comes only from what was
    // saved.
    c.m_pLab->Clear();
    ASSERT_EQ(c.LoadGameLab(), 1);
    ASSERT_EQ(c.m_pLab->GetCount(), count);
}

void CareerTest::UseFreeLab(int count) {
    RODAGame& c = Controller();
    c.m_pLab->Clear();
    std::string error;
    if (count > 0) {
        ASSERT_TRUE(AddExperimentRecords(LabTextOf(count, {}), c.m_pLab, &error)) << error;
    }
    // Unlike UseGameLab, no record is current and the header stays zeroed, so the lab has no
    // creator.
    c.m_pLab->m_pCurrent = nullptr;
    memset(c.m_szLabHeader, 0, sizeof c.m_szLabHeader);
}

void CareerTest::EditFreeLab(int count, int index) {
    UseFreeLab(count);
    RODAGame& c = Controller();
    ASSERT_NE(c.m_pLevel->LoadCurrent(Record(index)), 0u);
    // These three flags set to zero leave the controller editing, not playing and not on the start
    // screen.
    c.GameMode = 0;
    c.m_bModeGame = 0;
    c.m_bStartScreen = 0;
}

CWorldContentRecord* CareerTest::Record(int index) const {
    return Controller().m_pLab->GetRecord(index);
}

CListBox* CareerTest::ChoiceList() const {
    return ChildOf<CListBox>(m_game->m_pChooseLevel, kListControl);
}

CListBox* CareerTest::StartLevelList() const {
    return ChildOf<CListBox>(m_game->m_pStartLevel, kListControl);
}

CDlgMessageBox* CareerTest::QuestionBox() const {
    const CWndDesktop* desktop = m_game->m_pDesktop;
    // An ID of 0 means no box is open; dynamic_cast gives null when the child at that ID is
    // another kind of window.
    return desktop->m_nMessageBoxID ? dynamic_cast<CDlgMessageBox*>(desktop->GetChildByID(desktop->m_nMessageBoxID))
                                    : nullptr;
}

CDlgInputBox* CareerTest::InputBox() const {
    const CWndDesktop* desktop = m_game->m_pDesktop;
    return desktop->m_nInputBoxID ? dynamic_cast<CDlgInputBox*>(desktop->GetChildByID(desktop->m_nInputBoxID))
                                  : nullptr;
}

std::string CareerTest::MemoText() const {
    return m_game->m_pMemoBox->GetText();
}

bool CareerTest::MemoEditable() const {
    // Memo() is dereferenced without a check; SetUp has added a memo when the script gave none.
    return m_game->m_pMemoBox->Memo()->m_bEditable != 0;
}

bool CareerTest::MemoShown() const {
    return (m_game->m_pMemoBox->m_nFlags & CWnd::kVisible) != 0;
}
