// The parameter file "param.qvd": key bindings, view size, energy, ambient light.
#pragma once
#include <cstdio>
#include <windows.h>
#include <d3d9.h>

struct PlayerState;

extern BYTE g_KeyThrust1, g_KeySteerRight1, g_KeySteerLeft1, g_KeyFire1;
extern BYTE g_KeyThrust2, g_KeySteerRight2, g_KeySteerLeft2, g_KeyFire2;
extern DWORD g_ViewWidth, g_ViewHeight;
extern D3DCOLOR g_AmbientColor;

DWORD ReadBigEndian32(FILE* stream);
// 0 once all 26 bytes are read; E_FAIL when the file is missing or short,
// in which case nothing of it is used.
HRESULT LoadParameterFile(PlayerState* player1, PlayerState* player2);
