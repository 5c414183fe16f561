// One windowed hardware device per view window, with a 16-bit depth buffer.
#include "app/view_device.h"

// Each device keeps its own Direct3D object. Both stay set even when a later step fails, so
// teardown can release them.
IDirect3D9* g_View1Direct3D;
IDirect3DDevice9* g_View1Device;
IDirect3D9* g_View2Direct3D;
IDirect3DDevice9* g_View2Device;

// Back-buffer formats, best first.
static const D3DFORMAT kBackBufferFormats[3] = {D3DFMT_A8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5};

// Each step that fails returns E_FAIL at once. The display mode is only fetched to check the
// default adapter answers.
HRESULT CreateViewDevice(HWND window, DWORD width, DWORD height, IDirect3D9** direct3d,
                         IDirect3DDevice9** device) {
    *direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!*direct3d) {
        return E_FAIL;
    }

    D3DDISPLAYMODE displayMode;
    if (FAILED((*direct3d)->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displayMode))) {
        return E_FAIL;
    }

    D3DPRESENT_PARAMETERS present;
    ZeroMemory(&present, sizeof(present));
    present.BackBufferWidth = width;
    present.BackBufferHeight = height;
    present.BackBufferCount = 1;
    present.MultiSampleType = D3DMULTISAMPLE_NONE;
    present.MultiSampleQuality = 0;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    // With no device window set, Direct3D presents to the focus window passed to CreateDevice,
    // here the view window.
    present.hDeviceWindow = NULL;
    present.Windowed = TRUE;
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;
    present.Flags = 0;
    present.FullScreen_RefreshRateInHz = 0;
    present.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

    bool created = false;
    // Stops at the first format accepted. For example, if A8R8G8B8 is refused, R8G8B8 is tried and
    // then R5G6B5. The loop fails only when all three are refused.
    for (int i = 0; i < 3 && !created; i++) {
        present.BackBufferFormat = kBackBufferFormats[i];
        created = SUCCEEDED((*direct3d)->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                                      &present, device));
    }
    if (!created) {
        return E_FAIL;
    }

    (*device)->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    return 0;
}
