// The game's five generated meshes load to the vertices, triangles, subsets and
// materials they always gave: sizes and checksums taken from the loader that read
// them before ours. That one rounded some numbers a step off what the file wrote,
// so vertices are compared to 1/1024, and every coordinate must be, bit for bit,
// a number that the file writes.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <gtest/gtest.h>
#include <d3dx9.h>
#include "d3dx/mesh_object.h"
#include "fakes/data_folder.h"
#include "fakes/recording_device.h"
#include "standin/mesh_xfiles.h"

namespace {

struct GameMesh {
    const char* file;
    size_t vertices, triangles, materials;
    uint64_t vertexSum;  // every vertex, its floats to 1/1024
    uint64_t geometry;   // indices, subset starts, parts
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
    meshtest::Loaded l;
    meshtest::Load(path, &device, &l);
    ASSERT_EQ(l.result, D3D_OK);
    const standin::ImportedMesh& data = *l.data;
    DWORD count = l.materialCount;

    Checksum vertexSum, geometry;
    for (const standin::MeshVertex& v : data.vertices) {
        const float* floats[] = {v.position, v.normal, v.texcoord};
        const int sizes[] = {3, 3, 2};
        for (int part = 0; part < 3; ++part)
            for (int k = 0; k < sizes[part]; ++k) {
                long long steps = std::llround(double(floats[part][k]) * 1024.0);
                vertexSum.Add(&steps, sizeof steps);
            }
        vertexSum.Add(&v.diffuse, sizeof v.diffuse);
    }
    geometry.Add(data.indices.data(), data.indices.size() * sizeof(uint32_t));
    geometry.Add(data.subsetFirst.data(), data.subsetFirst.size() * sizeof(uint32_t));
    geometry.Add(&data.parts, sizeof data.parts);
    Checksum materialSum;
    const D3DXMATERIAL* entries = l.Material(0);
    for (DWORD i = 0; i < count; ++i) {
        materialSum.Add(&entries[i].MatD3D, sizeof entries[i].MatD3D);
        const char* name = entries[i].pTextureFilename ? entries[i].pTextureFilename : "(none)";
        materialSum.Add(name, std::char_traits<char>::length(name) + 1);
    }

    EXPECT_EQ(data.vertices.size(), expected.vertices);
    EXPECT_EQ(data.indices.size() / 3, expected.triangles);
    EXPECT_EQ(count, expected.materials);
    EXPECT_EQ(data.subsetFirst.size(), expected.materials + 1);
    EXPECT_EQ(vertexSum.value, expected.vertexSum);
    EXPECT_EQ(geometry.value, expected.geometry);
    EXPECT_EQ(materialSum.value, expected.materialSum);

    // Bit for bit as written: each coordinate is one of the file's numbers.
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<float> written;
    for (const char* at = text.c_str(); *at; ++at) {
        char* end = nullptr;
        if ((*at == '-' || (*at >= '0' && *at <= '9')) && (at == text.c_str() || !std::isalnum(at[-1]))) {
            written.insert(std::strtof(at, &end));
            at = end - 1;
        }
    }
    for (const standin::MeshVertex& v : data.vertices) {
        for (float p : v.position) EXPECT_EQ(written.count(p), 1u) << p;
        for (float n : v.normal) EXPECT_EQ(written.count(n), 1u) << n;
        for (float t : v.texcoord) EXPECT_EQ(written.count(t), 1u) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, GameMeshes,
                         ::testing::Values(
        GameMesh{"module.x", 150, 80, 3, 0x1720bf9db308b8fdull, 0x1bdc4826e56d528dull, 0x74bf1ca0b69898b3ull},
        GameMesh{"module2.x", 150, 80, 3, 0x1720bf9db308b8fdull, 0x1bdc4826e56d528dull, 0x073f48f71685af51ull},
        GameMesh{"laby.x", 226, 134, 2, 0x873329786f3d50c1ull, 0x7342495057a32d45ull, 0x6014e26901edf8dfull},
        GameMesh{"missile.x", 84, 40, 2, 0x842ef5821154d911ull, 0xc2c6157fca549350ull, 0x79f30889b7986bf2ull},
        GameMesh{"coeur.x", 194, 128, 1, 0xde075b1c92a043e2ull, 0x8814e41019514078ull, 0x631bf92443776c5bull}),
                         [](const ::testing::TestParamInfo<GameMesh>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
