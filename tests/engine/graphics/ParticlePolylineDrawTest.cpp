// Particle systems and polylines on the Direct3D 9 device's pixels under the game's camera:
// where the quads and ribbons land, which way they wind, and which way up their textures lie.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleConeEmitter.h"
#include "engine/graphics/Polyline.h"
#include "engine/graphics/RenderDeviceDX9.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/ViewportWin32.h"
#include "tests/support/PixelFrame.h"
#include "winapi/d3d9/D3D9TestHooks.h"

namespace particle_polyline_draw_test {

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Colours are ARGB constants; the read-back frame holds only RGB, so every comparison masks the
// expected value with 0xFFFFFF.
constexpr uint32_t kBackground = 0xFF203040;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF20C040;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The game's camera: 30 degrees field of view, aspect 4:3, eye 12.8 in front of the origin.
constexpr float kEyeDistance = 12.8f;
// 160 / 120, matching the window, so one world unit spans the same number of pixels across and
// down.
constexpr float kAspect = 1.3333334f;
constexpr float kCotHalfFov = 3.7320508f;  // cot(15 degrees)

// Where a point of the z = 0 plane lands on the window.
float ScreenX(float x) {
    // Perspective projection of the z = 0 plane seen from 12.8 away: cot(fov/2) / aspect scales x
    // into clip space and half the width maps that to pixels. Worked: 3.7320508 / 1.3333334 / 12.8
    // × 80 ≈ 17.49 pixels a unit, so ScreenX(1) ≈ 97.5.
    return kWidth / 2.0f + x * (kCotHalfFov / kAspect) / kEyeDistance * (kWidth / 2.0f);
}
float ScreenY(float y) {
    // Same scale of about 17.49 pixels a unit, but subtracted: world +y runs up the window while
    // rows count down, so ScreenY(1) ≈ 42.5.
    return kHeight / 2.0f - y * kCotHalfFov / kEyeDistance * (kHeight / 2.0f);
}

using Frame = PixelFrame;

// Inside [left, right) x [top, bottom) (by `margin`) pixels are `inside` (or, when given, the
// top half `inside` and the bottom half `lower`); outside it (by `margin`) the background.
::testing::AssertionResult Covers(const Frame& frame, float left, float top, float right, float bottom,
                                  uint32_t inside, uint32_t lower, float margin = 1.0f) {
    int wrong = 0;
    std::string first;
    // The line splitting the rectangle into the upper colour `inside` and the lower colour
    // `lower`.
    const float middle = (top + bottom) / 2.0f;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Pixel centres, where rasterisation samples.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // A pixel counts as inside only if it is more than `margin` from every edge and from
            // the middle line; pixels in those bands are checked neither as inside nor as outside,
            // which absorbs edge rounding and the change of colour between the halves.
            const bool in = px > left + margin && px < right - margin && py > top + margin && py < bottom - margin &&
                            std::fabs(py - middle) > margin;
            const bool out = px < left - margin || px > right + margin || py < top - margin || py > bottom + margin;
            uint32_t expected = 0;
            if (in)
                expected = py < middle ? inside : lower;
            else if (out)
                expected = kBackground;
            else
                continue;
            // Every mismatch is counted, but `wrong++ == 0` is true only for the first, so only
            // its text is kept for the message.
            if (frame.At(x, y) != (expected & 0xFFFFFF) && wrong++ == 0)
                first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + HexRgb(frame.At(x, y)) +
                        ", expected " + HexRgb(expected);
        }
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels wrong; " << first;
}

class ParticlePolylineDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device is created on the viewport, so the viewport comes first here and is closed
        // last in TearDown.
        ASSERT_EQ(m_viewport.Create(nullptr, kWidth, kHeight, 0), 1);
        ASSERT_EQ(m_device.Init(&m_viewport, kWidth, kHeight, 32, 0, 0, 0, 64, 256, 64, nullptr, 0), 1);
        m_camera.Setup(10.0f, 10.0f, -100.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.1f, 1000.0f, 40.0f, 0.5235988f, kAspect, 0);
        // Setup's own eye and target are replaced: the eye at (0, 0, -12.8) looking at the origin
        // is what ScreenX and ScreenY assume.
        m_camera.SetEye(CVector3(0.0f, 0.0f, -kEyeDistance));
        m_camera.SetTarget(CVector3(0.0f, 0.0f, 0.0f));
        ASSERT_EQ(m_camera.Apply(&m_device), 1);
        const CMatrix identity = CMatrix::Identity();
        // Identity world and lighting off, so vertices land where they are given and keep their
        // own colour.
        m_device.SetTransform(kTransformWorld, &identity);
        m_device.SetRenderState(kRenderLighting, 0);
    }

    void TearDown() override {
        // The texture was created on the device, so it is released while the device still exists.
        m_texture.reset();
        m_device.Shutdown();
        m_viewport.Close();
    }

    Frame Render(const std::function<void()>& draw) {
        m_device.Clear(kClearTarget | kClearDepth, kBackground, 1.0f, 0);
        m_device.BeginScene();
        draw();
        m_device.EndScene();
        Frame frame;
        EXPECT_TRUE(winapi::d3d::ReadBackBuffer(m_device.m_pDevice, &frame.pixels, &frame.width, &frame.height));
        // A failed or wrongly sized read-back is replaced by a zero frame of the expected size, so
        // Covers and At never index past the pixels; the failure is already reported above, and a
        // zero pixel matches none of the expected colours, whose RGB parts are all non-zero.
        if (frame.pixels.size() != static_cast<size_t>(kWidth) * kHeight) {
            frame.pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
            frame.width = kWidth;
            frame.height = kHeight;
        }
        return frame;
    }

    // 2 x 2 texels, the top row red and the bottom row blue, sampled without filtering.
    void BindTwoRowTexture() {
        m_texture = std::make_unique<CTexture2D>();
        ASSERT_EQ(m_texture->Create(2, 2, 1, kFormatA8R8G8B8, 0, 0, &m_device), 1);
        uint8_t* pixels = nullptr;
        ASSERT_EQ(m_texture->Lock(&pixels), 1);
        const uint32_t texels[4] = {kRed, kRed, kBlue, kBlue};
        for (int i = 0; i < 4; ++i) {
            pixels[4 * i] = static_cast<uint8_t>(texels[i] >> 16);
            pixels[4 * i + 1] = static_cast<uint8_t>(texels[i] >> 8);
            pixels[4 * i + 2] = static_cast<uint8_t>(texels[i]);
            pixels[4 * i + 3] = 255;
        }
        ASSERT_EQ(m_texture->Unlock(1), 1);
        // Point sampling and no mip levels: each half of a textured quad shows one texel row's
        // colour exactly, with no blended band except at the middle, which Covers skips.
        m_device.SetTextureStageState(0, kStageMinFilter, kFilterPoint);
        m_device.SetTextureStageState(0, kStageMagFilter, kFilterPoint);
        m_device.SetTextureStageState(0, kStageMipFilter, kFilterNone);
        m_device.SetTexture(0, m_texture.get());
    }

    // One particle of `size` at `position`, in `colour`.
    static void OneParticle(CParticleConeEmitter* system, const CVector3& position, float size, uint32_t colour) {
        ASSERT_EQ(system->Init(4, 1), 1);
        // Zero velocity and life 1; the colour goes through PackColor so it is in the byte order
        // the particle system uses.
        system->m_pParticles[0] = CParticle{position, CParticleSystem::PackColor(colour), size, {0, 0, 0}, 1.0};
        // Set by hand: the particle is never emitted or stepped.
        system->m_nLive = 1;
    }

    CViewportWin32 m_viewport;
    CRenderDeviceDX9 m_device;
    CCamera m_camera;
    std::unique_ptr<CTexture2D> m_texture;
};

TEST_F(ParticlePolylineDrawTest, ParticleQuadsShowWithCullingOff) {
    CParticleConeEmitter system;
    OneParticle(&system, CVector3(1.0f, -0.5f, 0.0f), 0.75f, kGreen);
    // A 2 x 1.5 quad at size 0.75: x 1 +- 0.75, y -0.5 +- 0.5625.
    const float left = ScreenX(0.25f);
    // Worked: at about 17.49 pixels a unit the quad spans columns about 84.4 to 110.6 and rows
    // about 58.9 to 78.6.
    const float right = ScreenX(1.75f);
    const float top = ScreenY(0.0625f);
    const float bottom = ScreenY(-1.0625f);
    struct Case {
        const char* name;
        uint32_t cull;
        bool shown;
    };
    // The quads wind counter-clockwise as the game's camera sees them.
    const Case cases[] = {{"culling off", kCullNone, true},
                          {"counter-clockwise culled", kCullCounterClockwise, false},
                          {"clockwise culled", kCullClockwise, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        const Frame frame = Render([&] {
            m_device.SetRenderState(kRenderCullMode, c.cull);
            result = system.Render(&m_device, 2.0f, 1.5f, &m_camera);
            // Counter-clockwise culling is restored after each case, so the next case and the
            // other tests begin from that state.
            m_device.SetRenderState(kRenderCullMode, kCullCounterClockwise);
        });
        // Render reports success even when culling hides the quad: culling happens on the device,
        // so only the pixels differ.
        EXPECT_EQ(result, 1);
        // With a zero rectangle, pixel (0, 0) falls within the margin and is skipped, and every
        // other pixel must be background.
        if (c.shown)
            EXPECT_TRUE(Covers(frame, left, top, right, bottom, kGreen, kGreen));
        else
            EXPECT_TRUE(Covers(frame, 0.0f, 0.0f, 0.0f, 0.0f, kBackground, kBackground)) << "nothing drawn";
    }
}

TEST_F(ParticlePolylineDrawTest, ParticleTexturesRunBottomUp) {
    BindTwoRowTexture();
    CParticleConeEmitter system;
    // White vertex colour, so under stage 0's default modulation the texels show unchanged; size 1
    // at 3 × 3 gives a quad reaching 1.5 either side of the origin.
    OneParticle(&system, CVector3(0.0f, 0.0f, 0.0f), 1.0f, kWhite);
    const Frame frame = Render([&] {
        m_device.SetRenderState(kRenderCullMode, kCullNone);
        EXPECT_EQ(system.Render(&m_device, 3.0f, 3.0f, &m_camera), 1);
        m_device.SetRenderState(kRenderCullMode, kCullCounterClockwise);
    });
    // v 0 at the quad's bottom: the texture's top row shows below.
    EXPECT_TRUE(Covers(frame, ScreenX(-1.5f), ScreenY(1.5f), ScreenX(1.5f), ScreenY(-1.5f), kBlue, kRed));
}

// No cull state is set here, so the ribbon must face the eye under the device's own default.
TEST_F(ParticlePolylineDrawTest, PolylineRibbonShowsWithTheDefaultCulling) {
    CPolyline line;
    // AddPoints returns the index of the first new point, which the writes below start from.
    const int first = line.m_Points.AddPoints(3);
    line.m_Points.m_pPoints[first] = CVector3(-3.0f, 0.5f, 0.0f);
    line.m_Points.m_pPoints[first + 1] = CVector3(0.5f, 0.5f, 0.0f);
    line.m_Points.m_pPoints[first + 2] = CVector3(3.0f, 0.5f, 0.0f);
    int result = 0;
    // Width 1.2 is split 0.6 either side of y = 0.5, giving the span from 1.1 down to -0.1 checked
    // below; the ends stop at x = ±3, and the middle point lies on the same line, so the two
    // segments must meet without a visible gap.
    const Frame frame = Render([&] { result = line.Draw(&m_device, &m_camera.m_vPosition, 1.2f, kGreen); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Covers(frame, ScreenX(-3.0f), ScreenY(1.1f), ScreenX(3.0f), ScreenY(-0.1f), kGreen, kGreen));
}

TEST_F(ParticlePolylineDrawTest, PolylineTexturesRunFromTheRightSideToTheLeft) {
    BindTwoRowTexture();
    CPolyline line;
    const int first = line.m_Points.AddPoints(2);
    line.m_Points.m_pPoints[first] = CVector3(-2.0f, 0.0f, 0.0f);
    line.m_Points.m_pPoints[first + 1] = CVector3(2.0f, 0.0f, 0.0f);
    // A ribbon 2 wide along y = 0 from x = -2 to 2, so it spans y from -1 to 1.
    const Frame frame = Render([&] { EXPECT_EQ(line.Draw(&m_device, &m_camera.m_vPosition, 2.0f, kWhite), 1); });
    // Going right, v 0 is on the left of the path (above) and v 1 on its right (below).
    EXPECT_TRUE(Covers(frame, ScreenX(-2.0f), ScreenY(1.0f), ScreenX(2.0f), ScreenY(-1.0f), kRed, kBlue));
}

TEST_F(ParticlePolylineDrawTest, ClosedBeltLeavesItsMiddleEmpty) {
    CPolyline belt;
    const CVector3 corners[4] = {{-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}};
    const int first = belt.m_Points.AddPoints(4);
    for (int i = 0; i < 4; ++i)
        belt.m_Points.m_pPoints[first + i] = corners[i];
    // Closing adds the segment from the last corner back to the first, the only segment covering
    // the left side at x = -2.
    belt.m_bClosed = 1;
    const Frame frame = Render([&] { EXPECT_EQ(belt.Draw(&m_device, &m_camera.m_vPosition, 0.4f, kGreen), 1); });
    // The middle of every side is covered, the middle of the loop and the far outside are not.
    const float sides[4][2] = {{0, -1.5f}, {2, 0}, {0, 1.5f}, {-2, 0}};
    for (const auto& side : sides)
        EXPECT_EQ(frame.At(static_cast<int>(ScreenX(side[0])), static_cast<int>(ScreenY(side[1]))), kGreen & 0xFFFFFF)
            << "side at (" << side[0] << ", " << side[1] << ")";
    EXPECT_EQ(frame.At(static_cast<int>(ScreenX(0)), static_cast<int>(ScreenY(0))), kBackground & 0xFFFFFF);
    // (0, -2.2) is 0.7 below the lower side, whose ribbon reaches only -1.7, so it must be
    // background.
    EXPECT_EQ(frame.At(static_cast<int>(ScreenX(0)), static_cast<int>(ScreenY(-2.2f))), kBackground & 0xFFFFFF);
}

}  // namespace

}  // namespace particle_polyline_draw_test
