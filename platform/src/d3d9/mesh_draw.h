// What the Direct3D device offers the utility library's meshes: indexed triangles
// drawn with the device's current transforms, lights, material, texture and states.
#pragma once
#include <cstdint>
#include <windows.h>
#include <d3d9.h>

namespace standin {

struct MeshVertex {
    float position[3];
    float normal[3];
    float texcoord[2];
    DWORD diffuse;  // 0xAARRGGBB
};

enum MeshVertexParts : DWORD {
    MESH_HAS_NORMAL = 1,
    MESH_HAS_DIFFUSE = 2,
    MESH_HAS_TEXCOORD = 4
};

// Draws triangleCount triangles, three indices each, front faces clockwise as the
// device culls them. D3D_OK, or D3DERR_INVALIDCALL for a device that is not the
// stand-in's own or for indices out of range.
HRESULT DrawMeshTriangles(IDirect3DDevice9* device, const MeshVertex* vertices, UINT vertexCount,
                          const uint32_t* indices, UINT triangleCount, DWORD parts);

}  // namespace standin
