// D3DXCreateTextureFromFileA: the image file decoded into a texture that the
// device makes. The texture has the image's own size and a single level. A
// texture that cannot be had is refused with one line naming its file and why.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <d3dx9tex.h>
#include "com/budget.h"
#include "com/report.h"
#include "d3d9/device.h"
#include "d3dx/image/decode.h"
#include "d3dx/texture_refusals.h"

static const long kMaxImageFileBytes = 256L << 20;

static HRESULT Refuse(LPCSTR fileName, const std::string& why, HRESULT result) {
    standin::Report("D3DXCreateTextureFromFile: %s: %s", fileName ? fileName : "(no name)", why.c_str());
    return result;
}

// The file's bytes, and its stamp once it is open; an unchanged file refused
// before is refused again for its reason, unread.
static bool ReadWholeFile(LPCSTR fileName, standin::BudgetVector<uint8_t>* bytes, standin::FileStamp* stamp,
                          std::string* why) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName, "rb"), std::fclose);
    if (!file) return Fail(why, std::strerror(errno));
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return Fail(why, "the file cannot be read");
    *stamp = standin::FileStamp{fileName, uint64_t(status.st_size), status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    if (standin::RefusedBefore(*stamp, why)) return false;
    if (status.st_size > kMaxImageFileBytes) return Fail(why, "the file is too large for an image");
    bytes->resize(size_t(status.st_size));
    return std::fread(bytes->data(), 1, bytes->size(), file.get()) == bytes->size() ||
           Fail(why, "the file cannot be read");
}

// The texture a picture is decoded into: made, and locked, once the file's
// header has given the picture's size, so the pixels are written only there.
struct TextureTarget {
    IDirect3DDevice9* device;
    IDirect3DTexture9* texture = nullptr;
    HRESULT refusal = D3D_OK;  // the device's, when it could not give the pixels
};

static uint32_t* Refused(TextureTarget* target, HRESULT result, const std::string& reason, std::string* why) {
    target->refusal = result;
    *why = reason;
    return nullptr;
}

static std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The stand-in's own device says why it refuses to the caller alone, so that
// the one line on the refusal names the file.
static HRESULT MakeTexture(IDirect3DDevice9* device, int width, int height, IDirect3DTexture9** texture,
                           std::string* why) {
    const std::string size = Size(width, height);
    const char* fault = nullptr;
    HRESULT result;
    try {
        if (standin::Device* ours = standin::AsStandinDevice(device))
            result = ours->MakeTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture,
                                       nullptr, &fault);
        else
            result = device->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           texture, nullptr);
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    }
    if (result == E_OUTOFMEMORY) *why = "out of memory for a " + size + " texture";
    else if (result == D3DERR_OUTOFVIDEOMEMORY) *why = "out of video memory for a " + size + " texture";
    else if (fault) *why = "the device refuses a " + size + " texture: " + fault;
    else if (FAILED(result) || !*texture) *why = "the device cannot make a " + size + " texture";
    return FAILED(result) ? result : *texture ? D3D_OK : E_FAIL;
}

static uint32_t* LockNewTexture(void* context, int width, int height, std::string* why) {
    TextureTarget* target = static_cast<TextureTarget*>(context);
    std::string reason;
    HRESULT result = MakeTexture(target->device, width, height, &target->texture, &reason);
    if (FAILED(result)) return Refused(target, result, reason, why);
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
    standin::FileStamp stamp;
    bool undecodable = false;
    HRESULT result = D3D_OK;
    try {
        standin::BudgetVector<uint8_t> bytes;
        if (!ReadWholeFile(srcFile, &bytes, &stamp, &why)) {
            result = D3DXERR_INVALIDDATA;
        } else if (!DecodeImage(bytes.data(), bytes.size(), &image, &why)) {
            undecodable = SUCCEEDED(target.refusal);
            result = undecodable ? D3DXERR_INVALIDDATA : target.refusal;
        }
    } catch (const std::bad_alloc&) {
        // What reading or decoding the file needed passed the budget.
        why = image.width > 0 ? "out of memory to decode a " + Size(image.width, image.height) + " picture"
                              : "out of memory to read the file";
        result = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(result)) {
        result = target.texture->UnlockRect(0);
        if (FAILED(result)) why = "the texture cannot be filled";
    }
    if (FAILED(result)) {
        if (target.texture) target.texture->Release();
        if (undecodable) standin::RememberRefusal(stamp, why);
        return Refuse(srcFile, why, result);
    }
    *texture = target.texture;
    return D3D_OK;
}
