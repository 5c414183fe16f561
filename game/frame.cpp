// One view's frame: advance its own player by one step and draw the whole
// scene from that player's camera. The order of the steps matters: later
// steps read what earlier ones wrote.
#include "game/game.h"
#include "app/frame_clock.h"
#include "app/transforms.h"
#include "app/quads.h"
#include "app/params.h"
#include "app/startup.h"

static const DWORD FRAME_INTERVAL = 25000;
static const D3DCOLOR CLEAR_COLOUR = 0xFF0000FF;

void RunViewFrame(HWND otherWindow, DWORD clearFlags, IDirect3DDevice9** device,
                  IDirect3DTexture9** textures, IDirect3DVertexBuffer9** quads,
                  PlayerState* self, PlayerState* other, ModelRecord* ownShip, ModelRecord* maze,
                  ModelRecord* missile, ModelRecord* otherShip, ModelRecord* heart,
                  ControlState* controls)
{
    // Too soon after the last frame of either view: nothing at all.
    if (FrameClockTooSoon(FRAME_INTERVAL, g_FrameClock)) {
        return;
    }

    (*device)->Clear(0, nullptr, clearFlags, CLEAR_COLOUR, 1.0f, 0);
    (*device)->BeginScene();

    EnableSceneLighting(device, g_AmbientColor);
    ConfigureLight(0, 2, 2, 2, 2, D3DXVECTOR3(0.0f, -707.0f, 707.0f), 1000.0f, device);
    SwitchOnLight(0, device);

    // Tested before this frame's step of the counter.
    if (g_GameOverTicks == 300 && other->energy < 0.0f) {
        ShowGameOver(otherWindow);
    }

    if (self->zoom != 0.0f) {
        ApplyCameraPullback(device, self);
    }
    ApplyViewTransform(self, device);
    ApplyProjectionTransform(g_Projection, device);

    if (g_GameOverTicks != 0 && g_GameOverTicks < 300) {
        g_GameOverTicks++;
    }

    DrawEnergyHearts(device, heart, 12.57f, self);
    DrawOwnShip(device, self, ownShip);

    // Steering and motion.
    ClampTurnRate(self);
    SteerShip(controls, self);
    WrapHeading(self);
    StopFenceSound(self);
    ClampSpeed(self);
    ShipStep step = ComputeStepComponents(self);
    TestShipContact(self, other);
    TestFence(self);
    MoveShip(self, controls, step);
    ClampZoom(self);
    NegateUndoValues(self, &step);
    PassWalls(self, step);

    // Missiles: launch, flight, re-arm, hits.
    if (controls->fire == 1 && g_GameOverTicks < 50) {
        LaunchMissile(self);
        controls->fire = 2;
    }
    DrawAndAdvanceMissiles(device, missile, self, self->missiles);
    self->fireTimer += 1;
    if (self->fireTimer > 10) {
        self->fireTimer = 0;
        controls->fire = 0;
    }
    CheckMissileHits(self, other, self->missiles);

    DrawMaze(device, self, maze);
    DrawOpponentShip(device, self, other, otherShip);
    DrawOpponentMissiles(device, self, other, missile, other->missiles);

    if (self->collided == 1 && self->fenceActive == 1) {
        DrawOwnFenceLightning(device, quads, textures, self);
    }
    if (other->collided == 1 && other->fenceActive == 1) {
        DrawOpponentFenceLightning(device, quads, textures, self, other);
    }

    BeginAdditiveQuad(device, textures, quads);
    DrawEngineGlows(device, self);
    EndAdditiveQuad(device);

    (*device)->EndScene();
    (*device)->Present(nullptr, nullptr, nullptr, nullptr);
}
