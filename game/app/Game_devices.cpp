// The application's devices, its graphics and sound set-up, the graphics settings on the
// render device, the display-mode list, the system pointer and the CD's next track.
#include <cmath>

#include "engine/core/FileBytes.h"
#include "engine/core/LogFile.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GfxHandler.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/graphics/ShaderHandler.h"
#include "engine/platform/InputDevice.h"
#include "engine/platform/InputDeviceDX.h"
#include "engine/platform/ViewportWin32.h"
#include "engine/sound/SoundDeviceOpenAL.h"
#include "engine/sound/SoundHandler.h"
#include "game/app/Game.h"
#include "game/app/GameFiles.h"
#include "game/app/GraphicsNames.h"
#include "game/app/TextureFilters.h"
#include "game/flow/RODAGame.h"
#include "winapi/base/WinFile.h"
#include "winapi/base/WinRandom.h"
#include "winapi/window/WinWindow.h"

namespace {

// Every texture stage gets this anisotropy limit, whatever "TextureFilter" says.
constexpr uint32_t kMaxAnisotropy = 4;
constexpr WPARAM kCDPlayCompleted = 1;

// Splits a packed ARGB word into red, green, blue and alpha, each byte times about 1/255;
// 0xFF808080 gives about 0.502 for each colour and 1.0 for alpha.
CColorValue ColorFromARGB(uint32_t argb) {
    constexpr float kScale = 0.003921569f;
    return {static_cast<float>((argb >> 16) & 0xFF) * kScale, static_cast<float>((argb >> 8) & 0xFF) * kScale,
            static_cast<float>(argb & 0xFF) * kScale, static_cast<float>((argb >> 24) & 0xFF) * kScale};
}

// A white directional light whose direction (0.4, -0.5, 1.0) is divided by its length, sqrt(1.41)
// ≈ 1.187, giving about (0.337, -0.421, 0.842).
CLight SceneLight() {
    const CColorValue white = {1.0f, 1.0f, 1.0f, 1.0f};
    const float length = std::sqrt(0.4f * 0.4f + 0.5f * 0.5f + 1.0f * 1.0f);
    CLight light = {};
    light.nType = kLightDirectional;
    light.Diffuse = white;
    light.Specular = white;
    light.Ambient = white;
    light.vPosition = CVector3(0.0f, 0.0f, 0.0f);
    light.vDirection = CVector3(0.4f / length, -0.5f / length, 1.0f / length);
    light.fAttenuation0 = 1.0f;
    return light;
}

// White diffuse and specular, grey ambient of about 0.5, black emissive and a specular power of
// 32.
CMaterial SceneMaterial() {
    CMaterial material = {};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = ColorFromARGB(0xFF808080);
    material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Emissive = ColorFromARGB(0xFF000000);
    material.fPower = 32.0f;
    return material;
}

}  // namespace

// The result depends only on the render and sound devices; the input device does not count.
int CGame::CreateDevices() {
    m_pRenderDevice = new CRenderDeviceDX9;
    m_pSoundDevice = new CSoundDeviceOpenAL;
    m_pInputDevice = new CInputDeviceDX;
    return m_pRenderDevice && m_pSoundDevice ? 1 : 0;
}

int CGame::CreateViewport() {
    m_pViewport = new CViewportWin32;
    return m_pViewport ? 1 : 0;
}

void CGame::OnDeviceLost() {
    m_bUseElapsedTime = 0;
}

// Puts the camera, light, material and filters back on the device once it is reset.
void CGame::OnDeviceReset() {
    ApplyGfxSettings();
}

void CGame::Log(const char* text) {
    if (m_pLog)
        m_pLog->Write(text);
}

bool CGame::LogStep(const char* line, bool succeeded) {
    Log(line);
    Log(succeeded ? "\t\tOK\n" : "\t\tFAILED\n");
    return succeeded;
}

int CGame::InitGfx() {
    // Removes any gfxhandler.log left on disk before the handlers start.
    DeleteFileA("gfxhandler.log");
    if (!LogStep("\t\tInit GUI Gfx Handler", m_pGuiGfx->Init(m_pRenderDevice))) {
        SayStartUpFailure("the interface's graphics handler cannot start");
        return 0;
    }
    // The progress callback goes on after Init and before LoadScript, so the loading screen is
    // drawn while the script loads.
    m_pGuiGfx->m_pfnProgress = &CGame::LoadingProgress;
    m_pGuiGfx->m_pProgressArgument = this;
    // The count before the load lets a failure find its block: with 5 resources held and 3 more
    // loaded before the stop, 8 - 5 = 3 is the failing block's index.
    uint32_t loaded = GraphicsLoaded(m_pGuiGfx);
    if (!LogStep("\t\tLoading GUI Gfx Script", m_pGuiGfx->LoadScript(kGuiGfxScriptPath, nullptr))) {
        SayGraphicsScriptFailure(kGuiGfxScriptPath, m_pGuiGfx, loaded);
        return 0;
    }
    if (!LogStep("\t\tInit Gfx Handler", m_pGameGfx->Init(m_pRenderDevice))) {
        SayStartUpFailure("the game's graphics handler cannot start");
        return 0;
    }
    m_pGameGfx->m_pfnProgress = &CGame::LoadingProgress;
    m_pGameGfx->m_pProgressArgument = this;
    loaded = GraphicsLoaded(m_pGameGfx);
    if (!LogStep("\t\tLoading Gfx Script", m_pGameGfx->LoadScript(kGameGfxScriptPath, nullptr))) {
        SayGraphicsScriptFailure(kGameGfxScriptPath, m_pGameGfx, loaded);
        return 0;
    }
    m_pShaderHandler->Init(m_pRenderDevice);
    LogStep("\t\tInit Shader Handler", true);
    // The shader script is loaded against the game graphics handler, so that handler's script must
    // already be loaded.
    if (!LogStep("\t\tLoading Shader Script", m_pShaderHandler->LoadScript(kShaderScriptPath, m_pGameGfx))) {
        SayFileProblem(kShaderScriptPath, FileReadProblem(kShaderScriptPath).c_str());
        return 0;
    }

    // Deleting the previous camera lets InitGfx run again without keeping two; on the first run
    // the pointer is null and delete does nothing.
    delete m_pCamera;
    m_pCamera = new CCamera;
    m_pCamera->Setup(10.0f, 10.0f, -100.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.1f, 1000.0f, 40.0f, 0.5235988f, 1.3333334f, 0);
    m_pCamera->SetEye(CVector3(0.0f, 0.0f, -12.8f));
    m_pCamera->SetTarget(CVector3(0.0f, 0.0f, 0.0f));
    // Billboards and drawn texts find the scene camera through the device.
    m_pRenderDevice->m_pCamera = m_pCamera;
    // Runs after the camera exists, so the camera is applied to the device as well.
    ApplyGfxSettings();

    m_pMenuFont = m_pGuiGfx->Find(kMenuFontName);
    m_pMenuFontTexture = m_pGuiGfx->Find(kMenuFontTextureName);
    m_pPointerTexture = m_pGuiGfx->Find(kPointerTextureName);
    // The controller's effects are set up last, once all graphics and shaders are loaded.
    m_pController->InitEffects();
    return 1;
}

int CGame::InitSound() {
    if (!LogStep("\t\tInit Sound FX Handler", m_pSoundHandler->Init(m_pSoundDevice))) {
        SayStartUpFailure("the sound handler cannot start");
        return 0;
    }
    // The sound count before the load serves the same block lookup as the graphics count.
    const uint32_t loaded = SoundsLoaded();
    if (!LogStep("\t\tInit Sound FX Script", m_pSoundHandler->LoadScript(kSoundScriptPath))) {
        SaySoundScriptFailure(kSoundScriptPath, loaded);
        return 0;
    }
    return 1;
}

void CGame::ApplyGfxSettings() {
    CRenderDevice* device = m_pRenderDevice;
    if (m_pCamera)
        m_pCamera->Apply(device);
    device->LightEnable(0, 1);
    const CLight light = SceneLight();
    device->SetLight(0, &light);
    const CMaterial material = SceneMaterial();
    device->SetMaterial(&material);
    device->SetRenderState(kRenderSpecularEnable, 1);
    device->SetTextureLOD(m_nTextureQuality);

    // Any other "TextureFilter" keeps the filters the device has.
    if (SetTextureFilters(device, m_nTextureFilter)) {
        // Only when SetTextureFilters accepts the setting is every stage also pointed at texture
        // coordinate set 0.
        for (uint32_t stage = 0; stage < kTextureStages; ++stage)
            device->SetTextureStageState(stage, kStageTexCoordIndex, 0);
    }
    for (uint32_t stage = 0; stage < kTextureStages; ++stage)
        device->SetTextureStageState(stage, kStageMaxAnisotropy, kMaxAnisotropy);
}

// The list is made on the first call only; later calls append just the pairs it lacks. For
// example, 800x600 at two refresh rates gives one node, (600, 800).
void CGame::CollectDisplayModes() {
    if (!m_pDisplayModes)
        m_pDisplayModes = new CEventList(1, 1);
    // Without a device or its mode list, the list is left as it is, possibly empty.
    const CDisplayModeList* modes = m_pRenderDevice ? m_pRenderDevice->m_pDisplayModes : nullptr;
    if (!modes)
        return;
    for (uint32_t i = 0; i < modes->m_nCount; ++i) {
        const int32_t height = static_cast<int32_t>(modes->m_pItems[i].nHeight);
        const int32_t width = static_cast<int32_t>(modes->m_pItems[i].nWidth);
        bool known = false;
        // A linear search of the nodes so far, comparing the height in m_nType and the width in
        // m_nParam.
        for (auto* node = m_pDisplayModes->m_pHead; node && !known; node = node->m_pNext)
            known = node->m_data.m_nType == height && node->m_data.m_nParam == width;
        if (!known)
            m_pDisplayModes->Append(CInputEvent{height, width});
    }
}

int CGame::UpdateCursor() {
    // Without a viewport the client rectangle stays empty, so PtInRect fails and the arrow is
    // shown.
    RECT client = {};
    POINT pointer = {};
    if (m_pViewport)
        GetClientRect(m_pViewport->GetWindowHandle(), &client);
    if (m_pInputDevice)
        m_pInputDevice->GetMousePos(&pointer);
    // The system pointer is hidden only while "SoftwareCursor" is set and the pointer lies inside
    // the client area.
    if (m_nSoftwareCursor && PtInRect(&client, pointer)) {
        SetCursor(nullptr);
        return 1;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return 0;
}

void CGame::OnCDNotify(WPARAM code, LPARAM /*device*/) {
    if (code != kCDPlayCompleted)
        return;
    const int tracks = m_CDAudio.GetTrackCount();
    // A CD with no tracks, or a failed count, plays nothing.
    if (tracks <= 0)
        return;
    // In random order, rand() % tracks + 1 lies between 1 and tracks. In sequence the next track
    // is the current one plus 1, so with 10 tracks and track 10 playing it becomes 11.
    uint32_t track = m_nMusicCDOrder ? static_cast<uint32_t>(winapi::rand() % tracks + 1) : m_nCDTrack + 1;
    // A track past the last one wraps to track 1.
    if (track > static_cast<uint32_t>(tracks))
        track = 1;
    m_nCDTrack = track;
    m_CDAudio.Play(static_cast<int>(track), 0);
}
