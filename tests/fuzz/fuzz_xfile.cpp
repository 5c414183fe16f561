// Fuzzes the .x mesh loader with whatever a mesh file may hold: the whole of
// D3DXLoadMeshFromXA, on a device that draws nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <d3dx9.h>
#include "fakes/fake_com_object.h"
#include <stdlib.h>
#include <cstdio>
#include <string>

namespace {

// The input as a file in a folder of this process's own. The working folder stays
// as it is, so that the file names libFuzzer is given keep their meaning.
std::string WriteMeshFile(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char pattern[] = "/tmp/vello_fuzz_xfile_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp") + "/mesh.x";
    }();
    std::remove(path.c_str());  // a new file each time: one rewritten in place is flushed to disk
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

class NullDevice : public fakes::FakeComObject<IDirect3DDevice9> {
public:
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9**, HANDLE*) override {
        return E_FAIL;
    }
    HRESULT CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9**, HANDLE*) override {
        return E_FAIL;
    }
    HRESULT BeginScene() override { return D3D_OK; }
    HRESULT EndScene() override { return D3D_OK; }
    HRESULT Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override { return D3D_OK; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return D3D_OK; }
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return D3D_OK; }
    HRESULT SetLight(DWORD, const D3DLIGHT9*) override { return D3D_OK; }
    HRESULT LightEnable(DWORD, BOOL) override { return D3D_OK; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return D3D_OK; }
    HRESULT SetTexture(DWORD, IDirect3DBaseTexture9*) override { return D3D_OK; }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override { return D3D_OK; }
    HRESULT SetFVF(DWORD) override { return D3D_OK; }
    HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer9*, UINT, UINT) override { return D3D_OK; }
    HRESULT Present(const RECT*, const RECT*, HWND, const void*) override { return D3D_OK; }
};

}  // namespace

// The loader's line for every file it refuses would fill the run's log: its
// standard error stream goes nowhere. The sanitizers and libFuzzer write their
// reports to the process's own standard error all the same.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (FILE* nowhere = std::fopen("/dev/null", "w")) stderr = nowhere;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = WriteMeshFile(data, size);
    NullDevice device;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, &materials, nullptr, &count,
                                  &mesh)))
        return 0;
    // Every entry and every texture name the buffer holds is read, as the game reads them.
    const D3DXMATERIAL* entries = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    volatile size_t seen = 0;
    for (DWORD i = 0; i < count; ++i) {
        seen += size_t(entries[i].MatD3D.Power != 0.0f);
        if (entries[i].pTextureFilename) seen += std::strlen(entries[i].pTextureFilename);
    }
    for (DWORD i = 0; i <= count; ++i) mesh->DrawSubset(i);
    seen += mesh->GetNumFaces() + mesh->GetNumVertices() + mesh->GetFVF();
    static_cast<void>(seen);
    materials->Release();
    mesh->Release();
    return 0;
}
