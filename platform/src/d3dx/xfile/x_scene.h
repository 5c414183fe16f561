// What a .x file holds for the game: its meshes, each under the product of its
// frames' transforms, with its normals, texture coordinates, vertex colours and
// the materials of its material list, all as the file writes them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <d3d9.h>

namespace standin {

// A material named once and used by many references holds one copy of its
// texture file's name.
struct ImportedMaterial {
    D3DMATERIAL9 material;
    std::shared_ptr<const std::string> textureFile;  // exactly as the file names it; none: no texture
};

struct XMeshData {
    std::vector<std::array<float, 3>> positions;
    std::vector<uint32_t> faceSizes;          // corners of each face
    std::vector<uint32_t> faceCorners;        // position indices, face after face
    std::vector<std::array<float, 3>> normals;
    std::vector<uint32_t> normalCorners;      // normal indices, laid out as faceCorners; empty: no normals
    std::vector<std::array<float, 2>> texcoords;  // one per position, or none
    std::vector<DWORD> colours;               // one per position (0xAARRGGBB), or none
    std::vector<uint32_t> faceMaterials;      // one per face, into materials
    std::vector<ImportedMaterial> materials;     // empty: the mesh has no material list
    std::array<float, 16> matrix;             // row vectors, translation in the last row
};

struct XScene {
    std::vector<XMeshData> meshes;
};

// Reads a whole .x file (text, binary or MSZip-compressed). False with *why set
// ("line 12: ..." or "byte 340: ..." where a place is known) when it is not one.
bool ReadXScene(const std::vector<uint8_t>& file, XScene* scene, std::string* why);

}  // namespace standin
