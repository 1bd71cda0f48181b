// The steps of the game's own frame loop that the tests, the picture programs and the input
// driver run one at a time, and what they read back: header-only, so that every program that
// compiles the game's fixture has them without another library.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/frame/BaseGame.h"
#include "engine/platform/Viewport.h"
#include "tests/support/GameRoot.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/TempDir.h"
#include "winapi/d3d9/D3D9TestHooks.h"

// Hands the window's waiting messages to the input devices, as the loop does before a frame.
inline void PumpGameMessages(CBaseGame* game) {
    while (game->m_pViewport->ProcessMessages()) {
    }
}

// The messages handed on, then the application's update: a frame of the loop without its
// drawing. The update's result.
inline int StepGame(CBaseGame* game, double dt) {
    PumpGameMessages(game);
    return game->Update(dt);
}

// What the Direct3D 9 device's back buffer holds, read before it is presented; all black at
// the expected size when it cannot be read or has another size.
inline PixelFrame GrabBackBuffer(IDirect3DDevice9* device, int width, int height) {
    PixelFrame frame;
    if (!winapi::d3d::ReadBackBuffer(device, &frame.pixels, &frame.width, &frame.height) || frame.width != width ||
        frame.height != height) {
        frame.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        frame.width = width;
        frame.height = height;
    }
    return frame;
}

// Why the start-up in the working directory failed, on stderr under the program's name: the
// failure lines of its log, or that it left none.
inline void PrintStartFailures(const char* program, const char* logFile) {
    if (!FileExists(logFile)) {
        fprintf(stderr, "%s: start-up failed and left no %s\n", program, logFile);
        return;
    }
    for (const std::string& line : LogFailureLines(ReadText(logFile)))
        fprintf(stderr, "%s: %s\n", program, line.c_str());
}
