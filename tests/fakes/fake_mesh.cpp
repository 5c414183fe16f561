/*
 * Logs DrawSubset and Release both in the mesh's own fields and in SharedLog under its label;
 * GetDevice always refuses and gives no device.
 */
#include "fakes/fake_mesh.h"
#include "fakes/recording_device.h"

namespace fakes {

void FakeMesh::Heard(ComCall call) {
    if (call != ComCall::Release) return;
    ++releases;
    SharedLog().push_back(label + ".Release");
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
