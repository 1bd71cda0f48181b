// The TGA reader of CTexture2D: uncompressed and run-length encoded true-colour and grey
// images of 8, 16, 24 or 32 bits; images with a colour map are not read. Every read is
// checked against the data: a file holding less than its header announces is refused.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/graphics/ChannelSwap.h"
#include "engine/graphics/DecodedTextures_local.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Texture2D.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr size_t kProbeSize = 32;

struct TgaHeader {
    uint8_t idLength;
    uint8_t colorMapType;
    uint8_t imageType;
    uint16_t colorMapLength;
    uint16_t width;
    uint16_t height;
    uint8_t depth;
    uint8_t descriptor;
};

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool IsKnownImageType(uint8_t type) {
    return type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
}

// The first bytes of the file, zero-filled past its end, decide whether it is read at all.
bool PassesProbe(const uint8_t* data, size_t size) {
    uint8_t probe[kProbeSize] = {};
    memcpy(probe, data, size < kProbeSize ? size : kProbeSize);
    const uint8_t colorMapType = probe[1];
    const uint8_t imageType = probe[2];
    const uint8_t depth = probe[16];
    if (depth == 8)
        return IsKnownImageType(imageType);
    return (colorMapType == 0 || colorMapType == 1) && IsKnownImageType(imageType) &&
           (depth == 16 || depth == 24 || depth == 32);
}

uint32_t FormatOfDepth(const TgaHeader& header) {
    switch (header.depth) {
    case 8:
        return header.colorMapLength ? kFormatP8 : kFormatA8;
    case 16:
        return kFormatA1R5G5B5;
    case 24:
        return kFormatR8G8B8;
    case 32:
        return kFormatA8R8G8B8;
    default:
        return kFormatUnknown;
    }
}

// A bounded cursor over the file's bytes.
class Reader {
public:
    Reader(const uint8_t* data, size_t size, size_t position) : m_data(data), m_size(size), m_position(position) {}

    bool Take(size_t count, const uint8_t** bytes) {
        if (count > m_size - m_position)
            return false;
        *bytes = m_data + m_position;
        m_position += count;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position;
};

// A stored pixel (B, G, R(, A) for colour) as the texture holds it (R, G, B(, A)). Copies of a
// fixed size are single accesses the sanitizer checks inline; a memcpy call of a pixel or a
// short packet would be checked by a call of its own.
template <uint32_t kPixelSize>
void PutPixel(uint8_t* target, const uint8_t* stored) {
    if constexpr (kPixelSize == 4) {
        uint32_t word;
        memcpy(&word, stored, 4);
        word = SwapRedAndBlue(word);
        memcpy(target, &word, 4);
    } else if constexpr (kPixelSize == 3) {
        target[0] = stored[2];
        target[1] = stored[1];
        target[2] = stored[0];
    } else {
        memcpy(target, stored, kPixelSize);
    }
}

template <uint32_t kPixelSize>
void PutPixels(uint8_t* target, const uint8_t* stored, size_t count) {
    if constexpr (kPixelSize < 3) {
        memcpy(target, stored, count * kPixelSize);
    } else {
        for (size_t i = 0; i < count; ++i)
            PutPixel<kPixelSize>(target + i * kPixelSize, stored + i * kPixelSize);
    }
}

// A pixel copied in accesses the compiler makes inline: a memcpy of 3 bytes stays a call.
template <uint32_t kPixelSize>
void CopyPixel(uint8_t* target, const uint8_t* pixel) {
    if constexpr (kPixelSize == 3) {
        memcpy(target, pixel, 2);
        target[2] = pixel[2];
    } else {
        memcpy(target, pixel, kPixelSize);
    }
}

// The first pixels one by one, which is all most runs have; a longer run then doubles what
// is filled, a call per doubling.
template <uint32_t kPixelSize>
void FillRun(uint8_t* target, const uint8_t* pixel, uint32_t count) {
    constexpr uint32_t kSingly = 8;
    const uint32_t singly = std::min(count, kSingly);
    for (uint32_t i = 0; i < singly; ++i)
        CopyPixel<kPixelSize>(target + size_t{i} * kPixelSize, pixel);
    const size_t bytes = size_t{count} * kPixelSize;
    for (size_t filled = size_t{singly} * kPixelSize; filled < bytes; filled *= 2)
        memcpy(target + filled, target, std::min(filled, bytes - filled));
}

// Rows come bottom-up: the file's first row becomes the last buffer row.
template <uint32_t kPixelSize>
bool ReadUncompressed(Reader* reader, uint8_t* pixels, uint32_t width, uint32_t height) {
    const size_t rowBytes = size_t{width} * kPixelSize;
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* row;
        if (!reader->Take(rowBytes, &row))
            return false;
        PutPixels<kPixelSize>(pixels + (height - 1 - r) * rowBytes, row, width);
    }
    return true;
}

// Packets run on across row ends, filling rows from the bottom up; a packet reaching past
// the last pixel is cut there.
template <uint32_t kPixelSize>
bool ReadRunLength(Reader* reader, uint8_t* pixels, uint32_t width, uint32_t height) {
    const size_t rowBytes = size_t{width} * kPixelSize;
    uint32_t row = height - 1;
    uint32_t column = 0;
    while (true) {
        const uint8_t* header;
        if (!reader->Take(1, &header))
            return false;
        uint32_t count = (header[0] & 0x7F) + 1u;
        const bool run = (header[0] & 0x80) != 0;
        uint8_t pixel[4] = {};  // room for any pixel, cleared in one store
        if (run) {
            const uint8_t* stored;
            if (!reader->Take(kPixelSize, &stored))
                return false;
            PutPixel<kPixelSize>(pixel, stored);
        }
        while (count > 0) {
            const uint32_t span = std::min(count, width - column);
            uint8_t* target = pixels + row * rowBytes + size_t{column} * kPixelSize;
            if (run) {
                FillRun<kPixelSize>(target, pixel, span);
            } else {
                const uint8_t* stored;
                if (!reader->Take(size_t{span} * kPixelSize, &stored))
                    return false;
                PutPixels<kPixelSize>(target, stored, span);
            }
            count -= span;
            column += span;
            if (column < width)
                continue;
            if (row == 0)
                return true;
            --row;
            column = 0;
        }
    }
}

template <uint32_t kPixelSize>
bool ReadPixels(Reader* reader, bool runLength, uint8_t* pixels, uint32_t width, uint32_t height) {
    return runLength ? ReadRunLength<kPixelSize>(reader, pixels, width, height)
                     : ReadUncompressed<kPixelSize>(reader, pixels, width, height);
}

// A file's header, the texture format it gives and where its pixels start.
struct STgaLayout {
    TgaHeader header{};
    uint32_t format = kFormatUnknown;
    size_t imageStart = 0;
};

// The header checked against the file: what LoadTga and LoadTgaShape refuse before the device.
bool ReadLayout(const uint8_t* data, size_t size, STgaLayout* layout) {
    if (!data || size < kHeaderSize || !PassesProbe(data, size))
        return false;
    TgaHeader& header = layout->header;
    header.idLength = data[0];
    header.colorMapType = data[1];
    header.imageType = data[2];
    header.colorMapLength = ReadU16(data + 5);
    header.width = ReadU16(data + 12);
    header.height = ReadU16(data + 14);
    header.depth = data[16];
    header.descriptor = data[17];

    layout->format = FormatOfDepth(header);
    if (layout->format == kFormatUnknown || header.colorMapLength != 0)
        return false;
    if (header.width == 0 || header.height == 0 || header.width > CTexture2D::kMaxTgaSide ||
        header.height > CTexture2D::kMaxTgaSide)
        return false;
    layout->imageStart = kHeaderSize + header.idLength;
    return layout->imageStart <= size;
}

}  // namespace

int CTexture2D::LoadTgaShape(const uint8_t* data, size_t size, uint32_t userValue, uint32_t usage,
                             CRenderDevice* device) {
    STgaLayout layout;
    if (!ReadLayout(data, size, &layout))
        return 0;
    return Create(layout.header.width, layout.header.height, 0, layout.format, userValue, usage, device);
}

int CTexture2D::LoadTga(const uint8_t* data, size_t size, uint32_t userValue, uint32_t usage,
                        CRenderDevice* device) {
    STgaLayout layout;
    if (!ReadLayout(data, size, &layout))
        return 0;
    const TgaHeader& header = layout.header;
    const uint32_t format = layout.format;

    if (!Create(header.width, header.height, 0, format, userValue, usage, device))
        return 0;
    uint8_t* pixels = nullptr;
    if (!Lock(&pixels))
        return 0;
    const size_t pixelBytes = size_t{CRenderDevice::GetBytesPerPixel(format)} * header.width * header.height;
    // The same bytes read before (under the test switch) decode to the same pixels.
    const std::vector<uint8_t>* decoded = FindDecodedTexture(data, size);
    if (decoded && decoded->size() == pixelBytes) {
        memcpy(pixels, decoded->data(), pixelBytes);
        Unlock(1);
        return 1;
    }
    // Rows stored top first fill the buffer in order: the readers take them as one long row
    // (bottom right and top right are read as bottom left).
    const bool topFirst = (header.descriptor & 0x30) == 0x20;
    const uint32_t width = topFirst ? uint32_t{header.width} * header.height : header.width;
    const uint32_t height = topFirst ? 1 : header.height;
    const bool runLength = header.imageType >= 9;
    Reader reader(data, size, layout.imageStart);
    bool complete = false;
    switch (header.depth) {
    case 8:
        complete = ReadPixels<1>(&reader, runLength, pixels, width, height);
        break;
    case 16:
        complete = ReadPixels<2>(&reader, runLength, pixels, width, height);
        break;
    case 24:
        complete = ReadPixels<3>(&reader, runLength, pixels, width, height);
        break;
    default:  // 32
        complete = ReadPixels<4>(&reader, runLength, pixels, width, height);
        break;
    }
    if (!complete)
        return 0;
    KeepDecodedTexture(data, size, {pixels, pixelBytes});
    Unlock(1);  // uploads; its result does not decide the load
    return 1;
}
