// The Direct3D object: the display's mode and the making of devices.
#pragma once
#include <d3d9.h>
#include "com/com_object.h"

namespace standin {

class Direct3D final : public ComObject<IDirect3D9> {
public:
    Direct3D() = default;

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override;

private:
    ~Direct3D() override = default;
};

}  // namespace standin
