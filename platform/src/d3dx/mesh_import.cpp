// The merge of a .x file's meshes into one: each corner becomes a vertex
// (corners alike in every part share one), each polygon the fan of triangles
// from its first corner, each material a subset.
#include "d3dx/mesh_import.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <d3dx9core.h>
#include <d3dx9mesh.h>
#include "com/report.h"

namespace standin {
namespace {

const long kMostFileBytes = 256L << 20;

struct VertexKey {
    MeshVertex v;
    bool operator==(const VertexKey& o) const { return std::memcmp(&v, &o.v, sizeof v) == 0; }
};

struct VertexHash {
    size_t operator()(const VertexKey& k) const {
        uint32_t words[sizeof(MeshVertex) / 4];
        std::memcpy(words, &k.v, sizeof words);
        uint64_t h = 14695981039346656037ull;
        for (uint32_t w : words) h = (h ^ w) * 1099511628211ull;
        return size_t(h ^ (h >> 32));
    }
};

// Counted as a whole before it is built (a bucket and a node for every corner at
// most), not node by node: the vertex lookups stay as fast as they were.
using VertexMap = std::unordered_map<VertexKey, uint32_t, VertexHash>;
const uint64_t kMostVertexMapBytesPerCorner = sizeof(void*) + 2 * sizeof(void*) + sizeof(VertexMap::value_type);

struct Builder {
    ImportedMesh* out;
    VertexMap known;
    bool colours;  // vertex colours stand in for the material only when every mesh has them
};

// Without a material list a mesh is drawn in one plain grey.
ImportedMaterial DefaultMaterial() {
    ImportedMaterial m = {};
    m.material.Diffuse = D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1.0f};
    m.material.Specular = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 1.0f};
    m.material.Emissive = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 1.0f};
    m.material.Power = 1.0f;
    return m;
}

uint32_t AddVertex(Builder& b, const MeshVertex& v) {
    auto found = b.known.emplace(VertexKey{v}, uint32_t(b.out->vertices.size()));
    if (found.second) b.out->vertices.push_back(v);
    return found.first->second;
}

// The frame's transform of positions, and of normals (the inverse transpose of its
// 3 x 3 part, as cofactors with the determinant's sign); a normal keeps the length
// the file gave it.
struct Transform {
    const std::array<float, 16>* m;
    bool identity;
    float normal[9];
};

Transform MakeTransform(const std::array<float, 16>& m) {
    Transform t;
    t.m = &m;
    t.identity = m == std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto a = [&](int i, int j) { return m[4 * i + j]; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            t.normal[3 * i + j] = a(i1, j1) * a(i2, j2) - a(i1, j2) * a(i2, j1);
        }
    float det = a(0, 0) * t.normal[0] + a(0, 1) * t.normal[1] + a(0, 2) * t.normal[2];
    if (det < 0.0f)
        for (float& c : t.normal) c = -c;
    return t;
}

void Apply(const Transform& t, const std::array<float, 3>& p, float out[3]) {
    const std::array<float, 16>& m = *t.m;
    for (int j = 0; j < 3; ++j) out[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + m[12 + j];
}

void ApplyToNormal(const Transform& t, const std::array<float, 3>& n, float out[3]) {
    for (int j = 0; j < 3; ++j) out[j] = n[0] * t.normal[j] + n[1] * t.normal[3 + j] + n[2] * t.normal[6 + j];
    float before = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    float after = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (after > 0.0f)
        for (int j = 0; j < 3; ++j) out[j] *= before / after;
}

MeshVertex MakeVertex(const XMeshData& mesh, const Transform& t, size_t corner, bool colours) {
    uint32_t i = mesh.faceCorners[corner];
    MeshVertex v = {};
    if (t.identity) std::memcpy(v.position, mesh.positions[i].data(), sizeof v.position);
    else Apply(t, mesh.positions[i], v.position);
    if (!mesh.normalCorners.empty()) {
        const std::array<float, 3>& n = mesh.normals[mesh.normalCorners[corner]];
        if (t.identity) std::memcpy(v.normal, n.data(), sizeof v.normal);
        else ApplyToNormal(t, n, v.normal);
    }
    if (!mesh.texcoords.empty()) {
        v.texcoord[0] = mesh.texcoords[i][0];
        v.texcoord[1] = mesh.texcoords[i][1];
    }
    v.diffuse = colours ? mesh.colours[i] : 0xFFFFFFFFu;
    return v;
}

// The mesh's faces material by material, each in file order, its subsets after
// those of the meshes before it.
void AddMesh(Builder& b, const XMeshData& mesh, uint32_t materials) {
    Transform t = MakeTransform(mesh.matrix);
    auto materialOf = [&](size_t f) { return mesh.faceMaterials.empty() ? 0 : mesh.faceMaterials[f]; };
    BudgetVector<size_t> faceStart(mesh.faceSizes.size());
    BudgetVector<uint32_t> byMaterial(size_t(materials) + 1, 0);
    size_t corner = 0;
    for (size_t f = 0; f < mesh.faceSizes.size(); ++f) {
        faceStart[f] = corner;
        corner += mesh.faceSizes[f];
        ++byMaterial[materialOf(f) + 1];
    }
    for (uint32_t m = 0; m < materials; ++m) byMaterial[m + 1] += byMaterial[m];
    BudgetVector<uint32_t> order(mesh.faceSizes.size());
    BudgetVector<uint32_t> next(byMaterial.begin(), byMaterial.end() - 1);
    for (size_t f = 0; f < mesh.faceSizes.size(); ++f) order[next[materialOf(f)]++] = uint32_t(f);

    BudgetVector<uint32_t>& indices = b.out->indices;
    for (uint32_t m = 0; m < materials; ++m) {
        b.out->subsetFirst.push_back(uint32_t(indices.size() / 3));
        for (uint32_t i = byMaterial[m]; i < byMaterial[m + 1]; ++i) {
            uint32_t f = order[i];
            uint32_t size = mesh.faceSizes[f];
            if (size < 3) continue;  // points and lines draw nothing
            auto vertex = [&](uint32_t k) { return AddVertex(b, MakeVertex(mesh, t, faceStart[f] + k, b.colours)); };
            uint32_t first = vertex(0), previous = vertex(1);
            for (uint32_t k = 2; k < size; ++k) {
                uint32_t current = vertex(k);
                indices.push_back(first);
                indices.push_back(previous);
                indices.push_back(current);
                previous = current;
            }
        }
    }
}

// Each a grey subset without faces.
void AddPlainMeshes(ImportedMesh* out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        out->materials.push_back(DefaultMaterial());
        out->subsetFirst.push_back(uint32_t(out->indices.size() / 3));
    }
}

HRESULT Refuse(const char* fileName, const std::string& why, HRESULT result) {
    Report("D3DXLoadMeshFromXA: %s: %s", fileName, why.c_str());
    return result;
}

bool ReadFile(const char* fileName, BudgetVector<uint8_t>* bytes, std::string* why) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        *why = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    long length = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    bool ok = length >= 0 && length <= kMostFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(size_t(length));
        ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    if (!ok) *why = length > kMostFileBytes ? "the file is too large for a mesh" : "the file cannot be read";
    return ok;
}

}  // namespace

HRESULT ImportXFile(const char* fileName, ImportedMesh* out) {
    BudgetVector<uint8_t> bytes;
    std::string why;
    if (!ReadFile(fileName, &bytes, &why)) return Refuse(fileName, why, E_FAIL);
    XScene scene;
    // A material is kept, starts a subset, and has its entry in the buffer the loader hands back.
    scene.cost.perMaterial = sizeof(ImportedMaterial) + sizeof(uint32_t) + sizeof(D3DXMATERIAL);
    scene.cost.perCorner = kMostVertexMapBytesPerCorner;
    scene.cost.perTriangle = 3 * sizeof(uint32_t);
    if (!ReadXScene(bytes, &scene, &why)) return Refuse(fileName, why, D3DXERR_INVALIDDATA);
    if (scene.meshes.empty() && scene.plainAfter == 0) return Refuse(fileName, "the file holds no mesh", D3DXERR_INVALIDDATA);
    bytes = BudgetVector<uint8_t>();

    // What the mesh will hold is had before it is built, so that a mesh larger
    // than memory is refused before it is made; the reader held it until now.
    scene.merge.Clear();
    *out = ImportedMesh();
    Builder b;
    b.out = out;
    b.colours = scene.plainAfter == 0;
    size_t corners = 0, triangles = 0, materials = scene.plainAfter;
    for (const XMeshData& mesh : scene.meshes) {
        b.colours = b.colours && !mesh.colours.empty() && mesh.plainBefore == 0;
        materials += mesh.plainBefore;
        if (!mesh.normalCorners.empty()) out->parts |= MESH_HAS_NORMAL;
        if (!mesh.texcoords.empty()) out->parts |= MESH_HAS_TEXCOORD;
        materials += mesh.materials.empty() ? 1 : mesh.materials.size();
        corners += mesh.faceCorners.size();
        for (uint32_t size : mesh.faceSizes) triangles += size < 3 ? 0 : size - 2;
    }
    if (b.colours) out->parts |= MESH_HAS_DIFFUSE;
    out->materials.reserve(materials);
    out->subsetFirst.reserve(materials + 1);
    out->indices.reserve(3 * triangles);
    BudgetHold vertexMap;
    if (!vertexMap.Hold(kMostVertexMapBytesPerCorner * corners)) throw std::bad_alloc();
    b.known.reserve(corners);
    for (const XMeshData& mesh : scene.meshes) {
        AddPlainMeshes(out, mesh.plainBefore);
        if (mesh.materials.empty()) out->materials.push_back(DefaultMaterial());
        for (uint32_t m : mesh.materials) out->materials.push_back(scene.materials[m]);
        AddMesh(b, mesh, mesh.materials.empty() ? 1 : uint32_t(mesh.materials.size()));
    }
    AddPlainMeshes(out, scene.plainAfter);
    out->subsetFirst.push_back(static_cast<uint32_t>(out->indices.size() / 3));
    if (out->indices.empty()) return Refuse(fileName, "the file holds no faces", D3DXERR_INVALIDDATA);
    return D3D_OK;
}

}  // namespace standin
