// The game on the recording render device, with the real window, input and sound: for tests
// that read the calls a frame or a set-up makes instead of its pixels.
#pragma once

#include "game/app/Game.h"

class CRecordingGame : public CGame {
public:
    int CreateDevices() override;
};
