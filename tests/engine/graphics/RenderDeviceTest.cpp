/*
 * Exercises the render device's start-up, dynamic vertex pools, shutdown, size tables, texture,
 * model and font loaders, display-mode list, camera pointer and colour byte order. It does so
 * through a recording device that writes the calls it receives as text lines into m_Calls and
 * keeps records behind vertex-buffer and texture handles. Most tests call InitForTest with three
 * pool counts, then read the device's public fields and the call log. CFailingPoolDevice makes a
 * chosen vertex-buffer creation fail, and CCountedObject counts its own destruction. The loader
 * tests share a fixture that opens a log file in a temporary directory, so the exact log text can
 * be read back after every call.
 */
#include "engine/graphics/RenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogFile.h"
#include "engine/core/Matrix.h"
#include "engine/core/MatrixStack.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTypes.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/VertexBuffer.h"
#include "tests/support/TempDir.h"
#include "tools/render/RecordingRenderDevice.h"

namespace render_device_test {

namespace {

// Allowed difference for float fields; values are set from exact literals, so any real drift is
// far larger than this.
constexpr float kTolerance = 1e-6f;

::testing::AssertionResult IsIdentity(const CMatrix& m) {
    // Compares exactly, without kTolerance, because a reset identity should hold exact ones and
    // zeros; the failure message names the first element that differs.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float expected = r == c ? 1.0f : 0.0f;
            if (m.At(r, c) != expected)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << m.At(r, c);
        }
    }
    // Reached only when all 16 elements matched.
    return ::testing::AssertionSuccess();
}

// Checks all four channels so a swapped or half-set colour is caught, not just the one the test
// looks at.
void ExpectColor(const CColorValue& color, float r, float g, float b, float a) {
    EXPECT_NEAR(color.r, r, kTolerance);
    EXPECT_NEAR(color.g, g, kTolerance);
    EXPECT_NEAR(color.b, b, kTolerance);
    EXPECT_NEAR(color.a, a, kTolerance);
}

// The start-up light: type 2, white diffuse, black specular and ambient, direction +z, constant
// attenuation 1, and every other number 0.
void ExpectDefaultLight(const CLight& light) {
    EXPECT_EQ(light.nType, 2u);
    ExpectColor(light.Diffuse, 1, 1, 1, 1);
    ExpectColor(light.Specular, 0, 0, 0, 0);
    ExpectColor(light.Ambient, 0, 0, 0, 0);
    EXPECT_NEAR(light.vPosition.x, 0.0f, kTolerance);
    EXPECT_NEAR(light.vPosition.y, 0.0f, kTolerance);
    EXPECT_NEAR(light.vPosition.z, 0.0f, kTolerance);
    EXPECT_NEAR(light.vDirection.x, 0.0f, kTolerance);
    EXPECT_NEAR(light.vDirection.y, 0.0f, kTolerance);
    EXPECT_NEAR(light.vDirection.z, 1.0f, kTolerance);
    EXPECT_NEAR(light.fRange, 0.0f, kTolerance);
    EXPECT_NEAR(light.fFalloff, 0.0f, kTolerance);
    EXPECT_NEAR(light.fAttenuation0, 1.0f, kTolerance);
    EXPECT_NEAR(light.fAttenuation1, 0.0f, kTolerance);
    EXPECT_NEAR(light.fAttenuation2, 0.0f, kTolerance);
    EXPECT_NEAR(light.fTheta, 0.0f, kTolerance);
    EXPECT_NEAR(light.fPhi, 0.0f, kTolerance);
}

// Puts something other than the start-up values into every cached transform and light.
void Scribble(CRenderDevice* device) {
    // Translation (3, 4, 5) makes every matrix non-identity, so IsIdentity after Init proves each
    // one was reset.
    for (CMatrix& transform : device->m_Transforms)
        transform.SetTranslation(3, 4, 5);
    // Every field below differs from its start-up value, e.g. fAttenuation0 0 against 1 and
    // direction (1, 0, 0) against (0, 0, 1), so ExpectDefaultLight fails if Init skips any field.
    for (CLight& light : device->m_Lights) {
        light.nType = 1;
        light.Diffuse = CColorValue{0.5f, 0.25f, 0.125f, 0.0f};
        light.Specular = CColorValue{1, 1, 1, 1};
        light.Ambient = CColorValue{1, 1, 1, 1};
        light.vPosition = CVector3(7, 8, 9);
        light.vDirection = CVector3(1, 0, 0);
        light.fRange = light.fFalloff = light.fAttenuation1 = light.fAttenuation2 = 2.0f;
        light.fAttenuation0 = 0.0f;
        light.fTheta = light.fPhi = 0.5f;
    }
    // Differs from the 0, 0, 640, 480, 0, 1 start-up viewport in all six fields.
    device->m_Viewport = CRenderViewport{5, 6, 7, 8, 0.25f, 0.5f};
}

// Returns the recorded calls whose text begins with prefix, keeping their order; call names are
// the first word of each line.
std::vector<std::string> CallsStartingWith(const CRecordingRenderDevice& device, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : device.m_Calls) {
        // compare on a call shorter than the prefix compares the whole call with the longer prefix
        // and gives non-zero, so short lines never match.
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    }
    return found;
}

// One pool as the device made it: the buffer object's fields and the device's record behind
// its handle.
void ExpectPool(CRecordingRenderDevice& device, CVertexBuffer* pool, uint32_t count, uint32_t format) {
    // An ASSERT here returns only from this helper; the calling test goes on, with the failure
    // already recorded.
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->m_pDevice, &device);
    // Each pool vertex is 32 bytes, so a count of 100 gives 3200 bytes in both the buffer object
    // and the device record.
    EXPECT_EQ(pool->GetSize(), count * 32u);
    EXPECT_EQ(pool->GetFormat(), format);
    EXPECT_EQ(pool->GetPool(), 0u);
    EXPECT_EQ(pool->GetUsage(), 0x208u);
    EXPECT_EQ(pool->GetVertexSize(), 32u);
    EXPECT_EQ(pool->GetVertexCount(), count);
    // Handle 0 means no buffer; handles start at 1, as ExpectAllVertexBuffersReleased relies on.
    ASSERT_NE(pool->GetHandle(), 0u);
    // Looks the handle up in the device's own records, to see that the buffer object and the
    // device agree on size, usage flags, format and pool.
    const CRecordingRenderDevice::BufferRecord* record = device.VertexBuffer(pool->GetHandle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->bytes.size(), count * 32u);
    EXPECT_EQ(record->usage, 0x208u);
    EXPECT_EQ(record->format, format);
    EXPECT_EQ(record->pool, 0u);
}

void ExpectShutDown(const CRenderDevice& device) {
    EXPECT_EQ(device.m_pDisplayModes, nullptr);
    EXPECT_EQ(device.m_pWorldStack, nullptr);
    EXPECT_EQ(device.m_pPoolPNT1, nullptr);
    EXPECT_EQ(device.m_pPoolPCT2, nullptr);
    EXPECT_EQ(device.m_pPoolPRC2T1, nullptr);
}

// Every vertex buffer the device ever handed out has been given back.
void ExpectAllVertexBuffersReleased(CRecordingRenderDevice& device) {
    // Records stay in m_VertexBuffers after release, with handle i + 1 for index i; a released
    // handle looks up as null, so this walks every handle ever given out.
    for (size_t i = 0; i < device.m_VertexBuffers.size(); ++i)
        EXPECT_EQ(device.VertexBuffer(static_cast<uint32_t>(i + 1)), nullptr) << "buffer " << i + 1;
}

// A recording device whose n-th vertex-buffer creation fails and which counts its shutdowns.
class CFailingPoolDevice : public CRecordingRenderDevice {
public:
    // The counter rises before the compare, so with m_nFailAt 2 the first creation succeeds, the
    // second fails and the flag is cleared again for any later one; m_nFailAt 0 never matches.
    uint32_t CreateVertexBuffer(uint32_t byteSize, uint32_t usage, uint32_t vertexFormat, uint32_t pool,
                                CVertexBuffer* owner) override {
        // The flag is set per call and read by the base class, so a failure never carries over to
        // the next creation.
        m_bFailCreateVertexBuffer = ++m_nCreations == m_nFailAt;
        return CRecordingRenderDevice::CreateVertexBuffer(byteSize, usage, vertexFormat, pool, owner);
    }
    void Shutdown() override {
        ++m_nShutdowns;
        CRecordingRenderDevice::Shutdown();
    }

    // Which creation, counted from 1, fails; 0 means none.
    int m_nFailAt = 0;
    int m_nCreations = 0;
    int m_nShutdowns = 0;
};

// Counts its destruction, to see that a free operation destroys what it is given.
class CCountedObject : public CObject {
public:
    // The counter belongs to the test and must outlive this object, since the destructor writes
    // through it.
    explicit CCountedObject(int* destroyed) : m_pDestroyed(destroyed) {}
    // Runs only if the free call destroys the object through CObject, which needs this override to
    // be virtual.
    ~CCountedObject() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// An uncompressed 24-bit TGA with its origin at the bottom left. Pixels are given in file
// order (bottom row first), each as B, G, R.
std::vector<uint8_t> Tga24(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
    // Zero-filled, so the header bytes not set below are 0, including the descriptor byte 17,
    // whose clear origin bit puts row 0 at the bottom.
    std::vector<uint8_t> file(18 + pixels.size(), 0);
    file[2] = 2;  // uncompressed true colour
    // Width and height are 16-bit little-endian fields at offsets 12 and 14.
    file[12] = static_cast<uint8_t>(width & 0xFF);
    file[13] = static_cast<uint8_t>(width >> 8);
    file[14] = static_cast<uint8_t>(height & 0xFF);
    file[15] = static_cast<uint8_t>(height >> 8);
    // Bits per pixel; with 24 each pixel takes the three bytes B, G, R.
    file[16] = 24;
    // Pixel data follows the 18-byte header directly, as no image ID or colour map is declared.
    std::copy(pixels.begin(), pixels.end(), file.begin() + 18);
    return file;
}

// 2 x 2: bottom row (1, 2, 3) (4, 5, 6), top row (7, 8, 9) (10, 11, 12), as B, G, R.
const std::vector<uint8_t> kSmallTgaPixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// ---------------------------------------------------------------------------------------------
// Start-up state

TEST(RenderDeviceInit, ResetsTransformsLightsAndViewportAndMakesEmptyLists) {
    // Scribble before Init, so the checks below see values Init wrote, not the constructor's.
    CRecordingRenderDevice device;
    Scribble(&device);
    // InitForTest returns 1 for success and 0 for failure; counts of 0, 0, 0 make no pools.
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);

    // 11 cached transforms and 8 lights are checked, one trace per light so a failure names its
    // index.
    for (int kind = 0; kind < 11; ++kind)
        EXPECT_TRUE(IsIdentity(device.m_Transforms[kind])) << "transform " << kind;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectDefaultLight(device.m_Lights[i]);
    }
    // With no size given, the viewport starts at 640 x 480 with depth 0 to 1.
    EXPECT_EQ(device.m_Viewport.X, 0u);
    EXPECT_EQ(device.m_Viewport.Y, 0u);
    EXPECT_EQ(device.m_Viewport.Width, 640u);
    EXPECT_EQ(device.m_Viewport.Height, 480u);
    EXPECT_NEAR(device.m_Viewport.MinZ, 0.0f, kTolerance);
    EXPECT_NEAR(device.m_Viewport.MaxZ, 1.0f, kTolerance);

    // Init builds fresh, empty display-mode and world-stack objects; the stack's top is identity
    // even when empty.
    ASSERT_NE(device.m_pDisplayModes, nullptr);
    EXPECT_EQ(device.m_pDisplayModes->m_nCount, 0u);
    ASSERT_NE(device.m_pWorldStack, nullptr);
    EXPECT_TRUE(device.m_pWorldStack->IsEmpty());
    EXPECT_TRUE(IsIdentity(device.m_pWorldStack->GetTop()));
}

TEST(RenderDeviceInit, TakesTheViewportSizeAndPoolCountsButMakesNoPools) {
    struct Case {
        uint32_t width;
        uint32_t height;
        uint32_t pnt1;
        uint32_t pct2;
        uint32_t prc2t1;
    };
    // A 1 x 1 case and a case with all counts zero check that the sizes and counts are copied as
    // given, with no defaults put in.
    const Case cases[] = {{800, 600, 8192, 2048, 8192}, {1, 1, 0, 0, 0}, {1920, 1080, 1, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        CRecordingRenderDevice device;
        int windowStandIn = 0;
        // Only the pointer's value is compared below, to see that Init stores it unchanged.
        CViewport* window = reinterpret_cast<CViewport*>(&windowStandIn);
        CLogFile* log = nullptr;
        // Init stores the pool counts but, unlike InitForTest, creates no pools, so the call log
        // stays empty.
        ASSERT_EQ(device.Init(window, c.width, c.height, 16, 1, 2, 1, c.pnt1, c.pct2, c.prc2t1, log, 1), 1);
        EXPECT_EQ(device.m_pViewportWindow, window);
        EXPECT_EQ(device.m_pLog, log);
        EXPECT_EQ(device.m_Viewport.X, 0u);
        EXPECT_EQ(device.m_Viewport.Y, 0u);
        EXPECT_EQ(device.m_Viewport.Width, c.width);
        EXPECT_EQ(device.m_Viewport.Height, c.height);
        EXPECT_NEAR(device.m_Viewport.MinZ, 0.0f, kTolerance);
        EXPECT_NEAR(device.m_Viewport.MaxZ, 1.0f, kTolerance);
        EXPECT_EQ(device.m_nPNT1Count, c.pnt1);
        EXPECT_EQ(device.m_nPCT2Count, c.pct2);
        EXPECT_EQ(device.m_nPRC2T1Count, c.prc2t1);
        EXPECT_EQ(device.m_pPoolPNT1, nullptr);
        EXPECT_EQ(device.m_pPoolPCT2, nullptr);
        EXPECT_EQ(device.m_pPoolPRC2T1, nullptr);
        EXPECT_TRUE(device.m_Calls.empty());
    }
}

TEST(RenderDeviceInit, SecondInitStartsFromEmptyListsAgain) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    // Fills both lists before the second Init, which must throw the old contents away rather than
    // keep them.
    device.m_pDisplayModes->Add(CDisplayMode{640, 480, 60, 2});
    device.m_pWorldStack->Push();
    device.m_pWorldStack->Translate(1, 2, 3);
    Scribble(&device);

    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    ASSERT_NE(device.m_pDisplayModes, nullptr);
    EXPECT_EQ(device.m_pDisplayModes->m_nCount, 0u);
    ASSERT_NE(device.m_pWorldStack, nullptr);
    EXPECT_TRUE(device.m_pWorldStack->IsEmpty());
    EXPECT_TRUE(IsIdentity(device.m_Transforms[2]));
    ExpectDefaultLight(device.m_Lights[7]);
    EXPECT_EQ(device.m_Viewport.Width, 640u);
}

// ---------------------------------------------------------------------------------------------
// Dynamic vertex pools

TEST(RenderDevicePools, EachCountMakesA32ByteVertexPoolOfItsFormat) {
    struct Case {
        uint32_t pnt1;
        uint32_t pct2;
        uint32_t prc2t1;
    };
    // The first case uses large counts, e.g. 8192 * 32 = 262144 bytes for the first pool.
    const Case cases[] = {{8192, 2048, 8192}, {100, 50, 25}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pnt1 << " " << c.pct2 << " " << c.prc2t1);
        CRecordingRenderDevice device;
        ASSERT_EQ(device.InitForTest(c.pnt1, c.pct2, c.prc2t1), 1);
        ExpectPool(device, device.m_pPoolPNT1, c.pnt1, 0x112);
        ExpectPool(device, device.m_pPoolPCT2, c.pct2, 0x242);
        ExpectPool(device, device.m_pPoolPRC2T1, c.prc2t1, 0x1c4);
        // Pools are made in the order PNT1, PCT2, PRC2T1; each line records byte size, usage flags
        // 0x208, format and pool 0.
        const std::vector<std::string> expected = {
            "CreateVertexBuffer " + std::to_string(c.pnt1 * 32) + " 0x208 0x112 0",
            "CreateVertexBuffer " + std::to_string(c.pct2 * 32) + " 0x208 0x242 0",
            "CreateVertexBuffer " + std::to_string(c.prc2t1 * 32) + " 0x208 0x1c4 0",
        };
        // Comparing the whole log also proves no other call came before, between or after the
        // three creations.
        EXPECT_EQ(device.m_Calls, expected);
    }
}

TEST(RenderDevicePools, ACountOfZeroLeavesThatPoolAbsent) {
    struct Case {
        uint32_t pnt1;
        uint32_t pct2;
        uint32_t prc2t1;
    };
    // Each pool is zeroed alone, then two and then all three, to show one zero count leaves the
    // other pools untouched.
    const Case cases[] = {{0, 2048, 8192}, {8192, 0, 8192}, {8192, 2048, 0}, {0, 0, 16}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pnt1 << " " << c.pct2 << " " << c.prc2t1);
        CRecordingRenderDevice device;
        ASSERT_EQ(device.InitForTest(c.pnt1, c.pct2, c.prc2t1), 1);
        struct Pool {
            CVertexBuffer* buffer;
            uint32_t count;
            uint32_t format;
            const char* formatText;
        };
        const Pool pools[] = {{device.m_pPoolPNT1, c.pnt1, 0x112, "0x112"},
                              {device.m_pPoolPCT2, c.pct2, 0x242, "0x242"},
                              {device.m_pPoolPRC2T1, c.prc2t1, 0x1c4, "0x1c4"}};
        size_t made = 0;
        for (const Pool& pool : pools) {
            SCOPED_TRACE(pool.formatText);
            // A skipped pool must leave a null pointer and no creation call mentioning its format.
            if (pool.count == 0) {
                EXPECT_EQ(pool.buffer, nullptr);
                for (const std::string& call : CallsStartingWith(device, "CreateVertexBuffer"))
                    EXPECT_EQ(call.find(pool.formatText), std::string::npos) << call;
            } else {
                ExpectPool(device, pool.buffer, pool.count, pool.format);
                ++made;
            }
        }
        // Only the pools with non-zero counts were asked for, one creation each.
        EXPECT_EQ(CallsStartingWith(device, "CreateVertexBuffer").size(), made);
    }
}

TEST(RenderDevicePools, MakingThePoolsAgainReplacesTheOldOnes) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(10, 20, 30), 1);
    // Handles are kept to show that remaking the pools releases these three.
    const uint32_t oldHandles[] = {device.m_pPoolPNT1->GetHandle(), device.m_pPoolPCT2->GetHandle(),
                                   device.m_pPoolPRC2T1->GetHandle()};

    // Setting the count to 0 before the remake shows the count is read again when the pools are
    // made.
    device.m_nPCT2Count = 0;
    ASSERT_EQ(device.CreateDynamicBuffers(), 1);
    for (uint32_t handle : oldHandles)
        EXPECT_EQ(device.VertexBuffer(handle), nullptr) << "old handle " << handle;
    ExpectPool(device, device.m_pPoolPNT1, 10, 0x112);
    EXPECT_EQ(device.m_pPoolPCT2, nullptr);
    ExpectPool(device, device.m_pPoolPRC2T1, 30, 0x1c4);
    // 3 old records plus 2 new ones; handles are never reused, so released records still count.
    EXPECT_EQ(device.m_VertexBuffers.size(), 5u);
}

TEST(RenderDevicePools, AFailedPoolShutsTheDeviceDown) {
    CRecordingRenderDevice device;
    // With the flag set from the start, the very first creation, the PNT1 pool, fails.
    device.m_bFailCreateVertexBuffer = true;
    EXPECT_EQ(device.InitForTest(100, 50, 25), 0);
    ExpectShutDown(device);
    // The failed attempt is still logged, and nothing is tried after it.
    EXPECT_EQ(CallsStartingWith(device, "CreateVertexBuffer").size(), 1u);
}

TEST(RenderDevicePools, AFailedPoolGivesBackThoseAlreadyMade) {
    // Fails the first, second and third creation in turn; e.g. failAt 2 makes PNT1 (handle 1),
    // fails PCT2 and never tries PRC2T1.
    for (int failAt = 1; failAt <= 3; ++failAt) {
        SCOPED_TRACE(testing::Message() << "creation " << failAt << " fails");
        CFailingPoolDevice device;
        device.m_nFailAt = failAt;
        // Counts 100, 50 and 25 are all non-zero, so all three creations would be attempted
        // without the failure.
        EXPECT_EQ(device.InitForTest(100, 50, 25), 0);
        EXPECT_EQ(device.m_nShutdowns, 1);
        ExpectShutDown(device);
        // Nothing is tried after the failure, and every pool made before it is released.
        EXPECT_EQ(device.m_nCreations, failAt);
        // A failed creation leaves no record, so only the failAt - 1 pools made earlier have
        // records, and all of them must be released.
        EXPECT_EQ(device.m_VertexBuffers.size(), static_cast<size_t>(failAt - 1));
        ExpectAllVertexBuffersReleased(device);
    }
}

TEST(RenderDevicePools, AFailedRemakeReleasesTheOldPoolsToo) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(10, 20, 30), 1);
    // The remake's first creation fails; the three pools from the first Init are still live at
    // that point.
    device.m_bFailCreateVertexBuffer = true;
    EXPECT_EQ(device.CreateDynamicBuffers(), 0);
    ExpectShutDown(device);
    // The failed remake adds no record, and all three old pools end up released.
    EXPECT_EQ(device.m_VertexBuffers.size(), 3u);
    ExpectAllVertexBuffersReleased(device);
}

// ---------------------------------------------------------------------------------------------
// Shutdown

TEST(RenderDeviceShutdown, FreesEverythingAndIsHarmlessTwice) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(10, 20, 30), 1);
    // Fills both lists so Shutdown has something real to free.
    device.m_pDisplayModes->Add(CDisplayMode{800, 600, 0, 3});
    device.m_pWorldStack->Push();

    device.Shutdown();
    ExpectShutDown(device);
    ExpectAllVertexBuffersReleased(device);
    // Saved so the second Shutdown can be shown to add no calls.
    const size_t callsAfterFirst = device.m_Calls.size();
    // One release per pool made, here three.
    EXPECT_EQ(CallsStartingWith(device, "ReleaseVertexBuffer").size(), 3u);

    device.Shutdown();
    ExpectShutDown(device);
    // A second Shutdown finds null pointers and does nothing.
    EXPECT_EQ(device.m_Calls.size(), callsAfterFirst);

    // The device can start again after shutting down.
    ASSERT_EQ(device.InitForTest(1, 0, 0), 1);
    ExpectPool(device, device.m_pPoolPNT1, 1, 0x112);
    EXPECT_NE(device.m_pDisplayModes, nullptr);
    EXPECT_NE(device.m_pWorldStack, nullptr);
}

TEST(RenderDeviceShutdown, IsHarmlessOnADeviceNeverStarted) {
    // Shutdown before any Init must cope with null pointers and make no backend calls.
    CRecordingRenderDevice device;
    device.Shutdown();
    device.Shutdown();
    ExpectShutDown(device);
    EXPECT_TRUE(device.m_Calls.empty());
}

// ---------------------------------------------------------------------------------------------
// Vertex sizes and pixel sizes

TEST(RenderDeviceVertexSize, AddsUpTheComponentsOfTheFormatCode) {
    struct Case {
        uint32_t format;
        uint32_t size;
    };
    // Worked example for the last case 0xD02F8: low nibble 8 gives 20 bytes, 0x10, 0x20, 0x40 and
    // 0x80 add 12, 4, 4 and 4, 0x200 means two texture sets, and 0xD0000 gives set codes 1 (bits
    // 16 to 17) and 3 (bits 18 to 19), so 12 and 4 more, 60 in all. For 0x390402 the four two-bit
    // codes 1, 2, 3, 0 give 12 + 16 + 4 + 8 after 12 for position, 52.
    const Case cases[] = {
        {0x000, 0},
        // The three pool formats.
        {0x112, 32},
        {0x242, 32},
        {0x1c4, 32},
        // Position kinds.
        {0x002, 12},
        {0x004, 16},
        {0x006, 16},
        {0x008, 20},
        {0x00A, 24},
        {0x00C, 28},
        // Normal, point size, diffuse, specular.
        {0x012, 24},
        {0x022, 16},
        {0x042, 16},
        {0x082, 16},
        {0x0F2, 36},
        {0x0FC, 52},
        // Texture sets of the default size (two floats).
        {0x102, 20},
        {0x202, 28},
        {0x802, 76},
        // One set of each size code: 1 -> three floats, 2 -> four, 3 -> one.
        {0x10102, 24},
        {0x20102, 28},
        {0x30102, 16},
        // The second set's code sits two bits higher.
        {0xC0202, 24},
        {0x80202, 36},
        // Codes of sets beyond the count play no part.
        {0xC0102, 20},
        {0xFFFF0002, 12},
        // Four sets of codes 1, 2, 3, 0.
        {0x390402, 52},
        // Eight sets, all of code 3.
        {0xFFFF0802, 44},
        // Everything at once: 3 blend weights, normal, point size, both colours, two sets.
        {0xD02F8, 20 + 12 + 4 + 4 + 4 + 12 + 4},
    };
    // Printed in hex so a failure shows the code as written in the table.
    for (const Case& c : cases)
        EXPECT_EQ(CRenderDevice::GetVertexSize(c.format), c.size) << std::hex << "format 0x" << c.format;
}

TEST(RenderDeviceBytesPerPixel, FollowsTheFormatTable) {
    // Indexed by format number 0 to 33.
    const uint32_t expected[34] = {
        0,                    // unknown
        3,                    // R8G8B8
        4, 4,                 // A8R8G8B8, X8R8G8B8
        2, 2, 2, 2,           // R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4
        1, 1,                 // R3G3B2, A8
        2, 2,                 // A8R3G3B2, X4R4G4B4
        4, 4,                 // A2B10G10R10, G16R16
        2,                    // A8P8
        1, 1,                 // P8, L8
        2,                    // A8L8
        1,                    // A4L4
        2, 2,                 // V8U8, L6V5U5
        4, 4, 4, 4,           // X8L8V8U8, Q8W8V8U8, V16U16, A2W10V10U10
        2,                    // D16 lockable
        4,                    // D32
        2,                    // D15S1
        4,                    // D24S8
        2,                    // D16
        4, 4,                 // D24X8, D24X4S4
        2, 4,                 // 16-bit and 32-bit indices
    };
    for (uint32_t format = 0; format < 34; ++format)
        EXPECT_EQ(CRenderDevice::GetBytesPerPixel(format), expected[format]) << "format " << format;
    // Any number past the table, including the top bit set and all bits set, gives 0 rather than
    // reading beyond it.
    for (uint32_t format : {34u, 35u, 100u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(CRenderDevice::GetBytesPerPixel(format), 0u) << "format " << format;
}

// ---------------------------------------------------------------------------------------------
// Loaders

class RenderDeviceLoadTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory and log file, so Log() sees only that test's
    // lines.
    void SetUp() override {
        m_logPath = m_dir.File("device.log");
        // The log must exist before the device starts, since InitForTest is handed its pointer.
        m_log = std::make_unique<CLogFile>(m_logPath.c_str());
        ASSERT_TRUE(m_log->IsOpen());
        ASSERT_EQ(m_device.InitForTest(0, 0, 0, m_log.get()), 1);
    }

    // Reads the whole file each time, so expected text in a test must include every earlier line.
    std::string Log() const { return ReadText(m_logPath); }

    TempDir m_dir;
    std::string m_logPath;
    std::unique_ptr<CLogFile> m_log;
    CRecordingRenderDevice m_device;
};

TEST_F(RenderDeviceLoadTest, LoadTextureWithoutNameOrOutCreatesAndLogsNothing) {
    const std::string path = m_dir.File("tiny.tga");
    const std::vector<uint8_t> file = Tga24(2, 2, kSmallTgaPixels);
    WriteBytes(path, file.data(), file.size());

    CTexture2D* texture = nullptr;
    // Both a null name and a null out pointer make LoadTexture return 0 before it logs or creates
    // anything.
    EXPECT_EQ(m_device.LoadTexture(nullptr, &texture), 0);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(m_device.LoadTexture(path.c_str(), nullptr), 0);

    // Neither call reached the backend or left a texture record.
    EXPECT_TRUE(m_device.m_Calls.empty());
    EXPECT_TRUE(m_device.m_Textures.empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(RenderDeviceLoadTest, LoadTextureReadsTheFileBetweenTheLogLines) {
    const std::string path = m_dir.File("tiny.tga");
    const std::vector<uint8_t> file = Tga24(2, 2, kSmallTgaPixels);
    WriteBytes(path, file.data(), file.size());

    CTexture2D* texture = nullptr;
    ASSERT_EQ(m_device.LoadTexture(path.c_str(), &texture), 1);
    // The whole line is written once the load ends, with "ok" on success.
    EXPECT_EQ(Log(), "loading " + path + "... ok\n");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 2u);
    EXPECT_EQ(texture->GetHeight(), 2u);
    EXPECT_EQ(texture->GetFormat(), static_cast<uint32_t>(kFormatR8G8B8));
    // Loaded with no caller's value and no usage.
    EXPECT_EQ(texture->GetUserValue(), 0u);
    EXPECT_EQ(texture->GetUsage(), 0u);
    const CRecordingRenderDevice::TextureRecord* record = m_device.Texture(texture->GetHandle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->owner, texture);
    EXPECT_EQ(record->userValue, 0u);
    EXPECT_EQ(record->usage, 0u);
    uint8_t* pixels = nullptr;
    ASSERT_EQ(texture->Lock(&pixels), 1);
    const std::vector<uint8_t> topFirstRgb(pixels, pixels + 12);
    // Rows come back top first as R, G, B: the file's top row (7, 8, 9) (10, 11, 12) in B, G, R
    // becomes 9, 8, 7, 12, 11, 10, then the bottom row 3, 2, 1, 6, 5, 4.
    EXPECT_EQ(topFirstRgb, (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));

    // A second load adds its own lines.
    CTexture2D* second = nullptr;
    EXPECT_EQ(m_device.LoadTexture(path.c_str(), &second), 1);
    // Loading the same path again makes a separate texture and appends its own line.
    EXPECT_EQ(Log(), "loading " + path + "... ok\nloading " + path + "... ok\n");
    EXPECT_NE(second, texture);

    const uint32_t handle = texture->GetHandle();
    // Freeing removes the device record behind the handle.
    m_device.FreeTexture(texture);
    EXPECT_EQ(m_device.Texture(handle), nullptr);
    m_device.FreeTexture(second);
}

TEST_F(RenderDeviceLoadTest, FailedLoadLogsFailedAndLeavesTheTextureToTheCaller) {
    const std::string missing = m_dir.File("missing.tga");
    const std::string garbage = m_dir.File("garbage.tga");
    WriteText(garbage, "this is not a picture at all");
    // The header announces 2 x 2 pixels; the file holds one.
    const std::string truncated = m_dir.File("truncated.tga");
    // 18 header bytes plus 3 pixel bytes, where the header asks for 2 * 2 * 3 = 12.
    const std::vector<uint8_t> file = Tga24(2, 2, {1, 2, 3});
    WriteBytes(truncated, file.data(), file.size());

    std::string expectedLog;
    // A missing file, a file that is not a TGA and a short TGA must each end the same way.
    for (const std::string& path : {missing, garbage, truncated}) {
        SCOPED_TRACE(path);
        CTexture2D* texture = nullptr;
        EXPECT_EQ(m_device.LoadTexture(path.c_str(), &texture), 0);
        // A failed load writes "failed" in place of "ok".
        expectedLog += "loading " + path + "... failed\n";
        EXPECT_EQ(Log(), expectedLog);
        // Even on failure the out pointer receives a texture object, which the caller has to free.
        ASSERT_NE(texture, nullptr);
        const uint32_t handle = texture->GetHandle();
        m_device.FreeTexture(texture);
        EXPECT_EQ(m_device.Texture(handle), nullptr);
    }
}

// With a null log, loading works the same, just with nothing written.
TEST(RenderDeviceLoad, LoadTextureWithoutALogStillLoads) {
    TempDir dir;
    const std::string path = dir.File("tiny.tga");
    const std::vector<uint8_t> file = Tga24(2, 2, kSmallTgaPixels);
    WriteBytes(path, file.data(), file.size());
    CRecordingRenderDevice device;
    // InitForTest takes the log as an optional fourth argument; here it is passed null on purpose.
    ASSERT_EQ(device.InitForTest(0, 0, 0, nullptr), 1);

    CTexture2D* texture = nullptr;
    EXPECT_EQ(device.LoadTexture(path.c_str(), &texture), 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 2u);
    device.FreeTexture(texture);

    CTexture2D* failed = nullptr;
    EXPECT_EQ(device.LoadTexture(dir.File("missing.tga").c_str(), &failed), 0);
    // failed may be non-null after a failed load, as the fixture test shows, so it is freed here
    // too.
    device.FreeTexture(failed);
}

TEST_F(RenderDeviceLoadTest, ModelAndFontLoadersRefuseAMissingNameOrOut) {
    CModel* model = nullptr;
    // The model and font loaders refuse a null name or null out pointer just as LoadTexture does,
    // with no log line and no call.
    EXPECT_EQ(m_device.LoadModel(nullptr, &model), 0);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(m_device.LoadModel("box.mdl", nullptr), 0);

    CFont* font = nullptr;
    EXPECT_EQ(m_device.LoadFont(nullptr, &font), 0);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(m_device.LoadFont("arial.fnt", nullptr), 0);

    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(m_device.m_Calls.empty());
}

TEST(RenderDeviceFree, FreeingNoneDoesNothing) {
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(0, 0, 0), 1);
    // Each free function takes null and returns without a backend call.
    device.FreeTexture(nullptr);
    device.FreeModel(nullptr);
    device.FreeFont(nullptr);
    EXPECT_TRUE(device.m_Calls.empty());
}

TEST(RenderDeviceFree, FreeingAnObjectDestroysItThroughItsDestructor) {
    CRecordingRenderDevice device;
    int destroyed = 0;
    // No Init is needed here; FreeModel and FreeFont delete what they are given, whatever its
    // dynamic type.
    device.FreeModel(new CCountedObject(&destroyed));
    EXPECT_EQ(destroyed, 1);
    device.FreeFont(new CCountedObject(&destroyed));
    EXPECT_EQ(destroyed, 2);
}

// ---------------------------------------------------------------------------------------------
// Display-mode list

TEST(RenderDeviceDisplayModes, AddGrowsByTheStepAndKeepsTheRecords) {
    CDisplayModeList list;
    EXPECT_EQ(list.m_nCount, 0u);
    EXPECT_EQ(list.m_nCapacity, 0u);
    EXPECT_EQ(list.m_pItems, nullptr);

    // A grow step of 3 makes capacity rise in steps of 3.
    list.m_nGrowStep = 3;
    for (uint32_t i = 0; i < 7; ++i) {
        list.Add(CDisplayMode{640 + i, 480 + i, 60 + i, i});
        EXPECT_EQ(list.m_nCount, i + 1);
        // After adds 1 to 3 capacity is 3, after 4 to 6 it is 6, after 7 it is 9; e.g. i = 6 gives
        // (6 / 3 + 1) * 3 = 9.
        EXPECT_EQ(list.m_nCapacity, (i / 3 + 1) * 3) << "after " << i + 1;
    }
    ASSERT_NE(list.m_pItems, nullptr);
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(list.m_pItems[i].nWidth, 640 + i);
        EXPECT_EQ(list.m_pItems[i].nHeight, 480 + i);
        EXPECT_EQ(list.m_pItems[i].nRefreshRate, 60 + i);
        EXPECT_EQ(list.m_pItems[i].nFormat, i);
    }

    // Clear frees the storage and resets capacity, not just the count.
    list.Clear();
    EXPECT_EQ(list.m_nCount, 0u);
    EXPECT_EQ(list.m_nCapacity, 0u);
    EXPECT_EQ(list.m_pItems, nullptr);

    // The grow step survives Clear, so the first add again gives capacity 3.
    list.Add(CDisplayMode{1024, 768, 0, 2});
    EXPECT_EQ(list.m_nCount, 1u);
    EXPECT_EQ(list.m_nCapacity, 3u);
    EXPECT_EQ(list.m_pItems[0].nWidth, 1024u);
    EXPECT_EQ(list.m_pItems[0].nRefreshRate, 0u);
}

TEST(RenderDeviceDisplayModes, GrowsWhateverTheStep) {
    // A step of 0 must still grow the list, and a step of 1 grows it on every add.
    for (uint32_t step : {0u, 1u, 8u}) {
        SCOPED_TRACE(step);
        CDisplayModeList list;
        list.m_nGrowStep = step;
        for (uint32_t i = 0; i < 40; ++i) {
            list.Add(CDisplayMode{i, 2 * i, 3 * i, i % 34});
            // Checked after every add, so a single add that writes past capacity is caught at
            // once.
            ASSERT_GE(list.m_nCapacity, list.m_nCount);
        }
        EXPECT_EQ(list.m_nCount, 40u);
        for (uint32_t i = 0; i < 40; ++i) {
            EXPECT_EQ(list.m_pItems[i].nWidth, i);
            EXPECT_EQ(list.m_pItems[i].nHeight, 2 * i);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Current camera

TEST(RenderDeviceCamera, ANewDeviceHasNoneAndKeepsTheOneSetThroughStartAndShutdown) {
    CRecordingRenderDevice device;
    // The constructor sets no camera.
    EXPECT_EQ(device.m_pCamera, nullptr);
    CCamera camera;
    // The camera is a local object owned by the test; the device only holds its address.
    device.m_pCamera = &camera;
    // The camera is the application's: starting and stopping the device leave it alone.
    ASSERT_EQ(device.InitForTest(1, 1, 1), 1);
    EXPECT_EQ(device.m_pCamera, &camera);
    device.Shutdown();
    EXPECT_EQ(device.m_pCamera, &camera);
}

// ---------------------------------------------------------------------------------------------
// Colour byte order

TEST(RenderDeviceColorOrder, StartsAsARGB) {
    // g_nColorByteOrder is a global, shared by every test in the process, and starts at 0.
    EXPECT_EQ(g_nColorByteOrder, 0);
    // Starting a device leaves the choice to the implementation.
    CRecordingRenderDevice device;
    ASSERT_EQ(device.InitForTest(1, 1, 1), 1);
    EXPECT_EQ(g_nColorByteOrder, 0);
}

}  // namespace

}  // namespace render_device_test
