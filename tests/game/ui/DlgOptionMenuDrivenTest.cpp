// The options dialog in the running game, started as the program starts it on a copy of the
// default data set with the music off in its settings, driven by injected input: the music
// chooser's "+" starts the first theme and Cancel stops it again; the filter chooser stepped
// to "anisotropic" and OK set the anisotropic filters on every stage.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ValueScript.h"
#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/app/GameFiles.h"
#include "game/flow/RODAGame.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgOptionMenu.h"
#include "tests/support/DrivenGameTest.h"
#include "winapi/d3d9/D3D9.h"

namespace dlg_option_menu_driven_test {

namespace {

using Menu = CDlgOptionMenu;
// The second test reads back the sampler states of stages 0 through 7, so each of these eight
// stages must carry the chosen filter once OK is clicked.
constexpr DWORD kStages = 8;

// Each test runs on the game the driven fixture starts. BeforeStart runs before that start, so the
// game reads the edited settings file when it starts.
class DlgOptionMenuDrivenTest : public DrivenGameTest {
protected:
    void BeforeStart() override {
        CValueScript config;
        config.Load(kConfigScriptPath, "Config");
        // Music is written as 0 in the settings script that the game then reads, and the music
        // test's first assertion, m_nMusic == 0, depends on it. If Save fails, the test stops here
        // rather than running on whatever setting the file held.
        config.SetFloat("Music", 0.0f);
        ASSERT_TRUE(config.Save(kConfigScriptPath));
    }

    // The game's option menu pointer is dereferenced without a check, so this may only be called
    // once the game has started.
    CDlgOptionMenu& OptionMenu() const { return *Game().m_pOptionMenu; }
    // The child found under the id is dereferenced at once, so an id with no CBtnChoose child
    // crashes instead of failing an assertion.
    CBtnChoose& Chooser(int id) const { return *ChildOf<CBtnChoose>(&OptionMenu(), id); }
    // The chooser's "+" arrow is looked up anew on every call. The tests assert it is not null
    // before they click it.
    const CWnd* More(int id) const { return Chooser(id).GetChildByID(CBtnChoose::kMoreArrowID); }
    // Any nonzero result from the device counts as the music stream playing.
    bool MusicPlays() const {
        return Game().m_pSoundDevice->IsSoundPlaying(Game().m_pController->m_pMusicStream) != 0;
    }
    // One frame is run after Show and before any click is injected into the dialog.
    void ShowOptions() {
        OptionMenu().Show();
        m_driver.RunFrame();
    }
};

// Starting from music off (0), one click on the plus arrow steps the choice to 1, which opens
// theme 1 and plays it. Cancel then restores 0, stops the stream and closes the dialog.
TEST_F(DlgOptionMenuDrivenTest, TheMusicChoosersPlusStartsTheFirstThemeAndCancelStopsIt) {
    ASSERT_EQ(Game().m_nMusic, 0u);
    ShowOptions();
    ASSERT_NE(More(Menu::kMusic), nullptr);
    m_driver.ClickWindow(More(Menu::kMusic));
    EXPECT_EQ(Game().m_nMusic, 1u);
    EXPECT_EQ(Game().m_pController->m_nMusicTheme, 1);
    EXPECT_TRUE(MusicPlays());
    // Cancel is found as the dialog's child with id kCancel and clicked through the driver, as the
    // player would click it.
    m_driver.ClickWindow(ChildOf<CWnd>(&OptionMenu(), Menu::kCancel));
    EXPECT_EQ(Game().m_nMusic, 0u);
    EXPECT_FALSE(MusicPlays());
    // A cleared kVisible flag shows that Cancel closed the dialog.
    EXPECT_EQ(OptionMenu().m_nFlags & CWnd::kVisible, 0u);
}

TEST_F(DlgOptionMenuDrivenTest, TheFilterChooserSteppedToAnisotropicAndOkSetTheStagesFilters) {
    ShowOptions();
    ASSERT_NE(More(Menu::kTextureFilter), nullptr);
    // At most three clicks are made, and clicking stops as soon as the current item reads
    // "anisotropic" or the chooser has no current item. For example, from "bilinear" it takes two
    // clicks: first to "trilinear", then to "anisotropic". The two assertions after the loop
    // report the case where three clicks were not enough.
    for (int step = 0; step < 3 && Chooser(Menu::kTextureFilter).m_pCurrentItem &&
                       std::string(Chooser(Menu::kTextureFilter).m_pCurrentItem->m_sText.GetText()) != "anisotropic";
         ++step)
        m_driver.ClickWindow(More(Menu::kTextureFilter));
    ASSERT_NE(Chooser(Menu::kTextureFilter).m_pCurrentItem, nullptr);
    ASSERT_STREQ(Chooser(Menu::kTextureFilter).m_pCurrentItem->m_sText.GetText(), "anisotropic");
    m_driver.ClickWindow(ChildOf<CWnd>(&OptionMenu(), Menu::kOK));
    // Setting 2 is the stored value for "anisotropic".
    EXPECT_EQ(Game().m_nTextureFilter, 2u);
    // Sampler states can be read back only through the DX9 device's Direct3D device, so any other
    // render device fails here.
    auto* device = dynamic_cast<CRenderDeviceDX9*>(Game().m_pRenderDevice);
    ASSERT_NE(device, nullptr);
    for (DWORD stage = 0; stage < kStages; ++stage) {
        SCOPED_TRACE(stage);
        DWORD min = 0;
        DWORD mag = 0;
        DWORD mip = 0;
        device->m_pDevice->GetSamplerState(stage, D3DSAMP_MINFILTER, &min);
        device->m_pDevice->GetSamplerState(stage, D3DSAMP_MAGFILTER, &mag);
        device->m_pDevice->GetSamplerState(stage, D3DSAMP_MIPFILTER, &mip);
        EXPECT_EQ(min, static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
        EXPECT_EQ(mag, static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
        // For anisotropic filtering, the minification and magnification filters are anisotropic
        // while mipmaps blend linearly.
        EXPECT_EQ(mip, static_cast<DWORD>(D3DTEXF_LINEAR));
    }
}

}  // namespace

}  // namespace dlg_option_menu_driven_test
