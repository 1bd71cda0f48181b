// The fixture of the experiment choice dialog: the driven game on a copy of the default data
// set whose editor's lab the lab tool replaced by four experiments, in the editor with the
// experiment list open as the controller opens it, the third experiment selected. The lab file
// is read back with a container of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gui/ListBox.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContentRecord.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgInputBox.h"
#include "game/ui/DlgMessageBox.h"
#include "game/ui/WndDesktop.h"
#include "tests/game/ui/CareerLabGameTest.h"
#include "tests/support/ListTexts.h"
#include "tests/support/TempDir.h"

class ExperimentChoiceTest : public CareerLabGameTest {
protected:
    // The experiment selected when the list opens.
    static constexpr int kSelected = 2;

    ExperimentChoiceTest() {
        m_labFile = EditorLabFile();
        m_creator = "USER";
    }

    void SetUp() override {
        CareerLabGameTest::SetUp();
        if (HasFatalFailure())
            return;
        RODAGame& controller = Controller();
        ASSERT_EQ(controller.LoadLab(), 1);
        controller.EnterEditor();
        ASSERT_EQ(Lab().GetCount(), kExperiments);
        // The list opens on the experiment last edited.
        Lab().m_pCurrent = Record(kSelected);
        controller.ShowExperimentSelection();
        m_driver.RunFrame();
        ASSERT_TRUE(Shown(Dialog()));
        ASSERT_NE(List(), nullptr);
    }

    CDlgChooseLevel* Dialog() const { return Game().m_pChooseLevel; }
    CListBox* List() const { return ChildOf<CListBox>(Dialog(), CDlgChooseLevel::kListID); }
    CWndDesktop& Desktop() const { return *Game().m_pDesktop; }
    CWorldContentRecord* Record(int index) const { return Lab().GetRecord(index); }
    CWnd* Button(int id) const { return Dialog()->GetChildByID(id); }
    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }

    // The record of the list's selected item; none.
    const CWorldContentRecord* SelectedRecord() const {
        const CListItem* item = List()->GetSelectedItem();
        return item ? reinterpret_cast<const CWorldContentRecord*>(item->m_nID) : nullptr;
    }
    void Select(int index) const {
        List()->m_Selection = List()->FindItemByID({nullptr, nullptr}, reinterpret_cast<intptr_t>(Record(index)));
    }
    std::vector<std::string> ItemTexts() const { return ListTexts(*List()); }

    // The open message box and input box on the desktop; none.
    CDlgMessageBox* MessageBox() const {
        const int id = Desktop().m_nMessageBoxID;
        return id ? dynamic_cast<CDlgMessageBox*>(Desktop().GetChildByID(id)) : nullptr;
    }
    CDlgInputBox* InputBox() const {
        const int id = Desktop().m_nInputBoxID;
        return id ? dynamic_cast<CDlgInputBox*>(Desktop().GetChildByID(id)) : nullptr;
    }

    // The lab file's path under the root, removed so that a save shows as the file made again.
    std::string LabPath() const { return m_root.File(m_labFile); }
    void RemoveLabFile() const { ASSERT_EQ(std::remove(LabPath().c_str()), 0); }
    bool LabFileWritten() const { return FileExists(LabPath()); }
    // The experiments' names a lab file under the root holds, in its order.
    std::vector<std::string> NamesInLabFile(const char* name = "sandbox") const {
        CWorldContent lab;
        SetLabPlace(&lab);
        char header[RODAGame::kHeaderSize] = {};
        EXPECT_GT(lab.Load(name, header, sizeof header, kScriptKey), 0) << name;
        std::vector<std::string> names;
        for (const CWorldContentRecord* record : lab.GetRecords())
            names.emplace_back(record->m_szName);
        return names;
    }
    // The experiments' names by their numbers in the written lab, "1324" for the third before
    // the second.
    static std::vector<std::string> NamesNumbered(const std::string& numbers) {
        std::vector<std::string> names;
        for (const char number : numbers)
            names.push_back(ExperimentName(number - '1'));
        return names;
    }
};
