// What a .x file holds for the game: its meshes, each under the product of its
// frames' transforms, with its normals, texture coordinates, vertex colours and
// the materials of its material list, all as the file writes them. What it
// holds is counted against the process's memory as it is read: a file that
// would pass it throws std::bad_alloc.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <d3d9.h>
#include "com/budget.h"

namespace standin {

struct ImportedMaterial {
    D3DMATERIAL9 material;
    std::shared_ptr<const std::string> textureFile;  // exactly as the file names it; none: no texture
};

struct XMeshData {
    BudgetVector<std::array<float, 3>> positions;
    BudgetVector<uint32_t> faceSizes;          // corners of each face
    BudgetVector<uint32_t> faceCorners;        // position indices, face after face
    BudgetVector<std::array<float, 3>> normals;
    BudgetVector<uint32_t> normalCorners;      // normal indices, laid out as faceCorners; empty: no normals
    BudgetVector<std::array<float, 2>> texcoords;  // one per position, or none
    BudgetVector<DWORD> colours;               // one per position (0xAARRGGBB), or none
    BudgetVector<uint32_t> faceMaterials;      // one per face, into materials
    BudgetVector<uint32_t> materials;         // into the scene's materials; empty: the mesh has no material list
    std::array<float, 16> matrix;             // row vectors, translation in the last row
    uint64_t plainBefore = 0;                 // plain meshes read after the mesh before this one
};

// What merging the meshes into one will cost for each material, corner and
// triangle: the reader holds it as it reads, so that a file whose merge would
// pass the process's memory is refused before the rest of it is read.
struct XMergeCost {
    uint64_t perMaterial = 0, perCorner = 0, perTriangle = 0;
};

// A mesh with no faces, materials, colours or texture coordinates draws nothing,
// but still brings its own grey subset: such "plain" meshes are only counted.
struct XScene {
    BudgetVector<XMeshData> meshes;
    uint64_t plainAfter = 0;                  // plain meshes after the last one kept
    BudgetVector<ImportedMaterial> materials;  // every material read; references share one
    XMergeCost cost;
    BudgetHold merge;                         // the merge's cost for what has been read
};

// Reads a whole .x file (text, binary or MSZip-compressed). False with *why set
// ("line 12: ..." or "byte 340: ..." where a place is known) when it is not one.
// scene->cost is set by the caller.
bool ReadXScene(const BudgetVector<uint8_t>& file, XScene* scene, std::string* why);

}  // namespace standin
