/*
 * Checks that CTexture2D reads TGA data into a texture whose rows run top first. Some files come
 * from the external convert command, made from generated pictures; others are built byte by byte
 * for cases convert does not write, such as packets crossing row ends, clipping, grey, 16-bit
 * pixels and origin bits. Malformed or unsupported files must be refused without a texture being
 * created. Every load goes through an exactly sized heap copy or a file on disk. Each result is
 * compared pixel by pixel against a top-first expectation, using both the locked texture and the
 * bytes the recording device saw uploaded; the device's call log counts registrations and
 * creations.
 */
#include "engine/graphics/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogFile.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/DecodedTexturesTestHooks.h"
#include "tests/support/TempDir.h"
#include "tools/render/RecordingRenderDevice.h"

namespace tga_reader_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Tga() always emits exactly this many header bytes, and the malformed cases cut files at offsets
// measured from it, so the first pixel byte of a file with no image id sits at this index.
constexpr size_t kHeaderSize = 18;

// ---------------------------------------------------------------------------------------------
// Helpers

// A picture held the way the texture holds it: rows top first, pixels of 1 (grey), 3 (R, G, B)
// or 4 (R, G, B, A) bytes.
struct Picture {
    // Pixel count is width times height; pixels holds width * height * channels bytes, written by
    // MakePicture.
    uint32_t width = 0;
    uint32_t height = 0;
    // 1, 3 or 4; WritePortableMap and FormatOfChannels treat anything but 1 or 3 as 4.
    uint32_t channels = 0;
    Bytes pixels;
};

// Values differ from pixel to pixel and channel to channel, except along even rows, where
// pixels repeat in groups of `run` so that a run-length encoder finds runs to pack.
Picture MakePicture(uint32_t width, uint32_t height, uint32_t channels, uint32_t run) {
    // Worked example: width 5, run 2, on row 0 gives keys 0,0,1,1,2, so pixels pair up; row 1
    // gives keys 0..4, so no two neighbours match.
    Picture picture{width, height, channels, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Odd rows use the column itself, so a picture always holds rows with runs and rows
            // without, which makes an encoder write both run and raw packets.
            const uint32_t key = y % 2 == 0 ? x / run : x;
            for (uint32_t c = 0; c < channels; ++c) {
                // The y and c terms make rows and channels differ. For example, key 0, row 0,
                // channel 0 gives 11, and channel 1 gives 64.
                uint32_t value = (key * 37 + y * 91 + c * 53 + 11) & 0xFF;
                // Channel 3 exists only in 4-channel pictures, so only alpha is forced odd.
                if (c == 3)
                    value |= 0x01;  // no fully transparent pixel, whose colour a writer might drop
                picture.pixels.push_back(static_cast<uint8_t>(value));
            }
        }
    }
    return picture;
}

// PGM, PPM or PAM (with alpha) by the number of channels.
std::string WritePortableMap(const TempDir& dir, const Picture& picture) {
    // Large enough for the longest header, the PAM one, with two numbers of up to ten digits.
    char header[160];
    std::string name;
    switch (picture.channels) {
    case 1:
        snprintf(header, sizeof header, "P5\n%u %u\n255\n", picture.width, picture.height);
        name = "in.pgm";
        break;
    case 3:
        snprintf(header, sizeof header, "P6\n%u %u\n255\n", picture.width, picture.height);
        name = "in.ppm";
        break;
    // Channel counts other than 1 and 3 fall here, so the PAM header always declares depth 4 and
    // expects 4 bytes per pixel.
    default:
        snprintf(header, sizeof header, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                 picture.width, picture.height);
        name = "in.pam";
        break;
    }
    // Portable maps store rows top first in R, G, B(, A) order, which is the order Picture holds,
    // so the pixels are appended unchanged.
    std::string bytes = header;
    bytes.append(picture.pixels.begin(), picture.pixels.end());
    const std::string path = dir.File(name);
    WriteText(path, bytes);
    return path;
}

// Runs convert; on failure `diagnostics` holds what it said.
bool RunConvert(const std::string& input, const std::string& options, const std::string& output,
                std::string* diagnostics) {
    // Standard error goes to a file beside the output so that its text can be read back into the
    // diagnostics.
    const std::string errors = output + ".err";
    // The paths are quoted, but the options are not, so the shell splits them into separate
    // arguments.
    const std::string command = "convert '" + input + "' " + options + " '" + output + "' 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    *diagnostics = "convert " + options + " exited with " + std::to_string(status) + ": " + ReadText(errors);
    // A zero exit status alone is not enough: the output file must exist as well.
    return status == 0 && FileExists(output);
}

// One row of the picture as a TGA file stores it: B, G, R(, A) for colour pixels.
Bytes StoredRow(const Picture& picture, uint32_t row) {
    // Example: width 5 with 3 channels gives 15 bytes a row, so row 2 is bytes 30 up to 45.
    const size_t rowBytes = size_t{picture.width} * picture.channels;
    Bytes stored(picture.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                 picture.pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
    // For colour pixels, swapping bytes 0 and 2 of each pixel turns R, G, B(, A) into B, G, R(, A)
    // and leaves alpha in place; grey rows are returned as they are.
    if (picture.channels >= 3) {
        for (size_t i = 0; i < stored.size(); i += picture.channels)
            std::swap(stored[i], stored[i + 2]);
    }
    return stored;
}

// Where two top-first pixel buffers differ, pixel by pixel (the first few); empty when equal.
std::string PixelDifferences(const Bytes& actual, const Bytes& expected, uint32_t width, uint32_t channels) {
    // A size mismatch is reported on its own, since comparing pixel by pixel would run past the
    // shorter buffer.
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.size()) + ", expected " + std::to_string(expected.size());
    std::string report;
    int reported = 0;
    // Steps one whole pixel at a time and stops after six differing pixels, so a wholly wrong
    // picture gives a short report.
    for (size_t i = 0; i < actual.size() && reported < 6; i += channels) {
        if (std::equal(actual.begin() + static_cast<std::ptrdiff_t>(i),
                       actual.begin() + static_cast<std::ptrdiff_t>(i + channels),
                       expected.begin() + static_cast<std::ptrdiff_t>(i)))
            continue;
        // Turns the byte offset into coordinates. Example: channels 3, i = 21 is pixel 7, which at
        // width 5 is (2, 1).
        const size_t pixel = i / channels;
        report += "pixel (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) + "): got";
        for (uint32_t c = 0; c < channels; ++c)
            report += " " + std::to_string(actual[i + c]);
        report += ", expected";
        for (uint32_t c = 0; c < channels; ++c)
            report += " " + std::to_string(expected[i + c]);
        report += "\n";
        ++reported;
    }
    return report;
}

// Copies the texture's locked pixels. The size is the bytes per pixel of the texture's format
// times width times height. A failed lock yields an empty buffer, which PixelDifferences then
// reports as a size mismatch.
Bytes PixelsOf(CTexture2D* texture) {
    uint8_t* pixels = nullptr;
    if (!texture->Lock(&pixels))
        return {};
    const size_t size = size_t{CRenderDevice::GetBytesPerPixel(texture->GetFormat())} * texture->GetWidth() *
                        texture->GetHeight();
    return Bytes(pixels, pixels + size);
}

int CountCalls(const CRecordingRenderDevice& device, const std::string& name) {
    // Counts logged calls whose line starts with the name followed by a space, so "CreateTexture"
    // does not also count a call whose name merely begins with it.
    return static_cast<int>(std::count_if(device.m_Calls.begin(), device.m_Calls.end(), [&](const std::string& line) {
        return line.compare(0, name.size() + 1, name + " ") == 0;
    }));
}

// Runs the reader on an exactly sized heap copy of the bytes, so that any read past the end
// is a read outside the allocation (caught under the address sanitizer).
int LoadExactCopy(CTexture2D* texture, const Bytes& bytes, CRenderDevice* device) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    // The first of the two zeros fills the argument that GetUserValue later returns, as the
    // LoadFile and LoadTgaShape tests with 7 show.
    return texture->LoadTga(copy.get(), bytes.size(), 0, 0, device);
}

// The defaults describe a 1x1, 24-bit, uncompressed true-colour file (image type 2) with no image
// id, no colour map and descriptor 0, that is, a bottom-left origin. Cases override only the
// fields they test.
struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 2;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
};

// The 18-byte header followed by `body` (image id, colour map and pixel data as given).
Bytes Tga(const TgaHeader& h, const Bytes& body) {
    // Sixteen-bit fields go low byte first. Bytes 3-4 (first colour-map index) and 8-11 (x and y
    // origin) are always zero. Example: width 300 gives bytes 12-13 of 0x2C, 0x01.
    Bytes bytes = {h.idLength,
                   h.colorMapType,
                   h.imageType,
                   0,
                   0,
                   static_cast<uint8_t>(h.colorMapLength & 0xFF),
                   static_cast<uint8_t>(h.colorMapLength >> 8),
                   h.colorMapEntrySize,
                   0,
                   0,
                   0,
                   0,
                   static_cast<uint8_t>(h.width & 0xFF),
                   static_cast<uint8_t>(h.width >> 8),
                   static_cast<uint8_t>(h.height & 0xFF),
                   static_cast<uint8_t>(h.height >> 8),
                   h.depth,
                   h.descriptor};
    // The body is appended as given, with no check that it fits the header, so short and overlong
    // files can be built on purpose.
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Zero times gives an empty buffer.
Bytes Repeat(const Bytes& part, size_t times) {
    Bytes all;
    for (size_t i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Prefix(const Bytes& bytes, size_t size) {
    // The size must not exceed bytes.size(); every caller passes a shorter length.
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// Colours as the texture holds them (R, G, B) and as a file stores them (B, G, R).
const Bytes kRedish = {0xC1, 0x12, 0x23};
// Each channel of each colour differs from the others, so any swap of R and B shows up in a
// comparison.
const Bytes kGreenish = {0x14, 0xD5, 0x36};
const Bytes kBluish = {0x07, 0x48, 0xE9};
const Bytes kGreyish = {0x5A, 0x6B, 0x7C};
// Reverses a three-byte colour from texture order into file order; it assumes exactly three bytes.
Bytes Stored(const Bytes& rgb) {
    return {rgb[2], rgb[1], rgb[0]};
}

class TgaReaderFixture {
protected:
    // Every test built on the fixture starts with a device set up for tests; InitForTest returns 1
    // on success.
    TgaReaderFixture() { EXPECT_EQ(m_device.InitForTest(0, 0, 0), 1); }

    // Its m_Calls log is what CountCalls and the empty-log checks inspect.
    CRecordingRenderDevice m_device;
};

// ---------------------------------------------------------------------------------------------
// Files written by convert

// This convert (ImageMagick 6) writes rows in the order it holds them and only marks the
// origin in the descriptor: `-orient TopLeft` gives a true top-left file (descriptor 0x20),
// while a plain write gets descriptor 0 with the top row still stored first, i.e. the picture
// upside down. Flipping the picture first (`-flip`) makes a true bottom-left file of it; the
// test checks the stored row order of the uncompressed files to be sure of the fixture.
struct ConvertCase {
    const char* name;
    uint32_t width;
    uint32_t height;
    uint32_t channels;  // 1 grey, 3 true colour, 4 true colour with alpha
    // A run larger than the width makes each even row a single colour.
    uint32_t run;       // pixel repeats along even rows
    bool rle;
    // True selects -orient TopLeft; false flips the picture first so that a bottom-left file
    // stores rows in true order.
    bool topLeft;
};

// googletest prints the parameter by its name in failure messages instead of dumping its bytes.
void PrintTo(const ConvertCase& c, std::ostream* out) {
    *out << c.name;
}

std::string ConvertOptions(const ConvertCase& c) {
    // Example: 4 channels, run-length, bottom left gives "-depth 8 -type TrueColorAlpha -compress
    // RLE -flip".
    std::string options = c.channels == 1   ? "-depth 8 -type Grayscale"
                          : c.channels == 3 ? "-depth 8 -type TrueColor"
                                            : "-depth 8 -type TrueColorAlpha";
    options += c.rle ? " -compress RLE" : " -compress None";
    options += c.topLeft ? " -orient TopLeft" : " -flip";
    return options;
}

uint32_t FormatOfChannels(uint32_t channels) {
    // The format the reader is expected to choose: 1 channel gives kFormatA8, 3 gives
    // kFormatR8G8B8, and anything else gives kFormatA8R8G8B8.
    return channels == 1 ? kFormatA8 : channels == 3 ? kFormatR8G8B8 : kFormatA8R8G8B8;
}

class TgaReaderConvertTest : public TgaReaderFixture, public ::testing::TestWithParam<ConvertCase> {
protected:
    // Writes the case's picture with convert and checks that the file is what the case says.
    void WriteFile() {
        const ConvertCase& c = GetParam();
        m_picture = MakePicture(c.width, c.height, c.channels, c.run);
        m_path = m_dir.File("picture.tga");
        std::string diagnostics;
        ASSERT_TRUE(RunConvert(WritePortableMap(m_dir, m_picture), ConvertOptions(c), m_path, &diagnostics))
            << diagnostics;
        m_file = ReadBytes(m_path);
        ASSERT_GT(m_file.size(), kHeaderSize);
        // Grey files are type 3 and true colour type 2; run-length encoding adds 8, so grey RLE is
        // 11 and true-colour RLE is 10.
        const uint8_t imageType = (c.channels == 1 ? 3 : 2) + (c.rle ? 8 : 0);
        ASSERT_EQ(m_file[0], 0) << "image id";
        ASSERT_EQ(m_file[1], 0) << "colour-map type";
        ASSERT_EQ(m_file[2], imageType);
        // Width and height are little-endian at bytes 12-13 and 14-15.
        ASSERT_EQ(m_file[12] | (m_file[13] << 8), static_cast<int>(c.width));
        ASSERT_EQ(m_file[14] | (m_file[15] << 8), static_cast<int>(c.height));
        // Eight bits a channel: 8, 24 or 32.
        ASSERT_EQ(m_file[16], c.channels * 8);
        // Only the origin bits 4 and 5 are compared; convert may set the alpha-depth bits as it
        // likes.
        ASSERT_EQ(m_file[17] & 0x30, c.topLeft ? 0x20 : 0x00);
        if (!c.rle) {
            // Top-left files must begin with picture row 0. Flipped bottom-left files must begin
            // with the last row, height - 1, because convert stores its flipped copy top first.
            // Run-length files are skipped, since packet headers break up their rows.
            const Bytes firstStored = StoredRow(m_picture, c.topLeft ? 0 : c.height - 1);
            ASSERT_TRUE(std::equal(firstStored.begin(), firstStored.end(), m_file.begin() + kHeaderSize))
                << "convert stored the rows in an unexpected order";
        }
    }

    TempDir m_dir;
    Picture m_picture;
    std::string m_path;
    // The whole file as written, kept so the truncation test can cut it.
    Bytes m_file;
};

TEST_P(TgaReaderConvertTest, LoadsThePictureTopRowFirstAndUploadsItOnce) {
    ASSERT_NO_FATAL_FAILURE(WriteFile());
    const ConvertCase& c = GetParam();

    const std::string logPath = m_dir.File("log.txt");
    CLogFile log(logPath.c_str());
    CRecordingRenderDevice device;
    // A separate device carries the log, because the fixture's device was set up without one.
    ASSERT_EQ(device.InitForTest(0, 0, 0, &log), 1);
    CTexture2D* texture = nullptr;
    EXPECT_EQ(device.LoadTexture(m_path.c_str(), &texture), 1);
    ASSERT_NE(texture, nullptr);

    EXPECT_EQ(texture->GetWidth(), c.width);
    EXPECT_EQ(texture->GetHeight(), c.height);
    EXPECT_EQ(texture->GetFormat(), FormatOfChannels(c.channels));
    // A TGA load produces no extra levels.
    EXPECT_EQ(texture->GetLevels(), 0u);
    EXPECT_EQ(PixelDifferences(PixelsOf(texture), m_picture.pixels, c.width, c.channels), "");

    // One registration and one creation show that the loader neither retries nor creates a second
    // texture.
    EXPECT_EQ(CountCalls(device, "AddTexture"), 1);
    EXPECT_EQ(CountCalls(device, "CreateTexture"), 1);
    const CRecordingRenderDevice::TextureRecord* record = device.Texture(texture->GetHandle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->owner, texture);
    EXPECT_EQ(record->width, c.width);
    EXPECT_EQ(record->height, c.height);
    EXPECT_EQ(record->format, FormatOfChannels(c.channels));
    // The pixels reach the device in a single upload of the whole picture, already top first.
    EXPECT_EQ(record->uploads, 1);
    EXPECT_EQ(record->lastFlag, 1);
    EXPECT_EQ(PixelDifferences(record->uploadedPixels, m_picture.pixels, c.width, c.channels), "");

    // The whole log is compared, so the loader may write nothing but this one line.
    EXPECT_EQ(ReadText(logPath), "loading " + m_path + "... ok\n");
    // LoadTexture hands the texture to the caller, who frees it through the device.
    device.FreeTexture(texture);
}

TEST_P(TgaReaderConvertTest, RefusesEveryShortenedCopyOfTheFile) {
    ASSERT_NO_FATAL_FAILURE(WriteFile());
    {
        CTexture2D whole;
        ASSERT_EQ(LoadExactCopy(&whole, m_file, &m_device), 1);
    }
    // Clears the whole load's calls so that the count below sees only the shortened loads.
    m_device.m_Calls.clear();
    // Each proper prefix, from empty up to one byte short, must be refused. Header-only prefixes
    // may still be registered, but none may be created.
    for (size_t size = 0; size < m_file.size(); ++size) {
        CTexture2D texture;
        EXPECT_EQ(LoadExactCopy(&texture, Prefix(m_file, size), &m_device), 0) << "first " << size << " bytes";
    }
    EXPECT_EQ(CountCalls(m_device, "CreateTexture"), 0);
}

// Columns: name, width, height, channels, run, rle, topLeft. LongRuns150x4 makes even rows 150
// equal pixels, more than the 128-pixel TGA packet maximum, so the encoder must split them.
// OnePixel and Column1x7 leave nothing to run.
const ConvertCase kConvertCases[] = {
    {"Raw24BottomLeft5x3", 5, 3, 3, 2, false, false},
    {"Raw24TopLeft5x3", 5, 3, 3, 2, false, true},
    {"Rle24BottomLeft7x3", 7, 3, 3, 3, true, false},
    {"Rle24TopLeft7x3", 7, 3, 3, 3, true, true},
    {"Rle24BottomLeftColumn1x7", 1, 7, 3, 1, true, false},
    {"Rle24TopLeftLongRuns150x4", 150, 4, 3, 1000, true, true},
    {"Raw32BottomLeft5x3", 5, 3, 4, 2, false, false},
    {"Raw32TopLeft7x1", 7, 1, 4, 3, false, true},
    {"Rle32BottomLeft5x3", 5, 3, 4, 2, true, false},
    {"Rle32TopLeft7x5", 7, 5, 4, 3, true, true},
    {"Raw24OnePixel", 1, 1, 3, 1, false, false},
    {"Rle24OnePixel", 1, 1, 3, 1, true, true},
    {"Raw32OnePixel", 1, 1, 4, 1, false, true},
    {"Rle32OnePixel", 1, 1, 4, 1, true, false},
    {"RawGreyBottomLeft5x3", 5, 3, 1, 2, false, false},
    {"RawGreyTopLeft7x1", 7, 1, 1, 3, false, true},
    {"RleGreyBottomLeft9x4", 9, 4, 1, 3, true, false},
    {"RleGreyTopLeft7x3", 7, 3, 1, 3, true, true},
};

// Each test instance is named after its case, so a failure names the file shape.
INSTANTIATE_TEST_SUITE_P(Files, TgaReaderConvertTest, ::testing::ValuesIn(kConvertCases),
                         [](const ::testing::TestParamInfo<ConvertCase>& info) { return info.param.name; });

TEST(TgaReaderConvert, RefusesAColourMappedFile) {
    TempDir dir;
    // A 5x3 true-colour picture with runs of 2, which convert can reduce to a palette.
    const Picture picture = MakePicture(5, 3, 3, 2);
    const std::string path = dir.File("palette.tga");
    std::string diagnostics;
    ASSERT_TRUE(RunConvert(WritePortableMap(dir, picture), "-type Palette -compress None", path, &diagnostics))
        << diagnostics;
    const Bytes file = ReadBytes(path);
    ASSERT_GT(file.size(), kHeaderSize);
    // These asserts prove convert really wrote a colour-mapped file with 8-bit indices, so the
    // refusal below is about the colour map.
    ASSERT_EQ(file[1], 1) << "colour-map type";
    ASSERT_NE(file[5] | (file[6] << 8), 0) << "colour-map length";
    ASSERT_EQ(file[16], 8) << "depth";

    const std::string logPath = dir.File("log.txt");
    CLogFile log(logPath.c_str());
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0, &log), 1);
    CTexture2D* texture = nullptr;
    EXPECT_EQ(device.LoadTexture(path.c_str(), &texture), 0);
    EXPECT_NE(texture, nullptr);  // a failed load leaves the object to the caller
    // An empty call log means the file is refused before anything reaches the device.
    EXPECT_EQ(device.m_Calls, std::vector<std::string>{});
    // A failed load still logs its line, ending in "failed" instead of "ok".
    EXPECT_EQ(ReadText(logPath), "loading " + path + "... failed\n");
    device.FreeTexture(texture);
}

// ---------------------------------------------------------------------------------------------
// Hand-made files for what convert does not write

struct DecodeCase {
    const char* name;
    Bytes file;
    uint32_t format;
    uint32_t width;
    uint32_t height;
    // Compared against both the locked pixels and the uploaded copy.
    Bytes expected;  // top row first, R, G, B(, A) for colour pixels
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class TgaReaderDecodeTest : public TgaReaderFixture, public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TgaReaderDecodeTest, LoadsTheExpectedPixels) {
    const DecodeCase& c = GetParam();
    CTexture2D texture;
    ASSERT_EQ(LoadExactCopy(&texture, c.file, &m_device), 1);
    EXPECT_EQ(texture.GetFormat(), c.format);
    EXPECT_EQ(texture.GetWidth(), c.width);
    EXPECT_EQ(texture.GetHeight(), c.height);
    // The format's bytes per pixel is used as the channel count, so 16-bit cases compare two bytes
    // a pixel.
    const uint32_t channels = CRenderDevice::GetBytesPerPixel(c.format);
    EXPECT_EQ(PixelDifferences(PixelsOf(&texture), c.expected, c.width, channels), "");
    const CRecordingRenderDevice::TextureRecord* record = m_device.Texture(texture.GetHandle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->uploads, 1);
    EXPECT_EQ(record->lastFlag, 1);
    EXPECT_EQ(PixelDifferences(record->uploadedPixels, c.expected, c.width, channels), "");
}

// Upper case is the texture's R, G, B order and lower case the file's B, G, R order, so cases read
// as a file on one side and the expected picture on the other.
const Bytes R = kRedish, G = kGreenish, B = kBluish, Y = kGreyish;
const Bytes r = Stored(kRedish), g = Stored(kGreenish), b = Stored(kBluish), y = Stored(kGreyish);

// 50 x 3 pixels with alpha, stored bottom row first: a raw packet of 60 running past the first
// row's end, a run of one, then the longest run, across the next row end and cut at the last
// pixel. Every pixel's channels differ.
DecodeCase LongPacketsAcrossRowEnds() {
    // One row of 60 pixels with runs of 1, so every raw pixel differs from its neighbours.
    const Picture raw = MakePicture(60, 1, 4, 1);
    const Bytes single = {0xFF, 0x00, 0x7F, 0xFE};  // R, G, B, A
    const Bytes longest = {0x01, 0xFE, 0x80, 0xFF};
    // 0x3B is a raw packet of 60 pixels, 0x80 a run of 1 and 0xFF a run of 128, giving 189 pixels
    // for 150. Stored bottom first, the bottom row takes raw pixels 0-49, the middle row takes raw
    // 50-59, the single pixel and 39 of the run, and the top row takes 50 more, with the run's
    // last 39 clipped.
    const Bytes file = Tga({.imageType = 10, .width = 50, .height = 3, .depth = 32},
                           Concat({{0x3B}, StoredRow(raw, 0), {0x80}, StoredRow(Picture{1, 1, 4, single}, 0), {0xFF},
                                   StoredRow(Picture{1, 1, 4, longest}, 0)}));
    const auto rawPixels = [&](size_t first, size_t end) {
        return Bytes(raw.pixels.begin() + static_cast<std::ptrdiff_t>(first * 4),
                     raw.pixels.begin() + static_cast<std::ptrdiff_t>(end * 4));
    };
    // Top row first: the clipped run, then the middle row, then the first 50 raw pixels.
    return {"LongPacketsAcrossRowEnds", file, kFormatA8R8G8B8, 50, 3,
            Concat({Repeat(longest, 50), rawPixels(50, 60), single, Repeat(longest, 39), rawPixels(0, 50)})};
}

// Packet headers with bit 7 set are runs of (low seven bits + 1) copies of one pixel; the others
// are raw packets of that many pixels. Example, the first case: 0x83 gives four reds and 0x01
// gives green and blue. At width 3, bottom first, the bottom row is R R R and the row above is R G
// B, so top first reads R G B R R R. Sixteen-bit pixels keep their bytes as kFormatA1R5G5B5; the
// kMaxTgaSide cases sit exactly at the limit.
const DecodeCase kDecodeCases[] = {
    // Stored rows come bottom first: the first three pixels fill the bottom row.
    {"RunCrossesARowEndIntoColumn0OfTheRowAbove",
     Tga({.imageType = 10, .width = 3, .height = 2}, Concat({{0x83}, r, {0x01}, g, b})), kFormatR8G8B8, 3, 2,
     Concat({R, G, B, R, R, R})},
    {"RawPacketCrossesARowEnd", Tga({.imageType = 10, .width = 2, .height = 3}, Concat({{0x02}, r, g, b, {0x82}, y})),
     kFormatR8G8B8, 2, 3, Concat({Y, Y, B, Y, R, G})},
    {"PacketsCrossingRowEndsInATopLeftFile",
     Tga({.imageType = 10, .width = 3, .height = 2, .descriptor = 0x20}, Concat({{0x83}, r, {0x01}, g, b})),
     kFormatR8G8B8, 3, 2, Concat({R, R, R, R, G, B})},
    {"RunPastTheLastPixelIsClipped",
     Tga({.imageType = 10, .width = 2, .height = 2}, Concat({{0x01}, r, g, {0x85}, b})), kFormatR8G8B8, 2, 2,
     Concat({B, B, R, G})},
    {"LongestRunOnASmallImageIsClipped", Tga({.imageType = 10, .width = 3, .height = 1}, Concat({{0xFF}, y})),
     kFormatR8G8B8, 3, 1, Concat({Y, Y, Y})},
    {"RawPacketLongerThanTheImageIsClipped",
     Tga({.imageType = 10, .width = 2, .height = 1}, Concat({{0x03}, r, g, b, y})), kFormatR8G8B8, 2, 1,
     Concat({R, G})},
    {"BytesAfterTheLastPacketAreIgnored",
     Tga({.imageType = 10, .width = 2, .height = 1}, Concat({{0x81}, g, {0xFF, 0x00, 0x13}})), kFormatR8G8B8, 2, 1,
     Concat({G, G})},
    {"RunFillsARowAndRunsOnBesideARawPacket",
     Tga({.imageType = 10, .width = 7, .height = 2}, Concat({{0x89}, r, {0x03}, g, b, y, g})), kFormatR8G8B8, 7, 2,
     Concat({R, R, R, G, B, Y, G, R, R, R, R, R, R, R})},
    {"RunLengthTrueColourWithAlpha",
     Tga({.imageType = 10, .width = 2, .height = 2, .depth = 32, .descriptor = 0x28},
         Concat({{0x00}, b, {0x80}, {0x82}, r, {0x01}})),
     kFormatA8R8G8B8, 2, 2, Concat({B, {0x80}, R, {0x01}, R, {0x01}, R, {0x01}})},
    {"RunLengthGreyCrossesARowEnd", Tga({.imageType = 11, .width = 3, .height = 2, .depth = 8}, {0x84, 0x40, 0x00, 0x90}),
     kFormatA8, 3, 2, {0x40, 0x40, 0x90, 0x40, 0x40, 0x40}},
    {"UncompressedGreyBottomLeft", Tga({.imageType = 3, .width = 2, .height = 2, .depth = 8}, {1, 2, 3, 4}), kFormatA8,
     2, 2, {3, 4, 1, 2}},
    {"GreyOfImageType1WithoutColourMapReadsUncompressed",
     Tga({.imageType = 1, .width = 2, .height = 1, .depth = 8}, {0x11, 0xEE}), kFormatA8, 2, 1, {0x11, 0xEE}},
    {"ImageIdIsSkipped", Tga({.idLength = 3, .width = 2, .height = 1}, Concat({{'i', 'd', '!'}, r, b})),
     kFormatR8G8B8, 2, 1, Concat({R, B})},
    {"BytesAfterUncompressedPixelsAreIgnored",
     Tga({.width = 1, .height = 1}, Concat({g, Repeat({0xAB}, 26)})), kFormatR8G8B8, 1, 1, G},
    {"SixteenBitPixelsKeepTheirBytes",
     Tga({.width = 2, .height = 2, .depth = 16, .descriptor = 0x20}, {0x01, 0x80, 0x1F, 0x7C, 0xE0, 0x03, 0xFF, 0xFF}),
     kFormatA1R5G5B5, 2, 2, {0x01, 0x80, 0x1F, 0x7C, 0xE0, 0x03, 0xFF, 0xFF}},
    {"SixteenBitBottomLeftRowsComeTopFirst",
     Tga({.width = 1, .height = 2, .depth = 16}, {0x34, 0x12, 0x78, 0x56}), kFormatA1R5G5B5, 1, 2,
     {0x78, 0x56, 0x34, 0x12}},
    {"SixteenBitRunLength", Tga({.imageType = 10, .width = 3, .height = 1, .depth = 16}, {0x81, 0x34, 0x92, 0x00, 0x0F, 0x70}),
     kFormatA1R5G5B5, 3, 1, {0x34, 0x92, 0x34, 0x92, 0x0F, 0x70}},
    {"WidestAcceptedSide",
     Tga({.width = static_cast<uint16_t>(CTexture2D::kMaxTgaSide), .height = 1, .depth = 8},
         Repeat({0x5C}, CTexture2D::kMaxTgaSide)),
     kFormatA8, CTexture2D::kMaxTgaSide, 1, Repeat({0x5C}, CTexture2D::kMaxTgaSide)},
    {"TallestAcceptedSide",
     Tga({.width = 1, .height = static_cast<uint16_t>(CTexture2D::kMaxTgaSide), .depth = 8},
         Repeat({0xC5}, CTexture2D::kMaxTgaSide)),
     kFormatA8, 1, CTexture2D::kMaxTgaSide, Repeat({0xC5}, CTexture2D::kMaxTgaSide)},
    LongPacketsAcrossRowEnds(),
};

INSTANTIATE_TEST_SUITE_P(Files, TgaReaderDecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// The origin bits 4 and 5 of the descriptor: only 0x20 (top left) flips the stored rows back;
// bottom right (0x10) and top right (0x30) are read like bottom left. The other bits (alpha
// depth, interleave) do not matter.
struct DescriptorCase {
    // The descriptor byte tried.
    uint8_t descriptor;
    // True when the reader should keep the stored row order, that is, when the file is read as
    // top-left.
    bool storedTopFirst;
};

void PrintTo(const DescriptorCase& c, std::ostream* out) {
    *out << "descriptor " << static_cast<int>(c.descriptor);
}

class TgaReaderDescriptorTest : public TgaReaderFixture, public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(TgaReaderDescriptorTest, OnlyTheTopLeftOriginKeepsTheStoredRowOrder) {
    const DescriptorCase& c = GetParam();
    // Three stored rows of two pixels; an odd height keeps the middle row in place.
    const Bytes file = Tga({.width = 2, .height = 3, .descriptor = c.descriptor}, Concat({r, g, b, y, g, r}));
    const Bytes firstStored = Concat({R, G}), secondStored = Concat({B, Y}), lastStored = Concat({G, R});
    // With three rows only the first and last swap, so a reader that ignores the origin fails
    // exactly the cases that expect the opposite order.
    const Bytes expected = c.storedTopFirst ? Concat({firstStored, secondStored, lastStored})
                                            : Concat({lastStored, secondStored, firstStored});
    CTexture2D texture;
    ASSERT_EQ(LoadExactCopy(&texture, file, &m_device), 1);
    EXPECT_EQ(PixelDifferences(PixelsOf(&texture), expected, 2, 3), "");

    // The run-length path orders its rows the same way.
    const Bytes packed = Tga({.imageType = 10, .width = 2, .height = 3, .descriptor = c.descriptor},
                             Concat({{0x05}, r, g, b, y, g, r}));
    CTexture2D packedTexture;
    ASSERT_EQ(LoadExactCopy(&packedTexture, packed, &m_device), 1);
    EXPECT_EQ(PixelDifferences(PixelsOf(&packedTexture), expected, 2, 3), "");
}

// 0x08 sets alpha-depth bits and 0xC0 the interleave bits, with no origin; 0x28 and 0xE0 add those
// same bits to the top-left origin and must still keep the stored order.
INSTANTIATE_TEST_SUITE_P(Descriptors, TgaReaderDescriptorTest,
                         ::testing::Values(DescriptorCase{0x00, false}, DescriptorCase{0x08, false},
                                           DescriptorCase{0x10, false}, DescriptorCase{0x20, true},
                                           DescriptorCase{0x28, true}, DescriptorCase{0x30, false},
                                           DescriptorCase{0x38, false}, DescriptorCase{0xC0, false},
                                           DescriptorCase{0xE0, true}),
                         [](const ::testing::TestParamInfo<DescriptorCase>& info) {
                             char name[16];
                             // Two upper-case hex digits, so 0xE0 gives "DescriptorE0".
                             snprintf(name, sizeof name, "Descriptor%02X", info.param.descriptor);
                             return std::string(name);
                         });

// ---------------------------------------------------------------------------------------------
// Hostile and unsupported files

// A well-formed 5x3 true-colour file, stored bottom row first, and the same picture run-length
// encoded as one run, one raw packet and one run per row.
const Bytes kRaw5x3 = Tga({.width = 5, .height = 3}, Repeat(Concat({r, g, b, y, r}), 3));
// Top first this decodes to B B B B B, R G B Y R, R R R R R. It is 18 header bytes plus 24 of
// packets, with the raw packet at body bytes 4-19 and the last run's header at byte 20.
const Bytes kRle5x3 = Tga({.imageType = 10, .width = 5, .height = 3},
                          Concat({{0x84}, r, {0x04}, r, g, b, y, r, {0x84}, b}));

struct HostileCase {
    const char* name;
    Bytes file;
    // True only for faults in the header or image id; truncated pixel data is found after the
    // shape is registered.
    bool refusedBeforeTheDevice;  // refused before the texture is registered with the device
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class TgaReaderHostileTest : public TgaReaderFixture, public ::testing::TestWithParam<HostileCase> {};

TEST_P(TgaReaderHostileTest, IsRefusedWithoutAnUpload) {
    const HostileCase& c = GetParam();
    CTexture2D texture;
    EXPECT_EQ(LoadExactCopy(&texture, c.file, &m_device), 0);
    // Whatever stage refuses the file, no texture may be created.
    EXPECT_EQ(CountCalls(m_device, "CreateTexture"), 0);
    if (c.refusedBeforeTheDevice) {
        // Not even a registration is logged.
        EXPECT_EQ(m_device.m_Calls, std::vector<std::string>{});
        // The shape alone is refused as well: it is the header that fails.
        const std::unique_ptr<uint8_t[]> copy(new uint8_t[c.file.size()]);
        std::copy(c.file.begin(), c.file.end(), copy.get());
        CTexture2D shape;
        // The shape-only reader must refuse on its own as well, with no call to the device.
        EXPECT_EQ(shape.LoadTgaShape(copy.get(), c.file.size(), 0, 0, &m_device), 0);
        EXPECT_EQ(m_device.m_Calls, std::vector<std::string>{});
    }

    // The same bytes as a file.
    TempDir dir;
    const std::string path = dir.File("hostile.tga");
    WriteBytes(path, c.file.data(), c.file.size());
    CTexture2D fromFile;
    // Reading from disk must refuse the same bytes as reading from memory.
    EXPECT_EQ(fromFile.LoadFile(path.c_str(), 0, 0, &m_device), 0);
    EXPECT_EQ(CountCalls(m_device, "CreateTexture"), 0);
}

TgaHeader Wide(uint32_t width, uint32_t height) {
    // Only the sides differ from the default 24-bit uncompressed header; the cast keeps the low 16
    // bits.
    return {.width = static_cast<uint16_t>(width), .height = static_cast<uint16_t>(height)};
}

// The raw offsets count 15 bytes a row: 7 ends inside the first row, 15 exactly after it, and 40
// inside the third. The RLE offsets count from kRle5x3's packets: 1 leaves a run header without
// its pixel, 3 cuts inside that pixel, 4 ends after the whole first packet, and 12 falls inside
// the raw packet. An image id of 3 bytes consumes the 1x1 file's only pixel, so the header passes
// and the pixels are short; an id longer than the bytes after the header is refused as a header
// fault.
const HostileCase kHostileCases[] = {
    {"Empty", {}, true},
    {"OneByte", {0x00}, true},
    {"HeaderShortByOneByte", Prefix(kRaw5x3, kHeaderSize - 1), true},
    {"HeaderOnly", Prefix(kRaw5x3, kHeaderSize), false},
    {"RawEndsInsideTheFirstRow", Prefix(kRaw5x3, kHeaderSize + 7), false},
    {"RawEndsAfterTheFirstRow", Prefix(kRaw5x3, kHeaderSize + 15), false},
    {"RawEndsInsideTheLastRow", Prefix(kRaw5x3, kHeaderSize + 40), false},
    {"RawShortByOneByte", Prefix(kRaw5x3, kRaw5x3.size() - 1), false},
    {"RleHeaderOnly", Prefix(kRle5x3, kHeaderSize), false},
    {"RleRunWithoutItsPixel", Prefix(kRle5x3, kHeaderSize + 1), false},
    {"RleRunInsideItsPixel", Prefix(kRle5x3, kHeaderSize + 3), false},
    {"RleEndsAfterAWholePacket", Prefix(kRle5x3, kHeaderSize + 4), false},
    {"RleEndsInsideARawPacket", Prefix(kRle5x3, kHeaderSize + 12), false},
    {"RleLastRunWithoutItsPixel", Prefix(kRle5x3, kRle5x3.size() - 3), false},
    {"RleShortByOneByte", Prefix(kRle5x3, kRle5x3.size() - 1), false},
    {"RleRunsStopBeforeTheImageIsFull",
     Tga({.imageType = 10, .width = 2, .height = 2}, Concat({{0x82}, r})), false},
    {"ImageIdPastTheEnd", Tga({.idLength = 10, .width = 1, .height = 1}, Concat({r, {'x', 'y'}})), true},
    {"LongestImageIdWithNothingAfterIt", Tga({.idLength = 255, .width = 1, .height = 1}, {}), true},
    {"ImageIdEatingThePixels", Tga({.idLength = 3, .width = 1, .height = 1}, r), false},
    {"WidthZero", Tga(Wide(0, 3), Repeat(r, 3)), true},
    {"HeightZero", Tga(Wide(3, 0), Repeat(r, 3)), true},
    {"WidthAboveTheLimit", Tga(Wide(CTexture2D::kMaxTgaSide + 1, 1), Repeat(r, CTexture2D::kMaxTgaSide + 1)), true},
    {"HeightAboveTheLimit", Tga(Wide(1, CTexture2D::kMaxTgaSide + 1), Repeat(r, CTexture2D::kMaxTgaSide + 1)), true},
    {"Width65535", Tga(Wide(65535, 1), r), true},
    {"Height65535", Tga(Wide(1, 65535), r), true},
    {"BothSides65535", Tga(Wide(65535, 65535), r), true},
    {"Depth15", Tga({.width = 2, .height = 1, .depth = 15}, {0x1F, 0x00, 0xE0, 0x03}), true},
    {"Depth7", Tga({.width = 1, .height = 1, .depth = 7}, {0x01}), true},
    {"Depth0", Tga({.width = 1, .height = 1, .depth = 0}, {}), true},
    {"Depth64", Tga({.width = 1, .height = 1, .depth = 64}, Repeat({0x42}, 8)), true},
    {"Depth24ImageType0", Tga({.imageType = 0}, r), true},
    {"Depth24ImageType4", Tga({.imageType = 4}, r), true},
    {"Depth24ImageType32", Tga({.imageType = 32}, r), true},
    {"Depth8ImageType0", Tga({.imageType = 0, .depth = 8}, {0x42}), true},
    {"Depth8ImageType4", Tga({.imageType = 4, .depth = 8}, {0x42}), true},
    {"Depth8ImageType255", Tga({.imageType = 255, .depth = 8}, {0x42}), true},
    {"ColourMapType2", Tga({.colorMapType = 2}, r), true},
    {"TrueColourWithAColourMap",
     Tga({.colorMapType = 1, .imageType = 2, .colorMapLength = 2, .colorMapEntrySize = 24}, Concat({r, g, b})), true},
    {"ColourMappedIndices",
     Tga({.colorMapType = 1, .imageType = 1, .colorMapLength = 2, .colorMapEntrySize = 24, .depth = 8},
         Concat({r, g, {0x01}})),
     true},
    {"RunLengthColourMappedIndices",
     Tga({.colorMapType = 1, .imageType = 9, .colorMapLength = 1, .colorMapEntrySize = 24, .depth = 8},
         Concat({r, {0x80, 0x00}})),
     true},
};

INSTANTIATE_TEST_SUITE_P(Files, TgaReaderHostileTest, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST(TgaReaderFiles, RefusesNoNameAMissingFileAndAFolder) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    TempDir dir;
    CTexture2D texture;
    // A null name must be refused before anything is opened.
    EXPECT_EQ(texture.LoadFile(nullptr, 0, 0, &device), 0);
    EXPECT_EQ(texture.LoadFile(dir.File("missing.tga").c_str(), 0, 0, &device), 0);
    // A folder exists but is not a readable file, so it must fail like a missing file.
    EXPECT_EQ(texture.LoadFile(dir.Path().c_str(), 0, 0, &device), 0);
    EXPECT_EQ(device.m_Calls, std::vector<std::string>{});
    // A handle of 0 shows that none of the three loads registered the texture.
    EXPECT_EQ(texture.GetHandle(), 0u);
}

TEST(TgaReaderFiles, LogsFailedForMissingAndDamagedFiles) {
    TempDir dir;
    const std::string missing = dir.File("missing.tga");
    const std::string damaged = dir.File("damaged.tga");
    // The RLE file less its last byte, so the final run has only two of its three pixel bytes.
    WriteBytes(damaged, kRle5x3.data(), kRle5x3.size() - 1);
    const std::string logPath = dir.File("log.txt");
    CLogFile log(logPath.c_str());
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0, &log), 1);

    for (const std::string& path : {missing, damaged}) {
        CTexture2D* texture = nullptr;
        EXPECT_EQ(device.LoadTexture(path.c_str(), &texture), 0) << path;
        EXPECT_NE(texture, nullptr) << path;
        // Even a failed load hands back an object that the caller must free.
        device.FreeTexture(texture);
    }
    // One "failed" line per load, in call order, whether the file is missing or damaged.
    EXPECT_EQ(ReadText(logPath), "loading " + missing + "... failed\nloading " + damaged + "... failed\n");
    EXPECT_EQ(CountCalls(device, "CreateTexture"), 0);
}

TEST(TgaReaderFiles, LoadsTheSameFileFromDiskAndFromMemory) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    TempDir dir;
    const std::string path = dir.File("rle.tga");
    WriteBytes(path, kRle5x3.data(), kRle5x3.size());
    CTexture2D fromFile, fromMemory;
    // 7 is the user value, which must be kept on the texture.
    ASSERT_EQ(fromFile.LoadFile(path.c_str(), 7, 0, &device), 1);
    ASSERT_EQ(LoadExactCopy(&fromMemory, kRle5x3, &device), 1);
    EXPECT_EQ(fromFile.GetUserValue(), 7u);
    EXPECT_EQ(PixelDifferences(PixelsOf(&fromFile), Concat({B, B, B, B, B, R, G, B, Y, R, R, R, R, R, R}), 5, 3),
              "");
    // Disk and memory loads of the same bytes must give identical pixels.
    EXPECT_EQ(PixelsOf(&fromFile), PixelsOf(&fromMemory));
}

// The shape of a file is its texture's size and format, registered with the device, its pixels
// neither read (a file short of them still has its shape) nor uploaded.
TEST(TgaReaderShape, IsTheSizeAndFormatWithoutThePixels) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    // The second file is the header plus 7 bytes of pixels, too short to decode, yet its shape
    // must still load.
    for (const Bytes& file : {kRle5x3, Prefix(kRaw5x3, kHeaderSize + 7)}) {
        const std::unique_ptr<uint8_t[]> copy(new uint8_t[file.size()]);
        std::copy(file.begin(), file.end(), copy.get());
        CTexture2D texture;
        ASSERT_EQ(texture.LoadTgaShape(copy.get(), file.size(), 7, 0, &device), 1);
        EXPECT_EQ(texture.GetWidth(), 5u);
        EXPECT_EQ(texture.GetHeight(), 3u);
        EXPECT_EQ(texture.GetFormat(), kFormatR8G8B8);
        EXPECT_EQ(texture.GetUserValue(), 7u);
        // A nonzero handle shows that the shape was registered with the device.
        EXPECT_NE(texture.GetHandle(), 0u);
        // 5 x 3 pixels of 3 bytes, all zero, because no pixel was read.
        EXPECT_EQ(PixelsOf(&texture), Bytes(5 * 3 * 3, 0));
    }
    // Registered but never created: no upload happens for a shape.
    EXPECT_EQ(CountCalls(device, "CreateTexture"), 0);
}

// Under the test switch a file's decoded pixels serve the next load of the very same bytes,
// which still makes and uploads its texture; other bytes of the same length are decoded, and
// a shortened copy is still refused.
TEST(TgaReaderKeptPixels, ServeOnlyTheSameBytes) {
    // Restores the switch on every exit, including an early return from a failed ASSERT, so later
    // tests run without kept pixels.
    struct Keeping {
        Keeping() { KeepDecodedTexturesBetweenLoads(true); }
        ~Keeping() { KeepDecodedTexturesBetweenLoads(false); }
    } keeping;
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    const Bytes expected = Concat({B, B, B, B, B, R, G, B, Y, R, R, R, R, R, R});
    CTexture2D first, again;
    ASSERT_EQ(LoadExactCopy(&first, kRle5x3, &device), 1);
    ASSERT_EQ(LoadExactCopy(&again, kRle5x3, &device), 1);
    EXPECT_EQ(PixelDifferences(PixelsOf(&again), expected, 5, 3), "");
    // The second load reuses pixels but still creates its own texture, so creations equal loads.
    EXPECT_EQ(CountCalls(device, "CreateTexture"), 2);
    const CRecordingRenderDevice::TextureRecord* uploaded = device.Texture(again.GetHandle());
    ASSERT_NE(uploaded, nullptr);
    // The texture created from kept pixels still receives the full picture in its upload.
    EXPECT_EQ(uploaded->uploadedPixels, expected);

    // The first run's colour changed: the same length, other pixels.
    Bytes changed = kRle5x3;
    // Byte 18 is the first run's header and byte 19 the first byte of its pixel; flipping it keeps
    // the length the same.
    changed[kHeaderSize + 1] ^= 0xFF;
    CTexture2D other;
    ASSERT_EQ(LoadExactCopy(&other, changed, &device), 1);
    EXPECT_NE(PixelsOf(&other), expected);
    CTexture2D unkept;
    // With the switch off the bytes must be decoded, so equal pixels show that the kept load above
    // was also decoded and not served from the first file.
    KeepDecodedTexturesBetweenLoads(false);
    ASSERT_EQ(LoadExactCopy(&unkept, changed, &device), 1);
    EXPECT_EQ(PixelsOf(&other), PixelsOf(&unkept));

    KeepDecodedTexturesBetweenLoads(true);
    CTexture2D full, shortened;
    ASSERT_EQ(LoadExactCopy(&full, kRle5x3, &device), 1);
    // The shortened copy differs from the kept bytes, so it is decoded and must fail on its
    // missing byte.
    EXPECT_EQ(LoadExactCopy(&shortened, Prefix(kRle5x3, kRle5x3.size() - 1), &device), 0);
}

}  // namespace

}  // namespace tga_reader_test
