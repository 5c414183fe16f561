// The Direct3D object and Direct3DCreate9.
#include "d3d9/direct3d.h"

#include <cstdio>
#include <new>
#include <SDL2/SDL.h>
#include "d3d9/device.h"
#include "gl/context.h"
#include "d3d9/testing.h"
#include "window/present.h"
#include "window/window_system.h"
#include "com/report.h"

namespace standin {

namespace {

// When set, Direct3DCreate9 returns whatever this hook gives and skips its version check.
testing::Direct3DCreateHook g_CreateHook = nullptr;

// The OpenGL buffers a back-buffer format and a depth format are drawn into.
// The 32-bit colours are left unsized, so that the driver keeps them in the
// windows' own byte order (blue first) and presenting is a plain copy.
bool ColorFormatOf(D3DFORMAT format, GLenum* color) {
    // X8R8G8B8 and R8G8B8 both map to GL_RGB. CreateDevice answers an unlisted format with
    // D3DERR_NOTAVAILABLE.
    switch (format) {
    case D3DFMT_A8R8G8B8: *color = GL_RGBA; return true;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8: *color = GL_RGB; return true;
    case D3DFMT_R5G6B5: *color = GL_RGB565; return true;
    default: return false;
    }
}

// Only depth formats without stencil are listed. Any other format, such as D3DFMT_D24S8, is
// refused.
bool DepthFormatOf(D3DFORMAT format, GLenum* depth) {
    switch (format) {
    case D3DFMT_D16: *depth = GL_DEPTH_COMPONENT16; return true;
    case D3DFMT_D24X8: *depth = GL_DEPTH_COMPONENT24; return true;
    case D3DFMT_D32: *depth = GL_DEPTH_COMPONENT32; return true;
    default: return false;
    }
}

// Keeps only the three vertex-processing bits, so that CreateDevice can demand exactly one of
// them.
DWORD VertexProcessingFlags(DWORD flags) {
    return flags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                    D3DCREATE_MIXED_VERTEXPROCESSING);
}

}  // namespace

namespace testing {
void SetDirect3DCreateHook(Direct3DCreateHook hook) { g_CreateHook = hook; }
}  // namespace testing

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    // Only the default adapter is served.
    if (!mode || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (!StartVideo()) return D3DERR_NOTAVAILABLE;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        Report("Direct3D: the display mode cannot be read: %s", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    mode->Width = static_cast<UINT>(desktop.w);
    mode->Height = static_cast<UINT>(desktop.h);
    // SDL reports 0 when it does not know the refresh rate, and 60 is used then.
    mode->RefreshRate = desktop.refresh_rate > 0 ? static_cast<UINT>(desktop.refresh_rate) : 60;
    // A 16-bit desktop gives R5G6B5; any other depth gives X8R8G8B8.
    mode->Format = SDL_BITSPERPIXEL(desktop.format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
    if (!device || !params) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    const DWORD processing = VertexProcessingFlags(behaviorFlags);
    // No processing flag, or more than one, fails.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    if (!window) return D3DERR_INVALIDCALL;
    if (!params->Windowed) {
        Report("Direct3D: only windowed devices are offered");
        return D3DERR_NOTAVAILABLE;
    }
    if (params->SwapEffect < D3DSWAPEFFECT_DISCARD || params->SwapEffect > D3DSWAPEFFECT_COPY ||
        params->BackBufferCount > 3)
        return D3DERR_INVALIDCALL;
    if (params->MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;

    // A windowed device takes what it is not told from its window and the display.
    D3DPRESENT_PARAMETERS made = *params;
    // A zero width or height is taken from the window's client area. For example, 0 x 600 on an
    // 800 x 600 window becomes 800 x 600, and a window whose size cannot be read fails the call.
    if (made.BackBufferWidth == 0 || made.BackBufferHeight == 0) {
        int w = 0, h = 0;
        if (!WindowClientSize(window, &w, &h) || w <= 0 || h <= 0) return D3DERR_INVALIDCALL;
        if (made.BackBufferWidth == 0) made.BackBufferWidth = static_cast<UINT>(w);
        if (made.BackBufferHeight == 0) made.BackBufferHeight = static_cast<UINT>(h);
    }
    if (made.BackBufferFormat == D3DFMT_UNKNOWN) made.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (made.BackBufferCount == 0) made.BackBufferCount = 1;

    FramebufferFormats formats = {0, 0};
    if (!ColorFormatOf(made.BackBufferFormat, &formats.color)) return D3DERR_NOTAVAILABLE;
    if (made.EnableAutoDepthStencil && !DepthFormatOf(made.AutoDepthStencilFormat, &formats.depth))
        return D3DERR_NOTAVAILABLE;
    // The OpenGL context must be current before Device::Create makes its framebuffer objects.
    if (!StartVideo() || !MakeGLContextCurrent()) {
        Report("Direct3D: CreateDevice failed: no OpenGL context");
        return D3DERR_NOTAVAILABLE;
    }
    Device* created = nullptr;
    HRESULT hr = Device::Create(this, window, made, formats, &created);
    if (FAILED(hr)) return hr;
    *params = made;
    *device = created;
    return D3D_OK;
}

}  // namespace standin

IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion) {
    if (standin::g_CreateHook) return standin::g_CreateHook(SDKVersion);
    // The runtime serves the headers of its own generation.
    if (SDKVersion != D3D_SDK_VERSION && SDKVersion != 32) return nullptr;
    // With nothrow, a failed allocation returns null rather than throwing.
    return new (std::nothrow) standin::Direct3D();
}
