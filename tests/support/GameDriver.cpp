/*
 * Runs a CGame as the program does, driven by input injected through the window layer on a test
 * clock. Start registers the classes, resets the frame state, builds the game, runs the base Init
 * and OnStart, then runs one frame. Each input method injects its events and then runs a frame, so
 * the game has seen them before the method returns. m_nClockNanoseconds mirrors the test clock and
 * grows by each frame's step. Grabs render, draw any overlay, read the back buffer and then
 * present. The destructor puts the globals and hooks back.
 */
#include "tests/support/GameDriver.h"

#include <string>

#include "engine/core/ValueScript.h"
#include "engine/core/frame/BaseGame.h"
#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/graphics/DecodedTexturesTestHooks.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/Wnd.h"
#include "engine/sound/SoundDeviceOpenALTestHooks.h"
#include "game/app/Game.h"
#include "game/app/GameClasses.h"
#include "game/app/WinMain.h"
#include "tests/support/FrameReset.h"
#include "tests/support/GameFrames.h"
#include "tests/support/GameRoot.h"
#include "tests/support/PngWriter.h"
#include "tests/support/ScanCodes.h"
#include "winapi/base/Cp1252.h"
#include "winapi/base/TimerTestHooks.h"
#include "winapi/window/DInput.h"
#include "winapi/window/WinWindow.h"
#include "winapi/window/WindowTestHooks.h"

namespace {

// Converts a step in seconds to clock nanoseconds: 0.02 s becomes 20,000,000.
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// SDL's left and right buttons.
constexpr int kSdlLeft = 1;
constexpr int kSdlRight = 3;
// The keys whose presses carry typed characters: a letter's or digit's own key, else A's.
constexpr int kScanCodeA = 0x1E;


// Any value other than kRightButton presses SDL's left button.
int SdlButtonOf(int button) {
    return button == GameDriver::kRightButton ? kSdlRight : kSdlLeft;
}

// The US keyboard's keys of the letters, from Q to P, A to L, Z to M; and of the digits.
int KeyCarrying(unsigned char character) {
    static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The scan code of each row's first key: 'q' is 0x10, so 'e', at index 2 in its row, is 0x12.
    // 'a' is 0x1E, the same as kScanCodeA.
    static const int kRowStarts[] = {0x10, 0x1E, 0x2C};
    // Upper case folds to lower case by adding 32, so 'Q' finds q's key. The key carries no shift,
    // because the character itself comes from the injected text.
    const char lower = static_cast<char>(character >= 'A' && character <= 'Z' ? character + 32 : character);
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; kRows[row][i]; ++i) {
            if (kRows[row][i] == lower)
                return kRowStarts[row] + i;
        }
    }
    // Digits '1' to '9' are 0x02 to 0x0A, and '0' follows them at 0x0B.
    if (character >= '1' && character <= '9')
        return 0x02 + (character - '1');
    if (character == '0')
        return 0x0B;
    // Any other character, such as a space or '!', rides on A's key; the injected text says which
    // character it is.
    return kScanCodeA;
}

}  // namespace

GameDriver::GameDriver() = default;

GameDriver::~GameDriver() {
    if (m_game) {
        // OnExit runs while the game is still alive, so its exit work, such as writing settings,
        // happens before the game is destroyed.
        m_game->OnExit();
        m_game.reset();
    }
    // The global is cleared only if it still points to this driver's game, so a game made global
    // since then is left alone.
    if (g_pGame == m_pStarted)
        g_pGame = nullptr;
    winapi::ForceActiveWindow(-1);
    winapi::IgnoreDisplayPointer(false);
    MSG message;
    // Drains the queued messages so that the next test does not receive this game's leftover
    // events.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    winapi::UseRealClock();
    ResetFrameState();
}

bool GameDriver::PrepareRoot(const GameRoot& root, const std::string& dataSet, int width, int height,
                             std::string* error) {
    // If the copy fails, the display script is not touched.
    return root.CopyFrom(dataSet, error) && SetWindowSize(width, height, error);
}

bool GameDriver::SetWindowSize(int width, int height, std::string* error) {
    CValueScript display;
    if (!display.Load(kDisplayScriptPath, "3DInit")) {
        *error = std::string("cannot read ") + kDisplayScriptPath;
        return false;
    }
    display.SetFloat("Width", static_cast<float>(width));
    display.SetFloat("Height", static_cast<float>(height));
    if (!display.Save(kDisplayScriptPath)) {
        *error = std::string("cannot write ") + kDisplayScriptPath;
        return false;
    }
    return true;
}

bool GameDriver::Start() {
    RegisterGameClasses();
    ResetFrameState();
    // As the game fixture does: the sound device the last game released serves this one, and
    // the textures decoded by the last game serve this one's reads of the same files.
    KeepSoundContextsBetweenDevices(true);
    KeepDecodedTexturesBetweenLoads(true);
    // The flag is cleared first so that the check after OnStart sees only this start's failure.
    g_bStartUpFailed = 0;
    m_nClockNanoseconds = 0;
    // The test clock and the driver's own count both start at 0 and move together from here on.
    winapi::SetTestClockNanoseconds(0);
    winapi::ForceActiveWindow(1);
    // The pointer stands where the driver puts it, whatever the display's pointer does.
    winapi::IgnoreDisplayPointer(true);
    // As the program's entry and the game's Run start it, without the loop.
    m_game = std::make_unique<CGame>();
    // The physics' contact handler reaches the game through the global, as the program sets it.
    g_pGame = m_pStarted = m_game.get();
    m_game->m_hInstance = GetModuleHandleA(nullptr);
    m_game->m_pszCommandLine = "";
    SetValueScriptKey(kValueScriptKey);
    // Calls the base class's Init directly, not a CGame override. On failure, the game and the
    // global are dropped so that the destructor finds no game.
    if (!m_game->CBaseGame::Init()) {
        m_game.reset();
        g_pGame = m_pStarted = nullptr;
        return false;
    }
    m_game->OnStart();
    // OnStart reports failure through the global flag, not a return value. OnExit still runs
    // before the game is dropped.
    if (g_bStartUpFailed) {
        m_game->OnExit();
        m_game.reset();
        g_pGame = m_pStarted = nullptr;
        return false;
    }
    // Start succeeds only if the first frame's update and drawing both succeed.
    return RunFrame() != 0;
}

std::string GameDriver::LogFile() {
    CValueScript system;
    system.Load(kSystemScriptPath, "System");
    // With no AppName in the script, the log is "Game.log".
    return std::string(system.GetString("AppName", "Game").GetText()) + ".log";
}

std::string GameDriver::FailureLines() const {
    std::string lines;
    for (const std::string& line : LogFailureLines(ReadText(LogFile())))
        lines += line + "\n";
    return lines;
}

void GameDriver::AdvanceClock(double seconds) {
    // The cast truncates, and each call adds to the running total rather than setting it.
    m_nClockNanoseconds += static_cast<int64_t>(seconds * kNanosecondsPerSecond);
    winapi::SetTestClockNanoseconds(m_nClockNanoseconds);
}

int GameDriver::RunFrame() {
    return RunFrameOf(kFrameStep);
}

int GameDriver::RunFrameOf(double seconds, bool drawn) {
    if (!m_game)
        return 0;
    // Messages are pumped before the clock moves and the update runs, so input injected before
    // this call is delivered in this frame.
    PumpGameMessages(m_game.get());
    AdvanceClock(seconds);
    const int update = m_game->Update(seconds);
    if (!drawn)
        return update ? 1 : 0;
    const int render = m_game->Render();
    m_game->m_pRenderDevice->Present();
    // Presenting follows drawing. The verdict is 1 only when both the update and the render
    // returned nonzero.
    return update && render ? 1 : 0;
}

void GameDriver::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        RunFrameOf(kFrameStep, i == count - 1);
}

void GameDriver::MovePointer(int x, int y) {
    // The relative motion is measured from the last point the driver set, which starts at (0,0).
    // So the first move to (100,50) reports a motion of (100,50).
    winapi::InjectMouseMotion(x, y, x - m_Pointer.x, y - m_Pointer.y);
    m_Pointer = {x, y};
    RunFrame();
}

void GameDriver::Press(int button) {
    winapi::InjectMouseButton(SdlButtonOf(button), true);
    RunFrame();
}

void GameDriver::Release(int button) {
    winapi::InjectMouseButton(SdlButtonOf(button), false);
    RunFrame();
}

void GameDriver::Click(int x, int y, int button) {
    // Takes three frames: one for the move, one for the press and one for the release.
    MovePointer(x, y);
    Press(button);
    Release(button);
}

void GameDriver::DoubleClick(int x, int y) {
    // Four frames of 0.02 s: the second press follows the first well within the device's time.
    Click(x, y);
    Press();
    Release();
}

POINT GameDriver::Centre(const CWnd* window) {
    const CWndRect& r = window->m_rcScreen;
    // Integer midpoint: left 10 and right 21 give 15.
    return POINT{static_cast<LONG>((r.left + r.right) / 2), static_cast<LONG>((r.top + r.bottom) / 2)};
}

POINT GameDriver::RowCentre(const CListBox& list, int row) {
    RECT rect = {};
    list.Rows().Row(row, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void GameDriver::ClickWindow(const CWnd* window) {
    const POINT centre = Centre(window);
    Click(centre.x, centre.y);
}

void GameDriver::DoubleClickWindow(const CWnd* window) {
    const POINT centre = Centre(window);
    DoubleClick(centre.x, centre.y);
}

void GameDriver::PressKey(int scanCode) {
    // Scan codes are translated to SDL's before injection.
    winapi::InjectKey(SdlScancodeOf(scanCode), true);
    RunFrame();
}

void GameDriver::ReleaseKey(int scanCode) {
    winapi::InjectKey(SdlScancodeOf(scanCode), false);
    RunFrame();
}

void GameDriver::TypeKey(int scanCode) {
    PressKey(scanCode);
    ReleaseKey(scanCode);
}

void GameDriver::TypeText(const char* text) {
    // A null text types nothing.
    for (const char* c = text; c && *c; ++c) {
        const unsigned char character = static_cast<unsigned char>(*c);
        const int key = SdlScancodeOf(KeyCarrying(character));
        // The single character is converted from Windows-1252 to UTF-8 for the text event. Each
        // character costs two frames.
        const char one[2] = {*c, '\0'};
        // The window layer pairs the text with the key press before it.
        winapi::InjectKey(key, true);
        winapi::InjectText(winapi::Cp1252ToUtf8(one).c_str());
        RunFrame();
        winapi::InjectKey(key, false);
        RunFrame();
    }
}

PixelFrame GameDriver::Grab() {
    return GrabWith(nullptr);
}

PixelFrame GameDriver::GrabWith(const std::function<void(CGame&)>& overlay) {
    // Only a Direct3D 9 render device can be read back; any other device gives an empty
    // PixelFrame.
    auto* device = m_game ? dynamic_cast<CRenderDeviceDX9*>(m_game->m_pRenderDevice) : nullptr;
    if (!device)
        return PixelFrame();
    // A fresh render without a present, so the back buffer holds the current frame.
    m_game->Render();
    if (overlay) {
        device->BeginScene();
        overlay(*m_game);
        device->EndScene();
    }
    // Read before Present, since after a present the back buffer need not hold this frame.
    PixelFrame frame =
        GrabBackBuffer(device->m_pDevice, static_cast<int>(device->m_nWidth), static_cast<int>(device->m_nHeight));
    device->Present();
    return frame;
}

bool GameDriver::WritePng(const std::string& path) {
    return WritePngWith(path, nullptr);
}

bool GameDriver::WritePngWith(const std::string& path, const std::function<void(CGame&)>& overlay) {
    const PixelFrame frame = GrabWith(overlay);
    // An empty grab returns false without writing anything. The leading :: calls the free PNG
    // writer, not this member.
    return !frame.pixels.empty() && ::WritePng(path, frame.pixels, frame.width, frame.height);
}
