// The file dialog in the running game, started as the program starts it on a copy of the
// default data set and driven by injected input: opened on the default experiments folder, and
// on a folder the test makes, walked into by a double click, a file picked by a click and
// confirmed by the button, its path heard by a recording parent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/Edit.h"
#include "engine/gui/ListBox.h"
#include "engine/platform/InputDevice.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgFileOpen.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/GuiTestGame.h"
#include "tests/support/TempDir.h"

namespace dlg_file_open_driven_test {

namespace {

constexpr int kDialogID = 9;
constexpr int kRecorderID = 50;

class DlgFileOpenDrivenTest : public DrivenGameTest {
protected:
    CDlgFileOpen* Dialog() const { return Game().m_pFileOpen; }
    CListBox* List() const { return ChildOf<CListBox>(Dialog(), CDlgFileOpen::kEntries); }
    std::string Label() const { return Dialog()->GetChildByID(CDlgFileOpen::kPathLabel)->m_sName.GetText(); }

    // The dialog moved from the desktop under a recording window that covers the screen.
    NotifiedParent* RecordDialog() {
        CWnd* desktop = Game().m_pDesktop;
        auto* recorder = new NotifiedParent;
        recorder->m_rcBase = desktop->m_rcBase;
        desktop->AddChild(recorder, kRecorderID);
        recorder->SetGameRecursive(&Game());
        recorder->SetScale(Game().m_fGuiScaleX, Game().m_fGuiScaleY);
        recorder->Show();
        desktop->m_pChildren->RemoveAt(Dialog()->m_Position);
        recorder->AddChild(Dialog(), kDialogID);
        return recorder;
    }
};

TEST_F(DlgFileOpenDrivenTest, OpenedOnTheDefaultFolderItShowsTheExperimentsFolder) {
    Dialog()->SetExtension("zqe");
    Dialog()->Open("Import", "Load", Game().m_szIEPath, nullptr);
    m_driver.RunFrame();
    EXPECT_STREQ(Dialog()->GetDirectory(), Game().m_szIEPath);
    EXPECT_EQ(Label(), "../experiments/");
    EXPECT_EQ(g_pCurrentModalWindow, Dialog());
    ASSERT_NE(List()->m_pItems->m_pHead, nullptr);
    EXPECT_STREQ(List()->m_pItems->m_pHead->m_data->m_sText.GetText(), "[..]");
}

TEST_F(DlgFileOpenDrivenTest, ADoubleClickIntoAFolderAClickOnAFileAndConfirmGiveTheParentItsPath) {
    TempDir folder;
    std::filesystem::create_directory(folder.File("sub"));
    WriteText(folder.File("sub/b.zqe"), "x");
    WriteText(folder.File("sub/c.txt"), "x");
    WriteText(folder.File("a.zqe"), "x");
    NotifiedParent* recorder = RecordDialog();
    const std::string directory = "C:" + folder.Path();
    Dialog()->SetExtension("zqe");
    Dialog()->Open("Export", "Save", directory.c_str(), nullptr);
    m_driver.RunFrame();

    // "[..]", "[sub]", "a.zqe".
    const POINT sub = GameDriver::RowCentre(*List(), 1);
    m_driver.DoubleClick(sub.x, sub.y);
    EXPECT_EQ(Dialog()->GetDirectory(), directory + "/sub");
    EXPECT_EQ(Label(), "../sub/");

    // "[..]", "b.zqe"; waited for, so that the click is no second half of a double click.
    m_driver.RunFrames(static_cast<int>(Game().m_pInputDevice->m_dDoubleClickTime / GameDriver::kFrameStep) + 1);
    const POINT file = GameDriver::RowCentre(*List(), 1);
    m_driver.Click(file.x, file.y);
    EXPECT_STREQ(ChildOf<CEdit>(Dialog(), CDlgFileOpen::kFileName)->m_sText.GetText(), "b.zqe");
    EXPECT_TRUE(recorder->notifications.empty());

    m_driver.ClickWindow(Dialog()->GetChildByID(CDlgFileOpen::kConfirm));
    EXPECT_EQ(recorder->notifications, (std::vector<std::pair<int, int>>{{kDialogID, 1}}));
    EXPECT_EQ(Dialog()->GetChosenPath(), directory + "/sub/b.zqe");
    EXPECT_EQ(Dialog()->m_nFlags & CWnd::kVisible, 0u);
}

}  // namespace

}  // namespace dlg_file_open_driven_test
