// The fixture of the desktop's answers and the input box: the game started on a copy of the
// default data set, in the editor off the start screen, with a lab of named experiments whose
// descriptions tell them apart, and the pending question that shows the experiment list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gui/ListBox.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgChooseLevel.h"
#include "game/ui/DlgInputBox.h"
#include "game/ui/Captions.h"
#include "game/ui/MessageListView.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/DrivenGameTest.h"

class TypedNameTest : public DrivenGameTest {
protected:
    // The pending action that saves (Yes) or not (No) and then shows the experiment list.
    static constexpr int kShowListAction = 5;
    static constexpr int kListID = 3;

    void SetUp() override {
        DrivenGameTest::SetUp();
        if (HasFatalFailure())
            return;
        RODAGame& c = Controller();
        c.GameMode = 0;
        c.m_bModeGame = 0;
        c.m_bStartScreen = 0;
        c.m_pLab->Clear();
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            AddExperiment(name, std::string("About ") + name);
        c.FillExperimentList();
        Level().LoadCurrent(Record("Beta"));
        c.m_nQuestionCode = kShowListAction;
        Level().bChanged = 1;
        Level().m_bNewExperiment = 0;
    }

    RODAGame& Controller() const { return *Game().m_pController; }
    RODALevel& Level() const { return *Controller().m_pLevel; }
    CWndDesktop& Desktop() const { return *Game().m_pDesktop; }
    CWorldContent& Lab() const { return *Controller().m_pLab; }

    // The level, emptied and described, stored as a new record of the lab.
    void AddExperiment(const char* name, const std::string& description) {
        Level().New();
        Level().m_strDescription = description.c_str();
        snprintf(Level().m_szName, sizeof Level().m_szName, "%s", name);
        ASSERT_NE(Level().Store(Lab().AddRecord(name)), 0u);
    }
    CWorldContentRecord* Record(const char* name) const { return Lab().FindRecord(name, nullptr); }
    int CountNamed(const char* name) const {
        int count = 0;
        for (const CWorldContentRecord* record : Lab().GetRecords())
            count += std::string(record->m_szName) == name;
        return count;
    }
    std::string DescriptionOf(CWorldContentRecord* record) const {
        char text[RODAGame::kExperimentTextSize] = {};
        Controller().ReadExperimentText(record, text);
        return text;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const CPointerList::Node* node = Controller().m_pMessageList->m_Messages.m_pHead; node;
             node = node->m_pNext)
            texts.emplace_back(static_cast<const CMessage*>(node->m_data)->m_sText.GetText());
        return texts;
    }
    std::string Text(const char* key) const { return TextOf(Controller().m_StringTable, key); }
    // Whether the pending question was answered: the list shows after it.
    bool ListShown() const { return (Game().m_pChooseLevel->m_nFlags & CWnd::kVisible) != 0; }
    CListBox* List() const { return ChildOf<CListBox>(Game().m_pChooseLevel, kListID); }
    std::string ItemTextOf(const CWorldContentRecord* record) const {
        CListBox* list = List();
        return list->GetItemText(list->FindItemByID({nullptr, nullptr}, reinterpret_cast<intptr_t>(record))).GetText();
    }
    CDlgInputBox* InputBox() const {
        const int id = Desktop().m_nInputBoxID;
        return id ? dynamic_cast<CDlgInputBox*>(Desktop().GetChildByID(id)) : nullptr;
    }
};
