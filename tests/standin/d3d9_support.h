// Stand-in Direct3D tests: a device on its own offscreen back buffer, and what
// the tests draw with it.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>
#include <windows.h>
#include <d3d9.h>
#include "d3d9/readback.h"

namespace d3d9test {

constexpr UINT kSize = 64;

struct ColorVertex {  // 0x142: XYZ | DIFFUSE | TEX1
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};

struct NormalVertex {  // 0x012: XYZ | NORMAL
    float x, y, z;
    float nx, ny, nz;
};

// A windowed view with one back buffer and a 16-bit depth buffer, kSize square
// unless told otherwise.
inline D3DPRESENT_PARAMETERS ViewParameters(D3DFORMAT format, UINT width = kSize, UINT height = kSize) {
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    return pp;
}

// A window handle the device presents to; no window of the window system has it,
// so these devices are read back, never presented.
inline HWND OffscreenWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5eed)); }

inline D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// A triangle over the view's lower left, clockwise on the screen, facing the viewer.
inline std::vector<NormalVertex> FacingTriangle() {
    return {{-0.9f, -0.9f, 0.5f, 0, 0, -1}, {-0.9f, 0.9f, 0.5f, 0, 0, -1}, {0.9f, -0.9f, 0.5f, 0, 0, -1}};
}

// A white directional light of the given level, as the game's frame sets one.
inline D3DLIGHT9 Directional(float level, D3DVECTOR direction) {
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {level, level, level, 0.0f};
    light.Direction = direction;
    light.Range = 1000.0f;
    return light;
}

inline int Red(uint32_t p) { return (p >> 16) & 0xff; }
inline int Green(uint32_t p) { return (p >> 8) & 0xff; }
inline int Blue(uint32_t p) { return p & 0xff; }

// Red, green and blue of a pixel, each within `within` of what is expected.
inline void ExpectRgbNear(uint32_t p, int red, int green, int blue, int within, const char* name) {
    EXPECT_NEAR(Red(p), red, within) << name;
    EXPECT_NEAR(Green(p), green, within) << name;
    EXPECT_NEAR(Blue(p), blue, within) << name;
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        D3DPRESENT_PARAMETERS pp = ViewParameters(D3DFMT_A8R8G8B8);
        ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, OffscreenWindow(),
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
                  D3D_OK);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    }
    void TearDown() override {
        if (device) device->Release();
        if (direct3D) direct3D->Release();
    }

    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(standin::ReadBackBuffer(device, &pixels));
        return pixels;
    }
    uint32_t PixelAt(int x, int y) { return Pixels()[static_cast<size_t>(y) * kSize + x] & 0xffffff; }

    IDirect3DVertexBuffer9* Buffer(const void* vertices, UINT bytes, DWORD fvf) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(bytes, 0, fvf, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices, bytes);
        buffer->Unlock();
        return buffer;
    }

    // Draws triangles from vertices given in clip space (the transforms stay identity).
    template <typename Vertex>
    HRESULT Draw(const std::vector<Vertex>& vertices, DWORD fvf, D3DPRIMITIVETYPE type, UINT count) {
        IDirect3DVertexBuffer9* buffer = Buffer(vertices.data(), sizeof(Vertex) * vertices.size(), fvf);
        device->SetStreamSource(0, buffer, 0, sizeof(Vertex));
        device->SetFVF(fvf);
        HRESULT hr = device->DrawPrimitive(type, 0, count);
        buffer->Release();
        return hr;
    }

    IDirect3DTexture9* Texture(UINT width, UINT height, const std::vector<uint32_t>& rows) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &rows[y * width], width * 4);
        texture->UnlockRect(0);
        return texture;
    }

    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
};

}  // namespace d3d9test
