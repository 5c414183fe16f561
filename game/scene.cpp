// The camera, the viewer's own ship, the maze and the other ship. Each view
// is centred on its own player: the maze and the other ship move, not the camera.
#include <cmath>
#include "game/game.h"
#include "math/vecmath.h"
#include "app/transforms.h"
#include "app/models.h"

// The eye is pulled back by the thrust zoom only while the view is rebuilt.
void ApplyCameraPullback(IDirect3DDevice9** device, PlayerState* viewer)
{
    (void)device;
    viewer->eye.z += viewer->zoom;
    BuildViewMatrix(*viewer, D3DXVECTOR3(0.0f, -0.707f, 0.707f));
    viewer->eye.z -= viewer->zoom;
}

// In front of the camera, leaning with the skid; the lean is not kept.
void DrawOwnShip(IDirect3DDevice9** device, PlayerState* viewer, ModelRecord* ship)
{
    D3DMATRIX& world = viewer->worldMatrix;
    world._42 = -15.0f;
    world._43 = 0.0f;
    world._41 = 0.0f;
    const D3DMATRIX kept = world;
    SetMatrixRotationY(world, -viewer->skid / 4.0f);
    ApplyWorldTransform(&world, device);
    world = kept;
    DrawModel(ship->materialCount, ship, device, &ship->mesh);
}

// Moved and turned so that the viewer stands at the origin facing +Z; drawn
// at the height the own ship left in the matrix.
void DrawMaze(IDirect3DDevice9** device, PlayerState* viewer, ModelRecord* maze)
{
    D3DMATRIX& world = viewer->worldMatrix;
    const double h = viewer->heading;
    const double x = viewer->position.x;
    const double z = viewer->position.z;
    world._41 = (float)(x * std::cos(h) + z * std::sin(h));
    world._43 = (float)(-x * std::sin(h) + z * std::cos(h));
    SetMatrixRotationY(world, viewer->heading);
    ApplyWorldTransform(&world, device);
    DrawModel(maze->materialCount, maze, device, &maze->mesh);
}

// The other ship where it stands relative to the viewer, without its skid.
void DrawOpponentShip(IDirect3DDevice9** device, PlayerState* viewer, PlayerState* other,
                      ModelRecord* ship)
{
    D3DMATRIX& world = other->worldMatrix;
    world._42 = -15.0f;
    world._43 = 0.0f;
    world._41 = 0.0f;
    world._33 = 1.0f;
    world._11 = 1.0f;
    world._31 = 0.0f;
    world._13 = 0.0f;
    const float dx = viewer->position.x - other->position.x;
    const float dz = viewer->position.z - other->position.z;
    const double h = viewer->heading;
    world._41 = (float)(dx * std::cos(h) + dz * std::sin(h));
    world._43 = (float)(-dx * std::sin(h) + dz * std::cos(h));
    SetMatrixRotationY(world, viewer->heading - other->heading);
    ApplyWorldTransform(&world, device);
    DrawModel(ship->materialCount, ship, device, &ship->mesh);
}
