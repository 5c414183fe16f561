// The game's five meshes as the generator builds them.
#pragma once
#include "meshes_xfile.h"

// Maze coordinates: the ships' plane is y = 0, the floor lies below it.
const float kMazeFloorY = -6.0f;
const float kMazeWallTopY = 8.0f;
const char kMazeFloorTexture[] = "sol.bmp";
const char kMazeWallTexture[] = "mur.bmp";

XMesh BuildShipMesh(const char* name, float red, float green, float blue);
XMesh BuildMazeMesh();
XMesh BuildMissileMesh();
XMesh BuildHeartMesh();
