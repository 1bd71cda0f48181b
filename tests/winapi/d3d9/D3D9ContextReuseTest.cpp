// A device started after another was released takes over its OpenGL context and programs:
// it must find the context as a new one would be, draw what a first device draws, upload
// its own uniforms to the programs it keeps, and the kept context must go with the video.
#include "winapi/d3d9/D3D9.h"

#include <gtest/gtest.h>

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/D3D9Windowed.h"
#include "tests/winapi/d3d9/D3D9TestFixture.h"
#include "winapi/d3d9/D3D9TestHooks.h"
#include "winapi/window/WinLayer.h"
#include "winapi/window/WinWindow.h"

namespace d3_d9_context_reuse_test {

namespace {

constexpr const char* kClassName = "D3D9ContextReuseClass";
constexpr int kSize = 64;
constexpr D3DCOLOR kBackground = 0xFF203040;
constexpr D3DCOLOR kRgbMask = 0xFFFFFF;

struct TlVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kTlFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A position in clip space: the transforms alone place it.
struct ClipVertex {
    float x, y, z;
};
constexpr DWORD kClipFvf = D3DFVF_XYZ;

using StateValues = std::map<std::string, std::vector<double>>;

// Every OpenGL state the layer sets, by name, as the current context holds it. Objects a
// device makes for itself count only as bound or not: their names differ between contexts.
class ContextState {
public:
    static StateValues Read() {
        ContextState state;
        state.ReadBindings();
        state.ReadCapabilities();
        state.ReadRasterStates();
        state.ReadAttributes();
        return state.m_values;
    }

private:
    void Integers(const std::string& name, GLenum which, int count = 1) {
        GLint values[4] = {};
        glGetIntegerv(which, values);
        m_values[name].assign(values, values + count);
    }

    void Floats(const std::string& name, GLenum which, int count = 1) {
        GLfloat values[4] = {};
        glGetFloatv(which, values);
        m_values[name].assign(values, values + count);
    }

    // A stencil mask over the 8 bits of the buffers' stencil: drivers start them at all ones
    // of their own width.
    void StencilMask(const std::string& name, GLenum which) {
        GLint value = 0;
        glGetIntegerv(which, &value);
        m_values[name] = {static_cast<double>(static_cast<GLuint>(value) & 0xFFu)};
    }

    void Bound(const std::string& name, GLenum which) {
        GLint value = 0;
        glGetIntegerv(which, &value);
        m_values[name] = {value != 0 ? 1.0 : 0.0};
    }

    void ReadBindings() {
        Bound("draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING);
        Bound("read framebuffer", GL_READ_FRAMEBUFFER_BINDING);
        Bound("renderbuffer", GL_RENDERBUFFER_BINDING);
        Bound("vertex array", GL_VERTEX_ARRAY_BINDING);
        Integers("array buffer", GL_ARRAY_BUFFER_BINDING);
        Integers("element buffer", GL_ELEMENT_ARRAY_BUFFER_BINDING);
        Integers("copy write buffer", GL_COPY_WRITE_BUFFER_BINDING);
        Integers("program", GL_CURRENT_PROGRAM);
        Integers("active texture", GL_ACTIVE_TEXTURE);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        for (GLuint unit = 0; unit < 8; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            const std::string suffix = " of unit " + std::to_string(unit);
            Integers("texture" + suffix, GL_TEXTURE_BINDING_2D);
            Bound("sampler" + suffix, GL_SAMPLER_BINDING);
        }
        glActiveTexture(static_cast<GLenum>(active));
    }

    void ReadCapabilities() {
        const std::pair<const char*, GLenum> capabilities[] = {
            {"depth test", GL_DEPTH_TEST},
            {"cull face", GL_CULL_FACE},
            {"blend", GL_BLEND},
            {"stencil test", GL_STENCIL_TEST},
            {"scissor test", GL_SCISSOR_TEST},
            {"dither", GL_DITHER},
            {"program point size", GL_PROGRAM_POINT_SIZE},
            {"point sprite", GL_POINT_SPRITE},
        };
        for (const auto& [name, capability] : capabilities)
            m_values[name] = {glIsEnabled(capability) ? 1.0 : 0.0};
    }

    void ReadRasterStates() {
        const std::pair<const char*, GLenum> single[] = {
            {"depth func", GL_DEPTH_FUNC},
            {"depth writemask", GL_DEPTH_WRITEMASK},
            {"cull face mode", GL_CULL_FACE_MODE},
            {"front face", GL_FRONT_FACE},
            {"blend source", GL_BLEND_SRC_RGB},
            {"blend destination", GL_BLEND_DST_RGB},
            {"blend source alpha", GL_BLEND_SRC_ALPHA},
            {"blend destination alpha", GL_BLEND_DST_ALPHA},
            {"blend equation", GL_BLEND_EQUATION_RGB},
            {"blend equation alpha", GL_BLEND_EQUATION_ALPHA},
            {"stencil func", GL_STENCIL_FUNC},
            {"stencil ref", GL_STENCIL_REF},
            {"stencil fail", GL_STENCIL_FAIL},
            {"stencil depth fail", GL_STENCIL_PASS_DEPTH_FAIL},
            {"stencil pass", GL_STENCIL_PASS_DEPTH_PASS},
            {"back stencil func", GL_STENCIL_BACK_FUNC},
            {"clear stencil", GL_STENCIL_CLEAR_VALUE},
            {"clip origin", GL_CLIP_ORIGIN},
            {"clip depth mode", GL_CLIP_DEPTH_MODE},
            {"provoking vertex", GL_PROVOKING_VERTEX},
            {"point sprite origin", GL_POINT_SPRITE_COORD_ORIGIN},
            {"pack alignment", GL_PACK_ALIGNMENT},
            {"unpack alignment", GL_UNPACK_ALIGNMENT},
        };
        for (const auto& [name, which] : single)
            Integers(name, which);
        for (const auto& [name, which] : {std::pair{"stencil value mask", GL_STENCIL_VALUE_MASK},
                                          std::pair{"stencil writemask", GL_STENCIL_WRITEMASK},
                                          std::pair{"back stencil value mask", GL_STENCIL_BACK_VALUE_MASK},
                                          std::pair{"back stencil writemask", GL_STENCIL_BACK_WRITEMASK}})
            StencilMask(name, which);
        Integers("viewport", GL_VIEWPORT, 4);
        Integers("scissor box", GL_SCISSOR_BOX, 4);
        Integers("polygon mode", GL_POLYGON_MODE, 2);
        Integers("colour writemask", GL_COLOR_WRITEMASK, 4);
        Floats("depth range", GL_DEPTH_RANGE, 2);
        Floats("blend colour", GL_BLEND_COLOR, 4);
        Floats("clear colour", GL_COLOR_CLEAR_VALUE, 4);
        Floats("clear depth", GL_DEPTH_CLEAR_VALUE);
    }

    // The values of attributes drawn without an array; 0 always has one.
    void ReadAttributes() {
        for (GLuint location = 1; location <= 12; ++location) {
            GLfloat value[4] = {};
            glGetVertexAttribfv(location, GL_CURRENT_VERTEX_ATTRIB, value);
            m_values["attribute " + std::to_string(location)].assign(value, value + 4);
        }
    }

    StateValues m_values;
};

class D3D9ContextReuseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool registered = d3d9fixture::RegisterOwnDcWindowClass(kClassName);
        ASSERT_TRUE(registered);
    }

    void SetUp() override {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_d3d, nullptr);
    }

    void TearDown() override {
        while (!m_opened.empty())
            Close(m_opened.back().device);
        if (m_d3d)
            m_d3d->Release();
    }

    static HWND NewWindow(int width, int height) {
        return CreateWindowExA(0, kClassName, "context reuse", WS_CAPTION | WS_SYSMENU, 0, 0, width, height, nullptr,
                               nullptr, nullptr, nullptr);
    }

    // A new window of the size with a device whose back buffer matches it; null on failure.
    IDirect3DDevice9* Open(int width, int height) {
        const HWND window = NewWindow(width, height);
        EXPECT_NE(window, nullptr);
        D3DPRESENT_PARAMETERS parameters =
            WindowedPresentParameters(window, static_cast<UINT>(width), static_cast<UINT>(height));
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &device),
                  D3D_OK);
        if (!device) {
            DestroyWindow(window);
            return nullptr;
        }
        m_opened.push_back({window, device});
        return device;
    }

    // Releases the device and destroys its window.
    void Close(IDirect3DDevice9* device) {
        const auto found = std::find_if(m_opened.begin(), m_opened.end(),
                                        [device](const Opened& opened) { return opened.device == device; });
        ASSERT_NE(found, m_opened.end());
        EXPECT_EQ(device->Release(), 0u) << "something still holds the device";
        DestroyWindow(found->window);
        m_opened.erase(found);
    }

    // A device on the context a released device left.
    IDirect3DDevice9* OpenOnReleasedContext(int width, int height) {
        EXPECT_TRUE(winapi::d3d::HoldsReleasedContext());
        IDirect3DDevice9* device = Open(width, height);
        EXPECT_FALSE(winapi::d3d::HoldsReleasedContext()) << "the new device did not take the kept context";
        return device;
    }

    // Leaves as many states as it can away from their defaults, in the device and in its
    // context: a textured, blended, stencilled, culled, wireframe draw and sprites on a small
    // viewport after a clear of a rectangle, into a back buffer of another size.
    static void DrawWithEveryStateChanged(IDirect3DDevice9* device) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::fill_n(static_cast<uint32_t*>(locked.pBits), 4, 0x80FF0000u);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
        ASSERT_EQ(device->SetTexture(3, texture), D3D_OK);

        const std::pair<D3DRENDERSTATETYPE, DWORD> states[] = {
            {D3DRS_ALPHABLENDENABLE, TRUE},
            {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
            {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
            {D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT},
            {D3DRS_STENCILENABLE, TRUE},
            {D3DRS_STENCILFUNC, D3DCMP_GREATEREQUAL},
            {D3DRS_STENCILREF, 3},
            {D3DRS_STENCILPASS, D3DSTENCILOP_INCR},
            {D3DRS_STENCILWRITEMASK, 0x0F},
            {D3DRS_CULLMODE, D3DCULL_CW},
            {D3DRS_ZFUNC, D3DCMP_GREATER},
            {D3DRS_ZWRITEENABLE, FALSE},
            {D3DRS_COLORWRITEENABLE, 0x5},
            {D3DRS_FILLMODE, D3DFILL_WIREFRAME},
            {D3DRS_DITHERENABLE, TRUE},
            {D3DRS_ALPHATESTENABLE, TRUE},
            {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
            {D3DRS_FOGENABLE, TRUE},
            {D3DRS_POINTSPRITEENABLE, TRUE},
            {D3DRS_POINTSIZE, 0x41000000u},  // 8.0f
        };
        for (const auto& [state, value] : states)
            ASSERT_EQ(device->SetRenderState(state, value), D3D_OK);
        ASSERT_EQ(device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
        ASSERT_EQ(device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
        const RECT corner{2, 2, 20, 20};
        ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF00FF00, 0.25f, 7),
                  D3D_OK);
        const D3DVIEWPORT9 viewport{3, 5, 40, 30, 0.2f, 0.6f};
        ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
        const TlVertex triangle[3] = {{5, 5, 0.5f, 1, 0xFF00FF00, 0, 0},
                                      {40, 5, 0.5f, 1, 0xFF00FF00, 1, 0},
                                      {5, 30, 0.5f, 1, 0xFF00FF00, 0, 1}};
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->SetFVF(kTlFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(TlVertex)), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 3, triangle, sizeof(TlVertex)), D3D_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
        ASSERT_EQ(device->SetTexture(3, nullptr), D3D_OK);
        texture->Release();
    }

    static std::vector<uint32_t> BackBuffer(IDirect3DDevice9* device) {
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(winapi::d3d::ReadBackBuffer(device, &pixels, &width, &height));
        EXPECT_EQ(pixels.size(), static_cast<size_t>(kSize) * kSize);
        pixels.resize(static_cast<size_t>(kSize) * kSize);
        return pixels;
    }

    static D3DCOLOR RgbAt(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] & kRgbMask;
    }

    // A clear and a shaded triangle in the default states, as read back.
    static std::vector<uint32_t> DrawPlainFrame(IDirect3DDevice9* device) {
        const TlVertex triangle[3] = {{8, 8, 0.5f, 1, 0xFFFF8000, 0, 0},
                                      {56, 12, 0.5f, 1, 0xFF0080FF, 0, 0},
                                      {12, 52, 0.5f, 1, 0xFF80FF00, 0, 0}};
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBackground, 1.0f, 0),
                  D3D_OK);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        EXPECT_EQ(device->SetFVF(kTlFvf), D3D_OK);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(TlVertex)), D3D_OK);
        EXPECT_EQ(device->EndScene(), D3D_OK);
        return BackBuffer(device);
    }

    // A lit quad coloured by its material's emissive colour, a quarter of the buffer wide,
    // its left edge placed by the world transform. The calls are the same whatever the
    // values, so that two devices drawing it step their uniform serials alike.
    static void DrawEmissiveQuad(IDirect3DDevice9* device, D3DCOLORVALUE emissive, float left) {
        D3DMATRIX world = d3d9fixture::Identity();
        world.m[3][0] = left;
        const D3DMATRIX identity = d3d9fixture::Identity();
        ASSERT_EQ(device->SetTransform(D3DTS_WORLD, &world), D3D_OK);
        ASSERT_EQ(device->SetTransform(D3DTS_VIEW, &identity), D3D_OK);
        ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &identity), D3D_OK);
        D3DMATERIAL9 material{};
        material.Emissive = emissive;
        ASSERT_EQ(device->SetMaterial(&material), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        const ClipVertex quad[4] = {{0.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.0f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->SetFVF(kClipFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ClipVertex)), D3D_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
    }

    struct Opened {
        HWND window;
        IDirect3DDevice9* device;
    };
    IDirect3D9* m_d3d = nullptr;
    // A first device of the size draws with every state changed and goes, as does a device
    // made beside it; the device then made on the first's context shows the states and the
    // back buffer the other showed new. The device made last; null when it was not made.
    IDirect3DDevice9* ExpectTakenContextAsNew(int firstWidth, int firstHeight) {
        IDirect3DDevice9* first = Open(firstWidth, firstHeight);
        EXPECT_NE(first, nullptr);
        // Nothing is kept while the first device lives: the next makes a context of its own.
        EXPECT_FALSE(winapi::d3d::HoldsReleasedContext());
        IDirect3DDevice9* fresh = Open(kSize, kSize);
        if (!first || !fresh)
            return nullptr;
        const StateValues freshState = ContextState::Read();
        const std::vector<uint32_t> freshPixels = BackBuffer(fresh);

        DrawWithEveryStateChanged(first);
        Close(first);
        Close(fresh);
        IDirect3DDevice9* taking = OpenOnReleasedContext(kSize, kSize);
        if (!taking)
            return nullptr;
        const StateValues takenState = ContextState::Read();
        for (const auto& [name, values] : freshState)
            EXPECT_EQ(takenState.at(name), values) << name;
        EXPECT_TRUE(BackBuffer(taking) == freshPixels) << "the first device's frame shows";
        return taking;
    }

    std::vector<Opened> m_opened;
};

TEST_F(D3D9ContextReuseTest, TakenContextStartsInTheStatesOfANewOne) {
    ExpectTakenContextAsNew(96, 72);
}

// The back buffer of the same size passes on too, holding what a new one holds.
TEST_F(D3D9ContextReuseTest, TakenBackBufferOfTheSameSizeStartsAsANewOne) {
    IDirect3DDevice9* taking = ExpectTakenContextAsNew(kSize, kSize);
    ASSERT_NE(taking, nullptr);
    EXPECT_TRUE(DrawPlainFrame(taking) == DrawPlainFrame(Open(kSize, kSize))) << "the frames differ";
}

TEST_F(D3D9ContextReuseTest, DeviceOnATakenContextDrawsWhatAFirstDeviceDraws) {
    IDirect3DDevice9* first = Open(96, 72);
    ASSERT_NE(first, nullptr);
    DrawWithEveryStateChanged(first);
    Close(first);
    IDirect3DDevice9* taking = OpenOnReleasedContext(kSize, kSize);
    ASSERT_NE(taking, nullptr);
    const std::vector<uint32_t> drawn = DrawPlainFrame(taking);
    // Made while the other lives, this device has a context of its own.
    IDirect3DDevice9* fresh = Open(kSize, kSize);
    ASSERT_NE(fresh, nullptr);
    const std::vector<uint32_t> expected = DrawPlainFrame(fresh);
    EXPECT_TRUE(drawn == expected) << "the frames differ";
    EXPECT_EQ(RgbAt(expected, 0, 0), kBackground & kRgbMask);
    EXPECT_NE(RgbAt(expected, 20, 20), kBackground & kRgbMask) << "the triangle is missing";
}

TEST_F(D3D9ContextReuseTest, KeptProgramsServeTheNextDeviceWithItsOwnUniforms) {
    IDirect3DDevice9* first = Open(kSize, kSize);
    ASSERT_NE(first, nullptr);
    DrawEmissiveQuad(first, D3DCOLORVALUE{1.0f, 0.0f, 0.0f, 1.0f}, -0.5f);
    ASSERT_EQ(RgbAt(BackBuffer(first), 20, 32), 0xFF0000u);
    const size_t built = winapi::d3d::PipelineProgramsBuilt();
    Close(first);

    IDirect3DDevice9* taking = OpenOnReleasedContext(kSize, kSize);
    ASSERT_NE(taking, nullptr);
    EXPECT_EQ(winapi::d3d::PipelineProgramCount(taking), 0u) << "counts only the programs this device used";
    DrawEmissiveQuad(taking, D3DCOLORVALUE{0.0f, 1.0f, 0.0f, 1.0f}, 0.25f);
    EXPECT_EQ(winapi::d3d::PipelineProgramsBuilt(), built) << "the kept program was generated again";
    EXPECT_EQ(winapi::d3d::PipelineProgramCount(taking), 1u);
    // The new colour where the new transform puts the quad; the old place is clear.
    const std::vector<uint32_t> frame = BackBuffer(taking);
    EXPECT_EQ(RgbAt(frame, 44, 32), 0x00FF00u);
    EXPECT_EQ(RgbAt(frame, 20, 32), kBackground & kRgbMask);
}

TEST_F(D3D9ContextReuseTest, DeviceThatFailsToStartKeepsNoContext) {
    IDirect3DDevice9* first = Open(kSize, kSize);
    ASSERT_NE(first, nullptr);
    Close(first);
    ASSERT_TRUE(winapi::d3d::HoldsReleasedContext());
    const HWND window = NewWindow(kSize, kSize);
    ASSERT_NE(window, nullptr);
    // No OpenGL takes a back buffer this large.
    D3DPRESENT_PARAMETERS parameters = WindowedPresentParameters(window, 1u << 20, 1u << 20);
    IDirect3DDevice9* refused = nullptr;
    EXPECT_NE(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                  &parameters, &refused),
              D3D_OK);
    EXPECT_EQ(refused, nullptr);
    DestroyWindow(window);
    EXPECT_FALSE(winapi::d3d::HoldsReleasedContext()) << "a device that did not start kept its context";

    IDirect3DDevice9* next = Open(kSize, kSize);
    ASSERT_NE(next, nullptr);
    const std::vector<uint32_t> frame = DrawPlainFrame(next);
    EXPECT_EQ(RgbAt(frame, 0, 0), kBackground & kRgbMask);
    EXPECT_NE(RgbAt(frame, 20, 20), kBackground & kRgbMask) << "the triangle is missing";
}

TEST_F(D3D9ContextReuseTest, VideoShutdownDeletesTheKeptContextAndDevicesStartAfterIt) {
    IDirect3DDevice9* first = Open(kSize, kSize);
    ASSERT_NE(first, nullptr);
    Close(first);
    ASSERT_TRUE(winapi::d3d::HoldsReleasedContext());
    winapi::ShutdownPlatform();
    EXPECT_FALSE(winapi::d3d::HoldsReleasedContext());

    // The video starts again with the next window, and the device makes a context anew.
    IDirect3DDevice9* next = Open(kSize, kSize);
    ASSERT_NE(next, nullptr);
    const std::vector<uint32_t> frame = DrawPlainFrame(next);
    EXPECT_EQ(RgbAt(frame, 0, 0), kBackground & kRgbMask);
    EXPECT_NE(RgbAt(frame, 20, 20), kBackground & kRgbMask) << "the triangle is missing";
}

}  // namespace

}  // namespace d3_d9_context_reuse_test
