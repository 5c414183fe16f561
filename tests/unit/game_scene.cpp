// The camera pull-back and where the own ship, the maze and the other ship are drawn.
#include "game_fixtures.h"

namespace {

using gametest::StartPlayer;
using gametest::WorldTransforms;

// DrawOnce runs one draw function on a freshly cleared recording and returns the single world
// matrix it set. If none was set, the expectation fails and a zero matrix is returned.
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
    // These adapters give the two one-player draw functions the shared signature; the third
    // argument is ignored.
    static void Maze(IDirect3DDevice9** d, PlayerState* v, PlayerState*, ModelRecord* m) { DrawMaze(d, v, m); }
    static void OwnShip(IDirect3DDevice9** d, PlayerState* v, PlayerState*, ModelRecord* m) { DrawOwnShip(d, v, m); }

    fakes::RecordingDevice device;
    ModelRecord model{};
};

TEST_F(Scene, MazeAndOtherShipFromTheStart) {
    PlayerState player1 = StartPlayer(0.0f, 50.0f);
    PlayerState player2 = StartPlayer(0.0f, -50.0f);
    // Drawing the own ship first leaves -15 as the height at which the maze and the other ship are
    // drawn.
    DrawOnce(OwnShip, player1, player1);   // leaves the height -15
    // The viewer is at stored (0, 50) with heading 0, so the maze sits at z 50. The other ship at
    // (0, -50) is drawn 100 ahead, or 100 behind with the roles swapped.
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

// The maze is placed at the viewer's stored place turned by its heading: (30, -40) at 0.5 gives x
// = 30 cos 0.5 - 40 sin 0.5 = 7.1505 and z = -40 cos 0.5 - 30 sin 0.5 = -49.4861. The last two
// values are cos and sin of the heading.
TEST_F(Scene, MazeTurnsWithTheViewersHeading) {
    // Stored position and heading of the viewer; where the maze is drawn.
    struct {
        float x, z, heading;
        gametest::Placement maze;
    } cases[] = {
        {10.0f, 0.0f, 0.0f, {10.0f, -15.0f, 0.0f, 1.0f, 0.0f}},
        {0.0f, 50.0f, 3.1415927f, {0.0f, -15.0f, -50.0f, -1.0f, 0.0f}},
        {30.0f, -40.0f, 0.5f, {7.1505f, -15.0f, -49.4861f, 0.87758f, 0.47943f}},
        {-25.0f, 60.0f, 2.0f, {64.9615f, -15.0f, -2.2364f, -0.41615f, 0.90930f}},
        {12.0f, 0.0f, 4.0f, {-7.8437f, -15.0f, 9.0816f, -0.65364f, -0.75680f}},
    };
    for (const auto& c : cases) {
        PlayerState viewer = StartPlayer(c.x, c.z);
        viewer.heading = c.heading;
        viewer.worldMatrix._42 = -15.0f;   // as the own ship leaves it
        D3DMATRIX maze = DrawOnce(Maze, viewer, viewer);
        const std::string what = "maze at heading " + std::to_string(c.heading);
        gametest::ExpectPlacedAt(maze, c.maze, what);
        gametest::ExpectOnlyPlaceAndTurnWritten(maze, what);
    }
}

// With zoom -20, the eye of a viewer at stored z 50 sits at z -70; no device is passed here.
TEST_F(Scene, PullbackBuildsFromTheEyeMovedBack) {
    PlayerState viewer = StartPlayer(0.0f, 50.0f);
    viewer.zoom = -20.0f;
    ApplyCameraPullback(nullptr, &viewer);
    EXPECT_NEAR(viewer.viewMatrix._43, 89.997f, 1e-3f);
    EXPECT_NEAR(viewer.viewMatrix._42, 0.70147f, 1e-4f);
    EXPECT_EQ(viewer.eye.z, -70.0f);
}

// The drawn turn is minus a quarter of the skid: 4π gives a half turn, and 2 gives cos 0.5 and
// -sin 0.5. The stored world matrix keeps the earlier _11 and _31, while its place is reset to (0,
// -15, 0).
TEST_F(Scene, SkidLeansOnlyTheDrawnShip) {
    // The ship turns against its skid, by a quarter of it.
    struct {
        float skid;
        gametest::Placement drawn;
    } cases[] = {
        {12.566371f, {0.0f, -15.0f, 0.0f, -1.0f, 0.0f}},   // a half turn
        {2.0f, {0.0f, -15.0f, 0.0f, 0.87758f, -0.47943f}},
        {-3.0f, {0.0f, -15.0f, 0.0f, 0.73169f, 0.68164f}},
    };
    for (const auto& c : cases) {
        PlayerState viewer = StartPlayer(0.0f, 50.0f);
        viewer.skid = c.skid;
        viewer.worldMatrix._11 = 0.5f;   // what an earlier drawing left
        viewer.worldMatrix._31 = 0.25f;
        viewer.worldMatrix._41 = 33.0f;
        const std::string what = "own ship with skid " + std::to_string(c.skid);
        D3DMATRIX drawn = DrawOnce(OwnShip, viewer, viewer);
        gametest::ExpectPlacedAt(drawn, c.drawn, what, 1e-5f);
        gametest::ExpectOnlyPlaceAndTurnWritten(drawn, what);
        EXPECT_EQ(viewer.worldMatrix._11, 0.5f) << "the lean is not kept";
        EXPECT_EQ(viewer.worldMatrix._31, 0.25f);
        EXPECT_EQ(viewer.worldMatrix._13, 0.0f);
        EXPECT_EQ(viewer.worldMatrix._33, 1.0f);
        EXPECT_EQ(viewer.worldMatrix._41, 0.0f);
        EXPECT_EQ(viewer.worldMatrix._42, -15.0f);
        EXPECT_EQ(viewer.worldMatrix._43, 0.0f);
    }
}

// The other ship is placed like a missile: the viewer less the ship, turned by the viewer's
// heading, with the difference of headings as the turn. Its skid and the -18 and 0.5 left in its
// matrix do not show.
TEST_F(Scene, OtherShipTurnsWithBothHeadings) {
    // Viewer and other ship: stored place and heading; where the other ship is drawn.
    struct {
        float viewerX, viewerZ, viewerHeading, otherX, otherZ, otherHeading;
        gametest::Placement drawn;
    } cases[] = {
        {0.0f, 50.0f, 0.0f, 0.0f, -50.0f, 0.0f, {0.0f, -15.0f, 100.0f, 1.0f, 0.0f}},
        {30.0f, -40.0f, 0.5f, -10.0f, 20.0f, 2.0f, {6.3378f, -15.0f, -71.8320f, 0.07074f, -0.99749f}},
        {-10.0f, 20.0f, 2.0f, 30.0f, -40.0f, 0.5f, {71.2037f, -15.0f, 11.4031f, 0.07074f, 0.99749f}},
    };
    for (const auto& c : cases) {
        PlayerState viewer = StartPlayer(c.viewerX, c.viewerZ);
        viewer.heading = c.viewerHeading;
        PlayerState other = StartPlayer(c.otherX, c.otherZ);
        other.heading = c.otherHeading;
        other.skid = 3.0f;                 // not drawn
        other.worldMatrix._42 = -18.0f;   // as its engine glows leave it
        other.worldMatrix._11 = 0.5f;
        D3DMATRIX drawn = DrawOnce(DrawOpponentShip, viewer, other);
        const std::string what = "other ship seen at heading " + std::to_string(c.viewerHeading);
        gametest::ExpectPlacedAt(drawn, c.drawn, what);
        gametest::ExpectOnlyPlaceAndTurnWritten(drawn, what);
    }
}

}  // namespace
