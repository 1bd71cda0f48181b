// The pixels of texture files already decoded, by the files' bytes, kept while the test
// switch in DecodedTexturesTestHooks.h is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The pixels decoded from exactly these bytes; none when not kept or not switched on.
const std::vector<uint8_t>* FindDecodedTexture(const uint8_t* data, size_t size);
// Keeps what these bytes decoded to, when switched on.
void KeepDecodedTexture(const uint8_t* data, size_t size, std::span<const uint8_t> pixels);
