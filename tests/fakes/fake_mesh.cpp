#include "fakes/fake_mesh.h"
#include "fakes/recording_device.h"

namespace fakes {

HRESULT FakeMesh::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FakeMesh::AddRef() { return ++references; }

ULONG FakeMesh::Release() {
    ++releases;
    SharedLog().push_back(label + ".Release");
    return references > 0 ? --references : 0;
}

HRESULT FakeMesh::DrawSubset(DWORD attribId) {
    drawnSubsets.push_back(attribId);
    SharedLog().push_back(label + ".DrawSubset");
    return D3D_OK;
}

HRESULT FakeMesh::GetDevice(IDirect3DDevice9** device) {
    if (device) *device = nullptr;
    return D3DERR_INVALIDCALL;
}

}  // namespace fakes
