// Hearts, their spin, and the game-over counter's thresholds within the frame.
#include "game_fixtures.h"

namespace {

using gametest::FrameRig;
using gametest::SoundSlots;
using gametest::StartPlayer;
using gametest::WorldTransforms;

class Hearts : public ::testing::Test {
protected:
    void SetUp() override {
        g_GameOverTicks = 0;
        saved = g_Projection;
        // A 640 x 480 view's projection.
        projection = *NewPerspectiveMatrixOwned(640, 480);
        g_Projection = &projection;
    }
    void TearDown() override {
        g_Projection = saved;
        g_GameOverTicks = 0;
    }
    // NewPerspectiveMatrix returns a heap matrix, which is copied into the static and deleted. The
    // arguments are passed height before width, as NewPerspectiveMatrix takes them.
    static D3DMATRIX* NewPerspectiveMatrixOwned(DWORD width, DWORD height) {
        static D3DMATRIX held;
        D3DMATRIX* made = NewPerspectiveMatrix(0.7853982f, 50.0f, 300.0f, height, width);
        held = *made;
        delete made;
        return &held;
    }
    std::vector<D3DMATRIX> Draw(PlayerState& player) {
        // Clearing first makes each Draw return only the transforms of this call.
        device.calls.clear();
        IDirect3DDevice9* slot = &device;
        // 12.57 is the spin limit: past it the spin resets to 0 (see the counter test at the end).
        DrawEnergyHearts(&slot, &model, 12.57f, &player);
        return WorldTransforms(device);
    }

    fakes::RecordingDevice device;
    ModelRecord model{};
    D3DMATRIX projection;
    D3DMATRIX* saved = nullptr;
};

TEST_F(Hearts, OnePerWholeUnitOfEnergy) {
    // Hearts sit at x = 10 - 5i, one per whole unit of energy: 2.9 gives two, and 0.99, 0 or a
    // negative energy give none.
    struct { float energy; std::vector<float> xs; } cases[] = {
        {3.0f, {10, 5, 0}}, {2.9f, {10, 5}}, {0.99f, {}}, {0.0f, {}}, {-0.1f, {}}, {1.0f, {10}},
    };
    for (const auto& c : cases) {
        PlayerState player = StartPlayer(0, 0, c.energy);
        std::vector<D3DMATRIX> worlds = Draw(player);
        ASSERT_EQ(worlds.size(), c.xs.size()) << c.energy;
        for (size_t i = 0; i < worlds.size(); i++) {
            EXPECT_EQ(worlds[i]._41, c.xs[i]);
            EXPECT_EQ(worlds[i]._42, -5.0f);
            EXPECT_EQ(worlds[i]._43, 20.0f);
            EXPECT_EQ(worlds[i]._11, 1.0f) << "drawn unturned";
        }
    }
}

TEST_F(Hearts, HitsTakeTheHeartsAway) {
    // Start energy and missile hits taken; hearts shown after them, and the counter.
    struct {
        float start;
        int hits;
        size_t hearts;
        int ticks;
    } cases[] = {
        {3.0f, 1, 2, 0},  {3.0f, 10, 2, 0}, {3.0f, 11, 1, 0},  {3.0f, 20, 1, 0},
        {3.0f, 21, 0, 0}, {3.0f, 30, 0, 0}, {3.0f, 31, 0, 1},  {1.0f, 9, 0, 0},
        {1.0f, 10, 0, 1}, {2.0f, 19, 0, 0}, {2.0f, 20, 0, 1},  {10.0f, 99, 0, 0},
        {10.0f, 100, 0, 1}, {0.0f, 1, 0, 1},
    };
    for (const auto& c : cases) {
        g_GameOverTicks = 0;
        PlayerState target = StartPlayer(0.0f, -150.0f, c.start);   // in the open
        PlayerState shooter = StartPlayer(0.0f, 50.0f);
        for (int hit = 0; hit < c.hits; hit++) {
            // A fresh missile at the target's own place each time. The check must remove it from
            // the shooter's list, since the list is expected to be empty after every case.
            gametest::AddMissile(shooter, 0.0f, -150.0f);
            CheckMissileHits(&shooter, &target, shooter.missiles);
        }
        EXPECT_EQ(shooter.missiles, nullptr);
        EXPECT_EQ(g_GameOverTicks, c.ticks) << c.start << " after " << c.hits << " hits";
        EXPECT_EQ(Draw(target).size(), c.hearts) << c.start << " after " << c.hits << " hits";
    }
}

TEST_F(Hearts, LastHeartSpinsFor62FramesThenStands) {
    PlayerState player = StartPlayer(0, 0, 2.9f);
    player.heartSpin = 0.2f;
    for (int frame = 1; frame <= 62; frame++) {
        std::vector<D3DMATRIX> worlds = Draw(player);
        ASSERT_EQ(worlds.size(), 2u);
        if (frame == 1) {
            // The spin is stepped before the heart is drawn, so the first frame draws at 0.4 (cos
            // 0.92106, sin 0.38942), as the cos(0.2 (frame + 1)) check below expects.
            gametest::ExpectPlacedAt(worlds[1], {5.0f, -5.0f, 20.0f, 0.92106f, 0.38942f}, "spinning heart");
        }
        for (const D3DMATRIX& world : worlds) gametest::ExpectOnlyPlaceAndTurnWritten(world, "heart");
        EXPECT_EQ(worlds[0]._11, 1.0f) << "only the last heart turns";
        EXPECT_EQ(worlds[0]._31, 0.0f);
        EXPECT_NEAR(worlds[1]._11, std::cos(0.2 * (frame + 1)), 1e-5) << frame;
        if (frame < 62) { EXPECT_NE(player.heartSpin, 0.0f) << frame; }
    }
    // After 62 draws the spin would reach 0.2 + 62 x 0.2 = 12.6, past 12.57, so it is reset to 0.
    EXPECT_EQ(player.heartSpin, 0.0f);
    std::vector<D3DMATRIX> still = Draw(player);
    EXPECT_EQ(still[1]._11, 1.0f);
}

// The turn a spinning heart or a ship left in the matrix is taken out first:
// every heart of the row is drawn unturned.
TEST_F(Hearts, DrawnUnturnedWhateverTheMatrixHeld) {
    PlayerState player = StartPlayer(0, 0, 3.0f);
    // Leaves a turn in the matrix (cos 0.6, sin 0.8) that every heart must clear.
    player.worldMatrix._11 = player.worldMatrix._33 = 0.6f;
    player.worldMatrix._13 = -0.8f;
    player.worldMatrix._31 = 0.8f;
    std::vector<D3DMATRIX> worlds = Draw(player);
    ASSERT_EQ(worlds.size(), 3u);
    for (const D3DMATRIX& world : worlds) {
        EXPECT_EQ(world._11, 1.0f);
        EXPECT_EQ(world._13, 0.0f);
        EXPECT_EQ(world._31, 0.0f);
        EXPECT_EQ(world._33, 1.0f);
    }
}

// The matrix is left at the last heart's place, 10 - 5 (n - 1), also when the
// row runs on past the view's edge and that heart is not drawn.
TEST_F(Hearts, TheMatrixIsLeftAtTheLastHeartsPlace) {
    const struct {
        float energy;
        float lastX;
    } cases[] = {{3.0f, 0.0f}, {1.0f, 10.0f}, {1000.0f, -4985.0f}, {4294967296.0f, -21474836465.0f}};
    for (const auto& c : cases) {
        PlayerState player = StartPlayer(0, 0, c.energy);
        Draw(player);
        EXPECT_FLOAT_EQ(player.worldMatrix._41, c.lastX) << c.energy;
    }
}

TEST_F(Hearts, NoneOnceTheCounterRuns) {
    PlayerState player = StartPlayer(0, 0, 3.0f);
    player.heartSpin = 0.2f;
    // Any non-zero counter draws no hearts and leaves the spin as it was.
    g_GameOverTicks = 1;
    EXPECT_TRUE(Draw(player).empty());
    EXPECT_EQ(player.heartSpin, 0.2f) << "the spin waits";
}

TEST_F(Hearts, HugeEnergyDrawsOnlyWhatTheViewCanShow) {
    // The largest energy a parameter file can give, and larger.
    for (float energy : {4294967296.0f, 1e30f}) {
        PlayerState player = StartPlayer(0, 0, energy);
        player.heartSpin = 0.2f;
        std::vector<D3DMATRIX> worlds = Draw(player);
        ASSERT_FALSE(worlds.empty());
        // The row is cut where the view ends, so the drawn count stays small, yet the last drawn x
        // is already outside the view.
        EXPECT_LT(worlds.size(), 100u);
        // The row runs well past the view's left edge: at depth 110 it shows |x| < 61.
        EXPECT_LT(worlds.back()._41, -110.0f);
        for (const D3DMATRIX& world : worlds) EXPECT_EQ(world._11, 1.0f);
        // The out-of-sight last heart still spins and stops.
        for (int frame = 2; frame <= 62; frame++) Draw(player);
        EXPECT_EQ(player.heartSpin, 0.0f);
    }
}

TEST_F(Hearts, WideViewShowsALongerRow) {
    // A 4000 x 100 projection; the wider view must add hearts but still bound the count.
    projection = *NewPerspectiveMatrixOwned(4000, 100);
    PlayerState player = StartPlayer(0, 0, 1e9f);
    const size_t wide = Draw(player).size();
    // A 40:1 view sees about 1822 units either side at depth 110: 366 hearts.
    EXPECT_GT(wide, 366u);
    EXPECT_LT(wide, 1000u);
}

class GameOverCounter : public ::testing::Test {
protected:
    SoundSlots sounds;
    FrameRig rig;
};

// Every frame of either view steps the counter once while it is non-zero, and it holds at 300.
TEST_F(GameOverCounter, SteppedByEveryFrameOfEitherViewUpTo300) {
    g_GameOverTicks = 1;
    rig.RunView1();
    rig.RunView2();
    EXPECT_EQ(g_GameOverTicks, 3);
    g_GameOverTicks = 299;
    rig.RunView1();
    EXPECT_EQ(g_GameOverTicks, 300);
    rig.RunView2();
    EXPECT_EQ(g_GameOverTicks, 300);
}

TEST_F(GameOverCounter, StaysAtZeroWhilePlaying) {
    for (int i = 0; i < 5; i++) rig.RunView1();
    EXPECT_EQ(g_GameOverTicks, 0);
}

TEST_F(GameOverCounter, LaunchesStopAt50) {
    // A counter at 48 before the frame still launches; at 49 the frame launches nothing.
    struct { int before; bool launches; } cases[] = {{0, true}, {48, true}, {49, false}, {120, false}};
    for (const auto& c : cases) {
        g_GameOverTicks = c.before;
        rig.controls1.fire = 1;
        rig.player1.fireTimer = 0;
        rig.RunView1();
        EXPECT_EQ(rig.player1.missiles != nullptr, c.launches) << c.before;
        // A launch leaves fire at 2, and a refused request stays at 1.
        EXPECT_EQ(rig.controls1.fire, c.launches ? 2 : 1) << "the request stays pending";
        gametest::ReleaseMissiles(rig.player1);
    }
}

// The timer goes from 9 to 10 with the request still pending; the next frame re-arms, clearing the
// request and the timer.
TEST_F(GameOverCounter, PendingRequestClearedByTheNextReArm) {
    g_GameOverTicks = 60;
    rig.controls1.fire = 1;
    rig.player1.fireTimer = 9;
    rig.RunView1();
    EXPECT_EQ(rig.controls1.fire, 1);
    rig.RunView1();
    EXPECT_EQ(rig.controls1.fire, 0);
    EXPECT_EQ(rig.player1.fireTimer, 0u);
}

TEST_F(GameOverCounter, HitHeartSpinsFor62FramesOfItsOwnersView) {
    rig.player1.energy = 2.9f;
    rig.player1.heartSpin = 0.2f;   // just hit
    for (int frame = 1; frame <= 61; frame++) {
        rig.RunView1();
        // Only view 1, player 1's own, advances the spin: after 61 frames of each view it is 0.2 +
        // 61 x 0.2 = 12.4.
        rig.RunView2();   // the other view leaves the spin alone
    }
    EXPECT_NEAR(rig.player1.heartSpin, 12.4f, 1e-3f);
    rig.RunView1();
    EXPECT_EQ(rig.player1.heartSpin, 0.0f) << "past 12.57 it stands still";
}

TEST(FireTimer, FirstMissileOfAHeldKeyLeavesInTheTwelfthFrame) {
    FrameRig rig;
    std::vector<int> launchFrames;
    for (int frame = 1; frame <= 40; frame++) {
        const size_t before = gametest::CountMissiles(rig.player1);
        rig.RunView1();
        // The test stands in for the input poll: a held key turns a re-armed 0 back into a
        // request.
        if (rig.controls1.fire == 0) rig.controls1.fire = 1;   // the poll, key held
        if (gametest::CountMissiles(rig.player1) > before) launchFrames.push_back(frame);
    }
    // Launches come every 11 frames, the first in the twelfth.
    EXPECT_EQ(launchFrames, (std::vector<int>{12, 23, 34}));
}

}  // namespace
