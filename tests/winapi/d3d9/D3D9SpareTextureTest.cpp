// A released texture's storage serves the next texture of its shape, which must still read
// and draw as a new texture; the storage passes with the context to the next device, and only
// so much of it is kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/winapi/d3d9/FixedFunctionFixture.h"
#include "winapi/d3d9/D3D9.h"
#include "winapi/d3d9/D3D9TestHooks.h"

namespace d3_d9_spare_texture_test {

namespace {

using namespace fixedfunction;
using winapi::d3d::SpareTextureBytes;
using winapi::d3d::SpareTextureCount;

class D3D9SpareTextureTest : public CFixedFunctionTest {
protected:
    void SetUp() override {
        CFixedFunctionTest::SetUp();
        if (HasFatalFailure())
            return;
        // What the tests before left for this device's context.
        winapi::d3d::DropSpareTextures(m_device);
        SetColorStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
        SetAlphaStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    }

    // The whole back buffer drawn with the texture on stage 0; the pixel in its middle.
    D3DCOLOR DrawnWith(IDirect3DTexture9* texture) {
        EXPECT_EQ(m_device->SetTexture(0, texture), D3D_OK);
        BeginFrame();
        DrawFullScreen(0xFFFFFFFF);
        EndFrame();
        return Pixel(kSize / 2, kSize / 2);
    }

    // Every byte of every level, read through read-only locks.
    static std::vector<uint8_t> Bytes(IDirect3DTexture9* texture) {
        std::vector<uint8_t> bytes;
        for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
            D3DSURFACE_DESC desc{};
            D3DLOCKED_RECT locked{};
            EXPECT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
            EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            const auto* first = static_cast<const uint8_t*>(locked.pBits);
            bytes.insert(bytes.end(), first, first + static_cast<size_t>(locked.Pitch) * desc.Height);
            EXPECT_EQ(texture->UnlockRect(level), D3D_OK);
        }
        return bytes;
    }

    IDirect3DTexture9* FilledTexture(D3DCOLOR color) {
        IDirect3DTexture9* texture = CreateTexture(4, 4, 0);
        for (UINT level = 0; level < texture->GetLevelCount(); ++level)
            FillLevel(texture, level, {color});
        return texture;
    }
};

TEST_F(D3D9SpareTextureTest, AReleasedTextureServesTheNextOfItsShapeAsANewOne) {
    IDirect3DTexture9* first = FilledTexture(0xFFFF0000);
    ASSERT_EQ(DrawnWith(first) & 0xFFFFFF, 0xFF0000u);
    // Released while stage 0 still names it.
    Free(first);
    EXPECT_EQ(SpareTextureCount(m_device), 1u);

    IDirect3DTexture9* second = CreateTexture(4, 4, 0);
    EXPECT_EQ(SpareTextureCount(m_device), 0u);
    EXPECT_EQ(Bytes(second), std::vector<uint8_t>(Bytes(second).size(), 0)) << "the first texture's texels show";
    EXPECT_EQ(DrawnWith(second), 0u) << "a new texture's levels are zeros, drawn or not";
    for (UINT level = 0; level < second->GetLevelCount(); ++level)
        FillLevel(second, level, {0xFF00FF00});
    EXPECT_EQ(DrawnWith(second), 0xFF00FF00u);
}

TEST_F(D3D9SpareTextureTest, ATextureOfAnotherShapeIsMadeAnew) {
    Free(FilledTexture(0xFFFF0000));
    struct Shape {
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
    };
    const Shape others[] = {
        {4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},                // fewer levels
        {8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},                // wider
        {4, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},                // taller
        {4, 4, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED},                // same bytes, another format
        {4, 4, 0, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},  // another pool
    };
    for (const Shape& shape : others) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(m_device->CreateTexture(shape.width, shape.height, shape.levels, shape.usage, shape.format, shape.pool,
                                          &texture, nullptr),
                  D3D_OK);
        EXPECT_EQ(SpareTextureCount(m_device), 1u) << shape.width << " x " << shape.height << ", format " << shape.format;
        Keep(texture);
    }
    // The whole chain asked for by its count is the shape asked for by 0.
    CreateTexture(4, 4, 3);
    EXPECT_EQ(SpareTextureCount(m_device), 0u);
}

TEST_F(D3D9SpareTextureTest, TheSparesPassWithTheContextToTheNextDevice) {
    Free(FilledTexture(0xFFFF0000));
    ASSERT_EQ(SpareTextureCount(m_device), 1u);
    EXPECT_EQ(m_device->Release(), 0u);
    m_device = nullptr;
    ASSERT_TRUE(winapi::d3d::HoldsReleasedContext());
    ASSERT_EQ(CreateDevice(&m_parameters), D3D_OK);
    EXPECT_FALSE(winapi::d3d::HoldsReleasedContext());
    EXPECT_EQ(SpareTextureCount(m_device), 1u);

    SetColorStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    SetAlphaStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    IDirect3DTexture9* texture = FilledTexture(0xFF0000FF);
    EXPECT_EQ(SpareTextureCount(m_device), 0u);
    EXPECT_EQ(DrawnWith(texture), 0xFF0000FFu);
}

TEST_F(D3D9SpareTextureTest, TheOldestGoBeyondTheLimit) {
    // 4 MB each: one more than the limit holds.
    constexpr UINT kSide = 1024;
    constexpr size_t kBytes = size_t{kSide} * kSide * 4;
    const size_t held = winapi::d3d::kSpareTextureLimit / kBytes;
    std::vector<IDirect3DTexture9*> textures;
    for (size_t i = 0; i <= held; ++i)
        textures.push_back(CreateTexture(kSide, kSide, 1));
    // Each a different texture: the last made is the first taken again.
    FillLevel(textures.back(), 0, {0xFF00FF00});
    for (IDirect3DTexture9* texture : textures)
        Free(texture);
    EXPECT_EQ(SpareTextureCount(m_device), held);
    EXPECT_EQ(SpareTextureBytes(m_device), held * kBytes);
    IDirect3DTexture9* again = CreateTexture(kSide, kSide, 1);
    EXPECT_EQ(SpareTextureCount(m_device), held - 1);
    EXPECT_EQ(DrawnWith(again), 0u);
}

}  // namespace

}  // namespace d3_d9_spare_texture_test
