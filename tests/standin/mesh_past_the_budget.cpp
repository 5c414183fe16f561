// Small compressed meshes that would expand past what the process can hold fail
// with E_OUTOFMEMORY and the loader's one line, and are refused as they are
// read: once the budget is spent, no more of the file is read. The budget is
// filled here to leave 64 MB, so that each file passes it after a few megabytes.
#include <gtest/gtest.h>
#include "com/budget.h"
#include "fakes/recording_device.h"
#include "standin/mesh_xfiles.h"

namespace {

const uint64_t kRoom = 64u << 20;

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

const char kTriangle[] = "Mesh{3;0;0;0;,1;0;0;,1;1;0;;1;3;0,1,2;;";
const char kMaterial[] = "Material m{1;1;1;1;;0;0;0;0;;0;0;0;;TextureFilename{\"mur.bmp\";}}\n";

struct HostileMesh {
    const char* name;
    std::string (*body)();
};

const HostileMesh kHostile[] = {
    {"EmptyMeshes", [] { return Repeat("Mesh{0 0}", 1000000); }},
    {"OneFaceOfManyCorners", [] { return "Mesh{1;0;0;0;;1;20000000;" + Repeat("0,", 20000000) + ";}"; }},
    {"ReferencesToOneMaterial",
     [] { return std::string(kMaterial) + kTriangle + "MeshMaterialList{2000000;1;0;;" + Repeat("{m}", 2000000) + "}}"; }},
};

class MeshPastTheBudget : public ::testing::TestWithParam<HostileMesh> {};

TEST_P(MeshPastTheBudget, FailsWithOutOfMemoryAndOneLine) {
    std::string path = meshtest::WriteTemp(
        std::string(GetParam().name) + ".x", meshtest::XCompressed(meshtest::Bytes("xof 0303txt 0032\n" + GetParam().body())));
    const uint64_t before = standin::BytesReserved();
    const uint64_t filler = (uint64_t(2) << 30) - before - kRoom;
    ASSERT_TRUE(standin::ReserveBytes(filler));
    fakes::RecordingDevice device;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    ::testing::internal::CaptureStderr();
    HRESULT result =
        D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, &materials, nullptr, nullptr, &mesh);
    std::string said = ::testing::internal::GetCapturedStderr();
    standin::ReleaseBytes(filler);
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(materials, nullptr);
    EXPECT_EQ(said, "D3DXLoadMeshFromXA: " + path + ": out of memory\n");
    EXPECT_EQ(standin::BytesReserved(), before);
}

// A declared count takes room as its items are read: a file that declares
// millions of vertices, normals or faces and breaks off after the first is
// refused for what it holds, never for what it declared. Each count fits the
// 48 MB of blanks after it; held at once its items would pass the room left.
struct DeclaredCount {
    const char* name;
    const char* text;
};

const DeclaredCount kDeclared[] = {
    {"Vertices", "Mesh M {\n 8000000;\n 0;0;0;,\n x"},
    {"Normals", "Mesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n MeshNormals {\n 8000000;\n 0;0;1;,\n x"},
    {"Faces", "Mesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;;\n 20000000;\n 3;0,1,2;,\n x"},
};

class DeclaredCounts : public ::testing::TestWithParam<DeclaredCount> {};

TEST_P(DeclaredCounts, TakeRoomAsTheirItemsAreRead) {
    const std::string body = std::string("xof 0303txt 0032\n") + GetParam().text + std::string(48u << 20, ' ');
    std::string path = meshtest::WriteTemp(std::string("declared_") + GetParam().name + ".x",
                                           meshtest::XCompressed(meshtest::Bytes(body)));
    const uint64_t before = standin::BytesReserved();
    const uint64_t filler = (uint64_t(2) << 30) - before - body.size() - (32u << 20);
    ASSERT_TRUE(standin::ReserveBytes(filler));
    fakes::RecordingDevice device;
    ID3DXMesh* mesh = nullptr;
    ::testing::internal::CaptureStderr();
    HRESULT result = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, nullptr, nullptr, nullptr, &mesh);
    std::string said = ::testing::internal::GetCapturedStderr();
    standin::ReleaseBytes(filler);
    EXPECT_EQ(result, D3DXERR_INVALIDDATA) << said;
    EXPECT_EQ(mesh, nullptr);
    EXPECT_NE(said.find(" number for "), std::string::npos) << said;  // what stands in place of the second
    EXPECT_EQ(standin::BytesReserved(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DeclaredCounts, ::testing::ValuesIn(kDeclared),
                         [](const ::testing::TestParamInfo<DeclaredCount>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Files, MeshPastTheBudget, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileMesh>& info) { return info.param.name; });

}  // namespace
