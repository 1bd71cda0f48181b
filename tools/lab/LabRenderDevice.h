// The lab world's render device: the recording device, whose textures are only their files'
// sizes and formats. A lab's records hold no pixels, and decoding every texture of the game's
// graphics was a third of the lab tool's time under the sanitizers.
#pragma once

#include "tools/render/RecordingRenderDevice.h"

class CLabRenderDevice : public CRecordingRenderDevice {
public:
    int LoadTexture(const char* fileName, CTexture2D** out) override;
};
