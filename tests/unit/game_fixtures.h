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
#include "fakes/case_name.h"
#include "fakes/fake_sound.h"
#include "fakes/fake_mesh.h"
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

using fakes::CaseName;

// A world transform as the tests state it: the place (_41, _42, _43) and the
// turn about Y as its cosine (_11 and _33) and sine (_31, and -sine in _13).
struct Placement {
    float x, y, z;
    float cosine, sine;
};

inline void ExpectPlacedAt(const D3DMATRIX& m, const Placement& p, const std::string& what,
                           float tolerance = 2e-4f) {
    EXPECT_NEAR(m._41, p.x, tolerance) << what << ": x";
    EXPECT_NEAR(m._42, p.y, tolerance) << what << ": height";
    EXPECT_NEAR(m._43, p.z, tolerance) << what << ": z";
    EXPECT_NEAR(m._11, p.cosine, 1e-5f) << what << ": _11";
    EXPECT_NEAR(m._33, p.cosine, 1e-5f) << what << ": _33";
    EXPECT_NEAR(m._31, p.sine, 1e-5f) << what << ": _31";
    EXPECT_NEAR(m._13, -p.sine, 1e-5f) << what << ": _13";
}

// Drawings write only the place and the turn about Y (the glows also _22, as
// their scale): every other entry keeps its identity value.
inline void ExpectOnlyPlaceAndTurnWritten(const D3DMATRIX& m, const std::string& what, float entry22 = 1.0f) {
    const float others[9] = {m._12, m._14, m._21, m._23, m._24, m._32, m._34, m._22, m._44};
    const float identity[9] = {0, 0, 0, 0, 0, 0, 0, entry22, 1};
    const char* names[9] = {"_12", "_14", "_21", "_23", "_24", "_32", "_34", "_22", "_44"};
    for (int i = 0; i < 9; i++) EXPECT_FLOAT_EQ(others[i], identity[i]) << what << ": " << names[i];
}

// The thirty faces of the maze's eleven slabs, as the walls stand: end0, end1, line.
const WallSegment kMazeFaces[30] = {
    // Faces on Z = line met moving +Z, X from end0 (low) to end1 (high).
    {-90, 100, 100}, {0, 200, 0}, {-100, 100, -90}, {-100, 200, -200},
    {-200, -100, -250}, {-190, -100, 190}, {0, 190, 190},
    // Faces on X = line met moving -X, Z from end0 (low) to end1 (high).
    {190, 200, -100}, {-250, -240, -100}, {-80, 100, -90}, {100, 110, 100},
    {-90, -80, 100}, {0, 200, 200}, {-200, -100, 200}, {-240, 190, -190},
    // Faces on Z = line met moving -Z, X from end0 (high) to end1 (low).
    {-100, -200, 200}, {200, 0, 200}, {100, -100, 110}, {190, 0, 10},
    {100, -90, -80}, {200, 190, -100}, {190, -100, -190}, {-100, -190, -240},
    // Faces on X = line met moving +X, Z from end0 (high) to end1 (low).
    {200, -250, -200}, {110, -90, -100}, {-190, -200, -100}, {200, 190, 0},
    {10, 0, 0}, {190, 10, 190}, {-100, -190, 190},
};

// Appends a missile standing at stored (x, z) with that heading to the owner's
// list, through the launch itself; returns it.
inline MissileNode* AddMissile(PlayerState& owner, float x, float z, float heading = 0.0f) {
    PlayerState launcher = owner;
    launcher.position.x = x;
    launcher.position.z = z;
    launcher.heading = heading;
    LaunchMissile(&launcher);
    owner.missiles = launcher.missiles;
    MissileNode* last = owner.missiles;
    while (last->next) last = last->next;
    return last;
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

// The engine glows' radius and angle, as start-up works them out.
inline void SetGlowConstants() {
    g_GlowRadius = std::sqrt(335.53f);
    g_GlowAngle = std::asin(-16.8f / g_GlowRadius);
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
        SetGlowConstants();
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
        RunViewFrame(window2, 3, &slot, textures, quads, &player1, &player2, &ship1, &maze, &missile,
                     &ship2, &heart, &controls1);
    }
    void RunView2() {
        IDirect3DDevice9* slot = &device;
        RunViewFrame(window1, 3, &slot, textures, quads, &player2, &player1, &ship2, &maze, &missile,
                     &ship1, &heart, &controls2);
    }

    fakes::RecordingDevice device;
    HWND window1 = nullptr;   // the top view's window, where "GAME OVER" over player 1 goes
    HWND window2 = nullptr;
    IDirect3DTexture9* textures[5] = {};
    IDirect3DVertexBuffer9* quads[2] = {};
    // No subsets: drawing one sets only the world transform, unless a test gives it a mesh.
    ModelRecord ship1{};
    ModelRecord ship2{};
    ModelRecord maze{};
    ModelRecord missile{};
    ModelRecord heart{};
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
