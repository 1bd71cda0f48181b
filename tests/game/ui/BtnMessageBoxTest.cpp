// The dialogs' push button: what each event tells the parent and where it leaves the focus,
// and its drawing on the recording device, normal, focused and pressed, with its caption from
// the string table.
#include "game/ui/BtnMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/WidgetResources.h"
#include "tests/support/SkinnedWidgetTest.h"

namespace btn_message_box_test {

namespace {

// The IDs of three stacked buttons; the one tested is the middle one, kButtonID.
constexpr int kFirstID = 1;
constexpr int kButtonID = 2;
constexpr int kLastID = 3;
constexpr int kLeftButton = 0;
// Key codes that the event table feeds to the button.
constexpr int kEnter = 28;
constexpr int kTab = 15;
constexpr int kUp = 200;
constexpr int kDown = 208;
constexpr int kLeftArrow = 203;
// Codes the parent receives: kClickCode for a left release and kEnterCode for ENTER.
constexpr int kClickCode = 4;
constexpr int kEnterCode = 0;
constexpr uint32_t kTextColour = 0xFFD1ECE2;
constexpr uint32_t kGlowColour = 0xFF606060;

using Notifications = std::vector<std::pair<int, int>>;

// One row of the event table; focusBefore and focusAfter are button IDs, mapped to m_buttons[id -
// 1].
struct EventCase {
    const char* name;
    int type;
    int param;
    int focusBefore;
    Notifications told;
    int focusAfter;

    // Names each parameterised case after its row in the test output.
    friend void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }
};

// The button between two others; TAB, DOWN and UP walk the parent's focus from it.
const EventCase kEvents[] = {
    {"left release", CInputDevice::kButtonUp, kLeftButton, kButtonID, {{kButtonID, kClickCode}}, kButtonID},
    {"left press", CInputDevice::kButtonDown, kLeftButton, kButtonID, {}, kButtonID},
    {"ENTER", CInputDevice::kKeyDown, kEnter, kButtonID, {{kButtonID, kEnterCode}}, kButtonID},
    {"TAB", CInputDevice::kKeyDown, kTab, kButtonID, {}, kLastID},
    {"DOWN", CInputDevice::kKeyDown, kDown, kButtonID, {}, kLastID},
    {"UP", CInputDevice::kKeyDown, kUp, kButtonID, {}, kFirstID},
    {"TAB released", CInputDevice::kKeyUp, kTab, kButtonID, {}, kButtonID},
    {"LEFT", CInputDevice::kKeyDown, kLeftArrow, kButtonID, {}, kButtonID},
    {"movement across", CInputDevice::kMoveX, 4, kFirstID, {}, kButtonID},
    {"movement down", CInputDevice::kMoveY, -2, kFirstID, {}, kButtonID},
    {"a press elsewhere's release", CInputDevice::kButtonUp, 1, kFirstID, {}, kFirstID},
};

class BtnMessageBoxTest : public SkinnedWidgetTest {
protected:
    void SetUp() override {
        SkinnedWidgetTest::SetUp();
        for (int id : {kFirstID, kButtonID, kLastID}) {
            // The tops are 100 + 40 * id, that is 140, 180 and 220, each button 150 by 32 from x
            // 300; the middle one at 180 is the rectangle Expected draws.
            const float top = 100.0f + 40.0f * static_cast<float>(id);
            auto* button = Add(new CBtnMessageBox, id, {300.0f, top, 450.0f, top + 32.0f});
            m_buttons.push_back(button);
        }
        m_button = m_buttons[1];
        // "button_ok" is found in the game's string table and drawn as "OK".
        m_button->SetName(CDynString("button_ok", 0));
        Game()->AddString("button_ok", "OK");
    }

    // Every call of the button's drawing: the middle and the ends, normal or pressed, the
    // caption, the glow when focused; without the pieces drawn with `missing`.
    std::vector<std::string> Expected(bool pressed, bool focused, float scaleX = 1.0f, float scaleY = 1.0f,
                                      const char* missing = nullptr) {
        ExpectedWidgetCalls expected(scaleX, scaleY);
        const float left = 300.0f;
        const float top = 180.0f;
        // Worked for the middle button: the middle strip runs from 316 and is 150 - 32 = 118 wide,
        // and the ends sit at 300 and 300 + 150 - 16 = 434.
        const float w = 150.0f;
        expected.AlphaBlend();
        expected.Quad(pressed ? kButtonPressedMiddleName : kButtonMiddleName, left + 16, top, w - 32, 32,
                      pressed ? -0.09375f : 0.0f, 0, (w - 20) / 32, 1);
        const char* ends = pressed ? kButtonPressedEndsName : kButtonEndsName;
        expected.Quad(ends, left, top, 16, 32, 0, 0, 0.5f, 1);
        expected.Quad(ends, left + w - 16, top, 16, 32, 0.5f, 0, 1, 1);
        const float centred = left + (w - TextWidth("OK", 0.6f)) / 2;
        // When pressed the caption sits at the centre, 3 below the top; when not pressed it is 2
        // left of centre and 1 below, so pressing moves it 2 right and 2 down.
        expected.Text(kMenuFontTextureName, "OK", kTextColour, pressed ? centred : centred - 2, top + (pressed ? 3 : 1),
                      0.6f, 0.6f);
        if (focused) {
            expected.Blend(kBlendOne, kBlendOne);
            // The glow reaches 16 past each side: it starts at 284 and 164 and is 182 wide and 64
            // high.
            expected.Quad(kFocusGlowName, left - 16, top - 16, w + 32, 64, 0, 0, 1, 1, kGlowColour);
            expected.BlendFactors(kBlendSourceAlpha, kBlendInverseSourceAlpha);
        }
        expected.Texture("none");
        expected.BlendOff();
        if (missing)
            expected.LeaveOut(missing);
        return expected.calls;
    }

    std::vector<CBtnMessageBox*> m_buttons;
    CBtnMessageBox* m_button = nullptr;
};

class BtnMessageBoxEventTest : public BtnMessageBoxTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(BtnMessageBoxEventTest, TellsTheParentAndMovesTheFocusAsTheTableSays) {
    const EventCase& c = GetParam();
    // The event always goes to the middle button and only the focus before it changes by row, so
    // the movement rows show the focus moving onto the button from the first one.
    g_pFocusWindow = m_buttons[static_cast<size_t>(c.focusBefore - 1)];
    Deliver(m_button, c.type, c.param);
    EXPECT_EQ(m_parent.notifications, c.told);
    EXPECT_EQ(g_pFocusWindow, m_buttons[static_cast<size_t>(c.focusAfter - 1)]);
}

INSTANTIATE_TEST_SUITE_P(Events, BtnMessageBoxEventTest, ::testing::ValuesIn(kEvents));

TEST_F(BtnMessageBoxTest, StartsFocusableWithItsCaptionAtSixTenths) {
    const CBtnMessageBox button;
    // The flags hold exactly kFocusable and nothing more.
    EXPECT_EQ(button.m_nFlags, static_cast<uint32_t>(CWnd::kFocusable));
    EXPECT_FLOAT_EQ(button.m_fTextScaleX, 0.6f);
    EXPECT_FLOAT_EQ(button.m_fTextScaleY, 0.6f);
}

TEST_F(BtnMessageBoxTest, DrawsNormalWithoutGlowWhenNotFocused) {
    g_pFocusWindow = m_buttons[0];
    EXPECT_EQ(m_button->Draw(Game()), 1);
    EXPECT_EQ(Calls(), Expected(false, false));
}

TEST_F(BtnMessageBoxTest, DrawsTheGlowWhenFocused) {
    g_pFocusWindow = m_button;
    EXPECT_EQ(m_button->Draw(Game()), 1);
    EXPECT_EQ(Calls(), Expected(false, true));
}

TEST_F(BtnMessageBoxTest, IsPressedOnlyFocusedWithTheLeftButtonDownOverIt) {
    struct Case {
        const char* name;
        bool focused;
        bool held;
        POINT pointer;
        bool pressed;
    };
    // Pressed needs the focus, the left button held and the pointer inside; the corner (450, 212),
    // which is 300 + 150 and 180 + 32, still counts, and 451 does not.
    const Case cases[] = {
        {"all three", true, true, {375, 196}, true},
        {"on its bottom right corner", true, true, {450, 212}, true},
        {"not focused", false, true, {375, 196}, false},
        {"the button up", true, false, {375, 196}, false},
        {"the pointer beside it", true, true, {451, 196}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCalls();
        g_pFocusWindow = c.focused ? m_button : m_buttons[0];
        m_input->leftHeld = c.held;
        m_input->pointer = c.pointer;
        m_button->Draw(Game());
        EXPECT_EQ(Calls(), Expected(c.pressed, c.focused));
    }
}

TEST_F(BtnMessageBoxTest, ScalesEveryPlaceAt800By600) {
    Game()->SetScreenSize(800, 600);
    g_pFocusWindow = m_button;
    m_button->Draw(Game());
    // The factors are 800/1024 and 600/768, both 0.78125, and Expected scales its calls by them.
    EXPECT_EQ(Calls(), Expected(false, true, 800.0f / 1024.0f, 600.0f / 768.0f));
}

TEST_F(BtnMessageBoxTest, ANameTheTableLacksIsItsOwnCaption) {
    // A name the string table does not hold is drawn as it stands, spaces included.
    m_button->SetName(CDynString("Apply now", 0));
    m_button->Draw(Game());
    const std::vector<std::string> calls = Calls();
    const auto text = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& call) { return call.rfind("DrawText2D ", 0) == 0; });
    ASSERT_NE(text, calls.end());
    EXPECT_EQ(text->rfind("DrawText2D Apply now 0x", 0), 0u) << *text;
}

TEST_F(BtnMessageBoxTest, WithoutTheGlowOrTheMenuFontTheRestIsDrawn) {
    g_pFocusWindow = m_button;
    // The glow is the game's graphic.
    CGfxHandler* gameGraphics = Game()->m_pGameGfx;
    // With the game's graphics gone only the glow is missing and Draw still answers 1; the
    // graphics are put back before the calls are compared.
    Game()->m_pGameGfx = nullptr;
    ForgetWidgetResources();
    EXPECT_EQ(m_button->Draw(Game()), 1);
    Game()->m_pGameGfx = gameGraphics;
    EXPECT_EQ(Calls(), Expected(false, true, 1.0f, 1.0f, kFocusGlowName));

    ClearCalls();
    // Built while the menu font is still set, because Expected measures "OK" with TextWidth.
    const std::vector<std::string> withoutCaption = Expected(false, true, 1.0f, 1.0f, kMenuFontTextureName);
    Game()->m_pMenuFont = nullptr;
    ForgetWidgetResources();
    // Without the menu font the caption is left out and Draw answers 0, but the rest is still
    // drawn.
    EXPECT_EQ(m_button->Draw(Game()), 0);
    EXPECT_EQ(Calls(), withoutCaption);
}

TEST_F(BtnMessageBoxTest, WithoutAnApplicationOrItsDeviceDrawsNothingAndAnswersZero) {
    // A null application and an application with no render device both answer 0; the device is put
    // back, and then the test checks that it recorded no call.
    EXPECT_EQ(m_button->Draw(nullptr), 0);
    Game()->m_pRenderDevice = nullptr;
    EXPECT_EQ(m_button->Draw(Game()), 0);
    Game()->m_pRenderDevice = &m_drawing.device;
    EXPECT_TRUE(m_drawing.device.m_Calls.empty());
}

}  // namespace

}  // namespace btn_message_box_test
