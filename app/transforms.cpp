// Camera, projection and placement transforms, and the scene's one light.
#include "app/transforms.h"
#include "game/records.h"

void ApplyViewTransform(PlayerState* player, IDirect3DDevice9** device) {
    (*device)->SetTransform(D3DTS_VIEW, &player->viewMatrix);
}

void ApplyProjectionTransform(D3DMATRIX* matrix, IDirect3DDevice9** device) {
    (*device)->SetTransform(D3DTS_PROJECTION, matrix);
}

void ApplyWorldTransform(D3DMATRIX* matrix, IDirect3DDevice9** device) {
    (*device)->SetTransform(D3DTS_WORLD, matrix);
}

// Kind 0 is a point light, 1 a spot light, anything else directional.
// The colour is used as given: 2 means 2.0, not 2/255.
void ConfigureLight(BYTE index, BYTE kind, DWORD red, DWORD green, DWORD blue,
                    D3DXVECTOR3 direction, float range, IDirect3DDevice9** device) {
    D3DLIGHT9 light;
    ZeroMemory(&light, sizeof(light));
    if (kind == 0) {
        light.Type = D3DLIGHT_POINT;
    } else if (kind == 1) {
        light.Type = D3DLIGHT_SPOT;
    } else {
        light.Type = D3DLIGHT_DIRECTIONAL;
    }
    light.Diffuse.r = (float)red;
    light.Diffuse.g = (float)green;
    light.Diffuse.b = (float)blue;
    light.Diffuse.a = 0.0f;
    light.Direction = direction;
    light.Range = range;
    (*device)->SetLight(index, &light);
}

void EnableSceneLighting(IDirect3DDevice9** device, D3DCOLOR ambient) {
    (*device)->SetRenderState(D3DRS_LIGHTING, TRUE);
    (*device)->SetRenderState(D3DRS_AMBIENT, ambient);
}

void SwitchOnLight(BYTE index, IDirect3DDevice9** device) {
    (*device)->LightEnable(index, TRUE);
}
