// The application's graphics and sound set-up on the fixture game root, on the real window,
// Direct3D 9 device and OpenAL device: the log lines of each step, the step that stops at a
// missing file, the controller's message list drawn in the menu font, the graphics settings
// on the device (again after a reset), the scene camera, the display-mode list and the system
// pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/InputDevice.h"
#include "engine/platform/Viewport.h"
#include "game/flow/RODAGame.h"
#include "game/ui/MessageListView.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/GameFixture.h"
#include "winapi/d3d9/D3D9.h"
#include "winapi/d3d9/D3D9TestHooks.h"
#include "winapi/window/WinLayer.h"
#include "winapi/window/WindowTestHooks.h"

namespace game_setup_test {

namespace {

const char* const kGfxLog =
    "\t\tInit GUI Gfx Handler\t\tOK\n"
    "\t\tLoading GUI Gfx Script\t\tOK\n"
    "\t\tInit Gfx Handler\t\tOK\n"
    "\t\tLoading Gfx Script\t\tOK\n"
    "\t\tInit Shader Handler\t\tOK\n"
    "\t\tLoading Shader Script\t\tOK\n";
const char* const kSoundLog =
    "\t\tInit Sound FX Handler\t\tOK\n"
    "\t\tInit Sound FX Script\t\tOK\n";

using GameSetupTest = GameTest;

// The log's size before the two calls is the offset from which StepLinesFrom reads, so only the
// lines these two calls write are compared, graphics steps first and sound steps after.
TEST_F(GameSetupTest, LoadsGraphicsAndSoundWithTheLogLinesInOrder) {
    ASSERT_TRUE(StartWithGameObjects());
    const size_t start = ReadText(kLogFile).size();
    ASSERT_EQ(m_game->InitGfx(), 1);
    ASSERT_EQ(m_game->InitSound(), 1);
    EXPECT_EQ(StepLinesFrom(start), std::string(kGfxLog) + kSoundLog);

    // The menu font is not a separate object: it must be the very resource the GUI graphics
    // handler holds under the fixture's menu-font name, and the check below rules out both being
    // null.
    EXPECT_EQ(m_game->m_pMenuFont, m_game->m_pGuiGfx->Find(fixture::kMenuFont.name));
    EXPECT_NE(m_game->m_pMenuFont, nullptr);
    EXPECT_NE(m_game->m_pMenuFontTexture, nullptr);
    EXPECT_NE(m_game->m_pPointerTexture, nullptr);
    // Right after InitGfx the loading-progress callback is still set on the GUI handler and its
    // argument on the game handler; the start-up test checks that both are cleared once Init has
    // finished.
    EXPECT_EQ(m_game->m_pGuiGfx->m_pfnProgress, &CGame::LoadingProgress);
    EXPECT_EQ(m_game->m_pGameGfx->m_pProgressArgument, m_game.get());

    // The controller's messages draw in the menu font on the application's total step time.
    const CMessageListView* messages = m_game->m_pController->m_pMessageList;
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->m_pRenderDevice, m_game->m_pRenderDevice);
    EXPECT_EQ(messages->m_pFont, m_game->m_pMenuFont);
    EXPECT_EQ(messages->m_pFontTexture, m_game->m_pMenuFontTexture);
    // The list keeps a pointer to the game's total step time rather than a copy, so it sees the
    // clock advance on every step.
    EXPECT_EQ(messages->m_pClock, &m_game->m_fTotalStepTime);
    EXPECT_EQ(messages->m_nMaxCount, 10);
    EXPECT_FLOAT_EQ(messages->m_fDuration, 5.0f);

    // The scene camera looks from the eye point at the origin, and the device knows it.
    const CCamera* camera = m_game->m_pCamera;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(m_game->m_pRenderDevice->m_pCamera, camera);
    // Only z of the eye point and x and z of the target are pinned down; the other components are
    // left to the set-up.
    EXPECT_FLOAT_EQ(camera->m_vPosition.z, -12.8f);
    EXPECT_FLOAT_EQ(camera->m_vTarget.x, 0.0f);
    EXPECT_FLOAT_EQ(camera->m_vTarget.z, 0.0f);
    EXPECT_FLOAT_EQ(camera->m_fFieldOfView, 0.5235988f);
    EXPECT_FLOAT_EQ(camera->m_fFar, 1000.0f);
}

// Each case takes one file away; the set-up logs that step's failure and the file and why,
// and goes no further.
struct MissingFile {
    // Test name, shown by PrintTo and used by the instantiation's name generator.
    const char* name;
    // Path under the game root of the file removed before the set-up starts.
    const char* file;
    // True when the file belongs to the sound step, so InitGfx must still succeed and only
    // InitSound fails.
    bool sound;
    // The expected step lines of the failing call; its last line, the one that names the file,
    // must also be what reaches stderr.
    std::string log;

    // Printing only the name keeps gtest's failure messages short and readable instead of a dump
    // of the struct's bytes.
    friend void PrintTo(const MissingFile& c, std::ostream* out) { *out << c.name; }
};

class GameSetupFailureTest : public GameTest, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(GameSetupFailureTest, StopsAtTheStepThatFailsWithItsLogLine) {
    const MissingFile& c = GetParam();
    // std::remove returns 0 only if the file existed and was deleted, so a renamed fixture file
    // fails here rather than passing vacuously.
    ASSERT_EQ(std::remove(m_root.File(c.file).c_str()), 0);
    ASSERT_TRUE(StartWithGameObjects());
    const size_t start = ReadText(kLogFile).size();
    // Capture starts before the init calls so that everything the failing step writes to stderr is
    // collected.
    testing::internal::CaptureStderr();
    if (c.sound) {
        ASSERT_EQ(m_game->InitGfx(), 1);
        EXPECT_EQ(m_game->InitSound(), 0);
        EXPECT_EQ(StepLinesFrom(start), std::string(kGfxLog) + c.log);
    } else {
        EXPECT_EQ(m_game->InitGfx(), 0);
        EXPECT_EQ(StepLinesFrom(start), c.log);
        // The camera is created only after every graphics step has succeeded, so a graphics
        // failure leaves it null.
        EXPECT_EQ(m_game->m_pCamera, nullptr) << "nothing after the failing step";
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // rfind finds the newline before the last line, and +1 keeps that line's leading tab; for the
    // ShaderScript case that yields "\tscripts/shaders/shaders.shd: no such file\n", which must
    // equal a tab followed by what stderr received.
    EXPECT_EQ("\t" + said, c.log.substr(c.log.rfind("\n\t") + 1)) << "the log's last line, on stderr";
}

// "\t<file>: no such file (block [<name>] of <script>)\n"
std::string MissingResourceLine(const fixture::Resource& resource, const char* script) {
    // The line begins with one tab, as it appears in the log; the stderr copy is compared without
    // that tab.
    return std::string("\t") + resource.file + ": no such file (block [" + resource.name + "] of " + script + ")\n";
}

// The ShaderScript case builds its line by hand: the missing file is the script itself, so no
// block is named after it.
INSTANTIATE_TEST_SUITE_P(
    Steps, GameSetupFailureTest,
    ::testing::Values(
        MissingFile{"InterfaceFont", fixture::kMenuFont.file, false,
                    "\t\tInit GUI Gfx Handler\t\tOK\n\t\tLoading GUI Gfx Script\t\tFAILED\n" +
                        MissingResourceLine(fixture::kMenuFont, fixture::kGuiGfxScript)},
        MissingFile{"GameModel", fixture::kGameModel.file, false,
                    "\t\tInit GUI Gfx Handler\t\tOK\n\t\tLoading GUI Gfx Script\t\tOK\n"
                    "\t\tInit Gfx Handler\t\tOK\n\t\tLoading Gfx Script\t\tFAILED\n" +
                        MissingResourceLine(fixture::kGameModel, fixture::kGameGfxScript)},
        MissingFile{"ShaderScript", fixture::kShaderScript, false,
                    "\t\tInit GUI Gfx Handler\t\tOK\n\t\tLoading GUI Gfx Script\t\tOK\n"
                    "\t\tInit Gfx Handler\t\tOK\n\t\tLoading Gfx Script\t\tOK\n"
                    "\t\tInit Shader Handler\t\tOK\n\t\tLoading Shader Script\t\tFAILED\n"
                    "\tscripts/shaders/shaders.shd: no such file\n"},
        MissingFile{"SoundFile", fixture::kSound.file, true,
                    "\t\tInit Sound FX Handler\t\tOK\n\t\tInit Sound FX Script\t\tFAILED\n" +
                        MissingResourceLine(fixture::kSound, fixture::kSoundScript)}),
    [](const ::testing::TestParamInfo<MissingFile>& info) { return info.param.name; });

// What a "TextureFilter" value puts on every sampler: minification, magnification, mip.
struct FilterCase {
    // The value written to m_nTextureFilter before ApplyGfxSettings.
    uint32_t setting;
    // Expected D3DSAMP_MINFILTER on each of the eight samplers; mag and mip below likewise.
    DWORD min;
    DWORD mag;
    DWORD mip;
};

// Reads one sampler state from stages 0 to 7 in order, giving an eight-value vector that compares
// directly with std::vector<DWORD>(8, x).
std::vector<DWORD> Samplers(IDirect3DDevice9* device, D3DSAMPLERSTATETYPE state) {
    std::vector<DWORD> values;
    for (DWORD stage = 0; stage < 8; ++stage) {
        // The sentinel is left in place if the call does not write, so a failed read shows up as a
        // mismatch instead of a plausible zero.
        DWORD value = 0xDEAD;
        device->GetSamplerState(stage, state, &value);
        values.push_back(value);
    }
    return values;
}

// The device holds the game's light, material, specular switch, filters and anisotropy.
void ExpectGfxSettings(IDirect3DDevice9* device, const FilterCase& filter) {
    // Every stage is expected to use texture-coordinate set 0.
    const std::vector<DWORD> eight(8, 0);
    EXPECT_EQ(Samplers(device, D3DSAMP_MINFILTER), std::vector<DWORD>(8, filter.min));
    EXPECT_EQ(Samplers(device, D3DSAMP_MAGFILTER), std::vector<DWORD>(8, filter.mag));
    EXPECT_EQ(Samplers(device, D3DSAMP_MIPFILTER), std::vector<DWORD>(8, filter.mip));
    // The anisotropy of 4 is required whatever the filter setting, including the linear and point
    // ones.
    EXPECT_EQ(Samplers(device, D3DSAMP_MAXANISOTROPY), std::vector<DWORD>(8, 4));
    std::vector<DWORD> coordinates;
    for (DWORD stage = 0; stage < 8; ++stage) {
        DWORD value = 0xDEAD;
        device->GetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, &value);
        coordinates.push_back(value);
    }
    EXPECT_EQ(coordinates, eight);
    EXPECT_GE(winapi::d3d::MaxAnisotropy(device), 4.0f) << "the driver can filter that far";

    BOOL enabled = FALSE;
    device->GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);
    D3DLIGHT9 light = {};
    device->GetLight(0, &light);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    // The light's direction is (0.4, -0.5, 1) normalised: the length is sqrt(0.16 + 0.25 + 1) =
    // sqrt(1.41) ≈ 1.1874, so x ≈ 0.3369, y ≈ -0.4211 and z ≈ 0.8422.
    const float length = std::sqrt(0.4f * 0.4f + 0.25f + 1.0f);
    EXPECT_FLOAT_EQ(light.Direction.x, 0.4f / length);
    EXPECT_FLOAT_EQ(light.Direction.y, -0.5f / length);
    EXPECT_FLOAT_EQ(light.Direction.z, 1.0f / length);
    EXPECT_FLOAT_EQ(light.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(light.Attenuation0, 1.0f);

    D3DMATERIAL9 material = {};
    device->GetMaterial(&material);
    // 0.003921569 is 1/255, so the ambient red is 128/255 ≈ 0.502, the value of a byte of 128
    // scaled into the range 0 to 1.
    EXPECT_FLOAT_EQ(material.Ambient.r, 128 * 0.003921569f);
    EXPECT_FLOAT_EQ(material.Ambient.a, 1.0f);
    EXPECT_FLOAT_EQ(material.Emissive.r, 0.0f);
    EXPECT_FLOAT_EQ(material.Emissive.a, 1.0f);
    EXPECT_FLOAT_EQ(material.Power, 32.0f);
    DWORD specular = 0;
    device->GetRenderState(D3DRS_SPECULARENABLE, &specular);
    // D3DRS_SPECULARENABLE reads back as TRUE, which is 1.
    EXPECT_EQ(specular, 1u);
}

class GameFilterTest : public GameTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(GameFilterTest, PutsTheSettingsOnTheDeviceAndAgainAfterAReset) {
    const FilterCase& c = GetParam();
    ASSERT_TRUE(StartWithGameObjects());
    IDirect3DDevice9* device = Direct3DDevice();
    ASSERT_NE(device, nullptr);
    // InitGfx runs under setting 1; the case's own setting is applied only afterwards through
    // ApplyGfxSettings, which is why setting 3 still shows setting 1's filters.
    m_game->m_nTextureFilter = 1;
    ASSERT_EQ(m_game->InitGfx(), 1);
    m_game->m_nTextureFilter = c.setting;
    m_game->ApplyGfxSettings();
    // Checked on the device itself rather than on the game's fields, so only what actually reached
    // Direct3D counts.
    ExpectGfxSettings(device, c);

    // A lost device comes back with its defaults; the reset puts the settings on it again.
    // A setting other than 0 to 2 keeps the device's own filters then.
    winapi::d3d::LoseDevice(device);
    // Two frames are stepped after the loss, and m_bDeviceAvailable is asserted only after both;
    // the expectations below read the device state left by that reset.
    m_game->Frame();
    m_game->Frame();
    ASSERT_EQ(m_game->m_bDeviceAvailable, 1);
    if (c.setting < 3) {
        ExpectGfxSettings(device, c);
    } else {
        // After the reset, setting 3 still gets the anisotropy of 4, but its min filter is
        // Direct3D 9's default, D3DTEXF_POINT, and not the linear filter from before the loss.
        EXPECT_EQ(Samplers(device, D3DSAMP_MAXANISOTROPY), std::vector<DWORD>(8, 4));
        EXPECT_EQ(Samplers(device, D3DSAMP_MINFILTER), std::vector<DWORD>(8, D3DTEXF_POINT));
    }
}

// Setting 0 filters linearly with point mips, 1 is linear at every level, and 2 is anisotropic
// with linear mips.
INSTANTIATE_TEST_SUITE_P(Settings, GameFilterTest,
                         ::testing::Values(FilterCase{0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
                                           FilterCase{1, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
                                           FilterCase{2, D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR},
                                           // Unchanged: what the set-up's setting 1 left.
                                           FilterCase{3, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                             // The case names are TextureFilter0 to TextureFilter3.
                             return "TextureFilter" + std::to_string(info.param.setting);
                         });

TEST_F(GameSetupTest, ALostDeviceStopsTheElapsedTimeUntilTheNextFrame) {
    // Set by hand without starting the engine: OnDeviceLost only has to clear the flag.
    m_game->m_bUseElapsedTime = 1;
    m_game->OnDeviceLost();
    EXPECT_EQ(m_game->m_bUseElapsedTime, 0);
}

D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refresh) {
    // All modes share one format, so the only values that can tell them apart are size and refresh
    // rate.
    return {width, height, refresh, D3DFMT_X8R8G8B8};
}

TEST_F(GameSetupTest, DisplayModesAreTheDistinctResolutionsHeightFirst) {
    // Two sizes come twice at different refresh rates, and 1024x768 is listed before the second
    // 800x600, so the list must both drop duplicates and sort; 640x480 at 60 and 75 become the
    // single node {480, 640}.
    winapi::d3d::SetAdapterModes({Mode(640, 480, 60), Mode(640, 480, 75), Mode(800, 600, 60), Mode(1024, 768, 60),
                                  Mode(800, 600, 85)});
    ASSERT_TRUE(StartEngine());
    m_game->CollectDisplayModes();
    std::vector<std::pair<int, int>> nodes;
    for (auto* node = m_game->m_pDisplayModes->m_pHead; node; node = node->m_pNext)
        nodes.emplace_back(node->m_data.m_nType, node->m_data.m_nParam);
    // Each node stores the height in m_nType and the width in m_nParam, ordered by increasing
    // height.
    EXPECT_EQ(nodes, (std::vector<std::pair<int, int>>{{480, 640}, {600, 800}, {768, 1024}}));
}

TEST_F(GameSetupTest, TheSystemPointerHidesOnlyOverTheWindowWithTheSoftwareCursor) {
    ASSERT_TRUE(StartEngine());
    // The window is forced active first; the expected results are stated only for an active
    // window.
    winapi::ForceActiveWindow(1);
    struct Case {
        int softwareCursor;
        int x;
        int y;
        int hidden;
    };
    // The cases place the window's client area from 0,0 to 1023,767: 1023,767 is still inside,
    // while x = 1024 and x = -5 are outside.
    const Case cases[] = {
        {1, 100, 100, 1},
        {1, 1023, 767, 1},
        {1, 1024, 100, 0},
        {1, -5, 10, 0},
        {0, 100, 100, 0},
        {0, -5, 10, 0},
    };
    // Every Update gets a time one second later than the previous one, so the input device never
    // sees the same moment twice.
    double time = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.softwareCursor << " at " << c.x << ", " << c.y);
        winapi::InjectMouseMotion(c.x, c.y, 1, 1);
        // The queue is drained until ProcessMessages reports nothing left, so the injected motion
        // has reached the viewport before the input device is updated.
        while (m_game->m_pViewport->ProcessMessages()) {
        }
        m_game->m_pInputDevice->Update(time);
        time += 1.0;
        m_game->m_nSoftwareCursor = c.softwareCursor;
        EXPECT_EQ(m_game->UpdateCursor(), c.hidden);
        // The system pointer is visible exactly when UpdateCursor reports it hidden as 0.
        EXPECT_EQ(winapi::IsCursorVisible(), !c.hidden);
    }
}

}  // namespace

}  // namespace game_setup_test
