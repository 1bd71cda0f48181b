// The fixture of the lab choice dialogs: the game started on a copy of the default data set,
// whose labs are "tolp" (the game's) and "sandbox" (the editor's), with an own lab "Mein
// Labor" that the lab tool writes into the copy, told apart from the others by its creator.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/ListBox.h"
#include "game/app/Game.h"
#include "game/files/ScriptKey.h"
#include "game/files/WorldContent.h"
#include "game/flow/RODAGame.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/MessageListView.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/LabFiles.h"
#include "tests/support/MessageTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

class LabChoiceTest : public DrivenGameTest {
protected:
    static constexpr char kOwnLab[] = "Mein Labor";
    static constexpr char kOwnCreator[] = "MEIN";
    static constexpr char kGameLab[] = "tolp";
    static constexpr char kEditorLab[] = "sandbox";

    void BeforeStart() override {
        const std::string text = m_root.File("own-lab.txt");
        WriteText(text, std::string("creator ") + kOwnCreator + "\n");
        ASSERT_EQ(RunProgram(BRENLOW_LAB_TOOL,
                             Quoted(m_root.File("")) + " " + Quoted(text) + " " + Quoted(LabPath(kOwnLab))),
                  0);
    }

    RODAGame& Controller() const { return *Game().m_pController; }
    CWndDesktop& Desktop() const { return *Game().m_pDesktop; }
    static CListBox* ListOf(const CWnd* dialog) { return ChildOf<CListBox>(dialog, CDlgLabChoose::kListID); }
    static bool Shown(const CWnd* window) { return window && (window->m_nFlags & CWnd::kVisible) != 0; }
    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }
    std::vector<std::string> Messages() const { return MessageTexts(Controller().m_pMessageList); }

    std::string LabPath(const std::string& name) const {
        return m_root.File(std::string(kGameLabFolder) + "/" + name + ".zql");
    }
    bool LabExists(const std::string& name) const { return std::filesystem::exists(LabPath(name)); }
    // Another lab file with the own lab's content.
    void CopyOwnLab(const std::string& name) const {
        std::filesystem::copy_file(LabPath(kOwnLab), LabPath(name));
    }
    // The creator of the lab the controller read last.
    std::string LoadedCreator() const {
        const char* creator = Controller().m_szLabHeader;
        return std::string(creator, strnlen(creator, sizeof(CLabHeader::szCreator)));
    }

    // The dialog as the start menu shows it: its list filled by the lab list, the screen mode
    // set, shown and focused.
    void ShowDialog(CDlgSkinWood* dialog, int mode) {
        Controller().ListLabs(dialog == Game().m_pLabChooseEnhanced ? 1 : 0);
        Controller().nMode = mode;
        dialog->Show();
        dialog->FocusFirst();
        m_driver.RunFrame();
    }
    // The item of that text selected; none for an empty name.
    static void Select(CListBox* list, const std::string& name) {
        list->m_Selection = name.empty() ? CListBox::Position{nullptr, nullptr}
                                         : list->FindItemByText({nullptr, nullptr}, name.c_str());
    }
    static std::vector<std::string> ItemTexts(const CListBox* list) {
        std::vector<std::string> texts;
        for (const CItemList::Node* node = list->m_pItems->m_pHead; node; node = node->m_pNext)
            texts.emplace_back(node->m_data->m_sText.GetText());
        return texts;
    }
    static std::string Selected(const CListBox* list) {
        const CListItem* item = list->GetSelectedItem();
        return item ? item->m_sText.GetText() : "";
    }
};
