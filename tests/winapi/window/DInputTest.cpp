/*
 * Tests the DirectInput 8 interface that the window layer provides, driving it with SDL events
 * injected through the winapi test hooks. Each test gets a fresh window and IDirectInput8A from
 * the fixture and builds devices with the helpers. It then injects keys, text, buttons, motion or
 * wheel steps and calls winapi::PumpEvents so the events reach the devices. Finally it reads
 * records with GetDeviceData or a snapshot with GetDeviceState. The fixture collects every device
 * and window and releases them in TearDown, which also drops held input and resets the hooks it
 * touches, so no test sees another's state.
 */
#include "winapi/window/DInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <utility>
#include <vector>

#include "winapi/window/WinLayer.h"
#include "winapi/window/WinWindow.h"
#include "winapi/window/WindowTestHooks.h"

namespace d_input_test {

namespace {

// Registered once in SetUpTestSuite and used by MakeWindow for every test window.
const char kClassName[] = "DInputTestClass";
// Default cooperative flags: one access flag and one time flag. Acquire then depends on the window
// being active.
constexpr DWORD kForeground = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
// A GUID that is neither system device, used to check that status, creation and interface lookups
// reject unknown identifiers.
const GUID kUnknownDevice = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};

// Sets the buffered-record capacity of the whole device. GetDeviceData returns DIERR_NOTBUFFERED
// until this succeeds, as BufferSizeIsTheOnlyPropertyAndMustBeSetToBuffer checks.
HRESULT SetBufferSize(IDirectInputDevice8A* device, DWORD records) {
    DIPROPDWORD property{};
    // dwSize covers the full DIPROPDWORD and dwHeaderSize only the header. dwObj 0 with
    // DIPH_DEVICE addresses the device rather than one object; the property test shows a wrong
    // size or a wrong dwHow is refused.
    property.diph = DIPROPHEADER{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    property.dwData = records;
    return device->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
}

// Returns a new IDirectInput8A owned by the caller, or nullptr when creation fails. Callers such
// as SetUp and Rig check for that.
IDirectInput8A* CreateInterface() {
    void* out = nullptr;
    // The module handle of the running program is passed as the instance. The library test shows a
    // null instance is accepted too.
    if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr)))
        return nullptr;
    return static_cast<IDirectInput8A*>(out);
}

// A device with its data format, cooperative level and buffer set, not yet acquired.
IDirectInputDevice8A* CreateReadyDevice(IDirectInput8A* input, HWND window, bool keyboard, DWORD bufferSize = 8,
                                        DWORD flags = kForeground) {
    // On every failure path the device is released before returning nullptr, so the caller owns a
    // device only when it is fully set up.
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(input->CreateDevice(keyboard ? GUID_SysKeyboard : GUID_SysMouse, &device, nullptr)))
        return nullptr;
    // Format, cooperative level and buffer size are set in this order, and the first failure stops
    // the chain through short-circuit evaluation.
    if (FAILED(device->SetDataFormat(keyboard ? &c_dfDIKeyboard : &c_dfDIMouse)) ||
        FAILED(device->SetCooperativeLevel(window, flags)) || FAILED(SetBufferSize(device, bufferSize))) {
        device->Release();
        return nullptr;
    }
    return device;
}

// Reads up to capacity buffered records and removes them from the device. It reports the HRESULT
// through result when given, and returns an empty vector on failure so callers must check result
// to tell 'no input' from 'error'.
std::vector<DIDEVICEOBJECTDATA> Fetch(IDirectInputDevice8A* device, HRESULT* result = nullptr, DWORD capacity = 32) {
    // The vector provides capacity slots. count goes in as the slot count and comes back as the
    // number filled.
    std::vector<DIDEVICEOBJECTDATA> records(capacity);
    DWORD count = capacity;
    const HRESULT hr = device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, 0);
    if (result)
        *result = hr;
    // DI_BUFFEROVERFLOW counts as success, so the records it comes with are kept.
    // RecordsPastTheBufferAreDroppedAndReported relies on this to see eight records alongside that
    // code.
    records.resize(SUCCEEDED(hr) ? count : 0);
    return records;
}

// The character the layer paired with a delivered key-down, as the input device asks for it.
int CharacterOf(DWORD scanCode, WORD* characters) {
    // Uses the calling thread's layout, the same one MapVirtualKeyExA and ToAsciiEx are given
    // below.
    const HKL layout = GetKeyboardLayout(0);
    BYTE state[256];
    if (!GetKeyboardState(state))
        return -1;
    // Turns the set-one scan code into a virtual key so ToAsciiEx can be asked for that key's
    // characters. For example, 0x1E for the A key.
    const UINT virtualKey = MapVirtualKeyExA(scanCode, MAPVK_VSC_TO_VK, layout);
    *characters = 0;
    // Returns the character count: 0 for none, 1, or 2 with the second character in the high byte
    // of *characters. -1 is returned only when GetKeyboardState fails, in which case *characters
    // is left untouched.
    return ToAsciiEx(virtualKey, scanCode, state, characters, 0, layout);
}

// Injects a full press: key-down, then the optional text, then key-up. On a buffered keyboard this
// gives two records, 0x80 then 0.
void PressKey(int sdlScancode, const char* text = nullptr) {
    winapi::InjectKey(sdlScancode, true);
    if (text)
        winapi::InjectText(text);
    winapi::InjectKey(sdlScancode, false);
}

// Fixture giving each test a window of the registered class and a fresh IDirectInput8A. Devices
// and windows made through its helpers are torn down after the test.
class DInputTest : public ::testing::Test {
protected:
    // The static flag means a repeated run of the suite never calls RegisterClassA a second time
    // for the same class name.
    static void SetUpTestSuite() {
        // DefWindowProcA is enough because the tests read input through DirectInput, not through
        // window messages.
        static const bool registered = [] {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = &DefWindowProcA;
            windowClass.lpszClassName = kClassName;
            return RegisterClassA(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
    }

    // The window is made before the interface because the devices' cooperative level needs
    // m_window.
    void SetUp() override {
        m_window = MakeWindow();
        ASSERT_NE(m_window, nullptr);
        m_input = CreateInterface();
        ASSERT_NE(m_input, nullptr);
    }

    // Devices are unacquired and released before the interface that created them. Windows are
    // destroyed only after the focus events below have been pumped to them.
    void TearDown() override {
        // m_devices also holds devices that failed to acquire, as well as those pushed directly by
        // tests, so all of them are released here.
        for (IDirectInputDevice8A* device : m_devices) {
            device->Unacquire();
            device->Release();
        }
        m_devices.clear();
        if (m_input)
            m_input->Release();
        // Let go of any key or button a test left held.
        winapi::ForceActiveWindow(-1);
        // The focus gained and then lost unacquires foreground devices and clears held keys and
        // buttons, as FocusLossUnacquiresAndClearsHeldState expects of a focus loss.
        winapi::InjectFocus(true);
        winapi::InjectFocus(false);
        winapi::PumpEvents();
        // Destroys every window from MakeWindow, including extra ones made by tests and the one
        // already destroyed by CooperativeLevelNeedsALiveWindow.
        for (const HWND window : m_windows)
            DestroyWindow(window);
        // Drains everything left in the thread's queue so the next test starts with no pending
        // messages.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        // Resets each hook this file changes: forced activity, failure switches, button swapping
        // and ignoring the display pointer.
        winapi::ForceActiveWindow(-1);
        winapi::ClearInputFailures();
        winapi::SetSwapMouseButtons(0);
        winapi::IgnoreDisplayPointer(false);
    }

    // Every successful window is remembered in m_windows for TearDown. Because the most recent
    // window is the one forced active, a later call makes m_window inactive.
    HWND MakeWindow() {
        const HWND window = CreateWindowExA(WS_EX_APPWINDOW, kClassName, "", WS_CAPTION | WS_SYSMENU, 0, 0, 320, 240,
                                            nullptr, nullptr, nullptr, nullptr);
        if (window)
            m_windows.push_back(window);
        return window;
    }

    // Builds a ready, unacquired device on m_window and hands ownership to the fixture. It returns
    // nullptr if any set-up step fails.
    IDirectInputDevice8A* Device(bool keyboard, DWORD bufferSize = 8, DWORD flags = kForeground) {
        IDirectInputDevice8A* device = CreateReadyDevice(m_input, m_window, keyboard, bufferSize, flags);
        if (device)
            m_devices.push_back(device);
        return device;
    }

    // A device acquired with the window forced active.
    IDirectInputDevice8A* AcquiredDevice(bool keyboard, DWORD bufferSize = 8) {
        // The window is forced active before creation and Acquire, so a device with kForeground
        // flags can acquire.
        winapi::ForceActiveWindow(1);
        IDirectInputDevice8A* device = Device(keyboard, bufferSize);
        // A device that fails to acquire is already in m_devices, so returning nullptr here leaks
        // nothing.
        if (device && FAILED(device->Acquire()))
            return nullptr;
        return device;
    }

    // The first window from SetUp; each device made by the helpers uses it for its cooperative
    // level.
    HWND m_window = nullptr;
    IDirectInput8A* m_input = nullptr;
    // All windows from MakeWindow, destroyed in TearDown.
    std::vector<HWND> m_windows;
    // Devices owned by the fixture; TearDown unacquires and releases each one.
    std::vector<IDirectInputDevice8A*> m_devices;
};

// --- Library and interface -------------------------------------------------------------

TEST_F(DInputTest, LibraryProvidesTheCreateFunctionByName) {
    // The library is reached by name only: the lookup is case-insensitive and returns the same
    // handle, while other names and a null name fail.
    const HMODULE library = LoadLibraryA("dinput8.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(LoadLibraryA("DINPUT8.DLL"), library);
    EXPECT_EQ(LoadLibraryA("dinput.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);

    const FARPROC function = GetProcAddress(library, "DirectInput8Create");
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(GetProcAddress(library, "DirectInputCreate"), nullptr);
    EXPECT_EQ(GetProcAddress(library, "directinput8create"), nullptr);
    EXPECT_EQ(GetProcAddress(library, nullptr), nullptr);
    // The function is exported only from the library, not from the program's own module.
    EXPECT_EQ(GetProcAddress(GetModuleHandleA(nullptr), "DirectInput8Create"), nullptr);

    // Calling through the looked-up pointer with a null instance gives a working interface, the
    // same as calling DirectInput8Create directly.
    const auto create = reinterpret_cast<DirectInput8CreateFunction>(function);
    void* out = nullptr;
    ASSERT_EQ(create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr), DI_OK);
    ASSERT_NE(out, nullptr);
    static_cast<IDirectInput8A*>(out)->Release();
    EXPECT_TRUE(FreeLibrary(library));
}

// Only DIRECTINPUT_VERSION together with IID_IDirectInput8A succeeds. Older or newer versions and
// device GUIDs given as interface IDs are refused.
TEST_F(DInputTest, CreateChecksVersionAndInterface) {
    const struct {
        DWORD version;
        const GUID* interfaceId;
        bool succeeds;
    } cases[] = {
        {DIRECTINPUT_VERSION, &IID_IDirectInput8A, true},
        {0x0700, &IID_IDirectInput8A, false},
        {0x0801, &IID_IDirectInput8A, false},
        {DIRECTINPUT_VERSION, &GUID_SysKeyboard, false},
        {DIRECTINPUT_VERSION, &kUnknownDevice, false},
    };
    // out starts pointing at marker so the test can see that a failed create writes nullptr rather
    // than leaving the old value.
    int marker = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version 0x" << std::hex << c.version);
        void* out = &marker;
        const HRESULT result = DirectInput8Create(nullptr, c.version, *c.interfaceId, &out, nullptr);
        EXPECT_EQ(SUCCEEDED(result), c.succeeds);
        if (c.succeeds) {
            ASSERT_NE(out, nullptr);
            static_cast<IDirectInput8A*>(out)->Release();
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
    // A null out-pointer is refused instead of being written through.
    EXPECT_TRUE(FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, nullptr, nullptr)));
}

// Both system devices report DI_OK status and can be created. The unknown GUID is refused by
// status and by creation.
TEST_F(DInputTest, OnlyTheSystemKeyboardAndMouseExist) {
    for (const GUID* device : {&GUID_SysKeyboard, &GUID_SysMouse}) {
        EXPECT_EQ(m_input->GetDeviceStatus(*device), DI_OK);
        IDirectInputDevice8A* out = nullptr;
        ASSERT_EQ(m_input->CreateDevice(*device, &out, nullptr), DI_OK);
        ASSERT_NE(out, nullptr);
        out->Release();
    }
    EXPECT_TRUE(FAILED(m_input->GetDeviceStatus(kUnknownDevice)));
    // out is preset to a non-null value (its own address) so the check below proves that a failed
    // CreateDevice clears it.
    IDirectInputDevice8A* out = reinterpret_cast<IDirectInputDevice8A*>(&out);
    EXPECT_TRUE(FAILED(m_input->CreateDevice(kUnknownDevice, &out, nullptr)));
    EXPECT_EQ(out, nullptr);
    // A null out-pointer makes CreateDevice fail even for a valid device.
    EXPECT_TRUE(FAILED(m_input->CreateDevice(GUID_SysKeyboard, nullptr, nullptr)));
}

// --- Device set-up ---------------------------------------------------------------------

TEST_F(DInputTest, DataFormatMustBeTheDevicesOwn) {
    // Each device accepts only its own predefined format. The other device's format or nullptr is
    // refused, and a refused format leaves the device unable to acquire.
    const struct {
        bool keyboard;
        const DIDATAFORMAT* format;
        bool accepted;
    } cases[] = {
        {true, &c_dfDIKeyboard, true},
        {true, &c_dfDIMouse, false},
        {true, nullptr, false},
        {false, &c_dfDIMouse, true},
        {false, &c_dfDIKeyboard, false},
        {false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.keyboard ? "keyboard" : "mouse") << " case");
        IDirectInputDevice8A* device = nullptr;
        ASSERT_EQ(m_input->CreateDevice(c.keyboard ? GUID_SysKeyboard : GUID_SysMouse, &device, nullptr), DI_OK);
        // Pushed at once so TearDown releases the device even when a later assertion ends the
        // test.
        m_devices.push_back(device);
        EXPECT_EQ(SUCCEEDED(device->SetDataFormat(c.format)), c.accepted);
        // The background flags make the later Acquire independent of which window is active, so
        // only the format decides it.
        ASSERT_EQ(device->SetCooperativeLevel(m_window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
        // A device without its format cannot be acquired.
        EXPECT_EQ(SUCCEEDED(device->Acquire()), c.accepted);
    }
}

// Access flags are exclusive or nonexclusive and time flags are foreground or background. Exactly
// one of each is accepted: missing either or setting both of a pair is refused.
TEST_F(DInputTest, CooperativeLevelNeedsOneAccessAndOneTimeFlag) {
    const struct {
        DWORD flags;
        bool accepted;
    } cases[] = {
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, true},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND, true},
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, true},
        {0, false},
        {DISCL_NONEXCLUSIVE, false},
        {DISCL_FOREGROUND, false},
        {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, false},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, false},
    };
    // A single device per kind runs every case, so a refused call must not spoil the next accepted
    // one.
    for (const bool keyboard : {true, false}) {
        IDirectInputDevice8A* device = nullptr;
        ASSERT_EQ(m_input->CreateDevice(keyboard ? GUID_SysKeyboard : GUID_SysMouse, &device, nullptr), DI_OK);
        m_devices.push_back(device);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (keyboard ? "keyboard" : "mouse") << " flags 0x" << std::hex
                                            << c.flags);
            EXPECT_EQ(SUCCEEDED(device->SetCooperativeLevel(m_window, c.flags)), c.accepted);
        }
        // A null window is refused even with valid flags.
        EXPECT_TRUE(FAILED(device->SetCooperativeLevel(nullptr, kForeground)));
    }
}

// The window is created and then destroyed, so its handle is stale when passed to
// SetCooperativeLevel.
TEST_F(DInputTest, CooperativeLevelNeedsALiveWindow) {
    const HWND gone = MakeWindow();
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    IDirectInputDevice8A* device = nullptr;
    ASSERT_EQ(m_input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
    m_devices.push_back(device);
    EXPECT_TRUE(FAILED(device->SetCooperativeLevel(gone, kForeground)));
}

// Checks that without a buffer size an acquired device reports DIERR_NOTBUFFERED, that only a
// well-formed DIPROP_BUFFERSIZE property is accepted, and that once it is set a key press gives
// records.
TEST_F(DInputTest, BufferSizeIsTheOnlyPropertyAndMustBeSetToBuffer) {
    IDirectInputDevice8A* device = nullptr;
    ASSERT_EQ(m_input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
    m_devices.push_back(device);
    ASSERT_EQ(device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(device->SetCooperativeLevel(m_window, kForeground), DI_OK);
    winapi::ForceActiveWindow(1);
    ASSERT_EQ(device->Acquire(), DI_OK);
    HRESULT result = DI_OK;
    // The data format and cooperative level are set, but SetBufferSize was never called.
    Fetch(device, &result);
    EXPECT_EQ(result, DIERR_NOTBUFFERED);
    // The property is changed below with the device unacquired.
    ASSERT_EQ(device->Unacquire(), DI_OK);

    DIPROPDWORD property{};
    property.diph = DIPROPHEADER{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    property.dwData = 8;
    // A property identifier built from a small integer rather than DIPROP_BUFFERSIZE is refused
    // with an otherwise valid header.
    EXPECT_TRUE(FAILED(device->SetProperty(reinterpret_cast<const GUID*>(static_cast<uintptr_t>(2)), &property.diph)));
    EXPECT_TRUE(FAILED(device->SetProperty(DIPROP_BUFFERSIZE, nullptr)));
    DIPROPDWORD wrongSize = property;
    // The header claims to be the whole structure, so the DWORD payload falls outside it and the
    // call is refused.
    wrongSize.diph.dwSize = sizeof(DIPROPHEADER);
    EXPECT_TRUE(FAILED(device->SetProperty(DIPROP_BUFFERSIZE, &wrongSize.diph)));
    DIPROPDWORD wrongHow = property;
    // Any dwHow other than DIPH_DEVICE is refused, because buffer size applies to the whole
    // device.
    wrongHow.diph.dwHow = 1;
    EXPECT_TRUE(FAILED(device->SetProperty(DIPROP_BUFFERSIZE, &wrongHow.diph)));
    EXPECT_EQ(device->SetProperty(DIPROP_BUFFERSIZE, &property.diph), DI_OK);

    ASSERT_EQ(device->Acquire(), DI_OK);
    PressKey(SDL_SCANCODE_A);
    winapi::PumpEvents();
    // One press gives a key-down and a key-up record.
    EXPECT_EQ(Fetch(device, &result).size(), 2u);
    EXPECT_EQ(result, DI_OK);
}

// --- Acquiring -------------------------------------------------------------------------

TEST_F(DInputTest, ForegroundDeviceAcquiresOnlyWhileItsWindowIsActive) {
    // Each kind is acquired while the window is inactive, then while active. A repeat Acquire or
    // Unacquire reports DI_NOEFFECT rather than an error.
    for (const bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "keyboard" : "mouse");
        IDirectInputDevice8A* device = Device(keyboard);
        ASSERT_NE(device, nullptr);
        winapi::ForceActiveWindow(0);
        EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO);
        winapi::ForceActiveWindow(1);
        EXPECT_EQ(device->Acquire(), DI_OK);
        EXPECT_EQ(device->Acquire(), DI_NOEFFECT);
        EXPECT_EQ(device->Unacquire(), DI_OK);
        EXPECT_EQ(device->Unacquire(), DI_NOEFFECT);
    }
}

// Forcing activity does not help a device whose own window is not the active one.
TEST_F(DInputTest, ForegroundDeviceOfAnInactiveWindowCannotAcquire) {
    IDirectInputDevice8A* device = Device(true);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(MakeWindow(), nullptr);  // the newest window is the forced active one
    winapi::ForceActiveWindow(1);
    EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO);
}

// Background flags let Acquire succeed even after ForceActiveWindow(0), which makes a foreground
// device fail with DIERR_OTHERAPPHASPRIO.
TEST_F(DInputTest, BackgroundDeviceAcquiresWhileInactive) {
    IDirectInputDevice8A* device = Device(true, 8, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    ASSERT_NE(device, nullptr);
    winapi::ForceActiveWindow(0);
    EXPECT_EQ(device->Acquire(), DI_OK);
}

// Checks that input arriving before Acquire or after Unacquire is never buffered, and that records
// pending at Unacquire are discarded.
TEST_F(DInputTest, RecordsAreKeptOnlyWhileAcquired) {
    IDirectInputDevice8A* keyboard = Device(true);
    ASSERT_NE(keyboard, nullptr);
    winapi::ForceActiveWindow(1);
    HRESULT result = DI_OK;
    // Fetching before Acquire fails with DIERR_NOTACQUIRED instead of returning an empty success.
    Fetch(keyboard, &result);
    EXPECT_EQ(result, DIERR_NOTACQUIRED);

    PressKey(SDL_SCANCODE_A);
    winapi::PumpEvents();
    // The A press was pumped before this Acquire, so the fetch below finds nothing.
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_TRUE(Fetch(keyboard).empty());

    PressKey(SDL_SCANCODE_B);
    winapi::PumpEvents();
    const std::vector<DIDEVICEOBJECTDATA> records = Fetch(keyboard);
    ASSERT_EQ(records.size(), 2u);
    // 0x30 is B's scan code from kKeyCases, so the first record is B's key-down.
    EXPECT_EQ(records[0].dwOfs, 0x30u);

    // Records still waiting when the device lets go are lost with it.
    PressKey(SDL_SCANCODE_C);
    winapi::PumpEvents();
    // C's two records are still waiting here and are discarded by Unacquire. D then arrives while
    // unacquired and is never recorded.
    ASSERT_EQ(keyboard->Unacquire(), DI_OK);
    PressKey(SDL_SCANCODE_D);
    winapi::PumpEvents();
    Fetch(keyboard, &result);
    EXPECT_EQ(result, DIERR_NOTACQUIRED);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // After reacquiring, the fetch succeeds but neither C nor D is there.
    EXPECT_TRUE(Fetch(keyboard, &result).empty());
    EXPECT_EQ(result, DI_OK);
}

// Checks that losing focus unacquires foreground devices, that regaining it reacquires them, and
// that held keys and buttons read as released afterwards with nothing buffered.
TEST_F(DInputTest, FocusLossUnacquiresAndClearsHeldState) {
    IDirectInputDevice8A* keyboard = Device(true);
    IDirectInputDevice8A* mouse = Device(false);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(mouse, nullptr);
    // Activity is left to the injected focus events instead of being forced.
    winapi::ForceActiveWindow(-1);
    winapi::InjectFocus(true);
    winapi::PumpEvents();
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);

    winapi::InjectKey(SDL_SCANCODE_A, true);
    winapi::InjectMouseButton(SDL_BUTTON_LEFT, true);
    winapi::InjectMouseMotion(10, 10, 4, 4);
    winapi::PumpEvents();
    BYTE keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    // A's key-down shows as 0x80 at index 0x1E, its scan code.
    ASSERT_EQ(keys[0x1E], 0x80);

    winapi::InjectFocus(false);
    winapi::PumpEvents();
    HRESULT result = DI_OK;
    Fetch(keyboard, &result);
    EXPECT_EQ(result, DIERR_NOTACQUIRED);
    Fetch(mouse, &result);
    EXPECT_EQ(result, DIERR_NOTACQUIRED);
    // While unfocused a foreground device cannot be acquired by hand either.
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

    // Regaining the focus acquires the devices again, so input survives a quick switch away.
    winapi::InjectFocus(true);
    winapi::PumpEvents();
    // DI_NOEFFECT shows both devices were already reacquired by the focus event.
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(mouse->Acquire(), DI_NOEFFECT);
    EXPECT_TRUE(Fetch(keyboard).empty());
    EXPECT_TRUE(Fetch(mouse).empty());
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    // A and the left button were never released by the test, yet every key and button now reads 0.
    for (int key = 0; key < 256; ++key)
        EXPECT_EQ(keys[key], 0) << "key 0x" << std::hex << key;
    DIMOUSESTATE state{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    for (const BYTE button : state.rgbButtons)
        EXPECT_EQ(button, 0);
}

// --- Keyboard records ------------------------------------------------------------------

struct KeyCase {
    // An SDL_Scancode value, stored as int so tests can also pass out-of-range values.
    int sdl;
    // Expected set-one scan code: one byte for basic keys, and 0x80 or more for extended keys such
    // as the arrows and right Ctrl.
    DWORD scanCode;
};

// Drives both the mapping test and the injection test. Each entry pairs an SDL key with the dwOfs
// its records must carry.
const KeyCase kKeyCases[] = {
    // Letters by their US position.
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    // Digits.
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    // Editing and control keys.
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    // Keypad.
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    // Extended keys.
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

// Checks winapi::ScanCodeFromSdl directly, without devices, against every entry of kKeyCases.
TEST_F(DInputTest, SdlScancodesMapToSetOneScanCodes) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(SDL_GetScancodeName(static_cast<SDL_Scancode>(c.sdl)));
        EXPECT_EQ(winapi::ScanCodeFromSdl(c.sdl), static_cast<int>(c.scanCode));
    }
}

// Each press must give exactly two records with the key's scan code, 0x80 then 0. dwSequence must
// increase strictly across the whole run, not just within one fetch.
TEST_F(DInputTest, InjectedKeysGiveDownAndUpRecordsWithTheirScanCode) {
    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    ASSERT_NE(keyboard, nullptr);
    // Carried between keys so each key's down record must come after the previous key's up record.
    DWORD lastSequence = 0;
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(SDL_GetScancodeName(static_cast<SDL_Scancode>(c.sdl)));
        PressKey(c.sdl);
        winapi::PumpEvents();
        HRESULT result = DI_OK;
        const std::vector<DIDEVICEOBJECTDATA> records = Fetch(keyboard, &result);
        EXPECT_EQ(result, DI_OK);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].dwOfs, c.scanCode);
        EXPECT_EQ(records[0].dwData, 0x80u);
        EXPECT_EQ(records[1].dwOfs, c.scanCode);
        EXPECT_EQ(records[1].dwData, 0u);
        EXPECT_GT(records[0].dwSequence, lastSequence);
        EXPECT_GT(records[1].dwSequence, records[0].dwSequence);
        lastSequence = records[1].dwSequence;
    }
}

// Keys without a set-one code map to 0, including out-of-range SDL values. Injecting one gives no
// records, and the text typed with it gives none either.
TEST_F(DInputTest, KeysWithoutScanCodeMakeNoRecords) {
    for (const int sdl : {static_cast<int>(SDL_SCANCODE_UNKNOWN), static_cast<int>(SDL_SCANCODE_F24), -1,
                          static_cast<int>(SDL_NUM_SCANCODES), 100000})
        EXPECT_EQ(winapi::ScanCodeFromSdl(sdl), 0) << "SDL scancode " << sdl;

    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    ASSERT_NE(keyboard, nullptr);
    // F24 is one of the values checked above to map to 0.
    winapi::InjectKey(SDL_SCANCODE_F24, true);
    winapi::InjectText("x");
    winapi::InjectKey(SDL_SCANCODE_F24, false);
    winapi::PumpEvents();
    EXPECT_TRUE(Fetch(keyboard).empty());
}

// --- Characters paired with key-downs ------------------------------------------------

// One event as the system sends it.
struct KeyEvent {
    // kRepeat is a key-down marked as repeat; Send passes that flag to InjectKey so the layer can
    // drop it.
    enum Kind { kDown, kRepeat, kUp, kText } kind;
    int sdl;           // the key, for all but text
    const char* text;  // for text
};

// Down, Repeat, Up and Text build single events for the cases below.
KeyEvent Down(int sdl) {
    return {KeyEvent::kDown, sdl, nullptr};
}
KeyEvent Repeat(int sdl) {
    return {KeyEvent::kRepeat, sdl, nullptr};
}
KeyEvent Up(int sdl) {
    return {KeyEvent::kUp, sdl, nullptr};
}
// The UTF-8 text is borrowed, not copied, so it must outlive the Send call. String literals do.
KeyEvent Text(const char* utf8) {
    return {KeyEvent::kText, 0, utf8};
}

// A key pressed and released, with the text it typed in between when there is any.
std::vector<KeyEvent> Press(int sdl, const char* utf8 = nullptr) {
    // Without text the press is just down and up, like a key that types nothing.
    if (!utf8)
        return {Down(sdl), Up(sdl)};
    return {Down(sdl), Text(utf8), Up(sdl)};
}

// The events of each part, one part after the other.
std::vector<KeyEvent> Sequence(std::initializer_list<std::vector<KeyEvent>> parts) {
    // Concatenates the parts in the order given. For example, Sequence({{Text("x")},
    // Press(SDL_SCANCODE_LEFT)}) gives text, down, up.
    std::vector<KeyEvent> events;
    for (const std::vector<KeyEvent>& part : parts)
        events.insert(events.end(), part.begin(), part.end());
    return events;
}

// Injects the events in order without pumping. Callers pump once afterwards so all of them land in
// one fetch.
void Send(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& event : events) {
        // Repeat and Down both inject a key-down, differing only in the repeat flag, while Up
        // injects a key-up.
        if (event.kind == KeyEvent::kText)
            winapi::InjectText(event.text);
        else
            winapi::InjectKey(event.sdl, event.kind != KeyEvent::kUp, event.kind == KeyEvent::kRepeat);
    }
}

// A record of the fetch: the scan code, and its data (0x80 pressed, 0 released).
struct KeyRecord {
    // The record's dwOfs.
    DWORD scanCode;
    // The record's dwData.
    DWORD data;

    // Lets whole vectors of records be compared with EXPECT_EQ.
    bool operator==(const KeyRecord&) const = default;
    // Prints both fields in hex so failure messages match the scan codes written in the cases.
    friend std::ostream& operator<<(std::ostream& out, const KeyRecord& r) {
        return out << std::hex << "{0x" << r.scanCode << ", 0x" << r.data << "}";
    }
};

// The dwData of a key-down record; kReleased is that of a key-up record.
constexpr DWORD kPressed = 0x80;
constexpr DWORD kReleased = 0;

// What the input device asks after the fetch, in this order: the character count for a scan
// code and, when there are any, the characters (the second in the high byte).
struct CharacterQuestion {
    // Passed to CharacterOf after the fetch.
    DWORD scanCode;
    // The count CharacterOf must return: 0, 1 or 2.
    int count;
    // Checked only when count is above 0: the first character in the low byte and any second one
    // in the high byte.
    WORD characters;
};

// For each case the events are sent and pumped, the records fetched and compared, and then
// CharacterOf is asked about each scan code in the listed order. Its results show which text the
// layer paired with which delivered key-down.
TEST_F(DInputTest, KeyDownsGetTheCharactersOfTheTextThatFollowedThem) {
    struct Case {
        const char* name;
        std::vector<KeyEvent> events;
        std::vector<KeyRecord> records;
        std::vector<CharacterQuestion> questions;
    };
    // In the Text("x") cases the stray text comes before any key-down and must not be paired with
    // the key that follows.
    const Case cases[] = {
        // Text is paired with the key-down that produced it, in the code page.
        {"a umlaut", Press(SDL_SCANCODE_APOSTROPHE, "\xC3\xA4"), {{0x28, kPressed}, {0x28, kReleased}},
         {{0x28, 1, 0xE4}}},
        {"o umlaut", Press(SDL_SCANCODE_SEMICOLON, "\xC3\xB6"), {{0x27, kPressed}, {0x27, kReleased}},
         {{0x27, 1, 0xF6}}},
        {"u umlaut", Press(SDL_SCANCODE_LEFTBRACKET, "\xC3\xBC"), {{0x1A, kPressed}, {0x1A, kReleased}},
         {{0x1A, 1, 0xFC}}},
        {"sharp s", Press(SDL_SCANCODE_MINUS, "\xC3\x9F"), {{0x0C, kPressed}, {0x0C, kReleased}},
         {{0x0C, 1, 0xDF}}},
        {"euro", Press(SDL_SCANCODE_E, "\xE2\x82\xAC"), {{0x12, kPressed}, {0x12, kReleased}},
         {{0x12, 1, 0x80}}},
        {"small a", Press(SDL_SCANCODE_A, "a"), {{0x1E, kPressed}, {0x1E, kReleased}}, {{0x1E, 1, 'a'}}},
        {"capital A", Press(SDL_SCANCODE_A, "A"), {{0x1E, kPressed}, {0x1E, kReleased}}, {{0x1E, 1, 'A'}}},
        {"space", Press(SDL_SCANCODE_SPACE, " "), {{0x39, kPressed}, {0x39, kReleased}}, {{0x39, 1, ' '}}},
        {"quote on the 2 key", Press(SDL_SCANCODE_2, "\""), {{0x03, kPressed}, {0x03, kReleased}},
         {{0x03, 1, '"'}}},
        // A dead key that cannot combine with the next key gives both characters.
        {"text of two characters", Press(SDL_SCANCODE_X, "^x"), {{0x2D, kPressed}, {0x2D, kReleased}},
         {{0x2D, 2, '^' | 'x' << 8}}},
        // Keys without text, or whose text the code page lacks, give none; text without a
        // key-down waiting for it goes nowhere.
        {"no text", Sequence({{Text("x")}, Press(SDL_SCANCODE_LEFT)}), {{0xCB, kPressed}, {0xCB, kReleased}},
         {{0xCB, 0, 0}}},
        {"Cyrillic", Sequence({{Text("x")}, Press(SDL_SCANCODE_A, "\xD0\xB6")}), {{0x1E, kPressed}, {0x1E, kReleased}},
         {{0x1E, 0, 0}}},
        {"emoji", Sequence({{Text("x")}, Press(SDL_SCANCODE_B, "\xF0\x9F\x98\x80")}),
         {{0x30, kPressed}, {0x30, kReleased}}, {{0x30, 0, 0}}},
        // Only the first text after a key-down is paired.
        {"second text", {Down(SDL_SCANCODE_A), Text("a"), Text("b"), Up(SDL_SCANCODE_A)},
         {{0x1E, kPressed}, {0x1E, kReleased}}, {{0x1E, 1, 'a'}}},
        // SDL's repeats are dropped, and the text each brings with them.
        {"repeated key-downs",
         {Down(SDL_SCANCODE_A), Text("a"), Repeat(SDL_SCANCODE_A), Text("a"), Repeat(SDL_SCANCODE_A), Text("a"),
          Repeat(SDL_SCANCODE_A), Text("a"), Up(SDL_SCANCODE_A)},
         {{0x1E, kPressed}, {0x1E, kReleased}}, {{0x1E, 1, 'a'}}},
        // A key-down whose own text is missing, then a repeat with text, then a new key.
        {"repeat text after a key-down without its own",
         {Down(SDL_SCANCODE_A), Repeat(SDL_SCANCODE_A), Text("a"), Down(SDL_SCANCODE_B), Text("b"),
          Up(SDL_SCANCODE_A), Up(SDL_SCANCODE_B)},
         {{0x1E, kPressed}, {0x30, kPressed}, {0x1E, kReleased}, {0x30, kReleased}},
         {{0x1E, 0, 0}, {0x30, 1, 'b'}}},
        {"a key that was not delivered", Press(SDL_SCANCODE_A, "a"), {{0x1E, kPressed}, {0x1E, kReleased}},
         {{0x30, 0, 0}}},
        // Each key-down of a fetch gets its own character, text taking no records.
        {"four keys in one fetch",
         Sequence({Press(SDL_SCANCODE_A, "a"), Press(SDL_SCANCODE_LEFT), Press(SDL_SCANCODE_A, "A"),
                   Press(SDL_SCANCODE_APOSTROPHE, "\xC3\xA4")}),
         {{0x1E, kPressed}, {0x1E, kReleased}, {0xCB, kPressed}, {0xCB, kReleased}, {0x1E, kPressed},
          {0x1E, kReleased}, {0x28, kPressed}, {0x28, kReleased}},
         {{0x1E, 1, 'a'}, {0xCB, 0, 0}, {0x1E, 1, 'A'}, {0x28, 1, 0xE4}}},
        {"four letters in one fetch",
         Sequence({Press(SDL_SCANCODE_Q, "q"), Press(SDL_SCANCODE_W, "w"), Press(SDL_SCANCODE_E, "e"),
                   Press(SDL_SCANCODE_R, "r")}),
         {{0x10, kPressed}, {0x10, kReleased}, {0x11, kPressed}, {0x11, kReleased}, {0x12, kPressed},
          {0x12, kReleased}, {0x13, kPressed}, {0x13, kReleased}},
         {{0x10, 1, 'q'}, {0x11, 1, 'w'}, {0x12, 1, 'e'}, {0x13, 1, 'r'}}},
    };
    // One keyboard serves every case, and each case's fetch empties the buffer before the next
    // case sends.
    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    ASSERT_NE(keyboard, nullptr);
    // The cases run in order on the same device, so their questions are asked only after that
    // case's own fetch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(c.events);
        winapi::PumpEvents();
        HRESULT result = DI_OK;
        std::vector<KeyRecord> records;
        for (const DIDEVICEOBJECTDATA& record : Fetch(keyboard, &result))
            records.push_back({record.dwOfs, record.dwData});
        EXPECT_EQ(result, DI_OK);
        EXPECT_EQ(records, c.records);
        for (const CharacterQuestion& question : c.questions) {
            SCOPED_TRACE(testing::Message() << "scan code 0x" << std::hex << question.scanCode);
            // CharacterOf zeroes the value before asking. The preset survives only if
            // GetKeyboardState fails, and then the -1 count fails the assertion anyway.
            WORD characters = 0x7777;
            // ASSERT stops this case's remaining questions once a count is wrong, since the
            // characters would be meaningless.
            ASSERT_EQ(CharacterOf(question.scanCode, &characters), question.count);
            if (question.count > 0) {
                EXPECT_EQ(characters, question.characters);
            }
        }
    }
}

// --- Buffer limits ---------------------------------------------------------------------

TEST_F(DInputTest, RecordsPastTheBufferAreDroppedAndReported) {
    // With the default buffer of eight, each device gets nine events: keyboard records past the
    // eighth are dropped, and the first fetch reports DI_BUFFEROVERFLOW.
    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    IDirectInputDevice8A* mouse = AcquiredDevice(false);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(mouse, nullptr);
    // Keys 1 to 4 give eight records, filling the buffer exactly.
    for (int i = 0; i < 4; ++i)
        PressKey(SDL_SCANCODE_1 + i);
    // The 5 key is left held so its down record is the ninth. It is released at the end.
    winapi::InjectKey(SDL_SCANCODE_5, true);  // the ninth
    // Nine button events alternate down, up, starting with down (even i), so the ninth is a press
    // and the left button is left held.
    for (int i = 0; i < 9; ++i)
        winapi::InjectMouseButton(SDL_BUTTON_LEFT, i % 2 == 0);
    winapi::PumpEvents();

    HRESULT result = DI_OK;
    std::vector<DIDEVICEOBJECTDATA> records = Fetch(keyboard, &result);
    // The eight kept records are the oldest ones, not the newest.
    EXPECT_EQ(result, DI_BUFFEROVERFLOW);
    ASSERT_EQ(records.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // Records pair up per key: i=0,1 give 0x02 (key 1) and i=6,7 give 0x05 (key 4), with the
        // down record at each even i.
        EXPECT_EQ(records[i].dwOfs, static_cast<DWORD>(0x02 + i / 2)) << "record " << i;
        EXPECT_EQ(records[i].dwData, i % 2 == 0 ? 0x80u : 0u) << "record " << i;
    }
    // The overflow report and the kept records are consumed together. The next fetch is an empty
    // DI_OK.
    EXPECT_TRUE(Fetch(keyboard, &result).empty());
    EXPECT_EQ(result, DI_OK);

    records = Fetch(mouse, &result);
    EXPECT_EQ(result, DI_BUFFEROVERFLOW);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_TRUE(Fetch(mouse, &result).empty());
    EXPECT_EQ(result, DI_OK);
    winapi::InjectMouseButton(SDL_BUTTON_LEFT, false);
    winapi::InjectKey(SDL_SCANCODE_5, false);
    winapi::PumpEvents();
}

// Exactly filling the eight-record buffer is not an overflow.
TEST_F(DInputTest, EightRecordsFitWithoutOverflow) {
    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    ASSERT_NE(keyboard, nullptr);
    for (int i = 0; i < 4; ++i)
        PressKey(SDL_SCANCODE_A + i);
    winapi::PumpEvents();
    // Preset to the overflow code so the check proves that Fetch wrote DI_OK.
    HRESULT result = DI_BUFFEROVERFLOW;
    EXPECT_EQ(Fetch(keyboard, &result).size(), 8u);
    EXPECT_EQ(result, DI_OK);
}

// A fetch takes the oldest records up to the count it is given and leaves the rest for the next
// fetch.
TEST_F(DInputTest, FetchTakesAtMostTheRequestedCount) {
    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    ASSERT_NE(keyboard, nullptr);
    PressKey(SDL_SCANCODE_A);
    PressKey(SDL_SCANCODE_B);
    winapi::PumpEvents();
    // A and B give four records; a capacity of 3 takes A down, A up and B down, which is why
    // records[2] is B's 0x30.
    std::vector<DIDEVICEOBJECTDATA> records = Fetch(keyboard, nullptr, 3);
    ASSERT_EQ(records.size(), 3u);
    // What remains is B's key-up alone, fetched next.
    EXPECT_EQ(records[2].dwOfs, 0x30u);
    records = Fetch(keyboard);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].dwOfs, 0x30u);
    EXPECT_EQ(records[0].dwData, 0u);

    DIDEVICEOBJECTDATA record{};
    DWORD count = 1;
    // A record size other than sizeof(DIDEVICEOBJECTDATA), or a null count pointer, is refused
    // with DIERR_INVALIDPARAM.
    EXPECT_EQ(keyboard->GetDeviceData(sizeof record - 1, &record, &count, 0), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->GetDeviceData(sizeof record, &record, nullptr, 0), DIERR_INVALIDPARAM);
}

// A null array with count INFINITE flushes the buffer: the call succeeds, sets count to the number
// of records thrown away, and leaves the device recording.
TEST_F(DInputTest, FetchWithoutArrayDiscardsTheBuffer) {
    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    IDirectInputDevice8A* mouse = AcquiredDevice(false);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(mouse, nullptr);
    for (int i = 0; i < 3; ++i)
        PressKey(SDL_SCANCODE_A + i);
    winapi::InjectMouseMotion(5, 5, 2, 2);
    winapi::PumpEvents();

    // INFINITE asks for every buffered record to be discarded.
    DWORD count = INFINITE;
    EXPECT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0), DI_OK);
    // Three presses give six records.
    EXPECT_EQ(count, 6u);
    EXPECT_TRUE(Fetch(keyboard).empty());
    count = INFINITE;
    EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, 0), DI_OK);
    // One motion with both deltas non-zero gives an X record and a Y record.
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(Fetch(mouse).empty());

    // Recording goes on after the discard.
    PressKey(SDL_SCANCODE_Z);
    winapi::PumpEvents();
    const std::vector<DIDEVICEOBJECTDATA> records = Fetch(keyboard);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].dwOfs, 0x2Cu);
}

// --- Mouse records ---------------------------------------------------------------------

TEST_F(DInputTest, MouseButtonsBecomeButtonRecords) {
    // The first four SDL buttons map to DIMOFS_BUTTON0 to DIMOFS_BUTTON3, each press giving 0x80
    // and each release 0.
    const struct {
        int sdl;
        DWORD offset;
    } cases[] = {
        {SDL_BUTTON_LEFT, DIMOFS_BUTTON0},
        {SDL_BUTTON_RIGHT, DIMOFS_BUTTON1},
        {SDL_BUTTON_MIDDLE, DIMOFS_BUTTON2},
        {SDL_BUTTON_X1, DIMOFS_BUTTON3},
    };
    IDirectInputDevice8A* mouse = AcquiredDevice(false);
    ASSERT_NE(mouse, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL button " << c.sdl);
        winapi::InjectMouseButton(c.sdl, true);
        winapi::InjectMouseButton(c.sdl, false);
        winapi::PumpEvents();
        const std::vector<DIDEVICEOBJECTDATA> records = Fetch(mouse);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].dwOfs, c.offset);
        EXPECT_EQ(records[0].dwData, 0x80u);
        EXPECT_EQ(records[1].dwOfs, c.offset);
        EXPECT_EQ(records[1].dwData, 0u);
    }
    // A fifth button has no place in the state.
    winapi::InjectMouseButton(SDL_BUTTON_X2, true);
    winapi::InjectMouseButton(SDL_BUTTON_X2, false);
    winapi::PumpEvents();
    EXPECT_TRUE(Fetch(mouse).empty());
}

// Each motion gives one record per non-zero delta, X before Y, carrying the relative amount. The
// position passed to InjectMouseMotion does not appear in the records.
TEST_F(DInputTest, MotionGivesOneRecordPerMovedAxisXFirst) {
    const struct {
        int dx;
        int dy;
        std::vector<std::pair<DWORD, LONG>> records;
    } cases[] = {
        {5, -3, {{DIMOFS_X, 5}, {DIMOFS_Y, -3}}},
        {-12, 40, {{DIMOFS_X, -12}, {DIMOFS_Y, 40}}},
        {0, 7, {{DIMOFS_Y, 7}}},
        {-4, 0, {{DIMOFS_X, -4}}},
        {0, 0, {}},
    };
    // One mouse serves all cases; each fetch drains the previous case's records.
    IDirectInputDevice8A* mouse = AcquiredDevice(false);
    ASSERT_NE(mouse, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // The same absolute position each time, with only the deltas changing; {0, 0} must give no
        // records.
        winapi::InjectMouseMotion(100, 100, c.dx, c.dy);
        winapi::PumpEvents();
        const std::vector<DIDEVICEOBJECTDATA> records = Fetch(mouse);
        ASSERT_EQ(records.size(), c.records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].dwOfs, c.records[i].first);
            // dwData holds the signed delta as a DWORD, so it is cast back to LONG to compare
            // negative values.
            EXPECT_EQ(static_cast<LONG>(records[i].dwData), c.records[i].second);
        }
    }
}

// The display's own pointer, as SDL reports it when the pointer crosses a window: an event
// pushed without the injected events' mark.
void PushDisplayMotion(HWND window, int x, int y) {
    // Builds a motion event for the SDL window behind the given HWND and pushes it straight into
    // SDL's queue. It bypasses the injection hooks, so it lacks their mark.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(winapi::GetSdlWindow(window));
    event.motion.x = x;
    event.motion.y = y;
    // The relative motion equals the position, as if the pointer entered from the window's corner.
    event.motion.xrel = x;
    event.motion.yrel = y;
    SDL_PushEvent(&event);
}

// Checks that while the display pointer is ignored, the pushed display motion neither moves the
// cursor nor makes records, while injected events still do both. Turned back off, the display
// motion counts again.
TEST_F(DInputTest, IgnoringTheDisplaysPointerKeepsOnlyInjectedMouseEvents) {
    IDirectInputDevice8A* mouse = AcquiredDevice(false);
    ASSERT_NE(mouse, nullptr);
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(m_window, &frame));
    // Cursor positions are checked against the window frame, whose corner GetWindowRect gave
    // above.
    winapi::IgnoreDisplayPointer(true);
    winapi::InjectMouseMotion(20, 30, 2, 3);
    PushDisplayMotion(m_window, 200, 150);
    winapi::InjectMouseButton(SDL_BUTTON_LEFT, true);
    winapi::PumpEvents();
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    // The cursor follows the injected position 20,30, not the pushed 200,150.
    EXPECT_EQ(cursor.x, frame.left + 20);
    EXPECT_EQ(cursor.y, frame.top + 30);
    std::vector<DIDEVICEOBJECTDATA> records = Fetch(mouse);
    // Injected motion with deltas 2,3 gives X and Y records, then the press; the display motion
    // adds nothing.
    ASSERT_EQ(records.size(), 3u) << "x, y and the press";
    EXPECT_EQ(records[2].dwOfs, DIMOFS_BUTTON0);

    winapi::IgnoreDisplayPointer(false);
    PushDisplayMotion(m_window, 200, 150);
    winapi::InjectMouseButton(SDL_BUTTON_LEFT, false);
    winapi::PumpEvents();
    ASSERT_TRUE(GetCursorPos(&cursor));
    // With ignoring off, the pushed display motion now moves the cursor to 200,150 within the
    // frame.
    EXPECT_EQ(cursor.x, frame.left + 200);
    EXPECT_EQ(cursor.y, frame.top + 150);
    records = Fetch(mouse);
    EXPECT_EQ(records.size(), 3u) << "the display's movement and the release";
}

// Each wheel step is worth 120 in a DIMOFS_Z record. The flipped flag negates it: 1 gives 120, 1
// flipped gives -120, 3 gives 360.
TEST_F(DInputTest, WheelStepsAreOneHundredTwentyEach) {
    const struct {
        int amount;
        bool flipped;
        LONG expected;
    } cases[] = {
        {1, false, 120}, {-1, false, -120}, {1, true, -120}, {-1, true, 120}, {3, false, 360},
    };
    IDirectInputDevice8A* mouse = AcquiredDevice(false);
    ASSERT_NE(mouse, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.flipped ? " flipped" : ""));
        // One InjectWheel call makes one record whatever the step count.
        winapi::InjectWheel(c.amount, c.flipped);
        winapi::PumpEvents();
        const std::vector<DIDEVICEOBJECTDATA> records = Fetch(mouse);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].dwOfs, DIMOFS_Z);
        EXPECT_EQ(static_cast<LONG>(records[0].dwData), c.expected);
    }
}

// --- Immediate state -------------------------------------------------------------------

TEST_F(DInputTest, KeyboardStateShowsHeldKeys) {
    // The 256-byte snapshot marks held keys with 0x80 at their scan code and all others with 0. A
    // wrong size, a null buffer or an unacquired device is rejected.
    IDirectInputDevice8A* keyboard = AcquiredDevice(true);
    ASSERT_NE(keyboard, nullptr);
    const int held[] = {SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_RCTRL};
    for (const int key : held)
        winapi::InjectKey(key, true);
    winapi::PumpEvents();

    BYTE keys[256];
    // Filled with 0xAA so any byte GetDeviceState left unwritten would fail the check.
    memset(keys, 0xAA, sizeof keys);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    for (int key = 0; key < 256; ++key) {
        // 0x1E, 0xCB and 0x9D are A, Left and right Ctrl in kKeyCases.
        const bool down = key == 0x1E || key == 0xCB || key == 0x9D;
        EXPECT_EQ(keys[key], down ? 0x80 : 0) << "key 0x" << std::hex << key;
    }

    winapi::InjectKey(SDL_SCANCODE_A, false);
    winapi::PumpEvents();
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(keys[0x1E], 0);
    EXPECT_EQ(keys[0xCB], 0x80);

    // The keyboard state must be exactly 256 bytes; 255 is refused.
    EXPECT_EQ(keyboard->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, nullptr), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard->Unacquire(), DI_OK);
    // Once unacquired, state reads fail instead of returning a stale snapshot.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);

    // Releases the keys still held: A again, then Left and right Ctrl.
    for (const int key : held)
        winapi::InjectKey(key, false);
    winapi::PumpEvents();
}

// Movement and wheel add up between reads and reset after each read, while buttons report what is
// currently held.
TEST_F(DInputTest, MouseStateAccumulatesMovementSinceTheLastRead) {
    IDirectInputDevice8A* mouse = AcquiredDevice(false);
    ASSERT_NE(mouse, nullptr);
    winapi::InjectMouseMotion(10, 10, 5, -3);
    winapi::InjectMouseMotion(12, 11, 2, 1);
    winapi::InjectWheel(1);
    winapi::InjectWheel(1, true);
    winapi::InjectWheel(-2);
    winapi::InjectMouseButton(SDL_BUTTON_LEFT, true);
    winapi::InjectMouseButton(SDL_BUTTON_X1, true);
    winapi::PumpEvents();

    DIMOUSESTATE state{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    // X adds the deltas 5 and 2 to give 7, and Y adds -3 and 1 to give -2.
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, -2);
    // Wheel steps 1, 1 flipped and -2 give 120 - 120 - 240 = -240.
    EXPECT_EQ(state.lZ, -240);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.rgbButtons[1], 0);
    EXPECT_EQ(state.rgbButtons[2], 0);
    EXPECT_EQ(state.rgbButtons[3], 0x80);

    // A second read sees no new movement; held buttons stay.
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    // The first read consumed the accumulated movement, so every axis reads 0.
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.rgbButtons[3], 0x80);

    winapi::InjectMouseButton(SDL_BUTTON_LEFT, false);
    winapi::InjectMouseButton(SDL_BUTTON_X1, false);
    winapi::InjectMouseMotion(13, 11, 1, 0);
    winapi::PumpEvents();
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 1);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[3], 0);

    // A size other than sizeof(DIMOUSESTATE) is refused.
    EXPECT_EQ(mouse->GetDeviceState(sizeof state - 1, &state), DIERR_INVALIDPARAM);
}

// --- Failure switches ------------------------------------------------------------------

// Everything a call needs, made before a failure is switched on.
struct Rig {
    // Loaded once per rig so the find-function step has a handle even while the load-library
    // switch is on.
    HMODULE library = nullptr;
    IDirectInput8A* input = nullptr;
    IDirectInputDevice8A* keyboard = nullptr;
    IDirectInputDevice8A* mouse = nullptr;
    HWND window = nullptr;

    // Builds everything before any failure is switched on. Each step in kSteps can then be tried
    // alone without its switch breaking the set-up it needs.
    explicit Rig(HWND target) : window(target) {
        library = LoadLibraryA("dinput8.dll");
        input = CreateInterface();
        if (input) {
            keyboard = CreateReadyDevice(input, window, true);
            mouse = CreateReadyDevice(input, window, false);
        }
    }
    // Unacquires and releases whichever devices were made, then the interface.
    ~Rig() {
        for (IDirectInputDevice8A* device : {keyboard, mouse}) {
            if (device) {
                device->Unacquire();
                device->Release();
            }
        }
        if (input)
            input->Release();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // True only if every part was made. The tests assert this before turning on a switch.
    bool Complete() const { return library && input && keyboard && mouse; }
};

// Creates and at once releases a device of the given kind. It succeeds only if CreateDevice
// reports success and also returns a device.
bool CreateSucceeds(Rig& rig, const GUID& guid) {
    IDirectInputDevice8A* device = nullptr;
    const HRESULT result = rig.input->CreateDevice(guid, &device, nullptr);
    // Released even on a failed result so no device is leaked.
    if (device)
        device->Release();
    // device still holds the pointer value after Release, so this tests only whether one was
    // returned.
    return SUCCEEDED(result) && device;
}

// Acquires first, so a switch on the data step must not make Acquire fail: otherwise this returns
// false without ever reading.
bool DataSucceeds(IDirectInputDevice8A* device) {
    if (FAILED(device->Acquire()))
        return false;
    DIDEVICEOBJECTDATA records[8];
    DWORD count = 8;
    // Reading eight records exercises the buffered read without needing any input.
    return SUCCEEDED(device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0));
}

// The buffer is 256 bytes, so size may be 256 for the keyboard or sizeof(DIMOUSESTATE) for the
// mouse.
bool StateSucceeds(IDirectInputDevice8A* device, DWORD size) {
    if (FAILED(device->Acquire()))
        return false;
    BYTE state[256];
    // The call passes or fails on the switch alone, since the size matches the device.
    return SUCCEEDED(device->GetDeviceState(size, state));
}

using winapi::EInputStep;

// One entry per failure switch, with a call that succeeds exactly when that switch is off. The
// static_assert below checks that every EInputStep value has an entry.
const struct {
    EInputStep step;
    const char* name;
    // Receives a Rig already complete, so the call only exercises its own step.
    bool (*call)(Rig&);
} kSteps[] = {
    {EInputStep::kLoadLibrary, "load library", [](Rig&) { return LoadLibraryA("dinput8.dll") != nullptr; }},
    {EInputStep::kGetProcAddress, "find function",
     [](Rig& rig) { return GetProcAddress(rig.library, "DirectInput8Create") != nullptr; }},
    {EInputStep::kCreateInterface, "create interface",
     [](Rig&) {
         IDirectInput8A* input = CreateInterface();
         if (input)
             input->Release();
         return input != nullptr;
     }},
    {EInputStep::kKeyboardStatus, "keyboard status",
     [](Rig& rig) { return SUCCEEDED(rig.input->GetDeviceStatus(GUID_SysKeyboard)); }},
    {EInputStep::kKeyboardCreate, "keyboard create", [](Rig& rig) { return CreateSucceeds(rig, GUID_SysKeyboard); }},
    {EInputStep::kKeyboardDataFormat, "keyboard data format",
     [](Rig& rig) { return SUCCEEDED(rig.keyboard->SetDataFormat(&c_dfDIKeyboard)); }},
    {EInputStep::kKeyboardCooperativeLevel, "keyboard cooperative level",
     [](Rig& rig) { return SUCCEEDED(rig.keyboard->SetCooperativeLevel(rig.window, kForeground)); }},
    {EInputStep::kKeyboardBufferSize, "keyboard buffer size",
     [](Rig& rig) { return SUCCEEDED(SetBufferSize(rig.keyboard, 8)); }},
    {EInputStep::kMouseStatus, "mouse status",
     [](Rig& rig) { return SUCCEEDED(rig.input->GetDeviceStatus(GUID_SysMouse)); }},
    {EInputStep::kMouseCreate, "mouse create", [](Rig& rig) { return CreateSucceeds(rig, GUID_SysMouse); }},
    {EInputStep::kMouseDataFormat, "mouse data format",
     [](Rig& rig) { return SUCCEEDED(rig.mouse->SetDataFormat(&c_dfDIMouse)); }},
    {EInputStep::kMouseCooperativeLevel, "mouse cooperative level",
     [](Rig& rig) { return SUCCEEDED(rig.mouse->SetCooperativeLevel(rig.window, kForeground)); }},
    {EInputStep::kMouseBufferSize, "mouse buffer size", [](Rig& rig) { return SUCCEEDED(SetBufferSize(rig.mouse, 8)); }},
    {EInputStep::kKeyboardData, "keyboard data", [](Rig& rig) { return DataSucceeds(rig.keyboard); }},
    {EInputStep::kKeyboardState, "keyboard state", [](Rig& rig) { return StateSucceeds(rig.keyboard, 256); }},
    {EInputStep::kMouseData, "mouse data", [](Rig& rig) { return DataSucceeds(rig.mouse); }},
    {EInputStep::kMouseState, "mouse state",
     [](Rig& rig) { return StateSucceeds(rig.mouse, sizeof(DIMOUSESTATE)); }},
};

TEST_F(DInputTest, EachFailureSwitchFailsItsOwnCallOnly) {
    // Breaks the build if an EInputStep is added without an entry here.
    static_assert(std::size(kSteps) == static_cast<size_t>(EInputStep::kCount));
    winapi::ForceActiveWindow(1);
    // Every switch is paired with every call: seventeen steps give 289 fresh rigs.
    for (const auto& failing : kSteps) {
        for (const auto& call : kSteps) {
            SCOPED_TRACE(testing::Message() << "switch: " << failing.name << ", call: " << call.name);
            // Built before the switch goes on, so set-up never sees the failure.
            Rig rig(m_window);
            ASSERT_TRUE(rig.Complete());
            winapi::SetInputFailure(failing.step, true);
            // Entries are compared by address: only the call of the switched step may fail, and
            // every other call must succeed.
            EXPECT_EQ(call.call(rig), &failing != &call);
            // Cleared before the next rig is built, so no switch leaks into another pair's set-up.
            winapi::ClearInputFailures();
        }
    }
}

// Checks that ClearInputFailures turns every switch off, and that turning a single switch on and
// then off leaves it off.
TEST_F(DInputTest, ClearedOrSwitchedOffFailuresLetEveryCallSucceed) {
    winapi::ForceActiveWindow(1);
    for (const auto& step : kSteps)
        winapi::SetInputFailure(step.step, true);
    // All seventeen switches were on just before this clear.
    winapi::ClearInputFailures();
    winapi::SetInputFailure(EInputStep::kMouseState, true);
    winapi::SetInputFailure(EInputStep::kMouseState, false);
    // A fresh rig per step, with no switch on, must let every call succeed.
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.name);
        Rig rig(m_window);
        ASSERT_TRUE(rig.Complete());
        EXPECT_TRUE(step.call(rig));
    }
}

}  // namespace

}  // namespace d_input_test
