// The Direct3D 9 utility library's meshes: loading a .x file with its materials,
// and drawing it subset by subset.
#pragma once
#include <d3d9.h>
#include <d3dx9core.h>

struct IDirect3DDevice9;

// Mesh creation options.
#define D3DXMESH_32BIT 0x001
#define D3DXMESH_VB_SYSTEMMEM 0x010
#define D3DXMESH_VB_MANAGED 0x020
#define D3DXMESH_IB_SYSTEMMEM 0x100
#define D3DXMESH_IB_MANAGED 0x200
#define D3DXMESH_SYSTEMMEM 0x110
#define D3DXMESH_MANAGED 0x220

struct ID3DXBaseMesh : public IUnknown {
    // Draws the faces whose attribute (material number) is attribId.
    virtual HRESULT DrawSubset(DWORD attribId) = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    virtual DWORD GetOptions() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
};

struct ID3DXMesh : public ID3DXBaseMesh {
};
typedef ID3DXMesh* LPD3DXMESH;

// One material of a loaded mesh, with the texture file it names (or none).
typedef struct _D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    LPSTR pTextureFilename;
} D3DXMATERIAL, *LPD3DXMATERIAL;

HRESULT WINAPI D3DXLoadMeshFromXA(LPCSTR fileName, DWORD options, IDirect3DDevice9* device,
                                  LPD3DXBUFFER* adjacency, LPD3DXBUFFER* materials,
                                  LPD3DXBUFFER* effectInstances, DWORD* materialCount,
                                  LPD3DXMESH* mesh);
