// What a .x file's objects mean to the loader: referenced materials, frames
// with whole-number or mirroring matrices, vertex colours, face materials that
// carry on, templates and unknown objects skipped, and damaged binary and
// compressed files refused with one line.
#include <algorithm>
#include <gtest/gtest.h>
#include "fakes/recording_device.h"
#include "standin/mesh_xfiles.h"

namespace {

using meshtest::Bytes;
using meshtest::Load;
using meshtest::Loaded;
using meshtest::WriteTemp;

// A device, and what the loader gave from a file on it.
class MeshFile : public ::testing::Test {
protected:
    // Writes the bytes to a temporary file under name and loads it into l, which the fixture
    // releases when the test ends. Load overwrites l's pointers without releasing them, so a
    // second load in one test must first release the mesh and materials and reset l, as the mirror
    // test does.
    void LoadFile(const char* name, const std::vector<uint8_t>& bytes) { Load(WriteTemp(name, bytes), &device, &l); }
    fakes::RecordingDevice device;
    Loaded l;
};

// Three vertices and one face of three corners, 0, 1 and 2. The final ';;' closes the face list,
// so the caller splices this into a Mesh body and adds any child objects and the closing brace.
const char kTriangle[] = "3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;;";

TEST_F(MeshFile, ReferencedAndInlineMaterialsKeepTheListsOrder) {
    // The list names Blue, then an inline green material, then Red, and its two face entries are 2
    // and 0. Materials come out in the list's order, not in the order the named materials stand in
    // the file.
    const char text[] =
        "xof 0303txt 0032\n"
        "template Material { <3D82AB4D-62DA-11cf-AB39-0020AF71E433> ColorRGBA faceColor; [...] }\n"
        "// named materials, used by reference\n"
        "Material Red { 1.0;0.0;0.0;1.0;; 2.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"tex\\\\Red Sub/R.BMP\"; } }\n"
        "Material Blue { 0.0;0.0;1.0;1.0;; 3.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
        "Mesh M { 4; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;; 2; 3;0,1,2;, 3;1,3,2;;\n"
        " MeshMaterialList { 3; 2; 2,0;; { Blue } Material { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } {Red} }\n"
        "}\n";
    LoadFile("referenced.x", Bytes(text));
    ASSERT_EQ(l.result, D3D_OK);
    ASSERT_EQ(l.materialCount, 3u);
    // Slot 0 holds Blue, known by its blue diffuse and its power of 3.0.
    EXPECT_FLOAT_EQ(l.Material(0)->MatD3D.Diffuse.b, 1.0f);
    EXPECT_FLOAT_EQ(l.Material(0)->MatD3D.Power, 3.0f);
    // Slot 1 is the inline green material, read in place between the two references.
    EXPECT_FLOAT_EQ(l.Material(1)->MatD3D.Diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(l.Material(2)->MatD3D.Diffuse.r, 1.0f);
    // Blue has no TextureFilename child, so its name stays null.
    EXPECT_EQ(l.Material(0)->pTextureFilename, nullptr);
    EXPECT_STREQ(l.Material(2)->pTextureFilename, "tex\\\\Red Sub/R.BMP");  // as the file writes it
    // Face 0 uses material 2 (Red), face 1 material 0 (Blue).
    ASSERT_EQ(l.Triangles(0), 1u);
    // No face uses the green material, yet it keeps its slot, with an empty subset.
    EXPECT_EQ(l.Triangles(1), 0u);
    ASSERT_EQ(l.Triangles(2), 1u);
    // Subset 0 holds face 1, written 1,3,2, so its second corner is vertex 3 at (1, 1, 0). The
    // test expects corners in the order the face writes them.
    EXPECT_FLOAT_EQ(l.Corner(0, 0, 1).position[0], 1.0f);
    // Subset 2 holds face 0, written 0,1,2, whose second corner is vertex 1 at (0, 1, 0).
    EXPECT_FLOAT_EQ(l.Corner(2, 0, 1).position[1], 1.0f);
}

TEST_F(MeshFile, FacesPastTheLastIndexKeepTheLastMaterial) {
    // Three faces but only two face entries, 0 and 1. The third face takes the last entry, so
    // material 1 ends up with faces 1 and 2.
    const char text[] =
        "xof 0303txt 0032\n"
        "Mesh M { 4; 0;0;0;, 0;1;0;, 1;0;0;, 1;1;0;; 3; 3;0,1,2;, 3;1,3,2;, 3;0,3,2;;\n"
        " MeshMaterialList { 2; 2; 0, 1;;\n"
        "  Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } }\n"
        "}\n";
    LoadFile("carry_on.x", Bytes(text));
    ASSERT_EQ(l.result, D3D_OK);
    EXPECT_EQ(l.Triangles(0), 1u);
    EXPECT_EQ(l.Triangles(1), 2u);
}

TEST_F(MeshFile, AMeshWithoutAListIsOnePlainGreySubset) {
    LoadFile("plain.x", Bytes(std::string("xof 0303txt 0032\nMesh M { ") + kTriangle + " }\n"));
    ASSERT_EQ(l.result, D3D_OK);
    ASSERT_EQ(l.materialCount, 1u);
    // With no MeshMaterialList the loader makes one material with diffuse 0.5, alpha 1 and no
    // texture, and every face goes to it.
    EXPECT_FLOAT_EQ(l.Material(0)->MatD3D.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(l.Material(0)->MatD3D.Diffuse.a, 1.0f);
    EXPECT_EQ(l.Material(0)->pTextureFilename, nullptr);
    EXPECT_EQ(l.Triangles(0), 1u);
}

// A mesh with nothing to draw still brings its grey subset in its place, and
// having no colours, takes them from the meshes that have.
TEST_F(MeshFile, AMeshWithoutFacesKeepsItsSubsetInFileOrder) {
    // A coloured triangle mesh: a colour for vertex 0 only, and one red material used by its one
    // face.
    const std::string coloured = std::string("Mesh { ") + kTriangle +
                                 " MeshVertexColors { 1; 0;1.0;0.0;0.0;1.0;;; }"
                                 " MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } }\n";
    // File order: the coloured mesh, a mesh with no vertices or faces, one with a single vertex
    // and no faces, then the coloured mesh again. Each mesh gives one subset, in that order.
    LoadFile("faceless.x", Bytes("xof 0303txt 0032\n" + coloured + "Mesh { 0; 0; }\nMesh { 1; 0;0;0;; 0; }\n" + coloured));
    ASSERT_EQ(l.result, D3D_OK);
    ASSERT_EQ(l.materialCount, 4u);
    // Subsets 0 and 3 come from the two coloured meshes, so each has the red material and one
    // triangle.
    for (DWORD s : {0u, 3u}) {
        EXPECT_FLOAT_EQ(l.Material(s)->MatD3D.Diffuse.r, 1.0f);
        EXPECT_EQ(l.Triangles(s), 1u);
    }
    // Subsets 1 and 2 come from the faceless meshes, so each has the plain grey material and no
    // triangles.
    for (DWORD s : {1u, 2u}) {
        EXPECT_FLOAT_EQ(l.Material(s)->MatD3D.Diffuse.r, 0.5f);
        EXPECT_EQ(l.Triangles(s), 0u);
    }
    EXPECT_EQ(l.data->parts, 0u);
    EXPECT_EQ(l.Corner(3, 0, 0).diffuse, 0xFFFFFFFFu);
}

TEST_F(MeshFile, WholeNumberMatricesAreMatrices) {
    // The matrix is written in whole numbers with no decimal point. Its last row, 10, 0, -3, is
    // the translation.
    const char text[] =
        "xof 0303txt 0032\nFrame F {\n FrameTransformMatrix {\n  1,0,0,0,0,1,0,0,0,0,1,0,10,0,-3,1;;\n }\n"
        " Mesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;; }\n}\n";
    LoadFile("integer_matrix.x", Bytes(text));
    ASSERT_EQ(l.result, D3D_OK);
    // Vertex 2 at (1, 0, 0) is moved by (10, 0, -3): x is 1 + 10 = 11 and z is 0 - 3 = -3.
    EXPECT_FLOAT_EQ(l.Corner(0, 0, 2).position[0], 11.0f);
    EXPECT_FLOAT_EQ(l.Corner(0, 0, 2).position[2], -3.0f);
}

// A mirroring frame (x scaled by -2) turns the normal (1, 0, 0) to (-1, 0, 0),
// and one written after the mesh still applies to it.
TEST_F(MeshFile, AMirrorTurnsNormalsWithItWhereverTheMatrixStands) {
    // The FrameTransformMatrix comes after the Mesh inside the frame. Every corner's normal index
    // is 0, the single normal (1, 0, 0).
    const char text[] =
        "xof 0303txt 0032\nFrame F {\n"
        " Mesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;;\n"
        "  MeshNormals { 1; 1.0;0.0;0.0;; 1; 3;0,0,0;; } }\n"
        " FrameTransformMatrix { -2.0,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n}\n";
    LoadFile("mirror.x", Bytes(text));
    ASSERT_EQ(l.result, D3D_OK);
    // Vertex 2 at (1, 0, 0), scaled by -2 in x, lands at -2.
    EXPECT_FLOAT_EQ(l.Corner(0, 0, 2).position[0], -2.0f);
    // The test expects -1, not -2: the mirror turns the normal, but the scale of 2 does not
    // stretch it.
    EXPECT_FLOAT_EQ(l.Corner(0, 0, 0).normal[0], -1.0f);
    EXPECT_FLOAT_EQ(l.Corner(0, 0, 0).normal[1], 0.0f);
    // A mirror that swaps x and y and doubles the size carries the normal (0.6, 0,
    // 0.8) to (0, 0.6, 0.8), still of length 1.
    const char swapped[] =
        "xof 0303txt 0032\nFrame F {\n"
        " FrameTransformMatrix { 0,2,0,0, 2,0,0,0, 0,0,2,0, 0,0,0,1;; }\n"
        " Mesh M { 3; 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;;\n"
        "  MeshNormals { 1; 0.6;0.0;0.8;; 1; 3;0,0,0;; } }\n}\n";
    // Load would overwrite these pointers without releasing them, so they are released here and l
    // is reset to nulls before the second load. The temporary's destructor then has nothing to
    // release.
    l.mesh->Release();
    l.materials->Release();
    l = Loaded();
    LoadFile("swap_mirror.x", Bytes(swapped));
    ASSERT_EQ(l.result, D3D_OK);
    // Vertex 2 at (1, 0, 0) picks up the first matrix row (0, 2, 0), so it lands at (0, 2, 0).
    EXPECT_FLOAT_EQ(l.Corner(0, 0, 2).position[1], 2.0f);
    EXPECT_NEAR(l.Corner(0, 0, 0).normal[0], 0.0f, 1e-6);
    EXPECT_NEAR(l.Corner(0, 0, 0).normal[1], 0.6f, 1e-6);
    EXPECT_NEAR(l.Corner(0, 0, 0).normal[2], 0.8f, 1e-6);
}

TEST_F(MeshFile, VertexColoursTakeThePlaceOfWhite) {
    // Two colour entries: vertex 0 red at alpha 0.5, and vertex 2 opaque blue. Vertex 1 has none.
    std::string text = std::string("xof 0303txt 0032\nMesh M { ") + kTriangle +
                       " MeshVertexColors { 2; 0;1.0;0.0;0.0;0.5;;, 2;0.0;0.0;1.0;1.0;;; } }\n";
    LoadFile("colours.x", Bytes(text));
    ASSERT_EQ(l.result, D3D_OK);
    // The mesh has colours but no normals or texture coordinates, so only the diffuse part is set,
    // and the vertex format is position plus colour.
    EXPECT_EQ(l.data->parts, DWORD(standin::MESH_HAS_DIFFUSE));
    EXPECT_EQ(l.mesh->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_DIFFUSE));
    // Colours pack as ARGB bytes: alpha 0.5 gives 0x80 and red 1.0 gives 0xFF, so the result is
    // 0x80FF0000.
    EXPECT_EQ(l.Corner(0, 0, 0).diffuse, 0x80FF0000u);
    EXPECT_EQ(l.Corner(0, 0, 1).diffuse, 0xFFFFFFFFu);  // left out of the list
    // Vertex 2's opaque blue gives alpha 0xFF and blue 0xFF, so the result is 0xFF0000FF.
    EXPECT_EQ(l.Corner(0, 0, 2).diffuse, 0xFF0000FFu);
}

TEST_F(MeshFile, TemplatesCommentsAndUnknownObjectsAreSkipped) {
    // The text holds a template with a GUID and an array member, a '#' comment, an unknown object
    // with a nameless nested object, a Header, a reference by name inside a frame, a '//' comment
    // after the face list, and two mesh children that must be passed over. Only the single face
    // may remain.
    std::string text = std::string(
        "xof 0303txt 0032\n"
        "template Thing {\n <3D82AB43-62DA-11cf-AB39-0020AF71E433>\n DWORD n;\n array FLOAT v[n];\n}\n"
        "# a comment\nThing bar { 2; 1.0, 2.0; { Inner { 7; } } }\nHeader { 1; 0; 1; }\n"
        "Frame F { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } { SomeMesh }\n"
        " Mesh M { ") + kTriangle + " // the one face\n  MeshFaceWraps { 0; } VertexDuplicationIndices { 3; 3; 0, 1, 2; } }\n}\n";
    LoadFile("skipped.x", Bytes(text));
    ASSERT_EQ(l.result, D3D_OK);
    EXPECT_EQ(l.mesh->GetNumFaces(), 1u);
}

// A binary string's separator may be written 32 bits wide.
TEST_F(MeshFile, ABinaryStringsWideSeparatorIsRead) {
    // The one material's texture is wide.bmp, so the file holds that name exactly once, as a
    // binary string token.
    XMesh m;
    m.name = "M";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.faces = {{0, 1, 2}};
    m.faceMaterials = {0};
    m.materials = {XMaterial{{1, 0, 0, 1}, 0, {0, 0, 0}, {0, 0, 0}, "wide.bmp"}};
    std::vector<uint8_t> bytes = meshtest::XBinaryFile({XFrame{"F", XIdentity(), {m}, {}}});
    const char name[] = "wide.bmp";
    // Right after the 8 name bytes comes the 2-byte separator token, 0x14 0x00.
    auto at = std::search(bytes.begin(), bytes.end(), name, name + 8) + 8;
    // Two zero bytes after that token make it 0x14 0x00 0x00 0x00, the same separator written as a
    // little-endian 32-bit value.
    at = bytes.insert(at + 2, {0, 0});
    LoadFile("wide.x", bytes);
    ASSERT_EQ(l.result, D3D_OK);
    EXPECT_STREQ(l.Material(0)->pTextureFilename, "wide.bmp");
}

// Damaged binary and compressed forms of a good file.
struct Damage {
    // Names the temporary file and the test case.
    const char* name;
    // Builds the damaged file afresh on each run.
    std::vector<uint8_t> (*bytes)();
    // Text that the single stderr line must contain.
    const char* says;
};

// One frame with the identity matrix, holding one triangle mesh with no materials, in the binary
// form with 32-bit floats.
std::vector<uint8_t> GoodBinary() {
    XMesh m;
    m.name = "M";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.faces = {{0, 1, 2}};
    return meshtest::XBinaryFile({XFrame{"F", XIdentity(), {m}, {}}});
}

// The first float list (the frame's matrix) claims a billion numbers.
std::vector<uint8_t> HugeList() {
    std::vector<uint8_t> b = GoodBinary();
    // Float-list token 7, then the little-endian count 16. These are the frame's 16 matrix
    // numbers, the first float list in the file.
    const uint8_t list[] = {7, 0, 16, 0, 0, 0};
    auto at = std::search(b.begin(), b.end(), list, list + 6);
    // Byte 5 is the count's top byte, so the count becomes 0x40000010, which is 1,073,741,840
    // numbers, far beyond the file's size.
    at[5] = 0x40;
    return b;
}
std::vector<uint8_t> CutBinary() {
    std::vector<uint8_t> b = GoodBinary();
    // The last 30 bytes are the final two bytes of the last position, the 26-byte face list and
    // both closing tokens, so the file ends inside the mesh.
    b.resize(b.size() - 30);
    return b;
}
std::vector<uint8_t> UnknownToken() {
    std::vector<uint8_t> b = GoodBinary();
    // Byte 16, just after the header, is the low byte of the first token (a name, 1). 0x99 is 153,
    // the value the message must report.
    b[16] = 0x99;
    return b;
}
std::vector<uint8_t> NoSignature() {
    std::vector<uint8_t> b = meshtest::XCompressed(GoodBinary());
    // Byte 24 is where the first block's "CK" signature stands: after the 16-byte header, the
    // 4-byte total size and the block's two 16-bit sizes.
    b[24] = 'X';
    return b;
}
std::vector<uint8_t> BadDeflate() {
    std::vector<uint8_t> b = meshtest::XCompressed(GoodBinary());
    // Everything from byte 26, just past the signature, becomes 0xFF, so the block's data cannot
    // inflate to the size it declares.
    for (size_t i = 26; i < b.size(); ++i) b[i] = 0xFF;
    return b;
}
// A block of 10 packed bytes that claims to inflate to 65535.
std::vector<uint8_t> Bomb() {
    std::vector<uint8_t> b = meshtest::XCompressed(GoodBinary());
    // Bytes 20 and 21 hold the block's inflated size, now 65535. Bytes 22 and 23 hold its packed
    // size, 12; the signature takes 2 of these, leaving the 10 packed bytes.
    b[20] = 0xFF;
    b[21] = 0xFF;
    b[22] = 12;
    b[23] = 0;
    return b;
}

// A bad token after an unknown object of a million floats (4,000,019 bytes from
// byte 16), and stray data after one of a million numbers over three lines: the
// places named count what was passed over.
std::vector<uint8_t> AfterALargeObject() {
    meshtest::BinaryX b;
    const char header[] = "xof 0303bin 0032";
    b.bytes.assign(header, header + 16);
    // The name takes 9 bytes (token, length, Odd), Open 2, the float list 2 + 4 + 4,000,000 and
    // Close 2. Together these make the 4,000,019 bytes, so the bad token sits at byte 16 +
    // 4,000,019 = 4,000,035.
    b.Name("Odd");
    b.Open();
    b.Floats(std::vector<float>(1000000, 0.5f));
    b.Close();
    b.Word(0x99);
    return meshtest::XCompressed(b.bytes);
}
std::vector<uint8_t> TextAfterALargeObject() {
    std::string text = "xof 0303txt 0032\nOdd {\n";
    for (int i = 0; i < 1000000; ++i) text += "0,";
    return meshtest::XCompressed(Bytes(text + "0;\n}\n12;\n"));
}

class DamagedFiles : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFiles, FailWithOneLine) {
    fakes::RecordingDevice device;
    Loaded l;
    // The file name carries the case name, and the message must name this path.
    std::string path = WriteTemp(std::string("damaged_") + GetParam().name + ".x", GetParam().bytes());
    ::testing::internal::CaptureStderr();
    Load(path, &device, &l);
    // Stderr is captured only around the load, so the newline count sees the loader's output
    // alone.
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(l.result, D3DXERR_INVALIDDATA);
    EXPECT_EQ(l.mesh, nullptr);
    // Exactly one newline: the failure is reported once, on one line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
}

// Test names come from Damage::name.
INSTANTIATE_TEST_SUITE_P(
    Binary, DamagedFiles,
    ::testing::Values(Damage{"huge_list", HugeList, "numbers runs past the end of the file"},
                      Damage{"cut", CutBinary, "the file ends"},
                      Damage{"unknown_token", UnknownToken, "byte 16: unknown token 153"},
                      Damage{"no_signature", NoSignature, "no valid \"CK\" header"},
                      Damage{"bad_deflate", BadDeflate, "does not inflate to its declared size"},
                      Damage{"bomb", Bomb, "declares more than it can hold"},
                      Damage{"after_a_large_object", AfterALargeObject, "byte 4000035: unknown token 153"},
                      Damage{"text_after_a_large_object", TextAfterALargeObject,
                             "line 5: unexpected data outside any object"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
