// The value chooser: its items and their selection, the steps of its body, its arrows and its
// keys with what each tells the parent, the focus following the pointer and never staying on
// an arrow, the arrows it makes (and goes on without when their class is missing), and its
// drawing on the recording device.
#include "game/ui/BtnChoose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Class.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/BtnChooseScroll.h"
#include "game/ui/BtnMessageBox.h"
#include "game/ui/WidgetResources.h"
#include "tests/support/SkinnedWidgetTest.h"

namespace btn_choose_test {

namespace {

// The chooser's window ID, which its notifications to the parent carry.
constexpr int kChooserID = 4;
// The ID of the push button placed below the chooser, the window that TAB and pointer movement
// send the focus to.
constexpr int kNextID = 5;
// Child IDs of the chooser's two arrows: kLess is the "-" at its left end and kMore the "+" at its
// right end.
constexpr int kLess = 1;
constexpr int kMore = 2;
constexpr int kLeftButton = 0;
// Codes the parent receives: a change of item, sent even when the item stays, and a click on the
// body.
constexpr int kChangedCode = 1;
constexpr int kClickCode = 4;
constexpr uint32_t kTextColour = 0xFFD1ECE2;

using Notifications = std::vector<std::pair<int, int>>;

// count copies of the chooser's change notification, which is what the parent should hold after
// count steps, keys or arrow clicks.
Notifications Changed(int count) {
    return Notifications(static_cast<size_t>(count), {kChooserID, kChangedCode});
}

class BtnChooseTest : public SkinnedWidgetTest {
protected:
    void SetUp() override {
        SkinnedWidgetTest::SetUp();
        // 168 by 25 at (200, 100); OnCreate makes the arrows at its two ends.
        m_chooser = Add(new CBtnChoose, kChooserID, {200.0f, 100.0f, 368.0f, 125.0f});
        // A second focusable window, where TAB and the hover cases move the focus.
        m_next = Add(new CBtnMessageBox, kNextID, {200.0f, 150.0f, 350.0f, 182.0f});
    }

    // Items "low", "mid", "high" of keys 10, 20, 30 and values 100, 200, 300.
    void Fill() {
        m_chooser->AddItem("low", 10, 100);
        m_chooser->AddItem("mid", 20, 200);
        m_chooser->AddItem("high", 30, 300);
    }
    std::string Current() const {
        const CChooseItem* item = m_chooser->m_pCurrentItem;
        return item ? item->m_sText.GetText() : "(none)";
    }
    // The arrows are found among the chooser's children by their IDs.
    CWnd* Arrow(int id) const { return m_chooser->GetChildByID(id); }
    // A left click (press and release) on a window, as the window tree delivers it.
    void Click(CWnd* window) {
        Deliver(window, CInputDevice::kButtonDown, kLeftButton);
        Deliver(window, CInputDevice::kButtonUp, kLeftButton);
    }

    CBtnChoose* m_chooser = nullptr;
    CWnd* m_next = nullptr;
};

TEST_F(BtnChooseTest, MakesItsArrowsAtItsEndsByTheirClassName) {
    ASSERT_EQ(m_chooser->m_pChildren->m_nCount, 2);
    struct Case {
        int id;
        const char* name;
        CWndRect base;
    };
    // Worked rectangles: the chooser spans 200 to 368, so "-" covers 200 to 225 and "+" covers 343
    // to 368, each 25 wide and as tall as the chooser.
    const Case cases[] = {{kLess, "-", {200.0f, 100.0f, 225.0f, 125.0f}}, {kMore, "+", {343.0f, 100.0f, 368.0f, 125.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* arrow = dynamic_cast<CBtnChooseScroll*>(Arrow(c.id));
        ASSERT_NE(arrow, nullptr);
        EXPECT_STREQ(arrow->m_sName.GetText(), c.name);
        EXPECT_EQ(arrow->m_pParent, m_chooser);
        EXPECT_EQ(arrow->m_pGame, Game());
        // The class record must be the arrow class's own static one.
        EXPECT_EQ(arrow->m_pClass, CBtnChooseScroll::GetStaticClass());
        EXPECT_FLOAT_EQ(arrow->m_rcBase.left, c.base.left);
        EXPECT_FLOAT_EQ(arrow->m_rcBase.right, c.base.right);
        EXPECT_FLOAT_EQ(arrow->m_rcBase.top, c.base.top);
        EXPECT_FLOAT_EQ(arrow->m_rcBase.bottom, c.base.bottom);
    }
    // The first arrow is the first child.
    EXPECT_EQ(m_chooser->m_pChildren->m_pHead->m_data, Arrow(kLess));
}

TEST_F(BtnChooseTest, ItsArrowsScreenRectanglesAreWholePixelsOfItsOwnAtCreation) {
    // Built outside the window tree, so OnCreate works only from the two rectangles set here.
    CBtnChoose chooser;
    chooser.m_rcBase = {10.4f, 20.6f, 100.2f, 45.6f};
    chooser.m_rcScreen = {13.7f, 25.75f, 125.25f, 57.0f};
    chooser.OnCreate();
    const CWnd* less = chooser.GetChildByID(kLess);
    const CWnd* more = chooser.GetChildByID(kMore);
    ASSERT_NE(less, nullptr);
    ASSERT_NE(more, nullptr);
    // Worked example: the screen left 13.7 and top 25.75 drop to 13 and 25, the right is 13 + 25 =
    // 38, and the bottom keeps the whole 57; in base units "-" ends at 10.4 + 25 = 35.4 and "+"
    // starts at 100.2 - 25 = 75.2, with the fractions kept.
    EXPECT_FLOAT_EQ(less->m_rcScreen.left, 13.0f);
    EXPECT_FLOAT_EQ(less->m_rcScreen.top, 25.0f);
    EXPECT_FLOAT_EQ(less->m_rcScreen.right, 38.0f);
    EXPECT_FLOAT_EQ(less->m_rcScreen.bottom, 57.0f);
    EXPECT_FLOAT_EQ(less->m_rcBase.right, 35.4f);
    EXPECT_FLOAT_EQ(more->m_rcBase.left, 75.2f);
}

TEST_F(BtnChooseTest, GoesOnWithoutArrowsWhoseClassIsMissing) {
    // Renaming the registered class record makes the lookup of "CBtnChooseScroll" fail inside
    // OnCreate, and putting the first letter back right after lets later tests find the class
    // again.
    CClass* record = CClass::FindClass("CBtnChooseScroll");
    ASSERT_NE(record, nullptr);
    record->m_pszName[0] = 'X';
    CBtnChoose chooser;
    chooser.m_rcBase = {0.0f, 0.0f, 100.0f, 25.0f};
    chooser.OnCreate();
    record->m_pszName[0] = 'C';
    // No arrows are made, yet adding, selecting, drawing (which answers 1) and a RIGHT key must
    // all go on without them.
    EXPECT_EQ(chooser.m_pChildren->m_nCount, 0);
    chooser.AddItem("only", 1, 1);
    chooser.SelectFirst();
    EXPECT_EQ(chooser.Draw(Game()), 1);
    CInputEvent right = {CInputDevice::kKeyDown, 205};
    chooser.OnKey(&right);
}

TEST_F(BtnChooseTest, AddingKeepsTheCurrentItemAndSelectionMatchesTheFirstItem) {
    Fill();
    // Adding items selects nothing; an item becomes current only through a select call.
    EXPECT_EQ(Current(), "(none)");
    // A second "mid" with value 200 but key 40, so the text and value lookups below can show that
    // the first match wins.
    m_chooser->AddItem("mid", 40, 200);
    m_chooser->SelectFirst();
    EXPECT_EQ(Current(), "low");
    m_chooser->AddItem("more", 50, 500);
    EXPECT_EQ(Current(), "low");

    struct Case {
        const char* name;
        void (*select)(CBtnChoose*);
        const char* current;
        int key;
    };
    // Each case starts from the item the case before left current: a lookup that finds nothing
    // ("key 99", "value 7", or "MID", since text is matched case by case) keeps the previous item,
    // and a null text selects the first item.
    const Case cases[] = {
        {"key 30", [](CBtnChoose* c) { c->SelectByKey(30); }, "high", 30},
        {"key 99 (none)", [](CBtnChoose* c) { c->SelectByKey(99); }, "high", 30},
        {"value 200 (the first of two)", [](CBtnChoose* c) { c->SelectByValue(200); }, "mid", 20},
        {"value 7 (none)", [](CBtnChoose* c) { c->SelectByValue(7); }, "mid", 20},
        {"text more", [](CBtnChoose* c) { c->SelectByText("more"); }, "more", 50},
        {"text MID (none)", [](CBtnChoose* c) { c->SelectByText("MID"); }, "more", 50},
        {"text mid (the first of two)", [](CBtnChoose* c) { c->SelectByText("mid"); }, "mid", 20},
        {"no text matches the first item", [](CBtnChoose* c) { c->SelectByText(nullptr); }, "low", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select(m_chooser);
        EXPECT_EQ(Current(), c.current);
        ASSERT_NE(m_chooser->m_pCurrentItem, nullptr);
        EXPECT_EQ(m_chooser->m_pCurrentItem->m_nKey, c.key);
    }
}

TEST_F(BtnChooseTest, AnItemWithoutTextMatchesAnyText) {
    m_chooser->AddItem("a", 1, 1);
    m_chooser->AddItem(nullptr, 2, 2);
    m_chooser->AddItem("", 3, 3);
    // "a" does not match "z", but the item without text matches any text, so key 2 is chosen ahead
    // of the empty text at key 3.
    m_chooser->SelectByText("z");
    ASSERT_NE(m_chooser->m_pCurrentItem, nullptr);
    EXPECT_EQ(m_chooser->m_pCurrentItem->m_nKey, 2);
    m_chooser->SelectByText("");
    EXPECT_EQ(m_chooser->m_pCurrentItem->m_nKey, 2) << "the missing text comes before the empty one";
    m_chooser->SelectByKey(3);
    // An exact text match earlier in the list still wins over the item without text.
    m_chooser->SelectByText("a");
    EXPECT_EQ(m_chooser->m_pCurrentItem->m_nKey, 1);
}

TEST_F(BtnChooseTest, ValuesHoldAPointer) {
    int node = 0;
    // The value is an intptr_t, so it is wide enough to hold the address of a local and give it
    // back unchanged.
    const intptr_t pointer = reinterpret_cast<intptr_t>(&node);
    m_chooser->AddItem("mode", 1, pointer);
    m_chooser->SelectByValue(pointer);
    ASSERT_NE(m_chooser->m_pCurrentItem, nullptr);
    EXPECT_EQ(m_chooser->m_pCurrentItem->m_nValue, pointer);
}

TEST_F(BtnChooseTest, NextAndPreviousStopAtTheEnds) {
    // Next and Previous answer 1 when they moved and 0 when they did not: with no items, with no
    // current item, or at either end, where they stop and do not wrap.
    EXPECT_EQ(m_chooser->Next(), 0) << "empty";
    Fill();
    EXPECT_EQ(m_chooser->Next(), 0) << "no current item";
    EXPECT_EQ(m_chooser->Previous(), 0);
    m_chooser->SelectFirst();
    EXPECT_EQ(m_chooser->Previous(), 0);
    EXPECT_EQ(Current(), "low");
    EXPECT_EQ(m_chooser->Next(), 1);
    EXPECT_EQ(m_chooser->Next(), 1);
    EXPECT_EQ(m_chooser->Next(), 0);
    EXPECT_EQ(Current(), "high");
    EXPECT_EQ(m_chooser->Previous(), 1);
    EXPECT_EQ(Current(), "mid");
}

TEST_F(BtnChooseTest, ClearingFreesEveryItemAndLeavesNoneCurrentStillTelling) {
    Fill();
    m_chooser->SelectByKey(20);
    // ClearItems empties the items and clears the current pointer together.
    m_chooser->ClearItems();
    EXPECT_EQ(m_chooser->m_pCurrentItem, nullptr);
    EXPECT_EQ(m_chooser->m_pItems->m_nCount, 0);
    EXPECT_EQ(m_chooser->Next(), 0);
    // Even with no items, RIGHT still tells the parent of a change once.
    Deliver(m_chooser, CInputDevice::kKeyDown, 205);
    EXPECT_EQ(m_parent.notifications, Changed(1));
    // Filled again, it works as before.
    Fill();
    m_chooser->SelectFirst();
    EXPECT_EQ(m_chooser->Next(), 1);
}

TEST_F(BtnChooseTest, TheBodyStepsOnWrappingAndTellsOfThePressAndTheClick) {
    Fill();
    // From the last item "high" a click on the body wraps round to "low", and the parent hears the
    // change first and then the click code.
    m_chooser->SelectByKey(30);
    Click(m_chooser);
    EXPECT_EQ(Current(), "low");
    EXPECT_EQ(m_parent.notifications, (Notifications{{kChooserID, kChangedCode}, {kChooserID, kClickCode}}));
    Click(m_chooser);
    EXPECT_EQ(Current(), "mid");
}

TEST_F(BtnChooseTest, TheArrowsStepWithoutWrappingAndNeverKeepTheFocus) {
    Fill();
    m_chooser->SelectByKey(30);
    // The focus starts on the other button, to show that clicking an arrow moves it to the chooser
    // and not to the arrow.
    g_pFocusWindow = m_next;
    // "+" on the last item stays on "high" but still tells the parent once.
    Click(Arrow(kMore));
    EXPECT_EQ(Current(), "high");
    EXPECT_EQ(m_parent.notifications, Changed(1));
    EXPECT_EQ(g_pFocusWindow, m_chooser);

    // Three "-" clicks go from high to mid to low and then stay on low; each click tells, so there
    // are 1 + 3 = 4 notifications.
    Click(Arrow(kLess));
    Click(Arrow(kLess));
    Click(Arrow(kLess));
    EXPECT_EQ(Current(), "low");
    EXPECT_EQ(m_parent.notifications, Changed(4));

    // Any mouse event hands the focus back, whatever the code of the arrow's notification.
    g_pFocusWindow = Arrow(kMore);
    Deliver(Arrow(kMore), CInputDevice::kMoveY, 3);
    EXPECT_EQ(g_pFocusWindow, m_chooser);
    m_chooser->OnNotify(kMore, 0);
    EXPECT_EQ(Current(), "mid");
    // ID 7 belongs to no arrow, so its click does not step and is not passed on; the count ends at
    // 5, which is the 4 above plus one for the single step from "low" to "mid".
    m_chooser->OnNotify(7, kClickCode);
    EXPECT_EQ(m_parent.notifications, Changed(5)) << "other children are not heard";
}

TEST_F(BtnChooseTest, TheKeysStepTellingEvenWithoutChangeAndENTERDoesNothing) {
    Fill();
    m_chooser->SelectFirst();
    g_pFocusWindow = m_chooser;
    struct Case {
        const char* name;
        int type;
        int key;
        const char* current;
        int told;
    };
    // Each key-down of LEFT or RIGHT tells the parent, even at an end where the item stays; ENTER
    // and a key release tell nothing, and the focus stays on the chooser throughout.
    const Case cases[] = {
        {"LEFT on the first item", CInputDevice::kKeyDown, 203, "low", 1},
        {"RIGHT", CInputDevice::kKeyDown, 205, "mid", 2},
        {"ENTER", CInputDevice::kKeyDown, 28, "mid", 2},
        {"RIGHT released", CInputDevice::kKeyUp, 205, "mid", 2},
        {"RIGHT to the last", CInputDevice::kKeyDown, 205, "high", 3},
        {"RIGHT on the last", CInputDevice::kKeyDown, 205, "high", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(m_chooser, c.type, c.key);
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(m_parent.notifications, Changed(c.told));
        EXPECT_EQ(g_pFocusWindow, m_chooser);
    }
    // Key 15, TAB, hands the focus to the parent's next window.
    Deliver(m_chooser, CInputDevice::kKeyDown, 15);
    EXPECT_EQ(g_pFocusWindow, m_next) << "TAB moves the focus on";
}

TEST_F(BtnChooseTest, TheFocusFollowsThePointerMovingAcrossIt) {
    // Only movement across takes the focus; the chooser's right and bottom edges, 368 and 125,
    // still count as inside, and 369 does not.
    const HoverCase cases[] = {
        {"across, inside", CInputDevice::kMoveX, {300, 110}, true},
        {"across, on its edge", CInputDevice::kMoveX, {368, 125}, true},
        {"across, outside", CInputDevice::kMoveX, {369, 110}, false},
        {"down, inside", CInputDevice::kMoveY, {300, 110}, false},
    };
    ExpectHoverFocus(m_chooser, m_next, cases);
}

TEST_F(BtnChooseTest, DrawsItsFrameItemGlowAndArrows) {
    Fill();
    m_chooser->SelectByKey(20);
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        ClearCalls();
        // The same drawing is checked unfocused and focused, and only the glow calls differ.
        g_pFocusWindow = focused ? static_cast<CWnd*>(m_chooser) : m_next;
        EXPECT_EQ(m_chooser->Draw(Game()), 1);

        ExpectedWidgetCalls expected(1.0f, 1.0f);
        expected.AlphaBlend();
        expected.StageState(kStageAlphaArgument1, 0);
        expected.Texture("none");
        // A plain backing quad inside the chooser, drawn with no texture before the skin.
        expected.Quad(nullptr, 203, 103, 162, 20, 0, 0, 1, 1, 0x80000000);
        expected.StageState(kStageAlphaArgument1, 2);
        // Worked positions: the middle strip starts after a 16-wide cap at 216 and is 168 - 32 =
        // 136 wide, and the caps sit at 200 and 368 - 16 = 352 using the left and right halves of
        // the caps texture.
        expected.Quad(kControlMiddleName, 216, 100, 136, 25, 0, 0, 148.0f / 32, 0.796875f);
        expected.Quad(kControlCapsName, 200, 100, 16, 25, 0, 0, 0.5f, 0.796875f);
        expected.Quad(kControlCapsName, 352, 100, 16, 25, 0.5f, 0, 1, 0.796875f);
        // The current item's text is centred over the whole 168 width: 200 + (168 - width) / 2.
        expected.Text(kMenuFontTextureName, "mid", kTextColour, 200 + (168 - TextWidth("mid", 0.5f)) / 2, 101, 0.5f,
                      0.5f);
        if (focused) {
            expected.Blend(kBlendOne, kBlendOne);
            // The glow reaches 16 past each side: 184 = 200 - 16, 84 = 100 - 16, 200 = 168 + 32
            // wide and 57 = 25 + 32 high; it is drawn additively and the usual blend is set back
            // after it.
            expected.Quad(kFocusGlowName, 184, 84, 200, 57, 0, 0, 1, 1, 0xFF606060);
            expected.BlendFactors(kBlendSourceAlpha, kBlendInverseSourceAlpha);
        }
        expected.BlendOff();
        expected.Texture("none");
        // The arrows from the back of the child list ("+", added last) to the front: inset blue
        // faces with their signs.
        for (const auto& [left, sign] : {std::pair{343.0f, "+"}, std::pair{200.0f, "-"}}) {
            // Each arrow's face is 19 square, inset 3 within its 25-wide cell, with its sign
            // centred across the cell.
            expected.Quad(kControlBlueName, left + 3, 103, 19, 19, 0, 0, 0.609375f, 0.609375f);
            expected.AlphaBlend();
            expected.Text(kMenuFontTextureName, sign, kTextColour, left + (25 - TextWidth(sign, 0.6f)) / 2, 99, 0.6f,
                          0.6f);
            expected.Texture("none");
            expected.BlendOff();
        }
        EXPECT_EQ(Calls(), expected.calls);
    }
}

TEST_F(BtnChooseTest, WithoutTheMenuFontTheFrameAndArrowsAreDrawnAndItAnswersZero) {
    Fill();
    m_chooser->SelectFirst();
    Game()->m_pMenuFont = nullptr;
    ForgetWidgetResources();
    // Without the menu font Draw answers 0, yet every skin texture is still set, and no text call
    // is made, not even for the arrows' signs.
    EXPECT_EQ(m_chooser->Draw(Game()), 0);
    const std::vector<std::string> calls = Calls();
    for (const char* drawn : {kControlMiddleName, kControlCapsName, kControlBlueName}) {
        SCOPED_TRACE(drawn);
        EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("SetTexture 0 ") + drawn), calls.end());
    }
    for (const std::string& call : calls)
        EXPECT_NE(call.rfind("DrawText2D", 0), 0u) << call;
}

TEST_F(BtnChooseTest, WithoutACurrentItemDrawsNoText) {
    Fill();
    m_chooser->Draw(Game());
    // With no current item no item text is drawn, and a null application makes Draw answer 0.
    for (const std::string& call : Calls())
        EXPECT_NE(call.rfind("DrawText2D low", 0), 0u);
    EXPECT_EQ(m_chooser->Draw(nullptr), 0);
}

}  // namespace

}  // namespace btn_choose_test
