// Textures and vertex and index buffers: OpenGL objects with a copy in system memory that
// locks hand out and unlocks upload.
#include <algorithm>
#include <cstring>

#include "winapi/d3d9/D3D9_local.h"

namespace winapi::d3d {

// Maps a Direct3D format to the GL internal format, the upload format and type, the bytes per
// pixel and the swizzle. X formats swizzle alpha to one so the unused bits read as opaque. A8
// routes red to alpha with black colour, L8 copies red into all three colours, and A8L8 stores
// luminance in red and alpha in green. Unknown formats return false and leave `out` untouched.
bool TextureFormat(D3DFORMAT format, GlFormat* out) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case D3DFMT_X8R8G8B8:
        *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case D3DFMT_R5G6B5:
        *out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case D3DFMT_A1R5G5B5:
        *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case D3DFMT_X1R5G5B5:
        *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case D3DFMT_A4R4G4B4:
        *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case D3DFMT_A8:
        *out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        return true;
    case D3DFMT_L8:
        *out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        return true;
    case D3DFMT_A8L8:
        *out = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
        return true;
    default:
        return false;
    }
}

// --- Textures ---------------------------------------------------------------------------

CGlTexture::CGlTexture(CDevice* device, const STextureShape& shape, const GlFormat& glFormat,
                       std::optional<SSpareTexture> spare)
    : m_pDevice(device), m_format(shape.format), m_pool(shape.pool), m_nUsage(shape.usage), m_glFormat(glFormat) {
    // Counted per pool, and balanced by ResourceDestroyed in the destructor.
    device->ResourceCreated(shape.pool);
    for (UINT level = 0; level < shape.levels; ++level) {
        // Each level halves down to no less than 1. For 256x64, level 6 is 4x1 and level 8 is 1x1.
        const UINT w = std::max(shape.width >> level, 1u);
        const UINT h = std::max(shape.height >> level, 1u);
        const size_t bytes = size_t{w} * h * static_cast<size_t>(glFormat.bytesPerPixel);
        std::vector<uint8_t> storage;
        if (spare) {
            // A released texture's copy, as a new one's: zeros.
            storage = std::move(spare->levels[level]);
            std::fill(storage.begin(), storage.end(), uint8_t{0});
        } else {
            storage.assign(bytes, 0);
        }
        // Every level starts as not uploaded and not locked, with no lock flags.
        m_Levels.push_back(Level{w, h, std::move(storage), false, 0, false});
    }
    // Each level counts as held back until Upload first sends it. UploadHeldBack stops as soon as
    // this count reaches zero.
    m_nLevelsHeldBack = shape.levels;
    // The texture is never bound to create or fill it, so the device's record of bound
    // textures stays true. Its levels go up as they are unlocked, and any still held only
    // here before it is first drawn with: most textures are filled at once, and uploading
    // their zeros first doubled the work. So a released texture's storage serves as it is,
    // whatever it held.
    device->MakeCurrent();
    if (spare) {
        // The released texture's name already has its storage and swizzle. Its base level is reset
        // because UseBaseLevel may have raised it.
        m_glTexture = spare->name;
        glTextureParameteri(m_glTexture, GL_TEXTURE_BASE_LEVEL, 0);
        return;
    }
    // Storage for the whole chain at once.
    glCreateTextures(GL_TEXTURE_2D, 1, &m_glTexture);
    glTextureParameteri(m_glTexture, GL_TEXTURE_BASE_LEVEL, 0);
    // Sampling is capped at the last level that has storage.
    glTextureParameteri(m_glTexture, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(shape.levels - 1));
    glTextureParameteriv(m_glTexture, GL_TEXTURE_SWIZZLE_RGBA, glFormat.swizzle);
    // Immutable storage for the whole chain, sized from level 0.
    glTextureStorage2D(m_glTexture, static_cast<GLsizei>(shape.levels), glFormat.internalFormat,
                       static_cast<GLsizei>(m_Levels[0].width), static_cast<GLsizei>(m_Levels[0].height));
}

// The GL context must already be current. Only the first upload of a level lowers the held-back
// count, so repeated unlocks cannot drive it below zero.
void CGlTexture::Upload(UINT level) {
    Level& l = m_Levels[level];
    if (!l.uploaded) {
        l.uploaded = true;
        --m_nLevelsHeldBack;
    }
    glTextureSubImage2D(m_glTexture, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(l.width),
                        static_cast<GLsizei>(l.height), m_glFormat.format, m_glFormat.type, l.bytes.data());
}

void CGlTexture::UploadHeldBack() {
    // The loop ends early once the count shows that no level is left to send.
    for (UINT level = 0; m_nLevelsHeldBack > 0 && level < m_Levels.size(); ++level) {
        if (!m_Levels[level].uploaded)
            Upload(level);
    }
}

// The GL texture is not deleted here. Its name and level bytes go to the device's spare pool,
// where CreateTexture can reuse them through Take for a later texture. ForgetTexture runs first so
// the device drops this texture from its records.
CGlTexture::~CGlTexture() {
    m_pDevice->MakeCurrent();
    m_pDevice->ForgetTexture(this);
    SSpareTexture spare{{m_Levels[0].width, m_Levels[0].height, static_cast<UINT>(m_Levels.size()), m_nUsage, m_format,
                         m_pool},
                        m_glTexture,
                        {}};
    for (Level& level : m_Levels)
        spare.levels.push_back(std::move(level.bytes));
    m_pDevice->KeepSpareTexture(std::move(spare));
    m_pDevice->ResourceDestroyed(m_pool);
}

ULONG CGlTexture::Release() {
    const ULONG left = DropReference();
    if (!left)
        delete this;
    return left;
}

// Takes effect when the texture is next drawn with (CDevice::BindTextures).
DWORD CGlTexture::SetLOD(DWORD lod) {
    // Only managed textures take a level of detail. Others ignore the call and return 0. The value
    // is clamped to the last level, so lod 9 on a five-level texture becomes 4.
    const DWORD previous = m_nLod;
    if (m_pool != D3DPOOL_MANAGED)
        return 0;
    m_nLod = std::min<DWORD>(lod, static_cast<DWORD>(m_Levels.size()) - 1);
    return previous;
}

void CGlTexture::UseBaseLevel(DWORD level) {
    // Clamped to the last level. The GL call is skipped when the level is unchanged, and the
    // context must be current.
    level = std::min<DWORD>(level, static_cast<DWORD>(m_Levels.size()) - 1);
    if (level == m_nBaseLevel)
        return;
    m_nBaseLevel = level;
    glTextureParameteri(m_glTexture, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(level));
}

HRESULT CGlTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (!desc || level >= m_Levels.size())
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{m_format, D3DRTYPE_SURFACE, m_nUsage, m_pool, D3DMULTISAMPLE_NONE, 0,
                            m_Levels[level].width, m_Levels[level].height};
    return D3D_OK;
}

HRESULT CGlTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // A level can hold only one lock at a time.
    if (!locked || level >= m_Levels.size() || m_Levels[level].locked)
        return D3DERR_INVALIDCALL;
    Level& l = m_Levels[level];
    const int bpp = m_glFormat.bytesPerPixel;
    size_t offset = 0;
    if (rect) {
        // Right and bottom are exclusive and must lie inside the level.
        if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
            static_cast<UINT>(rect->right) > l.width || static_cast<UINT>(rect->bottom) > l.height)
            return D3DERR_INVALIDCALL;
        // Byte offset of the rectangle's top-left pixel. For A8R8G8B8 at width 64, with left 2 and
        // top 3, it is (3*64+2)*4 = 776, and the pitch is 256. pBits points into the system-memory
        // copy.
        offset = (static_cast<size_t>(rect->top) * l.width + static_cast<size_t>(rect->left)) * static_cast<size_t>(bpp);
    }
    l.locked = true;
    l.lockFlags = flags;
    locked->Pitch = static_cast<int>(l.width) * bpp;
    locked->pBits = l.bytes.data() + offset;
    return D3D_OK;
}

HRESULT CGlTexture::UnlockRect(UINT level) {
    if (level >= m_Levels.size() || !m_Levels[level].locked)
        return D3DERR_INVALIDCALL;
    Level& l = m_Levels[level];
    l.locked = false;
    // A read-only unlock sends nothing, so a level that was never uploaded stays held back for
    // UploadHeldBack.
    if (l.lockFlags & D3DLOCK_READONLY)
        return D3D_OK;
    m_pDevice->MakeCurrent();
    // The whole level is sent, whatever rectangle was locked.
    Upload(level);
    return D3D_OK;
}

// --- Buffers ----------------------------------------------------------------------------

CGlBuffer::CGlBuffer(CDevice* device, UINT length, DWORD usage, D3DPOOL pool)
    : m_pDevice(device), m_pool(pool), m_Bytes(length, 0) {
    device->ResourceCreated(pool);
    // GL_COPY_WRITE_BUFFER is used so that creating and filling the buffer leaves the array and
    // element-array bindings untouched. The zeroed copy is the initial contents.
    device->MakeCurrent();
    glGenBuffers(1, &m_glBuffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_glBuffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), m_Bytes.data(),
                 (usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

CGlBuffer::~CGlBuffer() {
    m_pDevice->MakeCurrent();
    glDeleteBuffers(1, &m_glBuffer);
    m_pDevice->ResourceDestroyed(m_pool);
}

HRESULT CGlBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (!data || m_bLocked)
        return D3DERR_INVALIDCALL;
    const UINT length = Length();
    if (size == 0)
        size = offset <= length ? length - offset : 0;
    // Adding in 64 bits keeps a large offset plus size from wrapping past 32 bits. A size of 0
    // means up to the end. An offset exactly at the end locks zero bytes, and any offset beyond it
    // is refused.
    if (uint64_t{offset} + size > length) {
        *data = nullptr;
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = true;
    m_nLockOffset = offset;
    m_nLockSize = size;
    m_nLockFlags = flags;
    *data = m_Bytes.data() + offset;
    return D3D_OK;
}

HRESULT CGlBuffer::Unlock() {
    if (!m_bLocked)
        return D3DERR_INVALIDCALL;
    m_bLocked = false;
    // A read-only lock wrote nothing.
    if ((m_nLockFlags & D3DLOCK_READONLY) || m_nLockSize == 0)
        return D3D_OK;
    // Only the locked range is sent.
    m_pDevice->MakeCurrent();
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_glBuffer);
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(m_nLockOffset), static_cast<GLsizeiptr>(m_nLockSize),
                    m_Bytes.data() + m_nLockOffset);
    return D3D_OK;
}

// The format argument is ignored, since the vertex layout comes from SetFVF.
CGlVertexBuffer::CGlVertexBuffer(CDevice* device, UINT length, DWORD usage, DWORD /*fvf*/, D3DPOOL pool)
    : m_Buffer(device, length, usage, pool), m_pDevice(device) {}

ULONG CGlVertexBuffer::Release() {
    const ULONG left = DropReference();
    if (!left) {
        // The device drops its record of the buffer before the buffer is deleted.
        m_pDevice->ForgetVertexBuffer(this);
        delete this;
    }
    return left;
}

CGlIndexBuffer::CGlIndexBuffer(CDevice* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : m_Buffer(device, length, usage, pool), m_pDevice(device), m_format(format) {}

ULONG CGlIndexBuffer::Release() {
    const ULONG left = DropReference();
    if (!left) {
        m_pDevice->ForgetIndexBuffer(this);
        delete this;
    }
    return left;
}

// --- Device: creating and binding -----------------------------------------------------------

HRESULT CDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                               IDirect3DTexture9** texture, HANDLE* /*shared*/) {
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    GlFormat glFormat;
    if (width == 0 || height == 0 || !TextureFormat(format, &glFormat))
        return D3DERR_INVALIDCALL;
    // A full chain runs down to 1x1 on the larger side.
    UINT fullChain = 1;
    // Counts one level per halving of the larger side. 256x64 halves 8 times from 256, giving 9
    // levels. 300x1 goes 300, 150, 75, 37, 18, 9, 4, 2, 1, also 9.
    for (UINT side = std::max(width, height); side > 1; side >>= 1)
        ++fullChain;
    if (levels == 0)
        levels = fullChain;
    if (levels > fullChain)
        return D3DERR_INVALIDCALL;
    // Checked after validation, so a refused call does not use up an out-of-memory count.
    if (TakeOutOfVideoMemory())
        return D3DERR_OUTOFVIDEOMEMORY;
    const STextureShape shape{width, height, levels, usage, format, pool};
    *texture = new CGlTexture(this, shape, glFormat, m_SpareTextures.Take(shape));
    return D3D_OK;
}

HRESULT CDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                    IDirect3DVertexBuffer9** buffer, HANDLE* /*shared*/) {
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0)
        return D3DERR_INVALIDCALL;
    if (FailureSet(EFailure::kCreateVertexBuffer))
        return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new CGlVertexBuffer(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT CDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DIndexBuffer9** buffer, HANDLE* /*shared*/) {
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new CGlIndexBuffer(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT CDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= 8)
        return D3DERR_INVALIDCALL;
    // A texture from another implementation casts to null and counts as no texture.
    CGlTexture* bound = texture ? dynamic_cast<CGlTexture*>(texture) : nullptr;
    // Whether a stage has a texture shapes the program; which texture it is does not.
    if ((bound == nullptr) != (m_Textures[stage] == nullptr))
        m_bKeyDirty = true;
    m_Textures[stage] = bound;
    return D3D_OK;
}

HRESULT CDevice::SetFVF(DWORD fvf) {
    // Any change of vertex format marks the program key dirty, since the layout shapes the
    // program.
    if (fvf != m_nFvf)
        m_bKeyDirty = true;
    m_nFvf = fvf;
    return D3D_OK;
}

HRESULT CDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    // Only stream 0 is supported.
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    m_pStream = buffer ? dynamic_cast<CGlVertexBuffer*>(buffer) : nullptr;
    // Unbinding also zeroes the offset and stride.
    m_nStreamOffset = buffer ? offset : 0;
    m_nStreamStride = buffer ? stride : 0;
    return D3D_OK;
}

HRESULT CDevice::SetIndices(IDirect3DIndexBuffer9* buffer) {
    // An index buffer from another implementation casts to null and is treated as unbound.
    m_pIndices = buffer ? dynamic_cast<CGlIndexBuffer*>(buffer) : nullptr;
    return D3D_OK;
}

}  // namespace winapi::d3d
