/*
 * Makes the game's devices: the recording render device, OpenAL sound and the DX input device, and
 * always answers 1.
 */
#include "tests/support/RecordingGame.h"

#include "engine/platform/InputDeviceDX.h"
#include "engine/sound/SoundDeviceOpenAL.h"
#include "tools/render/RecordingRenderDevice.h"

int CRecordingGame::CreateDevices() {
    m_pRenderDevice = new CRecordingRenderDevice;
    m_pSoundDevice = new CSoundDeviceOpenAL;
    m_pInputDevice = new CInputDeviceDX;
    return 1;
}
