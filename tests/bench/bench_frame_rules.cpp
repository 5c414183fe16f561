// The cost of one view's frame (rules and drawing on the recording device)
// with missiles in flight, and of a launch onto a long list.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "game/game.h"
#include "math/vecmath.h"
#include "app/frame_clock.h"
#include "app/startup.h"
#include "counter/testing.h"
#include "fakes/recording_device.h"

namespace {

// Each reading advances 25,000 ticks, so every frame sees the same step however long it really
// took.
BOOL SteadyCounter(LARGE_INTEGER* count) {
    static LONGLONG now = 0;
    now += 25000;
    count->QuadPart = now;
    return TRUE;
}

PlayerState Player(float z) {
    PlayerState player{};
    player.eye = D3DXVECTOR3(0.0f, 0.0f, -70.0f);
    player.worldMatrix = IdentityMatrix();
    player.viewMatrix = IdentityMatrix();
    player.position = D3DXVECTOR3(0.0f, 0.0f, z);
    player.radius = 20.0f;
    player.energy = 3.0f;
    player.lightningFrame = 1;
    return player;
}

// Missiles parked in the free strip between the maze's top walls, flying along it.
std::vector<MissileNode*> Park(PlayerState& owner, int count) {
    std::vector<MissileNode*> nodes;
    for (int i = 0; i < count; i++) {
        // Every launch starts from the same point. The caller moves the owner back afterwards.
        owner.position = D3DXVECTOR3(100.0f, 0.0f, -150.0f);
        // π/2 as a float.
        owner.heading = 1.5707964f;
        LaunchMissile(&owner);
    }
    // The nodes come back in list order.
    for (MissileNode* n = owner.missiles; n; n = n->next) nodes.push_back(n);
    return nodes;
}

void Free(PlayerState& owner) {
    while (owner.missiles) {
        MissileNode* next = owner.missiles->next;
        delete owner.missiles;
        owner.missiles = next;
    }
}

void BM_FrameRules(benchmark::State& state) {
    const int missiles = (int)state.range(0);
    standin::testing::SetPerformanceCounterHook(SteadyCounter);
    LARGE_INTEGER clock{};
    g_FrameClock = &clock;
    D3DMATRIX projection = IdentityMatrix();
    g_Projection = &projection;
    g_GameOverTicks = 0;

    fakes::RecordingDevice device;
    // RunViewFrame takes a pointer to a device slot, so the fake is passed through this variable.
    IDirect3DDevice9* slot = &device;
    IDirect3DTexture9* textures[5] = {};
    IDirect3DVertexBuffer9* quads[2] = {};
    ModelRecord model{};
    PlayerState self = Player(50.0f);
    PlayerState other = Player(-50.0f);
    std::vector<MissileNode*> nodes = Park(self, missiles);
    self.position = D3DXVECTOR3(0.0f, 0.0f, 50.0f);
    self.heading = 0.0f;
    ControlState controls = {0, 1, 1, 2};

    for (auto _ : state) {
        RunViewFrame(nullptr, 3, &slot, textures, quads, &self, &other, &model, &model, &model,
                     &model, &model, &controls);
        state.PauseTiming();
        // The recording logs are cleared outside the timing, so they do not grow from one
        // iteration to the next.
        device.calls.clear();
        fakes::SharedLog().clear();
        // Each missile is put back at its launch point, so every frame sees the same flight. Only
        // x and z are reset.
        for (MissileNode* node : nodes) {
            node->position.x = 100.0f;
            node->position.z = -150.0f;
        }
        state.ResumeTiming();
    }
    // Reports the count only if the owner still has missiles after the frames.
    state.counters["missiles"] = (double)(self.missiles ? nodes.size() : 0);
    Free(self);
    // The hook and globals are undone so that later benchmarks see the real counter.
    standin::testing::SetPerformanceCounterHook(nullptr);
    g_FrameClock = nullptr;
    g_Projection = nullptr;
}
BENCHMARK(BM_FrameRules)->Arg(0)->Arg(100)->Arg(10000);

// A launch walks the whole list to its end.
void BM_LaunchOntoList(benchmark::State& state) {
    PlayerState owner = Player(0.0f);
    Park(owner, (int)state.range(0));
    // The tail is found once, outside the timing.
    MissileNode* last = owner.missiles;
    while (last && last->next) last = last->next;
    for (auto _ : state) {
        LaunchMissile(&owner);
        // The new node follows the old tail, or is the head when the list was empty.
        MissileNode* launched = last ? last->next : owner.missiles;
        benchmark::DoNotOptimize(launched);
        MissileNode* slot = launched;
        // Unlinking and deleting the new node keeps the list at range(0) nodes for every launch.
        UnlinkMissile(&owner.missiles, &slot);
        delete launched;
    }
    Free(owner);
}
BENCHMARK(BM_LaunchOntoList)->Arg(0)->Arg(100)->Arg(10000);

}  // namespace
