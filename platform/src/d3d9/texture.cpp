// Direct3D textures: locking hands out the pixels kept here, unlocking gives
// them to OpenGL. Row 0 is the image's top row and lies at v = 0.
#include "d3d9/texture.h"

#include <new>
#include <sys/mman.h>
#include "d3d9/device.h"
#include "gl/context.h"

namespace standin {

Texture::Texture(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool)
    : device_(device), width_(width), height_(height), format_(format), usage_(usage), pool_(pool) {
    device_->AddRef();
}

HRESULT Texture::Create(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                        Texture** texture) {
    *texture = new (std::nothrow) Texture(device, width, height, format, usage, pool);
    if (!*texture) return E_OUTOFMEMORY;
    const HRESULT result = (*texture)->Allocate();
    if (FAILED(result)) {
        (*texture)->Release();
        *texture = nullptr;
    }
    return result;
}

// A large texture's pixels are asked to lie in 2 MB pages where the system has
// them: each page costs a fault when it is first written, and 4 KB pages cost
// a texture of the largest size some 65,000 of them.
static void AdviseLargePages(void* pixels, size_t bytes) {
    const uintptr_t page = 4096, start = (reinterpret_cast<uintptr_t>(pixels) + page - 1) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(pixels) + bytes;
    if (end > start && end - start >= (size_t(2) << 20)) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

HRESULT Texture::Allocate() {
    if (!held_.Hold(2 * 4 * uint64_t(width_) * height_ + kTextureObjectBytes)) return E_OUTOFMEMORY;
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    pixels_.reset(static_cast<uint32_t*>(std::calloc(bytes, 1)));
    if (!pixels_) return E_OUTOFMEMORY;
    AdviseLargePages(pixels_.get(), bytes);
    if (!MakeGLContextCurrent()) return D3D_OK;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Sampling as the device does by default: nearest texel, coordinates wrap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLint internal = format_ == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
    // Made empty: its pixels go to OpenGL once, when they are unlocked.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0,
                 GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

Texture::~Texture() {
    device_->Forget(this);
    if (name_ && MakeGLContextCurrent()) glDeleteTextures(1, &name_);
    device_->Release();
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (level != 0 || !lockedRect || locked_) return D3DERR_INVALIDCALL;
    // Default-pool textures lock only when made dynamic.
    if (pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    LONG left = 0, top = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(width_) ||
            rect->bottom > static_cast<LONG>(height_) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        left = rect->left;
        top = rect->top;
    }
    locked_ = true;
    lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
    lockedRect->Pitch = static_cast<INT>(width_ * 4);
    lockedRect->pBits = pixels_.get() + static_cast<size_t>(top) * width_ + left;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    if (lockedReadOnly_ || !name_ || !MakeGLContextCurrent()) return D3D_OK;
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels_.get());
    return D3D_OK;
}

}  // namespace standin
