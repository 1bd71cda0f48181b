// A dialog's child by ID as the class the caller expects, or none.
#include "game/ui/ChildLookup.h"

#include <gtest/gtest.h>

#include "engine/gui/Button.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/ListBox.h"
#include "game/ui/ListBoxLevelChoose.h"

namespace child_lookup_test {

namespace {

TEST(ChildLookupTest, FindsAChildOfTheClassAskedAndNoneOfAnotherOrMissing) {
    CDlg dialog;
    auto* list = new CListBoxLevelChoose;
    auto* button = new CButton;
    dialog.AddChild(button, 1);
    dialog.AddChild(list, 3);

    struct Case {
        const char* name;
        int id;
        bool asList;  // asked as a list box, else as the level list box
        CWnd* expected;
    };
    const Case cases[] = {
        {"present, of the class asked", 3, false, list},
        {"present, of a base of its class", 3, true, list},
        {"present, of another class", 1, true, nullptr},
        {"present, of another class, asked as the level list", 1, false, nullptr},
        {"missing", 8, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd* found = c.asList ? static_cast<CWnd*>(ChildOf<CListBox>(&dialog, c.id))
                               : static_cast<CWnd*>(ChildOf<CListBoxLevelChoose>(&dialog, c.id));
        EXPECT_EQ(found, c.expected);
    }
    EXPECT_EQ(ChildOf<CListBox>(nullptr, 3), nullptr);
    EXPECT_EQ(ChildOf<CButton>(&dialog, 1), button);
}

}  // namespace

}  // namespace child_lookup_test
