// Camera, projection, placement and the scene's one light.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct PlayerState;

// Sets the camera from the player's viewMatrix.
void ApplyViewTransform(PlayerState* player, IDirect3DDevice9** device);
void ApplyProjectionTransform(D3DMATRIX* matrix, IDirect3DDevice9** device);
void ApplyWorldTransform(D3DMATRIX* matrix, IDirect3DDevice9** device);
// Only the type, diffuse colour, direction and range are filled in. Every other field, position
// and attenuation included, stays zero.
void ConfigureLight(BYTE index, BYTE kind, DWORD red, DWORD green, DWORD blue,
                    D3DXVECTOR3 direction, float range, IDirect3DDevice9** device);
// The ambient colour is used as given.
void EnableSceneLighting(IDirect3DDevice9** device, D3DCOLOR ambient);
void SwitchOnLight(BYTE index, IDirect3DDevice9** device);
