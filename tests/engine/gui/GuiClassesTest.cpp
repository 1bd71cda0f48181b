// The interface library's run-time classes, found by name once RegisterGuiClasses is
// referenced and made by their factories.
#include "engine/gui/GuiClasses.h"

#include <gtest/gtest.h>

#include "engine/gui/Button.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/Edit.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/SliderCtrl.h"
#include "engine/gui/Wnd.h"
#include "tests/support/RunTimeClassTable.h"

namespace gui_classes_test {

namespace {

using enum EClassKind;

class GuiClassesTest : public ::testing::TestWithParam<RunTimeClassRow> {
protected:
    // Runs once, before the first row, so the classes are registered before any of them is looked
    // up by name.
    static void SetUpTestSuite() { RegisterGuiClasses(); }
};

TEST_P(GuiClassesTest, IsFoundByNameUnderItsParentAndMadeByItsFactory) {
    ExpectRegisteredAsTheRowSays(GetParam());
}

// Each row gives the class, the name it is looked up under, the name of its expected parent class,
// and its kind. All six rows here are concrete, and RowName gives each generated test its name.
INSTANTIATE_TEST_SUITE_P(Classes, GuiClassesTest,
                         ::testing::Values(ClassRow<CWnd>("CWnd", "CObject", kConcrete),
                                           ClassRow<CDlg>("CDlg", "CWnd", kConcrete),
                                           ClassRow<CListBox>("CListBox", "CWnd", kConcrete),
                                           ClassRow<CButton>("CButton", "CWnd", kConcrete),
                                           ClassRow<CSliderCtrl>("CSliderCtrl", "CWnd", kConcrete),
                                           ClassRow<CEdit>("CEdit", "CWnd", kConcrete)),
                         RowName);

}  // namespace

}  // namespace gui_classes_test
