// The engine glows behind the own ship and the lightning where a ship last
// crossed the outer fence, both drawn as additive quads.
#include <cmath>
#include "game/game.h"
#include "math/vecmath.h"
#include "app/quads.h"

// The right glow's resting place at this radius and angle: (7.3, -16.8).
float g_GlowRadius = 0.0f;
float g_GlowAngle = 0.0f;

struct GlowPlace {
    float x;
    float z;
};

// Both glows turn with the ship's lean and fall back toward the camera.
static void PlaceGlows(float skid, GlowPlace* first, GlowPlace* second)
{
    const double r = g_GlowRadius;
    const float ahead = g_GlowAngle + skid / 4.0f;
    const float behind = g_GlowAngle - skid / 4.0f;
    if (skid > 0.0f) {
        first->x = (float)(r * std::cos((double)ahead));
        first->z = (float)(r * std::sin((double)ahead) - skid / 2.0);
        second->x = (float)(-r * std::cos((double)behind));
        second->z = (float)(r * std::sin((double)behind) - skid / 1.5);
    } else {
        first->x = (float)(-r * std::cos((double)behind));
        first->z = (float)(r * std::sin((double)behind) + skid / 2.0);
        second->x = (float)(r * std::cos((double)ahead));
        second->z = (float)(r * std::sin((double)ahead) + skid / 1.5);
    }
}

// The glow texture and quad are bound by the frame; each glow is scaled by speed.
void DrawEngineGlows(IDirect3DDevice9** device, PlayerState* viewer)
{
    D3DMATRIX& world = viewer->worldMatrix;
    const float scale = viewer->speed * 0.1f;
    world._42 = -18.0f;

    GlowPlace glows[2];
    PlaceGlows(viewer->skid, &glows[0], &glows[1]);
    for (const GlowPlace& glow : glows) {
        world._41 = glow.x;
        world._43 = glow.z;
        world._13 = 0.0f;
        world._31 = 0.0f;
        world._11 = scale;
        world._22 = scale;
        world._33 = scale;
        DrawQuadAt(device, viewer);
    }
    world._11 = 1.0f;
    world._22 = 1.0f;
    world._33 = 1.0f;
}

// The crossing point carried into the viewer's frame, upright at the ships'
// height and turned by the viewer's heading less the crossing heading.
static void PlaceLightning(D3DMATRIX& world, const PlayerState* viewer, const FencePoint& fence)
{
    world._42 = -15.0f;
    const float dx = viewer->position.x - fence.x;
    const float dz = viewer->position.z - fence.z;
    const double h = viewer->heading;
    world._41 = (float)(std::cos(h) * dx + std::sin(h) * dz);
    world._43 = (float)(std::cos(h) * dz - std::sin(h) * dx);
    SetMatrixRotationY(world, viewer->heading - fence.heading);
}

// The crossing player's own view steps the animation through frames 1 to 4.
void DrawOwnFenceLightning(IDirect3DDevice9** device, IDirect3DVertexBuffer9** quads,
                           IDirect3DTexture9** textures, PlayerState* viewer)
{
    PlaceLightning(viewer->worldMatrix, viewer, viewer->fencePoint);
    const DWORD frame = viewer->lightningFrame;
    viewer->lightningFrame = frame + 1;
    BeginAdditiveQuad(device, &textures[frame], &quads[1]);
    DrawQuadAt(device, viewer);
    EndAdditiveQuad(device);
    if (viewer->lightningFrame > 4) {
        viewer->lightningFrame = 1;
    }
}

// The other view shows the other player's current frame without stepping it.
void DrawOpponentFenceLightning(IDirect3DDevice9** device, IDirect3DVertexBuffer9** quads,
                                IDirect3DTexture9** textures, PlayerState* viewer,
                                PlayerState* other)
{
    PlaceLightning(other->worldMatrix, viewer, other->fencePoint);
    BeginAdditiveQuad(device, &textures[other->lightningFrame], &quads[1]);
    DrawQuadAt(device, other);
    EndAdditiveQuad(device);
}
