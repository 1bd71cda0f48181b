// The render device seen from the frame: a loss reported once and the reset that ends it, and
// a change of display mode with everything that follows from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/Wnd.h"
#include "tests/engine/core/frame/FrameTest.h"
#include "winapi/d3d9/D3D9TestHooks.h"
#include "winapi/window/WinWindow.h"

namespace display_device_test {

namespace {

using DisplayDeviceTest = FrameTest;
using Calls = std::vector<std::string>;

// Copies the four floats GetGuiMetrics fills into a vector so one EXPECT_EQ compares all four and
// prints them on failure; the tests read them as reference width, reference height and two scales.
std::vector<float> GuiMetrics(const CTestGame& game) {
    float metrics[4] = {};
    game.GetGuiMetrics(metrics);
    return std::vector<float>(metrics, metrics + 4);
}

// The root window's screen rectangle in the order left, top, right, bottom, for comparison as one
// vector.
std::vector<float> ScreenRect(const CWnd& window) {
    const CWndRect& rect = window.m_rcScreen;
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST_F(DisplayDeviceTest, LossIsReportedOnceAndTheResetFrameRestoresAndResets) {
    const TestGameOptions options;
    CTestGame game(m_record, options);
    ASSERT_EQ(game.Init(), 1);
    IDirect3DDevice9* device = game.Direct3DDevice();
    ASSERT_NE(device, nullptr);
    // One frame runs before the record is cleared, so the expected list below starts with the
    // first frame that sees a lost device.
    game.Frame();
    m_record.calls.clear();

    // The device is lost again before each of three frames: OnDeviceLost appears only in the first
    // of them, the other two run just Update and Render, and m_bDeviceAvailable stays 0
    // throughout.
    for (int i = 0; i < 3; ++i) {
        winapi::d3d::LoseDevice(device);
        game.Frame();
        EXPECT_EQ(game.m_bDeviceAvailable, 0);
    }
    // The first frame with no new loss is the one that calls OnDeviceRestored and then
    // OnDeviceReset before Render; only after it does the device count as available again.
    game.Frame();
    EXPECT_EQ(game.m_bDeviceAvailable, 1);
    game.Frame();

    EXPECT_EQ(m_record.calls, (Calls{"Update", "OnDeviceLost", "Render",                     //
                                     "Update", "Render",                                     //
                                     "Update", "Render",                                     //
                                     "Update", "OnDeviceRestored", "OnDeviceReset", "Render",  //
                                     "Update", "Render"}));
    // The first and last pixels of the 640 by 480 back buffer both hold the clear colour, so the
    // frames after the reset cleared the whole surface.
    EXPECT_EQ(BackBufferPixel(device, 0, 0), options.clearColour);
    EXPECT_EQ(BackBufferPixel(device, 639, 479), options.clearColour);
}

TEST_F(DisplayDeviceTest, DisplayModeChangeResizesResetsRescalesAndIsSaved) {
    const TestGameOptions options;
    {
        CTestGame game(m_record, options);
        ASSERT_EQ(game.Init(), 1);
        // Base rectangle 16, 32, 320, 240 at scale 1; after the change each coordinate is scaled
        // by 1.25, giving 20, 40, 400 and 300.
        game.m_pRootWindow->m_rcBase = CWndRect{16.0f, 32.0f, 320.0f, 240.0f};
        game.m_pRootWindow->SetScale(1.0f, 1.0f);

        // The same six values come back in the saved script below as Width, Height, BPP,
        // Fullscreen, MultiSampleType and VSync.
        ASSERT_EQ(game.SetDisplayMode(800, 600, 16, 0, 2, 1), 1);

        // Three things must follow the new mode: the window's client area, the device's back
        // buffer size and the interface metrics.
        RECT client{};
        GetClientRect(game.m_pViewport->GetWindowHandle(), &client);
        EXPECT_EQ(client.right - client.left, 800);
        EXPECT_EQ(client.bottom - client.top, 600);
        const D3DPRESENT_PARAMETERS presented = winapi::d3d::PresentParameters(game.Direct3DDevice());
        EXPECT_EQ(presented.BackBufferWidth, 800u);
        EXPECT_EQ(presented.BackBufferHeight, 600u);
        // The reference size stays 640 by 480, and the scales become 800 / 640 = 1.25 and 600 /
        // 480 = 1.25.
        EXPECT_EQ(GuiMetrics(game), (std::vector<float>{640.0f, 480.0f, 1.25f, 1.25f}));
        EXPECT_EQ(ScreenRect(*game.m_pRootWindow), (std::vector<float>{20.0f, 40.0f, 400.0f, 300.0f}));
        // Init recorded no calls and no frame has run yet, so the only entry is the reset that the
        // mode change made.
        EXPECT_EQ(m_record.calls, Calls{"OnDeviceReset"});

        game.Frame();
        // Pixel 799, 599 exists only in the enlarged buffer, so the next frame cleared all 800 by
        // 600.
        EXPECT_EQ(BackBufferPixel(game.Direct3DDevice(), 799, 599), options.clearColour);
    }
    EXPECT_EQ(ReadText(kDisplayScript),
              ScriptText("3DInit", {"Width = 800.000000", "Height = 600.000000", "Fullscreen = 0.000000",
                                    "LockableBackBuffer = 0.000000", "PRC2T1Count = 8192.000000",
                                    "PCT2Count = 2048.000000", "PNT1Count = 8192.000000", "VSync = 1.000000",
                                    "MultiSampleType = 2.000000", "BPP = 16.000000"}));
}

TEST_F(DisplayDeviceTest, DisplayModeThatCannotBeSetChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(CTestGame&)> before;
        std::function<void(CTestGame&)> after;
    };
    // Each case makes SetDisplayMode fail in a different way and undoes that afterwards, so the
    // checks and the game's shut-down run on a normal window and device.
    const Case cases[] = {
        {"the window keeps its size",
         [](CTestGame& game) { dynamic_cast<CCountingViewport&>(*game.m_pViewport).failResize = true; },
         [](CTestGame& game) { dynamic_cast<CCountingViewport&>(*game.m_pViewport).failResize = false; }},
        // Direct3D refuses a reset inside a scene.
        {"the device cannot be reset", [](CTestGame& game) { game.m_pRenderDevice->BeginScene(); },
         [](CTestGame& game) { game.m_pRenderDevice->EndScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own root and record, so no file or call from one case is seen by the
        // next.
        GameRoot root;
        FrameRecord record;
        CTestGame game(record);
        ASSERT_EQ(game.Init(), 1);
        game.m_pRootWindow->m_rcBase = CWndRect{16.0f, 32.0f, 320.0f, 240.0f};
        game.m_pRootWindow->SetScale(1.0f, 1.0f);

        c.before(game);
        // Same request as the successful test, but here it returns 0.
        EXPECT_EQ(game.SetDisplayMode(800, 600, 16, 0, 2, 1), 0);
        c.after(game);

        // After the failure the scales are still 1, the root window keeps 16, 32, 320, 240, the
        // display script still holds Width 640 and BPP 32, and no hook was called.
        EXPECT_EQ(GuiMetrics(game), (std::vector<float>{640.0f, 480.0f, 1.0f, 1.0f}));
        EXPECT_EQ(ScreenRect(*game.m_pRootWindow), (std::vector<float>{16.0f, 32.0f, 320.0f, 240.0f}));
        EXPECT_EQ(game.m_DisplayScript.GetFloat("Width", 0.0f), 640.0f);
        EXPECT_EQ(game.m_DisplayScript.GetFloat("BPP", 0.0f), 32.0f);
        EXPECT_EQ(record.calls, Calls{});
    }
}

}  // namespace

}  // namespace display_device_test
