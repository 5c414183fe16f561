// A Direct3D texture: one level of 32-bit pixels, kept here for locking and held
// by OpenGL for drawing.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <d3d9.h>
#include <SDL2/SDL_opengl.h>
#include "com/budget.h"
#include "com/com_object.h"

namespace standin {

class Device;

// What a texture costs beside its pixels: OpenGL's texture object, the
// renderer's record of its storage and the pixels' own allocation here. The
// resident memory of 100,000 textures of 1x1 texels, less their pixels, is
// 2.3 KB each.
constexpr uint64_t kTextureObjectBytes = 2304;

class Texture final : public ComObject<IDirect3DTexture9> {
public:
    // The device has checked the arguments; the new texture holds one reference
    // to it and one of its own, for the caller. E_OUTOFMEMORY when its pixels
    // cannot be had, D3DERR_OUTOFVIDEOMEMORY when OpenGL cannot hold them.
    static HRESULT Create(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                          Texture** texture);

    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    Device* Owner() const { return device_; }
    GLuint Name() const { return name_; }

private:
    Texture(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool);
    ~Texture() override;
    HRESULT Allocate();

    Device* device_;
    UINT width_;
    UINT height_;
    D3DFORMAT format_;
    DWORD usage_;
    D3DPOOL pool_;
    struct FreePixels {
        void operator()(uint32_t* pixels) const { std::free(pixels); }
    };
    // Rows top first, 0xAARRGGBB; cleared by the system as each page is first
    // touched, so a texture filled once is written once.
    std::unique_ptr<uint32_t, FreePixels> pixels_;
    BudgetHold held_;  // the pixels, here and in OpenGL, and the texture object
    GLuint name_ = 0;
    bool locked_ = false;
    bool lockedReadOnly_ = false;
};

}  // namespace standin
