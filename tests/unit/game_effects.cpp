// Engine glows and fence lightning.
#include "game_fixtures.h"
#include "app/quads.h"

namespace {

using gametest::StartPlayer;
using gametest::WorldTransforms;

class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        g_GlowRadius = std::sqrt(335.53f);
        g_GlowAngle = std::asin(-16.8f / g_GlowRadius);
        for (int i = 0; i < 5; i++) {
            textureFakes.emplace_back(new fakes::FakeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
            textures[i] = textureFakes.back().get();
        }
    }
    std::vector<D3DMATRIX> Glows(PlayerState& viewer) {
        device.calls.clear();
        IDirect3DDevice9* slot = &device;
        DrawEngineGlows(&slot, &viewer);
        return WorldTransforms(device);
    }
    const void* LastTexture() const {
        std::vector<const fakes::Call*> calls = device.All("SetTexture");
        return calls.empty() || calls.back()->pointers.empty() ? nullptr : calls.back()->pointers.back();
    }

    fakes::RecordingDevice device;
    std::vector<std::unique_ptr<fakes::FakeTexture>> textureFakes;
    IDirect3DTexture9* textures[5] = {};
    IDirect3DVertexBuffer9* quads[2] = {};
};

TEST_F(Effects, GlowsScaleWithSpeed) {
    struct { float speed, scale; } cases[] = {{0.0f, 0.0f}, {10.0f, 1.0f}, {5.0f, 0.5f}};
    for (const auto& c : cases) {
        PlayerState viewer = StartPlayer(0, 0);
        viewer.speed = c.speed;
        for (const D3DMATRIX& glow : Glows(viewer)) {
            EXPECT_FLOAT_EQ(glow._11, c.scale);
            EXPECT_FLOAT_EQ(glow._22, c.scale);
            EXPECT_FLOAT_EQ(glow._33, c.scale);
            EXPECT_EQ(glow._13, 0.0f);
        }
    }
}

TEST_F(Effects, GlowsAtRestingPlacesLeftFirst) {
    PlayerState viewer = StartPlayer(0, 0);
    viewer.speed = 10.0f;
    std::vector<D3DMATRIX> glows = Glows(viewer);
    ASSERT_EQ(glows.size(), 2u);
    EXPECT_NEAR(glows[0]._41, -7.3f, 1e-5f);
    EXPECT_NEAR(glows[0]._43, -16.8f, 1e-5f);
    EXPECT_NEAR(glows[1]._41, 7.3f, 1e-5f);
    EXPECT_EQ(glows[1]._42, -18.0f);
    // The matrix afterwards.
    EXPECT_EQ(viewer.worldMatrix._11, 1.0f);
    EXPECT_EQ(viewer.worldMatrix._22, 1.0f);
    EXPECT_EQ(viewer.worldMatrix._33, 1.0f);
    EXPECT_EQ(viewer.worldMatrix._31, 0.0f);
    EXPECT_EQ(viewer.worldMatrix._42, -18.0f);
    EXPECT_EQ(viewer.worldMatrix._41, glows[1]._41);
    EXPECT_EQ(viewer.worldMatrix._43, glows[1]._43);
}

TEST_F(Effects, NegativeSkidMirrorsTheGlows) {
    for (float skid : {0.5f, 3.0f, 12.566371f}) {
        PlayerState right = StartPlayer(0, 0);
        right.speed = 10.0f;
        right.skid = skid;
        PlayerState left = right;
        left.skid = -skid;
        std::vector<D3DMATRIX> plus = Glows(right);
        std::vector<D3DMATRIX> minus = Glows(left);
        ASSERT_EQ(plus.size(), 2u);
        ASSERT_EQ(minus.size(), 2u);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(minus[i]._41, -plus[i]._41) << skid;
            EXPECT_EQ(minus[i]._43, plus[i]._43) << skid;
        }
        if (skid <= 3.0f) { EXPECT_GT(plus[0]._41, 0.0f) << "with a positive skid the right glow comes first"; }
    }
}

TEST_F(Effects, OwnLightningCyclesThroughItsFrames) {
    PlayerState viewer = StartPlayer(10.0f, 20.0f);
    viewer.heading = 0.5f;
    viewer.fencePoint = {10.0f, 20.0f, 0.5f};
    IDirect3DDevice9* slot = &device;
    std::vector<const void*> shown;
    for (int i = 0; i < 6; i++) {
        DrawOwnFenceLightning(&slot, quads, textures, &viewer);
        shown.push_back(LastTexture());
    }
    EXPECT_EQ(shown, (std::vector<const void*>{textures[1], textures[2], textures[3], textures[4],
                                               textures[1], textures[2]}));
    EXPECT_EQ(viewer.lightningFrame, 3u);
    EXPECT_EQ(viewer.worldMatrix._41, 0.0f);
    EXPECT_EQ(viewer.worldMatrix._42, -15.0f);
    EXPECT_EQ(viewer.worldMatrix._11, 1.0f);
}

TEST_F(Effects, OtherPlayersLightningLeavesItsFrame) {
    PlayerState viewer = StartPlayer(0.0f, 50.0f);
    PlayerState other = StartPlayer(0.0f, -50.0f);
    other.lightningFrame = 3;
    other.fencePoint = {0.0f, -100.0f, 0.0f};
    IDirect3DDevice9* slot = &device;
    for (int i = 0; i < 4; i++) {
        DrawOpponentFenceLightning(&slot, quads, textures, &viewer, &other);
        EXPECT_EQ(LastTexture(), textures[3]);
    }
    EXPECT_EQ(other.lightningFrame, 3u);
    std::vector<D3DMATRIX> worlds = WorldTransforms(device);
    ASSERT_FALSE(worlds.empty());
    EXPECT_EQ(worlds.back()._43, 150.0f) << "at the crossing point, not at the other ship";
    EXPECT_EQ(viewer.lightningFrame, 1u);
}

}  // namespace
