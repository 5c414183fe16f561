// What the game-rule tests share: players at their start, fake sounds in the
// sound slots, a frame rig that runs whole view frames on a recording device.
#pragma once

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "game/game.h"
#include "math/vecmath.h"
#include "app/sound.h"
#include "app/frame_clock.h"
#include "app/startup.h"
#include "counter/testing.h"
#include "fakes/fake_sound.h"
#include "fakes/recording_device.h"

namespace gametest {

// A player record as start-up makes it, at stored position (x, z).
inline PlayerState StartPlayer(float x, float z, float energy = 3.0f) {
    PlayerState player{};
    player.eye = D3DXVECTOR3(0.0f, 0.0f, -70.0f);
    player.worldMatrix = IdentityMatrix();
    player.viewMatrix = IdentityMatrix();
    player.position = D3DXVECTOR3(x, 0.0f, z);
    player.radius = 20.0f;
    player.energy = energy;
    player.lightningFrame = 1;
    return player;
}

// Fake buffers in all six sound slots for the life of the object; the log
// holds "<slot name>.<call>" across all of them.
struct SoundSlots {
    std::vector<std::string> log;
    fakes::FakeSoundBuffer buffers[SOUND_COUNT];

    SoundSlots() {
        static const char* names[SOUND_COUNT] = {"launch", "music", "impact", "up", "down", "fence"};
        for (int i = 0; i < SOUND_COUNT; i++) {
            buffers[i].label = names[i];
            buffers[i].log = &log;
            g_Sounds[i] = &buffers[i];
        }
    }
    ~SoundSlots() {
        for (int i = 0; i < SOUND_COUNT; i++) g_Sounds[i] = nullptr;
    }
    SoundSlots(const SoundSlots&) = delete;
    SoundSlots& operator=(const SoundSlots&) = delete;
};

// The world matrices a recording device was given, in order.
inline std::vector<D3DMATRIX> WorldTransforms(const fakes::RecordingDevice& device) {
    std::vector<D3DMATRIX> worlds;
    for (const fakes::Call* call : device.All("SetTransform")) {
        if (!call->numbers.empty() && call->numbers[0] == D3DTS_WORLD) worlds.push_back(call->matrix);
    }
    return worlds;
}

inline size_t CountMissiles(const PlayerState& player) {
    size_t count = 0;
    for (const MissileNode* node = player.missiles; node; node = node->next) count++;
    return count;
}

inline void ReleaseMissiles(PlayerState& player) {
    while (player.missiles) {
        MissileNode* next = player.missiles->next;
        delete player.missiles;
        player.missiles = next;
    }
}

// Every counter reading is 25000 ticks after the last, so every frame passes the gate.
inline BOOL SteadyCounter(LARGE_INTEGER* count) {
    static LONGLONG now = 0;
    now += 25000;
    count->QuadPart = now;
    return TRUE;
}

// Two players, their controls and everything a view frame is handed, on one
// recording device. Frames run as view 1 (player 1's) or view 2 (player 2's).
class FrameRig {
public:
    FrameRig() : player1(StartPlayer(0.0f, 50.0f)), player2(StartPlayer(0.0f, -50.0f)) {
        controls1 = {0, 0, 2, 2};
        controls2 = {0, 0, 2, 2};
        projection = IdentityMatrix();
        savedProjection = g_Projection;
        savedClock = g_FrameClock;
        g_Projection = &projection;
        clock.QuadPart = 0;
        g_FrameClock = &clock;
        g_GameOverTicks = 0;
        standin::testing::SetPerformanceCounterHook(SteadyCounter);
    }
    ~FrameRig() {
        standin::testing::SetPerformanceCounterHook(nullptr);
        g_Projection = savedProjection;
        g_FrameClock = savedClock;
        g_GameOverTicks = 0;
        ReleaseMissiles(player1);
        ReleaseMissiles(player2);
    }
    FrameRig(const FrameRig&) = delete;
    FrameRig& operator=(const FrameRig&) = delete;

    void RunView1() {
        IDirect3DDevice9* slot = &device;
        RunViewFrame(nullptr, 3, &slot, textures, quads, &player1, &player2, &model, &model, &model,
                     &model, &model, &controls1);
    }
    void RunView2() {
        IDirect3DDevice9* slot = &device;
        RunViewFrame(nullptr, 3, &slot, textures, quads, &player2, &player1, &model, &model, &model,
                     &model, &model, &controls2);
    }

    fakes::RecordingDevice device;
    IDirect3DTexture9* textures[5] = {};
    IDirect3DVertexBuffer9* quads[2] = {};
    ModelRecord model{};     // no subsets: drawing it sets only the world transform
    PlayerState player1;
    PlayerState player2;
    ControlState controls1;
    ControlState controls2;

private:
    D3DMATRIX projection;
    D3DMATRIX* savedProjection;
    LARGE_INTEGER clock;
    LARGE_INTEGER* savedClock;
};

}  // namespace gametest
