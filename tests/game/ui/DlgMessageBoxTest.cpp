// The message box's layout, answers and drawing with the default data set's menu font on the
// recording device: the box centred on the reference screen, as tall as its wrapped text needs,
// its buttons in the order Yes, No, OK, Cancel under the text; a button's click or ENTER closes
// the box before the parent hears the answer; the text drawn between the skin and the buttons.
#include "game/ui/DlgMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/gui/AnswerFlags.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/ui/BtnMessageBox.h"
#include "game/ui/TextBlock.h"
#include "tests/support/GuiTestGame.h"
#include "tests/support/SkinnedWidgetTest.h"
#include "tests/support/WidgetDrawing.h"

namespace dlg_message_box_test {

namespace {

// Short enough to stay on one line; the later tests expect it back as "Save the lab? " with a
// trailing space.
constexpr const char* kOneLine = "Save the lab?";
// The height the box adds to its text lines: a one-line or empty text makes the box Line() + 110
// tall.
constexpr float kBoxFrame = 110.0f;

// Records each answer with what it found when it heard it: the modal count, the focus and
// whether the box was still its child.
class AnswerWatchingParent : public CWnd {
public:
    // A snapshot of the globals at the moment the parent hears an answer.
    struct Heard {
        int id;
        uint32_t code;
        uint32_t modalCount;
        CWnd* focus;
        bool boxStillThere;
    };

    // The child lookup uses the reported ID, so boxStillThere is false when the box was removed
    // from the parent before the parent was notified.
    void OnNotify(int childId, int code) override {
        heard.push_back({childId, static_cast<uint32_t>(code), g_nModalCount, g_pFocusWindow,
                         GetChildByID(childId) != nullptr});
    }

    std::vector<Heard> heard;
};

// leftFromCentre is the button's left edge relative to x 512; buttons are 120 wide with gaps of
// 20, so one button at -60 spans 452 to 572, two span -130 to 130, and three span -200 to 200.
struct ButtonRow {
    const char* name;
    int id;
    float leftFromCentre;
};

struct LayoutCase {
    const char* name;
    uint32_t flags;
    std::vector<ButtonRow> buttons;
};

// Button IDs equal the answer flags (Yes 2, No 4, OK 8, Cancel 16) and the buttons come in the
// order Yes, No, OK, Cancel. With all four flags only three buttons appear, with no Cancel. Extra
// bits stay in m_nAnswerFlags but add no button.
const LayoutCase kLayouts[] = {
    {"OK alone, centred", kAnswerOK, {{"OK", 8, -60}}},
    {"Cancel alone, centred", kAnswerCancel, {{"Cancel", 16, -60}}},
    {"Yes and No", kAnswerYes | kAnswerNo, {{"Yes", 2, -130}, {"No", 4, 10}}},
    {"OK and Cancel", kAnswerOK | kAnswerCancel, {{"OK", 8, -130}, {"Cancel", 16, 10}}},
    {"Yes, No and Cancel", kAnswerYes | kAnswerNo | kAnswerCancel,
     {{"Yes", 2, -200}, {"No", 4, -60}, {"Cancel", 16, 80}}},
    {"all four make no Cancel", kAnswerAll, {{"Yes", 2, -200}, {"No", 4, -60}, {"OK", 8, 80}}},
    {"bits beside the answers are kept but make nothing", kAnswerOK | 0x101, {{"OK", 8, -60}}},
};

class DlgMessageBoxTest : public ::testing::Test {
protected:
    // The parent spans the reference screen and holds the focus, so later tests can check that the
    // box hands the focus back to it.
    void SetUp() override {
        ResetWindowGlobals();
        std::string error;
        ASSERT_TRUE(m_drawing.Start(BRENLOW_DATA_DIR, &error)) << error;
        m_parent.m_rcBase = {0.0f, 0.0f, CDrawingGame::kReferenceWidth, CDrawingGame::kReferenceHeight};
        m_parent.SetGameRecursive(Game());
        m_parent.Show();
        m_parent.m_nLastChildID = 10;
        g_pFocusWindow = &m_parent;
    }
    void TearDown() override {
        // Removes any boxes the test left attached before the globals are reset.
        m_parent.DeleteChildren();
        ResetWindowGlobals();
    }

    CDrawingGame* Game() const { return m_drawing.game.get(); }
    float TextWidth(const char* text) {
        // Measures at scale 0.5 with no spacing, the scale at which the box draws its text.
        return m_drawing.device.GetTextWidth(text, static_cast<int>(std::string(text).size()), Font(), 0.5f, 0.0f);
    }
    CFont* Font() const { return Game()->m_pMenuFont->GetFont(); }
    // A line of the box's text: 1.2 times half the font's height.
    float Line() const { return 1.2f * Font()->m_fSize / 2; }

    // A box run for the parent with these flags and text, shown as the application shows it.
    CDlgMessageBox* Open(uint32_t flags, const char* text = kOneLine) {
        // Run returns 1 when the box was set up; on any other result the box is deleted and null
        // is returned. Show and FocusFirst then follow, as in the application.
        auto* box = new CDlgMessageBox;
        if (box->Run(text, "caption_key", &m_parent, flags, Game()) != 1) {
            delete box;
            return nullptr;
        }
        box->Show();
        box->FocusFirst();
        return box;
    }

    // A text of words whose width at the box's scale is 1000 pixels exactly: words while 100
    // pixels are left, then a last word of letters that fills the rest, found among every sum
    // of letters' widths (whole half pixels at the scale), when the font has one.
    std::string ThousandPixelText() {
        std::string text;
        // Adds words while one more "word " keeps the text at or under 900 pixels.
        while (TextWidth((text + "word ").c_str()) <= 900.0f)
            text += "word ";
        // The remaining width in half pixels, truncated: for a text 887.5 wide this gives 2 ×
        // 112.5 = 225.
        const int rest = static_cast<int>(2 * (1000.0f - TextWidth(text.c_str())));
        std::vector<std::string> made(static_cast<size_t>(rest) + 1);
        std::vector<bool> reached(static_cast<size_t>(rest) + 1, false);
        reached[0] = true;
        // A reachability pass over sums of letter widths in half pixels; made keeps the first
        // letter string found for each reached sum. Letters with a width that is not a whole
        // number of half pixels are skipped.
        for (int sum = 0; sum < rest; ++sum) {
            if (!reached[static_cast<size_t>(sum)])
                continue;
            for (char c = 'a'; c <= 'z'; ++c) {
                const float width = TextWidth(std::string(1, c).c_str());
                const int next = sum + static_cast<int>(2 * width);
                if (2 * width != static_cast<float>(static_cast<int>(2 * width)) || width <= 0 || next > rest ||
                    reached[static_cast<size_t>(next)])
                    continue;
                reached[static_cast<size_t>(next)] = true;
                made[static_cast<size_t>(next)] = made[static_cast<size_t>(sum)] + c;
            }
        }
        text += made[static_cast<size_t>(rest)];
        // An unreachable rest leaves made[rest] empty, and the measured width then misses 1000, so
        // the function returns an empty string; the final measurement also checks that the letter
        // widths add up.
        return TextWidth(text.c_str()) == 1000.0f ? text : "";
    }

    CRecordedDrawing m_drawing;
    AnswerWatchingParent m_parent;
};

TEST_F(DlgMessageBoxTest, IsCentredOnTheReferenceScreenWithItsButtonsUnderTheTextAtBothSizes) {
    // At both screen sizes the base rectangle stays in reference coordinates: 460 wide and centred
    // on 512, 384. Only the screen rectangle scales, by the GUI scale.
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        Game()->SetScreenSize(width, height);
        const float sx = Game()->m_fGuiScaleX;
        const float sy = Game()->m_fGuiScaleY;
        for (const LayoutCase& c : kLayouts) {
            SCOPED_TRACE(std::to_string(width) + ": " + c.name);
            CDlgMessageBox* box = Open(c.flags);
            ASSERT_NE(box, nullptr);
            const float boxHeight = Line() + kBoxFrame;
            const CWndRect expected = {512 - 230, 384 - boxHeight / 2, 512 + 230, 384 + boxHeight / 2};
            EXPECT_FLOAT_EQ(box->m_rcBase.left, expected.left);
            EXPECT_FLOAT_EQ(box->m_rcBase.top, expected.top);
            EXPECT_FLOAT_EQ(box->m_rcBase.right, expected.right);
            EXPECT_FLOAT_EQ(box->m_rcBase.bottom, expected.bottom);
            EXPECT_FLOAT_EQ(box->m_rcScreen.left, expected.left * sx) << "scaled once laid out";
            EXPECT_FLOAT_EQ(box->m_rcScreen.bottom, expected.bottom * sy);
            EXPECT_EQ(box->m_nAnswerFlags, c.flags);

            // The box's only children are its buttons. Each button sits 60 above the box's bottom,
            // is 30 tall, and draws its text at scale 0.6.
            ASSERT_EQ(box->m_pChildren->m_nCount, static_cast<int>(c.buttons.size()));
            int index = 0;
            for (auto* node = box->m_pChildren->m_pHead; node; node = node->m_pNext, ++index) {
                const ButtonRow& row = c.buttons[static_cast<size_t>(index)];
                SCOPED_TRACE(row.name);
                auto* button = dynamic_cast<CBtnMessageBox*>(static_cast<CWnd*>(node->m_data));
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->m_nID, row.id);
                EXPECT_STREQ(button->m_sName.GetText(), row.name);
                EXPECT_FLOAT_EQ(button->m_fTextScaleX, 0.6f);
                const float left = 512 + row.leftFromCentre;
                const float top = expected.bottom - 60;
                EXPECT_FLOAT_EQ(button->m_rcBase.left, left);
                EXPECT_FLOAT_EQ(button->m_rcBase.right, left + 120);
                EXPECT_FLOAT_EQ(button->m_rcBase.top, top);
                EXPECT_FLOAT_EQ(button->m_rcBase.bottom, top + 30);
                EXPECT_FLOAT_EQ(button->m_rcScreen.left, left * sx);
                EXPECT_FLOAT_EQ(button->m_rcScreen.top, top * sy);
                EXPECT_EQ(button->m_pGame, Game());
            }
            EXPECT_EQ(g_pFocusWindow, box->m_pChildren->m_pHead->m_data) << "the first button takes the focus";
            // Each box is destroyed, so the next Open starts with a parent that has no box.
            box->Destroy();
        }
    }
}

TEST_F(DlgMessageBoxTest, AThousandPixelTextMakesTheBoxTwoAndAHalfLinesTaller) {
    const std::string text = ThousandPixelText();
    ASSERT_FALSE(text.empty()) << "no words of the menu font add up to 1000 pixels";
    CDlgMessageBox* shortBox = Open(kAnswerOK);
    ASSERT_NE(shortBox, nullptr);
    const float shortHeight = shortBox->m_rcBase.bottom - shortBox->m_rcBase.top;
    shortBox->Destroy();
    CDlgMessageBox* longBox = Open(kAnswerOK, text.c_str());
    ASSERT_NE(longBox, nullptr);
    const float longHeight = longBox->m_rcBase.bottom - longBox->m_rcBase.top;
    // The long box is 2.5 lines taller than the one-line box, and the text block's maximum height
    // of 3.5 lines equals that one line plus the 2.5.
    EXPECT_FLOAT_EQ(longHeight - shortHeight, 2.5f * Line());
    EXPECT_FLOAT_EQ(longBox->m_rcBase.top + longHeight / 2, 384.0f) << "still centred";
    // The text block wraps at 400 pixels into the lines the box has room for.
    EXPECT_GE(longBox->m_pTextBlock->m_pLines->m_nCount, 3);
    EXPECT_FLOAT_EQ(longBox->m_pTextBlock->m_fMaxWidth, 400.0f);
    EXPECT_FLOAT_EQ(longBox->m_pTextBlock->m_fMaxHeight, 3.5f * Line());
    for (auto* node = longBox->m_pTextBlock->m_pLines->m_pHead; node; node = node->m_pNext)
        EXPECT_LE(static_cast<CTextLine*>(node->m_data)->m_fWidth, 400.0f);
}

TEST_F(DlgMessageBoxTest, ATextOfUpTo400PixelsIsOneLineAndAnEmptyTextStillMakesABox) {
    // An empty text gives no lines but still gets the minimum one-line height.
    CDlgMessageBox* box = Open(kAnswerOK, "");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->m_rcBase.bottom - box->m_rcBase.top, Line() + kBoxFrame);
    EXPECT_EQ(box->m_pTextBlock->m_pLines->m_nCount, 0) << "no words, no lines";
    box->Destroy();
    box = Open(kAnswerOK);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_pTextBlock->m_pLines->m_nCount, 1);
    EXPECT_STREQ(static_cast<CTextLine*>(box->m_pTextBlock->m_pLines->m_pHead->m_data)->m_sText.GetText(),
                 "Save the lab? ");
}

TEST_F(DlgMessageBoxTest, AButtonsClickOrENTERClosesTheBoxBeforeTheParentHearsTheMarkedFlag) {
    // A release of the left button counts as a click, and ENTER counts as a key press.
    const std::pair<const char*, CInputEvent> presses[] = {
        {"click", {CInputDevice::kButtonUp, kLeftButton}},
        {"ENTER", {CInputDevice::kKeyDown, kKeyEnter}},
    };
    for (const auto& [how, event] : presses) {
        for (uint32_t flag : {kAnswerYes, kAnswerNo, kAnswerCancel}) {
            SCOPED_TRACE(std::string(how) + " " + std::to_string(flag));
            m_parent.heard.clear();
            CDlgMessageBox* box = Open(kAnswerYes | kAnswerNo | kAnswerCancel);
            ASSERT_NE(box, nullptr);
            // The ID is read before the press, because the box is removed during it.
            const int id = box->m_nID;
            EXPECT_EQ(g_nModalCount, 1u);
            CWnd* button = box->GetChildByID(static_cast<int>(flag));
            ASSERT_NE(button, nullptr);
            CInputEvent pressed = event;
            if (pressed.m_nType == CInputDevice::kKeyDown)
                button->OnKey(&pressed);
            else
                button->OnMouse(&pressed);
            ASSERT_EQ(m_parent.heard.size(), 1u);
            const AnswerWatchingParent::Heard& heard = m_parent.heard[0];
            EXPECT_EQ(heard.id, id);
            // The answer is the flag with the high bit set, for example Cancel 16 gives
            // 0x80000010. It is heard only after the modal count drops to 0, the focus returns to
            // the parent and the box is detached.
            EXPECT_EQ(heard.code, flag | 0x80000000u);
            EXPECT_LT(static_cast<int>(heard.code), 0) << "negative as a signed code";
            EXPECT_EQ(heard.modalCount, 0u);
            EXPECT_EQ(heard.focus, &m_parent) << "the focus the box took is back";
            EXPECT_FALSE(heard.boxStillThere);
            EXPECT_EQ(m_parent.GetChildByID(id), nullptr);
        }
    }
}

TEST_F(DlgMessageBoxTest, OtherChildIDsAndABoxWithoutItsApplicationAreIgnored) {
    CDlgMessageBox* box = Open(kAnswerOK);
    ASSERT_NE(box, nullptr);
    const int id = box->m_nID;
    // The child IDs include 0x80000008, OK's flag with the high bit set; none of them reaches the
    // parent, and the box stays attached.
    for (int child : {0, 1, 3, 6, 10, 32, 100, -2, static_cast<int>(0x80000008u)})
        box->OnNotify(child, kNotifyClick);
    EXPECT_TRUE(m_parent.heard.empty());
    EXPECT_EQ(m_parent.GetChildByID(id), box);
    // Without its application the box ignores even OK's own click.
    box->m_pGame = nullptr;
    box->OnNotify(kAnswerOK, kNotifyClick);
    EXPECT_TRUE(m_parent.heard.empty());
    EXPECT_EQ(m_parent.GetChildByID(id), box);
}

TEST_F(DlgMessageBoxTest, ARefusedRunMakesNoButtonsAndLeavesTheParentAlone) {
    // The box lives on the stack because the refused Run never attaches it; 0x100 has no answer
    // bit, so Run returns 0 and adds no buttons.
    CDlgMessageBox box;
    EXPECT_EQ(box.Run(kOneLine, "caption", &m_parent, 0x100, Game()), 0) << "no answer among the bits";
    EXPECT_EQ(box.m_pChildren->m_nCount, 0);
    EXPECT_EQ(m_parent.m_pChildren->m_nCount, 0);
}

TEST_F(DlgMessageBoxTest, DrawsTheSkinThenTheTextDarkeningTheWoodThenTheButtonsOnTop) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        Game()->SetScreenSize(width, height);
        const float sx = Game()->m_fGuiScaleX;
        const float sy = Game()->m_fGuiScaleY;
        CDlgMessageBox* box = Open(kAnswerYes | kAnswerNo);
        ASSERT_NE(box, nullptr);
        // The recordings are cleared after Open, so only what Draw does is counted.
        m_drawing.device.m_Calls.clear();
        m_drawing.device.m_Texts.clear();
        EXPECT_EQ(box->Draw(Game()), 1);
        const std::vector<std::string> calls = m_drawing.Calls();
        // The text once, transformed to the box's corner inset by 30, in the interface's text colour.
        ASSERT_EQ(m_drawing.device.m_Texts.size(), 6u) << "the caption, two button captions each drawn twice, the text";
        const CDrawnText* text = nullptr;
        for (const CDrawnText& drawn : m_drawing.device.m_Texts)
            if (drawn.transformed)
                text = &drawn;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "Save the lab? ");
        EXPECT_EQ(text->colour, 0xFFD1ECE2u);
        EXPECT_FLOAT_EQ(text->scaleX, 0.5f * sx);
        EXPECT_FLOAT_EQ(text->scaleY, 0.5f * sy);
        EXPECT_NEAR(text->matrix.m_f[12], (box->m_rcBase.left + 30) * sx, 1e-3);
        EXPECT_NEAR(text->matrix.m_f[13], (box->m_rcBase.top + 30) * sy, 1e-3);
        // The text's blending, between the skin's drawing and the buttons' second drawing.
        const std::vector<std::string> darkening = {
            "SetRenderState " + std::to_string(kRenderAlphaBlendEnable) + " 1",
            "SetRenderState " + std::to_string(kRenderSourceBlend) + " " + std::to_string(kBlendZero),
            "SetRenderState " + std::to_string(kRenderDestinationBlend) + " " +
                std::to_string(kBlendInverseSourceColor),
            "SetTexture 0 FONT_MENU_TEXTURE",
        };
        // Finds the first run of these four state calls; the transformed text must come right
        // after it, and after that the texture is cleared and blending is switched off.
        const auto at = std::search(calls.begin(), calls.end(), darkening.begin(), darkening.end());
        ASSERT_NE(at, calls.end());
        const auto transformed = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("DrawTextTransformed", 0) == 0;
        });
        ASSERT_NE(transformed, calls.end());
        EXPECT_EQ(transformed - at, 4) << "the text right after its states";
        EXPECT_EQ(*(transformed + 1), "SetTexture 0 none");
        EXPECT_EQ(*(transformed + 2), "SetRenderState " + std::to_string(kRenderAlphaBlendEnable) + " 0");
        box->Destroy();
    }
}

// Without the application or its device the box draws nothing and returns 0.
TEST_F(DlgMessageBoxTest, WithoutAnApplicationOrItsDeviceDrawsNothingAndAnswersZero) {
    CDlgMessageBox* box = Open(kAnswerOK);
    ASSERT_NE(box, nullptr);
    ExpectNothingDrawnWithoutDevice(box, m_drawing);
}

}  // namespace

}  // namespace dlg_message_box_test
