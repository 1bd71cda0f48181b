// Both lab choice dialogs on the started game: OK (or a double click) names the chosen lab in
// the settings by the screen mode, loading the career's lab at once; Cancel ends the choice;
// the list scrolls; codes and IDs the dialogs do not take change nothing; a name longer than
// the settings hold is cut there.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "engine/gui/NotifyCodes.h"
#include "tests/game/ui/LabChoiceFixture.h"

namespace dlg_lab_choose_test {

// Which of the two lab choice dialogs a case sends to.
enum class EDialog { kPlain, kEnhanced };

struct ChoiceCase {
    const char* name;
    EDialog dialog;
    // Child ID the notification names.
    int id;
    // Notification code sent with the ID.
    int code;
    // Screen mode the dialog is shown in.
    int mode;
    // The item selected before; empty for none.
    const char* selected;
    // Expected game's lab setting afterwards.
    const char* gameLabAfter;
    // Expected editor's lab setting afterwards.
    const char* editorLabAfter;
    // Whether the chosen lab was loaded, seen by its creator.
    bool ownLabLoaded;
    // Expected value of the controller's mode-changed flag.
    int32_t modeChanged;
    // Expected screen mode afterwards.
    int modeAfter;
    // Whether the dialog is still shown afterwards.
    bool shownAfter;

    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

constexpr int kCareer = CDlgLabChoose::kCareerLabMode;
constexpr int kEditor = CDlgLabChoose::kEditorLabMode;
constexpr int kOK = CDlgLabChoose::kChooseID;
constexpr int kCancel = CDlgLabChoose::kCancelID;
constexpr int kList = CDlgLabChoose::kListID;
constexpr int kClick = kNotifyClick;
constexpr int kNegative = -1;
// The lab selected in most cases.
constexpr const char* kOwn = "Mein Labor";
// The settings' values before any choice: tolp for the game's lab and sandbox for the editor's,
// kept where a case changes nothing.
constexpr const char* kGame = "tolp";
constexpr const char* kEditorOwn = "sandbox";
constexpr EDialog kPlain = EDialog::kPlain;
constexpr EDialog kEnhanced = EDialog::kEnhanced;

// OK in career mode names and loads the game's lab, while in editor mode it only names the
// editor's lab. OK in mode 0 only hides, though it still flags a mode change. Cancel sets mode 0
// without flagging a change. The plain dialog ignores IDs 6, 7 and 8, and the enhanced one ignores
// 7 and 9.
const ChoiceCase kChoiceCases[] = {
    {"OKInCareerChoiceNamesAndLoadsTheGamesLab", kPlain, kOK, kClick, kCareer, kOwn, kOwn, kEditorOwn, true, 1, kCareer,
     false},
    {"OKInEditorChoiceOnlyNamesTheEditorsLab", kPlain, kOK, kClick, kEditor, kOwn, kGame, kOwn, false, 1, kEditor, false},
    {"OKWithoutASelectionDoesNothing", kPlain, kOK, kClick, kCareer, "", kGame, kEditorOwn, false, 0, kCareer, true},
    {"OKInNoChoiceOnlyHides", kPlain, kOK, kClick, 0, kOwn, kGame, kEditorOwn, false, 1, 0, false},
    {"CancelEndsTheChoice", kPlain, kCancel, kClick, kCareer, kOwn, kGame, kEditorOwn, false, 0, 0, false},
    {"ADoubleClickActsAsOK", kPlain, kList, kNotifyDoubleClick, kCareer, kOwn, kOwn, kEditorOwn, true, 1, kCareer,
     false},
    {"APressInTheListDoesNothing", kPlain, kList, kNotifyListPress, kCareer, kOwn, kGame, kEditorOwn, false, 0, kCareer,
     true},
    {"ANegativeCodeDoesNothing", kPlain, kOK, kNegative, kCareer, kOwn, kGame, kEditorOwn, false, 0, kCareer, true},
    {"IDZeroDoesNothing", kPlain, 0, kClick, kCareer, kOwn, kGame, kEditorOwn, false, 0, kCareer, true},
    {"ThePlainDialogHasNoNewLab", kPlain, 6, kClick, kEditor, kOwn, kGame, kEditorOwn, false, 0, kEditor, true},
    {"ThePlainDialogHasNoRename", kPlain, 7, kClick, kEditor, kOwn, kGame, kEditorOwn, false, 0, kEditor, true},
    {"ThePlainDialogHasNoDelete", kPlain, 8, kClick, kEditor, kOwn, kGame, kEditorOwn, false, 0, kEditor, true},
    {"EnhancedOKInCareerChoice", kEnhanced, kOK, kClick, kCareer, kOwn, kOwn, kEditorOwn, true, 1, kCareer, false},
    {"EnhancedOKInEditorChoice", kEnhanced, kOK, kClick, kEditor, kOwn, kGame, kOwn, false, 1, kEditor, false},
    {"EnhancedOKWithoutASelection", kEnhanced, kOK, kClick, kEditor, "", kGame, kEditorOwn, false, 0, kEditor, true},
    {"EnhancedCancel", kEnhanced, kCancel, kClick, kEditor, kOwn, kGame, kEditorOwn, false, 0, 0, false},
    {"EnhancedDoubleClick", kEnhanced, kList, kNotifyDoubleClick, kEditor, kOwn, kGame, kOwn, false, 1, kEditor, false},
    {"EnhancedNegativeCode", kEnhanced, kCancel, kNegative, kEditor, kOwn, kGame, kEditorOwn, false, 0, kEditor, true},
    {"EnhancedRenameDoesNothing", kEnhanced, 7, kClick, kEditor, kOwn, kGame, kEditorOwn, false, 0, kEditor, true},
    {"EnhancedIDNineDoesNothing", kEnhanced, 9, kClick, kEditor, kOwn, kGame, kEditorOwn, false, 0, kEditor, true},
};

class LabChoiceNotifyTest : public LabChoiceTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    CDlgSkinWood* Dialog() const {
        // The cast gives both branches of the conditional the common base type.
        return GetParam().dialog == kPlain ? static_cast<CDlgSkinWood*>(Game().m_pLabChoose) : Game().m_pLabChooseEnhanced;
    }
};

TEST_P(LabChoiceNotifyTest, ActsByIDCodeAndScreenMode) {
    const ChoiceCase& c = GetParam();
    CDlgSkinWood* dialog = Dialog();
    ShowDialog(dialog, c.mode);
    CListBox* list = ListOf(dialog);
    ASSERT_NE(list, nullptr);
    Select(list, c.selected);
    ASSERT_EQ(Selected(list), c.selected);
    // The fixture's lab is loaded before the call, so any later load shows as a changed creator.
    ASSERT_EQ(LoadedCreator(), "TOLP");
    // Desktop child count taken before the call, to see that no box was added.
    const int children = Desktop().m_pChildren->m_nCount;

    dialog->OnNotify(c.id, c.code);

    EXPECT_STREQ(Game().m_szLabNameGame, c.gameLabAfter);
    EXPECT_STREQ(Game().m_szLabNameEditor, c.editorLabAfter);
    // A loaded own lab shows its own creator; otherwise the fixture's lab is still loaded.
    EXPECT_EQ(LoadedCreator(), c.ownLabLoaded ? kOwnCreator : "TOLP");
    EXPECT_EQ(Controller().m_bModeChanged, c.modeChanged);
    EXPECT_EQ(Controller().nMode, c.modeAfter);
    EXPECT_EQ(Shown(dialog), c.shownAfter);
    // No lab made, no question asked.
    EXPECT_FALSE(LabExists(Text("my_lab") + "0"));
    EXPECT_EQ(Desktop().m_pChildren->m_nCount, children);
    EXPECT_EQ(Controller().m_nQuestionCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabChoiceNotifyTest, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(LabChoiceTest, TheScrollButtonsMoveEitherList) {
    // The same steps run on the plain and then the enhanced dialog.
    for (CDlgSkinWood* dialog : {static_cast<CDlgSkinWood*>(Game().m_pLabChoose),
                                 static_cast<CDlgSkinWood*>(Game().m_pLabChooseEnhanced)}) {
        ShowDialog(dialog, kEditor);
        CListBox* list = ListOf(dialog);
        ASSERT_NE(list, nullptr);
        // At least two items are needed, so there is an item below to scroll to.
        ASSERT_GE(list->m_pItems->m_nCount, 2u);
        // No whole row fits: each step moves the top by one while items remain below.
        list->m_rcScreen = {};
        list->m_nTopIndex = 0;
        dialog->OnNotify(CDlgLabChoose::kScrollDownID, kNotifyClick);
        // The dialog's class name in the message tells which dialog failed.
        EXPECT_EQ(list->m_nTopIndex, 1) << dialog->m_pClass->m_pszName;
        // A repeat code, as from a held button, scrolls just as a click does.
        dialog->OnNotify(CDlgLabChoose::kScrollUpID, kNotifyRepeat);
        EXPECT_EQ(list->m_nTopIndex, 0) << dialog->m_pClass->m_pszName;
        // Hidden so that the next dialog is shown alone.
        dialog->Hide();
    }
}

// A name the lab list would never give, longer than the settings hold.
TEST_F(LabChoiceTest, ALongNameIsCutInTheSettingsAndStaysTerminated) {
    // 200 characters, more than the settings' field holds.
    const std::string name(200, 'L');
    const std::string cut = name.substr(0, RODAGame::kLabNameSize - 1);
    struct Case {
        CDlgSkinWood* dialog;
        int mode;
        const char* field;
    };
    // The plain dialog in career mode writes the game's lab setting; the enhanced one in editor
    // mode writes the editor's.
    const Case cases[] = {
        {Game().m_pLabChoose, kCareer, Game().m_szLabNameGame},
        {Game().m_pLabChooseEnhanced, kEditor, Game().m_szLabNameEditor},
    };
    for (const Case& c : cases) {
        ShowDialog(c.dialog, c.mode);
        CListBox* list = ListOf(c.dialog);
        ASSERT_NE(list, nullptr);
        // The long name is added and selected directly, as no listed file carries it.
        list->m_Selection = list->AddItem({nullptr, nullptr}, name.c_str(), 0, 0);
        c.dialog->OnNotify(kOK, kClick);
        // Bounded by the field size, strnlen never reads past the field. The stored length is one
        // less than the field size, leaving the terminator in place.
        EXPECT_EQ(strnlen(c.field, RODAGame::kLabNameSize), cut.size()) << c.mode;
        EXPECT_EQ(std::string(c.field), cut) << c.mode;
    }
}

}  // namespace dlg_lab_choose_test
