// The keyboard poll: thrust, fire and steering states and their sound cues.
#include "game_fixtures.h"
#include "app/params.h"
#include "fakes/fake_keyboard.h"

namespace {

using gametest::SoundSlots;

// Scan codes of the keys the tests use: thrust W/I, right D/L, left A/J, fire S/K.
const BYTE kThrust1 = 0x11, kRight1 = 0x20, kLeft1 = 0x1E, kFire1 = 0x1F;
// Drives PollControls against a fake keyboard and the shared sound slots, checking how each
// player's ControlState fields move between 0, 1 and 2 and which cues play. A configured letter in
// a g_Key global reaches a scan code only through the fixture's key table, and the fake keyboard
// reports which scan codes are down. Each poll clears the sound log first. SetUp restores both
// records to the start state, so tests do not leak into each other through the globals.
const BYTE kThrust2 = 0x17, kRight2 = 0x26, kLeft2 = 0x24, kFire2 = 0x25;

// The key table is zero everywhere except the eight letters, so any other configured key looks up
// scan code 0.
class Poll : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(keyTable, 0, sizeof keyTable);
        keyTable[BYTE('W')] = kThrust1;
        keyTable[BYTE('D')] = kRight1;
        keyTable[BYTE('A')] = kLeft1;
        keyTable[BYTE('S')] = kFire1;
        keyTable[BYTE('I')] = kThrust2;
        keyTable[BYTE('L')] = kRight2;
        keyTable[BYTE('J')] = kLeft2;
        keyTable[BYTE('K')] = kFire2;
        g_KeyThrust1 = 'W'; g_KeySteerRight1 = 'D'; g_KeySteerLeft1 = 'A'; g_KeyFire1 = 'S';
        g_KeyThrust2 = 'I'; g_KeySteerRight2 = 'L'; g_KeySteerLeft2 = 'J'; g_KeyFire2 = 'K';
        // The fields run steerRight, steerLeft, thrust, fire, as the steering rows show, so this
        // puts fire at 2 and everything else at 0.
        g_Controls1 = {0, 0, 0, 2};
        g_Controls2 = {0, 0, 0, 2};
        keyboard.acquired = true;
        slot = &keyboard;
    }
    void PollOnce() {
        // Clearing first means a log holds only the cues from this one call.
        sounds.log.clear();
        PollControls(&slot, keyTable);
    }

    SoundSlots sounds;
    FakeKeyboard keyboard;
    LPDIRECTINPUTDEVICE slot = nullptr;
    BYTE keyTable[256];
};

// The records as the program starts, taken before any test changes them.
const ControlState kAtStart1 = g_Controls1;
const ControlState kAtStart2 = g_Controls2;

TEST(Controls, StartWithFireLaunchedAndEverythingElseIdle) {
    for (const ControlState& c : {kAtStart1, kAtStart2}) {
        EXPECT_EQ(c.fire, 2);
        EXPECT_EQ(c.thrust, 0);
        EXPECT_EQ(c.steerRight, 0);
        EXPECT_EQ(c.steerLeft, 0);
    }
}

TEST_F(Poll, FirstPollWithNoKeyReleasesBothThrusts) {
    // Thrust at 0 with no key held becomes 2, so each player plays the down cue from position 0
    // and stops the up cue. Steering at 0 stays 0 without a key.
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 2);
    EXPECT_EQ(g_Controls2.thrust, 2);
    EXPECT_EQ(g_Controls1.fire, 2);
    EXPECT_EQ(g_Controls1.steerLeft, 0);
    EXPECT_EQ(sounds.log, (std::vector<std::string>{
        "down.SetCurrentPosition(0)", "down.Play(0,0,0)", "up.Stop",
        "down.SetCurrentPosition(0)", "down.Play(0,0,0)", "up.Stop"}));
    PollOnce();
    EXPECT_TRUE(sounds.log.empty()) << "released stays released, silently";
}

TEST_F(Poll, BothPlayersPressingThrustInOneCall) {
    PollOnce();
    keyboard.PressKey(kThrust1);
    keyboard.PressKey(kThrust2);
    // Thrust going to held plays the up cue from the start and stops the down cue, for player 1
    // before player 2.
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 1);
    EXPECT_EQ(g_Controls2.thrust, 1);
    EXPECT_EQ(sounds.log, (std::vector<std::string>{
        "up.SetCurrentPosition(0)", "up.Play(0,0,0)", "down.Stop",
        "up.SetCurrentPosition(0)", "up.Play(0,0,0)", "down.Stop"}));
    PollOnce();
    EXPECT_TRUE(sounds.log.empty()) << "held thrust starts its sound once";
}

TEST_F(Poll, PlayerTwoReleasingWhilePlayerOneHolds) {
    keyboard.PressKey(kThrust1);
    keyboard.PressKey(kThrust2);
    PollOnce();
    // Only player 2's thrust changes, so the log holds just its release cues.
    keyboard.ReleaseKey(kThrust2);
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 1);
    EXPECT_EQ(g_Controls2.thrust, 2);
    EXPECT_EQ(sounds.log, (std::vector<std::string>{"down.SetCurrentPosition(0)", "down.Play(0,0,0)", "up.Stop"}));
}

TEST_F(Poll, SoundCuesInThePollsOrder) {
    // Player 1 presses thrust and fire, player 2 lets go of thrust, in one call:
    // player 1's thrust, player 1's fire, then player 2's thrust.
    g_Controls1 = {0, 0, 2, 0};
    g_Controls2 = {0, 0, 1, 2};
    keyboard.PressKey(kThrust1);
    keyboard.PressKey(kFire1);
    // Steering right adds no cue, as the expected log shows.
    keyboard.PressKey(kRight1);
    PollOnce();
    EXPECT_EQ(sounds.log, (std::vector<std::string>{
        "up.SetCurrentPosition(0)", "up.Play(0,0,0)", "down.Stop",
        "launch.SetCurrentPosition(0)", "launch.Play(0,0,0)",
        "down.SetCurrentPosition(0)", "down.Play(0,0,0)", "up.Stop"}));
    EXPECT_EQ(g_Controls1.thrust, 1);
    EXPECT_EQ(g_Controls1.fire, 1);
    EXPECT_EQ(g_Controls2.thrust, 2);
}

TEST_F(Poll, FireRequestsOnlyFromReady) {
    keyboard.PressKey(kFire1);
    // With the fire key held, fire 0 becomes 1 and plays the launch cue. Fire at 1 or 2 stays
    // where it is and plays nothing.
    struct { BYTE before, after; bool sound; } cases[] = {{0, 1, true}, {1, 1, false}, {2, 2, false}};
    for (const auto& c : cases) {
        // Both thrusts are set to released on every pass, so with no thrust key held they add no
        // cues and only the launch cue is looked for.
        g_Controls1.thrust = 2;
        g_Controls2.thrust = 2;
        g_Controls1.fire = c.before;
        PollOnce();
        EXPECT_EQ(g_Controls1.fire, c.after) << int(c.before);
        const bool launched = std::find(sounds.log.begin(), sounds.log.end(), "launch.Play(0,0,0)") != sounds.log.end();
        EXPECT_EQ(launched, c.sound);
    }
}

TEST_F(Poll, SharedFireKeyMakesBothRequests) {
    // Player 2's fire key is set to player 1's letter, so one held scan code fires both players,
    // each with its own launch cue.
    g_KeyFire2 = 'S';
    g_Controls1 = {0, 0, 2, 0};
    g_Controls2 = {0, 0, 2, 0};
    keyboard.PressKey(kFire1);
    PollOnce();
    EXPECT_EQ(g_Controls1.fire, 1);
    EXPECT_EQ(g_Controls2.fire, 1);
    EXPECT_EQ(sounds.log, (std::vector<std::string>{"launch.SetCurrentPosition(0)", "launch.Play(0,0,0)",
                                                     "launch.SetCurrentPosition(0)", "launch.Play(0,0,0)"}));
}

// The steering chain: keys held in one call, states before it, states after.
struct SteerCase {
    const char* name;
    std::vector<BYTE> held;
    ControlState before1, before2;
    BYTE right1, left1, right2, left2;
};

// The rows show one chain across both players. Player 1's right is checked before left, a held key
// turns 0, or the other side's 1, into 1, and a let-go 1 becomes 2 while 2 stays 2. While player 1
// holds a key, or lets one go in the call, player 2's steering is left as it was.
const SteerCase kSteerCases[] = {
    {"both of one player's keys", {kRight1, kLeft1}, {0, 0, 2, 2}, {0, 0, 2, 2}, 1, 0, 0, 0},
    {"left alone", {kLeft1}, {0, 0, 2, 2}, {0, 0, 2, 2}, 0, 1, 0, 0},
    {"left let go", {}, {0, 1, 2, 2}, {0, 0, 2, 2}, 0, 2, 0, 0},
    {"right let go", {}, {1, 0, 2, 2}, {0, 0, 2, 2}, 2, 0, 0, 0},
    {"straight across", {kLeft1}, {1, 0, 2, 2}, {0, 0, 2, 2}, 0, 1, 0, 0},
    {"released stays", {}, {0, 2, 2, 2}, {0, 0, 2, 2}, 0, 2, 0, 0},
    {"player 2 held back while player 1 steers", {kRight1, kLeft2}, {0, 0, 2, 2}, {0, 0, 2, 2}, 1, 0, 0, 0},
    {"player 2 held back in the call after player 1 lets go", {kLeft2}, {1, 0, 2, 2}, {0, 0, 2, 2}, 2, 0, 0, 0},
    {"player 2 let go while player 1 holds", {kRight1}, {1, 0, 2, 2}, {0, 1, 2, 2}, 1, 0, 0, 1},
    {"player 2 reached", {kRight2}, {2, 0, 2, 2}, {0, 0, 2, 2}, 2, 0, 1, 0},
    {"player 2 let go", {}, {0, 2, 2, 2}, {0, 1, 2, 2}, 0, 2, 0, 2},
};

class SteeringChain : public Poll, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringChain, FirstRowThatHoldsApplies) {
    const SteerCase& c = GetParam();
    // Every row puts thrust and fire at 2, so with no thrust or fire key held, only the steering
    // fields can change.
    g_Controls1 = c.before1;
    g_Controls2 = c.before2;
    for (BYTE key : c.held) keyboard.PressKey(key);
    PollOnce();
    EXPECT_EQ(g_Controls1.steerRight, c.right1) << c.name;
    EXPECT_EQ(g_Controls1.steerLeft, c.left1) << c.name;
    EXPECT_EQ(g_Controls2.steerRight, c.right2) << c.name;
    EXPECT_EQ(g_Controls2.steerLeft, c.left2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Poll, SteeringChain, ::testing::ValuesIn(kSteerCases), gametest::CaseName());

TEST_F(Poll, KeyCodeOutsideTheTableNeverReadsPressed) {
    // Both codes look up zero in the key table, and zero is the one scan code the loop leaves
    // unpressed. Player 1's thrust and fire therefore read as up while player 2's thrust key is
    // down.
    g_KeyThrust1 = VK_F5;   // not in the key table
    g_KeyFire1 = VK_F6;
    g_Controls1.fire = 0;
    for (int code = 0; code < 256; code++) if (code != 0) keyboard.PressKey((BYTE)code);
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 2);
    // Fire stays at 0 because its key never reads pressed.
    EXPECT_EQ(g_Controls1.fire, 0);
    EXPECT_EQ(g_Controls2.thrust, 1);
}

TEST_F(Poll, LostKeyboardIsAcquiredAgain) {
    keyboard.PressKey(kThrust1);
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 1);

    // The main window goes to the background: the platform refuses the keyboard.
    keyboard.LoseAcquisition();
    keyboard.refuseAcquire = true;
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 2) << "every key reads as up";
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 2);

    // Back in the foreground: the next poll takes the keyboard again and reads it.
    keyboard.refuseAcquire = false;
    // The expected calls show the recovery order: a failed read, one Acquire, then a second read
    // whose keys are used.
    keyboard.calls.clear();
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 1);
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"GetDeviceState", "Acquire", "GetDeviceState"}));
    keyboard.calls.clear();
    PollOnce();
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"GetDeviceState"})) << "no acquisition while it holds";
}

TEST_F(Poll, FailedReadLeavesEveryKeyUp) {
    keyboard.PressKey(kThrust1);
    keyboard.PressKey(kFire1);
    // A keyboard that is neither acquired nor acquirable gives no state, so the held keys are
    // ignored: thrust goes from 0 to released and fire stays 0.
    keyboard.acquired = false;
    keyboard.refuseAcquire = true;
    g_Controls1.fire = 0;
    PollOnce();
    EXPECT_EQ(g_Controls1.thrust, 2);
    EXPECT_EQ(g_Controls1.fire, 0);
}

}  // namespace
