// The walk over a .x file's data objects: templates and unknown objects are
// skipped, frames, meshes and materials read into an XScene.
#pragma once
#include <map>
#include "d3dx/xfile/x_scene.h"
#include "d3dx/xfile/x_tokens.h"

namespace standin {

class XObjectReader {
public:
    XObjectReader(XTokenizer* tokens, XScene* scene) : tokens_(tokens), scene_(scene) {}
    // False with why() set ("line 12: ...") when the objects are not well formed.
    bool ReadAll();
    const std::string& why() const { return why_; }

private:
    bool Fail(const std::string& what);
    bool Take(XToken* token);
    bool Peek(const XToken** token);
    bool TakeBrace(XToken* token);
    bool TakeValue(XToken* token, const char* what);
    bool ReadInteger(uint32_t* value, const char* what);
    bool ReadFloat(float* value, const char* what);
    bool ReadFloats(float* values, int count, const char* what);
    bool ReadCount(uint32_t* count, uint64_t numbersEach, const char* what);
    bool OpenObject(const char* what, std::string* name);
    bool SkipBody(const char* what);
    bool SkipObject(const XToken& type);
    bool ReadReference(std::string* name);
    template <typename OnChild, typename OnReference>
    bool ReadChildren(const char* what, OnChild onChild, OnReference onReference);

    bool ReadFrame(int depth);
    bool ReadMatrix(std::array<float, 16>* matrix);
    bool ReadVectors(BudgetVector<std::array<float, 3>>* vectors, const char* what, const char* one);
    bool ReadFaces(const char* face, uint32_t limit, const char* what, BudgetVector<uint32_t>* sizes,
                   BudgetVector<uint32_t>* corners, bool merged);
    bool ReadMesh();
    bool ReadNormals(XMeshData* mesh);
    bool ReadTexcoords(XMeshData* mesh);
    bool ReadColours(XMeshData* mesh);
    bool ReadMaterialList(XMeshData* mesh);
    bool ReadMaterial(uint32_t* index);
    bool ReadTextureFilename(ImportedMaterial* material);
    void CountMerge(uint64_t bytes);

    XTokenizer* tokens_;
    XScene* scene_;
    XToken peeked_;
    bool hasPeeked_ = false;
    std::string why_;
    std::map<std::string, uint32_t, std::less<std::string>, BudgetAllocator<std::pair<const std::string, uint32_t>>>
        namedMaterials_;  // into the scene's materials, for references: "{ Name }"
    uint64_t plain_ = 0;  // plain meshes since the last one kept
};

}  // namespace standin
