#include "d3dx/mesh_object.h"

namespace standin {

MeshObject::MeshObject(IDirect3DDevice9* device, DWORD options, ImportedMesh data)
    : device_(device), options_(options), data_(std::move(data)) {
    device_->AddRef();
}

MeshObject::~MeshObject() { device_->Release(); }

// A subset that no face uses, or a number past the last, draws nothing.
HRESULT MeshObject::DrawSubset(DWORD attribId) {
    if (attribId + 1 >= data_.subsetFirst.size() || attribId + 1 == 0) return D3D_OK;
    UINT first = data_.subsetFirst[attribId];
    UINT count = data_.subsetFirst[attribId + 1] - first;
    if (count == 0) return D3D_OK;
    return DrawMeshTriangles(device_, data_.vertices.data(), static_cast<UINT>(data_.vertices.size()),
                             data_.indices.data() + 3 * static_cast<size_t>(first), count, data_.parts);
}

DWORD MeshObject::GetNumFaces() { return static_cast<DWORD>(data_.indices.size() / 3); }

DWORD MeshObject::GetNumVertices() { return static_cast<DWORD>(data_.vertices.size()); }

// Position, then normal, diffuse colour and one pair of texture coordinates
// where the file has them.
DWORD MeshObject::GetFVF() {
    DWORD fvf = 0x002;                                   // D3DFVF_XYZ
    if (data_.parts & MESH_HAS_NORMAL) fvf |= 0x010;     // D3DFVF_NORMAL
    if (data_.parts & MESH_HAS_DIFFUSE) fvf |= 0x040;    // D3DFVF_DIFFUSE
    if (data_.parts & MESH_HAS_TEXCOORD) fvf |= 0x100;   // D3DFVF_TEX1
    return fvf;
}

DWORD MeshObject::GetOptions() { return options_; }

HRESULT MeshObject::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

}  // namespace standin
