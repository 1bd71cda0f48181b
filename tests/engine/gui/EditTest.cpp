// The engine's edit field: what it starts with, FindChar, its setters, and what each key and
// character does to its text and tells its parent. The skinned fields' table in the game's
// interface tests covers the family's common cases; this one the engine field's own edges.
#include "engine/gui/Edit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/NotifyCodes.h"
#include "engine/platform/InputDevice.h"
#include "tests/support/GuiTestGame.h"

namespace edit_test {

namespace {

// The ID the field is added under in its parent; each expected notification pairs this ID with a
// notify code, so a code sent under any other ID fails the comparison.
constexpr int kFieldID = 9;
using Notifications = std::vector<std::pair<int, int>>;

// The field is checked straight after construction, with no parent or setter, so these are the
// constructor's values: empty text, a maximum of 16, and the focusable flag alone, so it is not
// draggable.
TEST(EditTest, StartsEmptyFocusableNotDraggableWithLettersDigitsAndSpaceUpToSixteen) {
    CEdit edit;
    EXPECT_STREQ(edit.m_sText.GetText(), "");
    EXPECT_EQ(edit.m_nMaxLength, 16);
    EXPECT_EQ(edit.m_nFlags, static_cast<uint32_t>(CWnd::kFocusable));
    // Every letter, digit and the space, and nothing else of the 8-bit characters.
    for (int c = 1; c < 256; ++c) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        // Byte 0 is left out because FindChar never reports the terminator; bytes 128 to 255 go
        // through the char cast, and the high-byte FindChar case shows they are still matched.
        EXPECT_EQ(CEdit::FindChar(edit.m_sAllowedChars, static_cast<char>(c), 0) >= 0, allowed) << c;
    }
}

struct FindCase {
    const char* name;
    const char* text;
    char c;
    int start;
    int expected;
};

// In the second case the 'a' at index 0 lies before start 1, so the next one, at index 3, is
// returned. A start at or past the length, a negative start, and a search for '\0' all give -1.
TEST(EditTest, FindCharFindsTheFirstAtOrAfterTheStartAndNothingOutsideOrForZero) {
    const FindCase cases[] = {
        {"at the start", "abcabc", 'a', 0, 0},
        {"the next one", "abcabc", 'a', 1, 3},
        {"at the start index itself", "abcabc", 'c', 5, 5},
        {"absent", "abcabc", 'x', 0, -1},
        {"start at the end", "abc", 'a', 3, -1},
        {"start past the end", "abc", 'a', 40, -1},
        {"negative start", "abc", 'a', -1, -1},
        {"the terminator is no character", "abc", '\0', 0, -1},
        {"empty text", "", 'a', 0, -1},
        {"a high byte", "a\xC4z", '\xC4', 0, 1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CEdit::FindChar(CDynString(c.text, 0), c.c, c.start), c.expected);
    }
}

// A row of the key table: the text and maximum set before the event, the text expected after it,
// and the parent's notifications in the order they were sent.
struct KeyCase {
    const char* name;
    const char* text;
    int maxLength;
    CInputEvent event;
    const char* after;
    Notifications notified;

    // Lets gtest print a failing row by its name instead of as raw bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

// A character event uses only the low byte of its parameter, so 0x7700 + 'c' types 'c'. A field
// whose length is not below its maximum refuses characters and sends kNotifyEditFull, even for
// BACKSPACE's code sent as a character, while a BACKSPACE key-down still deletes. For example,
// "abcd" with a maximum of 4 and 'e' has length 4, which is not below 4, so the text stays and one
// full notice is sent.
const KeyCase kKeys[] = {
    {"a letter", "ab", 16, {CInputDevice::kCharacter, 'c'}, "abc", {}},
    {"only the low byte counts", "ab", 16, {CInputDevice::kCharacter, 0x7700 + 'c'}, "abc", {}},
    {"a character outside the set", "ab", 16, {CInputDevice::kCharacter, '!'}, "ab", {}},
    {"the character 0", "ab", 16, {CInputDevice::kCharacter, 0}, "ab", {}},
    {"a negative parameter", "ab", 16, {CInputDevice::kCharacter, -1}, "ab", {}},
    {"the last one that fits", "abc", 4, {CInputDevice::kCharacter, 'd'}, "abcd", {}},
    {"into a full field", "abcd", 4, {CInputDevice::kCharacter, 'e'}, "abcd", {{kFieldID, kNotifyEditFull}}},
    {"a field set longer than its maximum", "abcdef", 4, {CInputDevice::kCharacter, 'x'}, "abcdef",
     {{kFieldID, kNotifyEditFull}}},
    {"a field of no length", "", 0, {CInputDevice::kCharacter, 'x'}, "", {{kFieldID, kNotifyEditFull}}},
    {"a negative maximum", "", -5, {CInputDevice::kCharacter, 'x'}, "", {{kFieldID, kNotifyEditFull}}},
    {"the character of BACKSPACE's code", "ab", 16, {CInputDevice::kCharacter, kKeyBackspace}, "a", {}},
    {"the character of ENTER's code", "ab", 16, {CInputDevice::kCharacter, kKeyEnter}, "ab",
     {{kFieldID, kNotifyEnter}}},
    {"BACKSPACE's code into a full field", "abcd", 4, {CInputDevice::kCharacter, kKeyBackspace}, "abcd",
     {{kFieldID, kNotifyEditFull}}},
    {"BACKSPACE on a full field", "abcd", 4, {CInputDevice::kKeyDown, kKeyBackspace}, "abc", {}},
    {"BACKSPACE's release", "ab", 16, {CInputDevice::kKeyUp, kKeyBackspace}, "ab", {}},
    {"ENTER's release", "ab", 16, {CInputDevice::kKeyUp, kKeyEnter}, "ab", {}},
    {"another key", "ab", 16, {CInputDevice::kKeyDown, 30}, "ab", {}},
    {"TAB", "ab", 16, {CInputDevice::kKeyDown, kKeyTab}, "ab", {}},
    {"a mouse button's press", "ab", 16, {CInputDevice::kButtonDown, kLeftButton}, "ab", {}},
};

class EditKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditKeyTest, ChangesTheTextAndTellsTheParentAsTheTableSays) {
    const KeyCase& c = GetParam();
    NotifiedParent parent;
    auto* edit = new CEdit;
    parent.AddChild(edit, kFieldID);
    // The text is set before the maximum, and the longer-than-maximum row expects SetMaxLength to
    // keep all six characters.
    edit->SetText(c.text);
    edit->SetMaxLength(c.maxLength);
    CInputEvent event = c.event;
    // Key and character events go to OnKey and the rest go to OnMouse; this split works only while
    // every key type is numbered no higher than kCharacter.
    if (event.m_nType <= CInputDevice::kCharacter)
        edit->OnKey(&event);
    else
        edit->OnMouse(&event);
    EXPECT_STREQ(edit->m_sText.GetText(), c.after);
    EXPECT_EQ(parent.notifications, c.notified);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditKeyTest, ::testing::ValuesIn(kKeys));

// With a maximum of 1 and no parent, each step must still run: BACKSPACE on empty text, 'a' typed,
// 'b' refused as full, then ENTER. Only "a" remains.
TEST(EditTest, WithoutAParentTheCodesGoNowhere) {
    CEdit edit;
    edit.SetMaxLength(1);
    for (CInputEvent event : {CInputEvent{CInputDevice::kKeyDown, kKeyBackspace},
                              CInputEvent{CInputDevice::kCharacter, 'a'}, CInputEvent{CInputDevice::kCharacter, 'b'},
                              CInputEvent{CInputDevice::kKeyDown, kKeyEnter}})
        edit.OnKey(&event);
    EXPECT_STREQ(edit.m_sText.GetText(), "a");
}

// SetText is not filtered by the allowed set, since "Name" keeps its capital N, but typing is:
// under "xyz", 'x' goes in and 'a' is refused. After the null setters the set is empty, so 'x' is
// refused too.
TEST(EditTest, TheSettersReplaceTextAndSetAndANullGivesEmpty) {
    CEdit edit;
    edit.SetText("Name");
    edit.SetAllowedChars("xyz");
    EXPECT_STREQ(edit.m_sText.GetText(), "Name");
    CInputEvent x = {CInputDevice::kCharacter, 'x'};
    CInputEvent a = {CInputDevice::kCharacter, 'a'};
    edit.OnKey(&x);
    edit.OnKey(&a);
    EXPECT_STREQ(edit.m_sText.GetText(), "Namex");
    edit.SetText(nullptr);
    edit.SetAllowedChars(nullptr);
    EXPECT_STREQ(edit.m_sText.GetText(), "");
    edit.OnKey(&x);
    EXPECT_STREQ(edit.m_sText.GetText(), "");
}

// Against the default 16, sixteen of the twenty 'q's go in and each of the other four brings one
// full notice. Seventeen BACKSPACEs then empty the field, and across all of them the parent hears
// kNotifyEditEmpty exactly once.
TEST(EditTest, TypesUpToItsMaximumAndDeletesBackToEmpty) {
    NotifiedParent parent;
    auto* edit = new CEdit;
    parent.AddChild(edit, kFieldID);
    const std::string typed(20, 'q');
    for (char c : typed) {
        CInputEvent event = {CInputDevice::kCharacter, c};
        edit->OnKey(&event);
    }
    EXPECT_EQ(edit->m_sText.GetLength(), 16);
    EXPECT_EQ(parent.notifications, Notifications(4, {kFieldID, kNotifyEditFull}));
    parent.notifications.clear();
    for (int i = 0; i < 17; ++i) {
        CInputEvent event = {CInputDevice::kKeyDown, kKeyBackspace};
        edit->OnKey(&event);
    }
    EXPECT_STREQ(edit->m_sText.GetText(), "");
    EXPECT_EQ(parent.notifications, (Notifications{{kFieldID, kNotifyEditEmpty}}));
}

}  // namespace

}  // namespace edit_test
