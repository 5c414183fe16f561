// The generated maze is exactly the eleven wall slabs the game collides with.
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>
#include <d3dx9.h>
#include "d3dx/mesh_object.h"
#include "fakes/recording_device.h"
#include "tools/assetgen/meshes_build.h"
#include "fakes/data_folder.h"

namespace {

// A wall's extent in x and z; every wall runs from kMazeFloorY up to kMazeWallTopY.
struct Slab {
    float x0, x1, z0, z1;
};

const Slab kWallSlabs[11] = {
    {-100, 100, 100, 110},   {0, 200, 0, 10},         {-100, 100, -90, -80}, {-100, 200, -200, -190},
    {-200, -100, -250, -240}, {-200, -100, 190, 200}, {0, 200, 190, 200},    {-100, -90, -90, 110},
    {190, 200, 0, 200},      {190, 200, -200, -100},  {-200, -190, -250, 200},
};

// True only for a point on one of the slab's six faces: inside or on the box, and exactly on at
// least one bounding plane. A point strictly inside fails.
bool OnBox(const float* p, const Slab& s) {
    bool inside = p[0] >= s.x0 && p[0] <= s.x1 && p[2] >= s.z0 && p[2] <= s.z1 && p[1] >= kMazeFloorY &&
                  p[1] <= kMazeWallTopY;
    bool surface = p[0] == s.x0 || p[0] == s.x1 || p[2] == s.z0 || p[2] == s.z1 || p[1] == kMazeFloorY ||
                   p[1] == kMazeWallTopY;
    return inside && surface;
}

TEST(GeneratedMaze, WallsAreExactlyTheElevenSlabs) {
    std::string path = DataFile("laby.x");
    fakes::RecordingDevice device;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, &materials, nullptr, &count,
                                 &mesh),
              D3D_OK);
    // The loaded mesh object is cast to reach the imported vertex and index arrays directly.
    const standin::ImportedMesh& data = dynamic_cast<standin::MeshObject*>(mesh)->Data();
    ASSERT_EQ(count, 2u);  // walls, floor
    auto* entries = static_cast<D3DXMATERIAL*>(materials->GetBufferPointer());
    EXPECT_STREQ(entries[0].pTextureFilename, kMazeWallTexture);
    EXPECT_STREQ(entries[1].pTextureFilename, kMazeFloorTexture);

    // Bit 0 of c picks x1 over x0, bit 1 the top over the floor, and bit 2 z1 over z0; c = 5 is
    // (x1, floor, z1).
    bool corner[11][8] = {};
    // subsetFirst holds each subset's first triangle, so three times it is an index position;
    // subset 0 is the walls.
    for (UINT i = 3 * data.subsetFirst[0]; i < 3 * data.subsetFirst[1]; ++i) {
        const float* p = data.vertices[data.indices[i]].position;
        bool onSome = false;
        for (int s = 0; s < 11; ++s) {
            if (!OnBox(p, kWallSlabs[s])) continue;
            onSome = true;
            for (int c = 0; c < 8; ++c)
                if (p[0] == ((c & 1) ? kWallSlabs[s].x1 : kWallSlabs[s].x0) &&
                    p[1] == ((c & 2) ? kMazeWallTopY : kMazeFloorY) &&
                    p[2] == ((c & 4) ? kWallSlabs[s].z1 : kWallSlabs[s].z0))
                    corner[s][c] = true;
        }
        // Every wall vertex must lie on the surface of at least one of the eleven slabs.
        EXPECT_TRUE(onSome) << p[0] << ", " << p[1] << ", " << p[2];
    }
    // All eight corners of every slab must appear, so no listed wall is missing or cut short.
    for (int s = 0; s < 11; ++s)
        for (int c = 0; c < 8; ++c) EXPECT_TRUE(corner[s][c]) << "slab " << s << " corner " << c;

    // The floor lies under the ships' plane and reaches past the fence circle.
    for (UINT i = 3 * data.subsetFirst[1]; i < 3 * data.subsetFirst[2]; ++i) {
        const float* p = data.vertices[data.indices[i]].position;
        EXPECT_EQ(p[1], kMazeFloorY);
        EXPECT_GT(std::abs(p[0]), 316.3f);
        EXPECT_GT(std::abs(p[2]), 316.3f);
    }
    materials->Release();
    mesh->Release();
}

}  // namespace
