// The window layer's scancode that the input devices report as a scan code, for tests that
// press keys through the window layer's test hooks.
#pragma once

#include "winapi/window/DInput.h"

// SDL's scancodes run below this (SDL_NUM_SCANCODES; the tests do not see SDL's headers).
inline constexpr int kSdlScancodeCount = 512;

// The window layer's scancode of an input device's scan code; 0 when none has it.
inline int SdlScancodeOf(int scanCode) {
    for (int sdl = 1; sdl < kSdlScancodeCount; ++sdl) {
        if (winapi::ScanCodeFromSdl(sdl) == scanCode)
            return sdl;
    }
    return 0;
}
