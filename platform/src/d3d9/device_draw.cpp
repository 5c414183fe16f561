// The Direct3D device's drawing: its states applied to OpenGL's fixed-function
// pipeline, then vertex-buffer primitives or a mesh's indexed triangles.
#include "d3d9/device.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include "gl/context.h"
#include "d3d9/texture.h"
#include "d3d9/vertex_buffer.h"
#include "com/report.h"

namespace standin {

namespace {

// Any value not listed, D3DCMP_ALWAYS included, becomes GL_ALWAYS. Both the depth test and the
// alpha test use this mapping.
GLenum CompareFunction(DWORD f) {
    switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Any blend factor not listed becomes GL_ONE.
GLenum BlendFactor(DWORD b) {
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// D3DBLENDOP_ADD, and any operation not listed, become GL_FUNC_ADD.
GLenum BlendEquation(DWORD op) {
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Passes the colour's four floats to the light in r, g, b, a order, which is the order OpenGL
// expects.
void SetColor(GLenum light, GLenum which, const D3DCOLORVALUE& c) {
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, which, v);
}

// Sets the same colour on the material of both front and back faces, so culling settings never
// change which material is lit.
void SetMaterialColor(GLenum which, const D3DCOLORVALUE& c) {
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(GL_FRONT_AND_BACK, which, v);
}

// The vertex layout a flexible vertex format describes.
struct VertexLayout {
    // False when the position is not plain XYZ, or when more than 8 texture sets are given. The
    // other fields are then not to be used.
    bool valid;
    // The bytes in one vertex. DrawPrimitive refuses a stream stride smaller than this.
    UINT size;
    int normal;    // byte offsets, -1 when absent
    int diffuse;
    int texcoord;  // first set
    // The number of floats in the first set's coordinates; it is 2 unless the format says
    // otherwise.
    int texcoordSize;
};

// Walks the fields in Direct3D's fixed order and adds each present field's bytes. For example,
// D3DFVF_XYZ|D3DFVF_NORMAL|D3DFVF_DIFFUSE|D3DFVF_TEX1 puts the normal at 12, the diffuse colour at
// 24 and the texture coordinates at 28 with 2 floats, for a size of 36.
VertexLayout LayoutOf(DWORD fvf) {
    VertexLayout layout = {false, 0, -1, -1, -1, 2};
    // Only a position field equal to D3DFVF_XYZ is accepted. Any other value under this mask
    // leaves the layout invalid.
    const DWORD position = fvf & 0x400E;
    if (position != D3DFVF_XYZ) return layout;
    // The position is three floats, 12 bytes.
    UINT at = 12;
    if (fvf & D3DFVF_NORMAL) { layout.normal = static_cast<int>(at); at += 12; }
    if (fvf & 0x020) at += 4;  // point size
    if (fvf & D3DFVF_DIFFUSE) { layout.diffuse = static_cast<int>(at); at += 4; }
    if (fvf & D3DFVF_SPECULAR) at += 4;
    const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Direct3D allows at most 8 texture sets. A larger count leaves the layout invalid.
    if (sets > 8) return layout;
    for (DWORD i = 0; i < sets; ++i) {
        static const int kFloats[4] = {2, 3, 4, 1};
        // Each set's two format bits sit at bit 16 + 2i. Format 0 gives two floats, 1 gives three,
        // 2 gives four and 3 gives one. For example, set 1 with bits 18 and 19 equal to 1 takes 12
        // bytes.
        const int floats = kFloats[(fvf >> (16 + 2 * i)) & 3];
        // Only the first set is drawn. Later sets only add to the vertex size.
        if (i == 0) { layout.texcoord = static_cast<int>(at); layout.texcoordSize = floats; }
        at += 4 * floats;
    }
    layout.size = at;
    layout.valid = true;
    return layout;
}

// Turns a primitive count into the vertex count that glDrawArrays needs. For example, 4 primitives
// need 12 vertices as a triangle list but 6 as a strip or a fan. An unknown type returns false,
// which DrawPrimitive turns into D3DERR_INVALIDCALL.
bool VertexCountOf(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, UINT* vertices) {
    switch (type) {
    case D3DPT_POINTLIST: *mode = GL_POINTS; *vertices = primitives; return true;
    case D3DPT_LINELIST: *mode = GL_LINES; *vertices = primitives * 2; return true;
    case D3DPT_LINESTRIP: *mode = GL_LINE_STRIP; *vertices = primitives + 1; return true;
    case D3DPT_TRIANGLELIST: *mode = GL_TRIANGLES; *vertices = primitives * 3; return true;
    case D3DPT_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP; *vertices = primitives + 2; return true;
    case D3DPT_TRIANGLEFAN: *mode = GL_TRIANGLE_FAN; *vertices = primitives + 2; return true;
    default: return false;
    }
}

// Points OpenGL's client arrays at interleaved vertices. For each absent attribute the array is
// disabled and a constant is set: a zero normal, opaque white, or texture coordinate (0,0). This
// keeps a previous draw's arrays or values from leaking into this one. The arrays are read at draw
// time, so 'base' must stay valid until the draw call.
void PointArrays(const uint8_t* base, GLsizei stride, int normal, int diffuse, int texcoord, int texcoordSize) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, base);
    if (normal >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + normal);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    if (diffuse >= 0) {
        // A D3DCOLOR in memory is blue, green, red, alpha.
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + diffuse);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (texcoord >= 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(texcoordSize, GL_FLOAT, stride, base + texcoord);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoord2f(0.0f, 0.0f);
    }
}

}  // namespace

// Builds the projection as adjust times projection. The modelview starts as the view alone while
// the lights are placed, because GL_POSITION is transformed by the modelview current at that
// moment. World is multiplied in last, so that vertices get world x view.
void Device::ApplyTransformsAndLights() {
    // Direct3D's row-vector matrices are OpenGL's column-major ones: loading
    // view, then multiplying by world gives world x view.
    glMatrixMode(GL_PROJECTION);
    // Direct3D 9 samples pixels at their integer coordinates, half a pixel off
    // OpenGL's centres; its depth runs from 0 to 1. The back buffer's rows run
    // from the top, as Direct3D's and the window's own do, so y is turned over.
    GLfloat adjust[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Translation entries in column-major order. One unit of clip space spans half the viewport,
    // so 1/width is half a pixel. For example, with a width of 640, 1/640 moves x by 0.5 pixel.
    adjust[12] = 1.0f / static_cast<GLfloat>(width_);
    adjust[13] = 1.0f / static_cast<GLfloat>(height_);
    // With clip control, OpenGL takes Direct3D's 0..1 depth directly. Without it, z becomes 2z -
    // w, so 0 maps to -w and w maps to w, which is OpenGL's -1..1 range.
    if (GL().ClipControl) {
        GL().ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    } else {
        adjust[10] = 2.0f;
        adjust[14] = -1.0f;
    }
    glLoadMatrixf(adjust);
    // Multiplying after loading 'adjust' means the projection applies first and the adjustment
    // after it.
    glMultMatrixf(&projection_.m[0][0]);

    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&view_.m[0][0]);  // lights are placed in world space
    int used = 0;
    for (const auto& entry : lights_) {
        // std::map yields the lights in ascending index order. At most 8 enabled lights are mapped
        // onto GL_LIGHT0 to GL_LIGHT7, and any further enabled lights are ignored.
        if (!entry.second.enabled || used == 8) continue;
        const D3DLIGHT9& l = entry.second.light;
        const GLenum light = GL_LIGHT0 + used++;
        glEnable(light);
        SetColor(light, GL_DIFFUSE, l.Diffuse);
        SetColor(light, GL_SPECULAR, l.Specular);
        SetColor(light, GL_AMBIENT, l.Ambient);
        if (l.Type == D3DLIGHT_DIRECTIONAL) {
            // Direct3D gives the way the light travels; OpenGL the way towards it.
            const GLfloat towards[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
            glLightfv(light, GL_POSITION, towards);
            // A light unit keeps the spot and attenuation settings of whatever light it last held,
            // so a directional light resets them to no spot and no attenuation.
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
            glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
        } else {
            const GLfloat at[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
            glLightfv(light, GL_POSITION, at);
            // OpenGL divides by the sum of the attenuation terms, so an all-zero set would divide
            // by zero; a constant of 1 is used instead.
            const bool none = l.Attenuation0 == 0.0f && l.Attenuation1 == 0.0f && l.Attenuation2 == 0.0f;
            glLightf(light, GL_CONSTANT_ATTENUATION, none ? 1.0f : l.Attenuation0);
            glLightf(light, GL_LINEAR_ATTENUATION, l.Attenuation1);
            glLightf(light, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
            if (l.Type == D3DLIGHT_SPOT) {
                const GLfloat dir[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
                glLightfv(light, GL_SPOT_DIRECTION, dir);
                // Phi is the full outer cone angle in radians, while OpenGL wants the half-angle
                // in degrees, at most 90. For example, Phi = pi/2 gives 45 degrees.
                glLightf(light, GL_SPOT_CUTOFF, std::min(90.0f, l.Phi * 0.5f * 57.2957795f));
                // Falloff is clamped to OpenGL's exponent range of 0 to 128.
                glLightf(light, GL_SPOT_EXPONENT, std::min(128.0f, std::max(0.0f, l.Falloff)));
            } else {
                // A cutoff of 180 turns the spot cone off for point lights.
                glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            }
        }
    }
    // Turns off the light units this draw left unused, so lights from an earlier draw do not stay
    // lit.
    for (int i = used; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    glMultMatrixf(&world_.m[0][0]);
}

void Device::ApplyMaterial(bool vertexHasDiffuse) {
    // D3DRS_AMBIENT is an ARGB D3DCOLOR. For example, 0xFF204060 gives red 0x20/255, green
    // 0x40/255, blue 0x60/255 and alpha 1.
    const DWORD ambient = renderStates_[D3DRS_AMBIENT];
    const GLfloat global[4] = {((ambient >> 16) & 0xff) / 255.0f, ((ambient >> 8) & 0xff) / 255.0f,
                               (ambient & 0xff) / 255.0f, ((ambient >> 24) & 0xff) / 255.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    // Colour material is turned off first so that the glMaterialfv calls below take effect for
    // every colour. It is turned on again only when a vertex colour is chosen as a source.
    glDisable(GL_COLOR_MATERIAL);
    SetMaterialColor(GL_DIFFUSE, material_.Diffuse);
    SetMaterialColor(GL_AMBIENT, material_.Ambient);
    SetMaterialColor(GL_EMISSION, material_.Emissive);
    const D3DCOLORVALUE black = {0.0f, 0.0f, 0.0f, 0.0f};
    // Specular colour counts only while D3DRS_SPECULARENABLE is set; otherwise it is black.
    SetMaterialColor(GL_SPECULAR, renderStates_[D3DRS_SPECULARENABLE] ? material_.Specular : black);
    // Power is clamped to OpenGL's shininess range of 0 to 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.0f, std::max(0.0f, material_.Power)));
    // The vertex colour stands in for material colours whose source is it.
    if (vertexHasDiffuse && renderStates_[D3DRS_COLORVERTEX]) {
        const bool diffuse = renderStates_[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        const bool ambientToo = renderStates_[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        const bool emissive = renderStates_[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
        // OpenGL tracks only one material colour, or the ambient and diffuse pair, from the vertex
        // colour. Priority therefore goes to ambient with diffuse, then diffuse, then ambient,
        // then emissive. Only the D3DMCS_COLOR1 source counts.
        GLenum mode = 0;
        if (diffuse && ambientToo) mode = GL_AMBIENT_AND_DIFFUSE;
        else if (diffuse) mode = GL_DIFFUSE;
        else if (ambientToo) mode = GL_AMBIENT;
        else if (emissive) mode = GL_EMISSION;
        if (mode) {
            glColorMaterial(GL_FRONT_AND_BACK, mode);
            glEnable(GL_COLOR_MATERIAL);
        }
    }
}

void Device::ApplyPixelStates() {
    const DWORD* rs = renderStates_;
    // Depth testing needs both a depth buffer and a D3DRS_ZENABLE other than D3DZB_FALSE. Without
    // one of them, the depth function and write mask stay as they were.
    if (hasDepth_ && rs[D3DRS_ZENABLE] != D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Front faces are clockwise on the screen: counter-clockwise in OpenGL's
    // coordinates, whose y runs the other way.
    glFrontFace(GL_CCW);
    // D3DCULL_CCW removes faces that are counter-clockwise on the screen. Since front faces are
    // clockwise on the screen, these are the back faces. D3DCULL_CW removes the front faces.
    if (rs[D3DRS_CULLMODE] == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else if (rs[D3DRS_CULLMODE] == D3DCULL_CW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (rs[D3DRS_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        // Only the low byte of D3DRS_ALPHAREF is used, scaled to 0..1. For example, 0x80 gives
        // about 0.502.
        glAlphaFunc(CompareFunction(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xff) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
        GL().BlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    } else {
        glDisable(GL_BLEND);
    }
    // These settings are forced on every draw: no dithering or fog, smooth shading, and all four
    // channels written.
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glShadeModel(GL_SMOOTH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Called by both draw paths after BindFramebuffer. It sends the whole state every time: transforms
// and lights, then lighting and material, then pixel states, then texture stage 0.
void Device::ApplyState(bool vertexHasDiffuse) {
    ApplyTransformsAndLights();
    if (renderStates_[D3DRS_LIGHTING]) {
        glEnable(GL_LIGHTING);
        ApplyMaterial(vertexHasDiffuse);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
    if (renderStates_[D3DRS_NORMALIZENORMALS]) glEnable(GL_NORMALIZE);
    else glDisable(GL_NORMALIZE);
    ApplyPixelStates();
    // Stage 0 modulates the texture's colour with the diffuse colour and takes
    // the texture's alpha; without a texture the diffuse colour stands alone.
    if (texture_) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_->Name());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

// Checks run in a fixed order: the primitive type, the vertex format, the stream, and then the
// read bounds. A zero primitive count succeeds without drawing, but only after the format and
// stream checks pass.
HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    GLenum mode = 0;
    UINT vertexCount = 0;
    if (!VertexCountOf(type, primitiveCount, &mode, &vertexCount)) return D3DERR_INVALIDCALL;
    const VertexLayout layout = LayoutOf(fvf_);
    if (!layout.valid) {
        Report("Direct3D: DrawPrimitive with an unsupported vertex format 0x%x", fvf_);
        return D3DERR_INVALIDCALL;
    }
    if (!stream_ || streamStride_ < layout.size) {
        Report("Direct3D: DrawPrimitive without a fitting stream source");
        return D3DERR_INVALIDCALL;
    }
    if (primitiveCount == 0) return D3D_OK;
    // The last byte read is the offset, plus (start + count - 1) strides, plus one vertex. It is
    // computed in 64 bits so that it cannot wrap. For example, with offset 0, start 2, 3 vertices
    // and a stride and size of 36, the draw needs 180 bytes.
    const uint64_t end = static_cast<uint64_t>(streamOffset_) +
                         static_cast<uint64_t>(startVertex + static_cast<uint64_t>(vertexCount) - 1) * streamStride_ +
                         layout.size;
    if (end > stream_->Length()) {
        Report("Direct3D: DrawPrimitive reads past its vertex buffer");
        return D3DERR_INVALIDCALL;
    }
    if (!BindFramebuffer()) return D3DERR_INVALIDCALL;
    ApplyState(layout.diffuse >= 0);
    // The base already points at the start vertex, so glDrawArrays starts at 0.
    const uint8_t* base = stream_->Bytes() + streamOffset_ + static_cast<size_t>(startVertex) * streamStride_;
    PointArrays(base, static_cast<GLsizei>(streamStride_), layout.normal, layout.diffuse,
                texture_ ? layout.texcoord : -1, layout.texcoordSize);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
    return D3D_OK;
}

HRESULT Device::DrawMesh(const MeshVertex* vertices, UINT vertexCount, const uint32_t* indices,
                         UINT triangleCount, DWORD parts) {
    // Zero triangles succeed before the pointers are checked, so null arrays are allowed then.
    if (triangleCount == 0) return D3D_OK;
    // The cap keeps triangleCount * 3 at 0x7ffffffe or below, which fits both UINT and GLsizei.
    if (!vertices || !indices || triangleCount > 0x2aaaaaaa) return D3DERR_INVALIDCALL;
    // Every index is checked before anything is bound or drawn, so a bad index leaves nothing half
    // drawn.
    for (UINT i = 0; i < triangleCount * 3; ++i) {
        if (indices[i] >= vertexCount) {
            Report("Direct3D: mesh index %u out of range (%u vertices)", indices[i], vertexCount);
            return D3DERR_INVALIDCALL;
        }
    }
    if (!BindFramebuffer()) return D3DERR_INVALIDCALL;
    const bool diffuse = (parts & MESH_HAS_DIFFUSE) != 0;
    ApplyState(diffuse);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(vertices);
    // A mesh always uses the MeshVertex layout. The bits in 'parts' choose which fields are read,
    // and texture coordinates are always 2 floats.
    PointArrays(base, sizeof(MeshVertex), (parts & MESH_HAS_NORMAL) ? offsetof(MeshVertex, normal) : -1,
                diffuse ? offsetof(MeshVertex, diffuse) : -1,
                (texture_ && (parts & MESH_HAS_TEXCOORD)) ? offsetof(MeshVertex, texcoord) : -1, 2);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangleCount * 3), GL_UNSIGNED_INT, indices);
    return D3D_OK;
}

// Lets a caller holding only the interface pointer draw a mesh. A device that is not this class's
// own gives D3DERR_INVALIDCALL.
HRESULT DrawMeshTriangles(IDirect3DDevice9* device, const MeshVertex* vertices, UINT vertexCount,
                          const uint32_t* indices, UINT triangleCount, DWORD parts) {
    Device* ours = AsStandinDevice(device);
    if (!ours) return D3DERR_INVALIDCALL;
    return ours->DrawMesh(vertices, vertexCount, indices, triangleCount, parts);
}

}  // namespace standin
