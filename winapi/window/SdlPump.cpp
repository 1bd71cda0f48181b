// The one place that takes events from SDL, and the test entry that feeds events into it.
#include <SDL.h>

#include <cstring>

#include "winapi/window/WinLayer.h"
#include "winapi/window/WinState_local.h"
#include "winapi/window/WindowTestHooks.h"

namespace winapi {
namespace {

// The mouse instance that injected events carry, which tells them from the display's.
constexpr Uint32 kInjectedMouse = 0x7E57;
// When set, Dispatch drops pointer events that come from the real display, so only injected
// pointer input reaches the windows; it is switched through IgnoreDisplayPointer.
bool s_bIgnoreDisplayPointer = false;

// True only for motion, button and wheel events whose mouse instance is not the injected one.
// Keys, text and window events never count here, so the switch leaves them untouched.
bool IsDisplayPointer(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return event.motion.which != kInjectedMouse;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.which != kInjectedMouse;
    case SDL_MOUSEWHEEL:
        return event.wheel.which != kInjectedMouse;
    default:
        return false;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    // Events for a window that is destroyed, or not known at all, are dropped here.
    detail::WindowRecord* record = detail::FindLiveWindowBySdlId(event.windowID);
    if (!record)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        detail::PostClose(record->handle);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The window becomes the focus window before OnFocusGained runs.
        detail::SetFocusWindow(record->handle);
        detail::OnFocusGained();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A loss clears the focus only when it comes from the window that holds it. A late loss
        // from a window whose focus already moved elsewhere changes nothing.
        if (detail::GetFocusWindow() == record->handle) {
            detail::SetFocusWindow(nullptr);
            // A window forced active for a test stays active whatever the display says.
            if (GetForegroundWindow() != record->handle)
                detail::OnFocusLost();
        }
        break;
    default:
        break;
    }
}

void Dispatch(const SDL_Event& event) {
    // The filter runs before every case, so while it is on the display's pointer events never
    // reach HandleInputEvent.
    if (s_bIgnoreDisplayPointer && IsDisplayPointer(event))
        return;
    switch (event.type) {
    case SDL_QUIT:
        // Also raised by Ctrl+C: it takes the close path, so the program still saves.
        for (const HWND window : detail::LiveWindows())
            detail::PostClose(window);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        // Keys and text pass whether they are injected or not, since they carry no mouse instance
        // to tell them apart.
        detail::HandleInputEvent(event);
        break;
    default:
        break;
    }
}

// Injected events go to the newest window; none are pushed without one.
Uint32 TargetWindowId() {
    const detail::WindowRecord* record = detail::NewestLiveWindow();
    // Gives 0 when there is no live window, or when its record has no SDL window.
    return record && record->sdl ? SDL_GetWindowID(record->sdl) : 0;
}

// Injected events go through SDL's own queue, so they arrive through PumpEvents along with the
// display's events.
void Push(SDL_Event* event) {
    SDL_PushEvent(event);
}

void PushWindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = TargetWindowId();
    event.window.event = kind;
    Push(&event);
}

}  // namespace

void PumpEvents() {
    // Before EnsureVideo has started SDL's video there is no queue to poll, so this returns at
    // once.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    // Drains until the queue is empty. An event pushed by a handler during dispatch is picked up
    // in the same call.
    while (SDL_PollEvent(&event))
        Dispatch(event);
}

void InjectKey(int sdlScancode, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = TargetWindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    // Only the scancode is filled. The keycode and modifiers stay zero from the zeroed event.
    event.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
    Push(&event);
}

void InjectText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = TargetWindowId();
    // SDL_strlcpy truncates to the fixed text buffer and always terminates it. A null string sends
    // an empty text event.
    SDL_strlcpy(event.text.text, utf8 ? utf8 : "", sizeof event.text.text);
    Push(&event);
}

void InjectMouseButton(int sdlButton, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = TargetWindowId();
    // Marks the event as injected, so the IgnoreDisplayPointer switch never filters it.
    event.button.which = kInjectedMouse;
    event.button.button = static_cast<Uint8>(sdlButton);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Each injected press counts as a single click.
    event.button.clicks = 1;
    Push(&event);
}

void InjectMouseMotion(int x, int y, int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = TargetWindowId();
    event.motion.which = kInjectedMouse;
    event.motion.x = x;
    event.motion.y = y;
    // Position and deltas are taken as given and not checked against each other. For example, (10,
    // 10, 3, 0) reports a move of 3 to the right that ends at 10, 10.
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Push(&event);
}

void InjectWheel(int amount, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = TargetWindowId();
    event.wheel.which = kInjectedMouse;
    event.wheel.y = amount;
    // The whole and precise amounts match: 2 gives y = 2 and preciseY = 2.0.
    event.wheel.preciseY = static_cast<float>(amount);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    Push(&event);
}

void InjectFocus(bool gained) {
    // Takes the same window-event path as the display's. A loss therefore leaves focus state alone
    // while ForceActiveWindow keeps the window foreground.
    PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void InjectClose() {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

void InjectQuit() {
    // Quit carries no window; Dispatch posts a close to every live window.
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(&event);
}

void IgnoreDisplayPointer(bool ignore) {
    // Takes effect from the next dispatched event, and injected pointer events always pass.
    s_bIgnoreDisplayPointer = ignore;
}

}  // namespace winapi
