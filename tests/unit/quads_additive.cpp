// Drawing with a quad: the additive states, the bound buffer and texture, the draw,
// and the states put back; and loading an effect texture.
#include <cstdio>
#include <gtest/gtest.h>
#include "app/quads.h"
#include "fakes/recording_device.h"
#include "game/records.h"
#include "math/vecmath.h"

namespace {

class AdditiveQuadTest : public testing::Test {
protected:
    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
    // 96 bytes is four vertices at the 24-byte stride that Begin binds.
    fakes::FakeVertexBuffer buffer{96, 0, 0x142, D3DPOOL_DEFAULT};
    fakes::FakeTexture texture{4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED};
    IDirect3DVertexBuffer9* quadSlot = &buffer;
    IDirect3DTexture9* textureSlot = &texture;
};

TEST_F(AdditiveQuadTest, BeginSetsTheStatesThenBindsQuadAndTexture) {
    // Begin takes the device, the texture and the quad buffer, each by slot.
    BeginAdditiveQuad(&slot, &textureSlot, &quadSlot);
    ASSERT_EQ(device.Names(), (std::vector<std::string>{"SetRenderState", "SetRenderState", "SetRenderState",
                                                        "SetRenderState", "SetStreamSource", "SetFVF", "SetTexture"}));
    // Lighting goes off, then blending goes on with both factors ONE, so each drawn colour is
    // added to what is already there.
    EXPECT_EQ(device.calls[0].numbers, (std::vector<double>{D3DRS_LIGHTING, FALSE}));
    EXPECT_EQ(device.calls[1].numbers, (std::vector<double>{D3DRS_ALPHABLENDENABLE, TRUE}));
    EXPECT_EQ(device.calls[2].numbers, (std::vector<double>{D3DRS_DESTBLEND, D3DBLEND_ONE}));
    EXPECT_EQ(device.calls[3].numbers, (std::vector<double>{D3DRS_SRCBLEND, D3DBLEND_ONE}));
    // Stream 0, offset 0, stride 24, bound to the fixture's buffer, with the buffer's own vertex
    // format following.
    EXPECT_EQ(device.calls[4].numbers, (std::vector<double>{0, 0, 24}));
    EXPECT_EQ(device.calls[4].pointers[0], &buffer);
    EXPECT_EQ(device.calls[5].numbers, std::vector<double>{0x142});
    // The texture is bound to stage 0.
    EXPECT_EQ(device.calls[6].numbers, std::vector<double>{0});
    EXPECT_EQ(device.calls[6].pointers[0], static_cast<IDirect3DBaseTexture9*>(&texture));
}

TEST_F(AdditiveQuadTest, DrawPlacesThePlayersWorldMatrixThenDrawsTwoTriangles) {
    PlayerState player = {};
    player.worldMatrix = IdentityMatrix();
    // A distinct x offset shows that the world transform set is the player's own matrix.
    player.worldMatrix._41 = 7.3f;
    DrawQuadAt(&slot, &player);
    ASSERT_EQ(device.Names(), (std::vector<std::string>{"SetTransform", "DrawPrimitive"}));
    EXPECT_EQ(device.calls[0].numbers[0], D3DTS_WORLD);
    EXPECT_EQ(device.calls[0].matrix._41, 7.3f);
    // A strip from vertex 0 with two triangles uses the quad's four vertices.
    EXPECT_EQ(device.calls[1].numbers, (std::vector<double>{D3DPT_TRIANGLESTRIP, 0, 2}));
}

TEST_F(AdditiveQuadTest, EndSwitchesAlphaTestAndBlendingOffAndLightingOn) {
    // End makes exactly three state calls, in the order checked below.
    EndAdditiveQuad(&slot);
    ASSERT_EQ(device.calls.size(), 3u);
    EXPECT_EQ(device.calls[0].numbers, (std::vector<double>{D3DRS_ALPHATESTENABLE, FALSE}));
    EXPECT_EQ(device.calls[1].numbers, (std::vector<double>{D3DRS_ALPHABLENDENABLE, FALSE}));
    EXPECT_EQ(device.calls[2].numbers, (std::vector<double>{D3DRS_LIGHTING, TRUE}));
}

TEST(LoadTexture, MissingFileFails) {
    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(LoadTexture(&slot, &texture, "no-such-image.bmp"), E_FAIL);
}

TEST(LoadTexture, ReadsTheImageOntoTheDevice) {
    // A 1 x 1, 24-bit bottom-up BMP holding one blue pixel.
    const unsigned char bmp[] = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        255, 0, 0, 0,
    };
    // The image is written into the working folder under this name and removed once loaded.
    const char* name = "quads_additive_test.bmp";
    FILE* file = std::fopen(name, "wb");
    ASSERT_TRUE(file);
    std::fwrite(bmp, 1, sizeof(bmp), file);
    std::fclose(file);

    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
    IDirect3DTexture9* texture = nullptr;
    // Success returns 0, and the out-pointer receives the texture the device created.
    EXPECT_EQ(LoadTexture(&slot, &texture, name), 0);
    std::remove(name);
    ASSERT_EQ(device.textures.size(), 1u);
    EXPECT_EQ(texture, device.textures[0].get());
}

}  // namespace
