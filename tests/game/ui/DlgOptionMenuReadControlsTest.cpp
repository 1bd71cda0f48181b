// The options dialog's graphics choosers read on OK: the display mode reaches the render
// device and the display script, the texture quality the device's level of detail, each
// filter every stage's sampler states, the pointer choice the system pointer; a chooser left
// without a current item keeps its setting while the rest is applied.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/platform/InputDevice.h"
#include "engine/platform/Viewport.h"
#include "tests/game/ui/DlgOptionMenuTestFixture.h"
#include "winapi/d3d9/D3D9.h"
#include "winapi/window/WinLayer.h"
#include "winapi/window/WindowTestHooks.h"

namespace dlg_option_menu_read_controls_test {

namespace {

using Menu = CDlgOptionMenu;
// Stages 0 through 7 are each checked after OK.
constexpr DWORD kStages = 8;

class DlgOptionMenuReadControlsTest : public DlgOptionMenuTest {
protected:
    void SetUp() override {
        DlgOptionMenuTest::SetUp();
        // The two 32-bit modes at 60 Hz are set after the base SetUp and before each test calls
        // StartGame, so "800 x 600" is among the modes the game can list.
        winapi::d3d::SetAdapterModes({{800, 600, 60, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8}});
    }
    // Reads one sampler state of one stage from the Direct3D device that the fixture exposes.
    // value starts at 0.
    DWORD Sampler(DWORD stage, D3DSAMPLERSTATETYPE state) const {
        DWORD value = 0;
        Direct3DDevice()->GetSamplerState(stage, state, &value);
        return value;
    }
};

// Every chooser that makes up the display mode is set first, and OK is then sent as a notification
// rather than a click. The checks cover the render device, the display script and the closed
// dialog.
TEST_F(DlgOptionMenuReadControlsTest, TheChosenModeReachesTheDeviceAndTheDisplayScript) {
    ASSERT_TRUE(StartGame());
    OptionMenu().Show();
    Chooser(Menu::kDisplayMode).SelectByText("800 x 600");
    Chooser(Menu::kColourDepth).SelectByValue(32);
    Chooser(Menu::kFullscreen).SelectByValue(0);
    Chooser(Menu::kAntiAliasing).SelectByValue(0);
    Chooser(Menu::kVSync).SelectByValue(1);
    OptionMenu().OnNotify(Menu::kOK, 0);
    const CRenderDevice& device = *m_game->m_pRenderDevice;
    EXPECT_EQ(device.m_nWidth, 800u);
    EXPECT_EQ(device.m_nHeight, 600u);
    EXPECT_EQ(device.m_bVSync, 1u);
    // The display script holds numbers as floats, so a width of 800 reads back as 800.0f.
    EXPECT_EQ(m_game->m_DisplayScript.GetFloat("Width", 0.0f), 800.0f);
    EXPECT_EQ(m_game->m_DisplayScript.GetFloat("Height", 0.0f), 600.0f);
    EXPECT_EQ(m_game->m_DisplayScript.GetFloat("BPP", 0.0f), 32.0f);
    EXPECT_EQ(m_game->m_DisplayScript.GetFloat("VSync", 0.0f), 1.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(DlgOptionMenuReadControlsTest, TextureQualityAndFilterReachTheDevice) {
    ASSERT_TRUE(StartGame());
    auto* device = dynamic_cast<CRenderDeviceDX9*>(m_game->m_pRenderDevice);
    ASSERT_NE(device, nullptr);
    struct Row {
        const char* quality;
        uint32_t lod;
        const char* filter;
        uint32_t setting;
        DWORD min, mag, mip;
    };
    // Texture quality "low" maps to 0 and "high" to 1, both as the setting and as the device's
    // level of detail. The filters bilinear, trilinear and anisotropic map to settings 0, 1 and 2.
    // Bilinear gives linear minification and magnification with point mipmaps.
    const Row rows[] = {
        {"high", 1, "anisotropic", 2, D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR},
        {"low", 0, "bilinear", 0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
        {"high", 1, "trilinear", 1, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        // OK closes the dialog, so every row shows it again before choosing.
        OptionMenu().Show();
        Chooser(Menu::kTextureQuality).SelectByText(row.quality);
        Chooser(Menu::kTextureFilter).SelectByText(row.filter);
        OptionMenu().OnNotify(Menu::kOK, 0);
        EXPECT_EQ(m_game->m_nTextureQuality, row.lod);
        EXPECT_EQ(device->m_nTextureLOD, row.lod);
        EXPECT_EQ(m_game->m_nTextureFilter, row.setting);
        for (DWORD stage = 0; stage < kStages; ++stage) {
            SCOPED_TRACE(stage);
            EXPECT_EQ(Sampler(stage, D3DSAMP_MINFILTER), row.min);
            EXPECT_EQ(Sampler(stage, D3DSAMP_MAGFILTER), row.mag);
            EXPECT_EQ(Sampler(stage, D3DSAMP_MIPFILTER), row.mip);
        }
    }
}

TEST_F(DlgOptionMenuReadControlsTest, ThePointerChoiceShowsOrHidesTheSystemPointer) {
    ASSERT_TRUE(StartGame());
    // The pointer over the window, where the game may draw its own.
    winapi::InjectMouseMotion(100, 100, 1, 1);
    // Injected pointer motion is drained from the message queue until ProcessMessages returns
    // zero, and the input device is then updated. This puts the pointer over the window before any
    // choice is applied.
    while (m_game->m_pViewport->ProcessMessages()) {
    }
    m_game->m_pInputDevice->Update(1.0);
    struct Row {
        const char* choice;
        int32_t setting;
        bool systemPointer;
    };
    // "software" stores 1 and hides the system pointer. "hardware" stores 0 and shows it.
    for (const Row& row : {Row{"software", 1, false}, Row{"hardware", 0, true}}) {
        SCOPED_TRACE(row.choice);
        OptionMenu().Show();
        Chooser(Menu::kSoftwareCursor).SelectByText(row.choice);
        // Shadows and tool tips are chosen in the same pass to check that they are applied
        // together with the pointer choice.
        Chooser(Menu::kShadows).SelectByText("on");
        Chooser(Menu::kToolTips).SelectByText("off");
        OptionMenu().OnNotify(Menu::kOK, 0);
        EXPECT_EQ(m_game->m_nSoftwareCursor, row.setting);
        EXPECT_EQ(winapi::IsCursorVisible(), row.systemPointer);
        EXPECT_EQ(m_game->m_nShadows, 1);
        EXPECT_EQ(m_game->m_nToolTips, 0);
    }
}

// No display modes listed and a filter setting no item matches: OK keeps the mode and the
// filter, and applies the rest.
TEST_F(DlgOptionMenuReadControlsTest, AChooserWithoutACurrentItemKeepsItsSetting) {
    ASSERT_TRUE(StartGame());
    // With the display-mode list emptied, the display chooser is left with nothing to select, as
    // the assertion below expects.
    m_game->m_pDisplayModes->RemoveAll();
    // Filter setting 3 lies beyond the three filter settings 0 to 2, so the filter chooser has no
    // current item either.
    m_game->m_nTextureFilter = 3;
    m_game->m_nShadows = 0;
    // The size before OK is kept so that it can be compared afterwards: with no mode chosen, the
    // device's size must not change.
    const uint32_t width = m_game->m_pRenderDevice->m_nWidth;
    const uint32_t height = m_game->m_pRenderDevice->m_nHeight;
    OptionMenu().Show();
    EXPECT_EQ(Chooser(Menu::kDisplayMode).m_pCurrentItem, nullptr);
    EXPECT_EQ(Chooser(Menu::kTextureFilter).m_pCurrentItem, nullptr);
    Chooser(Menu::kShadows).SelectByText("on");
    OptionMenu().OnNotify(Menu::kOK, 0);
    EXPECT_EQ(m_game->m_pRenderDevice->m_nWidth, width);
    EXPECT_EQ(m_game->m_pRenderDevice->m_nHeight, height);
    EXPECT_EQ(m_game->m_nTextureFilter, 3u);
    // Shadows is applied even though two other choosers had no current item.
    EXPECT_EQ(m_game->m_nShadows, 1);
}

}  // namespace

}  // namespace dlg_option_menu_read_controls_test
