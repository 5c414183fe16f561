// Recording fakes of Direct3D 9: see recording_device.h.
#include "fakes/recording_device.h"

#include <algorithm>

namespace fakes {

// One log for the whole process, shared by every recording fake and FakeMesh, so tests can compare
// the order of calls across objects; nothing here clears it.
std::vector<std::string>& SharedLog() {
    static std::vector<std::string> log;
    return log;
}

// ---------------------------------------------------------------- CallRecord

static Call Named(const char* name, std::vector<double> numbers = {}, std::vector<const void*> pointers = {}) {
    // Packs a call's name, its numeric arguments as doubles and its pointer arguments for Record.
    Call call;
    call.name = name;
    call.numbers = std::move(numbers);
    call.pointers = std::move(pointers);
    return call;
}


// nth counts only calls with the matching name, 0 being the first: with calls A, B, A, Find("A",
// 1) passes the first A (nth becomes 0), skips B without counting it, and returns the second. The
// pointer is into `calls`, so a later call that grows it can leave the pointer dangling.
const Call* CallRecord::Find(const std::string& name, size_t nth) const {
    for (const Call& call : calls) {
        if (call.name == name && nth-- == 0) return &call;
    }
    return nullptr;
}

size_t CallRecord::Count(const std::string& name) const {
    return size_t(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

std::vector<std::string> CallRecord::Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.name);
    return names;
}

// Pointers in recording order, valid only until `calls` grows.
std::vector<const Call*> CallRecord::All(const std::string& name) const {
    std::vector<const Call*> found;
    for (const Call& call : calls) {
        if (call.name == name) found.push_back(&call);
    }
    return found;
}

HRESULT CallRecord::Record(Call call) {
    // Both the log and the lookup read call.name before the call is moved into `calls`.
    SharedLog().push_back(label + "." + call.name);
    auto result = results.find(call.name);
    calls.push_back(std::move(call));
    // afterCall sees the call already in `calls` and runs before the scripted result is returned;
    // a name with no scripted result gets D3D_OK.
    if (afterCall) afterCall(calls.back());
    return result == results.end() ? D3D_OK : result->second;
}

void CallRecord::RecordCounting(ComCall call) {
    // QueryInterface is not recorded.
    if (call == ComCall::AddRef) Record(Named("AddRef"));
    if (call == ComCall::Release) Record(Named("Release"));
}

// ---------------------------------------------------------------- FakeVertexBuffer

FakeVertexBuffer::FakeVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : RecordingFake("VertexBuffer"), length(length), usage(usage), fvf(fvf), pool(pool), bytes(length, 0) {}

HRESULT FakeVertexBuffer::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) {
    // Recording and the scripted result come first, so a scripted failure returns before any
    // argument check.
    HRESULT result = Record(Named("Lock", {double(offsetToLock), double(sizeToLock), double(flags)}, {data}));
    if (FAILED(result)) return result;
    // An offset equal to length passes, giving a pointer just past the last byte.
    if (!data || offsetToLock > length) return D3DERR_INVALIDCALL;
    // Writes go to a copy that Unlock commits; a second Lock before Unlock recopies `bytes` and
    // drops what the first lock wrote.
    staging = bytes;
    *data = staging.data() + offsetToLock;
    locked = true;
    return D3D_OK;
}

// What is written through the lock's pointer after this is lost, as on a device.
HRESULT FakeVertexBuffer::Unlock() {
    // Committed before recording, so the writes are kept even when Unlock has a scripted failure;
    // an Unlock without a Lock copies nothing.
    if (locked) bytes = staging;
    locked = false;
    return Record(Named("Unlock"));
}

// ---------------------------------------------------------------- FakeTexture

FakeTexture::FakeTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
    : RecordingFake("Texture"), width(width), height(height), format(format), pool(pool),
      pixels(size_t(width) * height, 0) {}

HRESULT FakeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    HRESULT result = Record(Named("GetLevelDesc", {double(level)}, {desc}));
    if (FAILED(result)) return result;
    // Only level 0 exists, and every field but format, pool, width and height stays zero.
    if (!desc || level != 0) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = format;
    desc->Pool = pool;
    desc->Width = width;
    desc->Height = height;
    return D3D_OK;
}

HRESULT FakeTexture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    HRESULT result = Record(Named("LockRect", {double(level), double(flags)}, {lockedRect, rect}));
    if (FAILED(result)) return result;
    if (!lockedRect || level != 0) return D3DERR_INVALIDCALL;
    // Four bytes per texel, so a 64-wide texture gets a pitch of 256. rect and flags are not
    // applied, so pBits is always the level's first row.
    lockedRect->Pitch = INT(width * 4);
    lockedRect->pBits = pixels.data();
    return D3D_OK;
}

HRESULT FakeTexture::UnlockRect(UINT level) { return Record(Named("UnlockRect", {double(level)})); }

// ---------------------------------------------------------------- RecordingDevice

DWORD RecordingDevice::RenderState(D3DRENDERSTATETYPE state, DWORD otherwise) const {
    // The last SetRenderState for this state wins: setting a state to 1 then 0 reads 0, and a
    // state never set reads `otherwise`.
    DWORD value = otherwise;
    for (const Call* call : All("SetRenderState")) {
        if (call->numbers[0] == double(state)) value = DWORD(call->numbers[1]);
    }
    return value;
}

HRESULT RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) {
    HRESULT result = Record(Named("CreateTexture",
                                  {double(width), double(height), double(levels), double(usage), double(format),
                                   double(pool)},
                                  {texture, sharedHandle}));
    // The call is logged even when a scripted failure or a null out-pointer refuses it.
    if (FAILED(result)) return result;
    if (!texture) return D3DERR_INVALIDCALL;
    // The device keeps ownership. The texture takes a copy of textureResults as it stands now, so
    // a later change reaches only textures made afterwards.
    textures.push_back(std::make_unique<FakeTexture>(width, height, format, pool));
    textures.back()->results = textureResults;
    *texture = textures.back().get();
    return D3D_OK;
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) {
    HRESULT result = Record(Named("CreateVertexBuffer", {double(length), double(usage), double(fvf), double(pool)},
                                  {vertexBuffer, sharedHandle}));
    if (FAILED(result)) return result;
    if (!vertexBuffer) return D3DERR_INVALIDCALL;
    // As for textures, with bufferResults.
    vertexBuffers.push_back(std::make_unique<FakeVertexBuffer>(length, usage, fvf, pool));
    vertexBuffers.back()->results = bufferResults;
    *vertexBuffer = vertexBuffers.back().get();
    return D3D_OK;
}

HRESULT RecordingDevice::BeginScene() { return Record(Named("BeginScene")); }

HRESULT RecordingDevice::EndScene() { return Record(Named("EndScene")); }

HRESULT RecordingDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                               DWORD stencil) {
    // Arguments are stored as doubles; a D3DCOLOR or any other 32-bit value fits without loss.
    return Record(Named("Clear", {double(count), double(flags), double(color), double(z), double(stencil)}, {rects}));
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Call call = Named("SetTransform", {double(state)}, {matrix});
    // The matrix is copied, so the test still sees its values after the caller's storage is gone,
    // which the pointer alone would not show.
    if (matrix) call.matrix = *matrix;
    return Record(std::move(call));
}

HRESULT RecordingDevice::SetMaterial(const D3DMATERIAL9* material) {
    Call call = Named("SetMaterial", {}, {material});
    // Copied for the same reason as the matrix.
    if (material) call.material = *material;
    return Record(std::move(call));
}

HRESULT RecordingDevice::SetLight(DWORD index, const D3DLIGHT9* light) {
    Call call = Named("SetLight", {double(index)}, {light});
    if (light) call.light = *light;
    return Record(std::move(call));
}

HRESULT RecordingDevice::LightEnable(DWORD index, BOOL enable) {
    return Record(Named("LightEnable", {double(index), double(enable)}));
}

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    return Record(Named("SetRenderState", {double(state), double(value)}));
}

HRESULT RecordingDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    return Record(Named("SetTexture", {double(stage)}, {texture}));
}

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
    return Record(Named("DrawPrimitive", {double(primitiveType), double(startVertex), double(primitiveCount)}));
}

HRESULT RecordingDevice::SetFVF(DWORD fvf) { return Record(Named("SetFVF", {double(fvf)})); }

HRESULT RecordingDevice::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                                         UINT stride) {
    return Record(Named("SetStreamSource", {double(streamNumber), double(offsetInBytes), double(stride)},
                        {streamData}));
}

HRESULT RecordingDevice::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                 const void* dirtyRegion) {
    return Record(Named("Present", {}, {sourceRect, destRect, destWindowOverride, dirtyRegion}));
}

// ---------------------------------------------------------------- RecordingDirect3D

RecordingDevice& RecordingDirect3D::Device() {
    // Made on first use and then reused, so every successful CreateDevice returns the same device,
    // whose calls log as "<label>.Device.<call>".
    if (!device) device = std::make_unique<RecordingDevice>(label + ".Device");
    return *device;
}

HRESULT RecordingDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    HRESULT result = Record(Named("GetAdapterDisplayMode", {double(adapter)}, {mode}));
    if (FAILED(result)) return result;
    if (!mode) return D3DERR_INVALIDCALL;
    *mode = displayMode;
    return D3D_OK;
}

HRESULT RecordingDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                                        D3DPRESENT_PARAMETERS* presentationParameters,
                                        IDirect3DDevice9** returnedDevice) {
    Call call = Named("CreateDevice", {double(adapter), double(deviceType), double(behaviorFlags)},
                      {focusWindow, presentationParameters, returnedDevice});
    // The parameters are copied before recording, so a test can read what was asked even of a
    // refused call.
    if (presentationParameters) call.present = *presentationParameters;
    HRESULT result = Record(std::move(call));
    if (FAILED(result)) return result;
    if (!presentationParameters || !returnedDevice) return D3DERR_INVALIDCALL;
    D3DFORMAT format = presentationParameters->BackBufferFormat;
    // An empty acceptedFormats accepts any back buffer format. Otherwise a format outside the list
    // is refused with D3DERR_NOTAVAILABLE, after the call has already been recorded.
    if (!acceptedFormats.empty() &&
        std::find(acceptedFormats.begin(), acceptedFormats.end(), format) == acceptedFormats.end()) {
        return D3DERR_NOTAVAILABLE;
    }
    *returnedDevice = &Device();
    return D3D_OK;
}

}  // namespace fakes
