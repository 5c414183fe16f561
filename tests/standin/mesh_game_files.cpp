// The game's five generated meshes load to exactly the vertices, triangles,
// subsets and materials they always gave: sizes and a checksum of every byte,
// taken from the loader that read them before ours.
#include <cstdint>
#include <string>
#include <gtest/gtest.h>
#include <d3dx9.h>
#include "d3dx/mesh_object.h"
#include "fakes/data_folder.h"
#include "fakes/recording_device.h"

namespace {

struct GameMesh {
    const char* file;
    size_t vertices, triangles, materials;
    uint64_t geometry;   // vertex bytes, indices, subset starts, parts
    uint64_t materialSum;  // each D3DXMATERIAL's colours and its texture name
};

struct Checksum {
    uint64_t value = 14695981039346656037ull;
    void Add(const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            value ^= static_cast<const unsigned char*>(bytes)[i];
            value *= 1099511628211ull;
        }
    }
};

class GameMeshes : public ::testing::TestWithParam<GameMesh> {};

TEST_P(GameMeshes, LoadExactlyAsBefore) {
    const GameMesh& expected = GetParam();
    std::string path = DataFile(expected.file);
    fakes::RecordingDevice device;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, &materials, nullptr, &count,
                                 &mesh),
              D3D_OK);
    const standin::ImportedMesh& data = dynamic_cast<standin::MeshObject*>(mesh)->Data();

    Checksum geometry;
    geometry.Add(data.vertices.data(), data.vertices.size() * sizeof(standin::MeshVertex));
    geometry.Add(data.indices.data(), data.indices.size() * sizeof(uint32_t));
    geometry.Add(data.subsetFirst.data(), data.subsetFirst.size() * sizeof(uint32_t));
    geometry.Add(&data.parts, sizeof data.parts);
    Checksum materialSum;
    const D3DXMATERIAL* entries = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    for (DWORD i = 0; i < count; ++i) {
        materialSum.Add(&entries[i].MatD3D, sizeof entries[i].MatD3D);
        const char* name = entries[i].pTextureFilename ? entries[i].pTextureFilename : "(none)";
        materialSum.Add(name, std::char_traits<char>::length(name) + 1);
    }

    EXPECT_EQ(data.vertices.size(), expected.vertices);
    EXPECT_EQ(data.indices.size() / 3, expected.triangles);
    EXPECT_EQ(count, expected.materials);
    EXPECT_EQ(data.subsetFirst.size(), expected.materials + 1);
    EXPECT_EQ(geometry.value, expected.geometry);
    EXPECT_EQ(materialSum.value, expected.materialSum);
    materials->Release();
    mesh->Release();
}

INSTANTIATE_TEST_SUITE_P(Data, GameMeshes,
                         ::testing::Values(
                             GameMesh{"module.x", 150, 80, 3, 0x6106f6e06c25c45dull, 0x74bf1ca0b69898b3ull},
                             GameMesh{"module2.x", 150, 80, 3, 0x6106f6e06c25c45dull, 0x073f48f71685af51ull},
                             GameMesh{"laby.x", 226, 134, 2, 0x5bbea6ccf68e512aull, 0x6014e26901edf8dfull},
                             GameMesh{"missile.x", 84, 40, 2, 0x556b2b32735858e0ull, 0x79f30889b7986bf2ull},
                             GameMesh{"coeur.x", 194, 128, 1, 0x5591a7a2d7b11184ull, 0x631bf92443776c5bull}),
                         [](const ::testing::TestParamInfo<GameMesh>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
