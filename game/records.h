// The records every part of the game shares: the players, their missiles,
// their controls, the loaded meshes, the quads' vertices and the maze's walls.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

// One missile in its owner's list: negated maze coordinates, as a player's.
struct MissilePosition {
    float x;
    float z;
};

struct MissileNode {
    MissilePosition position;
    float heading;
    MissileNode* next;
    MissileNode* previous;
};

// Where a ship last crossed the outer fence, and its heading there.
struct FencePoint {
    float x;
    float z;
    float heading;
};

struct PlayerState {
    D3DMATRIX viewMatrix;
    D3DXVECTOR3 eye;
    D3DMATRIX worldMatrix;      // scratch for every world transform drawn with this record
    float skid;
    float turnRate;
    float speed;
    float zoom;
    float heading;
    D3DXVECTOR3 position;       // the player's place in the maze, negated; y stays 0
    MissileNode* missiles;      // first missile in flight, or none
    float radius;
    float heartSpin;
    BYTE collided;
    BYTE fenceActive;
    float energy;
    DWORD fireTimer;
    FencePoint fencePoint;
    DWORD lightningFrame;
};

// steerRight, steerLeft, thrust: 0 idle, 1 pressed, 2 released.
// fire: 0 ready, 1 launch requested, 2 launched.
struct ControlState {
    BYTE steerRight;
    BYTE steerLeft;
    BYTE thrust;
    BYTE fire;
};

struct ModelRecord {
    D3DMATERIAL9* materials;        // one per subset, ambient replaced by diffuse
    LPDIRECT3DTEXTURE9* textures;   // one per subset, or none
    DWORD materialCount;
    LPD3DXMESH mesh;
};

// Position, diffuse colour, one pair of texture coordinates: vertex format 0x142.
struct QuadVertex {
    float x, y, z;
    DWORD diffuse;
    float u, v;
};
#define QUAD_VERTEX_FORMAT 0x142

// One face of a maze wall, in maze coordinates.
struct WallSegment {
    float end0;
    float end1;
    float line;
};
