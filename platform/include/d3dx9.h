// The Direct3D 9 utility library: math types, textures and meshes.
#pragma once
#include <d3d9.h>
#include <d3dx9math.h>
#include <d3dx9tex.h>
#include <d3dx9mesh.h>
