// The level list box on the recording device with the default data set's graphics: its row
// height at two screen sizes, selecting by ID, the box with its frame, the selected row's bar
// and each row's text, and what it draws without its application or device.
#include "game/ui/ListBoxLevelChoose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "game/app/GraphicsNames.h"
#include "tests/support/ExpectedWidgetCalls.h"
#include "tests/support/GuiTestGame.h"
#include "tests/support/WidgetDrawing.h"

namespace list_box_level_choose_test {

namespace {

// Checks the level list box against the exact lines the recording device keeps. Tests either build
// the expected lines with QuadLine, StateLine, BoxCalls and RowCalls, or count lines by their
// prefix. The fixture places the list at 100..400 by 200..300 in reference pixels and scales it
// for 1024 x 768. Scale must run again after each size change so the list takes the game's new
// factors. m_Calls is cleared before a Draw so only that draw is compared.
constexpr CListBox::Position kNoItem = {nullptr, nullptr};
// The selected row's bar colour. Printed with %08x it reads 0xff679aba, the text the no-font test
// searches for.
constexpr uint32_t kBar = 0xFF679ABA;
constexpr uint32_t kTextColour = 0xFFD1ECE2;

std::string QuadLine(float x, float y, float w, float h, uint32_t colour, float u0, float v0, float u1, float v1) {
    char line[256];
    // Depth is fixed at 0.5 and every number is printed with %g, so equal values give exactly the
    // recorded text.
    snprintf(line, sizeof line, "DrawQuad2D %g %g %g %g %g 0x%08x %g %g %g %g", static_cast<double>(x),
             static_cast<double>(y), 0.5, static_cast<double>(w), static_cast<double>(h), colour,
             static_cast<double>(u0), static_cast<double>(v0), static_cast<double>(u1), static_cast<double>(v1));
    return line;
}

std::string StateLine(uint32_t state, uint32_t value) {
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

// The box, then blending off and no texture.
std::vector<std::string> BoxCalls(const CWndRect& base, float sx, float sy) {
    ExpectedWidgetCalls expected(sx, sy);
    expected.BoxFrame(base);
    expected.BlendOff();
    expected.Texture("none");
    return expected.calls;
}

// One row: the bar when selected, then the text in the menu font from the row's corner.
std::vector<std::string> RowCalls(const char* text, const RECT& row, bool selected, float sx, float sy) {
    std::vector<std::string> calls;
    // Only the selected row gets the bar, and the bar fills the row rectangle.
    if (selected) {
        calls.push_back(QuadLine(static_cast<float>(row.left), static_cast<float>(row.top),
                                 static_cast<float>(row.right - row.left), static_cast<float>(row.bottom - row.top),
                                 kBar, 0, 0, 1, 1));
    }
    calls.push_back(StateLine(kRenderAlphaBlendEnable, 1));
    calls.push_back(StateLine(kRenderSourceBlend, kBlendSourceAlpha));
    calls.push_back(StateLine(kRenderDestinationBlend, kBlendInverseSourceAlpha));
    calls.push_back(std::string("SetTexture 0 ") + kMenuFontTextureName);
    char line[256];
    // The text starts 2 scaled pixels right of the row's left edge and 4 scaled pixels above its
    // top, at half the GUI scale.
    snprintf(line, sizeof line, "DrawText2D %s 0x%08x at %g %g scale %g %g", text, kTextColour,
             static_cast<double>(static_cast<float>(row.left) + 2 * sx),
             static_cast<double>(static_cast<float>(row.top) - 4 * sy), static_cast<double>(0.5f * sx),
             static_cast<double>(0.5f * sy));
    calls.push_back(line);
    // Each row ends by unbinding the font texture and turning blending off, so the next row sets
    // every state again.
    calls.push_back("SetTexture 0 none");
    calls.push_back(StateLine(kRenderAlphaBlendEnable, 0));
    return calls;
}

void Append(std::vector<std::string>* calls, const std::vector<std::string>& more) {
    calls->insert(calls->end(), more.begin(), more.end());
}

class ListBoxLevelChooseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // ASSERT ends the test with the start message when the data set's graphics cannot load.
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
        m_list.m_rcBase = {100, 200, 400, 300};
        m_list.SetGameRecursive(Game());
        Scale(1024, 768);
    }

    // The game and the list at the scale of a screen of that size.
    void Scale(int width, int height) {
        Game()->SetScreenSize(width, height);
        m_list.SetScale(Game()->m_fGuiScaleX, Game()->m_fGuiScaleY);
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            m_list.AddItem(kNoItem, ("item" + std::to_string(i)).c_str(), 100 + i, 0);
    }
    CDrawingGame* Game() const { return m_drawing.game.get(); }
    std::vector<std::string> Calls() const { return m_drawing.Calls(); }

    CRecordedDrawing m_drawing;
    CListBoxLevelChoose m_list;
};

TEST_F(ListBoxLevelChooseTest, RowsAre16ReferencePixelsHighAtEveryScale) {
    struct Case {
        int width;
        int height;
        int rowHeight;
        int wholeRows;  // of the 100 reference pixels high list
    };
    // At 1024 x 768 the 100-high list holds 100 / 16 = 6.25 rows, 6 of them whole. Every case
    // expects 6 whole rows even as the row height changes.
    const Case cases[] = {{1024, 768, 16, 6}, {800, 600, 12, 6}, {1600, 1200, 25, 6}, {640, 480, 10, 6}};
    Fill(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Scale(c.width, c.height);
        EXPECT_EQ(m_list.m_nRowHeight, c.rowHeight);
        EXPECT_EQ(m_list.Rows().WholeCount(), c.wholeRows);
        m_drawing.device.m_Calls.clear();
        m_list.Draw(Game());
        // Only whole rows get text: 20 items are filled, but one DrawText2D is expected per whole
        // row.
        int texts = 0;
        for (const std::string& call : m_drawing.device.m_Calls)
            texts += call.rfind("DrawText2D ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(texts, c.wholeRows);
    }
}

TEST_F(ListBoxLevelChooseTest, SelectByIdSelectsTheFirstOfThatIdAndKeepsTheSelectionForAnother) {
    NotifiedParent parent;
    auto* list = new CListBoxLevelChoose;
    parent.AddChild(list, 3);
    // Two items share ID 20, and the first of them, the second node, must be the one selected.
    for (const intptr_t id : {10, 20, 20, 30})
        list->AddItem(kNoItem, std::to_string(id).c_str(), id, 0);
    list->m_rcScreen = {0, 0, 100, 32};
    list->SelectByID(20);
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_EQ(list->m_Selection.pNode, list->m_pItems->m_pHead->m_pNext);
    // An ID that no item has leaves the selection where it was.
    list->SelectByID(99);
    EXPECT_EQ(list->m_Selection.pNode, list->m_pItems->m_pHead->m_pNext) << "kept";
    list->SelectByID(30);
    EXPECT_EQ(list->GetSelectedItem()->m_nID, 30);
    EXPECT_EQ(list->m_nTopIndex, 0) << "no scrolling to it";
    // Selecting by ID sends the parent no notification.
    EXPECT_TRUE(parent.notifications.empty());

    // After Clear no item matches any ID, so nothing is selected.
    list->Clear();
    list->SelectByID(0);
    EXPECT_EQ(list->GetSelectedItem(), nullptr);
}

TEST_F(ListBoxLevelChooseTest, AnEmptyListDrawsOnlyTheBox) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        Scale(width, height);
        m_drawing.device.m_Calls.clear();
        // Draw answers 1 even when there are no rows to draw.
        EXPECT_EQ(m_list.Draw(Game()), 1);
        EXPECT_EQ(Calls(), BoxCalls(m_list.m_rcBase, Game()->m_fGuiScaleX, Game()->m_fGuiScaleY));
    }
}

TEST_F(ListBoxLevelChooseTest, DrawsTheBoxThenEachWholeRowWithTheSelectedRowsBar) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        Scale(width, height);
        m_list.Clear();
        Fill(3);
        m_list.SelectByID(101);
        m_drawing.device.m_Calls.clear();
        EXPECT_EQ(m_list.Draw(Game()), 1);

        const float sx = Game()->m_fGuiScaleX;
        const float sy = Game()->m_fGuiScaleY;
        std::vector<std::string> expected = BoxCalls(m_list.m_rcBase, sx, sy);
        // Screen edges are truncated to int: a scale of 0.78125 would put the left edge, 78.125,
        // at 78.
        const int left = static_cast<int>(100 * sx);
        const int right = static_cast<int>(400 * sx);
        const int top = static_cast<int>(200 * sy);
        const int row = m_list.m_nRowHeight;
        for (int i = 0; i < 3; ++i) {
            // Rows stack down from the list's top, one row height each. The second row is selected
            // because SelectByID(101) picked item1.
            const RECT rect = {left, top + i * row, right, top + (i + 1) * row};
            Append(&expected, RowCalls(("item" + std::to_string(i)).c_str(), rect, i == 1, sx, sy));
        }
        EXPECT_EQ(Calls(), expected);
    }
}

TEST_F(ListBoxLevelChooseTest, WithoutAnApplicationOrItsDeviceDrawsNothingAndAnswersZero) {
    Fill(2);
    const RECT row = {0, 0, 100, 16};
    // With a null application, or one without a render device, both Draw and DrawItem answer 0.
    EXPECT_EQ(m_list.Draw(nullptr), 0);
    EXPECT_EQ(m_list.DrawItem(nullptr, m_list.m_pItems->m_pHead->m_data, row, 1), 0);
    Game()->m_pRenderDevice = nullptr;
    EXPECT_EQ(m_list.Draw(Game()), 0);
    EXPECT_EQ(m_list.DrawItem(Game(), m_list.m_pItems->m_pHead->m_data, row, 1), 0);
    // The device pointer is restored, and nothing may have been recorded while it was missing.
    Game()->m_pRenderDevice = &m_drawing.device;
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

// A script may place the list anywhere: its rows' edges then lie at the ends of int's range,
// and the selected row's bar is as wide as the row without overflowing on the way.
TEST_F(ListBoxLevelChooseTest, ASelectedRowAtTheEndsOfIntsRangeDrawsItsBar) {
    Fill(1);
    const RECT row = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN + 16};
    EXPECT_EQ(m_list.DrawItem(Game(), m_list.m_pItems->m_pHead->m_data, row, 1), 1);
    // The expected width is computed in float because INT32_MAX - INT32_MIN overflows int; as
    // floats, 2147483648 + 2147483648 gives 4294967296.
    const std::string bar = QuadLine(static_cast<float>(INT32_MIN), static_cast<float>(INT32_MIN),
                                     static_cast<float>(INT32_MAX) - static_cast<float>(INT32_MIN), 16, kBar, 0, 0, 1, 1);
    EXPECT_NE(std::find(m_drawing.device.m_Calls.begin(), m_drawing.device.m_Calls.end(), bar),
              m_drawing.device.m_Calls.end());
}

TEST_F(ListBoxLevelChooseTest, WithoutTheMenuFontTheRowsShowOnlyTheBar) {
    // Without the menu font, no text is drawn, but exactly one bar is still drawn for the one
    // selected row.
    Game()->m_pMenuFont = nullptr;
    Fill(2);
    m_list.SelectFirst();
    EXPECT_EQ(m_list.Draw(Game()), 1);
    int texts = 0;
    int bars = 0;
    for (const std::string& call : m_drawing.device.m_Calls) {
        texts += call.rfind("DrawText2D ", 0) == 0 ? 1 : 0;
        bars += call.find("0xff679aba") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(bars, 1);
}

}  // namespace

}  // namespace list_box_level_choose_test
