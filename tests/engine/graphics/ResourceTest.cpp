/*
 * Checks the engine's renderer resources against a recording render device, which logs each call
 * as one text line in m_Calls and keeps one record per created buffer or texture. Vertex and index
 * buffers share one typed suite: small kind structs map each buffer class to its log name, its
 * device record table and its creation fail switch. Textures, the file-loading texture holder and
 * the run-time class factory get suites of their own. Each fixture starts a fresh device and
 * empties its log, so handles start at 1 and call counts include only what the test itself does.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Class.h"
#include "engine/core/CoreClasses.h"
#include "engine/core/LogFile.h"
#include "engine/graphics/GraphicsClasses.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/RendererResource.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/VertexBuffer.h"
#include "tests/support/TempDir.h"
#include "tools/render/RecordingRenderDevice.h"

namespace resource_test {

namespace {

using Calls = std::vector<std::string>;
using BufferRecord = CRecordingRenderDevice::BufferRecord;

// Counts log lines whose first word is exactly name: it matches name plus a space, so
// "ReleaseTexture 1" counts for "ReleaseTexture" but not for "Release" or "ReleaseTex".
int CountCalls(const CRecordingRenderDevice& device, const std::string& name) {
    int count = 0;
    for (const std::string& line : device.m_Calls)
        count += line.compare(0, name.size() + 1, name + " ") == 0 ? 1 : 0;
    return count;
}

// Gives each test its own recording device, so handle numbering and the call log never carry over
// between tests.
class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // If the device fails to initialise, the test stops here instead of running against an
        // unready device.
        ASSERT_EQ(m_device.InitForTest(0, 0, 0), 1);
        // Drops whatever the initialisation logged, so later size and count checks see only the
        // resource's own calls.
        m_device.m_Calls.clear();
    }

    CRecordingRenderDevice m_device;
};

// ---------------------------------------------------------------------------------------------
// What vertex and index buffers share

struct VertexBufferKind {
    using Buffer = CVertexBuffer;
    // Log name appended to each verb, as in "CreateVertexBuffer" or "LockIndexBuffer".
    static constexpr const char* kName = "VertexBuffer";
    static constexpr uint32_t kFormat = kVertexFormatPNT1;
    // Looks up the live record for a handle; the tests show it returns nullptr once the handle has
    // been released.
    static BufferRecord* Record(CRecordingRenderDevice& device, uint32_t handle) { return device.VertexBuffer(handle); }
    // The full record table, which keeps released entries marked with their released flag.
    static std::vector<BufferRecord>& Table(CRecordingRenderDevice& device) { return device.m_VertexBuffers; }
    // Reference to the device switch that makes the next buffer creation fail; tests assign
    // through it.
    static bool& FailCreate(CRecordingRenderDevice& device) { return device.m_bFailCreateVertexBuffer; }
};

// Same adaptor for index buffers, so each typed test body runs once per buffer class.
struct IndexBufferKind {
    using Buffer = CIndexBuffer;
    static constexpr const char* kName = "IndexBuffer";
    static constexpr uint32_t kFormat = kFormatIndex16;
    static BufferRecord* Record(CRecordingRenderDevice& device, uint32_t handle) { return device.IndexBuffer(handle); }
    static std::vector<BufferRecord>& Table(CRecordingRenderDevice& device) { return device.m_IndexBuffers; }
    static bool& FailCreate(CRecordingRenderDevice& device) { return device.m_bFailCreateIndexBuffer; }
};

template <typename Kind>
class ResourceBufferTest : public ResourceFixture {
protected:
    using Buffer = typename Kind::Buffer;

    // Builds an expected log line: Call("Lock", "1 8 16 0x2000") gives "LockVertexBuffer 1 8 16
    // 0x2000" for the vertex kind.
    static std::string Call(const char* verb, const std::string& arguments) {
        return std::string(verb) + Kind::kName + " " + arguments;
    }
    // Counts this kind's calls for a verb, such as "Release" giving "ReleaseIndexBuffer".
    int Count(const char* verb) { return CountCalls(m_device, std::string(verb) + Kind::kName); }
};

// Name generator for the typed suite, so reports show "VertexBuffer" and "IndexBuffer" instead of
// the type index.
struct BufferKindNames {
    template <typename Kind>
    static std::string GetName(int) {
        return Kind::kName;
    }
};

using BufferKinds = ::testing::Types<VertexBufferKind, IndexBufferKind>;
TYPED_TEST_SUITE(ResourceBufferTest, BufferKinds, BufferKindNames);

TYPED_TEST(ResourceBufferTest, CreateRegistersAZeroedRecordWithTheDevice) {
    typename TypeParam::Buffer buffer;
    EXPECT_EQ(buffer.GetHandle(), 0u);
    // Size 96, the kind's format, managed pool and usage 0x8 must all come back unchanged from
    // both the buffer and the device record.
    ASSERT_EQ(buffer.Create(96, TypeParam::kFormat, kPoolManaged, 0x8, &this->m_device), 1);

    // The first resource created on a fresh device gets handle 1; 0 before creation means no
    // resource.
    EXPECT_EQ(buffer.GetHandle(), 1u);
    EXPECT_EQ(buffer.GetSize(), 96u);
    EXPECT_EQ(buffer.GetFormat(), TypeParam::kFormat);
    EXPECT_EQ(buffer.GetPool(), static_cast<uint32_t>(kPoolManaged));
    EXPECT_EQ(buffer.GetUsage(), 0x8u);
    CRenderDevice* device = nullptr;
    EXPECT_EQ(buffer.GetDevice(&device), 1);
    EXPECT_EQ(device, &this->m_device);

    const BufferRecord* record = TypeParam::Record(this->m_device, buffer.GetHandle());
    ASSERT_NE(record, nullptr);
    // Creation gives device memory of exactly the requested size, all zero.
    EXPECT_EQ(record->bytes, std::vector<uint8_t>(96, 0));
    EXPECT_EQ(record->format, TypeParam::kFormat);
    EXPECT_EQ(record->pool, static_cast<uint32_t>(kPoolManaged));
    EXPECT_EQ(record->usage, 0x8u);
    EXPECT_FALSE(record->locked);
    // Creation is one device call only, with no lock or fill afterwards.
    EXPECT_EQ(this->m_device.m_Calls.size(), 1u);
    EXPECT_EQ(this->Count("Create"), 1);
}

TYPED_TEST(ResourceBufferTest, EachBufferGetsItsOwnHandleAndMemory) {
    typename TypeParam::Buffer first, second;
    ASSERT_EQ(first.Create(8, TypeParam::kFormat, kPoolDefault, 0, &this->m_device), 1);
    ASSERT_EQ(second.Create(16, TypeParam::kFormat, kPoolDefault, 0, &this->m_device), 1);
    // Handles count up in creation order, and each record gets its own byte size.
    EXPECT_EQ(first.GetHandle(), 1u);
    EXPECT_EQ(second.GetHandle(), 2u);
    EXPECT_EQ(TypeParam::Record(this->m_device, 1)->bytes.size(), 8u);
    EXPECT_EQ(TypeParam::Record(this->m_device, 2)->bytes.size(), 16u);
}

TYPED_TEST(ResourceBufferTest, LockAndUnlockReachTheDeviceMemory) {
    typename TypeParam::Buffer buffer;
    ASSERT_EQ(buffer.Create(32, TypeParam::kFormat, kPoolDefault, 0, &this->m_device), 1);
    // Clears the creation line so the final comparison holds just the lock and the unlock.
    this->m_device.m_Calls.clear();

    void* data = nullptr;
    // Locks 16 bytes starting at offset 8; the returned pointer must address offset 8 of the
    // device memory, not its start.
    ASSERT_EQ(buffer.Lock(8, 16, &data, kLockDiscard), 1);
    ASSERT_NE(data, nullptr);
    const BufferRecord* record = TypeParam::Record(this->m_device, buffer.GetHandle());
    ASSERT_NE(record, nullptr);
    // The record counts as locked until Unlock, not just during the write.
    EXPECT_TRUE(record->locked);
    for (int i = 0; i < 16; ++i)
        static_cast<uint8_t*>(data)[i] = static_cast<uint8_t>(0xA0 + i);
    EXPECT_EQ(buffer.Unlock(), 1);
    EXPECT_FALSE(record->locked);

    for (size_t i = 0; i < record->bytes.size(); ++i) {
        // Only bytes 8 to 23 change: byte 8 gets 0xA0 and byte 23 gets 0xAF; the rest keep the
        // zeros from creation.
        const uint8_t expected = i >= 8 && i < 24 ? static_cast<uint8_t>(0xA0 + i - 8) : 0;
        EXPECT_EQ(record->bytes[i], expected) << "byte " << i;
    }
    // The lock line carries handle, offset, size and the discard flag, which the device logs as
    // 0x2000.
    EXPECT_EQ(this->m_device.m_Calls,
              (Calls{TestFixture::Call("Lock", "1 8 16 0x2000"), TestFixture::Call("Unlock", "1")}));
}

TYPED_TEST(ResourceBufferTest, LockPassesOnTheDeviceRefusal) {
    typename TypeParam::Buffer buffer;
    ASSERT_EQ(buffer.Create(32, TypeParam::kFormat, kPoolDefault, 0, &this->m_device), 1);
    void* data = nullptr;
    EXPECT_EQ(buffer.Lock(16, 17, &data, 0), 0);  // past the end of the buffer
    // Now a lock that is in range fails through the device switch, and the out pointer must stay
    // null.
    this->m_device.m_bFailLock = true;
    EXPECT_EQ(buffer.Lock(0, 32, &data, 0), 0);
    EXPECT_EQ(data, nullptr);
    // Both refusals still count as device calls: the buffer forwards the range instead of checking
    // it, and the device answers.
    EXPECT_EQ(this->Count("Lock"), 2);
}

TYPED_TEST(ResourceBufferTest, DestructorGivesTheHandleBack) {
    {
        typename TypeParam::Buffer buffer;
        ASSERT_EQ(buffer.Create(32, TypeParam::kFormat, kPoolDefault, 0, &this->m_device), 1);
        // Clears the log so only what the destructor does is left when the scope ends.
        this->m_device.m_Calls.clear();
    }
    // Destruction gives the handle back with exactly one release call.
    EXPECT_EQ(this->m_device.m_Calls, Calls{TestFixture::Call("Release", "1")});
    ASSERT_EQ(TypeParam::Table(this->m_device).size(), 1u);
    EXPECT_TRUE(TypeParam::Table(this->m_device)[0].released);
    // After release the record stays in the table but can no longer be found by its handle.
    EXPECT_EQ(TypeParam::Record(this->m_device, 1), nullptr);
}

TYPED_TEST(ResourceBufferTest, CreatingAgainGivesTheFirstHandleBack) {
    typename TypeParam::Buffer buffer;
    ASSERT_EQ(buffer.Create(32, TypeParam::kFormat, kPoolDefault, 0, &this->m_device), 1);
    // A second Create on the same object releases handle 1 first and takes a new handle, 2;
    // handles are not reused.
    ASSERT_EQ(buffer.Create(64, TypeParam::kFormat, kPoolDefault, 0, &this->m_device), 1);
    EXPECT_EQ(buffer.GetHandle(), 2u);
    EXPECT_EQ(buffer.GetSize(), 64u);
    EXPECT_TRUE(TypeParam::Table(this->m_device)[0].released);
    EXPECT_NE(TypeParam::Record(this->m_device, 2), nullptr);
    // Exactly one release, the one for the replaced handle.
    EXPECT_EQ(this->Count("Release"), 1);
}

TYPED_TEST(ResourceBufferTest, WithoutADeviceNothingIsCreatedOrCalled) {
    {
        typename TypeParam::Buffer buffer;
        // Without a device, creation fails and the handle stays 0.
        EXPECT_EQ(buffer.Create(32, TypeParam::kFormat, kPoolDefault, 0, nullptr), 0);
        EXPECT_EQ(buffer.GetHandle(), 0u);
        CRenderDevice* device = &this->m_device;
        // GetDevice still succeeds and writes null, overwriting the non-null value it was given.
        EXPECT_EQ(buffer.GetDevice(&device), 1);
        EXPECT_EQ(device, nullptr);
        void* data = nullptr;
        EXPECT_EQ(buffer.Lock(0, 4, &data, 0), 0);
        EXPECT_EQ(data, nullptr);
        // Lock and Unlock fail on an uncreated buffer, and the destructor has nothing to release.
        EXPECT_EQ(buffer.Unlock(), 0);
    }
    // The fixture's device saw nothing at all, since the buffer was never given it.
    EXPECT_EQ(this->m_device.m_Calls, Calls{});
}

// The device refuses through its switch, and for a byte size or format of 0. The buffer keeps
// handle 0 and makes no further device call: no lock, no unlock, no release.
TYPED_TEST(ResourceBufferTest, RefusedCreationKeepsHandle0AndCallsTheDeviceNoMore) {
    struct Refusal {
        const char* what;
        uint32_t size;
        uint32_t format;
        bool failSwitch;
    };
    // The switch case comes first; each pass then sets the switch from its own case, so the size 0
    // and format 0 cases run with the switch off.
    for (const Refusal& refusal : {Refusal{"switch", 32, TypeParam::kFormat, true},
                                   Refusal{"size 0", 0, TypeParam::kFormat, false},
                                   Refusal{"format 0", 32, 0, false}}) {
        SCOPED_TRACE(refusal.what);
        this->m_device.m_Calls.clear();
        // Sets the kind's fail switch for this case only, leaving it as the case says.
        TypeParam::FailCreate(this->m_device) = refusal.failSwitch;
        {
            typename TypeParam::Buffer buffer;
            EXPECT_EQ(buffer.Create(refusal.size, refusal.format, kPoolDefault, 0, &this->m_device), 0);
            EXPECT_EQ(buffer.GetHandle(), 0u);
            void* data = nullptr;
            EXPECT_EQ(buffer.Lock(0, 4, &data, 0), 0);
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(buffer.Unlock(), 0);
        }
        // Only the refused Create is logged; the failed Lock, Unlock and the destructor reach no
        // device method.
        EXPECT_EQ(this->m_device.m_Calls.size(), 1u);
        EXPECT_EQ(this->Count("Create"), 1);
    }
    // Refused creations leave no record in the table, not even a released one.
    EXPECT_TRUE(TypeParam::Table(this->m_device).empty());
}

// ---------------------------------------------------------------------------------------------
// Vertex and index sizes

struct VertexSizeCase {
    uint32_t format;
    uint32_t vertexSize;
};

// Lets failure messages name the case by its format in hex instead of as raw bytes.
void PrintTo(const VertexSizeCase& c, std::ostream* out) {
    *out << "format 0x" << std::hex << c.format;
}

class ResourceVertexBufferTest : public ResourceFixture, public ::testing::WithParamInterface<VertexSizeCase> {};

TEST_P(ResourceVertexBufferTest, VertexSizeAndCountFollowTheFormat) {
    CVertexBuffer buffer;
    ASSERT_EQ(buffer.Create(96, GetParam().format, kPoolDefault, kUsageDynamicWriteOnly, &m_device), 1);
    EXPECT_EQ(buffer.GetVertexSize(), GetParam().vertexSize);
    // The count is the byte size over the vertex size: 96 / 32 gives 3, and 96 / 12 gives 8.
    EXPECT_EQ(buffer.GetVertexCount(), 96u / GetParam().vertexSize);
    const BufferRecord* record = m_device.VertexBuffer(buffer.GetHandle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->format, GetParam().format);
    EXPECT_EQ(record->usage, static_cast<uint32_t>(kUsageDynamicWriteOnly));
}

// The first three formats use named constants and 32-byte vertices; the raw values follow their
// own notes.
INSTANTIATE_TEST_SUITE_P(Formats, ResourceVertexBufferTest,
                         ::testing::Values(VertexSizeCase{kVertexFormatPNT1, 32}, VertexSizeCase{kVertexFormatPCT2, 32},
                                           VertexSizeCase{kVertexFormatPRC2T1, 32},
                                           VertexSizeCase{0x002, 12},    // position
                                           VertexSizeCase{0x012, 24},    // position, normal
                                           VertexSizeCase{0x142, 24},    // position, diffuse, one set
                                           VertexSizeCase{0x0C4, 24}));  // screen position, two colours

struct IndexCountCase {
    uint32_t byteSize;
    uint32_t format;
    uint32_t indexCount;
};

void PrintTo(const IndexCountCase& c, std::ostream* out) {
    *out << c.byteSize << " bytes of format " << c.format;
}

class ResourceIndexBufferTest : public ResourceFixture, public ::testing::WithParamInterface<IndexCountCase> {};

// The index count comes from the byte size and the index width that the format sets.
TEST_P(ResourceIndexBufferTest, IndexCountFollowsTheFormat) {
    CIndexBuffer buffer;
    ASSERT_EQ(buffer.Create(GetParam().byteSize, GetParam().format, kPoolManaged, 0, &m_device), 1);
    EXPECT_EQ(buffer.GetFormat(), GetParam().format);
    EXPECT_EQ(buffer.GetIndexCount(), GetParam().indexCount);
    EXPECT_EQ(m_device.IndexBuffer(buffer.GetHandle())->format, GetParam().format);
}

// 12 bytes give 6 16-bit or 3 32-bit indices; 14 bytes of 32-bit indices give 3, since the 2 bytes
// left over are dropped.
INSTANTIATE_TEST_SUITE_P(Formats, ResourceIndexBufferTest,
                         ::testing::Values(IndexCountCase{12, kFormatIndex16, 6}, IndexCountCase{12, kFormatIndex32, 3},
                                           IndexCountCase{2, kFormatIndex16, 1}, IndexCountCase{4, kFormatIndex32, 1},
                                           IndexCountCase{14, kFormatIndex32, 3}));

// ---------------------------------------------------------------------------------------------
// Textures

struct TextureFormatCase {
    uint32_t format;
    uint32_t bytesPerPixel;
};

// Prints the case by its format for gtest failure messages.
void PrintTo(const TextureFormatCase& c, std::ostream* out) {
    *out << "format " << c.format;
}

class ResourceTexture2DFormatTest : public ResourceFixture, public ::testing::WithParamInterface<TextureFormatCase> {};

TEST_P(ResourceTexture2DFormatTest, CreateRegistersTheTextureAndAZeroFilledBuffer) {
    CTexture2D texture;
    // Arguments are width 5, height 3, levels 2, format, user value 77 and usage 0x200, each
    // checked on the texture and on the device record.
    ASSERT_EQ(texture.Create(5, 3, 2, GetParam().format, 77, 0x200, &m_device), 1);
    EXPECT_EQ(texture.GetHandle(), 1u);
    EXPECT_EQ(texture.GetWidth(), 5u);
    EXPECT_EQ(texture.GetHeight(), 3u);
    EXPECT_EQ(texture.GetLevels(), 2u);
    EXPECT_EQ(texture.GetFormat(), GetParam().format);
    EXPECT_EQ(texture.GetUserValue(), 77u);
    EXPECT_EQ(texture.GetUsage(), 0x200u);

    const CRecordingRenderDevice::TextureRecord* record = m_device.Texture(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 5u);
    EXPECT_EQ(record->height, 3u);
    EXPECT_EQ(record->levels, 2u);
    EXPECT_EQ(record->format, GetParam().format);
    EXPECT_EQ(record->userValue, 77u);
    EXPECT_EQ(record->usage, 0x200u);
    // The device record points back at the texture object that owns it.
    EXPECT_EQ(record->owner, &texture);
    // Creation alone uploads nothing; uploads come only from Unlock.
    EXPECT_EQ(record->uploads, 0);
    EXPECT_EQ(m_device.m_Calls.size(), 1u);

    uint8_t* pixels = nullptr;
    ASSERT_EQ(texture.Lock(&pixels), 1);
    ASSERT_NE(pixels, nullptr);
    // The pixel buffer holds bytes per pixel times width times height, such as 4 * 5 * 3 = 60
    // bytes for the four-byte format.
    const size_t size = size_t{GetParam().bytesPerPixel} * 5 * 3;
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + size), std::vector<uint8_t>(size, 0));
}

TEST_P(ResourceTexture2DFormatTest, RecreatingGivesTheHandleBackAndAFreshZeroFilledBuffer) {
    CTexture2D texture;
    ASSERT_EQ(texture.Create(7, 9, 0, GetParam().format, 0, 0, &m_device), 1);
    const size_t size = size_t{GetParam().bytesPerPixel} * 7 * 9;
    uint8_t* pixels = nullptr;
    ASSERT_EQ(texture.Lock(&pixels), 1);
    // Fills the first buffer with 0xAB so the check after recreation can tell a fresh buffer from
    // the old one.
    memset(pixels, 0xAB, size);

    // Recreating releases handle 1, takes handle 2, and must hand out a zero-filled buffer again.
    ASSERT_EQ(texture.Create(7, 9, 0, GetParam().format, 0, 0, &m_device), 1);
    EXPECT_EQ(texture.GetHandle(), 2u);
    EXPECT_TRUE(m_device.m_Textures[0].released);
    EXPECT_EQ(CountCalls(m_device, "ReleaseTexture"), 1);
    ASSERT_EQ(texture.Lock(&pixels), 1);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + size), std::vector<uint8_t>(size, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, ResourceTexture2DFormatTest,
                         ::testing::Values(TextureFormatCase{kFormatR8G8B8, 3}, TextureFormatCase{kFormatA8R8G8B8, 4},
                                           TextureFormatCase{kFormatA8, 1}, TextureFormatCase{kFormatA1R5G5B5, 2}));

class ResourceTexture2DTest : public ResourceFixture {};

TEST_F(ResourceTexture2DTest, LockHandsOutTheSameBufferAndNeedsAnOutPointer) {
    CTexture2D texture;
    ASSERT_EQ(texture.Create(2, 2, 0, kFormatA8R8G8B8, 0, 0, &m_device), 1);
    // Lock fails without an out pointer.
    EXPECT_EQ(texture.Lock(nullptr), 0);
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;
    EXPECT_EQ(texture.Lock(&first), 1);
    EXPECT_EQ(texture.Lock(&second), 1);
    EXPECT_NE(first, nullptr);
    // Repeated locks return the same buffer and make no device call, so writes stay until the next
    // Unlock.
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_device.m_Calls.size(), 1u);  // locking is the texture's own business
}

TEST_F(ResourceTexture2DTest, UnlockUploadsThePixelsWithTheTextureDescription) {
    CTexture2D texture;
    ASSERT_EQ(texture.Create(3, 2, 1, kFormatR8G8B8, 41, 0x200, &m_device), 1);
    uint8_t* pixels = nullptr;
    ASSERT_EQ(texture.Lock(&pixels), 1);
    std::vector<uint8_t> written;
    for (int i = 0; i < 18; ++i)
        written.push_back(pixels[i] = static_cast<uint8_t>(i * 13 + 1));
    m_device.m_Calls.clear();

    EXPECT_EQ(texture.Unlock(1), 1);
    // Unlock makes one device call, logged as CreateTexture with handle 1, the 3 by 2 size, the
    // usage 0x200 written as 512, the user value 41, and the flag last.
    EXPECT_EQ(m_device.m_Calls, Calls{"CreateTexture 1 3 2 1 512 1 41 1"});
    const CRecordingRenderDevice::TextureRecord* record = m_device.Texture(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->uploads, 1);
    EXPECT_EQ(record->lastFlag, 1);
    EXPECT_EQ(record->uploadedPixels, written);

    // The flag goes through as given, and the device's answer comes back.
    EXPECT_EQ(texture.Unlock(0), 1);
    EXPECT_EQ(record->uploads, 2);
    EXPECT_EQ(record->lastFlag, 0);
    // This switch is separate from the creation switch: it makes uploads fail, Unlock returns 0,
    // and the upload count stays at 2.
    m_device.m_bFailCreateTexture = true;
    EXPECT_EQ(texture.Unlock(1), 0);
    EXPECT_EQ(record->uploads, 2);
}

TEST_F(ResourceTexture2DTest, DestructorGivesTheHandleBack) {
    {
        CTexture2D texture;
        ASSERT_EQ(texture.Create(4, 4, 0, kFormatA8, 0, 0, &m_device), 1);
        m_device.m_Calls.clear();
    }
    EXPECT_EQ(m_device.m_Calls, Calls{"ReleaseTexture 1"});
    ASSERT_EQ(m_device.m_Textures.size(), 1u);
    EXPECT_TRUE(m_device.m_Textures[0].released);
    // Release also clears the record's owner pointer.
    EXPECT_EQ(m_device.m_Textures[0].owner, nullptr);
    EXPECT_EQ(m_device.Texture(1), nullptr);
}

// The device refuses through its switch, and for a width, height or format of 0: no handle,
// no pixel buffer, and no further device call.
TEST_F(ResourceTexture2DTest, RefusedCreationLeavesNoHandleAndNoPixelBuffer) {
    struct Refusal {
        const char* what;
        uint32_t width;
        uint32_t height;
        uint32_t format;
        bool failSwitch;
    };
    // The switch case comes first, and each pass then sets the switch from its own case, so the
    // zero width, height and format cases each meet the device's own checks.
    for (const Refusal& refusal : {Refusal{"switch", 4, 4, kFormatA8R8G8B8, true},
                                   Refusal{"width 0", 0, 4, kFormatA8R8G8B8, false},
                                   Refusal{"height 0", 4, 0, kFormatA8R8G8B8, false},
                                   Refusal{"format 0", 4, 4, kFormatUnknown, false}}) {
        SCOPED_TRACE(refusal.what);
        m_device.m_Calls.clear();
        // Texture creation has its own fail switch, logged under "AddTexture".
        m_device.m_bFailAddTexture = refusal.failSwitch;
        {
            CTexture2D texture;
            EXPECT_EQ(texture.Create(refusal.width, refusal.height, 0, refusal.format, 0, 0, &m_device), 0);
            EXPECT_EQ(texture.GetHandle(), 0u);
            uint8_t* pixels = nullptr;
            EXPECT_EQ(texture.Lock(&pixels), 0);
            EXPECT_EQ(pixels, nullptr);
            EXPECT_EQ(texture.Unlock(1), 0);
        }
        // Only the refused AddTexture is logged; Lock, Unlock and the destructor make no device
        // call.
        EXPECT_EQ(m_device.m_Calls.size(), 1u);
        EXPECT_EQ(CountCalls(m_device, "AddTexture"), 1);
    }
    // No record is kept for any refused texture.
    EXPECT_TRUE(m_device.m_Textures.empty());
}

TEST_F(ResourceTexture2DTest, WithoutADeviceNothingIsCreatedOrCalled) {
    {
        CTexture2D texture;
        EXPECT_EQ(texture.Create(4, 4, 0, kFormatA8R8G8B8, 0, 0, nullptr), 0);
        EXPECT_EQ(texture.GetHandle(), 0u);
        uint8_t* pixels = nullptr;
        EXPECT_EQ(texture.Lock(&pixels), 0);
        // Unlock without a created texture fails and uploads nothing.
        EXPECT_EQ(texture.Unlock(1), 0);
    }
    EXPECT_EQ(m_device.m_Calls, Calls{});
}

TEST_F(ResourceTexture2DTest, DeviceIsKeptAndHandedOutByTheBase) {
    CTexture2D texture;
    CRendererResource& resource = texture;
    // GetDevice fails when there is no out pointer.
    EXPECT_EQ(resource.GetDevice(nullptr), 0);
    CRenderDevice* device = &m_device;
    EXPECT_EQ(resource.GetDevice(&device), 1);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(resource.SetDevice(&m_device), 1);
    EXPECT_EQ(resource.GetDevice(&device), 1);
    EXPECT_EQ(device, &m_device);
    // Setting a null device reports 0 but still clears the stored device, as the next GetDevice
    // shows.
    EXPECT_EQ(resource.SetDevice(nullptr), 0);
    EXPECT_EQ(resource.GetDevice(&device), 1);
    EXPECT_EQ(device, nullptr);
    // The base's Reserved returns 0, and none of these base calls reach the device.
    EXPECT_EQ(resource.Reserved(), 0);
    EXPECT_EQ(m_device.m_Calls, Calls{});
}

// ---------------------------------------------------------------------------------------------
// The texture holder

// A 2x1 true-colour file, stored B, G, R.
const std::vector<uint8_t> kSmallTga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0,
                                        0x30, 0x20, 0x10, 0x60, 0x50, 0x40};

class ResourceTextureHolderTest : public ResourceFixture {
protected:
    // Writes the small TGA into the test's temporary directory and returns its full path.
    std::string WriteSmallTga() {
        const std::string path = m_dir.File("small.tga");
        WriteBytes(path, kSmallTga.data(), kSmallTga.size());
        return path;
    }

    // Temporary directory for the test's files, kept as long as the fixture.
    TempDir m_dir;
};

TEST_F(ResourceTextureHolderTest, LoadsThroughTheDeviceAndReleasesWhenDestroyed) {
    const std::string path = WriteSmallTga();
    const std::string logPath = m_dir.File("log.txt");
    CLogFile log(logPath.c_str());
    // Initialises the device again, this time with the log file, so the holder's load result is
    // written to it.
    ASSERT_EQ(m_device.InitForTest(0, 0, 0, &log), 1);
    {
        CTexture holder;
        ASSERT_EQ(holder.Load(&m_device, path.c_str()), 1);
        ASSERT_NE(holder.m_pTexture, nullptr);
        EXPECT_EQ(holder.m_pTexture->GetWidth(), 2u);
        EXPECT_EQ(holder.m_pTexture->GetHeight(), 1u);
        const CRecordingRenderDevice::TextureRecord* record = m_device.Texture(holder.m_pTexture->GetHandle());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->owner, holder.m_pTexture);
        // The upload holds each pixel's bytes in the reverse of their order in the file: 0x30,
        // 0x20, 0x10 in the file arrive as 0x10, 0x20, 0x30.
        EXPECT_EQ(record->uploadedPixels, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
        // A successful load writes one line to the device's log file: the path, then "... ok".
        EXPECT_EQ(ReadText(logPath), "loading " + path + "... ok\n");
        m_device.m_Calls.clear();
    }
    // Destroying the holder releases the texture it loaded.
    EXPECT_EQ(m_device.m_Calls, Calls{"ReleaseTexture 1"});
    EXPECT_EQ(m_device.Texture(1), nullptr);
}

TEST_F(ResourceTextureHolderTest, LoadingAgainReplacesTheFirstTexture) {
    const std::string path = WriteSmallTga();
    CTexture holder;
    ASSERT_EQ(holder.Load(&m_device, path.c_str()), 1);
    ASSERT_EQ(holder.Load(&m_device, path.c_str()), 1);
    ASSERT_NE(holder.m_pTexture, nullptr);
    // The second load replaces the texture: handle 1 is released and handle 2 stays live.
    EXPECT_EQ(holder.m_pTexture->GetHandle(), 2u);
    EXPECT_TRUE(m_device.m_Textures[0].released);
    EXPECT_NE(m_device.Texture(2), nullptr);
}

TEST_F(ResourceTextureHolderTest, MissingFileFailsAndNeedsNoRelease) {
    {
        CTexture holder;
        EXPECT_EQ(holder.Load(&m_device, m_dir.File("missing.tga").c_str()), 0);
    }
    // With no file nothing is created, so there are no calls at all, not even an AddTexture.
    EXPECT_EQ(m_device.m_Calls, Calls{});
}

TEST_F(ResourceTextureHolderTest, WithoutADeviceOrNameNothingIsLoaded) {
    const std::string path = WriteSmallTga();
    CTexture holder;
    // A missing device or a missing name fails before anything is created or any device call is
    // made.
    EXPECT_EQ(holder.Load(nullptr, path.c_str()), 0);
    EXPECT_EQ(holder.m_pTexture, nullptr);
    EXPECT_EQ(holder.Load(&m_device, nullptr), 0);
    EXPECT_EQ(holder.m_pTexture, nullptr);
    EXPECT_EQ(m_device.m_Calls, Calls{});
}

// ---------------------------------------------------------------------------------------------
// Run-time classes

class ResourceClassesTest : public ::testing::Test {
protected:
    // Registers the class tables once for the whole suite, before any test looks up a class by
    // name.
    static void SetUpTestSuite() {
        RegisterCoreClasses();
        RegisterGraphicsClasses();
    }
};

TEST_F(ResourceClassesTest, AFactoryMadeTextureStartsEmpty) {
    // The factory creates the object by name; unique_ptr owns it and deletes it at the end of the
    // test.
    std::unique_ptr<CObject> object(CClass::FindClass("CTexture2D")->CreateObject());
    auto* texture = dynamic_cast<CTexture2D*>(object.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetHandle(), 0u);
    EXPECT_EQ(texture->GetWidth(), 0u);
    uint8_t* pixels = nullptr;
    // A factory-made texture has no device and no pixel buffer, so Lock fails.
    EXPECT_EQ(texture->Lock(&pixels), 0);
    CRenderDevice* device = nullptr;
    EXPECT_EQ(texture->GetDevice(&device), 1);
    EXPECT_EQ(device, nullptr);
}

}  // namespace

}  // namespace resource_test
