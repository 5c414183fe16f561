// The utility library's mesh: one vertex list and its triangles grouped by
// material, each group a subset, drawn through the device that made it.
#pragma once
#include <d3d9.h>
#include <d3dx9mesh.h>
#include "com/com_object.h"
#include "d3dx/mesh_import.h"

namespace standin {

class MeshObject : public ComObject<ID3DXMesh> {
public:
    // Holds a reference to the device for as long as the mesh lives.
    MeshObject(IDirect3DDevice9* device, DWORD options, ImportedMesh data);
    HRESULT DrawSubset(DWORD attribId) override;
    DWORD GetNumFaces() override;
    DWORD GetNumVertices() override;
    DWORD GetFVF() override;
    DWORD GetOptions() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;

    // What the mesh holds, for its tests.
    const ImportedMesh& Data() const { return data_; }

private:
    ~MeshObject() override;
    IDirect3DDevice9* device_;
    DWORD options_;
    ImportedMesh data_;
};

}  // namespace standin
