// The start screen's sheets, each let go of on its clipboard: a new career, the start-level
// dialog, the career continued after the last passed experiment, the two lab choices, the
// options and the credits; the three career entries refused on an empty lab, said each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/ListBox.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/flow/RODAGame.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/ui/Captions.h"
#include "game/ui/DlgCreditsMenu.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/DlgStartLevel.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/flow/CareerFixture.h"

namespace start_menu_test {

// Five experiments in the lab the tests set up, so the AllPassed continue case lists indices 0 to
// 4, every one of them.
constexpr int kExperiments = 5;
constexpr char kNewGame[] = "clipboard_paper_new_game";
constexpr char kStart[] = "clipboard_paper_start";
constexpr char kContinue[] = "clipboard_paper_continue";

// Each helper finds a sheet by its name under the controller's menu object and hands it to
// OnStartMenu, as the player letting go of it would.
class StartMenuTest : public CareerTest {
protected:
    M3DOMObject* Sheet(const char* name) const { return Controller().m_pMOMenu->FindByName(name, 0); }
    void LetGoOf(const char* name) { Controller().OnStartMenu(Sheet(name)); }
    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }
    // A dialog counts as shown only when it is non-null and its kVisible flag is set.
    static bool Shown(const CWnd* dialog) { return dialog && (dialog->m_nFlags & CWnd::kVisible) != 0; }
    // The fixture's dialogs hold no control that takes the focus: their first child, or one
    // added, takes it.
    static constexpr int kFocusTakerID = 99;
    // Sets the focusable and visible flags on the head of the child list. If the dialog has no
    // child list, or the list is empty, a plain CWnd with kFocusTakerID is added first, so the
    // head always exists.
    static void FirstChildFocusable(CWnd* dialog) {
        if (!dialog)
            return;
        if (!dialog->m_pChildren || !dialog->m_pChildren->m_pHead)
            dialog->AddChild(new CWnd, kFocusTakerID);
        static_cast<CWnd*>(dialog->m_pChildren->m_pHead->m_data)->m_nFlags |= CWnd::kFocusable | CWnd::kVisible;
    }
    // The focus lies on the dialog or one of its children.
    static bool Focused(const CWnd* dialog) {
        // Walks up from the focus window through each parent. Reaching the dialog means the focus
        // is on it or inside it; reaching a null parent means it is not.
        for (const CWnd* window = g_pFocusWindow; window; window = window->m_pParent) {
            if (window == dialog)
                return true;
        }
        return false;
    }
};

// Three experiments are passed, yet the career still starts at level 0. m_bNewGame is cleared
// first, so the 1 afterwards can only come from the sheet.
TEST_F(StartMenuTest, ANewGameStartsTheCareerAtItsFirstExperiment) {
    UseGameLab(kExperiments, kCareerCreator, {0, 1, 2});
    RODAGame& c = Controller();
    c.m_bNewGame = 0;
    LetGoOf(kNewGame);
    EXPECT_EQ(c.m_bNewGame, 1);
    EXPECT_EQ(c.m_bStartScreen, 0);
    EXPECT_EQ(c.GameMode, 1);
    EXPECT_EQ(c.m_nLevelID, 0);
}

// Focus is put on the desktop and m_bNewGame is set to 1 beforehand, so the focus and flag checks
// show changes the sheet made.
TEST_F(StartMenuTest, StartShowsThePassedExperimentsInTheStartLevelDialog) {
    UseGameLab(kExperiments, kCareerCreator, {1, 2});
    RODAGame& c = Controller();
    c.m_bNewGame = 1;
    FirstChildFocusable(m_game->m_pStartLevel);
    g_pFocusWindow = m_game->m_pDesktop;
    LetGoOf(kStart);
    EXPECT_EQ(c.m_bNewGame, 0);
    EXPECT_TRUE(Shown(m_game->m_pStartLevel));
    EXPECT_TRUE(Focused(m_game->m_pStartLevel));
    EXPECT_EQ(StartLevelList()->m_pItems->m_nCount, 3) << "the first and the two passed";
    EXPECT_EQ(c.m_bStartScreen, 1) << "the dialog starts the career";
}

// passed holds the experiment indices the lab records as passed; startsAt is the m_nLevelID the
// continue sheet must set.
struct ContinueCase {
    const char* label;
    std::vector<int> passed;
    int32_t startsAt;
};

class ContinueTest : public StartMenuTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueTest, StartsTheCareerAtTheRecordBeforeTheFirstOpenOne) {
    const ContinueCase& k = GetParam();
    UseGameLab(kExperiments, kCareerCreator, k.passed);
    RODAGame& c = Controller();
    c.m_bNewGame = 1;
    LetGoOf(kContinue);
    EXPECT_EQ(c.m_bNewGame, 0);
    EXPECT_EQ(c.m_bStartScreen, 0);
    EXPECT_EQ(c.m_nLevelID, k.startsAt);
}

// With 0, 1 and 2 passed, the first open record is 3 and the career starts at 2. With none passed,
// or with all five passed, it starts at 0.
const ContinueCase kContinueCases[] = {
    {"TwoPassed", {0, 1, 2}, 2},
    {"NonePassed", {}, 0},
    {"AllPassed", {0, 1, 2, 3, 4}, 0},
};

INSTANTIATE_TEST_SUITE_P(Continue, ContinueTest, ::testing::ValuesIn(kContinueCases),
                         [](const ::testing::TestParamInfo<ContinueCase>& info) { return info.param.label; });

// Each refusal is said, the same message again each time.
TEST_F(StartMenuTest, TheCareerEntriesAreRefusedOnALabWithoutExperiments) {
    // Each sheet is let go of twice, and each time must add exactly one message with the same
    // text. The start screen stays up and the start-level dialog stays hidden.
    UseFreeLab(0);
    RODAGame& c = Controller();
    for (const char* sheet : {kNewGame, kStart, kContinue}) {
        SCOPED_TRACE(sheet);
        // Counted per sheet, so only the messages that sheet adds are compared.
        const size_t before = Messages().size();
        LetGoOf(sheet);
        LetGoOf(sheet);
        const std::vector<std::string> messages = Messages();
        ASSERT_EQ(messages.size(), before + 2);
        EXPECT_EQ(messages[before], Text("no_experiments_in_lab"));
        EXPECT_EQ(messages[before + 1], Text("no_experiments_in_lab"));
        EXPECT_EQ(c.m_bStartScreen, 1);
        EXPECT_FALSE(Shown(m_game->m_pStartLevel));
    }
}

// dialog picks the window the sheet should show from the game. mode is the nMode the controller
// must hold afterwards.
struct DialogCase {
    const char* label;
    const char* sheet;
    CWnd* (*dialog)(CGame&);
    int32_t mode;
};

class SheetDialogTest : public StartMenuTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SheetDialogTest, ShowsItsDialogFocused) {
    const DialogCase& d = GetParam();
    // nMode is zeroed first, so the 4 and 5 come from the lab sheets; options and credits leave it
    // at 0.
    Controller().nMode = 0;
    CWnd* dialog = d.dialog(*m_game);
    FirstChildFocusable(dialog);
    g_pFocusWindow = m_game->m_pDesktop;
    LetGoOf(d.sheet);
    EXPECT_TRUE(Shown(dialog));
    EXPECT_TRUE(Focused(dialog));
    EXPECT_EQ(Controller().nMode, d.mode);
    EXPECT_EQ(Controller().m_bStartScreen, 1);
}

// The exit sheet opens the credits dialog, not a quit.
const DialogCase kDialogCases[] = {
    {"SelectALab", "clipboard_paper_select", [](CGame& g) -> CWnd* { return g.m_pLabChoose; }, 4},
    {"EditALab", "clipboard_paper_editor", [](CGame& g) -> CWnd* { return g.m_pLabChooseEnhanced; }, 5},
    {"Options", "clipboard_paper_options", [](CGame& g) -> CWnd* { return g.m_pOptionMenu; }, 0},
    {"Credits", "clipboard_paper_exit", [](CGame& g) -> CWnd* { return g.m_pCreditsMenu; }, 0},
};

INSTANTIATE_TEST_SUITE_P(Sheets, SheetDialogTest, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.label; });

// Neither the clipboard node, which is not a sheet, nor a null object may leave the start screen
// or add a message.
TEST_F(StartMenuTest, AnotherObjectOrNoneDoesNothing) {
    UseFreeLab(kExperiments);
    const size_t before = Messages().size();
    Controller().OnStartMenu(Controller().m_pMOMenu->FindByName(kClipboardNode, 0));
    Controller().OnStartMenu(nullptr);
    EXPECT_EQ(Controller().m_bStartScreen, 1);
    EXPECT_EQ(Messages().size(), before);
}

}  // namespace start_menu_test
