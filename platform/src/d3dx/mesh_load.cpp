// D3DXLoadMeshFromXA: a .x file's meshes, merged, with its materials.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>
#include <d3dx9mesh.h>
#include "d3dx/mesh_buffer.h"
#include "d3dx/mesh_import.h"
#include "d3dx/mesh_object.h"
#include "com/report.h"

namespace {

// The D3DXMATERIAL entries, then the texture names they point at, each name
// once however many entries share it.
ID3DXBuffer* MakeMaterialBuffer(const standin::BudgetVector<standin::ImportedMaterial>& materials) {
    // Keyed by the string object's address, so entries sharing one name object share one copy;
    // equal names held in separate strings are each copied.
    std::unordered_map<const std::string*, size_t> placed;  // name -> its offset after the table
    // The buffer is the table of materials.size() entries, then each name with its terminating
    // zero; two materials sharing "a.png" need the table plus 6 bytes.
    size_t table = materials.size() * sizeof(D3DXMATERIAL), names = 0;
    for (const standin::ImportedMaterial& m : materials)
        if (m.textureFile && placed.emplace(m.textureFile.get(), names).second) names += m.textureFile->size() + 1;
    auto* buffer = new standin::MeshBuffer(standin::BudgetVector<unsigned char>(table + names));
    unsigned char* base = static_cast<unsigned char*>(buffer->GetBufferPointer());
    for (const auto& name : placed) std::memcpy(base + table + name.second, name.first->c_str(), name.first->size() + 1);
    auto* entries = reinterpret_cast<D3DXMATERIAL*>(base);
    for (size_t i = 0; i < materials.size(); ++i) {
        entries[i].MatD3D = materials[i].material;
        const std::string* file = materials[i].textureFile.get();
        // Name pointers point inside the same buffer, so they stay valid for as long as the buffer
        // lives.
        entries[i].pTextureFilename = file ? reinterpret_cast<char*>(base + table + placed[file]) : nullptr;
    }
    return buffer;
}

}  // namespace

HRESULT WINAPI D3DXLoadMeshFromXA(LPCSTR fileName, DWORD options, IDirect3DDevice9* device,
                                  LPD3DXBUFFER* adjacency, LPD3DXBUFFER* materials,
                                  LPD3DXBUFFER* effectInstances, DWORD* materialCount,
                                  LPD3DXMESH* mesh) {
    // Outputs are cleared first, so a failure leaves no stale pointers; adjacency and effect
    // instances are always returned null.
    if (adjacency) *adjacency = nullptr;
    if (effectInstances) *effectInstances = nullptr;
    if (materials) *materials = nullptr;
    if (mesh) *mesh = nullptr;
    if (!fileName || !device || !mesh) {
        standin::Report("D3DXLoadMeshFromXA: no file name, device or mesh slot");
        return D3DERR_INVALIDCALL;
    }
    // Running out of memory anywhere in here fails the call, as the platform's loader does.
    ID3DXBuffer* buffer = nullptr;
    try {
        standin::ImportedMesh data;
        HRESULT result = standin::ImportXFile(fileName, &data);
        if (FAILED(result)) return result;
        // The buffer is made before the mesh, so if making the mesh throws, the catch below
        // releases it.
        if (materials) buffer = MakeMaterialBuffer(data.materials);
        // The count is taken before data is moved into the mesh.
        DWORD count = static_cast<DWORD>(data.materials.size());
        *mesh = new standin::MeshObject(device, options, std::move(data));
        // Outputs other than the mesh are written only once every object exists.
        if (materials) *materials = buffer;
        if (materialCount) *materialCount = count;
    } catch (const std::bad_alloc&) {
        if (buffer) buffer->Release();
        standin::Report("D3DXLoadMeshFromXA: %s: out of memory", fileName);
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
