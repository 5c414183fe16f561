// Steering: turn rate, heading and skid under held and released keys.
#include "game_fixtures.h"

namespace {

using gametest::StartPlayer;

// One frame's worth of steering: the frame bounds the rate just before it.
void SteerFrame(const ControlState& controls, PlayerState& ship) {
    // The clamp runs before the steering call, so the rate a frame leaves behind may sit one 0.2
    // step past the clamp's bound. SkidStopsAtFourPiAfter126Frames allows for that.
    ClampTurnRate(&ship);
    SteerShip(&controls, &ship);
}

// The five states share their last two fields and differ only in the first two, which pick the
// steering row; the rows and settling tests below rely on these exact values.
const ControlState kLeftHeld = {0, 1, 1, 2};
const ControlState kRightHeld = {1, 0, 1, 2};
const ControlState kLeftReleased = {0, 2, 1, 2};
const ControlState kRightReleased = {2, 0, 1, 2};
const ControlState kIdle = {0, 0, 1, 2};

// The heading moves by the rate held before the call, which is 0 here, while the rate and skid
// take their first steps of 0.2 and 0.1.
TEST(Steering, FirstFrameFromRestTurnsNothingYet) {
    PlayerState ship = StartPlayer(0.0f, 50.0f);
    SteerFrame(kLeftHeld, ship);
    EXPECT_EQ(ship.heading, 0.0f);
    EXPECT_FLOAT_EQ(ship.turnRate, 0.2f);
    EXPECT_FLOAT_EQ(ship.skid, 0.1f);
}

// One call from a given turn: each row of the steering, and the skid's bound
// at 0 for the rows that bring a turn back.
struct RowCase {
    const char* name;
    ControlState controls;
    float turnRate, skid;
    float heading, turnRateAfter, skidAfter;   // the heading starts at 1.0
};

// Each acting call moves the heading by a fiftieth of the old rate (0.5 gives 1.01), the rate by
// 0.2 and the skid by 0.1. A row that brings a turn back stops the skid at 0 (0.05 less 0.1 gives
// 0) and clears a skid of the other sign. A release on the far side of the turn changes nothing,
// heading included.
const RowCase kRowCases[] = {
    {"left held turns further left", kLeftHeld, 0.5f, 1.0f, 1.01f, 0.7f, 1.1f},
    {"right held turns further right", kRightHeld, -0.5f, -1.0f, 0.99f, -0.7f, -1.1f},
    {"right held against a left turn", kRightHeld, 0.5f, 1.0f, 1.01f, 0.3f, 0.9f},
    {"right held against a left turn, skid held at 0", kRightHeld, 0.5f, 0.05f, 1.01f, 0.3f, 0.0f},
    {"right held against a left turn, skid from the other side", kRightHeld, 0.5f, -2.0f, 1.01f, 0.3f, 0.0f},
    {"left released", kLeftReleased, 0.5f, 1.0f, 1.01f, 0.3f, 0.9f},
    {"left released, skid held at 0", kLeftReleased, 0.5f, 0.05f, 1.01f, 0.3f, 0.0f},
    {"left held against a right turn", kLeftHeld, -0.5f, -1.0f, 0.99f, -0.3f, -0.9f},
    {"left held against a right turn, skid held at 0", kLeftHeld, -0.5f, -0.05f, 0.99f, -0.3f, 0.0f},
    {"left held against a right turn, skid from the other side", kLeftHeld, -0.5f, 3.0f, 0.99f, -0.3f, 0.0f},
    {"right released", kRightReleased, -0.5f, -1.0f, 0.99f, -0.3f, -0.9f},
    {"right released, skid held at 0", kRightReleased, -0.5f, -0.05f, 0.99f, -0.3f, 0.0f},
    {"left released while turning right", kLeftReleased, -0.5f, -1.0f, 1.0f, -0.5f, -1.0f},
    {"right released while turning left", kRightReleased, 0.5f, 1.0f, 1.0f, 0.5f, 1.0f},
};

class SteeringRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(SteeringRows, OneCall) {
    const RowCase& c = GetParam();
    PlayerState ship = StartPlayer(0.0f, 50.0f);
    ship.heading = 1.0f;
    ship.turnRate = c.turnRate;
    ship.skid = c.skid;
    // SteerShip is called here without the clamp, so each row sees its rate exactly as set.
    SteerShip(&c.controls, &ship);
    EXPECT_NEAR(ship.heading, c.heading, 1e-6f) << c.name;
    EXPECT_NEAR(ship.turnRate, c.turnRateAfter, 1e-6f) << c.name;
    EXPECT_NEAR(ship.skid, c.skidAfter, 1e-6f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Steering, SteeringRows, ::testing::ValuesIn(kRowCases), gametest::CaseName());

// Idle picks no row: even a rate of 3 leaves the heading alone, and the clamp does not cut that
// rate.
TEST(Steering, IdleChangesNothing) {
    PlayerState ship = StartPlayer(0.0f, 50.0f);
    ship.turnRate = 3.0f;
    ship.skid = 1.0f;
    ship.heading = 2.0f;
    SteerFrame(kIdle, ship);
    EXPECT_EQ(ship.turnRate, 3.0f);
    EXPECT_EQ(ship.skid, 1.0f);
    EXPECT_EQ(ship.heading, 2.0f);
}

struct ReleaseCase {
    const char* name;
    ControlState held;
    ControlState released;
    float low;   // the rate settles in [low, high], and never at 0
    float high;
};

class ReleaseSettling : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseSettling, RateComesToRestOneStepPastZero) {
    const ReleaseCase& c = GetParam();
    for (int frames : {1, 7, 40, 200}) {
        PlayerState ship = StartPlayer(0.0f, 50.0f);
        for (int i = 0; i < frames; i++) SteerFrame(c.held, ship);
        // 300 releases are ample: even from a clamped rate near 10.2, steps of 0.2 cross zero
        // within 51 frames.
        for (int i = 0; i < 300; i++) SteerFrame(c.released, ship);
        EXPECT_GE(ship.turnRate, c.low) << c.name << " after " << frames;
        EXPECT_LE(ship.turnRate, c.high) << c.name << " after " << frames;
        EXPECT_NE(ship.turnRate, 0.0f);
        // Once the rate is past zero a release matches no row, so one more frame must leave the
        // heading as it is.
        const float heading = ship.heading;
        SteerFrame(c.released, ship);
        EXPECT_EQ(ship.heading, heading) << "a settled release no longer turns";
    }
}

// -0.0f compares equal to 0.0f, so this range admits zero; the EXPECT_NE in the test is what rules
// zero out.
INSTANTIATE_TEST_SUITE_P(Steering, ReleaseSettling,
                         ::testing::Values(ReleaseCase{"left", kLeftHeld, kLeftReleased, -0.2f, -0.0f},
                                           ReleaseCase{"right", kRightHeld, kRightReleased, 0.0f, 0.2f}),
                         gametest::CaseName());

TEST(Steering, SkidStopsAtFourPiAfter126Frames) {
    struct { ControlState held; float bound; } cases[] = {{kLeftHeld, 12.566371f}, {kRightHeld, -12.566371f}};
    for (const auto& c : cases) {
        PlayerState ship = StartPlayer(0.0f, 50.0f);
        // 125 frames build a skid of 12.5, under 4π. The 126th would make 12.6, so the skid is
        // stopped at 4π (12.566371) and stays there.
        for (int i = 0; i < 125; i++) SteerFrame(c.held, ship);
        EXPECT_LT(std::fabs(ship.skid), 12.566371f);
        SteerFrame(c.held, ship);
        EXPECT_EQ(ship.skid, c.bound);
        for (int i = 0; i < 50; i++) SteerFrame(c.held, ship);
        EXPECT_EQ(ship.skid, c.bound);
        EXPECT_LE(std::fabs(ship.turnRate), 10.2f + 1e-4f) << "bounded before each call";
    }
}

TEST(Steering, LongTurnLeavesASkidBehind) {
    PlayerState ship = StartPlayer(0.0f, 50.0f);
    for (int i = 0; i < 130; i++) SteerFrame(kLeftHeld, ship);
    int releaseFrames = 0;
    // The loop counts releases until the rate first drops below zero. At 0.2 a step, a count of 51
    // means the held turn left a rate between 10.0 and 10.2.
    while (ship.turnRate >= 0.0f && releaseFrames < 100) {
        SteerFrame(kLeftReleased, ship);
        releaseFrames++;
    }
    EXPECT_EQ(releaseFrames, 51);
    for (int i = 0; i < 20; i++) SteerFrame(kLeftReleased, ship);
    // Each of the 51 releases took 0.1 off the 4π skid (12.566 less 5.1 gives 7.466); the 20
    // releases after the rate crossed zero took nothing.
    EXPECT_NEAR(ship.skid, 7.466f, 0.01f);
    EXPECT_GT(ship.turnRate, -0.2f);
    EXPECT_LT(ship.turnRate, 0.0f);

    PlayerState pressedLeft = ship;
    SteerFrame(kLeftHeld, pressedLeft);
    EXPECT_EQ(pressedLeft.skid, 0.0f) << "row 5's bound clears the skid at once";

    PlayerState pressedRight = ship;
    SteerFrame(kRightHeld, pressedRight);
    EXPECT_NEAR(pressedRight.skid, 7.366f, 0.01f) << "row 2 lowers it a step at a time";
}

TEST(Steering, OppositeKeyBringsSkidToZeroButNotPast) {
    PlayerState ship = StartPlayer(0.0f, 50.0f);
    for (int i = 0; i < 20; i++) SteerFrame(kLeftHeld, ship);
    bool crossed = false;
    // Twenty left frames leave a rate of about 4.0 and a skid of 2.0, so 60 right frames carry the
    // rate past zero, after which the skid turns negative.
    for (int i = 0; i < 60; i++) {
        const float rateBefore = ship.turnRate;
        SteerFrame(kRightHeld, ship);
        // The rate before the call picks the row; while it is still positive, the skid may fall
        // only as far as 0.
        if (rateBefore > 0.0f) { EXPECT_GE(ship.skid, 0.0f); }
        if (ship.skid < 0.0f) crossed = true;
    }
    EXPECT_TRUE(crossed) << "once the rate has crossed zero the right turn's skid grows";
}

}  // namespace
