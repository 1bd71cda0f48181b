/*
 * Gives a lab texture only its shape: the file's bytes go through LoadTgaShape into a new texture,
 * and null arguments yield 0.
 */
#include "tools/lab/LabRenderDevice.h"

#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/graphics/Texture2D.h"

int CLabRenderDevice::LoadTexture(const char* fileName, CTexture2D** out) {
    if (!fileName || !out)
        return 0;
    *out = new CTexture2D;
    std::vector<uint8_t> data;
    return ReadFileBytes(fileName, &data) && (*out)->LoadTgaShape(data.data(), data.size(), 0, 0, this);
}
