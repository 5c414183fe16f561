// Effect textures, and the textured squares drawn with additive blending
// for the engine glows and the fence lightning.
#include <cstring>
#include "app/quads.h"
#include "app/transforms.h"
#include "game/records.h"

IDirect3DTexture9* g_View1Textures[5];
IDirect3DTexture9* g_View2Textures[5];
IDirect3DVertexBuffer9* g_View1Quads[2];
IDirect3DVertexBuffer9* g_View2Quads[2];

// A white vertex colour, modulated by the texture, leaves the texel colour as it is.
static const DWORD kOpaqueWhite = 0xFFFFFFFF;
// The 24 bytes are six 4-byte fields. The same size is the stream stride and the basis of the
// buffer size, so both rely on it.
static_assert(sizeof(QuadVertex) == 24, "a quad vertex is 24 bytes");

// E_FAIL when D3DX cannot make the texture from the file, 0 otherwise.
HRESULT LoadTexture(IDirect3DDevice9** device, IDirect3DTexture9** texture, const char* fileName) {
    if (FAILED(D3DXCreateTextureFromFileA(*device, fileName, texture))) {
        return E_FAIL;
    }
    return 0;
}

// Four vertices drawn as a strip: lower left, upper left, lower right, upper right.
// The image's top row runs along the lower edge.
HRESULT CreateQuad(IDirect3DDevice9** device, IDirect3DVertexBuffer9** quad, float height, float width) {
    if (FAILED((*device)->CreateVertexBuffer(4 * sizeof(QuadVertex), 0, QUAD_VERTEX_FORMAT,
                                             D3DPOOL_DEFAULT, quad, NULL))) {
        return E_FAIL;
    }
    void* data;
    if (FAILED((*quad)->Lock(0, 0, &data, 0))) {
        return E_FAIL;
    }
    float w = width / 2.0f;
    float h = height / 2.0f;
    QuadVertex vertices[4] = {
        {-w, -h, 0.0f, kOpaqueWhite, 0.0f, 0.0f},
        {-w, +h, 0.0f, kOpaqueWhite, 0.0f, 1.0f},
        {+w, -h, 0.0f, kOpaqueWhite, 1.0f, 0.0f},
        {+w, +h, 0.0f, kOpaqueWhite, 1.0f, 1.0f},
    };
    // Copies all four vertices, 96 bytes.
    std::memcpy(data, vertices, sizeof(vertices));
    (*quad)->Unlock();
    return 0;
}

// Lighting off lets the white vertex colour pass unlit. ONE/ONE blending adds each texel onto the
// frame, so black texels change nothing. This state stays set for any number of DrawQuadAt calls
// until EndAdditiveQuad.
void BeginAdditiveQuad(IDirect3DDevice9** device, IDirect3DTexture9** texture, IDirect3DVertexBuffer9** quad) {
    (*device)->SetRenderState(D3DRS_LIGHTING, FALSE);
    (*device)->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    (*device)->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    (*device)->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    (*device)->SetStreamSource(0, *quad, 0, sizeof(QuadVertex));
    (*device)->SetFVF(QUAD_VERTEX_FORMAT);
    (*device)->SetTexture(0, *texture);
}

// The quad is placed with the player's world matrix. Two triangles come from the four-vertex
// strip.
void DrawQuadAt(IDirect3DDevice9** device, PlayerState* player) {
    ApplyWorldTransform(&player->worldMatrix, device);
    (*device)->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

// Puts back what meshes are drawn with: no blending or alpha test, lighting on. The blend factors
// are left set but unused while blending is off.
void EndAdditiveQuad(IDirect3DDevice9** device) {
    (*device)->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    (*device)->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    (*device)->SetRenderState(D3DRS_LIGHTING, TRUE);
}
