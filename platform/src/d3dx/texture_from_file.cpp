// D3DXCreateTextureFromFileA: the image file decoded into a texture that the
// device makes. The texture has the image's own size and a single level.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <d3dx9tex.h>
#include "d3dx/image/decode.h"
#include "com/report.h"

static const long kMaxImageFileBytes = 256L << 20;

static HRESULT Refuse(LPCSTR fileName, const std::string& why, HRESULT result) {
    standin::Report("D3DXCreateTextureFromFile: %s: %s", fileName ? fileName : "(no name)", why.c_str());
    return result;
}

static bool ReadWholeFile(LPCSTR fileName, std::vector<uint8_t>* bytes, std::string* why) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) return Fail(why, std::strerror(errno));
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (!ok) {
        std::fclose(file);
        return Fail(why, "the file cannot be read");
    }
    if (length > kMaxImageFileBytes) {
        std::fclose(file);
        return Fail(why, "the file is too large for an image");
    }
    bytes->resize(size_t(length));
    ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    std::fclose(file);
    return ok || Fail(why, "the file cannot be read");
}

// The texture a picture is decoded into: made, and locked, once the file's
// header has given the picture's size, so the pixels are written only there.
struct TextureTarget {
    IDirect3DDevice9* device;
    IDirect3DTexture9* texture = nullptr;
    HRESULT refusal = D3D_OK;  // the device's, when it could not give the pixels
};

static uint32_t* Refused(TextureTarget* target, HRESULT result, const char* reason, std::string* why) {
    target->refusal = result;
    Fail(why, reason);
    return nullptr;
}

static uint32_t* LockNewTexture(void* context, int width, int height, std::string* why) {
    TextureTarget* target = static_cast<TextureTarget*>(context);
    HRESULT result;
    try {
        result = target->device->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                               &target->texture, nullptr);
    } catch (const std::bad_alloc&) {
        return Refused(target, E_OUTOFMEMORY, "out of memory for the texture", why);
    }
    if (FAILED(result) || !target->texture)
        return Refused(target, FAILED(result) ? result : E_FAIL, "the device cannot make the texture", why);
    D3DLOCKED_RECT locked{};
    result = target->texture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(result)) return Refused(target, result, "the texture cannot be filled", why);
    if (!locked.pBits || locked.Pitch != width * 4) {
        target->texture->UnlockRect(0);
        return Refused(target, D3DERR_INVALIDCALL, "the texture cannot be filled", why);
    }
    return static_cast<uint32_t*>(locked.pBits);
}

HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR srcFile,
                                          LPDIRECT3DTEXTURE9* texture) {
    if (!device || !srcFile || !texture) return Refuse(srcFile, "a null argument", D3DERR_INVALIDCALL);
    *texture = nullptr;
    std::string why;
    TextureTarget target{device};
    Image image;
    image.place = LockNewTexture;
    image.placeContext = &target;
    HRESULT result = D3D_OK;
    try {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(srcFile, &bytes, &why)) result = D3DXERR_INVALIDDATA;
        else if (!DecodeImage(bytes.data(), bytes.size(), &image, &why))
            result = FAILED(target.refusal) ? target.refusal : D3DXERR_INVALIDDATA;
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        result = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(result)) {
        result = target.texture->UnlockRect(0);
        if (FAILED(result)) why = "the texture cannot be filled";
    }
    if (FAILED(result)) {
        if (target.texture) target.texture->Release();
        return Refuse(srcFile, why, result);
    }
    *texture = target.texture;
    return D3D_OK;
}
