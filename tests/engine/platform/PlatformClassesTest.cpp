// The platform library's run-time classes, found by name once RegisterPlatformClasses is
// referenced and made by their factories.
#include "engine/platform/PlatformClasses.h"

#include <gtest/gtest.h>

#include "engine/core/CoreClasses.h"
#include "engine/platform/InputDevice.h"
#include "engine/platform/InputDeviceDX.h"
#include "engine/platform/Viewport.h"
#include "engine/platform/ViewportWin32.h"
#include "tests/support/RunTimeClassTable.h"

namespace platform_classes_test {

namespace {

using enum EClassKind;

// Each parameter is one RunTimeClassRow, built by ClassRow from a class, the name it is registered
// under, its parent's name, and whether the class is abstract or concrete.
class PlatformClassesTest : public ::testing::TestWithParam<RunTimeClassRow> {
protected:
    // Runs once for the whole suite. Core classes are registered before the platform ones, and the
    // abstract rows name CObject as their parent.
    static void SetUpTestSuite() {
        RegisterCoreClasses();
        RegisterPlatformClasses();
    }
};

TEST_P(PlatformClassesTest, IsFoundByNameUnderItsParentAndMadeByItsFactory) {
    ExpectRegisteredAsTheRowSays(GetParam());
}

// RowName builds each instance's test name from its row.
INSTANTIATE_TEST_SUITE_P(Classes, PlatformClassesTest,
                         ::testing::Values(ClassRow<CViewport>("CViewport", "CObject", kAbstract),
                                           ClassRow<CViewportWin32>("CViewportWin32", "CViewport", kConcrete),
                                           ClassRow<CInputDevice>("CInputDevice", "CObject", kAbstract),
                                           ClassRow<CInputDeviceDX>("CInputDeviceDX", "CInputDevice", kConcrete)),
                         RowName);

}  // namespace

}  // namespace platform_classes_test
