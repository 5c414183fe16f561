// The camera pull-back and where the own ship, the maze and the other ship are drawn.
#include "game_fixtures.h"

namespace {

using gametest::StartPlayer;
using gametest::WorldTransforms;

class Scene : public ::testing::Test {
protected:
    D3DMATRIX DrawOnce(void (*draw)(IDirect3DDevice9**, PlayerState*, PlayerState*, ModelRecord*),
                       PlayerState& viewer, PlayerState& other) {
        device.calls.clear();
        IDirect3DDevice9* slot = &device;
        draw(&slot, &viewer, &other, &model);
        std::vector<D3DMATRIX> worlds = WorldTransforms(device);
        EXPECT_EQ(worlds.size(), 1u);
        return worlds.empty() ? D3DMATRIX{} : worlds[0];
    }
    static void Maze(IDirect3DDevice9** d, PlayerState* v, PlayerState*, ModelRecord* m) { DrawMaze(d, v, m); }
    static void OwnShip(IDirect3DDevice9** d, PlayerState* v, PlayerState*, ModelRecord* m) { DrawOwnShip(d, v, m); }

    fakes::RecordingDevice device;
    ModelRecord model{};
};

TEST_F(Scene, MazeAndOtherShipFromTheStart) {
    PlayerState player1 = StartPlayer(0.0f, 50.0f);
    PlayerState player2 = StartPlayer(0.0f, -50.0f);
    DrawOnce(OwnShip, player1, player1);   // leaves the height -15
    D3DMATRIX maze = DrawOnce(Maze, player1, player2);
    EXPECT_EQ(maze._41, 0.0f);
    EXPECT_EQ(maze._42, -15.0f);
    EXPECT_EQ(maze._43, 50.0f);
    EXPECT_EQ(maze._11, 1.0f);

    D3DMATRIX ahead = DrawOnce(DrawOpponentShip, player1, player2);
    EXPECT_EQ(ahead._41, 0.0f);
    EXPECT_EQ(ahead._42, -15.0f);
    EXPECT_EQ(ahead._43, 100.0f);
    D3DMATRIX behind = DrawOnce(DrawOpponentShip, player2, player1);
    EXPECT_EQ(behind._43, -100.0f);
}

TEST_F(Scene, MazePlacedByPositionAndHeading) {
    struct { float x, z, heading, tx, tz, cosine; } cases[] = {
        {10.0f, 0.0f, 0.0f, 10.0f, 0.0f, 1.0f},
        {0.0f, 50.0f, 3.1415927f, 0.0f, -50.0f, -1.0f},
    };
    for (const auto& c : cases) {
        PlayerState viewer = StartPlayer(c.x, c.z);
        viewer.heading = c.heading;
        viewer.worldMatrix._42 = -15.0f;
        D3DMATRIX maze = DrawOnce(Maze, viewer, viewer);
        EXPECT_NEAR(maze._41, c.tx, 1e-4f);
        EXPECT_NEAR(maze._43, c.tz, 1e-4f);
        EXPECT_NEAR(maze._11, c.cosine, 1e-6f);
    }
}

TEST_F(Scene, PullbackBuildsFromTheEyeMovedBack) {
    PlayerState viewer = StartPlayer(0.0f, 50.0f);
    viewer.zoom = -20.0f;
    ApplyCameraPullback(nullptr, &viewer);
    EXPECT_NEAR(viewer.viewMatrix._43, 89.997f, 1e-3f);
    EXPECT_NEAR(viewer.viewMatrix._42, 0.70147f, 1e-4f);
    EXPECT_EQ(viewer.eye.z, -70.0f);
}

TEST_F(Scene, SkidLeansOnlyTheDrawnShip) {
    PlayerState viewer = StartPlayer(0.0f, 50.0f);
    viewer.skid = 12.566371f;
    viewer.worldMatrix._11 = 0.5f;   // what an earlier drawing left
    viewer.worldMatrix._41 = 33.0f;
    D3DMATRIX drawn = DrawOnce(OwnShip, viewer, viewer);
    EXPECT_NEAR(drawn._11, -1.0f, 1e-6f) << "a half turn";
    EXPECT_EQ(drawn._41, 0.0f);
    EXPECT_EQ(drawn._42, -15.0f);
    EXPECT_EQ(viewer.worldMatrix._11, 0.5f);
    EXPECT_EQ(viewer.worldMatrix._41, 0.0f);
    EXPECT_EQ(viewer.worldMatrix._42, -15.0f);
    EXPECT_EQ(viewer.worldMatrix._43, 0.0f);
}

TEST_F(Scene, OtherShipHeightRewritten) {
    PlayerState viewer = StartPlayer(0.0f, 50.0f);
    PlayerState other = StartPlayer(0.0f, -50.0f);
    other.worldMatrix._42 = -18.0f;
    other.heading = 1.0f;
    viewer.heading = 0.25f;
    D3DMATRIX drawn = DrawOnce(DrawOpponentShip, viewer, other);
    EXPECT_EQ(drawn._42, -15.0f);
    EXPECT_FLOAT_EQ(drawn._11, std::cos(-0.75f));
    EXPECT_FLOAT_EQ(drawn._41, (float)(100.0 * std::sin(0.25)));
}

}  // namespace
