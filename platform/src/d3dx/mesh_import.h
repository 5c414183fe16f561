// Reading a .x file into one mesh: every mesh of the file under its frame
// transforms, its materials one after the other in file order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>
#include <d3d9.h>
#include "d3d9/mesh_draw.h"
#include "d3dx/xfile/x_scene.h"

namespace standin {

struct ImportedMesh {
    BudgetVector<MeshVertex> vertices;
    BudgetVector<uint32_t> indices;       // three per triangle, grouped by subset
    BudgetVector<uint32_t> subsetFirst;   // first triangle of each subset, and the total last
    BudgetVector<ImportedMaterial> materials;
    DWORD parts = 0;                     // MeshVertexParts present in the file
};

// D3D_OK, E_FAIL for a file that cannot be opened, D3DXERR_INVALIDDATA for one
// that cannot be read as a mesh; every failure writes one line to standard error.
// Memory running out, or the process's budget, throws std::bad_alloc.
HRESULT ImportXFile(const char* fileName, ImportedMesh* out);

}  // namespace standin
