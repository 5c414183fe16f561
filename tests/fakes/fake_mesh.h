// A mesh for unit tests that records each DrawSubset call, and in which order
// against the shared call log ("<label>.DrawSubset").
#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include "fakes/fake_com_object.h"

namespace fakes {

class FakeMesh : public FakeComObject<ID3DXMesh> {
public:
    explicit FakeMesh(std::string label = "Mesh") : label(std::move(label)) {}
    ~FakeMesh() override = default;

    std::string label;
    std::vector<DWORD> drawnSubsets;
    ULONG releases = 0;

    HRESULT DrawSubset(DWORD attribId) override;
    DWORD GetNumFaces() override { return 0; }
    DWORD GetNumVertices() override { return 0; }
    DWORD GetFVF() override { return 0; }
    DWORD GetOptions() override { return D3DXMESH_SYSTEMMEM; }
    HRESULT GetDevice(IDirect3DDevice9** device) override;

protected:
    void Heard(ComCall call) override;  // counts and logs each Release
};

}  // namespace fakes
