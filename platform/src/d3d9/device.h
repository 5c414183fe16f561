// A Direct3D device: its own offscreen framebuffer (colour and depth of the back
// buffer's size) in the shared OpenGL context, and its own copy of every state,
// applied to OpenGL before each clear and draw.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include <d3d9.h>
#include <SDL2/SDL_opengl.h>
#include "com/budget.h"
#include "com/com_object.h"
#include "d3d9/mesh_draw.h"

namespace standin {

class Texture;
class VertexBuffer;

// What the device's framebuffer is made of, chosen by CreateDevice.
struct FramebufferFormats {
    GLenum color;
    GLenum depth;  // 0 without a depth buffer
};

class Device final : public ComObject<IDirect3DDevice9> {
public:
    // Makes the framebuffer; D3DERR_NOTAVAILABLE when OpenGL cannot make it.
    static HRESULT Create(IDirect3D9* direct3D, HWND window, const D3DPRESENT_PARAMETERS& params,
                          const FramebufferFormats& formats, Device** device);

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle) override;
    // CreateTexture without its line on standard error, for a caller that says
    // itself what the texture was for; 'fault' is why the arguments were refused.
    HRESULT MakeTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* sharedHandle, const char** fault);
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const void* dirtyRegion) override;

    HRESULT DrawMesh(const MeshVertex* vertices, UINT vertexCount, const uint32_t* indices,
                     UINT triangleCount, DWORD parts);
    bool ReadBack(std::vector<uint32_t>* pixels);

    // A resource going away leaves the device's bindings.
    void Forget(Texture* texture);
    void Forget(VertexBuffer* buffer);

private:
    struct LightSlot {
        D3DLIGHT9 light;
        bool enabled;
    };

    Device(IDirect3D9* direct3D, HWND window, const D3DPRESENT_PARAMETERS& params);
    ~Device() override;

    bool BindFramebuffer();
    void ApplyState(bool vertexHasDiffuse);
    void ApplyTransformsAndLights();
    void ApplyMaterial(bool vertexHasDiffuse);
    void ApplyPixelStates();
    void ReadFramebuffer(std::vector<uint32_t>* pixels);

    IDirect3D9* direct3D_;
    HWND window_;
    UINT width_;
    UINT height_;
    bool hasDepth_;
    UINT presentInterval_;
    GLuint framebuffer_ = 0;
    GLuint colorBuffer_ = 0;  // a texture
    GLuint depthBuffer_ = 0;
    BudgetHold buffers_;  // the back and depth buffers' bytes

    DWORD renderStates_[256];
    D3DMATRIX world_;
    D3DMATRIX view_;
    D3DMATRIX projection_;
    D3DMATERIAL9 material_;
    std::map<DWORD, LightSlot> lights_;
    Texture* texture_ = nullptr;
    VertexBuffer* stream_ = nullptr;
    UINT streamOffset_ = 0;
    UINT streamStride_ = 0;
    DWORD fvf_ = 0;
    bool inScene_ = false;
};

// The stand-in's own device behind an interface pointer, or none.
Device* AsStandinDevice(IDirect3DDevice9* device);

}  // namespace standin
