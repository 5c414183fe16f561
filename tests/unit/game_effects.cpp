// Engine glows and fence lightning.
#include "game_fixtures.h"
#include "app/quads.h"

namespace {

using gametest::StartPlayer;
using gametest::WorldTransforms;

// Checks the world matrices, textures and blend states that the engine-glow and fence-lightning
// drawing send to a recording device. Placements are read back through WorldTransforms and
// textures through the SetTexture log. SetUp sets the glow constants and builds two quad buffers
// and five textures; the vectors own them, and the raw-pointer arrays are what the drawing
// functions take. Viewers come from StartPlayer, then tests set speed, skid, heading, fence point
// or lightning frame and compare against worked numbers. Both drawing paths leave their last
// placement in the player's worldMatrix, which several tests inspect.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::SetGlowConstants();
        for (int i = 0; i < 2; i++) {
            quadFakes.emplace_back(new fakes::FakeVertexBuffer(4 * sizeof(QuadVertex), 0, QUAD_VERTEX_FORMAT,
                                                               D3DPOOL_MANAGED));
            quads[i] = quadFakes.back().get();
        }
        for (int i = 0; i < 5; i++) {
            textureFakes.emplace_back(new fakes::FakeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
            textures[i] = textureFakes.back().get();
        }
    }
    // Clears the log first, so only this draw's world transforms come back, in draw order.
    std::vector<D3DMATRIX> Glows(PlayerState& viewer) {
        device.calls.clear();
        IDirect3DDevice9* slot = &device;
        DrawEngineGlows(&slot, &viewer);
        return WorldTransforms(device);
    }
    // Gives null when no SetTexture was logged or the last one carried no pointer; otherwise, the
    // texture bound last.
    const void* LastTexture() const {
        std::vector<const fakes::Call*> calls = device.All("SetTexture");
        return calls.empty() || calls.back()->pointers.empty() ? nullptr : calls.back()->pointers.back();
    }

    fakes::RecordingDevice device;
    std::vector<std::unique_ptr<fakes::FakeTexture>> textureFakes;
    std::vector<std::unique_ptr<fakes::FakeVertexBuffer>> quadFakes;
    IDirect3DTexture9* textures[5] = {};
    IDirect3DVertexBuffer9* quads[2] = {};
};

TEST_F(Effects, GlowsScaleWithSpeed) {
    // In these three cases the diagonal scale is speed divided by 10: 0 gives 0, 5 gives 0.5 and
    // 10 gives 1. A zero _13 shows no turn without skid.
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
    // With no skid, the glows sit at x -7.3 and 7.3, z -16.8, height -18, with the left one drawn
    // first.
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
    // The player's matrix ends at the second glow's place, but with an identity diagonal whatever
    // the glow's scale.
    EXPECT_EQ(viewer.worldMatrix._41, glows[1]._41);
    EXPECT_EQ(viewer.worldMatrix._43, glows[1]._43);
}

TEST_F(Effects, GlowsTurnWithTheSkidAndFallBack) {
    // Skid; the first and the second glow drawn (x, z). A skid of -t mirrors +t.
    struct {
        // Each row gives the expected x and z of both glows. Skids of -2 and -8 negate only the x
        // values of 2 and 8. Skid 0.5 already moves the first glow to the positive x side, and
        // skid 8 carries it forward to z 9.63.
        float skid;
        float firstX, firstZ, secondX, secondZ;
    } cases[] = {
        {0.0f, -7.3f, -16.8f, 7.3f, -16.8f},
        {0.5f, 9.3376f, -16.0088f, -5.1485f, -17.9124f},
        {2.0f, 14.4607f, -12.2436f, 1.6480f, -19.5765f},
        {-2.0f, -14.4607f, -12.2436f, -1.6480f, -19.5765f},
        {8.0f, 12.2383f, 9.6291f, 18.3141f, -4.9799f},
        {-8.0f, -12.2383f, 9.6291f, -18.3141f, -4.9799f},
    };
    for (const auto& c : cases) {
        PlayerState viewer = StartPlayer(0, 0);
        viewer.speed = 10.0f;
        viewer.skid = c.skid;
        std::vector<D3DMATRIX> glows = Glows(viewer);
        ASSERT_EQ(glows.size(), 2u);
        const std::string what = "glows with skid " + std::to_string(c.skid);
        // Every glow is expected at height -18, whatever the skid.
        gametest::ExpectPlacedAt(glows[0], {c.firstX, -18.0f, c.firstZ, 1.0f, 0.0f}, what + ", first");
        gametest::ExpectPlacedAt(glows[1], {c.secondX, -18.0f, c.secondZ, 1.0f, 0.0f}, what + ", second");
        for (const D3DMATRIX& glow : glows) gametest::ExpectOnlyPlaceAndTurnWritten(glow, what);
        gametest::ExpectOnlyPlaceAndTurnWritten(viewer.worldMatrix, what + ", afterwards");
    }
}

TEST_F(Effects, LightningStandsAtTheCrossingTurnedByTheCrossingHeading) {
    // Viewer and crossing point: stored place and heading; where the lightning is drawn.
    struct {
        // The two rows swap the viewer and the crossing point. Both draws in a row must land on
        // the same expected placement, at height -15.
        float x, z, heading, fenceX, fenceZ, fenceHeading;
        gametest::Placement drawn;
    } cases[] = {
        {30.0f, -40.0f, 0.5f, -10.0f, 20.0f, 2.0f, {6.3378f, -15.0f, -71.8320f, 0.07074f, -0.99749f}},
        {-10.0f, 20.0f, 2.0f, 30.0f, -40.0f, 0.5f, {71.2037f, -15.0f, 11.4031f, 0.07074f, 0.99749f}},
    };
    IDirect3DDevice9* slot = &device;
    for (const auto& c : cases) {
        PlayerState viewer = StartPlayer(c.x, c.z);
        viewer.heading = c.heading;
        viewer.fencePoint = {c.fenceX, c.fenceZ, c.fenceHeading};
        PlayerState crosser = StartPlayer(300.0f, 200.0f);   // its own place plays no part
        crosser.heading = 1.0f;
        crosser.fencePoint = viewer.fencePoint;
        // The crosser's height of -18 must not show through, since both draws are expected at -15.
        crosser.worldMatrix._42 = -18.0f;
        device.calls.clear();
        DrawOwnFenceLightning(&slot, quads, textures, &viewer);
        DrawOpponentFenceLightning(&slot, quads, textures, &viewer, &crosser);
        std::vector<D3DMATRIX> worlds = WorldTransforms(device);
        ASSERT_EQ(worlds.size(), 2u);
        const std::string what = "lightning seen at heading " + std::to_string(c.heading);
        gametest::ExpectPlacedAt(worlds[0], c.drawn, what + ", own");
        gametest::ExpectPlacedAt(worlds[1], c.drawn, what + ", other's");
        for (const D3DMATRIX& world : worlds) gametest::ExpectOnlyPlaceAndTurnWritten(world, what);
        for (const fakes::Call* stream : device.All("SetStreamSource"))
            EXPECT_EQ(stream->pointers.at(0), quads[1]) << what << ": the 100 x 100 quad";
        // Each square is drawn while blending is additive, and blending is off again afterwards.
        double blending = FALSE;
        // Tracks the latest alpha-blend setting, so each DrawPrimitive is checked against the
        // state in force at that moment.
        for (const fakes::Call& call : device.calls) {
            if (call.name == "SetRenderState" && call.numbers.at(0) == D3DRS_ALPHABLENDENABLE) blending = call.numbers.at(1);
            if (call.name == "DrawPrimitive") {
                EXPECT_EQ(blending, TRUE) << what;
            }
        }
        EXPECT_EQ(blending, FALSE) << what;
    }
}

TEST_F(Effects, OwnLightningCyclesThroughItsFrames) {
    PlayerState viewer = StartPlayer(10.0f, 20.0f);
    viewer.heading = 0.5f;
    viewer.fencePoint = {10.0f, 20.0f, 0.5f};
    IDirect3DDevice9* slot = &device;
    std::vector<const void*> shown;
    // The frames run textures 1 to 4 and wrap to 1, never using textures[0]. The stored frame
    // moves on after each draw, so after textures[2] is shown it holds 3.
    for (int i = 0; i < 6; i++) {
        DrawOwnFenceLightning(&slot, quads, textures, &viewer);
        shown.push_back(LastTexture());
    }
    EXPECT_EQ(shown, (std::vector<const void*>{textures[1], textures[2], textures[3], textures[4],
                                               textures[1], textures[2]}));
    EXPECT_EQ(viewer.lightningFrame, 3u);
    // With the fence point at the viewer's own place and heading, the lightning lands at x 0,
    // height -15, unturned.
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
        // The other player's frame is read but never advanced: all four draws show textures[3],
        // and the viewer's frame stays at its starting 1.
        DrawOpponentFenceLightning(&slot, quads, textures, &viewer, &other);
        EXPECT_EQ(LastTexture(), textures[3]);
    }
    EXPECT_EQ(other.lightningFrame, 3u);
    std::vector<D3DMATRIX> worlds = WorldTransforms(device);
    ASSERT_FALSE(worlds.empty());
    // The viewer is at z 50 facing heading 0 and the crossing is at z -100, so the drawn z is 150;
    // the other ship at z -50 would give 100.
    EXPECT_EQ(worlds.back()._43, 150.0f) << "at the crossing point, not at the other ship";
    EXPECT_EQ(viewer.lightningFrame, 1u);
}

}  // namespace
