// Mesh records: a .x mesh with its materials and textures, on one device.
#include "app/models.h"
#include "game/records.h"

// Even slots hold the copies made on view 1's device and odd slots the copies made on view 2's
// device. A mesh, its textures and its materials are only drawn with the device that loaded them.
ModelRecord* g_Models[10];

// The mesh goes into system memory on the given device. Only a failed mesh load returns nullptr. A
// failed texture leaves its slot null, and that material is then drawn untextured.
ModelRecord* LoadModel(const char* fileName, IDirect3DDevice9** device) {
    ModelRecord* model = new ModelRecord();
    LPD3DXBUFFER materialBuffer = nullptr;
    if (FAILED(D3DXLoadMeshFromXA(fileName, D3DXMESH_SYSTEMMEM, *device, nullptr, &materialBuffer, nullptr,
                                  &model->materialCount, &model->mesh))) {
        delete model;
        return nullptr;
    }
    // No material buffer means no materials, so the loop below never reads through a null pointer.
    // The arrays become zero-length allocations.
    if (materialBuffer == nullptr) model->materialCount = 0;
    D3DXMATERIAL* loaded =
        materialBuffer ? static_cast<D3DXMATERIAL*>(materialBuffer->GetBufferPointer()) : nullptr;
    model->materials = new D3DMATERIAL9[model->materialCount];
    model->textures = new LPDIRECT3DTEXTURE9[model->materialCount];
    for (DWORD i = 0; i < model->materialCount; i++) {
        model->materials[i] = loaded[i].MatD3D;
        // Ambient is copied from diffuse, so the scene's ambient colour lights each material in
        // its own diffuse colour.
        model->materials[i].Ambient = model->materials[i].Diffuse;
        // The slot is nulled first, so a material with no texture name, or one whose texture fails
        // to load, draws with SetTexture(0, nullptr).
        model->textures[i] = nullptr;
        if (loaded[i].pTextureFilename != nullptr &&
            FAILED(D3DXCreateTextureFromFileA(*device, loaded[i].pTextureFilename, &model->textures[i])))
            model->textures[i] = nullptr;
    }
    // Materials were copied out of the buffer and the names already used, so the buffer can go.
    if (materialBuffer) materialBuffer->Release();
    return model;
}

// The count is used as given, so it must not exceed the model's materialCount. Subset i is drawn
// with material i and texture i, and the mesh is passed separately from the model.
void DrawModel(DWORD count, ModelRecord* model, IDirect3DDevice9** device, ID3DXMesh** mesh) {
    for (DWORD i = 0; i < count; i++) {
        (*device)->SetMaterial(&model->materials[i]);
        (*device)->SetTexture(0, model->textures[i]);
        (*mesh)->DrawSubset(i);
    }
}
