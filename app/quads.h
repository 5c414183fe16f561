// Effect textures and the additive quads they are drawn on.
#pragma once
#include <windows.h>
#include <d3d9.h>

struct PlayerState;

// Glow, lightning frames 1 to 4.
extern IDirect3DTexture9* g_View1Textures[5];
extern IDirect3DTexture9* g_View2Textures[5];
// 20 x 20 (engine glows), 100 x 100 (fence lightning).
extern IDirect3DVertexBuffer9* g_View1Quads[2];
extern IDirect3DVertexBuffer9* g_View2Quads[2];

HRESULT LoadTexture(IDirect3DDevice9** device, IDirect3DTexture9** texture, const char* fileName);
HRESULT CreateQuad(IDirect3DDevice9** device, IDirect3DVertexBuffer9** quad, float height, float width);
void BeginAdditiveQuad(IDirect3DDevice9** device, IDirect3DTexture9** texture, IDirect3DVertexBuffer9** quad);
void DrawQuadAt(IDirect3DDevice9** device, PlayerState* player);
void EndAdditiveQuad(IDirect3DDevice9** device);
