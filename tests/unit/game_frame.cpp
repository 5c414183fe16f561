// The per-view frame: the clock's gate and the order of its steps.
#include "game_fixtures.h"

namespace {

using gametest::FrameRig;
using gametest::SoundSlots;
using gametest::WorldTransforms;

BOOL FrozenCounter(LARGE_INTEGER* count) {
    count->QuadPart = 1000;
    return TRUE;
}

TEST(Frame, RefusedByTheGateDoesNothing) {
    SoundSlots sounds;
    FrameRig rig;
    standin::testing::SetPerformanceCounterHook(FrozenCounter);
    LARGE_INTEGER clock;
    clock.QuadPart = 1000;
    g_FrameClock = &clock;
    rig.controls1.thrust = 1;
    rig.controls1.fire = 1;
    g_GameOverTicks = 5;
    const PlayerState before = rig.player1;
    rig.RunView1();
    EXPECT_TRUE(rig.device.calls.empty());
    EXPECT_EQ(g_GameOverTicks, 5);
    EXPECT_EQ(rig.player1.fireTimer, before.fireTimer);
    EXPECT_EQ(rig.player1.speed, before.speed);
    EXPECT_EQ(rig.player1.missiles, nullptr);
}

TEST(Frame, DrawsInItsOrderAndPresents) {
    SoundSlots sounds;
    FrameRig rig;
    rig.controls1.fire = 1;
    rig.player1.speed = 5.0f;
    rig.RunView1();
    const std::vector<std::string> names = rig.device.Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Clear");
    EXPECT_EQ(names[1], "BeginScene");
    EXPECT_EQ(names[names.size() - 2], "EndScene");
    EXPECT_EQ(names.back(), "Present");
    const fakes::Call* clear = rig.device.Find("Clear");
    EXPECT_EQ(clear->numbers, (std::vector<double>{0, 3, (double)0xFF0000FFu, 1.0, 0}));

    // Hearts (3), own ship, own missile, maze, other ship, glows (2).
    std::vector<D3DMATRIX> worlds = WorldTransforms(rig.device);
    ASSERT_EQ(worlds.size(), 9u);
    EXPECT_EQ(worlds[0]._42, -5.0f);
    EXPECT_EQ(worlds[3]._42, -15.0f);
    EXPECT_EQ(worlds[4]._42, -15.0f) << "the own missile at the ship's height";
    EXPECT_EQ(worlds[4]._43, 0.0f) << "drawn at the ship's centre in its launch frame";
    EXPECT_EQ(worlds[6]._43, 98.5f) << "the other ship ahead, after this frame's step of 1.5";
    EXPECT_EQ(worlds[7]._42, -18.0f);
    const fakes::Call* light = rig.device.Find("SetLight");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->light.Direction.y, -707.0f);
    EXPECT_EQ(light->light.Diffuse.r, 2.0f);
}

TEST(Frame, ZoomOnlyRebuildsTheViewWhenTheFrameStartsWithIt) {
    FrameRig rig;
    rig.controls1.thrust = 1;   // the zoom changes during this frame
    const D3DMATRIX before = rig.player1.viewMatrix;
    rig.RunView1();
    EXPECT_EQ(std::memcmp(&before, &rig.player1.viewMatrix, sizeof before), 0);
    EXPECT_NE(rig.player1.zoom, 0.0f);
    rig.RunView1();
    EXPECT_NE(std::memcmp(&before, &rig.player1.viewMatrix, sizeof before), 0);
}

TEST(Frame, FenceLightningShownInBothViewsAdvancedInOne) {
    SoundSlots sounds;
    FrameRig rig;
    rig.player1.position = D3DXVECTOR3(300.0f, 0.0f, 110.0f);   // outside the fence
    rig.player1.speed = 2.0f;
    rig.controls1.thrust = 1;
    rig.RunView1();
    EXPECT_EQ(rig.player1.collided, 1);
    EXPECT_EQ(rig.player1.fenceActive, 1);
    EXPECT_EQ(rig.player1.lightningFrame, 2u);
    rig.RunView2();
    EXPECT_EQ(rig.player1.lightningFrame, 2u);
    EXPECT_EQ(rig.device.Count("DrawPrimitive"), 1u + 2u + 1u + 2u) << "lightning and glows in each view";
}

}  // namespace
