// The Direct3D object: the adapter's display modes, the multisample check and device
// creation; and the layer's test switches and queries.
#include <bitset>

#include "winapi/base/FailureReason.h"
#include "winapi/d3d9/D3D9_local.h"
#include "winapi/window/WinLayer.h"

namespace winapi::d3d {
namespace {

// Builds the modes format by format: each of the eight sizes at 60, 75 and 85 Hz, first for R5G6B5
// and then for X8R8G8B8, which gives 48 modes with 24 per format. The enumeration index follows
// this order, so 1280x720 comes after 1280x1024 and the list is not sorted by size.
std::vector<D3DDISPLAYMODE> DefaultModes() {
    static const UINT kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768}, {1152, 864},
                                     {1280, 960},  {1280, 1024}, {1280, 720}, {1600, 1200}};
    static const UINT kRefreshRates[] = {60, 75, 85};
    std::vector<D3DDISPLAYMODE> modes;
    for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        for (const auto& size : kSizes) {
            for (const UINT refresh : kRefreshRates)
                modes.push_back(D3DDISPLAYMODE{size[0], size[1], refresh, format});
        }
    }
    return modes;
}

// State shared by the Direct3D object, the devices and the switches below. `failures` holds one
// bit per EFailure value below kCount. `outOfVideoMemory` is how many of the next
// TakeOutOfVideoMemory calls report exhausted memory.
struct LayerState {
    std::vector<D3DDISPLAYMODE> modes = DefaultModes();
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    std::bitset<static_cast<size_t>(EFailure::kCount)> failures;
    int outOfVideoMemory = 0;
};

LayerState& State() {
    // A function-local static is built on first use, so the default modes and desktop are in place
    // before any switch or query touches them.
    static LayerState state;
    return state;
}

class CDirect3D final : public IDirect3D9, public CRefCounted {
public:
    // The destructor is private, so reaching zero references here is the only way the object is
    // freed.
    ULONG Release() override {
        const ULONG left = DropReference();
        if (!left)
            delete this;
        return left;
    }

    // Counts only the modes in the requested format, and only on the default adapter. With the
    // defaults, X8R8G8B8 gives 24, and a format not in the list gives 0.
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        UINT count = 0;
        if (adapter == D3DADAPTER_DEFAULT) {
            for (const D3DDISPLAYMODE& mode : State().modes)
                count += mode.Format == format ? 1 : 0;
        }
        return count;
    }

    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* out) override {
        if (adapter != D3DADAPTER_DEFAULT || !out)
            return D3DERR_INVALIDCALL;
        for (const D3DDISPLAYMODE& mode : State().modes) {
            if (mode.Format != format)
                continue;
            // The index counts down over matching modes only. For R5G6B5, indices 0 to 2 are
            // 640x480 at 60, 75 and 85 Hz, and index 3 is 800x600 at 60. An index past the count
            // leaves the loop and is refused.
            if (index-- == 0) {
                *out = mode;
                return D3D_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override {
        if (adapter != D3DADAPTER_DEFAULT || !out)
            return D3DERR_INVALIDCALL;
        *out = State().desktop;
        return D3D_OK;
    }

    // Rendering goes through a single-sampled framebuffer: only "none" is offered.
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE /*type*/, D3DFORMAT /*format*/, BOOL /*windowed*/,
                                       D3DMULTISAMPLE_TYPE multisample, DWORD* quality) override {
        // The quality is written even when the requested type is refused.
        if (quality)
            *quality = 1;
        return adapter == D3DADAPTER_DEFAULT && multisample == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
        if (!device || !parameters || adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        // kAnyDevice refuses every device. kHardwareDevice refuses only requests for hardware
        // vertex processing, so a retry with software processing can still succeed.
        if (FailureSet(EFailure::kAnyDevice) ||
            ((flags & D3DCREATE_HARDWARE_VERTEXPROCESSING) && FailureSet(EFailure::kHardwareDevice))) {
            winapi::SetFailureReason("the 3D device is switched off");
            return D3DERR_NOTAVAILABLE;
        }
        // The device window takes precedence over the focus window.
        const HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
        SDL_Window* sdlWindow = AcquireSdlWindow(window);
        if (!sdlWindow) {
            winapi::SetFailureReason("the 3D device has no window to draw in");
            return D3DERR_INVALIDCALL;
        }
        auto* created = new CDevice(window, sdlWindow, flags);
        // A device whose Start fails is released instead of being handed out, and the call reports
        // the device as not available.
        if (!created->Start(parameters)) {
            created->Release();
            return D3DERR_NOTAVAILABLE;
        }
        *device = created;
        return D3D_OK;
    }

private:
    ~CDirect3D() override = default;
};

}  // namespace

bool FailureSet(EFailure failure) {
    return State().failures.test(static_cast<size_t>(failure));
}

// Each call uses up one count. After SetOutOfVideoMemory(2), the next two calls return true and
// later ones return false. A zero or negative count never triggers.
bool TakeOutOfVideoMemory() {
    if (State().outOfVideoMemory <= 0)
        return false;
    --State().outOfVideoMemory;
    return true;
}

D3DDISPLAYMODE DesktopMode() {
    return State().desktop;
}

void SetAdapterModes(const std::vector<D3DDISPLAYMODE>& modes) {
    State().modes = modes;
}

void UseDefaultAdapterModes() {
    State().modes = DefaultModes();
}

void SetDesktopMode(const D3DDISPLAYMODE& mode) {
    State().desktop = mode;
}

void SetFailure(EFailure failure, bool fail) {
    // Values at or past kCount are ignored, because bitset::set would throw out_of_range for them.
    if (failure < EFailure::kCount)
        State().failures.set(static_cast<size_t>(failure), fail);
}

void SetOutOfVideoMemory(int count) {
    State().outOfVideoMemory = count;
}

// Clears only the failure switches. The adapter modes and the desktop mode keep whatever was set.
void ClearFailures() {
    State().failures.reset();
    State().outOfVideoMemory = 0;
}

void LoseDevice(IDirect3DDevice9* device) {
    // These query helpers go through AsDevice. For a null pointer or any other implementation they
    // do nothing or return a neutral zero or empty value.
    if (CDevice* target = AsDevice(device))
        target->Lose();
}

bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>* pixels, int* width, int* height) {
    CDevice* target = AsDevice(device);
    // Short-circuits, so the device is never asked to read back into a null output.
    return target && pixels && width && height && target->ReadBackBuffer(pixels, width, height);
}

DWORD CreationFlags(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->Flags() : 0;
}

D3DPRESENT_PARAMETERS PresentParameters(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->Parameters() : D3DPRESENT_PARAMETERS{};
}

int LiveDefaultPoolResources(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->DefaultPoolResources() : 0;
}

int PresentCount(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->Presents() : 0;
}

size_t PipelineProgramCount(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->ProgramCount() : 0;
}

size_t PipelineProgramsBuilt() {
    return ProgramsBuilt();
}

bool HoldsReleasedContext() {
    return HoldsParkedContext();
}

size_t SpareTextureCount(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->SpareTextures().Count() : 0;
}

size_t SpareTextureBytes(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->SpareTextures().Bytes() : 0;
}

void DropSpareTextures(IDirect3DDevice9* device) {
    if (CDevice* target = AsDevice(device))
        target->DropSpareTextures();
}

float MaxAnisotropy(IDirect3DDevice9* device) {
    CDevice* target = AsDevice(device);
    return target ? target->MaxAnisotropy() : 0.0f;
}

CDevice* AsDevice(IDirect3DDevice9* device) {
    // Yields null for a null pointer or for any device not made by this layer.
    return dynamic_cast<CDevice*>(device);
}

}  // namespace winapi::d3d

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    // Refuses a mismatched SDK version, or any creation while the kCreateObject switch is set.
    if (sdkVersion != D3D_SDK_VERSION || winapi::d3d::FailureSet(winapi::d3d::EFailure::kCreateObject))
        return nullptr;
    return new winapi::d3d::CDirect3D;
}
