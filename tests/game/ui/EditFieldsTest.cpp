// The game's edit fields: the family's keys, characters, TAB and hover as one table; the
// input box's field keeping its bound string equal to its text; and the skinned drawing on the
// recording device, with the caret after the text only while focused and blinking with the
// test clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "game/app/GraphicsNames.h"
#include "game/ui/BtnMessageBox.h"
#include "game/ui/EditBound.h"
#include "game/ui/EditSkinWood.h"
#include "tests/support/SkinnedWidgetTest.h"
#include "winapi/base/TimerTestHooks.h"

namespace edit_fields_test {

namespace {

// The IDs of the button above the field, the field, and the button below it. FocusOf maps EFocus
// values to those windows.
constexpr int kAboveID = 40;
constexpr int kFieldID = 41;
constexpr int kBelowID = 42;
// A 216 x 25 rectangle. Expected derives its caps at 500 and 700 and its 184 px middle from it.
constexpr CWndRect kFieldRect = {500.0f, 100.0f, 716.0f, 125.0f};
// This point lies inside kFieldRect on both axes.
constexpr POINT kOverField = {600, 110};
// Both the text and the caret are drawn in this colour.
constexpr uint32_t kTextColour = 0xFFD1ECE2;

using Notifications = std::vector<std::pair<int, int>>;

enum class EClass { kSkinWood, kNumber, kString, kBound };
enum class EFocus { kField, kAbove, kBelow };

// The name is used only in SCOPED_TRACE. The final return is reached only by a value outside the
// enum.
const char* ClassName(EClass c) {
    switch (c) {
    case EClass::kSkinWood:
        return "CEditSkinWood";
    case EClass::kNumber:
        return "CEditNumber";
    case EClass::kString:
        return "CEditString";
    case EClass::kBound:
        return "CEditBound";
    }
    return "";
}

// Every class in the family converts to CEditSkinWood*. The caller hands the new object to the
// parent through Add.
CEditSkinWood* Make(EClass c) {
    switch (c) {
    case EClass::kSkinWood:
        return new CEditSkinWood;
    case EClass::kNumber:
        return new CEditNumber;
    case EClass::kString:
        return new CEditString;
    case EClass::kBound:
        return new CEditBound;
    }
    return nullptr;
}

// The per-class rows are appended in this order.
constexpr EClass kFamily[] = {EClass::kSkinWood, EClass::kNumber, EClass::kString, EClass::kBound};

// One event for a field of the class holding the text; keys start with the field focused,
// mouse events with the button above it focused and the pointer over the field.
struct FieldCase {
    // after is the expected text after the event. notified lists the parent's (child ID, code)
    // pairs. focus is where the focus must end up.
    const char* name;
    EClass cls;
    const char* text;
    int type;
    int param;
    const char* after;
    Notifications notified;
    EFocus focus;
};

constexpr int kChar = CInputDevice::kCharacter;
constexpr int kPress = CInputDevice::kKeyDown;
constexpr int kRelease = CInputDevice::kKeyUp;

// These limits reject extra characters with kNotifyEditFull: 4 digits, 32 name characters, 16 for
// the plain skin, 8 for the bound field. The name field accepts the six umlauts but refuses 0xDF,
// '.' and '-'.
std::vector<FieldCase> FamilyCases() {
    std::vector<FieldCase> cases = {
        {"a fifth digit into a full number field", EClass::kNumber, "1234", kChar, '5', "1234",
         {{kFieldID, kNotifyEditFull}}, EFocus::kField},
        {"a letter into a number field", EClass::kNumber, "", kChar, 'a', "", {}, EFocus::kField},
        {"a digit into a number field", EClass::kNumber, "12", kChar, '3', "123", {}, EFocus::kField},
        {"a space into a number field", EClass::kNumber, "12", kChar, ' ', "12", {}, EFocus::kField},
        {"an umlaut into a name field", EClass::kString, "", kChar, 0xC4, "\xC4", {}, EFocus::kField},
        {"the other umlauts into a name field", EClass::kString, "\xE4\xF6\xFC\xD6", kChar, 0xDC,
         "\xE4\xF6\xFC\xD6\xDC", {}, EFocus::kField},
        {"sharp s into a name field", EClass::kString, "Ma", kChar, 0xDF, "Ma", {}, EFocus::kField},
        {"a full stop into a name field", EClass::kString, "Ma", kChar, '.', "Ma", {}, EFocus::kField},
        {"a hyphen into a name field", EClass::kString, "Ma", kChar, '-', "Ma", {}, EFocus::kField},
        {"a space into a name field", EClass::kString, "Ma", kChar, ' ', "Ma ", {}, EFocus::kField},
        {"a 33rd character into a name field", EClass::kString, "abcdefghijklmnopqrstuvwxyz123456", kChar, 'x',
         "abcdefghijklmnopqrstuvwxyz123456", {{kFieldID, kNotifyEditFull}}, EFocus::kField},
        {"an umlaut into the plain skinned field", EClass::kSkinWood, "a", kChar, 0xE4, "a", {}, EFocus::kField},
        {"a 17th character into the plain skinned field", EClass::kSkinWood, "abcdefghijklmnop", kChar, 'q',
         "abcdefghijklmnop", {{kFieldID, kNotifyEditFull}}, EFocus::kField},
        {"a ninth character into the input box's field", EClass::kBound, "abcdefgh", kChar, 'i', "abcdefgh",
         {{kFieldID, kNotifyEditFull}}, EFocus::kField},
    };
    // TAB passes the focus to the button below for every class except the bound field. Hovering
    // over a field takes the focus only for the bound field.
    for (EClass c : kFamily) {
        const bool tabMoves = c != EClass::kBound;
        const bool hoverTakes = c == EClass::kBound;
        const std::vector<FieldCase> each = {
            {"BACKSPACE on an empty field", c, "", kPress, kKeyBackspace, "", {{kFieldID, kNotifyEditEmpty}},
             EFocus::kField},
            {"BACKSPACE on ab", c, "ab", kPress, kKeyBackspace, "a", {}, EFocus::kField},
            {"ENTER", c, "12", kPress, kKeyEnter, "12", {{kFieldID, kNotifyEnter}}, EFocus::kField},
            {"TAB", c, "12", kPress, kKeyTab, "12", {}, tabMoves ? EFocus::kBelow : EFocus::kField},
            {"BACKSPACE's release", c, "12", kRelease, kKeyBackspace, "12", {}, EFocus::kField},
            {"ENTER's release", c, "12", kRelease, kKeyEnter, "12", {}, EFocus::kField},
            {"TAB's release", c, "12", kRelease, kKeyTab, "12", {}, EFocus::kField},
            {"the pointer moving across it", c, "12", CInputDevice::kMoveX, 3, "12", {},
             hoverTakes ? EFocus::kField : EFocus::kAbove},
            {"the pointer moving down it", c, "12", CInputDevice::kMoveY, 3, "12", {},
             hoverTakes ? EFocus::kField : EFocus::kAbove},
            {"a press on it", c, "12", CInputDevice::kButtonDown, 0, "12", {}, EFocus::kAbove},
            {"a release on it", c, "12", CInputDevice::kButtonUp, 0, "12", {}, EFocus::kAbove},
        };
        cases.insert(cases.end(), each.begin(), each.end());
    }
    return cases;
}

class EditFieldsTest : public SkinnedWidgetTest {
protected:
    // The button above lasts for the whole test. The field and the button below are made again for
    // each case.
    void SetUp() override {
        SkinnedWidgetTest::SetUp();
        m_above = Add(new CBtnMessageBox, kAboveID, {500.0f, 60.0f, 650.0f, 92.0f});
    }

    // The field as the parent's child between the two buttons, which come and go with it.
    CEditSkinWood* AddField(CEditSkinWood* field) {
        Add(field, kFieldID, kFieldRect);
        m_below = Add(new CBtnMessageBox, kBelowID, {500.0f, 140.0f, 650.0f, 172.0f});
        return field;
    }
    // Both are destroyed, so the next case starts with only the button above under the parent.
    void RemoveField(CEditSkinWood* field) {
        m_below->Destroy();
        field->Destroy();
    }
    CWnd* FocusOf(EFocus focus, CWnd* field) const {
        return focus == EFocus::kField ? field : focus == EFocus::kAbove ? m_above : m_below;
    }

    CWnd* m_above = nullptr;
    CWnd* m_below = nullptr;
};

TEST_F(EditFieldsTest, TheFamilyTypesDeletesAnswersAndMovesTheFocusAsTheTableSays) {
    // Each case gets a fresh field. The text is set before notifications are cleared, so only the
    // event's own notifications are compared.
    for (const FieldCase& c : FamilyCases()) {
        SCOPED_TRACE(std::string(ClassName(c.cls)) + ": " + c.name);
        CEditSkinWood* field = AddField(Make(c.cls));
        CDynString bound;
        if (auto* boundField = dynamic_cast<CEditBound*>(field))
            boundField->SetBoundText(&bound);
        field->SetText(c.text);
        m_parent.notifications.clear();
        // The event types up to kCharacter are key events and the rest are pointer events; the
        // focus is chosen on that split.
        const bool keyboard = c.type <= CInputDevice::kCharacter;
        g_pFocusWindow = keyboard ? static_cast<CWnd*>(field) : m_above;
        m_input->pointer = kOverField;
        Deliver(field, c.type, c.param);
        EXPECT_STREQ(field->m_sText.GetText(), c.after);
        EXPECT_EQ(m_parent.notifications, c.notified);
        EXPECT_EQ(g_pFocusWindow, FocusOf(c.focus, field));
        // For the bound field, the local string must equal the text after every event.
        if (c.cls == EClass::kBound) {
            EXPECT_STREQ(bound.GetText(), c.after) << "the bound string follows the text";
        }
        RemoveField(field);
    }
}

TEST_F(EditFieldsTest, TheNumberAndNameFieldsNarrowTheEngineFieldsCharacters) {
    // The number field allows only digits, at most 4. The bound field keeps the engine's default
    // character set, at most 8.
    const CEditNumber number;
    const CEditString name;
    const CEditBound bound;
    EXPECT_STREQ(number.m_sAllowedChars.GetText(), "1234567890");
    EXPECT_EQ(number.m_nMaxLength, 4);
    EXPECT_EQ(name.m_nMaxLength, 32);
    EXPECT_EQ(bound.m_nMaxLength, 8);
    EXPECT_STREQ(bound.m_sAllowedChars.GetText(), CEdit::kDefaultAllowedChars);
    // For every byte, the name field must accept exactly what the default set accepts plus the six
    // umlauts. So 0xDF counts as refused.
    for (int c = 1; c < 256; ++c) {
        const bool umlaut = c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xC4 || c == 0xD6 || c == 0xDC;
        const bool plain = CEdit::FindChar(bound.m_sAllowedChars, static_cast<char>(c), 0) >= 0;
        EXPECT_EQ(CEdit::FindChar(name.m_sAllowedChars, static_cast<char>(c), 0) >= 0, plain || umlaut) << c;
    }
}

// Records, with each notification, the bound string as it stood when the parent heard it.
class BoundWatchingParent : public CWnd {
public:
    // The bound string is copied at the moment each notification arrives, or "" when no string is
    // bound.
    void OnNotify(int childId, int code) override {
        heard.emplace_back(childId, code);
        boundWhenHeard.emplace_back(bound ? bound->GetText() : "");
    }

    const CDynString* bound = nullptr;
    Notifications heard;
    std::vector<std::string> boundWhenHeard;
};

// Each character arrives as a key press, the character itself and a key release, as on a keyboard.
// The cast through unsigned char keeps bytes above 0x7F positive.
void Type(CWnd* field, const char* text) {
    for (const char* c = text; *c; ++c) {
        CInputEvent press = {CInputDevice::kKeyDown, 30};
        CInputEvent character = {CInputDevice::kCharacter, static_cast<unsigned char>(*c)};
        CInputEvent release = {CInputDevice::kKeyUp, 30};
        field->OnKey(&press);
        field->OnKey(&character);
        field->OnKey(&release);
    }
}

TEST(EditBoundTest, ENTERFindsTheWholeTextInTheBoundStringBeforeTheParentHearsIt) {
    // The window globals are reset because this test does not use the fixture's setup.
    ResetWindowGlobals();
    BoundWatchingParent parent;
    CDynString name;
    auto* field = new CEditBound;
    // The parent takes ownership of the field.
    parent.AddChild(field, kFieldID);
    field->SetBoundText(&name);
    parent.bound = &name;
    Type(field, "ab");
    CInputEvent enter = {CInputDevice::kKeyDown, kKeyEnter};
    field->OnKey(&enter);
    EXPECT_EQ(parent.heard, (Notifications{{kFieldID, kNotifyEnter}}));
    EXPECT_EQ(parent.boundWhenHeard, std::vector<std::string>{"ab"});
}

TEST(EditBoundTest, TheBoundStringHoldsTheLastTypedCharacterWithNoKeyAfterIt) {
    // A name typed and then confirmed with the mouse must reach the caller whole.
    CDynString name("old", 0);
    CEditBound field;
    field.SetBoundText(&name);
    // Binding copies the field's current text, which is empty, into the string at once.
    EXPECT_STREQ(name.GetText(), "") << "bound, the string takes the text at once";
    Type(&field, "ab");
    EXPECT_STREQ(name.GetText(), "ab");
    CInputEvent character = {CInputDevice::kCharacter, 'c'};
    field.OnKey(&character);
    // The string follows a character event alone, with no key press before it or release after it.
    EXPECT_STREQ(name.GetText(), "abc") << "a character alone, with no key press around it";
    CInputEvent backspace = {CInputDevice::kKeyDown, kKeyBackspace};
    field.OnKey(&backspace);
    EXPECT_STREQ(name.GetText(), "ab");
    field.SetText("Experiment");
    EXPECT_STREQ(name.GetText(), "Experiment");
    // Unbinding stops further writes to the string.
    field.SetBoundText(nullptr);
    Type(&field, "x");
    EXPECT_STREQ(name.GetText(), "Experiment") << "unbound, the string is left alone";
}

TEST(EditBoundTest, AKeyPressFirstBringsAChangedStringBackToTheText) {
    CDynString name;
    CEditBound field;
    field.SetBoundText(&name);
    Type(&field, "ab");
    name = "changed elsewhere";
    // Any key press, not only an editing key, first copies the text back into a string changed
    // elsewhere.
    CInputEvent shift = {CInputDevice::kKeyDown, 42};
    field.OnKey(&shift);
    EXPECT_STREQ(name.GetText(), "ab");
}

// The skinned field's drawing: its calls at a GUI scale for a text, with the caret after it
// or not.
class EditDrawingTest : public EditFieldsTest {
protected:
    void SetUp() override {
        EditFieldsTest::SetUp();
        m_field = AddField(new CEditString);
        // The clock is set to 0 before Reset, so the timer counts from the test clock's zero.
        Game()->m_pTimer = new CTimer;  // the game deletes it
        winapi::SetTestClockNanoseconds(0);
        Game()->m_pTimer->Reset();
    }
    void TearDown() override {
        // The real clock comes back before the base class tears the game down.
        winapi::UseRealClock();
        EditFieldsTest::TearDown();
    }

    // The order is a 210 x 20 shade inset 3 px and half transparent, the text at (504, 101) at
    // half scale, then the frame over both. The middle's U is 196/32 = 6.125. Finally a 2 x 15
    // caret after the text's width, drawn in the text colour after blending is switched off.
    std::vector<std::string> Expected(const char* text, bool caret, float sx = 1.0f, float sy = 1.0f) {
        ExpectedWidgetCalls expected(sx, sy);
        expected.AlphaBlend();
        expected.StageState(kStageAlphaArgument1, 0);
        expected.Texture("none");
        expected.Quad(nullptr, 503, 103, 210, 20, 0, 0, 1, 1, 0x80000000);
        expected.StageState(kStageAlphaArgument1, 2);
        expected.Text(kMenuFontTextureName, text, kTextColour, 504, 101, 0.5f, 0.5f);
        expected.Quad(kControlMiddleName, 516, 100, 184, 25, 0, 0, 196.0f / 32, 0.796875f);
        expected.Quad(kControlCapsName, 500, 100, 16, 25, 0, 0, 0.5f, 0.796875f);
        expected.Quad(kControlCapsName, 700, 100, 16, 25, 0.5f, 0, 1, 0.796875f);
        expected.BlendOff();
        expected.Texture("none");
        if (caret)
            expected.Quad(nullptr, 504 + TextWidth(text, 0.5f), 105, 2, 15, 0, 0, 1, 1, kTextColour);
        return expected.calls;
    }

    // Milliseconds are converted to the clock's nanoseconds.
    void SetClockMilliseconds(int64_t milliseconds) { winapi::SetTestClockNanoseconds(milliseconds * 1000000); }

    CEditSkinWood* m_field = nullptr;
};

TEST_F(EditDrawingTest, DrawsTheFrameOverItsTextWithTheCaretOnlyWhileFocused) {
    m_field->SetText("Lab \xC4 7");
    // The same text is drawn unfocused and then focused. Only the caret line may differ.
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        ClearCalls();
        g_pFocusWindow = focused ? static_cast<CWnd*>(m_field) : m_above;
        EXPECT_EQ(m_field->Draw(Game()), 1);
        EXPECT_EQ(Calls(), Expected("Lab \xC4 7", focused));
    }
}

TEST_F(EditDrawingTest, TheCaretBlinksTwiceASecondOnTheApplicationsClock) {
    g_pFocusWindow = m_field;
    m_field->SetText("ab");
    // The caret is shown for the first 250 ms of each 500 ms. 740 is 240 ms into its half second,
    // so the caret shows. 760 is 260 ms in, so it is hidden. 60125 and 60375 fall at 125 and 375
    // ms into their half seconds.
    const std::pair<int64_t, bool> times[] = {{0, true},      {249, true},  {250, false}, {499, false},
                                              {500, true},    {740, true},  {760, false}, {1000, true},
                                              {60125, true},  {60375, false}};
    for (const auto& [milliseconds, shown] : times) {
        SCOPED_TRACE(milliseconds);
        SetClockMilliseconds(milliseconds);
        ClearCalls();
        m_field->Draw(Game());
        EXPECT_EQ(Calls(), Expected("ab", shown));
    }
}

TEST_F(EditDrawingTest, AnEmptyFieldHasItsCaretAtTheTextsStartAndScalesAt800By600) {
    // The screen size and the field's own scale are both set, since Expected scales every value by
    // sx and sy.
    Game()->SetScreenSize(800, 600);
    const float sx = 800.0f / 1024.0f;
    const float sy = 600.0f / 768.0f;
    m_field->SetScale(sx, sy);
    g_pFocusWindow = m_field;
    m_field->Draw(Game());
    EXPECT_EQ(Calls(), Expected("", true, sx, sy));
}

TEST_F(EditDrawingTest, WithoutAnApplicationOrItsDeviceDrawsNothingAndAnswersZero) {
    ExpectNothingDrawnWithoutDevice(m_field, m_drawing);
}

TEST_F(EditDrawingTest, AFieldPlacedAtTheEndsOfTheRangeDrawsWithoutOverflow) {
    // 2147483520 is the largest float below 2^31. The test checks only that drawing still answers
    // 1.
    m_field->m_rcBase = {-2147483648.0f, -2147483648.0f, 2147483520.0f, 2147483520.0f};
    g_pFocusWindow = m_field;
    m_field->SetText("abc");
    EXPECT_EQ(m_field->Draw(Game()), 1);
}

}  // namespace

}  // namespace edit_fields_test
