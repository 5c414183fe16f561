// D3DXCreateTextureFromFileA: the image file decoded, then copied into a
// texture that the device makes. The texture has the image's own size and a
// single level.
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

static HRESULT CopyIntoTexture(const Image& image, IDirect3DTexture9* texture) {
    D3DLOCKED_RECT locked{};
    HRESULT result = texture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(result)) return result;
    size_t rowBytes = size_t(image.width) * 4;
    if (!locked.pBits || locked.Pitch < 0 || size_t(locked.Pitch) < rowBytes) {
        texture->UnlockRect(0);
        return D3DERR_INVALIDCALL;
    }
    uint8_t* target = static_cast<uint8_t*>(locked.pBits);
    for (int y = 0; y < image.height; y++)
        std::memcpy(target + size_t(y) * locked.Pitch, image.pixels.data() + size_t(y) * image.width, rowBytes);
    return texture->UnlockRect(0);
}

HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR srcFile,
                                          LPDIRECT3DTEXTURE9* texture) {
    if (!device || !srcFile || !texture) return Refuse(srcFile, "a null argument", D3DERR_INVALIDCALL);
    *texture = nullptr;
    std::string why;
    Image image;
    try {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(srcFile, &bytes, &why)) return Refuse(srcFile, why, D3DXERR_INVALIDDATA);
        if (!DecodeImage(bytes.data(), bytes.size(), &image, &why))
            return Refuse(srcFile, why, D3DXERR_INVALIDDATA);
    } catch (const std::bad_alloc&) {
        return Refuse(srcFile, "out of memory", E_OUTOFMEMORY);
    }

    IDirect3DTexture9* made = nullptr;
    HRESULT result;
    try {
        result = device->CreateTexture(UINT(image.width), UINT(image.height), 1, 0, D3DFMT_A8R8G8B8,
                                       D3DPOOL_MANAGED, &made, nullptr);
    } catch (const std::bad_alloc&) {
        return Refuse(srcFile, "out of memory for the texture", E_OUTOFMEMORY);
    }
    if (FAILED(result) || !made) return Refuse(srcFile, "the device cannot make the texture", FAILED(result) ? result : E_FAIL);
    result = CopyIntoTexture(image, made);
    if (FAILED(result)) {
        made->Release();
        return Refuse(srcFile, "the texture cannot be filled", result);
    }
    *texture = made;
    return D3D_OK;
}
