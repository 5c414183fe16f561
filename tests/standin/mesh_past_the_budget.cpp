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

INSTANTIATE_TEST_SUITE_P(Files, MeshPastTheBudget, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileMesh>& info) { return info.param.name; });

}  // namespace
