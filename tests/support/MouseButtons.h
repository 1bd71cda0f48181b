// The left mouse button pressed or let go of through the window layer's test hooks, for tests
// that click the game's scene as the input device reads it.
#pragma once

#include "engine/core/frame/BaseGame.h"
#include "engine/platform/InputDevice.h"
#include "tests/support/GameFrames.h"
#include "winapi/window/WindowTestHooks.h"

// The window layer's number of the left button (SDL's; the tests do not see SDL's headers).
inline constexpr int kSdlLeftButton = 1;

// The button down or up as the input device reads it in its frame at time; the window must be
// active (winapi::ForceActiveWindow) for the press to arrive.
inline void SetLeftButton(CBaseGame* game, bool down, double time) {
    winapi::InjectMouseButton(kSdlLeftButton, down);
    PumpGameMessages(game);
    if (game->m_pInputDevice)
        game->m_pInputDevice->Update(time);
}
