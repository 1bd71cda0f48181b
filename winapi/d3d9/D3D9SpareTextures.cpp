/*
 * Keeps released textures in a deque, oldest at the front, with a running total of their copies'
 * bytes. Take searches from the newest end and removes the first match. Keep appends, then drops
 * from the front until the total fits. Delete frees the names while Forget only drops the entries.
 * The moves hand over list and total and leave the source empty, so deleting through the source
 * afterwards frees no name twice.
 */
#include "winapi/d3d9/D3D9SpareTextures_local.h"

#include <utility>

namespace winapi::d3d {

namespace {

size_t BytesOf(const SSpareTexture& texture) {
    size_t bytes = 0;
    for (const std::vector<uint8_t>& level : texture.levels)
        bytes += level.size();
    return bytes;
}

}  // namespace

CSpareTextures::CSpareTextures(CSpareTextures&& other) noexcept
    : m_Textures(std::move(other.m_Textures)), m_nBytes(std::exchange(other.m_nBytes, 0)) {
    other.m_Textures.clear();
}

CSpareTextures& CSpareTextures::operator=(CSpareTextures&& other) noexcept {
    m_Textures = std::move(other.m_Textures);
    m_nBytes = std::exchange(other.m_nBytes, 0);
    other.m_Textures.clear();
    return *this;
}

std::optional<SSpareTexture> CSpareTextures::Take(const STextureShape& shape) {
    for (auto it = m_Textures.rbegin(); it != m_Textures.rend(); ++it) {
        if (it->shape == shape) {
            SSpareTexture taken = std::move(*it);
            // std::next(it).base() is the forward iterator to the element it points at. base()
            // alone would point one past it.
            m_Textures.erase(std::next(it).base());
            m_nBytes -= BytesOf(taken);
            return taken;
        }
    }
    return std::nullopt;
}

void CSpareTextures::Keep(SSpareTexture texture) {
    const size_t bytes = BytesOf(texture);
    // A texture whose copy alone exceeds the limit is deleted at once rather than evicting every
    // other kept texture for it.
    if (bytes > kMaxBytes) {
        glDeleteTextures(1, &texture.name);
        return;
    }
    m_nBytes += bytes;
    m_Textures.push_back(std::move(texture));
    while (m_nBytes > kMaxBytes) {
        SSpareTexture& oldest = m_Textures.front();
        glDeleteTextures(1, &oldest.name);
        m_nBytes -= BytesOf(oldest);
        m_Textures.pop_front();
    }
}

void CSpareTextures::Delete() {
    for (SSpareTexture& texture : m_Textures)
        glDeleteTextures(1, &texture.name);
    Forget();
}

void CSpareTextures::Forget() {
    m_Textures.clear();
    m_nBytes = 0;
}

}  // namespace winapi::d3d
