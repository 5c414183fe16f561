// Vector and matrix operations: row vectors, 32-bit results.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

struct PlayerState;

D3DXVECTOR3 NormalizeVector(D3DXVECTOR3 v);
D3DXVECTOR3 SubtractVectors(D3DXVECTOR3 a, D3DXVECTOR3 b);
D3DXVECTOR3 CrossVectors(D3DXVECTOR3 a, D3DXVECTOR3 b);
float DotVectors(D3DXVECTOR3 a, D3DXVECTOR3 b);
D3DXVECTOR3 ScaleVector(float s, D3DXVECTOR3 v);

D3DMATRIX IdentityMatrix();
void SetMatrixTranslation(D3DMATRIX& m, float x, float y, float z);
void SetMatrixRotationX(D3DMATRIX& m, float angle);
void SetMatrixRotationY(D3DMATRIX& m, float angle);

// Writes the player's viewMatrix: looking from its eye at the point, +Y up.
void BuildViewMatrix(PlayerState& player, D3DXVECTOR3 lookAt);
// A new left-handed perspective projection; the caller owns it.
D3DMATRIX* NewPerspectiveMatrix(float fieldOfView, float nearDistance, float farDistance,
                                DWORD viewHeight, DWORD viewWidth);
