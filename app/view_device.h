// One Direct3D 9 device per view window.
#pragma once
#include <windows.h>
#include <d3d9.h>

// A view's textures, quads and mesh copies are made on that view's device. Direct3D resources
// belong to the device that created them.
extern IDirect3D9* g_View1Direct3D;
extern IDirect3DDevice9* g_View1Device;
extern IDirect3D9* g_View2Direct3D;
extern IDirect3DDevice9* g_View2Device;

HRESULT CreateViewDevice(HWND window, DWORD width, DWORD height, IDirect3D9** direct3d,
                         IDirect3DDevice9** device);
