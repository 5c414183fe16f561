// Ship motion: contact, the fence, recoil, wall groups by heading, and a long
// drive through the maze.
#include "game_fixtures.h"

namespace {

using gametest::FrameRig;
using gametest::SoundSlots;
using gametest::StartPlayer;

// Contact needs a distance strictly under 40: (24, 32) is exactly 40 away and does not touch,
// while 39.99 does.
TEST(ShipContact, ExactlyFortyApartDoesNotTouch) {
    struct { float dx, dz; bool touch; } cases[] = {
        {40.0f, 0.0f, false}, {0.0f, -40.0f, false}, {24.0f, 32.0f, false},
        {39.99f, 0.0f, true}, {0.0f, 0.0f, true},
    };
    for (const auto& c : cases) {
        PlayerState ship = StartPlayer(0.0f, 0.0f);
        PlayerState other = StartPlayer(c.dx, c.dz);
        TestShipContact(&ship, &other);
        EXPECT_EQ(ship.collided, c.touch ? 1 : 0) << c.dx << ", " << c.dz;
        EXPECT_EQ(other.collided, 0) << "only the own flag is set";
    }
}

// Stored (300, 100) lies exactly on the fence's circle, and that counts as inside: no bounce and
// no sound.
TEST(Fence, ExactlyOnTheCircleIsInside) {
    SoundSlots sounds;
    PlayerState ship = StartPlayer(300.0f, 100.0f);
    TestFence(&ship);
    EXPECT_EQ(ship.collided, 0);
    EXPECT_EQ(ship.fenceActive, 0);
    EXPECT_TRUE(sounds.log.empty());
}

// Just outside the circle, collided and fenceActive are set and the stored x, z and heading become
// the fence point. Each call made outside rewinds and plays the fence sound, so two calls log it
// twice.
TEST(Fence, OutsideBouncesMarksThePointAndRestartsTheSound) {
    SoundSlots sounds;
    PlayerState ship = StartPlayer(300.0f, 100.004f);
    ship.heading = 1.25f;
    TestFence(&ship);
    TestFence(&ship);
    EXPECT_EQ(ship.collided, 1);
    EXPECT_EQ(ship.fenceActive, 1);
    EXPECT_EQ(ship.fencePoint.x, 300.0f);
    EXPECT_EQ(ship.fencePoint.z, 100.004f);
    EXPECT_EQ(ship.fencePoint.heading, 1.25f);
    const std::vector<std::string> twice = {"fence.SetCurrentPosition(0)", "fence.Play(0,0,0)",
                                            "fence.SetCurrentPosition(0)", "fence.Play(0,0,0)"};
    EXPECT_EQ(sounds.log, twice);
}

// The sound is stopped only once collided is back to 0 while fenceActive is set; fenceActive is
// then cleared.
TEST(Fence, SoundStopsOnceTheBounceIsOver) {
    SoundSlots sounds;
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    ship.fenceActive = 1;
    ship.collided = 1;
    StopFenceSound(&ship);
    EXPECT_TRUE(sounds.log.empty());
    ship.collided = 0;
    StopFenceSound(&ship);
    EXPECT_EQ(ship.fenceActive, 0);
    EXPECT_EQ(sounds.log, std::vector<std::string>{"fence.Stop"});
}

// A negative heading becomes 6.2831855 rather than heading plus 2π, so -0.01 does not become
// 6.2731855. 6.2831855 becomes 0, and 6.283185307 rounds to the same float.
TEST(Motion, HeadingWrap) {
    struct { float before, after; } cases[] = {
        {-0.01f, 6.2831855f}, {6.2831855f, 0.0f}, {6.283185307f, 0.0f}, {3.0f, 3.0f}, {0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        PlayerState ship = StartPlayer(0.0f, 0.0f);
        ship.heading = c.before;
        WrapHeading(&ship);
        EXPECT_EQ(ship.heading, c.after) << c.before;
    }
}

// Each component is 0.3 times the speed times cos or sin of the heading, so speed 10 at heading 0
// gives 3 and 0.
TEST(Motion, StepComponentsFromSpeedAndHeading) {
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    ship.speed = 10.0f;
    ship.heading = 0.0f;
    ShipStep step = ComputeStepComponents(&ship);
    EXPECT_EQ(step.cosStep, 3.0f);
    EXPECT_EQ(step.sinStep, 0.0f);
    ship.heading = 1.5707964f;
    step = ComputeStepComponents(&ship);
    EXPECT_NEAR(step.cosStep, 0.0f, 1e-6f);
    EXPECT_EQ(step.sinStep, 3.0f);
}

// Player 2 sits 20 from player 1, closer than 40. With either thrust value the ship stays in
// contact every frame and never leaves stored (0, 50).
TEST(Motion, ShipAtRestOverlappingTheOtherStaysPut) {
    for (BYTE thrust : {1, 2}) {
        FrameRig rig;
        rig.player2.position.z = 30.0f;   // 20 from player 1
        rig.controls1.thrust = thrust;
        for (int i = 0; i < 30; i++) {
            rig.RunView1();
            EXPECT_EQ(rig.player1.collided, 1);
        }
        EXPECT_EQ(rig.player1.position.z, 50.0f) << "thrust " << int(thrust);
        EXPECT_EQ(rig.player1.position.x, 0.0f);
    }
}

// Starting in recoil at speed 10 and heading π/2, the ship loses 0.2 of speed each frame. 0.3 ×
// (10 + 9.8 + ... + 0.2) = 0.3 × 255 = 76.5 units are taken backwards along maze +X while collided
// holds for 51 frames. Player 2 is first moved out of reach.
TEST(Motion, RecoilFromTopSpeedLasts51FramesAnd76AndAHalfUnits) {
    FrameRig rig;
    // Facing -X in the free strip between the maze's top walls, maze (-60, 150).
    rig.player1.position = D3DXVECTOR3(60.0f, 0.0f, -150.0f);
    rig.player1.heading = 1.5707964f;
    rig.player1.speed = 10.0f;
    rig.player1.collided = 1;
    rig.player1.zoom = -5.0f;
    rig.player2.position = D3DXVECTOR3(0.0f, 0.0f, 250.0f);
    int frames = 0;
    // The cap of 100 frames ends the loop if the recoil never stops.
    while (rig.player1.collided == 1 && frames < 100) {
        rig.RunView1();
        if (rig.player1.collided == 1) {
            frames++;
            EXPECT_EQ(rig.player1.zoom, -5.0f) << "the recoil leaves the zoom alone";
        }
    }
    EXPECT_EQ(frames, 51);
    EXPECT_NEAR(-rig.player1.position.x - (-60.0f), 76.5f, 0.01f) << "backwards, along +X";
    EXPECT_FLOAT_EQ(rig.player1.speed, -0.2f) << "the frame that ends it slows from 0 again";
}

// Two hundred frames of held thrust bring the speed to its top, between 10 and 10.2, and the
// camera zoom to -20.
TEST(Motion, ThrustSpeedsUpAndPullsTheCameraBack) {
    FrameRig rig;
    rig.controls1.thrust = 1;
    rig.player1.position = D3DXVECTOR3(60.0f, 0.0f, -150.0f);
    rig.player1.heading = 1.5707964f;
    for (int i = 0; i < 200; i++) rig.RunView1();
    EXPECT_LE(rig.player1.speed, 10.2f + 1e-4f);
    EXPECT_GE(rig.player1.speed, 10.0f);
    EXPECT_EQ(rig.player1.zoom, -20.0f);
}

// Which wall groups a heading enables, seen through one ship touching a face
// of each group: A row 0, B row 12, C row 16, D row 28.
struct GroupCase {
    const char* name;
    float heading;
    BYTE collided;
    bool a, b, c, d;
};

// The test headings sit on either side of π/2 and 3π/2 as floats. Exactly 6.2831855 enables no
// group, while recoiling enables all four whatever the heading.
const GroupCase kGroupCases[] = {
    {"heading 0", 0.0f, 0, true, true, false, false},
    {"between 1.570796327 and 1.5708", 1.5707964f, 0, true, true, true, false},
    {"heading 3", 3.0f, 0, false, true, true, false},
    {"from 4.71238898 below 4.7124", 4.712389f, 0, false, false, false, true},
    {"heading 5", 5.0f, 0, true, false, false, true},
    {"wrapped to 6.2831855", 6.2831855f, 0, false, false, false, false},
    {"recoiling", 6.2831855f, 1, true, true, true, true},
};

class WallGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(WallGroups, TestedByHeading) {
    const GroupCase& c = GetParam();
    // Each ship is within 20 of one face of its group. A tested group moves it by the undo value,
    // +1 across Z faces and -1 across X faces; an untested group leaves it where it was.
    struct { float x, z; bool expected; bool acrossIsZ; float undo; } touching[] = {
        {0.0f, -85.0f, c.a, true, 1.0f},       // maze (0, 85) below the face Z = 100
        {-215.0f, -100.0f, c.b, false, -1.0f}, // maze (215, 100) east of X = 200
        {-100.0f, -215.0f, c.c, true, 1.0f},   // maze (100, 215) above Z = 200
        {-175.0f, -100.0f, c.d, false, -1.0f}, // maze (175, 100) west of X = 190
    };
    for (const auto& t : touching) {
        PlayerState ship = StartPlayer(t.x, t.z);
        ship.heading = c.heading;
        ship.collided = c.collided;
        // Unit step components make the push exactly the undo value.
        PassWalls(&ship, ShipStep{1.0f, 1.0f});
        const float moved = t.acrossIsZ ? ship.position.z - t.z : ship.position.x - t.x;
        EXPECT_EQ(moved, t.expected ? t.undo : 0.0f) << c.name << " at " << t.x << ", " << t.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Motion, WallGroups, ::testing::ValuesIn(kGroupCases), gametest::CaseName());

// Both step components are negated only while collided is 1.
TEST(Motion, UndoValuesTurnRoundWhileRecoiling) {
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    ShipStep step{2.0f, -3.0f};
    NegateUndoValues(&ship, &step);
    EXPECT_EQ(step.cosStep, 2.0f);
    ship.collided = 1;
    NegateUndoValues(&ship, &step);
    EXPECT_EQ(step.cosStep, -2.0f);
    EXPECT_EQ(step.sinStep, 3.0f);
}

// The slabs of the maze, X range by Z range.
struct Slab {
    float x0, x1, z0, z1;
};
const Slab kSlabs[] = {
    {-100, 100, 100, 110}, {0, 200, 0, 10},       {-100, 100, -90, -80}, {-100, 200, -200, -190},
    {-200, -100, -250, -240}, {-200, -100, 190, 200}, {0, 200, 190, 200}, {-100, -90, -90, 110},
    {190, 200, 0, 200},   {190, 200, -200, -100}, {-200, -190, -250, 200},
};

// How far a circle of radius 20 about maze (X, Z) reaches into a slab.
float Penetration(const Slab& slab, float X, float Z) {
    // Clamping gives the slab's nearest point. Slab x -100..100, z 100..110 and a centre at (0,
    // 85) give nearest (0, 100), distance 15 and penetration 5. A centre strictly inside returns
    // 1000, which the check below always rejects.
    const float nx = std::fmax(slab.x0, std::fmin(X, slab.x1));
    const float nz = std::fmax(slab.z0, std::fmin(Z, slab.z1));
    const float distance = std::sqrt((X - nx) * (X - nx) + (Z - nz) * (Z - nz));
    const bool inside = X > slab.x0 && X < slab.x1 && Z > slab.z0 && Z < slab.z1;
    return inside ? 1000.0f : 20.0f - distance;
}

TEST(Motion, LongDriveNeverEntersAWallAndSlidesAlongThem) {
    FrameRig rig;
    rig.player2.position = D3DXVECTOR3(-1000.0f, 0.0f, -1000.0f);   // out of the way
    rig.controls1.thrust = 1;
    // One frame at the top speed 10.2 moves 0.3 × 10.2 = 3.06, so the ship may reach at most that
    // far, plus 0.01, into a slab's 20-unit margin.
    const float oneStep = 0.3f * 10.2f + 0.01f;
    float deepest = 0.0f;
    int slidingFrames = 0;
    // A fixed seed makes the 40000-frame drive the same on every run.
    unsigned seed = 12345;
    for (int frame = 0; frame < 40000; frame++) {
        // Held keys in spells: straight on, left, right, with thrust mostly held.
        if (frame % 90 == 0) {
            seed = seed * 1103515245u + 12345u;
            // Every 90 frames, pick chooses left (1), right (2), extra thrust (3) or straight on
            // (0).
            const unsigned pick = (seed >> 16) % 4;
            // A newly chosen key reads 1 and a key already held reads 2; if both end up set, right
            // is dropped.
            rig.controls1.steerLeft = pick == 1 ? 1 : (rig.controls1.steerLeft ? 2 : 0);
            rig.controls1.steerRight = pick == 2 ? 1 : (rig.controls1.steerRight ? 2 : 0);
            if (rig.controls1.steerLeft && rig.controls1.steerRight) rig.controls1.steerRight = 0;
            // Thrust is never released: it is 2 on pick 3 and 1 otherwise.
            rig.controls1.thrust = pick == 3 ? 2 : 1;
        }
        // Maze coordinates are the stored ones negated.
        const float beforeX = -rig.player1.position.x;
        const float beforeZ = -rig.player1.position.z;
        rig.RunView1();
        const float X = -rig.player1.position.x;
        const float Z = -rig.player1.position.z;
        // Every slab is checked after every frame. A frame that touches a slab while not recoiling
        // and moves more than 0.5 on either axis counts as sliding.
        for (const Slab& slab : kSlabs) {
            const float depth = Penetration(slab, X, Z);
            deepest = std::fmax(deepest, depth);
            ASSERT_LE(depth, oneStep) << "frame " << frame << " at " << X << ", " << Z;
            // Touching a wall and still moving: sliding along it.
            if (depth > 0.0f && rig.player1.collided == 0 &&
                (std::fabs(X - beforeX) > 0.5f || std::fabs(Z - beforeZ) > 0.5f)) {
                slidingFrames++;
            }
        }
        // Clearing the recorded calls keeps memory bounded over 40000 frames.
        rig.device.calls.clear();
    }
    EXPECT_GT(slidingFrames, 0) << "the drive slid along some wall";
    EXPECT_GT(deepest, 0.0f) << "the drive reached the walls";
}

}  // namespace
