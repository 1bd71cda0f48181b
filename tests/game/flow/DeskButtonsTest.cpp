// The scene's 3D buttons clicked as the input update hands a press on: the desk's buttons of
// each mode as one table per mode (running or stopped, in a career or not: the question, box,
// dialog or message each opens), the switches and the palette's tabs; one dispatch per press,
// and none without the desktop's focus, with an element under the pointer or a link dragged.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/AnswerFlags.h"
#include "engine/gui/Edit.h"
#include "game/app/Game.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/Connection.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgInputBox.h"
#include "game/ui/DlgLevelProperty.h"
#include "game/ui/DlgMessageBox.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/MemoField.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/flow/CareerFixture.h"
#include "tests/support/MouseButtons.h"
#include "tests/support/ScanCodes.h"

namespace desk_buttons_test {

// Drives the game controller's OnButton the way a frame's input update would, and checks what each
// press on a named scene part opens or changes. DeskButtonsTest builds on CareerTest: it edits a
// free lab, marks the desk's named parts with the button class, and gives the desktop the focus.
// Click then sets the picked part, presses button 0 on the input device, dispatches, releases, and
// clears the remembered press. Opened folds every visible dialog, question and reset message into
// one EOpened mask, so a table row can state exactly what its click must open. Parameterized
// suites run the per-mode tables and the cases where a press is refused.
constexpr int kExperiments = 5;
// Index handed to EditFreeLab as the experiment being edited; the rename test expects
// Record(kEdited) to be the one the input box asks about.
constexpr int kEdited = 2;
constexpr char kModeSwitch[] = "mo_switch_editor_game";

// Each axis is checked on its own with EXPECT_FLOAT_EQ, which allows four ULPs, so a failure names
// the axis that drifted.
void ExpectAt(const CVector3& actual, const CVector3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// What a click opened, one bit each.
enum EOpened : uint32_t {
    // Opened starts from zero, so a row expecting kNothing passes only when no bit at all is set.
    kNothing = 0,
    kQuestion = 1u << 0,
    kSaveAs = 1u << 1,
    kRename = 1u << 2,
    kOptions = 1u << 3,
    kProperties = 1u << 4,
    kExperimentList = 1u << 5,
    kInstructions = 1u << 6,
    // Read from the message list rather than from a window; see ResetSaid.
    kResetMessage = 1u << 7,
};

// Every test here starts in the editor of an edited free lab, with the desk's buttons marked and
// the desktop focused.
class DeskButtonsTest : public CareerTest {
protected:
    // Each step bails out on a fatal failure, because the later steps use the game the base
    // fixture builds.
    void SetUp() override {
        CareerTest::SetUp();
        if (HasFatalFailure())
            return;
        EditFreeLab(kExperiments, kEdited);
        if (HasFatalFailure())
            return;
        // The fixture's scene names the buttons; the game's own script makes them buttons.
        for (const char* name : kEditorButtons)
            MakeButton(name);
        for (const char* name : kGameButtons)
            MakeButton(name);
        for (const char* name : {kOptionsButton, kStartStopSwitch, kModeSwitch})
            MakeButton(name);
        GiveLevelPropertyFields();
        // The window is forced active here and released in TearDown; focus goes to the desktop
        // because OnButton ignores a press when another window has the focus.
        winapi::ForceActiveWindow(1);
        g_pFocusWindow = m_game->m_pDesktop;
        // Baseline for ResetSaid, so messages posted during setup never count as the reset's.
        m_nMessagesBefore = Messages().size();
    }
    void TearDown() override {
        // Releases the forced active window before the base fixture tears the game down.
        winapi::ForceActiveWindow(-1);
        CareerTest::TearDown();
    }

    // A missing part is recorded as a non-fatal failure naming it, and null is returned. The
    // kButtonClass mark is what a press checks: the ThePartBelongsToNoButton refusal clears it.
    M3DOMObject* MakeButton(const char* name) {
        M3DOMObject* button = Controller().m_pMOGame->FindByName(name, 0);
        EXPECT_NE(button, nullptr) << name;
        if (button)
            button->m_nBKS = RODAGame::kButtonClass;
        return button;
    }
    // Looks the part up only; it does not mark it as a button.
    M3DOMObject* Button(const char* name) const { return Controller().m_pMOGame->FindByName(name, 0); }

    // The level property dialog's memo, time field and two choosers, which its script lacks.
    void GiveLevelPropertyFields() {
        CDlgLevelProperty* dialog = m_game->m_pLevelProperty;
        ASSERT_NE(dialog, nullptr);
        // Each field is added only when absent, so fields the dialog already has are neither
        // doubled nor replaced.
        if (!dialog->Memo())
            dialog->AddChild(new CMemoField, CDlgWithMemo::kMemoID);
        if (!ChildOf<CEdit>(dialog, CDlgLevelProperty::kTimeID))
            dialog->AddChild(new CEdit, CDlgLevelProperty::kTimeID);
        for (const int id : {CDlgLevelProperty::kBackgroundID, CDlgLevelProperty::kGravityID}) {
            if (!ChildOf<CBtnChoose>(dialog, id))
                dialog->AddChild(new CBtnChoose, id);
        }
    }

    // The node the wall behind the board hangs under; the lab tool's experiments come without.
    M3DOMObject* WallHolder() const {
        RODALevel& level = Level();
        // A holder is created only when the level lacks a background node and has a level object
        // to hang it under; with no level object the result stays null, which callers assert
        // against.
        if (!level.BackgroundNode() && level.m_pLevelMO) {
            M3DOMObject* holder = m_game->m_pWorld->m_pInstanceTree->CreateMO(kBackgroundNode);
            M3DOMTree::Reparent(level.m_pLevelMO, holder);
        }
        return level.BackgroundNode();
    }

    // Button 0 down as the input device reads it, the update's press on the picked part
    // handed to the buttons, for frames frames; then let go of, the release forgetting it.
    void Click(M3DOMObject* picked, int frames = 1) {
        // Each transition advances the input time by 0.5, so the device sees the press and the
        // release as separate events. With frames above 1, OnButton runs again while the button is
        // held; HoldingButtonZeroOverAButtonRunsItOnce shows only the first call acts.
        RODAGame& c = Controller();
        c.HitSubMO = picked;
        SetLeftButton(m_game.get(), true, m_dInputTime += 0.5);
        for (int i = 0; i < frames; ++i)
            c.OnButton();
        SetLeftButton(m_game.get(), false, m_dInputTime += 0.5);
        // Clearing this is what lets the next Click dispatch: the TheButtonIsRememberedAsDown
        // refusal shows a press remembered as down is ignored.
        c.m_bButtonDown[0] = 0;
        // Cleared so a later bare OnButton call has no part picked.
        c.HitSubMO = nullptr;
    }

    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }
    static bool Shown(const CWnd* dialog) { return dialog && (dialog->m_nFlags & CWnd::kVisible) != 0; }
    // True only when a message was added since the baseline and the newest one is the reset text.
    // For example, with a baseline of 3, four messages whose last is the reset text count, while
    // three do not.
    bool ResetSaid() const {
        const std::vector<std::string> messages = Messages();
        return messages.size() > m_nMessagesBefore && messages.back() == Text("experiment_reset");
    }
    // One input box reports kRename when m_nQuestionMode is 2 and kSaveAs otherwise. The
    // experiment chooser counts only while nMode is 1, so a chooser left visible in another mode
    // sets no bit.
    uint32_t Opened() const {
        const RODAGame& c = Controller();
        uint32_t opened = kNothing;
        if (QuestionBox())
            opened |= kQuestion;
        if (InputBox())
            opened |= c.m_nQuestionMode == 2 ? kRename : kSaveAs;
        if (Shown(m_game->m_pOptionMenu))
            opened |= kOptions;
        if (Shown(m_game->m_pLevelProperty))
            opened |= kProperties;
        if (Shown(m_game->m_pChooseLevel) && c.nMode == 1)
            opened |= kExperimentList;
        if (MemoShown())
            opened |= kInstructions;
        if (ResetSaid())
            opened |= kResetMessage;
        return opened;
    }

    // Grows by 0.5 for each press and each release.
    double m_dInputTime = 0.0;
    size_t m_nMessagesBefore = 0;
};

// --- the desk's buttons of each mode ------------------------------------------------------------

struct ButtonCase {
    // Used as the test name by the instantiations and printed by PrintTo, so each must be a valid
    // identifier and unique within its table.
    const char* label;
    const char* name;
    // Written to the level's m_bRunning for the click only.
    bool running;
    // Selects GameMode 1 for a career and 0 otherwise.
    bool career;
    // Compared with Opened for equality, so anything extra opened also fails.
    uint32_t opens;
    // Expected m_nQuestionCode after the click; rows that ask nothing expect 0.
    int32_t code;
    // Read only when opens is exactly kQuestion, as are captionKey's values; other rows leave both
    // null.
    const char* textKey;
    const char* captionKey;

    // gtest calls this to print the parameter in failure messages.
    friend void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.label; }
};

// In the editor, a running level blocks every button, clearing is refused in a career, and the
// game-mode buttons do nothing.
const ButtonCase kEditorCases[] = {
    {"ClearAsks", "mo_button_clear", false, false, kQuestion, RODAGame::kClearQuestion, "clearing_experiement_q",
     "clearing_q"},
    {"ClearInACareer", "mo_button_clear", false, true, kNothing, 0, nullptr, nullptr},
    {"ClearRunning", "mo_button_clear", true, false, kNothing, 0, nullptr, nullptr},
    {"LoadUnchanged", "mo_button_load", false, false, kExperimentList, 0, nullptr, nullptr},
    {"LoadRunning", "mo_button_load", true, false, kNothing, 0, nullptr, nullptr},
    {"Save", "mo_button_save", false, false, kSaveAs, 0, nullptr, nullptr},
    {"SaveRunning", "mo_button_save", true, false, kNothing, 0, nullptr, nullptr},
    {"Options", kOptionsButton, false, false, kOptions, 0, nullptr, nullptr},
    {"OptionsRunning", kOptionsButton, true, false, kNothing, 0, nullptr, nullptr},
    {"Properties", "mo_button_level_properties", false, false, kProperties, 0, nullptr, nullptr},
    {"PropertiesRunning", "mo_button_level_properties", true, false, kNothing, 0, nullptr, nullptr},
    {"Exit", "mo_button_exit", false, false, kQuestion, RODAGame::kLeaveLabQuestion, "want_to_leave_your_lab_q",
     "exit_q"},
    {"ExitInACareer", "mo_button_exit", false, true, kQuestion, RODAGame::kLeaveCareerQuestion, "want_to_exit_q",
     "exit_q"},
    {"ExitRunning", "mo_button_exit", true, false, kNothing, 0, nullptr, nullptr},
    {"Rename", "mo_button_rename", false, false, kRename, 0, nullptr, nullptr},
    {"RenameRunning", "mo_button_rename", true, false, kNothing, 0, nullptr, nullptr},
    {"GameResetInTheEditor", "mo_button_reset", false, false, kNothing, 0, nullptr, nullptr},
    {"GameInstructionsInTheEditor", "mo_button_instructions", false, false, kNothing, 0, nullptr, nullptr},
    {"GameExitInTheEditor", "mo_button_exit_game", false, false, kNothing, 0, nullptr, nullptr},
};

// In game mode, a running level likewise blocks everything, and the editor's buttons do nothing.
const ButtonCase kGameCases[] = {
    {"Reset", "mo_button_reset", false, false, kResetMessage, 0, nullptr, nullptr},
    {"ResetInACareer", "mo_button_reset", false, true, kResetMessage, 0, nullptr, nullptr},
    {"ResetRunning", "mo_button_reset", true, false, kNothing, 0, nullptr, nullptr},
    {"Options", kOptionsButton, false, false, kOptions, 0, nullptr, nullptr},
    {"OptionsRunning", kOptionsButton, true, false, kNothing, 0, nullptr, nullptr},
    {"Instructions", "mo_button_instructions", false, false, kInstructions, 0, nullptr, nullptr},
    {"InstructionsRunning", "mo_button_instructions", true, false, kNothing, 0, nullptr, nullptr},
    {"Exit", "mo_button_exit_game", false, false, kQuestion, RODAGame::kLeaveLabQuestion,
     "want_to_leave_your_lab_q", "exit_q"},
    {"ExitInACareer", "mo_button_exit_game", false, true, kQuestion, RODAGame::kLeaveCareerQuestion,
     "want_to_exit_q", "exit_q"},
    {"ExitRunning", "mo_button_exit_game", true, false, kNothing, 0, nullptr, nullptr},
    {"EditorClearInTheGame", "mo_button_clear", false, false, kNothing, 0, nullptr, nullptr},
    {"EditorSaveInTheGame", "mo_button_save", false, false, kNothing, 0, nullptr, nullptr},
    {"EditorPropertiesInTheGame", "mo_button_level_properties", false, false, kNothing, 0, nullptr, nullptr},
};

class ModeButtonsTest : public DeskButtonsTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // The running flag is set back to 0 right after the click, so only the press sees the running
    // state.
    void Check(const ButtonCase& b) {
        RODAGame& c = Controller();
        c.GameMode = b.career ? 1 : 0;
        Level().m_bRunning = b.running ? 1 : 0;
        Click(Button(b.name));
        Level().m_bRunning = 0;

        EXPECT_EQ(Opened(), b.opens);
        EXPECT_EQ(c.m_nQuestionCode, b.code);
        // The box's parent, text, caption and Yes/No answers are checked only for rows that open a
        // question.
        if (b.opens == kQuestion) {
            const CDlgMessageBox* box = QuestionBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->m_pParent, m_game->m_pDesktop);
            EXPECT_EQ(std::string(box->m_sText.GetText()), Text(b.textKey));
            EXPECT_EQ(std::string(box->m_sName.GetText()), Text(b.captionKey));
            EXPECT_EQ(box->m_nAnswerFlags, static_cast<uint32_t>(kAnswerYes | kAnswerNo));
        }
        EXPECT_EQ(c.m_bButtonDown[0], 0) << "the release forgets the press";
    }
};

class EditorButtonsTest : public ModeButtonsTest {};
// Runs every row in game mode: SetUp switches over before any click.
class GameButtonsTest : public ModeButtonsTest {
protected:
    void SetUp() override {
        ModeButtonsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The editor's build set aside, as the game mode is entered.
        Controller().SwitchEditorGame();
        ASSERT_EQ(Controller().m_bModeGame, 1);
        // The baseline is taken again after the switch, so only messages posted by the click count
        // for ResetSaid.
        m_nMessagesBefore = Messages().size();
    }
};

TEST_P(EditorButtonsTest, OpensWhatItsRowSays) {
    Check(GetParam());
}

TEST_P(GameButtonsTest, OpensWhatItsRowSays) {
    Check(GetParam());
}

// The generator names each test after its row's label.
INSTANTIATE_TEST_SUITE_P(Editor, EditorButtonsTest, ::testing::ValuesIn(kEditorCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.label; });
INSTANTIATE_TEST_SUITE_P(Game, GameButtonsTest, ::testing::ValuesIn(kGameCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.label; });

// --- what the editor's buttons hand on ----------------------------------------------------------

TEST_F(DeskButtonsTest, LoadWithUnsavedChangesAsksToSaveFirstAndNeverShowsTheList) {
    RODAGame& c = Controller();
    // Marks the level as having unsaved changes.
    Level().bChanged = 1;
    Click(Button("mo_button_load"));
    EXPECT_EQ(Opened(), kSaveAs);
    EXPECT_EQ(c.m_nQuestionCode, 5);
    EXPECT_FALSE(Shown(m_game->m_pChooseLevel));
    // The chooser must not be pending either, since Opened checks nMode with the chooser's
    // visibility.
    EXPECT_NE(c.nMode, 1);
}

TEST_F(DeskButtonsTest, LoadResetsTheRubberBandToThePointer) {
    RODAGame& c = Controller();
    // The rubber band is set to non-default values, so the reset the load performs is visible.
    c.m_bRubberBand = 1;
    c.m_nRubberBand[0] = c.m_nRubberBand[1] = 7;
    m_game->m_nPointerX = 120;
    m_game->m_nPointerY = 80;
    c.m_pMOCursor->m_vPos = CVector3(1.0f, -0.5f, 0.0f);
    // Presses by hand instead of through Click, because Click would clear the remembered press
    // that is checked below.
    c.HitSubMO = Button("mo_button_load");
    SetLeftButton(m_game.get(), true, m_dInputTime += 0.5);
    c.OnButton();
    SetLeftButton(m_game.get(), false, m_dInputTime += 0.5);
    EXPECT_EQ(c.m_bRubberBand, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.m_nRubberBand[i], i % 2 == 0 ? 120 : 80) << "corner value " << i;
    ExpectAt(c.m_vRubberBandStart, c.m_pMOCursor->m_vPos);
    ExpectAt(c.m_vRubberBandEnd, c.m_pMOCursor->m_vPos);
    // All three buttons are expected to be remembered as down after the load.
    for (int button = 0; button < 3; ++button)
        EXPECT_EQ(c.m_bButtonDown[button], 1) << "button " << button << " remembered as down";
}

TEST_F(DeskButtonsTest, TheLevelPropertiesShowTheExperimentsValuesEditable) {
    RODALevel& level = Level();
    // SetBackground below needs the wall's holder, which the lab's experiments lack.
    ASSERT_NE(WallHolder(), nullptr);
    level.m_strDescription = "Roll the ball";
    level.m_nTime = 77;
    level.m_nGravity = 1;
    level.SetBackground(3);
    // Cleared so the final check shows that opening the dialog itself marks the level as changed.
    level.bChanged = 0;
    Click(Button("mo_button_level_properties"));

    CDlgLevelProperty* dialog = m_game->m_pLevelProperty;
    ASSERT_TRUE(Shown(dialog));
    EXPECT_STREQ(dialog->GetText(), "Roll the ball");
    EXPECT_EQ(dialog->GetEditNumber(), 77);
    EXPECT_EQ(dialog->Memo()->m_bEditable, 1);
    const CBtnChoose* background = ChildOf<CBtnChoose>(dialog, CDlgLevelProperty::kBackgroundID);
    const CBtnChoose* gravity = ChildOf<CBtnChoose>(dialog, CDlgLevelProperty::kGravityID);
    ASSERT_NE(background->m_pCurrentItem, nullptr);
    ASSERT_NE(gravity->m_pCurrentItem, nullptr);
    EXPECT_EQ(background->m_pCurrentItem->m_nKey, 3);
    EXPECT_EQ(gravity->m_pCurrentItem->m_nKey, 1);
    EXPECT_EQ(level.bChanged, 1u);
}

TEST_F(DeskButtonsTest, TheLevelPropertiesShowTheFirstBackgroundForAWallTheTableLacks) {
    M3DOMObject* wall = WallHolder();
    ASSERT_NE(wall, nullptr);
    // The known wall is removed, so only the unnamed one below remains.
    wall->DeleteChildren();
    // A wall the table does not name.
    ASSERT_EQ(M3DOMTree::Reparent(wall, m_game->m_pWorld->m_pInstanceTree->CreateMO("tmo_background_unknown")), 1);
    ASSERT_EQ(Level().CurrentBackground(), -1);
    Click(Button("mo_button_level_properties"));
    const CBtnChoose* background = ChildOf<CBtnChoose>(m_game->m_pLevelProperty, CDlgLevelProperty::kBackgroundID);
    ASSERT_NE(background->m_pCurrentItem, nullptr);
    // With no background matched (CurrentBackground is -1), the chooser falls back to key 0.
    EXPECT_EQ(background->m_pCurrentItem->m_nKey, 0);
}

TEST_F(DeskButtonsTest, RenameAsksForTheCurrentExperimentsName) {
    Click(Button("mo_button_rename"));
    const CDlgInputBox* box = InputBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Controller().m_pExperimentToRename, Record(kEdited));
    EXPECT_STREQ(box->m_sInitialText.GetText(), Record(kEdited)->m_szName);
}

// The desk's question to leave a career, answered through the desktop, leaves for the start
// screen; No stays.
TEST_F(DeskButtonsTest, TheCareerExitQuestionLeavesOnYes) {
    RODAGame& c = Controller();
    c.GameMode = 1;
    // As the application's start-up gives the desktop the game that its answers reach.
    m_game->m_pDesktop->SetGameRecursive(m_game.get());
    // No runs first; it must leave the start screen flag at 0, so the same box can be asked again
    // for Yes.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // The focus is given again on each pass, so the second click is not refused.
        g_pFocusWindow = m_game->m_pDesktop;
        Click(Button("mo_button_exit"));
        CDlgMessageBox* box = QuestionBox();
        ASSERT_NE(box, nullptr);
        // The answer's button pressed: the box closes and the desktop hears the answer.
        box->OnNotify(static_cast<int>(yes ? kAnswerYes : kAnswerNo), 0);
        EXPECT_EQ(c.m_bStartScreen, yes ? 1 : 0);
        // The question code is cleared whichever answer is given.
        EXPECT_EQ(c.m_nQuestionCode, 0);
    }
}

// --- the game's reset -----------------------------------------------------------------------------

// A career's experiment as prepared for playing comes back, the time left kept; no run has
// stored a start yet.
TEST_F(DeskButtonsTest, ResetBringsBackTheCareersExperimentAsPrepared) {
    // Sets up a career lab, and StartNewGame prepares its experiment for playing.
    UseGameLab(3);
    RODAGame& c = Controller();
    c.StartNewGame(1);
    g_pFocusWindow = m_game->m_pDesktop;
    M3DOMObject* plank = ElementAt(Level(), 0);
    ASSERT_NE(plank, nullptr);
    const CVector3 prepared = plank->m_vPos;
    // Both the absolute and the relative position are moved, so the reset must restore the
    // prepared position rather than recompute one from the other.
    plank->m_vPos.x += 1.0f;
    plank->m_vPosRel.x += 1.0f;
    // An odd time left, so it can be told apart from a fresh start.
    Level().m_dTimeLeft = 12.5;

    Click(Button("mo_button_reset"));

    // Only the one prepared element remains after the reset.
    ASSERT_EQ(Level().m_pElements->m_pList->m_nCount, 1);
    ExpectAt(ElementAt(Level(), 0)->m_vPos, prepared);
    EXPECT_EQ(EntriesOf(Level().m_pLevelBar).size(), 1u) << "the ball still to place";
    EXPECT_EQ(Level().m_dTimeLeft, 12.5);
    EXPECT_EQ(Messages().back(), Text("experiment_reset"));
}

// Outside a career the game mode set the editor's build aside: the reset gives the player's
// elements back to the level bar instead of placing them.
TEST_F(DeskButtonsTest, ResetInTheEditorsGameKeepsThePlayersElementsOnTheBar) {
    Load(LinkedExperiment(true));
    RODAGame& c = Controller();
    c.SwitchEditorGame();
    ASSERT_EQ(c.m_bModeGame, 1);
    // Snapshots of what was placed and what waits on the bar; the reset must leave both as they
    // are.
    const int placed = Level().m_pElements->m_pList->m_nCount;
    const auto bar = EntriesOf(Level().m_pLevelBar);

    Click(Button("mo_button_reset"));

    EXPECT_EQ(Level().m_pElements->m_pList->m_nCount, placed);
    EXPECT_EQ(EntriesOf(Level().m_pLevelBar), bar);
}

// --- the switches and the tabs ---------------------------------------------------------------------

TEST_F(DeskButtonsTest, HoldingButtonZeroOverAButtonRunsItOnce) {
    RODAGame& c = Controller();
    // Held for four frames, yet it toggles once; held for three more, an odd count, it again
    // toggles once, which would not happen if each frame toggled.
    Click(Button(kStartStopSwitch), 4);
    EXPECT_EQ(Level().m_bRunning, 1u) << "one start, not four toggles";
    Click(Button(kStartStopSwitch), 3);
    EXPECT_EQ(Level().m_bRunning, 0u) << "the next press stops it";
    EXPECT_EQ(c.m_bButtonDown[0], 0);
}

TEST_F(DeskButtonsTest, TheModeSwitchSwapsEditorAndGame) {
    Click(Button(kModeSwitch));
    EXPECT_EQ(Controller().m_bModeGame, 1);
    Click(Button(kModeSwitch));
    EXPECT_EQ(Controller().m_bModeGame, 0);
}

// A click on a tab's part finds the tab above it and raises the bar of the tab's place.
TEST_F(DeskButtonsTest, ATabRaisesTheBarOfItsPlace) {
    RODAGame& c = Controller();
    M3DOMTree* tree = m_game->m_pWorld->m_pInstanceTree;
    std::vector<M3DOMObject*> bars;
    M3DOMObject* part = nullptr;
    // Each tab gets a bar under the element bars and a part under itself; part ends up as the
    // third tab's part.
    for (const char* name : {"mo_tab_first", "mo_tab_second", "mo_tab_third"}) {
        M3DOMObject* tab = tree->CreateMO(name);
        tab->m_nBKS = RODAGame::kButtonClass;
        ASSERT_EQ(M3DOMTree::Reparent(c.m_pMOElementBarsTabs, tab), 1);
        M3DOMObject* bar = tree->CreateMO("bar");
        ASSERT_EQ(M3DOMTree::Reparent(c.m_pMOElementBars, bar), 1);
        bars.push_back(bar);
        part = tree->CreateMO("part");
        ASSERT_EQ(M3DOMTree::Reparent(tab, part), 1);
    }
    // Clicking the third tab's part must raise the third bar above the other two.
    Click(part);
    EXPECT_GT(bars[2]->m_vTargetRel.y, bars[0]->m_vTargetRel.y);
    EXPECT_GT(bars[2]->m_vTargetRel.y, bars[1]->m_vTargetRel.y);
}

// --- when a press is not a click on a button -----------------------------------------------------

struct RefusalCase {
    const char* label;
    // Takes the base fixture so that captureless lambdas convert to this plain function pointer.
    void (*arrange)(DeskButtonsTest&, RODAGame&);

    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.label; }
};

class RefusedClickTest : public DeskButtonsTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    M3DOMObject* Switch() const { return Button(kStartStopSwitch); }
    // Kept as a member so the pointer stored in the controller outlives the arrange call.
    CConnection m_DraggedLink;
};

const RefusalCase kRefusals[] = {
    {"AnotherWindowHasTheFocus", [](DeskButtonsTest&, RODAGame&) { g_pFocusWindow = nullptr; }},
    {"AnElementLiesUnderThePointer", [](DeskButtonsTest&, RODAGame& c) { c.HitMO = c.m_pMOGame; }},
    {"ALinkIsDragged",
     [](DeskButtonsTest& t, RODAGame& c) { c.m_pDraggedLink = &static_cast<RefusedClickTest&>(t).m_DraggedLink; }},
    {"TheButtonIsRememberedAsDown", [](DeskButtonsTest&, RODAGame& c) { c.m_bButtonDown[0] = 1; }},
    {"ThePartBelongsToNoButton",
     [](DeskButtonsTest& t, RODAGame&) { static_cast<RefusedClickTest&>(t).Switch()->m_nBKS = 0; }},
};

TEST_P(RefusedClickTest, DoesNothing) {
    RODAGame& c = Controller();
    GetParam().arrange(*this, c);
    // Whatever arrange left in the remembered press must come through unchanged.
    const int32_t remembered = c.m_bButtonDown[0];
    c.HitSubMO = Switch();
    SetLeftButton(m_game.get(), true, m_dInputTime += 0.5);
    c.OnButton();
    SetLeftButton(m_game.get(), false, m_dInputTime += 0.5);
    // The switch must not have started the level.
    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_EQ(c.m_bButtonDown[0], remembered);
    // Cleared before the fixture, and with it m_DraggedLink, goes away, so the controller keeps no
    // pointer into it.
    c.HitMO = nullptr;
    c.m_pDraggedLink = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedClickTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

TEST_F(DeskButtonsTest, WithoutButtonZeroDownNothingIsClicked) {
    RODAGame& c = Controller();
    c.HitSubMO = Button(kStartStopSwitch);
    // No press was given to the input device, so the picked switch must not act.
    c.OnButton();
    EXPECT_EQ(Level().m_bRunning, 0u);
    EXPECT_EQ(c.m_bButtonDown[0], 0);
}

// --- the scroll keys and buttons ------------------------------------------------------------------

TEST_F(DeskButtonsTest, ThePressedScrollButtonsComeBackOut) {
    RODAGame& c = Controller();
    for (M3DOMObject* button : {c.m_pMOScrollUp, c.m_pMOScrollDown}) {
        ASSERT_NE(button, nullptr);
        // Each button is set apart from its target by 0.1 in z, so returning to the target is
        // visible.
        button->m_vTargetRel = CVector3(0.5f, 0.25f, 0.0f);
        button->m_vPosRel = CVector3(0.5f, 0.25f, 0.1f);
        button->m_vTarget = button->m_vTargetRel;
        button->m_vPos = button->m_vPosRel;
    }
    // Without the focus, OnButton must still bring the scroll buttons back to rest.
    g_pFocusWindow = nullptr;
    c.OnButton();
    for (const M3DOMObject* button : {c.m_pMOScrollUp, c.m_pMOScrollDown}) {
        SCOPED_TRACE(button->m_szName);
        // Relative buttons are compared in relative coordinates, the others in absolute ones.
        if (button->m_bRelative)
            ExpectAt(button->m_vPosRel, button->m_vTargetRel);
        else
            ExpectAt(button->m_vPos, button->m_vTarget);
    }
}

// Held, a scroll key scrolls the bar again each frame it stands still; not while another window
// has the focus.
TEST_F(DeskButtonsTest, AHeldScrollKeyScrollsTheLevelBarEveryFrame) {
    M3DOMObject* bar = Level().m_pLevelBar;
    // Ten entries give the bar room to scroll both ways.
    bar->DeleteChildren();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(M3DOMTree::Reparent(bar, m_game->m_pWorld->m_pInstanceTree->CreateMO("entry")), 1);
    struct KeyCase {
        int key;
        float direction;
    };
    // Up is expected to raise the bar's target y, and down to lower it.
    for (const KeyCase k : {KeyCase{RODAGame::kScrollUpKey, 1.0f}, KeyCase{RODAGame::kScrollDownKey, -1.0f}}) {
        SCOPED_TRACE(k.key);
        const float start = 3.5f;
        bar->m_vPosRel.y = bar->m_vTargetRel.y = start;
        // The key goes down through the message pump and one input update, as a real key press
        // would.
        winapi::InjectKey(SdlScancodeOf(k.key), true);
        PumpMessages();
        m_game->m_pInputDevice->Update(m_dInputTime += 0.5);

        g_pFocusWindow = nullptr;
        Controller().OnButton();
        EXPECT_FLOAT_EQ(bar->m_vTargetRel.y, start) << "not without the focus";

        g_pFocusWindow = m_game->m_pDesktop;
        float last = start;
        for (int frame = 0; frame < 2; ++frame) {
            Controller().OnButton();
            // A positive product means the bar moved the key's way; for the up key from 3.5, the
            // target must rise above 3.5.
            EXPECT_GT((bar->m_vTargetRel.y - last) * k.direction, 0.0f) << "frame " << frame;
            // The position is set to the target, so the bar stands still before the next frame.
            last = bar->m_vPosRel.y = bar->m_vTargetRel.y;
        }
        // Released the same way, so the next case and later tests start with the key up.
        winapi::InjectKey(SdlScancodeOf(k.key), false);
        PumpMessages();
        m_game->m_pInputDevice->Update(m_dInputTime += 0.5);
    }
}

}  // namespace desk_buttons_test
