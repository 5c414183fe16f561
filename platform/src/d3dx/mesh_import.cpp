#include "d3dx/mesh_import.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <d3dx9core.h>

namespace standin {
namespace {

// Assimp's .x reader turns the file right-handed, reverses every face and flips
// v; these three steps undo exactly that, so what comes back is what was written.
const unsigned kImportSteps = aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder |
                              aiProcess_FlipUVs | aiProcess_ValidateDataStructure;

struct Corner {
    aiVector3D position;
    aiVector3D normal;
    aiVector3D texcoord;
    aiColor4D colour;
};

struct Builder {
    ImportedMesh* out;
    std::unordered_map<std::string, uint32_t> known;  // vertex bytes -> index
    std::vector<std::vector<uint32_t>> subsetIndices;
    bool colours;  // vertex colours stand in for the material only when every part has them
};

DWORD PackColour(const aiColor4D& c) {
    auto byte = [](float v) {
        if (!(v > 0.0f)) return 0u;
        if (v >= 1.0f) return 255u;
        return static_cast<unsigned>(std::lround(v * 255.0f));
    };
    return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

uint32_t AddVertex(Builder& b, const MeshVertex& v) {
    std::string key(reinterpret_cast<const char*>(&v), sizeof v);
    auto found = b.known.find(key);
    if (found != b.known.end()) return found->second;
    uint32_t index = static_cast<uint32_t>(b.out->vertices.size());
    b.out->vertices.push_back(v);
    b.known.emplace(std::move(key), index);
    return index;
}

// A normal follows its frame's rotation and keeps the length the file gave it.
aiVector3D TransformNormal(const aiMatrix3x3& normalMatrix, const aiVector3D& n) {
    aiVector3D t = normalMatrix * n;
    float before = n.Length(), after = t.Length();
    if (after > 0.0f) t *= before / after;
    return t;
}

MeshVertex MakeVertex(const aiMesh* mesh, unsigned i, const aiMatrix4x4& frame,
                      const aiMatrix3x3& normalMatrix, bool colours) {
    MeshVertex v = {};
    aiVector3D p = frame * mesh->mVertices[i];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    if (mesh->HasNormals()) {
        aiVector3D n = TransformNormal(normalMatrix, mesh->mNormals[i]);
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
    }
    if (mesh->HasTextureCoords(0)) {
        v.texcoord[0] = mesh->mTextureCoords[0][i].x;
        v.texcoord[1] = mesh->mTextureCoords[0][i].y;
    }
    v.diffuse = colours ? PackColour(mesh->mColors[0][i]) : 0xFFFFFFFFu;
    return v;
}

HRESULT AddMesh(Builder& b, const aiMesh* mesh, const aiMatrix4x4& frame, const char* fileName) {
    aiMatrix3x3 normalMatrix(frame);
    normalMatrix.Inverse().Transpose();
    std::vector<uint32_t>& target = b.subsetIndices[mesh->mMaterialIndex];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices < 3) continue;  // points and lines draw nothing
        std::vector<uint32_t> corner(face.mNumIndices);
        for (unsigned k = 0; k < face.mNumIndices; ++k) {
            if (face.mIndices[k] >= mesh->mNumVertices) {
                std::fprintf(stderr, "D3DXLoadMeshFromXA: %s: a face names a vertex it lacks\n", fileName);
                return D3DXERR_INVALIDDATA;
            }
            corner[k] = AddVertex(b, MakeVertex(mesh, face.mIndices[k], frame, normalMatrix, b.colours));
        }
        // A polygon becomes the fan of triangles from its first corner.
        for (unsigned k = 1; k + 1 < face.mNumIndices; ++k) {
            target.push_back(corner[0]);
            target.push_back(corner[k]);
            target.push_back(corner[k + 1]);
        }
    }
    return D3D_OK;
}

HRESULT AddNode(Builder& b, const aiScene* scene, const aiNode* node, const aiMatrix4x4& parent,
                const char* fileName) {
    aiMatrix4x4 frame = parent * node->mTransformation;
    for (unsigned m = 0; m < node->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
        if (mesh->HasNormals()) b.out->parts |= MESH_HAS_NORMAL;
        if (mesh->HasTextureCoords(0)) b.out->parts |= MESH_HAS_TEXCOORD;
        HRESULT result = AddMesh(b, mesh, frame, fileName);
        if (FAILED(result)) return result;
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c) {
        HRESULT result = AddNode(b, scene, node->mChildren[c], frame, fileName);
        if (FAILED(result)) return result;
    }
    return D3D_OK;
}

D3DCOLORVALUE ColourValue(const aiColor4D& c) { return D3DCOLORVALUE{c.r, c.g, c.b, c.a}; }

ImportedMaterial ConvertMaterial(const aiMaterial* source) {
    ImportedMaterial m = {};
    aiColor4D diffuse(0.0f, 0.0f, 0.0f, 1.0f), specular(0.0f, 0.0f, 0.0f, 1.0f),
        emissive(0.0f, 0.0f, 0.0f, 1.0f);
    float power = 0.0f;
    source->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    source->Get(AI_MATKEY_COLOR_SPECULAR, specular);
    source->Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
    source->Get(AI_MATKEY_SHININESS, power);
    specular.a = 1.0f;
    emissive.a = 1.0f;
    m.material.Diffuse = ColourValue(diffuse);
    m.material.Ambient = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f};
    m.material.Specular = ColourValue(specular);
    m.material.Emissive = ColourValue(emissive);
    m.material.Power = power;
    aiString texture;
    if (source->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS && texture.length > 0) {
        m.hasTexture = true;
        m.textureFile = texture.C_Str();
    }
    return m;
}

bool FileOpens(const char* fileName) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

HRESULT ImportXFile(const char* fileName, ImportedMesh* out) {
    if (!FileOpens(fileName)) {
        std::fprintf(stderr, "D3DXLoadMeshFromXA: cannot open %s\n", fileName);
        return E_FAIL;
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(fileName, kImportSteps);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        std::fprintf(stderr, "D3DXLoadMeshFromXA: %s is not a readable .x mesh: %s\n", fileName,
                     importer.GetErrorString());
        return D3DXERR_INVALIDDATA;
    }
    if (scene->mNumMeshes == 0) {
        std::fprintf(stderr, "D3DXLoadMeshFromXA: %s holds no mesh\n", fileName);
        return D3DXERR_INVALIDDATA;
    }

    *out = ImportedMesh();
    for (unsigned i = 0; i < scene->mNumMaterials; ++i)
        out->materials.push_back(ConvertMaterial(scene->mMaterials[i]));

    Builder b;
    b.out = out;
    b.colours = false;
    b.subsetIndices.resize(out->materials.size());
    bool colours = true;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        colours = colours && scene->mMeshes[i]->HasVertexColors(0);
        if (scene->mMeshes[i]->mMaterialIndex >= out->materials.size()) {
            std::fprintf(stderr, "D3DXLoadMeshFromXA: %s: a mesh names a material it lacks\n", fileName);
            return D3DXERR_INVALIDDATA;
        }
    }
    b.colours = colours;
    if (colours) out->parts |= MESH_HAS_DIFFUSE;

    HRESULT result = AddNode(b, scene, scene->mRootNode, aiMatrix4x4(), fileName);
    if (FAILED(result)) return result;

    for (const std::vector<uint32_t>& subset : b.subsetIndices) {
        out->subsetFirst.push_back(static_cast<uint32_t>(out->indices.size() / 3));
        out->indices.insert(out->indices.end(), subset.begin(), subset.end());
    }
    out->subsetFirst.push_back(static_cast<uint32_t>(out->indices.size() / 3));
    if (out->indices.empty()) {
        std::fprintf(stderr, "D3DXLoadMeshFromXA: %s holds no faces\n", fileName);
        return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}

}  // namespace standin
