// The level property dialog in the game started as the program starts it on a copy of the
// default data set: Show fills both choosers with the string table's texts once and selects
// the given numbers (a number no item has leaves no choice, and the choosers then set
// nothing); OK writes the memo's text and the time back and hides the dialog, the background
// chooser acts at once, the gravity chooser sets the level's gravity, the scroll buttons
// scroll the memo; the fields' accessors round-trip.
#include "game/ui/DlgLevelProperty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gui/Edit.h"
#include "engine/gui/NotifyCodes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/Captions.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/MemoField.h"
#include "tests/support/DrivenGameTest.h"

namespace dlg_level_property_test {

namespace {

using Dlg = CDlgLevelProperty;

// Fourteen keys in the order the background chooser is expected to list them, so number 14 in a
// later test lies past the last item.
const std::vector<std::string> kBackgroundKeys = {"Brick",   "Sandstone", "Scale_paper", "Wall_paper", "Metal",
                                                  "Granite", "Cork",      "Flagstones",  "Dungeon",    "Basement",
                                                  "Marble",  "Moon",      "Space",       "Burlap"};
// Three keys, so gravity number 3 lies past the last item.
const std::vector<std::string> kGravityKeys = {"Earth", "Moon", "None"};

class DlgLevelPropertyTest : public DrivenGameTest {
protected:
    // Each accessor reads through the running game on every call, so it sees whatever dialog,
    // level or child the game holds at that moment; Chooser can return null, which the first test
    // asserts against.
    Dlg* Dialog() const { return Game().m_pLevelProperty; }
    RODALevel* Level() const { return Game().m_pController->m_pLevel; }
    CBtnChoose* Chooser(int id) const { return ChildOf<CBtnChoose>(Dialog(), id); }

    // Walks the chooser's item list from its head and collects each item's text in list order, so
    // comparing with Captions checks both the texts and their order.
    static std::vector<std::string> Texts(const CBtnChoose* chooser) {
        std::vector<std::string> texts;
        for (auto* node = chooser->m_pItems->m_pHead; node; node = node->m_pNext)
            texts.emplace_back(static_cast<const CChooseItem*>(node->m_data)->m_sText.GetText());
        return texts;
    }
    // Maps each key through CaptionOf, the same lookup the dialog is expected to use; a key
    // missing from the table comes back as itself.
    std::vector<std::string> Captions(const std::vector<std::string>& keys) const {
        std::vector<std::string> texts;
        for (const std::string& key : keys)
            texts.emplace_back(CaptionOf(&Game(), key.c_str()));
        return texts;
    }
    // Returns -1 when no item is current, so the expectations can compare a plain int.
    static int ChosenKey(const CBtnChoose* chooser) {
        return chooser->m_pCurrentItem ? chooser->m_pCurrentItem->m_nKey : -1;
    }
};

TEST_F(DlgLevelPropertyTest, ShowTwiceFillsEachChooserOnceWithTheTablesTextsAndSelectsTheNumbers) {
    ASSERT_NE(Chooser(Dlg::kBackgroundID), nullptr);
    ASSERT_NE(Chooser(Dlg::kGravityID), nullptr);
    // Checks that the table maps this key to a different text, so the comparison below can tell a
    // caption from a bare key.
    EXPECT_STREQ(CaptionOf(&Game(), "Scale_paper"), "Graph paper") << "the table's text, not the key";
    // A key the table lacks shows as itself.
    for (auto* node = Game().m_pController->m_StringTable.GetEntries().m_pHead; node; node = node->m_pNext) {
        // Renames the Burlap entry in place, with the write bounded by the key buffer's size, so
        // the table no longer has that key; this happens before Show fills the choosers.
        auto* entry = static_cast<CStringEntry*>(node->m_data);
        if (strcmp(entry->m_szKey, "Burlap") == 0)
            snprintf(entry->m_szKey, sizeof entry->m_szKey, "%s", "Burlap_gone");
    }
    ASSERT_STREQ(CaptionOf(&Game(), "Burlap"), "Burlap");
    Dialog()->Show(3, 0);
    // A second Show with other numbers: if Show appended items on every call, the lists would hold
    // 28 and 6 items and the comparisons below would fail; the second call's numbers are the ones
    // selected.
    Dialog()->Show(5, 1);
    EXPECT_EQ(Texts(Chooser(Dlg::kBackgroundID)), Captions(kBackgroundKeys));
    EXPECT_EQ(Texts(Chooser(Dlg::kGravityID)), Captions(kGravityKeys));
    EXPECT_EQ(ChosenKey(Chooser(Dlg::kBackgroundID)), 5);
    EXPECT_EQ(ChosenKey(Chooser(Dlg::kGravityID)), 1);
    EXPECT_TRUE(Dialog()->m_nFlags & CWnd::kVisible);
    EXPECT_EQ(g_pFocusWindow->m_pParent, Dialog()) << "a control of the dialog has the focus";
}

TEST_F(DlgLevelPropertyTest, ANumberNoItemHasLeavesNoChoiceAndTheChoosersThenSetNothing) {
    RODALevel* level = Level();
    ASSERT_NE(level, nullptr);
    // The level gets values that the clicks could visibly change; the background is read back
    // through CurrentBackground rather than assumed to be 4.
    level->SetBackground(4);
    level->m_nGravity = 1;
    const int background = level->CurrentBackground();
    for (const auto& [backgroundNumber, gravityNumber] : {std::pair{14, 3}, std::pair{-1, -1}}) {
        Dialog()->Show(backgroundNumber, gravityNumber);
        EXPECT_EQ(Chooser(Dlg::kBackgroundID)->m_pCurrentItem, nullptr);
        EXPECT_EQ(Chooser(Dlg::kGravityID)->m_pCurrentItem, nullptr);
        // Clicks on both choosers while neither has a current item.
        Dialog()->OnNotify(Dlg::kBackgroundID, kNotifyClick);
        Dialog()->OnNotify(Dlg::kGravityID, kNotifyClick);
        EXPECT_EQ(level->CurrentBackground(), background);
        EXPECT_EQ(level->m_nGravity, 1u);
    }
}

TEST_F(DlgLevelPropertyTest, NotificationsActOnTheLevel) {
    // id and code are the notification sent; timeText goes into the time field and the two chosen
    // numbers are selected in the choosers before it is sent.
    struct Case {
        const char* name;
        int id;
        int code;
        const char* timeText;
        int chosenBackground;
        int chosenGravity;
        // What the level and the dialog hold after.
        const char* description;
        uint32_t time;
        int background;
        uint32_t gravity;
        bool shown;
    };
    // Show takes kOld into the memo and kTyped then replaces it, so the level's description
    // becomes kTyped only when OK writes it back.
    const char* kOld = "old text";
    const char* kTyped = "a typed description";
    // Only ID 1 with a click or ENTER writes the text and the time and hides the dialog: "12a"
    // gives 12, an empty text 0, "-5" 0 and an overflowing number 2147483647. The OK rows choose
    // gravity 0, yet the level keeps 2, so OK does not apply the gravity chooser. ID 7 sets the
    // background to 9 and ID 13 sets the gravity to 1. The memo's ID 6, the unused IDs and the
    // negative codes change nothing.
    const Case cases[] = {
        {"OK writes back", 1, kNotifyClick, "120", 2, 0, kTyped, 120, 2, 2, false},
        {"OK reads a text that is no number as 0", 1, kNotifyClick, "", 2, 0, kTyped, 0, 2, 2, false},
        {"OK reads the leading number", 1, kNotifyButtonEnter, "12a", 2, 0, kTyped, 12, 2, 2, false},
        {"OK reads a time beyond an int as its limit", 1, kNotifyClick, "99999999999", 2, 0, kTyped, 2147483647, 2,
         2, false},
        {"OK stores no negative time", 1, kNotifyClick, "-5", 2, 0, kTyped, 0, 2, 2, false},
        {"the background acts at once", 7, kNotifyClick, "120", 9, 0, kOld, 30, 9, 2, true},
        {"the gravity", 13, kNotifyClick, "120", 2, 1, kOld, 30, 2, 1, true},
        {"the note field", 6, kNotifyClick, "120", 9, 1, kOld, 30, 2, 2, true},
        {"no ID 14", 14, kNotifyClick, "120", 9, 1, kOld, 30, 2, 2, true},
        {"no ID 0", 0, kNotifyClick, "120", 9, 1, kOld, 30, 2, 2, true},
        {"no answer of a message box", 1, -1, "120", 9, 1, kOld, 30, 2, 2, true},
        {"no answer to the background", 7, static_cast<int>(0x80000008u), "120", 9, 1, kOld, 30, 2, 2, true},
        {"no answer to the gravity", 13, -1, "120", 9, 1, kOld, 30, 2, 2, true},
    };
    RODALevel* level = Level();
    ASSERT_NE(level, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the level and the dialog, so writes from an earlier case cannot carry
        // into the next one.
        level->m_strDescription = kOld;
        level->m_nTime = 30;
        level->m_nGravity = 2;
        level->SetBackground(2);
        ASSERT_EQ(level->CurrentBackground(), 2) << "the level shows a background";
        Dialog()->SetText(kOld);
        Dialog()->Show(2, 2);
        Dialog()->SetText(kTyped);
        // The time field's text is set directly, as if typed.
        ChildOf<CEdit>(Dialog(), Dlg::kTimeID)->m_sText = c.timeText;
        Chooser(Dlg::kBackgroundID)->SelectByKey(c.chosenBackground);
        Chooser(Dlg::kGravityID)->SelectByKey(c.chosenGravity);

        Dialog()->OnNotify(c.id, c.code);
        EXPECT_STREQ(level->m_strDescription.GetText(), c.description);
        EXPECT_EQ(level->m_nTime, c.time);
        EXPECT_EQ(level->CurrentBackground(), c.background);
        EXPECT_EQ(level->m_nGravity, c.gravity);
        EXPECT_EQ((Dialog()->m_nFlags & CWnd::kVisible) != 0, c.shown);
    }
}

// The background applies on its own click, and a later OK does not restore the 0 the level had at
// Show.
TEST_F(DlgLevelPropertyTest, OkKeepsTheBackgroundChosenBefore) {
    RODALevel* level = Level();
    level->SetBackground(0);
    Dialog()->Show(0, 0);
    Chooser(Dlg::kBackgroundID)->SelectByKey(6);
    Dialog()->OnNotify(Dlg::kBackgroundID, kNotifyClick);
    ASSERT_EQ(level->CurrentBackground(), 6);
    Dialog()->OnNotify(Dlg::kOkID, kNotifyClick);
    EXPECT_EQ(level->CurrentBackground(), 6) << "no undo";
}

TEST_F(DlgLevelPropertyTest, TheScrollButtonsScrollTheMemo) {
    std::string fortyLines;
    for (int i = 0; i < 40; ++i)
        fortyLines += "a line of the description\n";
    // Forty lines, more than the memo shows (checked below), so it has room to scroll.
    Dialog()->SetText(fortyLines.c_str());
    Dialog()->Show(0, 0);
    CMemoField* memo = Dialog()->Memo();
    ASSERT_NE(memo, nullptr);
    ASSERT_LT(memo->m_nVisibleLines, 40u);
    Dialog()->OnNotify(Dlg::kScrollDownID, kNotifyClick);
    Dialog()->OnNotify(Dlg::kScrollDownID, kNotifyRepeat);
    EXPECT_EQ(memo->TopLineIndex(), 2);
    Dialog()->OnNotify(Dlg::kScrollUpID, kNotifyClick);
    EXPECT_EQ(memo->TopLineIndex(), 1);
}

TEST_F(DlgLevelPropertyTest, DrivenTheDialogWritesTheTypedTextAndTimeAndKeepsTheStepsOfTheBackground) {
    RODALevel* level = Level();
    level->SetBackground(3);
    level->m_nTime = 120;
    // As the editor's button fills and shows it.
    Dialog()->SetText("");
    Dialog()->SetEditNumber(static_cast<int>(level->m_nTime));
    Game().m_pLevelProperty->Show(level->CurrentBackground(), static_cast<int>(level->m_nGravity));
    m_driver.RunFrame();

    m_driver.ClickWindow(Dialog()->Memo());
    m_driver.TypeText("Roll the ball");
    // ENTER in the memo puts the newline that the expected description holds.
    m_driver.TypeKey(kKeyEnter);
    m_driver.TypeText("into the cup.");
    const CWnd* time = Dialog()->GetChildByID(Dlg::kTimeID);
    m_driver.ClickWindow(time);
    ASSERT_EQ(g_pFocusWindow, time);
    // Three backspaces clear the "120" that SetEditNumber wrote before "90" is typed.
    for (int i = 0; i < 3; ++i)
        m_driver.TypeKey(kKeyBackspace);
    m_driver.TypeText("90");
    // Each click on the background chooser's more arrow steps to the next item and applies it at
    // once: 3 becomes 4, then 5, and OK keeps 5.
    const CWnd* more = Chooser(Dlg::kBackgroundID)->GetChildByID(CBtnChoose::kMoreArrowID);
    ASSERT_NE(more, nullptr);
    m_driver.ClickWindow(more);
    EXPECT_EQ(level->CurrentBackground(), 4) << "at once";
    m_driver.ClickWindow(more);
    m_driver.ClickWindow(Dialog()->GetChildByID(Dlg::kOkID));

    EXPECT_STREQ(level->m_strDescription.GetText(), "Roll the ball\ninto the cup.");
    EXPECT_EQ(level->m_nTime, 90u);
    EXPECT_EQ(level->CurrentBackground(), 5);
    EXPECT_FALSE(Dialog()->m_nFlags & CWnd::kVisible);
}

TEST_F(DlgLevelPropertyTest, TheFieldsAccessorsRoundTrip) {
    // The values include a six-digit number and a negative one; the field must hold the full
    // decimal text, and GetEditNumber must read the same value back.
    for (const int value : {0, 7, 120, 9999, 123456, -5}) {
        SCOPED_TRACE(value);
        Dialog()->SetEditNumber(value);
        EXPECT_EQ(ChildOf<CEdit>(Dialog(), Dlg::kTimeID)->m_sText.GetText(), std::to_string(value)) << "in full";
        EXPECT_EQ(Dialog()->GetEditNumber(), value);
    }
    // Strings include an empty one and one with a byte outside ASCII.
    for (const char* text : {"", "a note", "Umlaut \xE4"}) {
        Dialog()->SetEditString(text);
        EXPECT_STREQ(Dialog()->GetEditString(), text);
    }
}

}  // namespace

}  // namespace dlg_level_property_test
