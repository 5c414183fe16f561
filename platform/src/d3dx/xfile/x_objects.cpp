#include "d3dx/xfile/x_objects.h"

#include <cmath>
#include <cstring>
#include "com/report.h"

namespace standin {
namespace {

const int kMostNesting = 64;  // frames in frames, and objects in the objects skipped
const size_t kLongestFileName = 259;  // MAX_PATH less its terminating zero: what a file name can be
const uint32_t kMostHeldAhead = 65536;  // a declared count's items had before they are read; past it, room grows with them

template <typename T>
void HoldAhead(BudgetVector<T>* items, uint32_t count) {
    items->clear();
    items->reserve(count < kMostHeldAhead ? count : kMostHeldAhead);
}

std::array<float, 16> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Row vectors: a × b applies a first.
std::array<float, 16> Multiply(const std::array<float, 16>& a, const std::array<float, 16>& b) {
    std::array<float, 16> out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
    return out;
}

bool Is(const XToken& token, const char* name) {
    return token.length == std::strlen(name) && std::memcmp(token.text, name, token.length) == 0;
}

DWORD PackColour(const float c[4]) {
    auto byte = [](float v) {
        if (!(v > 0.0f)) return 0u;
        if (v >= 1.0f) return 255u;
        return static_cast<unsigned>(std::lround(v * 255.0f));
    };
    return (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
}

}  // namespace

bool XObjectReader::Fail(const std::string& what) {
    if (why_.empty()) why_ = tokens_->Where() + ": " + what;
    return false;
}

bool XObjectReader::Take(XToken* token) {
    if (hasPeeked_) {
        *token = peeked_;
        hasPeeked_ = false;
        return true;
    }
    std::string why;
    return tokens_->Next(token, &why) || Fail(why);
}

bool XObjectReader::Peek(const XToken** token) {
    if (!hasPeeked_) {
        std::string why;
        if (!tokens_->Next(&peeked_, &why)) return Fail(why);
        hasPeeked_ = true;
    }
    *token = &peeked_;
    return true;
}

// The next number or string, past the separators before it.
bool XObjectReader::TakeValue(XToken* token, const char* what) {
    do {
        if (!Take(token)) return false;
    } while (token->kind == XT_SEPARATOR);
    if (token->kind == XT_END) return Fail(std::string("the file ends before ") + what);
    return true;
}

bool XObjectReader::ReadInteger(uint32_t* value, const char* what) {
    XToken token;
    if (!TakeValue(&token, what)) return false;
    if (token.kind != XT_NUMBER || !token.isInteger) return Fail(std::string("expected a whole number for ") + what);
    *value = token.integer;
    return true;
}

// Whole numbers are numbers too: "1,0,0,0" is a matrix row.
bool XObjectReader::ReadFloat(float* value, const char* what) {
    XToken token;
    if (!TakeValue(&token, what)) return false;
    if (token.kind != XT_NUMBER) return Fail(std::string("expected a number for ") + what);
    *value = token.number;
    return true;
}

bool XObjectReader::ReadFloats(float* values, int count, const char* what) {
    for (int i = 0; i < count; ++i)
        if (!ReadFloat(&values[i], what)) return false;
    return true;
}

// A count of things of numbersEach numbers, held to what the file can still hold.
bool XObjectReader::ReadCount(uint32_t* count, uint64_t numbersEach, const char* what) {
    if (!ReadInteger(count, what)) return false;
    if (uint64_t(*count) * numbersEach > tokens_->MaxNumbersLeft())
        return Fail(std::to_string(*count) + " " + what + " cannot fit in the rest of the file");
    return true;
}

// After an object's type: its name if it has one, '{' and its GUID if it has one.
bool XObjectReader::OpenObject(const char* what, std::string* name) {
    XToken token;
    if (!Take(&token)) return false;
    if (token.kind == XT_NAME) {
        if (name) *name = token.Text();
        if (!Take(&token)) return false;
    }
    if (token.kind != XT_OPEN) return Fail(std::string(what) + " has no '{'");
    const XToken* next = nullptr;
    if (!Peek(&next)) return false;
    if (next->kind == XT_GUID) return Take(&token);
    return true;
}

// The next '{', '}' or the end, what stands before it passed over unread; a
// token already peeked at comes first, whatever it is.
bool XObjectReader::TakeBrace(XToken* token) {
    if (hasPeeked_) return Take(token);
    std::string why;
    return tokens_->NextBrace(token, &why) || Fail(why);
}

// Everything up to the '}' that closes the object already open: only its braces are looked at.
bool XObjectReader::SkipBody(const char* what) {
    int depth = 1;
    XToken token;
    while (depth > 0) {
        if (!TakeBrace(&token)) return false;
        if (token.kind == XT_END) return Fail(std::string("the file ends inside ") + what);
        if (token.kind == XT_OPEN && ++depth > kMostNesting) return Fail("objects nest too deeply");
        if (token.kind == XT_CLOSE) --depth;
    }
    return true;
}

bool XObjectReader::SkipObject(const XToken& type) {
    std::string what = type.Text();
    return OpenObject(what.c_str(), nullptr) && SkipBody(what.c_str());
}

// After '{': a name (and its GUID, or a GUID alone), then '}'.
bool XObjectReader::ReadReference(std::string* name) {
    XToken token;
    name->clear();
    if (!Take(&token)) return false;
    if (token.kind == XT_NAME) {
        *name = token.Text();
        if (!Take(&token)) return false;
    }
    if (token.kind == XT_GUID && !Take(&token)) return false;
    if (token.kind != XT_CLOSE) return Fail("a reference has no closing '}'");
    return true;
}

// The objects inside an object, to its '}'. onChild(type) reads a child it knows
// and returns 1, returns 0 for one to skip, -1 on failure; onReference(name)
// takes a "{ Name }" and returns false on failure.
template <typename OnChild, typename OnReference>
bool XObjectReader::ReadChildren(const char* what, OnChild onChild, OnReference onReference) {
    XToken token;
    for (;;) {
        if (!Take(&token)) return false;
        if (token.kind == XT_CLOSE) return true;
        if (token.kind == XT_SEPARATOR) continue;
        if (token.kind == XT_NAME) {
            int known = onChild(token);
            if (known < 0 || (known == 0 && !SkipObject(token))) return false;
        } else if (token.kind == XT_OPEN) {
            std::string name;
            if (!ReadReference(&name) || !onReference(name)) return false;
        } else if (token.kind == XT_END) {
            return Fail(std::string("the file ends inside ") + what);
        } else {
            return Fail(std::string("unexpected data in ") + what);
        }
    }
}

namespace {
int NoChild(const XToken&) { return 0; }
bool NoReference(const std::string&) { return true; }
}  // namespace

// The merge's cost is held by the scene as the file is read: past the budget,
// reading stops as running out of memory does.
void XObjectReader::CountMerge(uint64_t bytes) {
    if (!scene_->merge.Grow(bytes)) throw std::bad_alloc();
}

bool XObjectReader::ReadAll() {
    XToken token;
    for (;;) {
        if (!Take(&token)) return false;
        if (token.kind == XT_END) {
            scene_->plainAfter = plain_;
            return true;
        }
        if (token.kind == XT_SEPARATOR) continue;
        if (token.kind == XT_TEMPLATE) {
            if (!OpenObject("a template", nullptr) || !SkipBody("a template")) return false;
        } else if (token.kind != XT_NAME) {
            return Fail("unexpected data outside any object");
        } else if (Is(token, "Frame")) {
            if (!ReadFrame(1)) return false;
        } else if (Is(token, "Mesh")) {
            if (!ReadMesh()) return false;
        } else if (Is(token, "Material")) {
            uint32_t unused = 0;
            if (!ReadMaterial(&unused)) return false;
        } else if (!SkipObject(token)) {
            return false;
        }
    }
}

// The frame's transform applies to every mesh inside it, wherever the matrix stands.
bool XObjectReader::ReadFrame(int depth) {
    if (depth > kMostNesting) return Fail("frames nest too deeply");
    if (!OpenObject("a Frame", nullptr)) return false;
    size_t first = scene_->meshes.size();
    std::array<float, 16> matrix = Identity();
    auto child = [&](const XToken& type) {
        if (Is(type, "FrameTransformMatrix")) return ReadMatrix(&matrix) ? 1 : -1;
        if (Is(type, "Frame")) return ReadFrame(depth + 1) ? 1 : -1;
        if (Is(type, "Mesh")) return ReadMesh() ? 1 : -1;
        return 0;
    };
    if (!ReadChildren("a Frame", child, NoReference)) return false;
    if (matrix != Identity())
        for (size_t i = first; i < scene_->meshes.size(); ++i)
            scene_->meshes[i].matrix = Multiply(scene_->meshes[i].matrix, matrix);
    return true;
}

bool XObjectReader::ReadMatrix(std::array<float, 16>* matrix) {
    return OpenObject("a FrameTransformMatrix", nullptr) &&
           ReadFloats(matrix->data(), 16, "a frame's matrix") &&
           ReadChildren("a FrameTransformMatrix", NoChild, NoReference);
}

// A count, then that many vectors of three numbers.
bool XObjectReader::ReadVectors(BudgetVector<std::array<float, 3>>* vectors, const char* what, const char* one) {
    uint32_t count = 0;
    if (!ReadCount(&count, 3, what)) return false;
    HoldAhead(vectors, count);
    for (uint32_t i = 0; i < count; ++i) {
        vectors->emplace_back();
        if (!ReadFloats(vectors->back().data(), 3, one)) return false;
    }
    return true;
}

// A count of faces, then each face's count of corners and its indices, each
// below `limit`, into the list of `what`. With `merged` (the mesh's own faces,
// not its normals'), each corner's cost in the merge is counted as it is read.
bool XObjectReader::ReadFaces(const char* face, uint32_t limit, const char* what, BudgetVector<uint32_t>* sizes,
                              BudgetVector<uint32_t>* corners, bool merged) {
    const uint32_t kCountEvery = 4096;  // corners between counts, so that counting costs nothing in a game mesh
    const uint64_t corner = merged ? scene_->cost.perCorner : 0, triangle = merged ? scene_->cost.perTriangle : 0;
    uint32_t faces = 0;
    if (!ReadCount(&faces, 1, "faces")) return false;
    HoldAhead(sizes, faces);
    uint64_t uncounted = 0;  // the merge's cost of the corners read since the last count
    uint32_t sinceCount = 0;
    for (uint32_t f = 0; f < faces; ++f) {
        uint32_t size = 0;
        if (!ReadCount(&size, 1, "corners of a face")) return false;
        sizes->push_back(size);
        for (uint32_t k = 0; k < size; ++k) {
            uncounted += corner + (k >= 2 ? triangle : 0);  // from its third corner on, each makes a triangle
            if (++sinceCount == kCountEvery) {
                CountMerge(uncounted);
                uncounted = sinceCount = 0;
            }
            uint32_t index = 0;
            if (!ReadInteger(&index, "a face's corner")) return false;
            if (index >= limit)
                return Fail(std::string(face) + " " + std::to_string(f) + " names " + what + " " + std::to_string(index) +
                            " of " + std::to_string(limit));
            corners->push_back(index);
        }
    }
    CountMerge(uncounted);
    return true;
}

bool XObjectReader::ReadMesh() {
    if (!OpenObject("a Mesh", nullptr)) return false;
    XMeshData mesh;
    mesh.matrix = Identity();
    if (!ReadVectors(&mesh.positions, "vertices", "a vertex") ||
        !ReadFaces("face", uint32_t(mesh.positions.size()), "vertex", &mesh.faceSizes, &mesh.faceCorners, true))
        return false;
    bool hasList = false;
    auto child = [&](const XToken& type) {
        if (Is(type, "MeshNormals")) return ReadNormals(&mesh) ? 1 : -1;
        if (Is(type, "MeshTextureCoords")) return ReadTexcoords(&mesh) ? 1 : -1;
        if (Is(type, "MeshVertexColors")) return ReadColours(&mesh) ? 1 : -1;
        if (!Is(type, "MeshMaterialList")) return 0;
        if (hasList) {
            Fail("a mesh has a second material list");
            return -1;
        }
        hasList = true;
        return ReadMaterialList(&mesh) ? 1 : -1;
    };
    if (!ReadChildren("a Mesh", child, NoReference)) return false;
    if (mesh.materials.empty()) CountMerge(scene_->cost.perMaterial);  // its grey subset
    if (mesh.faceSizes.empty() && mesh.materials.empty() && mesh.colours.empty() && mesh.texcoords.empty()) {
        ++plain_;
        return true;
    }
    mesh.plainBefore = plain_;
    plain_ = 0;
    scene_->meshes.push_back(std::move(mesh));
    return true;
}

// Normals, and for every face of the mesh the normal of each of its corners.
bool XObjectReader::ReadNormals(XMeshData* mesh) {
    if (!OpenObject("MeshNormals", nullptr)) return false;
    BudgetVector<uint32_t> sizes;
    mesh->normalCorners.clear();
    if (!ReadVectors(&mesh->normals, "normals", "a normal") ||
        !ReadFaces("normals face", uint32_t(mesh->normals.size()), "normal", &sizes, &mesh->normalCorners, false))
        return false;
    if (sizes.size() != mesh->faceSizes.size())
        return Fail("the normals have " + std::to_string(sizes.size()) + " faces, the mesh " +
                    std::to_string(mesh->faceSizes.size()));
    for (size_t f = 0; f < sizes.size(); ++f)
        if (sizes[f] != mesh->faceSizes[f])
            return Fail("normals face " + std::to_string(f) + " has " + std::to_string(sizes[f]) +
                        " corners, the face " + std::to_string(mesh->faceSizes[f]));
    return ReadChildren("MeshNormals", NoChild, NoReference);
}

bool XObjectReader::ReadTexcoords(XMeshData* mesh) {
    if (!OpenObject("MeshTextureCoords", nullptr)) return false;
    uint32_t count = 0;
    if (!ReadCount(&count, 2, "texture coordinates")) return false;
    if (count != mesh->positions.size())
        return Fail(std::to_string(count) + " texture coordinates for " + std::to_string(mesh->positions.size()) +
                    " vertices");
    mesh->texcoords.resize(count);
    for (std::array<float, 2>& t : mesh->texcoords)
        if (!ReadFloats(t.data(), 2, "texture coordinates")) return false;
    return ReadChildren("MeshTextureCoords", NoChild, NoReference);
}

// Pairs of a vertex and its colour; a vertex the list leaves out is opaque white.
bool XObjectReader::ReadColours(XMeshData* mesh) {
    if (!OpenObject("MeshVertexColors", nullptr)) return false;
    uint32_t count = 0;
    if (!ReadCount(&count, 5, "vertex colours")) return false;
    mesh->colours.assign(mesh->positions.size(), 0xFFFFFFFFu);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        float rgba[4];
        if (!ReadInteger(&index, "a coloured vertex") || !ReadFloats(rgba, 4, "a vertex colour")) return false;
        if (index >= mesh->positions.size())
            return Fail("a colour names vertex " + std::to_string(index) + " of " +
                        std::to_string(mesh->positions.size()));
        mesh->colours[index] = PackColour(rgba);
    }
    return ReadChildren("MeshVertexColors", NoChild, NoReference);
}

// The material of each face, then the materials, written out or named, in their
// list's order. Faces past the last index given keep the last material given.
bool XObjectReader::ReadMaterialList(XMeshData* mesh) {
    if (!OpenObject("a MeshMaterialList", nullptr)) return false;
    uint32_t count = 0, indices = 0;
    size_t faces = mesh->faceSizes.size();
    if (!ReadCount(&count, 1, "materials") || !ReadCount(&indices, 1, "face materials")) return false;
    if (indices > faces)
        return Fail(std::to_string(indices) + " face materials for " + std::to_string(faces) + " faces");
    mesh->faceMaterials.assign(faces, 0);
    for (uint32_t f = 0; f < indices; ++f) {
        if (!ReadInteger(&mesh->faceMaterials[f], "a face's material")) return false;
        if (mesh->faceMaterials[f] >= count)
            return Fail("face " + std::to_string(f) + " names material " + std::to_string(mesh->faceMaterials[f]) +
                        " of " + std::to_string(count));
    }
    for (size_t f = indices; f < faces && indices > 0; ++f) mesh->faceMaterials[f] = mesh->faceMaterials[indices - 1];
    auto child = [&](const XToken& type) {
        if (!Is(type, "Material")) return 0;
        uint32_t index = 0;
        if (!ReadMaterial(&index)) return -1;
        CountMerge(scene_->cost.perMaterial);
        mesh->materials.push_back(index);
        return 1;
    };
    auto reference = [&](const std::string& name) {
        auto found = namedMaterials_.find(name);
        if (found == namedMaterials_.end()) return Fail("no material named " + Quoted(name));
        CountMerge(scene_->cost.perMaterial);
        mesh->materials.push_back(found->second);
        return true;
    };
    if (!ReadChildren("a MeshMaterialList", child, reference)) return false;
    if (mesh->materials.size() != count)
        return Fail("the material list declares " + std::to_string(count) + " materials and holds " +
                    std::to_string(mesh->materials.size()));
    return true;
}

// The face colour (RGBA), power, specular and emissive colours (RGB), and the
// first texture file the material names; *index: its place in the scene's materials.
bool XObjectReader::ReadMaterial(uint32_t* index) {
    std::string name;
    if (!OpenObject("a Material", &name)) return false;
    float values[11];
    if (!ReadFloats(values, 11, "a material")) return false;
    *index = uint32_t(scene_->materials.size());
    scene_->materials.emplace_back();
    ImportedMaterial* m = &scene_->materials.back();
    m->material.Diffuse = D3DCOLORVALUE{values[0], values[1], values[2], values[3]};
    m->material.Ambient = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f};
    m->material.Power = values[4];
    m->material.Specular = D3DCOLORVALUE{values[5], values[6], values[7], 1.0f};
    m->material.Emissive = D3DCOLORVALUE{values[8], values[9], values[10], 1.0f};
    auto child = [&](const XToken& type) {
        if (!Is(type, "TextureFilename") || m->textureFile) return 0;
        return ReadTextureFilename(m) ? 1 : -1;
    };
    if (!ReadChildren("a Material", child, NoReference)) return false;
    if (!name.empty()) namedMaterials_[name] = *index;
    return true;
}

bool XObjectReader::ReadTextureFilename(ImportedMaterial* m) {
    if (!OpenObject("a TextureFilename", nullptr)) return false;
    XToken token;
    if (!TakeValue(&token, "a texture file name")) return false;
    if (token.kind != XT_STRING) return Fail("expected a string for a texture file name");
    if (token.length > kLongestFileName)
        return Fail("a texture file name of " + std::to_string(token.length) + " characters, more than " +
                    std::to_string(kLongestFileName));
    if (token.length > 0) m->textureFile = std::make_shared<const std::string>(token.Text());
    return ReadChildren("a TextureFilename", NoChild, NoReference);
}

}  // namespace standin
