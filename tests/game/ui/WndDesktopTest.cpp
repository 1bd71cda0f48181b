// The desktop under the dialogs: the certificate screen ended by a key press or any button's
// release, the focus taken on movement, the file dialog's path exported or imported, and the
// open message box's answers handed to the controller, the overwrite of a typed name first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/InputEvent.h"
#include "engine/gui/AnswerFlags.h"
#include "game/app/Game.h"
#include "game/ui/DlgFileOpen.h"
#include "tests/game/ui/TypedNameFixture.h"

namespace wnd_desktop_test {

namespace {

// The event types and button codes that the tests put into CInputEvent.
constexpr int kKeyDown = 0;
constexpr int kKeyUp = 1;
constexpr int kButtonDown = 3;
constexpr int kButtonUp = 4;
constexpr int kLeft = 0;
constexpr int kRight = 1;
// The controller mode that the cases treat as the certificate screen.
constexpr int kCertificate = 3;
// The message box ID the desktop is set to expect. An answer from any other ID is ignored, as the
// AnotherBox case checks.
constexpr int kBoxID = 42;

class DesktopTest : public TypedNameTest {
protected:
    // Counts the fixture's messages that equal the "lab_saved" text. Tests compare the count
    // before and after a notify to tell whether a save was reported.
    int LabSavedCount() const {
        const std::vector<std::string> texts = Messages();
        return static_cast<int>(std::count(texts.begin(), texts.end(), Text("lab_saved")));
    }
};

// --- the certificate screen and the focus ----------------------------------------------------

struct InputCase {
    const char* name;
    // The controller's nMode before the event.
    int mode;
    // Whether the event goes to OnKey or to OnMouse.
    bool key;
    CInputEvent event;
    int modeAfter;
    // Whether the level after level 1 is loaded: the ID goes from 1 to 2 and the name from "Beta"
    // to "Gamma".
    bool nextLoaded;

    friend void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }
};

// Only a key press, or a release of either button, ends the certificate: the mode becomes 0 and
// the next level loads. A key release or a press does nothing, and outside the certificate mode
// nothing changes.
const InputCase kInputCases[] = {
    {"KeyPressEndsTheCertificate", kCertificate, true, {kKeyDown, 30}, 0, true},
    {"KeyReleaseDoesNothing", kCertificate, true, {kKeyUp, 30}, kCertificate, false},
    {"LeftReleaseEndsTheCertificate", kCertificate, false, {kButtonUp, kLeft}, 0, true},
    {"RightReleaseEndsTheCertificate", kCertificate, false, {kButtonUp, kRight}, 0, true},
    {"PressAloneDoesNothing", kCertificate, false, {kButtonDown, kLeft}, kCertificate, false},
    {"KeyPressWithoutCertificate", 1, true, {kKeyDown, 30}, 1, false},
    {"ReleaseWithoutCertificate", 0, false, {kButtonUp, kLeft}, 0, false},
};

class DesktopInputTest : public DesktopTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(DesktopInputTest, EndsTheCertificateOnAKeyPressOrAnyRelease) {
    const InputCase& c = GetParam();
    Controller().nMode = c.mode;
    Controller().m_nLevelID = 1;
    // A copy, because OnKey and OnMouse take a non-const pointer and the case is const.
    CInputEvent event = c.event;
    if (c.key)
        Desktop().OnKey(&event);
    else
        Desktop().OnMouse(&event);
    EXPECT_EQ(Controller().nMode, c.modeAfter);
    EXPECT_EQ(Controller().m_nLevelID, c.nextLoaded ? 2 : 1);
    EXPECT_STREQ(Level().m_szName, c.nextLoaded ? "Gamma" : "Beta");
}

INSTANTIATE_TEST_SUITE_P(Events, DesktopInputTest, ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<InputCase>& info) { return info.param.name; });

TEST_F(DesktopTest, MovementGivesTheDesktopTheFocus) {
    // Each of the two movement types hands the focus from the choose-level window to the desktop.
    for (int type : {6, 7}) {
        g_pFocusWindow = Game().m_pChooseLevel;
        CInputEvent move = {type, 5};
        Desktop().OnMouse(&move);
        EXPECT_EQ(g_pFocusWindow, &Desktop()) << type;
    }
}

// --- the answers -------------------------------------------------------------------------------

enum class EHandler { kNone, kYes, kNo };

struct AnswerCase {
    const char* name;
    int32_t startScreen;
    // Set as m_nQuestionMode: 1 in the cases named with the overwrite open.
    int32_t questionMode;
    uint32_t answer;
    int boxID;
    // Which handler should run. ListShown is expected true exactly when one does.
    EHandler handler;
    int32_t modeAfter;
    int32_t questionModeAfter;
    bool overwritten;

    friend void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }
};

// Yes on the start screen only re-enters it. Yes with the overwrite open copies the loaded
// experiment into "Alpha", saves, and closes the input box. No with the overwrite open clears the
// question and the mode. Cancel clears only the mode, and OK, like another box's answer, changes
// nothing.
const AnswerCase kAnswerCases[] = {
    {"YesOnTheStartScreen", 1, 0, kAnswerYes, kBoxID, EHandler::kNone, 2, 0, false},
    {"YesWithTheOverwriteOpen", 0, 1, kAnswerYes, kBoxID, EHandler::kYes, 1, 0, true},
    {"Yes", 0, 0, kAnswerYes, kBoxID, EHandler::kYes, 1, 0, false},
    {"NoWithTheOverwriteOpen", 0, 1, kAnswerNo, kBoxID, EHandler::kNone, 0, 0, false},
    {"No", 0, 0, kAnswerNo, kBoxID, EHandler::kNo, 1, 0, false},
    {"NoOnTheStartScreen", 1, 0, kAnswerNo, kBoxID, EHandler::kNone, 0, 0, false},
    {"Cancel", 0, 1, kAnswerCancel, kBoxID, EHandler::kNone, 0, 1, false},
    {"OK", 0, 1, kAnswerOK, kBoxID, EHandler::kNone, 2, 1, false},
    {"AnotherBox", 0, 1, kAnswerYes, kBoxID + 1, EHandler::kNone, 2, 1, false},
};

class DesktopAnswerTest : public DesktopTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DesktopAnswerTest, HandsTheAnswerOn) {
    const AnswerCase& c = GetParam();
    RODAGame& controller = Controller();
    // The save-as box is open with the name of another experiment typed.
    controller.SaveExperimentAs(kShowListAction);
    ASSERT_NE(InputBox(), nullptr);
    controller.m_sInputText = "Alpha";
    // A record that already exists under the typed name, which the overwrite replaces.
    controller.m_pRecordToOverwrite = Record("Alpha");
    controller.m_nQuestionMode = c.questionMode;
    controller.m_bStartScreen = c.startScreen;
    // A mode no case starts from, so any change the answer makes shows.
    controller.nMode = 2;
    // The start screen's entry is what sets it back to 0.
    controller.GameMode = 5;
    Game().m_pChooseLevel->Hide();
    // Kept so that its identity and description can be checked after the answer.
    CWorldContentRecord* loaded = Record("Beta");
    const int saved = LabSavedCount();
    Desktop().m_nMessageBoxID = kBoxID;

    // The answer carries kAnswerMark, which makes it a negative code, as the desktop receives a
    // box's answers.
    Desktop().OnNotify(c.boxID, static_cast<int>(c.answer | kAnswerMark));

    EXPECT_EQ(ListShown(), c.handler != EHandler::kNone);
    EXPECT_EQ(controller.nMode, c.modeAfter);
    EXPECT_EQ(controller.m_nQuestionMode, c.questionModeAfter);
    // Only Yes on the start screen enters it, and the start screen's entry sets GameMode back to
    // 0.
    const bool startScreenEntered = c.startScreen && c.answer == kAnswerYes;
    EXPECT_EQ(controller.GameMode, startScreenEntered ? 0 : 5);
    // The start screen brings the game's lab back.
    if (startScreenEntered)
        return;
    // A save is reported exactly when the Yes handler ran or the overwrite happened.
    EXPECT_EQ(LabSavedCount() > saved, c.handler == EHandler::kYes || c.overwritten);
    // The overwrite replaces Alpha's record and never adds a second one.
    EXPECT_EQ(CountNamed("Alpha"), 1);
    EXPECT_EQ(DescriptionOf(Record("Alpha")), c.overwritten ? "About Beta" : "About Alpha");
    // Only the overwrite closes the input box.
    EXPECT_EQ(InputBox() == nullptr, c.overwritten);
    // The loaded experiment keeps its record and its name.
    EXPECT_EQ(Record("Beta"), loaded);
    EXPECT_EQ(DescriptionOf(loaded), "About Beta");
    if (c.overwritten) {
        // The overwrite also clears the pointer to the record it replaced.
        EXPECT_EQ(controller.m_pRecordToOverwrite, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DesktopAnswerTest, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// With no record under the typed name, Yes on the overwrite question adds one holding the loaded
// experiment's description. The lab goes from its three records to 4.
TEST_F(DesktopTest, OverwritingANameNoLabHoldsAddsItsRecord) {
    Controller().SaveExperimentAs(kShowListAction);
    Controller().m_sInputText = "Delta";
    Controller().m_nQuestionMode = 1;
    Desktop().m_nMessageBoxID = kBoxID;
    Desktop().OnNotify(kBoxID, static_cast<int>(kAnswerYes | kAnswerMark));
    EXPECT_EQ(CountNamed("Delta"), 1);
    EXPECT_EQ(DescriptionOf(Record("Delta")), "About Beta");
    EXPECT_EQ(Lab().GetCount(), 4);
}

// The overwrite still happens and the question is cleared, but no child is removed when no child
// has the input box's ID.
TEST_F(DesktopTest, TheOverwriteClosesNoWindowWhenTheInputBoxIsGone) {
    Controller().m_sInputText = "Alpha";
    Controller().m_nQuestionMode = 1;
    // An ID no child has any more.
    Desktop().m_nInputBoxID = 99;
    Desktop().m_nMessageBoxID = kBoxID;
    const int children = Desktop().m_pChildren->m_nCount;
    Desktop().OnNotify(kBoxID, static_cast<int>(kAnswerYes | kAnswerMark));
    EXPECT_EQ(DescriptionOf(Record("Alpha")), "About Beta");
    EXPECT_EQ(Controller().m_nQuestionMode, 0);
    EXPECT_EQ(Desktop().m_pChildren->m_nCount, children);
}

// --- the file dialog ---------------------------------------------------------------------------

TEST_F(DesktopTest, ExportsAndImportsByTheImportFlagAndKeepsTheFolder) {
    // Child 9's code 1 exports when m_bImportExperiment is 0 and imports when it is 1. Both use
    // the dialog's chosen path and store its directory in m_szIEPath.
    CDlgFileOpen& dialog = *Game().m_pFileOpen;
    const std::string folder = std::filesystem::current_path().string();
    Controller().SelectInExperimentList(Record("Gamma"));
    // A typed name without the extension is exported as "typed.zqe".
    for (const char* picked : {"name.zqe", "typed"}) {
        Controller().m_bImportExperiment = 0;
        dialog.m_sChosenPath = (folder + "/" + picked).c_str();
        dialog.m_sDirectory = folder.c_str();
        // Cleared so that the check below shows the export writes the folder.
        Game().m_szIEPath[0] = 0;
        Desktop().OnNotify(9, 1);
        const std::string file = folder + "/" + (std::string(picked) == "typed" ? "typed.zqe" : picked);
        EXPECT_TRUE(std::filesystem::exists(file)) << picked;
        EXPECT_EQ(std::string(Game().m_szIEPath), folder);

        // Removed so that the import from the same path must restore it.
        Lab().DeleteRecord(Record("Gamma"));
        Controller().m_bImportExperiment = 1;
        Desktop().OnNotify(9, 1);
        ASSERT_NE(Record("Gamma"), nullptr) << picked;
        EXPECT_EQ(DescriptionOf(Record("Gamma")), "About Gamma");
        // Refilled and reselected so that the next round exports the restored record.
        Controller().FillExperimentList();
        Controller().SelectInExperimentList(Record("Gamma"));
    }
}

// A 600-character folder is cut to the buffer's size less one for the terminator. Importing a
// missing file adds no record, leaving the lab's three.
TEST_F(DesktopTest, ALongFolderIsCutToTheBuffer) {
    CDlgFileOpen& dialog = *Game().m_pFileOpen;
    const std::string folder(600, 'd');
    dialog.m_sDirectory = folder.c_str();
    dialog.m_sChosenPath = "missing/none.zqe";
    Controller().m_bImportExperiment = 1;
    Desktop().OnNotify(9, 1);
    EXPECT_EQ(std::string(Game().m_szIEPath), folder.substr(0, sizeof Game().m_szIEPath - 1));
    EXPECT_EQ(Lab().GetCount(), 3);
}

TEST_F(DesktopTest, TheFileDialogsNegativeCodesAndOtherChildrenDoNothing) {
    CDlgFileOpen& dialog = *Game().m_pFileOpen;
    dialog.m_sDirectory = "somewhere";
    Game().m_szIEPath[0] = 0;
    // A marked code from the file dialog, and code 1 from child 8, leave the path empty.
    Desktop().OnNotify(9, static_cast<int>(kAnswerMark | 1));
    Desktop().OnNotify(8, 1);
    EXPECT_STREQ(Game().m_szIEPath, "");
}

}  // namespace

}  // namespace wnd_desktop_test
