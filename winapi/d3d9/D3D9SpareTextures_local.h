// The OpenGL storage and system-memory copy of released textures, kept for the next texture
// of the same shape: a font's glyph page is made anew for every glyph it gains, and a device
// that takes over a released device's context loads the same textures again. Fresh memory on
// both sides (the driver's and the copy's) was most of the cost of making a texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "winapi/d3d9/D3D9.h"
#include "winapi/d3d9/D3D9TestHooks.h"
#include "winapi/d3d9/Gl_local.h"

namespace winapi::d3d {

struct STextureShape {
    UINT width;
    UINT height;
    UINT levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;

    bool operator==(const STextureShape&) const = default;
};

struct SSpareTexture {
    STextureShape shape;
    GLuint name;
    std::vector<std::vector<uint8_t>> levels;  // the system-memory copy, level by level
};

class CSpareTextures {
public:
    // At most this many bytes of system-memory copies are kept (as many again in the driver).
    static constexpr size_t kMaxBytes = kSpareTextureLimit;

    CSpareTextures() = default;
    CSpareTextures(CSpareTextures&& other) noexcept;
    CSpareTextures& operator=(CSpareTextures&& other) noexcept;
    CSpareTextures(const CSpareTextures&) = delete;
    CSpareTextures& operator=(const CSpareTextures&) = delete;

    // The texture of the shape kept last, taken out; none when none of that shape is kept.
    std::optional<SSpareTexture> Take(const STextureShape& shape);
    // Kept for a later texture; the oldest go while more than kMaxBytes are kept, their names
    // deleted in the current context, which must be the one they belong to.
    void Keep(SSpareTexture texture);
    // Deletes every texture kept, in the current context.
    void Delete();
    // Lets go of every texture without deleting a name: their context is going, and its names
    // with it.
    void Forget();

    size_t Count() const { return m_Textures.size(); }
    size_t Bytes() const { return m_nBytes; }

private:
    std::deque<SSpareTexture> m_Textures;
    size_t m_nBytes = 0;
};

}  // namespace winapi::d3d
