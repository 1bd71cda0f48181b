// The Direct3D 9 device over an OpenGL context, which passes from one device to the next:
// its framebuffer, its states with the platform's defaults, transforms, lights, material,
// viewport, clearing and presenting.
#include <algorithm>
#include <cstring>
#include <utility>

#include "winapi/base/FailureReason.h"
#include "winapi/d3d9/D3D9_local.h"
#include "winapi/window/WinLayer.h"
#include "winapi/window/WinWindow.h"

namespace winapi::d3d {
namespace {

// The device whose context was last bound through MakeCurrent, CreateContext or
// AdoptParkedContext, which lets MakeCurrent skip the SDL call. It is set to null whenever the
// context is detached, parked or deleted.
CDevice* g_pCurrentDevice = nullptr;

// The context of the last device to go, with its programs and its spare textures: making a
// context and compiling the programs anew were a large part of starting a device, which a
// restart of the game does, and the restart loads the same textures again.
struct SParkedContext {
    // Null when nothing is parked; the other members only mean something while this is set.
    SDL_GLContext context = nullptr;
    CPipeline pipeline;
    CSpareTextures spareTextures;
    // The back buffer objects with their shape, offered to the next device through
    // TakeSpareFramebuffer when it asks for the same size and formats.
    SFramebuffer framebuffer;
};

// Built on first use, so no other static's initialisation order matters.
SParkedContext& Parked() {
    static SParkedContext parked;
    return parked;
}

// Deleting the context deletes its programs with it.
void ReleaseParkedContext() {
    SParkedContext& parked = Parked();
    if (!parked.context)
        return;
    // The holders are emptied without OpenGL calls, and the framebuffer record is cleared, so
    // nothing keeps names that die with the context below.
    parked.pipeline.Forget();
    parked.spareTextures.Forget();
    parked.framebuffer = {};
    // std::exchange leaves the context null before it is deleted, so HoldsParkedContext reads
    // false and a second call returns at once.
    SDL_GL_DeleteContext(std::exchange(parked.context, nullptr));
}

// The bindings a new context has. Deleting the objects of the device before unbound them
// already; they are reset all the same, so that nothing of it can stay.
void ResetBindings() {
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // Eight units, matching the eight samplers Start binds and the eight stages the device keeps.
    for (GLuint unit = 0; unit < 8; ++unit) {
        glBindSampler(unit, 0);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // Attribute 0 is always an array; the others may have been given constant values.
    for (GLuint location = 1; location <= kAttributePointSize; ++location)
        glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The fixed-function states a new context has, for every state the layer sets; viewport
// and scissor box span the window, as they do when a context is first made current.
void ResetRasterStates(int windowWidth, int windowHeight) {
    for (const GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_STENCIL_TEST, GL_SCISSOR_TEST,
                                    GL_PROGRAM_POINT_SIZE, GL_POINT_SPRITE})
        glDisable(capability);
    glEnable(GL_DITHER);
    glViewport(0, 0, windowWidth, windowHeight);
    glScissor(0, 0, windowWidth, windowHeight);
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBlendEquation(GL_FUNC_ADD);
    glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    glStencilFunc(GL_ALWAYS, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0xFFFFFFFFu);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    // Start sets zero-to-one clip control, a clockwise front face, the first provoking vertex and
    // an alignment of 1; these lines put back the values of a new context so that Start can set
    // them again.
    glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

// Render states that change the generated program's code rather than a value it reads.
bool ShapesProgram(D3DRENDERSTATETYPE state) {
    // A change to any of these marks the program key dirty in SetRenderState, so another generated
    // program can be picked at the next draw. The wrap states are a contiguous range and are
    // caught by the default case.
    switch (state) {
    case D3DRS_SHADEMODE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_FOGENABLE:
    case D3DRS_SPECULARENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_LIGHTING:
    case D3DRS_COLORVERTEX:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE:
        return true;
    default:
        return state >= D3DRS_WRAP0 && state <= D3DRS_WRAP7;
    }
}

// Render states whose values the programs read as uniforms (besides the texture factor and
// the ambient colour, which belong to other groups).
bool ProgramReads(D3DRENDERSTATETYPE state) {
    // A change here marks only the states uniform group; the program itself stays.
    switch (state) {
    case D3DRS_ALPHAREF:
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSIZE_MAX:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C:
        return true;
    default:
        return false;
    }
}

// Render states hold floats as their bit pattern in a DWORD; memcpy copies the bits without a
// conversion, so 1.0f is stored as the bits of 1.0f and not as the integer 1.
DWORD FloatBits(float value) {
    DWORD bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

D3DMATRIX IdentityMatrix() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// The light given to every index that SetLight or LightEnable adds: directional, white diffuse,
// pointing along +z.
D3DLIGHT9 DefaultLight() {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
    return light;
}

// Clear allows a stencil clear only for these; they are the same three formats DepthBufferFormat
// gives a depth-stencil attachment.
bool HasStencil(D3DFORMAT format) {
    return format == D3DFMT_D24S8 || format == D3DFMT_D15S1 || format == D3DFMT_D24X4S4;
}

// Only these three back buffer formats are accepted; any other one makes BuildFramebuffer fail
// with a reason.
bool ColorBufferFormat(D3DFORMAT format, GLenum* internalFormat) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        *internalFormat = GL_RGBA8;
        return true;
    case D3DFMT_X8R8G8B8:
        *internalFormat = GL_RGB8;  // no alpha: destination alpha reads as 1
        return true;
    case D3DFMT_R5G6B5:
        *internalFormat = GL_RGB565;
        return true;
    default:
        return false;
    }
}

// The attachment is written before the switch, so it holds the depth attachment for every
// depth-only format and on failure as well.
bool DepthBufferFormat(D3DFORMAT format, GLenum* internalFormat, GLenum* attachment) {
    *attachment = GL_DEPTH_ATTACHMENT;
    switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        *internalFormat = GL_DEPTH_COMPONENT16;
        return true;
    case D3DFMT_D24X8:
        *internalFormat = GL_DEPTH_COMPONENT24;
        return true;
    case D3DFMT_D32:
        *internalFormat = GL_DEPTH_COMPONENT32;
        return true;
    case D3DFMT_D24S8:
    case D3DFMT_D15S1:
    case D3DFMT_D24X4S4:
        *internalFormat = GL_DEPTH24_STENCIL8;
        *attachment = GL_DEPTH_STENCIL_ATTACHMENT;
        return true;
    default:
        return false;
    }
}

}  // namespace

// True while a context waits to be adopted by the next device.
bool HoldsParkedContext() {
    return Parked().context != nullptr;
}

CDevice::CDevice(HWND window, SDL_Window* sdlWindow, DWORD flags)
    : m_hWindow(window), m_pSdlWindow(sdlWindow), m_nFlags(flags) {}

// The context is made current first so that the deletions go to it. When ParkContext refuses, the
// framebuffer, spare textures, pipeline and context are all deleted here instead.
CDevice::~CDevice() {
    if (m_Context) {
        MakeCurrent();
        DestroyDeviceObjects();
        if (!ParkContext()) {
            DestroyFramebuffer();
            m_SpareTextures.Forget();
            DeleteContext();
        }
    }
    if (g_pCurrentDevice == this)
        g_pCurrentDevice = nullptr;
    // Runs whether or not a context was ever made, so a device that failed in Start still gives
    // its window back.
    ReleaseSdlWindow(m_hWindow);
}

// The framebuffer stays for the next device when the context does.
void CDevice::DestroyDeviceObjects() {
    // Only the objects tied to this device go; the framebuffer, the programs and the spare
    // textures are left to ParkContext or to the destructor.
    glDeleteSamplers(8, m_glSamplers);
    glDeleteBuffers(1, &m_glUserBuffer);
    glDeleteVertexArrays(1, &m_glVertexArray);
}

// Only a device that started hands its context on, and only while the video runs; one
// context is kept at most.
bool CDevice::ParkContext() {
    SParkedContext& parked = Parked();
    // Refused when the device never finished Start, when a context is parked already, or when
    // SDL's video part is not running.
    if (!m_bStarted || parked.context || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // The window goes with the device: the context must not stay current on it.
    SDL_GL_MakeCurrent(m_pSdlWindow, nullptr);
    g_pCurrentDevice = nullptr;
    // Each handle is moved out and this device's copy zeroed, so nothing the destructor touches
    // afterwards refers to what is now parked.
    parked.context = std::exchange(m_Context, nullptr);
    parked.pipeline = std::move(m_Pipeline);
    parked.spareTextures = std::move(m_SpareTextures);
    parked.framebuffer = {m_FramebufferShape, std::exchange(m_glFramebuffer, 0), std::exchange(m_glColor, 0),
                          std::exchange(m_glDepth, 0)};
    // The handler deletes whatever is parked when video shuts down, and returns at once when a
    // later device has adopted the context already.
    AddVideoShutdownHandler(&ReleaseParkedContext);
    return true;
}

// The pipeline is destroyed while the context is still current, then the context is detached from
// the window before it is deleted.
void CDevice::DeleteContext() {
    m_Pipeline.Destroy();
    SDL_GL_MakeCurrent(m_pSdlWindow, nullptr);
    g_pCurrentDevice = nullptr;
    SDL_GL_DeleteContext(std::exchange(m_Context, nullptr));
}

// Reference counted in the COM manner: the device deletes itself when the last reference goes, and
// the count left is returned.
ULONG CDevice::Release() {
    const ULONG left = DropReference();
    if (!left)
        delete this;
    return left;
}

// The early return needs both this device's bookkeeping and SDL to agree, so a context made
// current elsewhere is bound again.
void CDevice::MakeCurrent() {
    if (g_pCurrentDevice == this && SDL_GL_GetCurrentContext() == m_Context)
        return;
    SDL_GL_MakeCurrent(m_pSdlWindow, m_Context);
    g_pCurrentDevice = this;
}

// When the parked context cannot be made current on this window, everything parked is discarded
// and deleted, and Start falls back to CreateContext.
bool CDevice::AdoptParkedContext() {
    SParkedContext& parked = Parked();
    if (!parked.context)
        return false;
    SDL_GLContext context = std::exchange(parked.context, nullptr);
    if (SDL_GL_MakeCurrent(m_pSdlWindow, context) != 0) {
        parked.pipeline.Forget();
        parked.spareTextures.Forget();
        parked.framebuffer = {};
        SDL_GL_DeleteContext(context);
        // The error from the failed bind is cleared, so the failed adoption leaves no SDL error
        // behind.
        SDL_ClearError();
        return false;
    }
    m_Context = context;
    m_Pipeline = std::move(parked.pipeline);
    // Emptied after the move, so the parked holder keeps nothing whatever state the move leaves it
    // in.
    parked.pipeline.Forget();
    m_SpareTextures = std::move(parked.spareTextures);
    // The parked back buffer becomes this device's spare; BuildFramebuffer uses it only for the
    // same shape and deletes it otherwise.
    m_SpareFramebuffer = std::exchange(parked.framebuffer, {});
    g_pCurrentDevice = this;
    // The adopted context still carries what the previous device set; the reset lets Start work
    // from a new context's states.
    ResetAdoptedContext();
    return true;
}

// Puts every OpenGL state the layer changes back to its value in a new context, so that a
// device on a context taken over starts from what it would on its own.
void CDevice::ResetAdoptedContext() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_pSdlWindow, &width, &height);
    ResetBindings();
    ResetRasterStates(width, height);
}

// On failure the SDL message goes into the failure reason and m_Context stays null.
bool CDevice::CreateContext() {
    m_Context = SDL_GL_CreateContext(m_pSdlWindow);
    if (!m_Context) {
        winapi::SetFailureReason("OpenGL cannot start: %s", SDL_GetError());
        return false;
    }
    // Cleared before binding so that MakeCurrent cannot take its early return.
    g_pCurrentDevice = nullptr;
    MakeCurrent();
    return true;
}

// Order: a context, the pipeline, the version check, the device's own objects, the non-default
// OpenGL states, the framebuffer, then the default device states. m_bStarted is set only at the
// end, so a device that failed on the way is never parked.
bool CDevice::Start(D3DPRESENT_PARAMETERS* parameters) {
    if (!AdoptParkedContext() && !CreateContext())
        return false;
    m_Pipeline.StartDevice();
    // The layer needs OpenGL 4.5 (or its clip control) for the platform's depth range.
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // For example 4.3 is refused while 4.5 and any 5.x pass.
    if (major < 4 || (major == 4 && minor < 5)) {
        winapi::SetFailureReason("OpenGL 4.5 is needed; the driver offers %d.%d", major, minor);
        return false;
    }

    // The vertex array stays bound for the device's life, and each of the eight samplers is bound
    // once to its own unit.
    glGenVertexArrays(1, &m_glVertexArray);
    glBindVertexArray(m_glVertexArray);
    glGenBuffers(1, &m_glUserBuffer);
    glGenSamplers(8, m_glSamplers);
    for (GLuint stage = 0; stage < 8; ++stage)
        glBindSampler(stage, m_glSamplers[stage]);
    FindAnisotropy();
    // Depth clipped to zero through one and clockwise front faces, as the platform's conventions
    // are; flat shading takes its colour from the first vertex.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // An alignment of 1 lets rows of any width be uploaded and read without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Point sizes come from the programs; sprites span their texture from the top left.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_POINT_SPRITE);
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
    // The platform's blend factor, which no state here changes.
    glBlendColor(1.0f, 1.0f, 1.0f, 1.0f);

    // The caller's parameters are copied in and, only on success, copied back with the defaults
    // BuildFramebuffer filled in.
    m_Parameters = *parameters;
    if (!BuildFramebuffer())
        return false;
    *parameters = m_Parameters;
    SetDefaultStates();
    m_bStarted = true;
    return true;
}

// For a windowed device a zero size takes the drawable's size: asking 0 x 0 in an 800 x 600
// drawable gives an 800 x 600 back buffer. An unknown format takes the desktop's, and a back
// buffer count of 0 becomes 1.
bool CDevice::BuildFramebuffer() {
    D3DPRESENT_PARAMETERS& p = m_Parameters;
    if (p.Windowed) {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_pSdlWindow, &width, &height);
        if (p.BackBufferWidth == 0)
            p.BackBufferWidth = static_cast<UINT>(width);
        if (p.BackBufferHeight == 0)
            p.BackBufferHeight = static_cast<UINT>(height);
    }
    if (p.BackBufferFormat == D3DFMT_UNKNOWN && p.Windowed)
        p.BackBufferFormat = DesktopMode().Format;
    if (p.BackBufferCount == 0)
        p.BackBufferCount = 1;
    GLenum colorFormat;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || !ColorBufferFormat(p.BackBufferFormat, &colorFormat)) {
        winapi::SetFailureReason("no back buffer of %u x %u in format %u", p.BackBufferWidth, p.BackBufferHeight,
                                 static_cast<unsigned>(p.BackBufferFormat));
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // Each side is checked on its own against the renderbuffer limit.
    if (p.BackBufferWidth > static_cast<UINT>(largest) || p.BackBufferHeight > static_cast<UINT>(largest)) {
        winapi::SetFailureReason("the back buffer cannot be %u x %u: OpenGL allows at most %d on a side",
                                 p.BackBufferWidth, p.BackBufferHeight, largest);
        return false;
    }

    SFramebuffer::Shape shape{p.BackBufferWidth, p.BackBufferHeight, colorFormat, 0, 0};
    // Without an automatic depth buffer depthFormat stays 0 and no depth renderbuffer is made.
    if (p.EnableAutoDepthStencil && !DepthBufferFormat(p.AutoDepthStencilFormat, &shape.depthFormat, &shape.depthAttachment))
        return false;

    // The device's earlier buffers are deleted first, so on Reset only a spare left by a parked
    // context can be reused.
    DestroyFramebuffer();
    m_FramebufferShape = shape;
    if (TakeSpareFramebuffer())
        return true;
    glGenFramebuffers(1, &m_glFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_glFramebuffer);
    glGenRenderbuffers(1, &m_glColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_glColor);
    glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, static_cast<GLsizei>(p.BackBufferWidth),
                          static_cast<GLsizei>(p.BackBufferHeight));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_glColor);
    if (shape.depthFormat) {
        glGenRenderbuffers(1, &m_glDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_glDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, shape.depthFormat, static_cast<GLsizei>(p.BackBufferWidth),
                              static_cast<GLsizei>(p.BackBufferHeight));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, shape.depthAttachment, GL_RENDERBUFFER, m_glDepth);
    }
    // Only freshly made buffers are checked; a spare passed this check when it was built.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        winapi::SetFailureReason("OpenGL refused the back buffer (framebuffer status 0x%x)", status);
        return false;
    }
    return true;
}

// The released device's back buffer when it has the shape just asked for, bound as a new one
// is and holding what a new one holds; else it is deleted. Making the buffers anew took fresh
// memory in the driver for every device.
bool CDevice::TakeSpareFramebuffer() {
    // The spare is taken out whether it fits or not, so it serves at most once.
    SFramebuffer spare = std::exchange(m_SpareFramebuffer, {});
    if (!spare.framebuffer)
        return false;
    // The shape holds width, height, colour format, depth format and attachment; a 1024 x 768
    // RGBA8 buffer with D24S8 fits only a request for exactly that.
    if (spare.shape != m_FramebufferShape) {
        glDeleteFramebuffers(1, &spare.framebuffer);
        glDeleteRenderbuffers(1, &spare.color);
        if (spare.depth)
            glDeleteRenderbuffers(1, &spare.depth);
        return false;
    }
    m_glFramebuffer = spare.framebuffer;
    m_glColor = spare.color;
    m_glDepth = spare.depth;
    glBindFramebuffer(GL_FRAMEBUFFER, m_glFramebuffer);
    // Leaves bound the renderbuffer a fresh build leaves bound: the depth one when there is one,
    // else the colour one.
    glBindRenderbuffer(GL_RENDERBUFFER, m_glDepth ? m_glDepth : m_glColor);
    // Taken only at the start, where the masks and the scissor test are a new context's.
    const GLfloat zeros[4] = {};
    glClearNamedFramebufferfv(m_glFramebuffer, GL_COLOR, 0, zeros);
    if (m_glDepth && m_FramebufferShape.depthAttachment == GL_DEPTH_STENCIL_ATTACHMENT)
        glClearNamedFramebufferfi(m_glFramebuffer, GL_DEPTH_STENCIL, 0, 0.0f, 0);
    else if (m_glDepth)
        glClearNamedFramebufferfv(m_glFramebuffer, GL_DEPTH, 0, zeros);
    return true;
}

void CDevice::DestroyFramebuffer() {
    if (m_glFramebuffer)
        glDeleteFramebuffers(1, &m_glFramebuffer);
    if (m_glColor)
        glDeleteRenderbuffers(1, &m_glColor);
    if (m_glDepth)
        glDeleteRenderbuffers(1, &m_glDepth);
    // Zeroed so a second call deletes nothing and the objects read as absent.
    m_glFramebuffer = m_glColor = m_glDepth = 0;
}

// Everything is zeroed and then the non-zero defaults written, so every state not named below
// starts at 0. The dirty flags and every uniform group are marked, so the next draw pushes all of
// it.
void CDevice::SetDefaultStates() {
    for (DWORD& state : m_RenderStates)
        state = 0;
    DWORD* rs = m_RenderStates;
    // The depth test starts on only when there is an automatic depth buffer.
    rs[D3DRS_ZENABLE] = m_Parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
    rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_DEBUGMONITORTOKEN] = 0xBAADCAFEu;
    rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

    for (DWORD stage = 0; stage < 8; ++stage) {
        DWORD* ts = m_StageStates[stage];
        for (DWORD i = 0; i < kD3DStageStateCount; ++i)
            ts[i] = 0;
        // Stage 0 modulates its texture with the current colour and takes alpha from the texture;
        // the others start disabled. Each stage reads its own coordinate set, so stage 3 reads set
        // 3.
        ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = stage;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;

        DWORD* ss = m_SamplerStates[stage];
        for (DWORD i = 0; i < kD3DSamplerStateCount; ++i)
            ss[i] = 0;
        ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
        m_Textures[stage] = nullptr;
        m_TextureTransforms[stage] = IdentityMatrix();
    }
    m_World = m_View = m_Projection = IdentityMatrix();
    m_Material = D3DMATERIAL9{};
    m_Lights.clear();
    m_LightEnabled.clear();
    m_Viewport = D3DVIEWPORT9{0, 0, m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight, 0.0f, 1.0f};
    m_nFvf = 0;
    m_pStream = nullptr;
    m_nStreamOffset = m_nStreamStride = 0;
    m_pIndices = nullptr;
    m_bStatesDirty = m_bSamplersDirty = true;
    m_bKeyDirty = true;
    m_pProgram = nullptr;
    for (int group = 0; group < kGroupCount; ++group)
        Touch(static_cast<EUniformGroup>(group));
    // The viewport's OpenGL state is set only by ApplyViewport, so the new viewport is pushed
    // here.
    ApplyViewport();
}

void CDevice::ApplyViewport() {
    MakeCurrent();
    // The platform's viewport counts rows from the top; OpenGL's from the bottom.
    const GLint y = static_cast<GLint>(m_Parameters.BackBufferHeight) - static_cast<GLint>(m_Viewport.Y + m_Viewport.Height);
    glViewport(static_cast<GLint>(m_Viewport.X), y, static_cast<GLsizei>(m_Viewport.Width),
               static_cast<GLsizei>(m_Viewport.Height));
    glDepthRange(m_Viewport.MinZ, m_Viewport.MaxZ);
}

// A lost state of 1 is reported once as lost and moves to 2, which reports not-reset until Reset
// sets it back to 0.
HRESULT CDevice::TestCooperativeLevel() {
    if (m_nLostState == 1) {
        m_nLostState = 2;
        return D3DERR_DEVICELOST;
    }
    return m_nLostState == 2 ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT CDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
    // Refused inside a scene, or while resources of the default pool live, counted by
    // ResourceCreated and ResourceDestroyed.
    if (!parameters || m_bInScene || m_nDefaultPoolResources > 0)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    const D3DPRESENT_PARAMETERS previous = m_Parameters;
    m_Parameters = *parameters;
    // On failure the previous parameters are put back and their framebuffer built again; the
    // caller's parameters are not written.
    if (!BuildFramebuffer()) {
        m_Parameters = previous;
        BuildFramebuffer();
        return D3DERR_INVALIDCALL;
    }
    *parameters = m_Parameters;
    SetDefaultStates();
    m_nLostState = 0;
    return D3D_OK;
}

HRESULT CDevice::Present(const RECT* /*sourceRect*/, const RECT* /*destRect*/, HWND /*destWindow*/,
                         const RGNDATA* /*dirty*/) {
    // Any nonzero lost state refuses to present.
    if (m_nLostState)
        return D3DERR_DEVICELOST;
    // A destroyed window keeps its SDL window for us, but nothing is shown on it any more.
    if (!IsWindow(m_hWindow))
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_pSdlWindow, &width, &height);
    const GLint bufferWidth = static_cast<GLint>(m_Parameters.BackBufferWidth);
    const GLint bufferHeight = static_cast<GLint>(m_Parameters.BackBufferHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_glFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Nearest filtering when the sizes match, linear when scaling: a 640 x 480 back buffer in a
    // 1280 x 960 drawable is blitted with linear filtering.
    const GLenum filter = width == bufferWidth && height == bufferHeight ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, bufferWidth, bufferHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    // The blit left the window bound for drawing; the back buffer is bound again for both reading
    // and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, m_glFramebuffer);
    // Only D3DPRESENT_INTERVAL_ONE waits for the vertical blank; every other value gives a swap
    // interval of 0.
    SDL_GL_SetSwapInterval(m_Parameters.PresentationInterval == D3DPRESENT_INTERVAL_ONE ? 1 : 0);
    SDL_GL_SwapWindow(m_pSdlWindow);
    ++m_nPresents;
    return D3D_OK;
}

// Only a flag with no OpenGL work; it keeps BeginScene and EndScene paired and blocks Reset in
// between.
HRESULT CDevice::BeginScene() {
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT CDevice::EndScene() {
    if (!m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

HRESULT CDevice::Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    // Unknown flags, or a rectangle count with no rectangles, are refused.
    if ((flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) || (count && !rects))
        return D3DERR_INVALIDCALL;
    const bool hasDepth = m_Parameters.EnableAutoDepthStencil != 0;
    // A depth clear needs an automatic depth buffer, and a stencil clear one whose format has
    // stencil.
    if (((flags & D3DCLEAR_ZBUFFER) && !hasDepth) ||
        ((flags & D3DCLEAR_STENCIL) && !(hasDepth && HasStencil(m_Parameters.AutoDepthStencilFormat))))
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, m_glFramebuffer);
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        bits |= GL_COLOR_BUFFER_BIT;
        // The colour is ARGB in a DWORD: 0x80FF0000 clears to red 1.0, green 0, blue 0, alpha
        // 128/255.
        glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
        // glClear obeys the write masks, which the render states may have closed, so they are
        // opened for the clear.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        bits |= GL_DEPTH_BUFFER_BIT;
        glClearDepth(z);
        glDepthMask(GL_TRUE);
    }
    if (flags & D3DCLEAR_STENCIL) {
        bits |= GL_STENCIL_BUFFER_BIT;
        glClearStencil(static_cast<GLint>(stencil));
        glStencilMask(0xFFFFFFFFu);
    }
    // Only the viewport's rectangle (and within it the given rectangles) is cleared.
    glEnable(GL_SCISSOR_TEST);
    const LONG height = static_cast<LONG>(m_Parameters.BackBufferHeight);
    RECT area{static_cast<LONG>(m_Viewport.X), static_cast<LONG>(m_Viewport.Y),
              static_cast<LONG>(m_Viewport.X + m_Viewport.Width), static_cast<LONG>(m_Viewport.Y + m_Viewport.Height)};
    const RECT* list = static_cast<const RECT*>(rects);
    // With count 0 the viewport is cleared once; otherwise each rectangle is cut to the viewport
    // and the empty results are skipped.
    for (DWORD i = 0; i < (count ? count : 1); ++i) {
        RECT r = area;
        if (count) {
            r.left = std::max(r.left, list[i].left);
            r.top = std::max(r.top, list[i].top);
            r.right = std::min(r.right, list[i].right);
            r.bottom = std::min(r.bottom, list[i].bottom);
            if (r.right <= r.left || r.bottom <= r.top)
                continue;
        }
        // Rows are turned from top-down to bottom-up: with height 600, a rectangle from top 100 to
        // bottom 300 gives a scissor at y 300, 200 high.
        glScissor(r.left, height - r.bottom, r.right - r.left, r.bottom - r.top);
        glClear(bits);
    }
    glDisable(GL_SCISSOR_TEST);
    m_bStatesDirty = true;  // the write masks are put back at the next draw
    return D3D_OK;
}

HRESULT CDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix)
        return D3DERR_INVALIDCALL;
    // Each transform marks the uniform groups that hold it, so only those are uploaded again.
    if (state == D3DTS_WORLD) {
        m_World = *matrix;
        Touch(kGroupTransforms);
    } else if (state == D3DTS_VIEW) {
        // Lights live in camera space.
        m_View = *matrix;
        Touch(kGroupTransforms);
        Touch(kGroupLights);
    } else if (state == D3DTS_PROJECTION) {
        m_Projection = *matrix;
        Touch(kGroupTransforms);
    } else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
        // The stage index is the offset from D3DTS_TEXTURE0, from 0 to 7.
        m_TextureTransforms[state - D3DTS_TEXTURE0] = *matrix;
        Touch(kGroupStages);
    } else {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT CDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (!matrix)
        return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD)
        *matrix = m_World;
    else if (state == D3DTS_VIEW)
        *matrix = m_View;
    else if (state == D3DTS_PROJECTION)
        *matrix = m_Projection;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        *matrix = m_TextureTransforms[state - D3DTS_TEXTURE0];
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT CDevice::SetViewport(const D3DVIEWPORT9* viewport) {
    // The sums are taken in 64 bits: X 0xFFFFFFFF with Width 2 would wrap to 1 in a DWORD, but
    // here it is 2^32 + 1 and is refused.
    if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
        uint64_t{viewport->X} + viewport->Width > m_Parameters.BackBufferWidth ||
        uint64_t{viewport->Y} + viewport->Height > m_Parameters.BackBufferHeight)
        return D3DERR_INVALIDCALL;
    m_Viewport = *viewport;
    ApplyViewport();
    Touch(kGroupTransforms);
    return D3D_OK;
}

HRESULT CDevice::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = m_Viewport;
    return D3D_OK;
}

HRESULT CDevice::SetMaterial(const D3DMATERIAL9* material) {
    if (!material)
        return D3DERR_INVALIDCALL;
    m_Material = *material;
    Touch(kGroupMaterial);
    return D3D_OK;
}

HRESULT CDevice::GetMaterial(D3DMATERIAL9* material) {
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = m_Material;
    return D3D_OK;
}

namespace {
// Bounds how far SetLight and LightEnable grow the light vectors: index 4095 makes 4096 entries,
// and 4096 is refused.
constexpr DWORD kMaxLightIndex = 4096;
}

HRESULT CDevice::SetLight(DWORD index, const D3DLIGHT9* light) {
    // A type outside the point-to-directional range is refused.
    if (!light || index >= kMaxLightIndex || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    // Both vectors grow together, the new entries with the default light and disabled, so they
    // always have the same length.
    if (index >= m_Lights.size()) {
        m_Lights.resize(index + 1, DefaultLight());
        m_LightEnabled.resize(index + 1, false);
    }
    m_Lights[index] = *light;
    // A light changes the program key as well as the lights' uniforms, as LightEnable does.
    m_bKeyDirty = true;
    Touch(kGroupLights);
    return D3D_OK;
}

HRESULT CDevice::GetLight(DWORD index, D3DLIGHT9* light) {
    // Only indices already grown by SetLight or LightEnable can be read.
    if (!light || index >= m_Lights.size())
        return D3DERR_INVALIDCALL;
    *light = m_Lights[index];
    return D3D_OK;
}

HRESULT CDevice::LightEnable(DWORD index, BOOL enable) {
    if (index >= kMaxLightIndex)
        return D3DERR_INVALIDCALL;
    // Enabling a light that was never set makes the default light.
    if (index >= m_Lights.size()) {
        m_Lights.resize(index + 1, DefaultLight());
        m_LightEnabled.resize(index + 1, false);
    }
    m_LightEnabled[index] = enable != FALSE;
    m_bKeyDirty = true;
    Touch(kGroupLights);
    return D3D_OK;
}

HRESULT CDevice::GetLightEnable(DWORD index, BOOL* enabled) {
    if (!enabled || index >= m_Lights.size())
        return D3DERR_INVALIDCALL;
    *enabled = m_LightEnabled[index] ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT CDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= kD3DRenderStateCount)
        return D3DERR_INVALIDCALL;
    // An equal value returns early, so setting a state to what it holds marks nothing dirty.
    if (m_RenderStates[state] == value)
        return D3D_OK;
    m_RenderStates[state] = value;
    m_bStatesDirty = true;
    if (ShapesProgram(state))
        m_bKeyDirty = true;
    // These two states feed other uniform groups; the rest the programs read go to the states
    // group.
    if (state == D3DRS_TEXTUREFACTOR)
        Touch(kGroupStages);
    else if (state == D3DRS_AMBIENT)
        Touch(kGroupLights);
    else if (ProgramReads(state))
        Touch(kGroupStates);
    return D3D_OK;
}

HRESULT CDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= kD3DRenderStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = m_RenderStates[state];
    return D3D_OK;
}

HRESULT CDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= 8 || type >= kD3DStageStateCount)
        return D3DERR_INVALIDCALL;
    // As with render states, an unchanged value marks nothing.
    if (m_StageStates[stage][type] == value)
        return D3D_OK;
    m_StageStates[stage][type] = value;
    // The constant, the bump luminance and the bump matrix are values; the rest shapes code.
    if (type == D3DTSS_CONSTANT || type == D3DTSS_BUMPENVLSCALE || type == D3DTSS_BUMPENVLOFFSET)
        Touch(kGroupStages);
    else if (type < D3DTSS_BUMPENVMAT00 || type > D3DTSS_BUMPENVMAT11)
        m_bKeyDirty = true;
    return D3D_OK;
}

HRESULT CDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (stage >= 8 || type >= kD3DStageStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = m_StageStates[stage][type];
    return D3D_OK;
}

HRESULT CDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= 8 || type >= kD3DSamplerStateCount)
        return D3DERR_INVALIDCALL;
    // No check for an unchanged value: every call marks the samplers dirty.
    m_SamplerStates[sampler][type] = value;
    m_bSamplersDirty = true;
    return D3D_OK;
}

HRESULT CDevice::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (sampler >= 8 || type >= kD3DSamplerStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = m_SamplerStates[sampler][type];
    return D3D_OK;
}

// Returns the back buffer top row first, each pixel a packed 32-bit value read as BGRA with the
// reversed type, so a pixel reads as 0xAARRGGBB on the host.
bool CDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) {
    MakeCurrent();
    *width = static_cast<int>(m_Parameters.BackBufferWidth);
    *height = static_cast<int>(m_Parameters.BackBufferHeight);
    std::vector<uint32_t> rows(static_cast<size_t>(*width) * static_cast<size_t>(*height));
    glBindFramebuffer(GL_FRAMEBUFFER, m_glFramebuffer);
    glReadPixels(0, 0, *width, *height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // OpenGL hands the bottom row first.
    pixels->resize(rows.size());
    // With a height of 480, output row 0 is copied from OpenGL's row 479.
    for (int y = 0; y < *height; ++y) {
        memcpy(pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(*width),
               rows.data() + static_cast<size_t>(*height - 1 - y) * static_cast<size_t>(*width),
               static_cast<size_t>(*width) * sizeof(uint32_t));
    }
    return true;
}

// Each resource holds a reference to the device, so the device lives as long as any of its
// resources; those of the default pool are also counted for Reset's check.
void CDevice::ResourceCreated(D3DPOOL pool) {
    AddRef();
    if (pool == D3DPOOL_DEFAULT)
        ++m_nDefaultPoolResources;
}

void CDevice::ResourceDestroyed(D3DPOOL pool) {
    if (pool == D3DPOOL_DEFAULT)
        --m_nDefaultPoolResources;
    Release();
}

// A stage that held the texture is emptied and the program key marked, as SetTexture would mark
// it.
void CDevice::ForgetTexture(CGlTexture* texture) {
    for (int stage = 0; stage < 8; ++stage) {
        if (m_Textures[stage] == texture) {
            m_Textures[stage] = nullptr;
            m_bKeyDirty = true;
        }
        // Its name lives on for the next texture of its shape: unbound here, as deleting it
        // would have done.
        if (m_glBoundTextures[stage] == texture->GlName()) {
            glBindTextureUnit(static_cast<GLuint>(stage), 0);
            m_glBoundTextures[stage] = 0;
        }
    }
}

// The stream pointer is cleared, and the attribute pointers are marked for setting again when they
// point at this buffer's OpenGL name.
void CDevice::ForgetVertexBuffer(CGlVertexBuffer* buffer) {
    if (m_pStream == buffer)
        m_pStream = nullptr;
    // Its name may come back for another buffer that the attributes must be pointed at.
    if (m_glAttributeBuffer == buffer->Buffer().GlName())
        m_bAttributesValid = false;
}

// Only the pointer is cleared; no OpenGL state for indices is tracked here.
void CDevice::ForgetIndexBuffer(CGlIndexBuffer* buffer) {
    if (m_pIndices == buffer)
        m_pIndices = nullptr;
}

}  // namespace winapi::d3d
