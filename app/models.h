// Mesh records: a .x mesh with its materials and textures, on one device.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct ModelRecord;

// Player 1's ship, player 2's ship, maze, missile, heart; view 1's copy first.
extern ModelRecord* g_Models[10];

ModelRecord* LoadModel(const char* fileName, IDirect3DDevice9** device);
void DrawModel(DWORD count, ModelRecord* model, IDirect3DDevice9** device, ID3DXMesh** mesh);
