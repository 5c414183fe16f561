// Mesh records: what LoadModel keeps of a loaded mesh, and how DrawModel draws it.
#include <unistd.h>
#include <cstdio>
#include <string>
#include <gtest/gtest.h>
#include "app/models.h"
#include "fakes/fake_mesh.h"
#include "fakes/recording_device.h"
#include "fakes/temp_folder.h"
#include "game/records.h"
#include "standin/mesh_xfiles.h"

namespace {

// A 1 x 1 24-bit bitmap.
std::vector<uint8_t> TinyBmp() {
    std::vector<uint8_t> b = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                              0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, 0x20, 0x40, 0x80, 0};
    return b;
}

// Gives every material the same power, specular and emissive values, so the loader's copy of them
// can be checked on each entry.
XMaterial Colour(float r, float g, float b, float a, const std::string& texture) {
    return XMaterial{{r, g, b, a}, 12.0f, {0.5f, 0.25f, 0.125f}, {0.0f, 0.75f, 0.0f}, texture};
}

// Four triangles, one per material; materials 1 and 3 name the same file.
std::string FourMaterials() {
    XMesh m;
    m.name = "Four";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.faces = {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}};
    m.faceMaterials = {0, 1, 2, 3};
    // Material 0 names no texture. Material 2 names a file that is never written. Materials 1 and
    // 3 share "present.bmp".
    m.materials = {Colour(1, 0, 0, 0.5f, ""), Colour(0, 1, 0, 0.25f, "present.bmp"),
                   Colour(0, 0, 1, 1, "missing.bmp"), Colour(0.5f, 0.5f, 0.5f, 0.75f, "present.bmp")};
    return XTextFile({XFrame{"Root", XIdentity(), {m}, {}}});
}

// What the teardown releases of a record, and the record's own blocks.
void Free(ModelRecord* model) {
    // The materials and textures arrays are freed with delete[] and the record with delete.
    model->mesh->Release();
    delete[] model->materials;
    delete[] model->textures;
    delete model;
}

// Runs in a folder of its own holding the mesh and one of its textures, so
// that names resolve against the working folder.
class LoadModelTest : public ::testing::Test {
protected:
    // Saves the working folder, then moves into the temporary one and writes the mesh and its one
    // present texture there, so relative names resolve.
    void SetUp() override {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        before = here;
        ASSERT_FALSE(folder.Path().empty());
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        WriteHere("present.bmp", TinyBmp());
        WriteHere("four.x", meshtest::Bytes(FourMaterials()));
    }
    // Goes back to the saved folder so that later tests see the folder they started in.
    void TearDown() override { ASSERT_EQ(chdir(before.c_str()), 0); }
    static void WriteHere(const char* name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string before;
    fakes::TempFolder folder;
    fakes::RecordingDevice device;
    // LoadModel and DrawModel take the address of a device pointer, not the device itself.
    IDirect3DDevice9* slot = &device;
};

TEST_F(LoadModelTest, AmbientBecomesTheDiffuseColourAlphaIncluded) {
    ::testing::internal::CaptureStderr();
    // Any stderr output from the load is captured and discarded to keep it out of the test log.
    ModelRecord* model = LoadModel("four.x", &slot);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->materialCount, 4u);
    ASSERT_NE(model->mesh, nullptr);
    // These match the alpha passed to Colour for each of the four materials.
    const float alphas[4] = {0.5f, 0.25f, 1.0f, 0.75f};
    for (DWORD i = 0; i < 4; ++i) {
        const D3DMATERIAL9& m = model->materials[i];
        // Exact equality: each ambient channel must equal the diffuse channel, alpha included.
        EXPECT_EQ(m.Ambient.r, m.Diffuse.r);
        EXPECT_EQ(m.Ambient.g, m.Diffuse.g);
        EXPECT_EQ(m.Ambient.b, m.Diffuse.b);
        EXPECT_EQ(m.Ambient.a, m.Diffuse.a);
        EXPECT_FLOAT_EQ(m.Diffuse.a, alphas[i]);
        EXPECT_FLOAT_EQ(m.Power, 12.0f);
        EXPECT_FLOAT_EQ(m.Specular.g, 0.25f);
        EXPECT_FLOAT_EQ(m.Emissive.g, 0.75f);
    }
    Free(model);
}

TEST_F(LoadModelTest, AMissingTextureLeavesOnlyItsSubsetUntextured) {
    ::testing::internal::CaptureStderr();
    ModelRecord* model = LoadModel("four.x", &slot);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(model, nullptr);
    // The same file named twice gives two textures of their own.
    ASSERT_EQ(device.textures.size(), 2u);
    // No texture name and an unreadable file both leave a null entry, and the other subsets still
    // get their own textures.
    EXPECT_EQ(model->textures[0], nullptr);
    EXPECT_EQ(model->textures[1], device.textures[0].get());
    EXPECT_EQ(model->textures[2], nullptr);
    EXPECT_EQ(model->textures[3], device.textures[1].get());
    Free(model);
}

TEST_F(LoadModelTest, AMeshThatCannotBeLoadedGivesNoRecord) {
    ::testing::internal::CaptureStderr();
    // Both a file that does not exist and a file that exists but is not a mesh must give null.
    EXPECT_EQ(LoadModel("absent.x", &slot), nullptr);
    EXPECT_EQ(LoadModel("present.bmp", &slot), nullptr);
    ::testing::internal::GetCapturedStderr();
    // After both failed loads the fake device's reference count is 1, so neither failure keeps an
    // extra reference to the device.
    EXPECT_EQ(device.references, 1u);
}

class DrawModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device and the mesh write into one shared log, which records how their calls
        // interleave.
        fakes::SharedLog().clear();
        for (DWORD i = 0; i < 3; ++i) {
            materials[i] = D3DMATERIAL9{};
            // Diffuse red of 0, 0.25 and 0.5 tells the three materials apart in the recorded
            // calls.
            materials[i].Diffuse.r = 0.25f * i;
        }
        textures[0] = &textureA;
        textures[1] = nullptr;
        textures[2] = &textureB;
        // Fields in order: materials, textures, material count, mesh.
        record = ModelRecord{materials, textures, 3, &mesh};
    }
    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
    fakes::FakeMesh mesh;
    fakes::FakeTexture textureA{1, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED};
    fakes::FakeTexture textureB{1, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED};
    D3DMATERIAL9 materials[3];
    LPDIRECT3DTEXTURE9 textures[3];
    ModelRecord record;
};

TEST_F(DrawModelTest, EachSubsetSetsItsMaterialAndTextureThenDraws) {
    // The count decides how many subsets are drawn; the device and the mesh are both passed by
    // slot.
    DrawModel(record.materialCount, &record, &slot, &record.mesh);
    std::vector<std::string> expected;
    // For each subset in turn the material is set, then the texture, then that subset is drawn.
    for (int i = 0; i < 3; ++i) {
        expected.push_back("Device.SetMaterial");
        expected.push_back("Device.SetTexture");
        expected.push_back("Mesh.DrawSubset");
    }
    EXPECT_EQ(fakes::SharedLog(), expected);
    EXPECT_EQ(mesh.drawnSubsets, (std::vector<DWORD>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        const fakes::Call* material = device.Find("SetMaterial", i);
        const fakes::Call* texture = device.Find("SetTexture", i);
        ASSERT_NE(material, nullptr);
        ASSERT_NE(texture, nullptr);
        // The pointer handed to the device is the record's own array entry.
        EXPECT_EQ(material->pointers[0], &materials[i]);
        EXPECT_FLOAT_EQ(material->material.Diffuse.r, 0.25f * i);
        // Textures always go to stage 0, and subset 1 binds its null texture.
        EXPECT_EQ(texture->numbers[0], 0.0);
        EXPECT_EQ(texture->pointers[0], static_cast<IDirect3DBaseTexture9*>(textures[i]));
    }
    // Render states and transforms are left for the caller to set.
    EXPECT_EQ(device.Count("SetRenderState"), 0u);
    EXPECT_EQ(device.Count("SetTransform"), 0u);
}

TEST_F(DrawModelTest, ACountOfZeroDrawsNothing) {
    // A count of zero makes no call of any kind, on the device or on the mesh.
    DrawModel(0, &record, &slot, &record.mesh);
    EXPECT_TRUE(fakes::SharedLog().empty());
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(mesh.drawnSubsets.empty());
}

}  // namespace
