// Drawing a loaded mesh subset by subset on the real device: each subset draws
// only its own faces, in the winding the file gave them.
#include <gtest/gtest.h>
#include <d3dx9.h>
#include "standin/d3d9_support.h"
#include "standin/mesh_xfiles.h"

namespace {

using d3d9test::DeviceTest;

// Unlit, identity transforms: positions are clip space. Material 0: the left
// square, clockwise seen from the camera; material 1: the right square, also
// clockwise; material 2: a square in the middle written counter-clockwise, which
// the device culls; material 3: no face.
std::string SubsetFile() {
    XMesh m;
    m.name = "Squares";
    m.positions = {{-0.9f, -0.5f, 0.5f}, {-0.9f, 0.5f, 0.5f}, {-0.4f, 0.5f, 0.5f}, {-0.4f, -0.5f, 0.5f},
                   {0.4f, -0.5f, 0.5f},  {0.4f, 0.5f, 0.5f},  {0.9f, 0.5f, 0.5f},  {0.9f, -0.5f, 0.5f},
                   {-0.2f, -0.5f, 0.5f}, {-0.2f, 0.5f, 0.5f}, {0.2f, 0.5f, 0.5f},  {0.2f, -0.5f, 0.5f}};
    m.faces = {{0, 1, 2, 3}, {4, 5, 6, 7}, {11, 10, 9, 8}};
    m.faceMaterials = {0, 1, 2};
    for (int i = 0; i < 4; ++i) m.materials.push_back(XMaterial{{1, 1, 1, 1}, 0, {0, 0, 0}, {0, 0, 0}, ""});
    return XTextFile({XFrame{"Root", XIdentity(), {m}, {}}});
}

class MeshSubsets : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(D3DXLoadMeshFromXA(meshtest::WriteTemp("squares.x", meshtest::Bytes(SubsetFile())).c_str(),
                                     D3DXMESH_SYSTEMMEM, device, nullptr, nullptr, nullptr, nullptr, &mesh),
                  D3D_OK);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
    }
    void TearDown() override {
        if (mesh) mesh->Release();
        DeviceTest::TearDown();
    }
    bool Lit(int x) { return PixelAt(x, d3d9test::kSize / 2) != 0; }
    ID3DXMesh* mesh = nullptr;
};

TEST_F(MeshSubsets, EachSubsetDrawsOnlyItsOwnFaces) {
    const int left = 10, right = 54, middle = 32;
    EXPECT_EQ(mesh->DrawSubset(0), D3D_OK);
    device->EndScene();
    EXPECT_TRUE(Lit(left));
    EXPECT_FALSE(Lit(right));
    device->BeginScene();
    EXPECT_EQ(mesh->DrawSubset(1), D3D_OK);
    EXPECT_EQ(mesh->DrawSubset(2), D3D_OK);  // counter-clockwise: culled
    EXPECT_EQ(mesh->DrawSubset(3), D3D_OK);  // no face: nothing
    EXPECT_EQ(mesh->DrawSubset(9), D3D_OK);  // no such subset: nothing
    device->EndScene();
    EXPECT_TRUE(Lit(right));
    EXPECT_FALSE(Lit(middle));
}

// The last subset draws like any other, unlit without vertex colours in opaque
// white; numbers past it, up to the largest, draw nothing.
TEST_F(DeviceTest, TheLastSubsetDrawsAndNoneBeyondIt) {
    XMesh m;
    m.name = "Last";
    m.positions = {{-0.9f, -0.5f, 0.5f}, {-0.9f, 0.5f, 0.5f}, {-0.4f, 0.5f, 0.5f}, {-0.4f, -0.5f, 0.5f}};
    m.faces = {{0, 1, 2, 3}};
    m.faceMaterials = {1};
    for (int i = 0; i < 2; ++i) m.materials.push_back(XMaterial{{1, 1, 1, 1}, 0, {0, 0, 0}, {0, 0, 0}, ""});
    const std::string path = meshtest::WriteTemp("last.x", meshtest::Bytes(XTextFile({XFrame{"Root", XIdentity(), {m}, {}}})));
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, nullptr, nullptr, nullptr, &mesh),
              D3D_OK);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    const int left = 10, y = d3d9test::kSize / 2;
    struct Case {
        DWORD subset;
        bool lit;
    } cases[] = {{0, false}, {2, false}, {0xffffffff, false}, {1, true}};
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        EXPECT_EQ(mesh->DrawSubset(c.subset), D3D_OK) << c.subset;
        device->EndScene();
        EXPECT_EQ(PixelAt(left, y), c.lit ? 0xffffffu : 0u) << c.subset;
    }
    mesh->Release();
}

TEST_F(MeshSubsets, ReleasingTheDeviceFirstLeavesTheMeshSafeToRelease) {
    device->EndScene();
    device->Release();
    device = nullptr;
    EXPECT_EQ(mesh->Release(), 0u);
    mesh = nullptr;
}

}  // namespace
