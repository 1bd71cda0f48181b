// The list box's input and row drawing: presses and double clicks against the rows under the
// input device's pointer, movement over rows, ENTER and DELETE, the rows handed to DrawItem,
// and sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/ListBox.h"
#include "engine/platform/InputDevice.h"
#include "tests/support/GuiTestGame.h"

namespace list_box_input_test {

namespace {

// The ID the box is added under; every expected notification pairs it with one of the codes below.
constexpr int kListID = 3;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;
constexpr int kPressCode = 3;
constexpr int kDoubleClickCode = 5;
constexpr int kEnterCode = 10;
constexpr int kDeleteCode = 14;
// A position with no list and no node; AddItem appends at the end when given it.
constexpr CListBox::Position kNoItem = {nullptr, nullptr};

// Rows of 16 pixels from y 20, x 10 to 210: 90 pixels hold five whole rows and a cut sixth
// (y 100 to 110).
constexpr float kLeft = 10.0f;
constexpr float kTop = 20.0f;
constexpr float kRight = 210.0f;
constexpr float kBottom = 110.0f;
// No test here sets m_nRowHeight, so every row traced below depends on the box's default row
// height being 16.
constexpr int kRowHeight = 16;

using Notifications = std::vector<std::pair<int, int>>;

// A list box in a parent that records its notifications, on the stand-in application, with
// items "item<n>" of ID 100 + n and value 50 + n.
class ListBoxInputTest : public ::testing::Test {
protected:
    // SetGameRecursive comes after AddChild, so the box is already a child when the game is passed
    // down; the box reads the pointer through m_pGame's input device.
    void SetUp() override {
        m_box = new CListBox;
        m_box->m_rcScreen = {kLeft, kTop, kRight, kBottom};
        m_parent.AddChild(m_box, kListID);
        m_parent.SetGameRecursive(&m_game);
    }
    void TearDown() override { ResetWindowGlobals(); }

    // Values run 50 + n so that the movement test can tell which row's value reached the pointer
    // shape.
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            m_box->AddItem(kNoItem, ("item" + std::to_string(i)).c_str(), 100 + i, 50 + i);
    }
    // The event carries only a type and a parameter, so the pointer position is set on the input
    // device first; the box takes the position from the device, not from the event.
    void Mouse(int type, int param, int x, int y) {
        m_game.input->pointer = {x, y};
        CInputEvent event = {type, param};
        m_box->OnMouse(&event);
    }
    void Press(int x, int y) { Mouse(CInputDevice::kButtonDown, kLeftButton, x, y); }
    // The selected item's text, or "" for none.
    std::string Selected() const {
        const CListItem* item = m_box->GetSelectedItem();
        return item ? item->m_sText.GetText() : "";
    }

    FakeGame m_game;
    NotifiedParent m_parent;
    CListBox* m_box = nullptr;
};

// Row r covers y from 20 + 16r up to, but not including, 36 + 16r, and x from 10 up to, but not
// including, 210. For example, y 36 gives (36 - 20) / 16 = 1, which is item1; with top index 4, y
// 40 is row 1, which is item5. The cut row at y 105 can still be pressed.
TEST_F(ListBoxInputTest, APressSelectsTheRowUnderThePointerHalfOpen) {
    struct Case {
        const char* name;
        int x;
        int y;
        int top;
        const char* selected;
    };
    const Case cases[] = {
        {"the first row's top left corner", 10, 20, 0, "item0"},
        {"the first row's last line", 10, 35, 0, "item0"},
        {"the next row's top line", 10, 36, 0, "item1"},
        {"the right edge is outside", 210, 40, 0, ""},
        {"left of the box", 9, 40, 0, ""},
        {"above the box", 50, 19, 0, ""},
        {"the cut last row", 50, 105, 0, "item5"},
        {"the bottom edge is outside", 50, 110, 0, ""},
        {"rows count from the top index", 50, 40, 4, "item5"},
    };
    Fill(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_box->m_nTopIndex = c.top;
        // Selecting item0 before each press means a miss shows as a cleared selection rather than
        // a kept one.
        m_box->SelectFirst();
        m_parent.notifications.clear();
        Press(c.x, c.y);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(m_parent.notifications, (Notifications{{kListID, kPressCode}}));
    }
}

TEST_F(ListBoxInputTest, APressBelowTheLastItemClearsTheSelectionAndStillTellsTheParent) {
    Fill(2);
    m_box->SelectFirst();
    // y 60 gives row (60 - 20) / 16 = 2, but only two items exist, so the press clears the
    // selection.
    Press(50, 60);  // the third row, which holds no item
    EXPECT_EQ(m_box->GetSelectedItem(), nullptr);
    EXPECT_EQ(m_parent.notifications, (Notifications{{kListID, kPressCode}}));
}

TEST_F(ListBoxInputTest, APressWithoutAnInputDeviceSelectsNothingAndTellsTheParent) {
    Fill(3);
    m_box->SelectFirst();
    // With no game there is no pointer to read, and the press counts as landing on no row.
    m_box->m_pGame = nullptr;
    CInputEvent press = {CInputDevice::kButtonDown, kLeftButton};
    m_box->OnMouse(&press);
    EXPECT_EQ(m_box->GetSelectedItem(), nullptr);
    EXPECT_EQ(m_parent.notifications, (Notifications{{kListID, kPressCode}}));
}

// The press at y 40 selects item1. At y 70 the double click points at row 3, which is item3, yet
// the selection stays on item1 and the parent gets the double-click code after the press code.
TEST_F(ListBoxInputTest, ADoubleClickTellsTheParentAndKeepsThePressSelection) {
    Fill(4);
    Press(50, 40);
    Mouse(CInputDevice::kButtonUp, kLeftButton, 50, 40);
    // The pointer has moved on: the double click selects nothing itself.
    Mouse(CInputDevice::kDoubleClick, kLeftButton, 50, 70);
    EXPECT_EQ(Selected(), "item1");
    EXPECT_EQ(m_parent.notifications, (Notifications{{kListID, kPressCode}, {kListID, kDoubleClickCode}}));
}

// None of these changes anything: a right press, a left release, a right double click and the
// wheel leave the selection, the notifications and the pointer shapes untouched.
TEST_F(ListBoxInputTest, OtherButtonsAndReleasesDoNothing) {
    Fill(4);
    m_box->SelectFirst();
    Mouse(CInputDevice::kButtonDown, kRightButton, 50, 40);
    Mouse(CInputDevice::kButtonUp, kLeftButton, 50, 40);
    Mouse(CInputDevice::kDoubleClick, kRightButton, 50, 40);
    Mouse(CInputDevice::kWheel, 120, 50, 40);
    EXPECT_EQ(Selected(), "item0");
    EXPECT_TRUE(m_parent.notifications.empty());
    EXPECT_TRUE(m_game.pointerShapes.empty());
}

// With top index 2, y 40 is row 1, index 3, value 53, and y 105 is the cut row 5, index 7, value
// 57. The movement amounts in the parameters play no part.
TEST_F(ListBoxInputTest, MovementOverARowHandsItsValueToThePointerShape) {
    Fill(8);
    m_box->m_nTopIndex = 2;
    Mouse(CInputDevice::kMoveX, 4, 50, 40);   // the second row: item3
    Mouse(CInputDevice::kMoveY, -2, 50, 105);  // the cut row: item7
    Mouse(CInputDevice::kMoveY, 3, 50, 200);   // below the box
    Mouse(CInputDevice::kMoveX, 3, 300, 40);   // beside it
    EXPECT_EQ(m_game.pointerShapes, (std::vector<int>{53, 57}));
    EXPECT_EQ(m_box->GetSelectedItem(), nullptr) << "movement selects nothing";
    EXPECT_TRUE(m_parent.notifications.empty());
}

// Every key goes to the same box with item0 selected. Only ENTER and DELETE key-downs reach the
// parent, and no key, arrows included, moves the selection or the top index.
TEST_F(ListBoxInputTest, KeysTellTheParentEnterAndDeleteOnly) {
    struct Case {
        const char* name;
        int type;
        int key;
        Notifications expected;
    };
    const Case cases[] = {
        {"ENTER", CInputDevice::kKeyDown, 28, {{kListID, kEnterCode}}},
        {"DELETE", CInputDevice::kKeyDown, 211, {{kListID, kDeleteCode}}},
        {"ENTER released", CInputDevice::kKeyUp, 28, {}},
        {"DELETE released", CInputDevice::kKeyUp, 211, {}},
        {"up arrow", CInputDevice::kKeyDown, 200, {}},
        {"down arrow", CInputDevice::kKeyDown, 208, {}},
        {"left arrow", CInputDevice::kKeyDown, 203, {}},
        {"right arrow", CInputDevice::kKeyDown, 205, {}},
        {"a letter", CInputDevice::kKeyDown, 30, {}},
    };
    Fill(4);
    m_box->SelectFirst();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_parent.notifications.clear();
        CInputEvent event = {c.type, c.key};
        m_box->OnKey(&event);
        EXPECT_EQ(m_parent.notifications, c.expected);
        EXPECT_EQ(Selected(), "item0");
        EXPECT_EQ(m_box->m_nTopIndex, 0);
    }
}

// In a box with no parent, the press at y 25 still selects row 0, and the double click and both
// keys run with nobody to notify.
TEST_F(ListBoxInputTest, WithoutAParentInputChangesOnlyTheSelection) {
    CListBox box;
    box.m_rcScreen = {kLeft, kTop, kRight, kBottom};
    box.SetGameRecursive(&m_game);
    box.AddItem(kNoItem, "only", 1, 0);
    m_game.input->pointer = {50, 25};
    for (CInputEvent event : {CInputEvent{CInputDevice::kButtonDown, kLeftButton},
                              CInputEvent{CInputDevice::kDoubleClick, kLeftButton}})
        box.OnMouse(&event);
    for (CInputEvent event : {CInputEvent{CInputDevice::kKeyDown, 28}, CInputEvent{CInputDevice::kKeyDown, 211}})
        box.OnKey(&event);
    ASSERT_NE(box.GetSelectedItem(), nullptr);
    EXPECT_STREQ(box.GetSelectedItem()->m_sText.GetText(), "only");
}

// --- drawing the rows ----------------------------------------------------------------------------

// Records every row DrawItem is given, and answers 0 from the stopAt-th row (counted from 1) on.
class RecordingListBox : public CListBox {
public:
    // One DrawItem call as it was received: the item's text, the row rectangle and the selected
    // flag.
    struct Row {
        std::string text;
        RECT rect;
        int selected;
    };

    // Returning 0 once the number of recorded rows reaches stopAt is what ends the walk in the
    // stopping cases; the default of 1000 is never reached with these box sizes.
    int DrawItem(CBaseGame* game, CListItem* item, const RECT& row, int selected) override {
        drawnFor = game;
        rows.push_back({item->m_sText.GetText(), row, selected});
        return static_cast<int>(rows.size()) >= stopAt ? 0 : 1;
    }

    std::vector<Row> rows;
    CBaseGame* drawnFor = nullptr;
    int stopAt = 1000;
};

// The fractional rectangle (10.7, 20.9, 210.5, 110.2) must give rows from x 10 to 210 starting at
// y 20, so its edges are truncated, and 110 - 20 = 90 holds five whole rows. From top index 3
// these are item3 to item7, and item4, the second row drawn, is the one flagged as selected.
TEST(ListBoxDrawItemsTest, HandsOnlyWholeRowsFromTheTopIndexWithTheSelectedFlag) {
    RecordingListBox box;
    box.m_rcScreen = {kLeft + 0.7f, kTop + 0.9f, kRight + 0.5f, kBottom + 0.2f};
    for (int i = 0; i < 10; ++i)
        box.AddItem(kNoItem, ("item" + std::to_string(i)).c_str(), i, 0);
    box.m_nTopIndex = 3;
    box.m_Selection = {box.m_pItems, box.m_pItems->m_pHead->m_pNext->m_pNext->m_pNext->m_pNext};  // item4
    FakeGame game;
    EXPECT_EQ(box.DrawItems(&game), 1);
    EXPECT_EQ(box.drawnFor, &game);
    ASSERT_EQ(box.rows.size(), 5u) << "the cut sixth row is not drawn";
    for (size_t i = 0; i < box.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordingListBox::Row& row = box.rows[i];
        EXPECT_EQ(row.text, "item" + std::to_string(i + 3));
        EXPECT_EQ(row.rect.left, 10);
        EXPECT_EQ(row.rect.right, 210);
        EXPECT_EQ(row.rect.top, 20 + static_cast<int>(i) * kRowHeight);
        EXPECT_EQ(row.rect.bottom, row.rect.top + kRowHeight);
        EXPECT_EQ(row.selected, i == 1 ? 1 : 0);
    }
}

// DrawItems gives 1 when it runs out of rows or items, and 0 as soon as DrawItem gives 0, where it
// stops. A 0 from the fifth row, the last whole one, still yields 0.
TEST(ListBoxDrawItemsTest, StopsAtTheItemsEndAndAtTheFirstZero) {
    struct Case {
        const char* name;
        int items;
        int stopAt;
        int expectedRows;
        int expectedResult;
    };
    const Case cases[] = {
        {"fewer items than rows", 3, 1000, 3, 1},
        {"no items", 0, 1000, 0, 1},
        {"a 0 from the second row", 10, 2, 2, 0},
        {"a 0 from the first row", 10, 1, 1, 0},
        {"a 0 from the last whole row", 10, 5, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListBox box;
        box.m_rcScreen = {kLeft, kTop, kRight, kBottom};
        for (int i = 0; i < c.items; ++i)
            box.AddItem(kNoItem, "x", i, 0);
        box.stopAt = c.stopAt;
        EXPECT_EQ(box.DrawItems(nullptr), c.expectedResult);
        EXPECT_EQ(static_cast<int>(box.rows.size()), c.expectedRows);
    }
}

// A top index of 5 with three items, and then a height of 15 pixels, one short of a row, both draw
// no rows and still return 1.
TEST(ListBoxDrawItemsTest, ATopIndexPastTheEndOrABoxWithoutAWholeRowDrawsNothing) {
    RecordingListBox box;
    box.m_rcScreen = {kLeft, kTop, kRight, kBottom};
    for (int i = 0; i < 3; ++i)
        box.AddItem(kNoItem, "x", i, 0);
    box.m_nTopIndex = 5;
    EXPECT_EQ(box.DrawItems(nullptr), 1);
    box.m_nTopIndex = 0;
    box.m_rcScreen.bottom = kTop + kRowHeight - 1;
    EXPECT_EQ(box.DrawItems(nullptr), 1);
    EXPECT_TRUE(box.rows.empty());
}

// --- sorting -------------------------------------------------------------------------------------

int ByText(const CListItem* a, const CListItem* b) {
    return strcmp(a->m_sText.GetText(), b->m_sText.GetText());
}

int ByValueOnly(const CListItem* a, const CListItem* b) {
    // Only the value decides, so items with equal values compare equal whatever their text.
    return a->m_nValue - b->m_nValue;
}

std::vector<std::string> Texts(const CListBox& box) {
    std::vector<std::string> texts;
    for (auto* node = box.m_pItems->m_pHead; node; node = node->m_pNext)
        texts.emplace_back(node->m_data->m_sText.GetText());
    return texts;
}

TEST(ListBoxSortTest, TwentyItemsComeInAscendingOrderWithTheSelectionOnItsItem) {
    CListBox box;
    std::vector<std::string> names;
    // A shuffled order: 7 is coprime with 20, so i * 7 % 20 visits every number once.
    for (int i = 0; i < 20; ++i) {
        char name[16];
        // Two-digit padding makes text order match number order. "lab 07" comes from i = 1, so its
        // ID is 1, and "lab 13" comes from i = 19.
        snprintf(name, sizeof name, "lab %02d", i * 7 % 20);
        names.emplace_back(name);
        box.AddItem(kNoItem, name, i, i);
    }
    box.m_Selection = box.FindItemByText(kNoItem, "lab 13");
    // The selection is taken before the sort, and the check below shows it still names "lab 13"
    // afterwards.
    box.Sort(ByText);

    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Texts(box), sorted);
    ASSERT_NE(box.GetSelectedItem(), nullptr);
    EXPECT_STREQ(box.GetSelectedItem()->m_sText.GetText(), "lab 13");
    EXPECT_EQ(box.GetItemID(box.FindItemByText(kNoItem, "lab 07")), 1) << "IDs travel with their items";
    EXPECT_EQ(box.m_pItems->m_nCount, 20);
}

// Sort(nullptr) leaves the items in the order they were added. Sorted by value, a and b (value 0)
// come before c and d (value 1), and each pair keeps the order it was added in. The empty box
// sorts with no items and keeps no selection.
TEST(ListBoxSortTest, EqualItemsKeepTheirOrderAndNoComparisonChangesNothing) {
    CListBox box;
    const std::pair<const char*, int> items[] = {{"c", 1}, {"a", 0}, {"d", 1}, {"b", 0}};
    for (const auto& [text, value] : items)
        box.AddItem(kNoItem, text, 0, value);
    box.Sort(nullptr);
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"c", "a", "d", "b"}));
    box.Sort(ByValueOnly);
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"a", "b", "c", "d"}));

    CListBox empty;
    empty.Sort(ByText);
    EXPECT_EQ(empty.m_pItems->m_nCount, 0);
    EXPECT_EQ(empty.GetSelectedItem(), nullptr);
}

}  // namespace

}  // namespace list_box_input_test
