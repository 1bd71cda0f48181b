/*
 * A process-wide store of decoded pixels keyed by a hash of the texture file's bytes, all behind
 * one mutex. Lookups confirm a hit by comparing every byte, since different files may share a
 * hash. Storing past kMostKeptBytes of files plus pixels drops everything first, then keeps the
 * new entry. Keeping the same bytes twice stores a second copy.
 */
#include <algorithm>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/graphics/DecodedTextures_local.h"
#include "engine/graphics/DecodedTexturesTestHooks.h"

namespace {

// Past this much, all that is kept goes: a test program reads a few sets of textures again
// and again, not ever new ones.
constexpr size_t kMostKeptBytes = size_t{512} << 20;

struct SKeptTexture {
    std::vector<uint8_t> file;
    std::vector<uint8_t> pixels;
};

struct SKeptTextures {
    std::mutex lock;
    bool keeping = false;
    size_t bytes = 0;
    std::unordered_multimap<size_t, SKeptTexture> byHash;
};

SKeptTextures& Kept() {
    static SKeptTextures kept;
    return kept;
}

size_t HashOf(const uint8_t* data, size_t size) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace

void KeepDecodedTexturesBetweenLoads(bool keep) {
    SKeptTextures& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.lock);
    kept.keeping = keep;
    if (!keep) {
        kept.byHash.clear();
        kept.bytes = 0;
    }
}

// The returned pointer is read after the lock is released; it stays valid until the store is
// cleared, by switching off or by a store that goes over the limit.
const std::vector<uint8_t>* FindDecodedTexture(const uint8_t* data, size_t size) {
    SKeptTextures& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.lock);
    if (!kept.keeping)
        return nullptr;
    const auto [first, last] = kept.byHash.equal_range(HashOf(data, size));
    for (auto it = first; it != last; ++it) {
        const std::vector<uint8_t>& file = it->second.file;
        if (file.size() == size && std::equal(file.begin(), file.end(), data))
            return &it->second.pixels;
    }
    return nullptr;
}

void KeepDecodedTexture(const uint8_t* data, size_t size, std::span<const uint8_t> pixels) {
    SKeptTextures& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.lock);
    if (!kept.keeping)
        return;
    const size_t bytes = size + pixels.size();
    // Example: with 500 MiB kept, adding 20 MiB clears all and leaves 20 MiB; an entry larger than
    // the limit is still kept.
    if (kept.bytes + bytes > kMostKeptBytes) {
        kept.byHash.clear();
        kept.bytes = 0;
    }
    SKeptTexture texture{std::vector<uint8_t>(data, data + size), std::vector<uint8_t>(pixels.begin(), pixels.end())};
    kept.byHash.emplace(HashOf(data, size), std::move(texture));
    kept.bytes += bytes;
}
