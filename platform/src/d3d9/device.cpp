// The Direct3D device: creation, reference counting, states and resources.
#include "d3d9/device.h"

#include <cstdio>
#include <cstring>
#include <new>
#include "gl/context.h"
#include "d3d9/texture.h"
#include "d3d9/vertex_buffer.h"
#include "com/report.h"

namespace standin {

namespace {

// The world, view and projection transforms all start from this matrix.
D3DMATRIX IdentityMatrix() {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// The light LightEnable switches on when none was set at that index.
D3DLIGHT9 DefaultLight() {
    // A white directional light pointing along +z; the memset leaves its specular, ambient,
    // position and range at zero.
    D3DLIGHT9 light;
    std::memset(&light, 0, sizeof(light));
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

}  // namespace

// Null for any device not made by this code.
Device* AsStandinDevice(IDirect3DDevice9* device) { return dynamic_cast<Device*>(device); }

// Copies the back-buffer size, the depth flag and the present interval out of params; the
// reference taken on direct3D is given back in the destructor.
Device::Device(IDirect3D9* direct3D, HWND window, const D3DPRESENT_PARAMETERS& params)
    : direct3D_(direct3D),
      window_(window),
      width_(params.BackBufferWidth),
      height_(params.BackBufferHeight),
      hasDepth_(params.EnableAutoDepthStencil != FALSE),
      presentInterval_(params.PresentationInterval),
      world_(IdentityMatrix()),
      view_(IdentityMatrix()),
      projection_(IdentityMatrix()) {
    direct3D_->AddRef();
    std::memset(&material_, 0, sizeof(material_));
    // The platform's documented defaults of the states the device honours.
    std::memset(renderStates_, 0, sizeof(renderStates_));
    // The depth test starts on only when an automatic depth buffer was asked for.
    renderStates_[D3DRS_ZENABLE] = hasDepth_ ? D3DZB_TRUE : D3DZB_FALSE;
    renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates_[D3DRS_ALPHATESTENABLE] = FALSE;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates_[D3DRS_ALPHAREF] = 0;
    renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRS_ALPHABLENDENABLE] = FALSE;
    renderStates_[D3DRS_SPECULARENABLE] = FALSE;
    renderStates_[D3DRS_LIGHTING] = TRUE;
    renderStates_[D3DRS_AMBIENT] = 0;
    renderStates_[D3DRS_COLORVERTEX] = TRUE;
    renderStates_[D3DRS_NORMALIZENORMALS] = FALSE;
    renderStates_[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    renderStates_[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    renderStates_[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    renderStates_[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
}

Device::~Device() {
    // The OpenGL objects are deleted only while the context can be made current. Names still zero
    // (objects never made, when Create failed part-way) are skipped.
    if (MakeGLContextCurrent()) {
        GL().BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (framebuffer_) GL().DeleteFramebuffers(1, &framebuffer_);
        if (colorBuffer_) glDeleteTextures(1, &colorBuffer_);
        if (depthBuffer_) GL().DeleteRenderbuffers(1, &depthBuffer_);
    }
    direct3D_->Release();
}

HRESULT Device::Create(IDirect3D9* direct3D, HWND window, const D3DPRESENT_PARAMETERS& params,
                       const FramebufferFormats& formats, Device** device) {
    *device = nullptr;
    // The context must be current before OpenGL's limits can be queried.
    if (!MakeGLContextCurrent()) return D3DERR_NOTAVAILABLE;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (params.BackBufferWidth > static_cast<UINT>(maxSize) ||
        params.BackBufferHeight > static_cast<UINT>(maxSize)) {
        Report("Direct3D: a back buffer of %ux%u is larger than OpenGL offers (%d)",
                     params.BackBufferWidth, params.BackBufferHeight, maxSize);
        return D3DERR_NOTAVAILABLE;
    }
    // Drains earlier errors, so the glGetError below reports only the calls made during this
    // creation.
    while (glGetError() != GL_NO_ERROR) {
    }
    Device* made = new (std::nothrow) Device(direct3D, window, params);
    if (!made) return E_OUTOFMEMORY;
    // For example, 640x480 with GL_RGB565 and GL_DEPTH_COMPONENT16 is 307,200 texels × (2 + 2) =
    // 1,228,800 bytes, plus the two object sizes.
    const uint64_t texels = uint64_t(params.BackBufferWidth) * params.BackBufferHeight;
    const uint64_t colorBytes = formats.color == GL_RGB565 ? 2 : 4;
    // Zero when no depth buffer is asked for, matching the renderbuffer made only then.
    const uint64_t depthBytes = formats.depth == GL_DEPTH_COMPONENT16 ? 2 : formats.depth ? 4 : 0;
    // The colour texture and the depth buffer are each an object of OpenGL's besides.
    if (!made->buffers_.Hold(texels * (colorBytes + depthBytes) + 2 * kTextureObjectBytes)) {
        // The half-made device is released before returning, so *device stays null.
        made->Release();
        Report("Direct3D: no video memory for a back buffer of %ux%u", params.BackBufferWidth,
               params.BackBufferHeight);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    const GLEntryPoints& gl = GL();
    gl.GenFramebuffers(1, &made->framebuffer_);
    // The framebuffer stays bound through the attachments and the completeness check below.
    gl.BindFramebuffer(GL_FRAMEBUFFER, made->framebuffer_);
    // The colour buffer is a texture laid out as the windows' compositions are
    // (rows from the top, blue first), so that presenting copies it as it is.
    glGenTextures(1, &made->colorBuffer_);
    glBindTexture(GL_TEXTURE_2D, made->colorBuffer_);
    // Nearest filtering and a maximum level of 0 make the single-level texture complete without
    // mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // 16-bit colour is uploaded as GL_RGB with 5_6_5 packing; otherwise as GL_BGRA with
    // 8_8_8_8_REV, which gives blue-first bytes. A null pointer allocates storage without filling
    // it.
    const bool sixteenBits = formats.color == GL_RGB565;
    glTexImage2D(GL_TEXTURE_2D, 0, formats.color, params.BackBufferWidth, params.BackBufferHeight, 0,
                 sixteenBits ? GL_RGB : GL_BGRA, sixteenBits ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->colorBuffer_, 0);
    // The depth renderbuffer is made only when formats.depth is nonzero.
    if (formats.depth) {
        gl.GenRenderbuffers(1, &made->depthBuffer_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, made->depthBuffer_);
        gl.RenderbufferStorage(GL_RENDERBUFFER, formats.depth, params.BackBufferWidth, params.BackBufferHeight);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depthBuffer_);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // Read before the status check. An out-of-memory error becomes D3DERR_OUTOFVIDEOMEMORY with a
    // report; any other error, or an incomplete framebuffer, becomes D3DERR_NOTAVAILABLE without
    // one.
    const GLenum error = glGetError();
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && error == GL_NO_ERROR;
    if (!complete) {
        made->Release();
        if (error != GL_OUT_OF_MEMORY) return D3DERR_NOTAVAILABLE;
        Report("Direct3D: no video memory for a back buffer of %ux%u", params.BackBufferWidth,
                     params.BackBufferHeight);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // A new back buffer starts black, its depth buffer far.
    made->Clear(0, nullptr, D3DCLEAR_TARGET | (formats.depth ? D3DCLEAR_ZBUFFER : 0), 0xff000000, 1.0f, 0);
    *device = made;
    return D3D_OK;
}

// Drops the device's pointer only when it names this texture; any other texture leaves it in
// place.
void Device::Forget(Texture* texture) {
    if (texture_ == texture) texture_ = nullptr;
}

void Device::Forget(VertexBuffer* buffer) {
    if (stream_ == buffer) stream_ = nullptr;
}

// The checks run in order and the first failure wins. The reason is returned in *fault for the
// caller to report. Without a current context maxSize stays 0, so every size is refused as too
// large.
HRESULT Device::MakeTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DTexture9** texture, HANDLE* sharedHandle, const char** fault) {
    *fault = nullptr;
    // No fault is set here, so CreateTexture reports nothing for a null out-pointer.
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    GLint maxSize = 0;
    if (MakeGLContextCurrent()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (sharedHandle) *fault = "shared textures are not offered";
    else if (width == 0 || height == 0) *fault = "a texture needs a width and a height";
    else if (width > static_cast<UINT>(maxSize) || height > static_cast<UINT>(maxSize)) *fault = "texture too large";
    else if (levels > 1) *fault = "only single-level textures are offered";
    else if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) *fault = "unsupported texture format";
    else if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) *fault = "unsupported pool";
    else if (usage & ~static_cast<DWORD>(D3DUSAGE_DYNAMIC)) *fault = "unsupported texture usage";
    if (*fault) return D3DERR_INVALIDCALL;
    Texture* made = nullptr;
    const HRESULT result = Texture::Create(this, width, height, format, usage, pool, &made);
    if (SUCCEEDED(result)) *texture = made;
    return result;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) {
    const char* fault = nullptr;
    const HRESULT result = MakeTexture(width, height, levels, usage, format, pool, texture, sharedHandle, &fault);
    // A refusal names its reason; a failed creation is reported as lack of memory, with "video "
    // added for D3DERR_OUTOFVIDEOMEMORY.
    if (fault) Report("Direct3D: CreateTexture %ux%u refused: %s", width, height, fault);
    else if (FAILED(result) && texture)
        Report("Direct3D: CreateTexture %ux%u: out of %smemory", width, height,
               result == D3DERR_OUTOFVIDEOMEMORY ? "video " : "");
    return result;
}

// The usage and the vertex format change nothing: every pool is memory, and draws
// take their format from SetFVF.
HRESULT Device::CreateVertexBuffer(UINT length, DWORD, DWORD, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                   HANDLE* sharedHandle) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    const char* fault = nullptr;
    if (sharedHandle) fault = "shared buffers are not offered";
    else if (length == 0) fault = "a vertex buffer needs a length";
    else if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) fault = "unsupported pool";
    if (fault) {
        Report("Direct3D: CreateVertexBuffer of %u bytes refused: %s", length, fault);
        return D3DERR_INVALIDCALL;
    }
    *buffer = VertexBuffer::Create(this, length);
    if (!*buffer) {
        Report("Direct3D: CreateVertexBuffer of %u bytes: out of memory", length);
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    // Only the world, view and projection transforms are kept; any other state is refused. The
    // matrix is copied.
    if (state == D3DTS_WORLD) world_ = *matrix;
    else if (state == D3DTS_VIEW) view_ = *matrix;
    else if (state == D3DTS_PROJECTION) projection_ = *matrix;
    else return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    if (!material) return D3DERR_INVALIDCALL;
    material_ = *material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (!light) return D3DERR_INVALIDCALL;
    if (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_SPOT && light->Type != D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    const D3DVECTOR& d = light->Direction;
    // Spot and directional lights need a nonzero direction; a point light's direction is ignored.
    if (light->Type != D3DLIGHT_POINT && d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) return D3DERR_INVALIDCALL;
    if (light->Range < 0.0f) return D3DERR_INVALIDCALL;
    auto found = lights_.find(index);
    // A new slot starts disabled; an existing slot keeps its enabled flag and only has its light
    // replaced.
    if (found == lights_.end()) lights_[index] = LightSlot{*light, false};
    else found->second.light = *light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    auto found = lights_.find(index);
    if (found == lights_.end()) {
        // An index never set gets DefaultLight, even when it is being disabled.
        lights_[index] = LightSlot{DefaultLight(), enable != FALSE};
    } else {
        found->second.enabled = enable != FALSE;
    }
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // renderStates_ is indexed by the state's value directly; values of 256 and above are refused.
    if (static_cast<DWORD>(state) >= 256) return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    // Stages 0 to 7 are accepted.
    if (stage >= 8) return D3DERR_INVALIDCALL;
    Texture* ours = nullptr;
    if (texture) {
        ours = dynamic_cast<Texture*>(texture);
        // The texture must be one made by this code for this device. A null texture clears stage
        // 0.
        if (!ours || ours->Owner() != this) return D3DERR_INVALIDCALL;
    }
    // Only the first stage is drawn with; the later stages stay disabled.
    if (stage == 0) texture_ = ours;
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
    // Stored without checking; draws read their vertex layout from it.
    fvf_ = fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    // Only stream 0 exists. A null buffer clears it; offset and stride are stored without
    // checking.
    if (stream != 0) return D3DERR_INVALIDCALL;
    VertexBuffer* ours = nullptr;
    if (buffer) {
        ours = dynamic_cast<VertexBuffer*>(buffer);
        if (!ours || ours->Owner() != this) return D3DERR_INVALIDCALL;
    }
    stream_ = ours;
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
}

}  // namespace standin
