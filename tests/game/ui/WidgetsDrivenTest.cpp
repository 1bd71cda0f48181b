// The buttons, choosers and sliders in the game started as the program starts it on a copy of
// the default data set, driven by injected input: the options dialog's choosers step by a click
// on their body and on their arrows, its slider's thumb follows a drag, and a scroll arrow held
// down repeats to its parent from half a second on and does not click on release.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/gui/SliderCtrl.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/BtnScroll.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgLabChoose.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/WndDesktop.h"
#include "tests/support/DrivenGameTest.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GuiTestGame.h"

namespace widgets_driven_test {

namespace {

constexpr int kResolutionChooserID = 4;
constexpr int kEffectsVolumeID = 41;
constexpr int kScrollID = 4;
constexpr int kRepeatCode = 0;

class WidgetsDrivenTest : public DrivenGameTest {
protected:
    // The options dialog shown with its first chooser holding "one", "two" and "three", the
    // first current.
    CBtnChoose* ShowOptionsWithChoices() {
        CDlgOptionMenu* dialog = Game().m_pOptionMenu;
        auto* chooser = ChildOf<CBtnChoose>(dialog, kResolutionChooserID);
        if (!chooser)
            return nullptr;
        // The dialog's Show fills its choosers from the settings: the test's items go in after.
        dialog->Show();
        chooser->ClearItems();
        for (const char* text : {"one", "two", "three"})
            chooser->AddItem(text, 0, 0);
        chooser->SelectFirst();
        m_driver.RunFrame();
        return chooser;
    }

    static std::string Current(const CBtnChoose& chooser) {
        return chooser.m_pCurrentItem ? chooser.m_pCurrentItem->m_sText.GetText() : "(none)";
    }
};

TEST_F(WidgetsDrivenTest, TheDialogScriptsMakeEveryButtonChooserAndSlider) {
    auto* chooser = ChildOf<CBtnChoose>(Game().m_pOptionMenu, kResolutionChooserID);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->m_pChildren->m_nCount, 2) << "its arrows";
    EXPECT_NE(ChildOf<CSliderCtrl>(Game().m_pOptionMenu, kEffectsVolumeID), nullptr);
    EXPECT_NE(ChildOf<CBtnScroll>(Game().m_pLabChoose, kScrollID), nullptr);
}

TEST_F(WidgetsDrivenTest, AClickOnAChoosersBodyOrArrowsStepsIt) {
    CBtnChoose* chooser = ShowOptionsWithChoices();
    ASSERT_NE(chooser, nullptr);
    const CWnd* less = chooser->GetChildByID(CBtnChoose::kLessArrowID);
    const CWnd* more = chooser->GetChildByID(CBtnChoose::kMoreArrowID);
    ASSERT_NE(less, nullptr);
    ASSERT_NE(more, nullptr);

    m_driver.ClickWindow(chooser);
    EXPECT_EQ(Current(*chooser), "two");
    EXPECT_EQ(g_pFocusWindow, chooser);
    m_driver.ClickWindow(more);
    EXPECT_EQ(Current(*chooser), "three");
    m_driver.ClickWindow(more);
    EXPECT_EQ(Current(*chooser), "three") << "the arrow does not wrap";
    m_driver.ClickWindow(chooser);
    EXPECT_EQ(Current(*chooser), "one") << "the body does";
    m_driver.ClickWindow(less);
    EXPECT_EQ(Current(*chooser), "one");
    m_driver.ClickWindow(more);
    m_driver.ClickWindow(less);
    EXPECT_EQ(Current(*chooser), "one");
    EXPECT_EQ(g_pFocusWindow, chooser) << "the arrows hand the focus back";
}

TEST_F(WidgetsDrivenTest, TheSlidersThumbFollowsADrag) {
    ASSERT_NE(ShowOptionsWithChoices(), nullptr);
    auto* slider = ChildOf<CSliderCtrl>(Game().m_pOptionMenu, kEffectsVolumeID);
    ASSERT_NE(slider, nullptr);
    slider->m_nPos = 0;
    slider->UpdateThumb(0.0f);
    const int left = static_cast<int>(slider->m_rcScreen.left);
    const int half = slider->m_nThumbWidth / 2;
    const float track = slider->m_rcScreen.right - slider->m_rcScreen.left - static_cast<float>(slider->m_nThumbWidth);
    const int y = (slider->m_rcThumb.top + slider->m_rcThumb.bottom) / 2;
    // On the thumb, then across the whole travel in steps.
    m_driver.MovePointer(left + half, y);
    m_driver.Press();
    EXPECT_EQ(g_pCaptureWindow, slider);
    EXPECT_EQ(slider->m_nPos, 0);
    int last = 0;
    for (int moved = 10; moved <= static_cast<int>(track); moved += 10) {
        SCOPED_TRACE(moved);
        m_driver.MovePointer(left + half + moved, y);
        const float offset = static_cast<float>(moved) / track * 100.0f + 0.5f;
        EXPECT_EQ(slider->m_nPos, static_cast<int>(offset));
        EXPECT_GT(slider->m_nPos, last) << "every step moves it on";
        EXPECT_EQ(slider->m_rcThumb.left, static_cast<int>(offset / 100.0f * track + slider->m_rcScreen.left));
        last = slider->m_nPos;
    }
    m_driver.Release();
    EXPECT_EQ(g_pCaptureWindow, nullptr);
    const int kept = slider->m_nPos;
    m_driver.MovePointer(left + half, y);
    EXPECT_EQ(slider->m_nPos, kept) << "released, it stays";
}

TEST_F(WidgetsDrivenTest, AHeldScrollArrowRepeatsFromHalfASecondAndDoesNotClick) {
    auto* parent = new NotifiedParent;
    parent->m_rcBase = {100.0f, 100.0f, 300.0f, 200.0f};
    auto* scroll = new CBtnScroll;
    scroll->m_rcBase = {150.0f, 120.0f, 174.0f, 144.0f};
    parent->AddChild(scroll, kScrollID);
    Game().m_pDesktop->AddChild(parent, 50);
    parent->SetGameRecursive(&Game());
    parent->SetScale(Game().m_fGuiScaleX, Game().m_fGuiScaleY);
    parent->Show();

    const POINT centre = GameDriver::Centre(scroll);
    m_driver.MovePointer(centre.x, centre.y);
    m_driver.Press();
    // The press's frame counts a first 0.02 s; 0.5 s pass with the 25th frame.
    m_driver.RunFrames(23);
    EXPECT_TRUE(parent->notifications.empty()) << "held 0.48 s";
    m_driver.RunFrames(3);
    ASSERT_FALSE(parent->notifications.empty()) << "held 0.54 s";
    EXPECT_EQ(parent->notifications.front(), (std::pair<int, int>{kScrollID, kRepeatCode}));
    const size_t first = parent->notifications.size();
    m_driver.RunFrames(10);
    EXPECT_GE(parent->notifications.size(), first + 4) << "one every 0.02 s, at most one a frame";
    EXPECT_LE(parent->notifications.size(), first + 10);
    m_driver.Release();
    for (const auto& told : parent->notifications)
        EXPECT_EQ(told, (std::pair<int, int>{kScrollID, kRepeatCode}));
}

}  // namespace

}  // namespace widgets_driven_test
