// Loading .x meshes: text, binary and compressed files give the same mesh, as
// written; meshes under frames merge; bad files fail cleanly.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include "d3dx/mesh_object.h"
#include "fakes/recording_device.h"
#include "standin/mesh_xfiles.h"

namespace {

using meshtest::Load;
using meshtest::Loaded;
using meshtest::WriteTemp;

// Builds one small plate mesh, a quad and two triangles over three materials, and writes it as
// text, binary, compressed, split into tiny or empty deflate blocks, and buried among unknown
// objects; every form must load through meshtest::Load to the same materials, subsets, shared
// vertices and FVF. Further tests merge meshes under nested frame transforms, check that the
// loaded mesh holds a device reference until released, and run a table of broken files that must
// fail with a given HRESULT, leave the caller's outputs as they were and print exactly one short
// line naming the file. The last tests keep a texture name's line break from starting a new stderr
// line and refuse a null mesh slot. Colour gives every material the same power, specular and
// emissive values, so tests vary only the diffuse colour and texture name.
XMaterial Colour(float r, float g, float b, float a, const std::string& texture = "") {
    return XMaterial{{r, g, b, a}, 8.0f, {0.25f, 0.5f, 0.75f}, {0.125f, 0.0f, 0.5f}, texture};
}

// A quad, then two triangles; the middle face uses material 0, the others
// material 1, and material 2 is used by no face.
XMesh Plate() {
    XMesh m;
    m.name = "Plate";
    // Six corners, each with its own normal and texcoord, so a corner shared by two faces agrees
    // in everything and can stay a single vertex.
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0.5f}};
    // The last two normals, (0.6, 0, -0.8), are unit length like the others.
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0.6f, 0, -0.8f}, {0.6f, 0, -0.8f}};
    m.texcoords = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.25f, 0.75f}, {0.5f, 0.125f}};
    m.faces = {{0, 1, 2, 3}, {3, 2, 4}, {4, 2, 5}};
    // The quad and the last triangle both use material 1, though the middle face lies between them
    // in the file, so subset 1 gathers faces that are not adjacent.
    m.faceMaterials = {1, 0, 1};
    m.materials = {Colour(1, 0, 0, 0.5f), Colour(0, 1, 0, 1, "plate.bmp"), Colour(0, 0, 1, 1, "unused.png")};
    return m;
}

// The plate as the only mesh of a single identity frame named Root.
std::vector<XFrame> PlateFile() { return {XFrame{"Root", XIdentity(), {Plate()}, {}}}; }

// EXPECT_FLOAT_EQ allows a difference of up to four ulps, so positions must match the file almost
// exactly.
void ExpectPosition(const standin::MeshVertex& v, const std::array<float, 3>& p) {
    EXPECT_FLOAT_EQ(v.position[0], p[0]);
    EXPECT_FLOAT_EQ(v.position[1], p[1]);
    EXPECT_FLOAT_EQ(v.position[2], p[2]);
}

// The file's face k, corners (a, b, c) of it, as one triangle of the mesh.
void ExpectTriangle(const Loaded& l, DWORD subset, UINT t, const XMesh& file, std::array<uint32_t, 3> corners) {
    // Corner(subset, t, k) is corner k of triangle t in that subset; positions use the four-ulp
    // comparison, normals and texcoords an absolute tolerance of 1e-6.
    for (int k = 0; k < 3; ++k) {
        const standin::MeshVertex& v = l.Corner(subset, t, k);
        uint32_t i = corners[k];
        ExpectPosition(v, file.positions[i]);
        EXPECT_NEAR(v.normal[0], file.normals[i][0], 1e-6);
        EXPECT_NEAR(v.normal[1], file.normals[i][1], 1e-6);
        EXPECT_NEAR(v.normal[2], file.normals[i][2], 1e-6);
        EXPECT_NEAR(v.texcoord[0], file.texcoords[i][0], 1e-6);
        EXPECT_NEAR(v.texcoord[1], file.texcoords[i][1], 1e-6);
    }
}

// One file form: a name that becomes both the test name and the temp file's stem, and a function
// that builds the file's bytes when the test runs.
struct FormatCase {
    const char* name;
    std::vector<uint8_t> (*bytes)();
};

std::vector<uint8_t> TextPlate() { return meshtest::Bytes(XTextFile(PlateFile())); }
std::vector<uint8_t> BinaryPlate() { return meshtest::XBinaryFile(PlateFile()); }
std::vector<uint8_t> DoubleBinaryPlate() { return meshtest::XBinaryFile(PlateFile(), 8); }
// Compression wraps the already built binary or text bytes, so the content inside matches the
// uncompressed cases exactly.
std::vector<uint8_t> CompressedBinaryPlate() { return meshtest::XCompressed(BinaryPlate()); }
std::vector<uint8_t> CompressedTextPlate() { return meshtest::XCompressed(TextPlate()); }
// Blocks of 7 bytes: names, numbers, strings and binary lists all run on from one block into the next.
std::vector<uint8_t> SmallBlocksBinaryPlate() { return meshtest::XCompressed(BinaryPlate(), 7); }
// The same 7-byte blocks, for the text form.
std::vector<uint8_t> SmallBlocksTextPlate() { return meshtest::XCompressed(TextPlate(), 7); }

// The compressed plate with `count` empty blocks before its first block and as
// many before its last, each of them `empty` as its deflate data: nothing at
// all, an empty stored block or an empty fixed block.
std::vector<uint8_t> WithEmptyBlocks(const std::vector<uint8_t>& empty) {
    // 100000 empty blocks in each of two places, far more than the real data holds, so the load
    // succeeds only if any number of empty blocks is passed over.
    const size_t kCount = 100000;
    // 64-byte blocks give several real blocks to insert between; the first 20 bytes, everything
    // before the first block, are copied unchanged.
    std::vector<uint8_t> packed = meshtest::XCompressed(TextPlate(), 64), out(packed.begin(), packed.begin() + 20);
    // An inserted block: two zero bytes, a little-endian 16-bit length counting the 'CK' mark plus
    // the deflate data, then the mark and the data; with no data the length is 2 and the block 6
    // bytes long.
    std::vector<uint8_t> block = {0, 0, uint8_t(empty.size() + 2), 0, 'C', 'K'};
    block.insert(block.end(), empty.begin(), empty.end());
    std::vector<size_t> starts;
    // Walks the real blocks by that same layout: each spans 4 bytes plus its length, so a block
    // with length 40 is followed by the next one 44 bytes on.
    for (size_t at = 20; at < packed.size(); at += 6 + packed[at + 2] + (packed[at + 3] << 8) - 2) starts.push_back(at);
    for (size_t i = 0; i < starts.size(); ++i) {
        // Empty blocks go before the first and the last real block; with a single real block both
        // tests hold, but it gets only one run of them.
        if (i == 0 || i + 1 == starts.size())
            for (size_t k = 0; k < kCount; ++k) out.insert(out.end(), block.begin(), block.end());
        // A real block runs up to the next start, or to the end of the data for the last one.
        size_t next = i + 1 < starts.size() ? starts[i + 1] : packed.size();
        out.insert(out.end(), packed.begin() + starts[i], packed.begin() + next);
    }
    return out;
}
std::vector<uint8_t> EmptyBlocksOfNothing() { return WithEmptyBlocks({}); }
std::vector<uint8_t> EmptyStoredBlocks() { return WithEmptyBlocks({0x00, 0x00, 0x00, 0xFF, 0xFF}); }
std::vector<uint8_t> EmptyFixedBlocks() { return WithEmptyBlocks({0x02, 0x00}); }

// The plate among objects the loader does not know: braces in their strings,
// comments and GUIDs, references and objects nested in them, in a template, at
// the top and inside the mesh; one of them larger than is held while skipping.
std::vector<uint8_t> TextAmongUnknownObjects(bool packed) {
    std::string plate = XTextFile(PlateFile());
    const std::string odd =
        "Odd strange { \"}} a brace in a string {\"; # a } in a comment\n // and { here\n"
        " <0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D> 1, 2.5; { Ref } Inner { Deeper { \"{\"; } } }\n";
    // One million "0," entries, about 2 MB of text, in a single unknown object.
    std::string large = "Large {\n";
    for (int i = 0; i < 1000000; ++i) large += "0,";
    large += "0;\n}\n";
    // Inside the mesh, just before its material list.
    plate.insert(plate.find("MeshMaterialList"), odd);
    // Offset 16 lies just after the 16 characters of a header such as "xof 0303txt 0032", so the
    // template, the odd object and the large one all sit at top level ahead of the plate.
    plate.insert(16, "\ntemplate Odd { <11111111-2222-3333-4444-555555555555> STRING s; [...] }\n" + odd + large);
    // The packed variant is compressed with the default block size.
    return packed ? meshtest::XCompressed(meshtest::Bytes(plate)) : meshtest::Bytes(plate);
}
std::vector<uint8_t> TextPlateAmongUnknownObjects() { return TextAmongUnknownObjects(false); }
std::vector<uint8_t> CompressedTextPlateAmongUnknownObjects() { return TextAmongUnknownObjects(true); }

// In the binary form: lists of both kinds, the largest of 4 MB, strings and a
// nested object before the plate.
std::vector<uint8_t> BinaryAmongUnknownObjects(bool packed) {
    meshtest::BinaryX odd;
    odd.Name("Odd");
    odd.Open();
    // One million 4-byte floats: the 4 MB list.
    odd.Floats(std::vector<float>(1000000, 0.5f));
    odd.Integers({1, 2, 3});
    // A string holding a closing brace, which must not end the object.
    odd.String("}");
    odd.Name("Inner");
    odd.Open();
    // 100000 integers inside an object nested in Odd.
    odd.Integers(std::vector<uint32_t>(100000, 7));
    odd.Close();
    odd.Close();
    std::vector<uint8_t> plate = BinaryPlate();
    // After the 16-byte header, ahead of the plate's own data.
    plate.insert(plate.begin() + 16, odd.bytes.begin(), odd.bytes.end());
    return packed ? meshtest::XCompressed(plate) : plate;
}
std::vector<uint8_t> BinaryPlateAmongUnknownObjects() { return BinaryAmongUnknownObjects(false); }
std::vector<uint8_t> CompressedBinaryPlateAmongUnknownObjects() { return BinaryAmongUnknownObjects(true); }

class EveryForm : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EveryForm, LoadsTheFacesMaterialsAndTexturesAsWritten) {
    fakes::RecordingDevice device;
    Loaded l;
    // Each form goes to its own temp file named after the case and is loaded onto a recording
    // device rather than a real one.
    Load(WriteTemp(std::string(GetParam().name) + ".x", GetParam().bytes()), &device, &l);
    ASSERT_EQ(l.result, D3D_OK);
    const XMesh file = Plate();

    // Material 2 is used by no face, yet it still counts.
    ASSERT_EQ(l.materialCount, 3u);
    // Only a lower bound: the buffer must hold at least three D3DXMATERIAL entries.
    ASSERT_EQ(l.materials->GetBufferSize() >= 3 * sizeof(D3DXMATERIAL), true);
    for (DWORD i = 0; i < 3; ++i) {
        const D3DMATERIAL9& m = l.Material(i)->MatD3D;
        EXPECT_FLOAT_EQ(m.Diffuse.r, file.materials[i].diffuse[0]);
        EXPECT_FLOAT_EQ(m.Diffuse.g, file.materials[i].diffuse[1]);
        EXPECT_FLOAT_EQ(m.Diffuse.b, file.materials[i].diffuse[2]);
        EXPECT_FLOAT_EQ(m.Diffuse.a, file.materials[i].diffuse[3]);
        EXPECT_FLOAT_EQ(m.Power, 8.0f);
        EXPECT_FLOAT_EQ(m.Specular.g, 0.5f);
        EXPECT_FLOAT_EQ(m.Emissive.b, 0.5f);
    }
    // The empty texture string Colour gives by default comes back as a null pointer, not as an
    // empty string.
    EXPECT_EQ(l.Material(0)->pTextureFilename, nullptr);
    EXPECT_STREQ(l.Material(1)->pTextureFilename, "plate.bmp");
    EXPECT_STREQ(l.Material(2)->pTextureFilename, "unused.png");

    // Subset 0: the middle triangle. Subset 1: the quad as the fan from its first
    // corner, then the last triangle. Subset 2: nothing.
    ASSERT_EQ(l.Triangles(0), 1u);
    // Subset 1 holds three triangles: the quad's two plus the last face.
    ASSERT_EQ(l.Triangles(1), 3u);
    EXPECT_EQ(l.Triangles(2), 0u);
    // Corners keep the file's order; the quad 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3.
    ExpectTriangle(l, 0, 0, file, {3, 2, 4});
    ExpectTriangle(l, 1, 0, file, {0, 1, 2});
    ExpectTriangle(l, 1, 1, file, {0, 2, 3});
    ExpectTriangle(l, 1, 2, file, {4, 2, 5});
    // Four triangles in all from the file's three faces.
    EXPECT_EQ(l.mesh->GetNumFaces(), 4u);
    EXPECT_EQ(l.mesh->GetNumVertices(), 6u);  // corners that agree in everything are shared
    // Normals and texcoords are present; no vertex colours are flagged.
    EXPECT_EQ(l.data->parts, DWORD(standin::MESH_HAS_NORMAL | standin::MESH_HAS_TEXCOORD));
    EXPECT_EQ(l.mesh->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    EXPECT_EQ(l.mesh->GetOptions(), DWORD(D3DXMESH_SYSTEMMEM));
}

// Every case builds its bytes, writes them under its name and runs the same checks; that name also
// names the test.
INSTANTIATE_TEST_SUITE_P(Forms, EveryForm,
                         ::testing::Values(FormatCase{"text", TextPlate}, FormatCase{"binary", BinaryPlate},
                                           FormatCase{"binary64", DoubleBinaryPlate},
                                           FormatCase{"bzip", CompressedBinaryPlate},
                                           FormatCase{"tzip", CompressedTextPlate},
                                           FormatCase{"bzip_small_blocks", SmallBlocksBinaryPlate},
                                           FormatCase{"tzip_small_blocks", SmallBlocksTextPlate},
                                           FormatCase{"tzip_empty_blocks_of_nothing", EmptyBlocksOfNothing},
                                           FormatCase{"tzip_empty_stored_blocks", EmptyStoredBlocks},
                                           FormatCase{"tzip_empty_fixed_blocks", EmptyFixedBlocks},
                                           FormatCase{"text_unknown_objects", TextPlateAmongUnknownObjects},
                                           FormatCase{"tzip_unknown_objects", CompressedTextPlateAmongUnknownObjects},
                                           FormatCase{"binary_unknown_objects", BinaryPlateAmongUnknownObjects},
                                           FormatCase{"bzip_unknown_objects", CompressedBinaryPlateAmongUnknownObjects}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(MeshFrames, MeshesMergeUnderTheirFrameTransformsWithTheirMaterialsInFileOrder) {
    XMesh first;
    first.name = "First";
    first.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    first.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    first.faces = {{0, 1, 2}};
    first.faceMaterials = {0};
    first.materials = {Colour(1, 0, 0, 1)};
    // Second copies First's geometry but has two materials and uses the second one, so its face
    // lands in merged subset 2 and subset 1 stays empty.
    XMesh second = first;
    second.name = "Second";
    second.materials = {Colour(0, 0, 1, 1, "blue.bmp"), Colour(0, 1, 0, 1)};
    second.faceMaterials = {1};
    // Outer: moved by (10, 0, 0). Inner: turned a quarter about Y (x -> -z,
    // z -> x) and lifted by 5, inside the outer frame.
    std::array<float, 16> moved = XIdentity(), turned = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 5, 0, 1};
    // Element 12 is the x translation of the outer frame.
    moved[12] = 10;
    XFrame inner{"Inner", turned, {second}, {}};
    // Outer holds First directly and Second through the Inner frame.
    XFrame outer{"Outer", moved, {first}, {inner}};

    fakes::RecordingDevice device;
    Loaded l;
    Load(WriteTemp("frames.x", meshtest::Bytes(XTextFile({outer}))), &device, &l);
    ASSERT_EQ(l.result, D3D_OK);
    // Materials merge in file order: First's one, then Second's two, at indices 0, 1 and 2.
    ASSERT_EQ(l.materialCount, 3u);
    EXPECT_FLOAT_EQ(l.Material(0)->MatD3D.Diffuse.r, 1.0f);
    EXPECT_STREQ(l.Material(1)->pTextureFilename, "blue.bmp");
    EXPECT_FLOAT_EQ(l.Material(2)->MatD3D.Diffuse.g, 1.0f);
    ASSERT_EQ(l.Triangles(0), 1u);
    EXPECT_EQ(l.Triangles(1), 0u);
    ASSERT_EQ(l.Triangles(2), 1u);
    // First is only moved: (0, 0, 0) goes to (10, 0, 0).
    ExpectPosition(l.Corner(0, 0, 0), {10, 0, 0});
    ExpectPosition(l.Corner(0, 0, 1), {10, 1, 0});
    ExpectPosition(l.Corner(0, 0, 2), {11, 0, 0});
    // Row vectors: v x inner x outer.
    ExpectPosition(l.Corner(2, 0, 0), {10, 5, 0});
    ExpectPosition(l.Corner(2, 0, 1), {10, 6, 0});
    // Corner (1, 0, 0): row 0 gives (0, 0, -1), plus (0, 5, 0) is (0, 5, -1), plus the outer (10,
    // 0, 0) is (10, 5, -1).
    ExpectPosition(l.Corner(2, 0, 2), {10, 5, -1});
    // The normal (0, 0, -1) turns with the inner frame to (-1, 0, 0).
    EXPECT_NEAR(l.Corner(2, 0, 0).normal[0], -1.0f, 1e-6);
    EXPECT_NEAR(l.Corner(2, 0, 0).normal[2], 0.0f, 1e-6);
}

TEST(MeshDevice, TheMeshHoldsItsDeviceUntilReleased) {
    fakes::RecordingDevice device;
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA(WriteTemp("held.x", TextPlate()).c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr,
                                 nullptr, nullptr, nullptr, &mesh),
              D3D_OK);
    // One reference is the test's own; the other is taken by the mesh.
    EXPECT_EQ(device.references, 2u);
    device.Release();  // the teardown releases the device first
    // Releasing the mesh last drops its reference, leaving none.
    EXPECT_EQ(mesh->Release(), 0u);
    EXPECT_EQ(device.references, 0u);
}

struct BadFile {
    const char* name;
    const char* text;  // none: no file at all
    // The HRESULT the load must return.
    HRESULT result;
    const char* says;  // what the one line on standard error tells, after the file's name
};

// Counts line breaks, so one complete stderr line counts as 1.
int Lines(const std::string& said) { return int(std::count(said.begin(), said.end(), '\n')); }

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, FailWithNoMeshAndNoMaterials) {
    // The file is removed first so the missing case finds none left from an earlier run, and it is
    // written only when the case has text.
    std::string path = fakes::ProcessTempFolder().File(std::string("bad_") + GetParam().name + ".x");
    std::remove(path.c_str());
    if (GetParam().text) WriteTemp(std::string("bad_") + GetParam().name + ".x", meshtest::Bytes(GetParam().text));
    fakes::RecordingDevice device;
    Loaded l;
    // A marker value: a failed load must leave materialCount as it was.
    l.materialCount = 99;
    ::testing::internal::CaptureStderr();
    Load(path, &device, &l);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(l.result, GetParam().result);
    EXPECT_EQ(l.mesh, nullptr);
    EXPECT_EQ(l.materials, nullptr);
    EXPECT_EQ(l.materialCount, 99u);
    // Only the test's own reference remains, so a failed load keeps none.
    EXPECT_EQ(device.references, 1u);
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    EXPECT_EQ(Lines(said), 1) << said;
    // The line stays within 201 bytes even for the long number and long name cases.
    EXPECT_LE(said.size(), 201u) << said;
}

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

// What the file gives in these lines is quoted cut short and escaped.
const std::string kLongNumber = "xof 0303txt 0032\nMesh M {\n 3;\n 0;0;0;, 0;1" + Repeat(".2", 550) + ";0;, 1;0;0;;\n}\n";
// The 1101-character number is quoted as its first 40 characters, "1", nineteen ".2" and one more
// ".", followed by "...".
const std::string kLongNumberSays = "line 4: \"1" + Repeat(".2", 19) + "....\" is not a number";
// A material reference of 1099 characters, one N and 366 repeats of "ame", which matches no
// material.
const std::string kLongName = "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                              " MeshMaterialList { 1; 1; 0;;\n { N" + Repeat("ame", 366) + " }\n }\n}\n";

// Each case gives a file name, its text or none, the expected HRESULT and a fragment of the single
// stderr line; only the missing file expects E_FAIL, every other case D3DXERR_INVALIDDATA.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFile{"missing", nullptr, E_FAIL, "cannot open"},
        BadFile{"empty", "", D3DXERR_INVALIDDATA, "not a .x file"},
        BadFile{"not_x", "BM this is no mesh", D3DXERR_INVALIDDATA, "not a .x file"},
        BadFile{"no_mesh", "xof 0303txt 0032\nFrame F {\n FrameTransformMatrix {\n"
                           "  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n }\n}\n",
                D3DXERR_INVALIDDATA, "holds no mesh"},
        BadFile{"cut_short", "xof 0303txt 0032\nMesh M {\n 3;\n 0.0;0.0;0.0;,\n 1.0;", D3DXERR_INVALIDDATA,
                "line 5: the file ends before a vertex"},
        BadFile{"unknown_kind", "xof 0303abc 0032\n", D3DXERR_INVALIDDATA, "unknown .x format"},
        BadFile{"float_size", "xof 0303txt 0016\n", D3DXERR_INVALIDDATA, "unknown float size"},
        // A corner one past the last vertex: refused, never read.
        BadFile{"corner_past_end", "xof 0303txt 0032\nMesh M {\n 3; 0;0;0;, 0;1;0;, 1;0;0;;\n 1; 3;0,1,3;;\n}\n",
                D3DXERR_INVALIDDATA, "line 4: face 0 names vertex 3 of 3"},
        // 84 million vertices declared in a few bytes: refused before anything is made.
        BadFile{"huge_count", "xof 0303txt 0032\nMesh M {\n 84450000;\n 0;0;0;,\n}\n", D3DXERR_INVALIDDATA,
                "line 3: 84450000 vertices cannot fit"},
        BadFile{"huge_faces", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 4294967295; 3;0,1,2;; }\n",
                D3DXERR_INVALIDDATA, "4294967295 faces cannot fit"},
        BadFile{"normal_past_end", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                   " MeshNormals { 1; 0;0;-1;; 1; 3;0,0,1;; }\n}\n",
                D3DXERR_INVALIDDATA, "line 3: normals face 0 names normal 1 of 1"},
        BadFile{"normal_faces", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                " MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }\n}\n",
                D3DXERR_INVALIDDATA, "normals face 0 has 4 corners, the face 3"},
        BadFile{"texcoord_count", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                  " MeshTextureCoords { 2; 0;0;, 1;1;; }\n}\n",
                D3DXERR_INVALIDDATA, "2 texture coordinates for 3 vertices"},
        BadFile{"colour_past_end", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                   " MeshVertexColors { 1; 7;1;1;1;1;;; }\n}\n",
                D3DXERR_INVALIDDATA, "a colour names vertex 7 of 3"},
        BadFile{"material_past_end", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                     " MeshMaterialList { 1; 1; 3;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n",
                D3DXERR_INVALIDDATA, "line 3: face 0 names material 3 of 1"},
        BadFile{"material_missing", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                    " MeshMaterialList { 1; 1; 0;;\n { Nowhere }\n }\n}\n",
                D3DXERR_INVALIDDATA, "line 4: no material named \"Nowhere\""},
        BadFile{"materials_short", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                   " MeshMaterialList { 2; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n",
                D3DXERR_INVALIDDATA, "declares 2 materials and holds 1"},
        BadFile{"two_lists", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                             " MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } }\n"
                             " MeshMaterialList { 1; 1; 0;; Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n",
                D3DXERR_INVALIDDATA, "line 4: a mesh has a second material list"},
        BadFile{"unclosed_string", "xof 0303txt 0032\nMaterial { 1;0;0;1;; 0; 0;0;0;; 0;0;0;;\n"
                                   " TextureFilename { \"a.bmp; } }\n",
                D3DXERR_INVALIDDATA, "line 3: a string has no closing quote"},
        BadFile{"long_texture_name", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                     " MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;;\n"
                                     "  TextureFilename { \""
                                     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
                                     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
                                     "012345678901234567890123456789012345678901234567890123456789\"; } } }\n}\n",
                D3DXERR_INVALIDDATA, "line 4: a texture file name of 260 characters, more than 259"},
        BadFile{"deep_frames", "xof 0303txt 0032\n"
                               "Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{"
                               "Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{"
                               "Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{"
                               "Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{Frame{"
                               "Frame{",
                D3DXERR_INVALIDDATA, "frames nest too deeply"},
        BadFile{"deep_unknown", "xof 0303txt 0032\nStuff { {{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{ }\n",
                D3DXERR_INVALIDDATA, "objects nest too deeply"},
        BadFile{"stray_number", "xof 0303txt 0032\n12;\n", D3DXERR_INVALIDDATA, "line 2: unexpected data outside any object"},
        BadFile{"bad_number", "xof 0303txt 0032\nMesh M {\n 3;\n 0;0;0;, 0;1..0;0;, 1;0;0;;\n}\n", D3DXERR_INVALIDDATA,
                "line 4: \"1..0\" is not a number"},
        BadFile{"long_number", kLongNumber.c_str(), D3DXERR_INVALIDDATA,
                kLongNumberSays.c_str()},
        BadFile{"long_name", kLongName.c_str(), D3DXERR_INVALIDDATA,
                "line 4: no material named \"Nameameameameameameameameameameameameame...\""},
        BadFile{"header_control_characters", "xof 0303\x01\n\x1bx0032", D3DXERR_INVALIDDATA,
                "unknown .x format \"\\x01\\n\\x1bx\""},
        BadFile{"short_matrix", "xof 0303txt 0032\nFrame F {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0;; }\n"
                                " Mesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; }\n}\n",
                D3DXERR_INVALIDDATA, "line 3: "},
        BadFile{"short_colour", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;\n"
                                " MeshVertexColors { 1; 0;1;1;1;; }\n}\n",
                D3DXERR_INVALIDDATA, "line 3: "},
        BadFile{"compressed_without_size", "xof 0303tzip0032\x01", D3DXERR_INVALIDDATA,
                "the compressed file has no size"},
        BadFile{"no_faces", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 2;0,1;; }\n", D3DXERR_INVALIDDATA,
                "holds no faces"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// A texture name with a line break in it: the loader gives it as the file has
// it, and the refusal of a texture by that name stays one line, which no part
// of the name can pass for the start of another.
TEST(MeshTextureNames, ANameCannotStartALine) {
    // The name holds a line break followed by text that reads like a message from the loader
    // itself.
    const std::string forged = "a\nD3DXLoadMeshFromXA: forged line.bmp";
    // A plate whose first material carries that name and is used by faces 0 and 2.
    std::string path = WriteTemp("forged_name.x", meshtest::Bytes(XTextFile({XFrame{"Root", XIdentity(), {[&] {
        XMesh m = Plate();
        m.materials = {Colour(1, 0, 0, 1, forged), Colour(0, 1, 0, 1)};
        m.faceMaterials = {0, 1, 0};
        return m;
    }()}, {}}})));
    fakes::RecordingDevice device;
    Loaded l;
    Load(path, &device, &l);
    ASSERT_EQ(l.result, D3D_OK);
    // The name comes back unchanged, line break included.
    ASSERT_EQ(std::string(l.Material(0)->pTextureFilename), forged);
    IDirect3DTexture9* texture = nullptr;
    ::testing::internal::CaptureStderr();
    // Creating a texture from that name must not succeed, and the refusal is printed to stderr.
    EXPECT_NE(D3DXCreateTextureFromFileA(&device, l.Material(0)->pTextureFilename, &texture), D3D_OK);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1) << said;
    // The line break shows in the message as a backslash and an n, so the whole refusal stays on
    // one line.
    EXPECT_NE(said.find("a\\nD3DXLoadMeshFromXA: forged line.bmp"), std::string::npos) << said;
}

TEST(MeshArguments, NoMeshSlotIsRefused) {
    fakes::RecordingDevice device;
    ::testing::internal::CaptureStderr();
    // A null mesh slot, the last argument, is refused with D3DERR_INVALIDCALL even though the file
    // itself is good.
    EXPECT_EQ(D3DXLoadMeshFromXA(WriteTemp("slot.x", TextPlate()).c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr,
                                 nullptr, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The refused call keeps no device reference.
    EXPECT_EQ(device.references, 1u);
}

}  // namespace
