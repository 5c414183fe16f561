// The game rules and the scene each view draws.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <dinput.h>
#include "game/records.h"

// Each view's frame reads one of these: a launch sets fire to 2, and fire returns to 0 once the
// player's fireTimer passes 10.
extern ControlState g_Controls1;
extern ControlState g_Controls2;
// Stays 0 during play. A missile hit that takes energy below 0 sets it to 1, and frames then count
// it up to 300. Hearts vanish once it is nonzero, launches stop from 50, and the game-over text
// shows at 300.
extern int g_GameOverTicks;
// Four groups of rows (0-6, 7-14, 15-22, 23-29). Missiles test only the first fifteen rows.
extern const WallSegment g_Walls[30];
extern float g_GlowRadius;
extern float g_GlowAngle;

// Per-view frame.
void RunViewFrame(HWND otherWindow, DWORD clearFlags, IDirect3DDevice9** device,
                  IDirect3DTexture9** textures, IDirect3DVertexBuffer9** quads,
                  PlayerState* self, PlayerState* other, ModelRecord* ownShip, ModelRecord* maze,
                  ModelRecord* missile, ModelRecord* otherShip, ModelRecord* heart,
                  ControlState* controls);

// Ship motion, contact and fence, in the order the frame takes them.
// This frame's step from the speed and the heading.
struct ShipStep {
    // Speed times 0.3 along the heading. At speed 10 and heading 0, cosStep is 3 and sinStep is 0.
    float cosStep;
    float sinStep;
};
void ClampTurnRate(PlayerState* player);
void WrapHeading(PlayerState* player);
void StopFenceSound(PlayerState* player);
void ClampSpeed(PlayerState* player);
// MoveShip must run before NegateUndoValues, and both before PassWalls, so the undo points
// opposite the move actually made.
ShipStep ComputeStepComponents(const PlayerState* player);
void TestShipContact(PlayerState* player, const PlayerState* other);
void TestFence(PlayerState* player);
void MoveShip(PlayerState* player, const ControlState* controls, ShipStep step);
// Takes z before x.
void NudgeShip(PlayerState* player, float dz, float dx, float dSpeed, float dZoom);
void ClampZoom(PlayerState* player);
void NegateUndoValues(const PlayerState* player, ShipStep* step);
// Tests only the groups the heading faces, unless the ship is recoiling.
void PassWalls(PlayerState* player, ShipStep step);

// Steering.
void SteerShip(const ControlState* controls, PlayerState* player);

// Maze walls.
void ResolveWallContacts(PlayerState* player, float firstWall, float endWall, float* scratch,
                         BYTE lowEnd, BYTE highEnd, float undo);

// Camera, ship and maze drawing.
void ApplyCameraPullback(IDirect3DDevice9** device, PlayerState* viewer);
void DrawOwnShip(IDirect3DDevice9** device, PlayerState* viewer, ModelRecord* ship);
void DrawMaze(IDirect3DDevice9** device, PlayerState* viewer, ModelRecord* maze);
void DrawOpponentShip(IDirect3DDevice9** device, PlayerState* viewer, PlayerState* other,
                      ModelRecord* ship);

// Missiles.
void LaunchMissile(PlayerState* player);
void DrawAndAdvanceMissiles(IDirect3DDevice9** device, ModelRecord* missile, PlayerState* player,
                            MissileNode* first);
void CheckMissileHits(PlayerState* player, PlayerState* other, MissileNode* first);
// The caller still holds the node and reads its next pointer before deleting it.
void UnlinkMissile(MissileNode** head, MissileNode** node);
void DrawOpponentMissiles(IDirect3DDevice9** device, PlayerState* viewer, PlayerState* other,
                          ModelRecord* missile, MissileNode* first);

// Energy, hearts and game over.
void DrawEnergyHearts(IDirect3DDevice9** device, ModelRecord* heart, float spinLimit,
                      PlayerState* player);
void ShowGameOver(HWND window);

// Keyboard poll.
void PollControls(LPDIRECTINPUTDEVICE* keyboardDevice, BYTE* keyTable);

// Engine glows and fence lightning.
void DrawEngineGlows(IDirect3DDevice9** device, PlayerState* viewer);
// Draws textures[lightningFrame] and then steps the frame through 1 to 4; the opponent's version
// only reads it.
void DrawOwnFenceLightning(IDirect3DDevice9** device, IDirect3DVertexBuffer9** quads,
                           IDirect3DTexture9** textures, PlayerState* viewer);
void DrawOpponentFenceLightning(IDirect3DDevice9** device, IDirect3DVertexBuffer9** quads,
                                IDirect3DTexture9** textures, PlayerState* viewer,
                                PlayerState* other);
