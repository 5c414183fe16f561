// Recording fakes of Direct3D 9 for unit tests: a device, the Direct3D object that
// makes devices, and the vertex buffers and textures a device makes.
//
// Every call on a fake is appended to its `calls`, in order, with its arguments:
//   - `numbers`: every integer, enum, BOOL and float argument, in argument order
//     (a D3DXVECTOR3 or rectangle counts as its components);
//   - `pointers`: every object, handle and record address, in argument order;
//   - `matrix`, `light`, `material`, `present`: a copy of the record that
//     SetTransform, SetLight, SetMaterial and CreateDevice receive.
// Each call is also appended to SharedLog() as "<label>.<method>", so a test can
// check the order of calls across several fakes (the teardown's, for instance).
//
// A call returns D3D_OK unless the test has set a result for its method with
// Fail("CreateVertexBuffer") or Fail("Lock", D3DERR_INVALIDCALL).
//
// Fakes are owned by the test (or by the fake that made them) and never delete
// themselves: Release only counts down `references` and is recorded.
//
//   fakes::RecordingDevice device;
//   IDirect3DDevice9* slot = &device;
//   CreateQuad(&slot, &quad, 20, 100);
//   const fakes::Call* call = device.Find("CreateVertexBuffer");
//   fakes::FakeVertexBuffer* buffer = device.vertexBuffers[0].get();
//   const QuadVertex* v = reinterpret_cast<const QuadVertex*>(buffer->bytes.data());
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <d3d9.h>
#include "fakes/fake_com_object.h"

namespace fakes {

struct Call {
    std::string name;
    std::vector<double> numbers;
    std::vector<const void*> pointers;
    D3DMATRIX matrix{};
    D3DLIGHT9 light{};
    D3DMATERIAL9 material{};
    D3DPRESENT_PARAMETERS present{};
};

// "<label>.<method>" of every call on every fake, in order. Clear it in a test's set-up.
std::vector<std::string>& SharedLog();

// What every recording fake has: its calls, the results a test sets, look-ups.
class CallRecord {
public:
    explicit CallRecord(std::string label) : label(std::move(label)) {}

    std::string label;
    std::vector<Call> calls;
    std::map<std::string, HRESULT> results;
    // When set, runs after each call is recorded (to change the world mid-run).
    std::function<void(const Call&)> afterCall;

    // From now on the method returns `result` (E_FAIL unless given).
    void Fail(const std::string& method, HRESULT result = E_FAIL) { results[method] = result; }
    // The nth call of that name (0 the first), or none.
    const Call* Find(const std::string& name, size_t nth = 0) const;
    size_t Count(const std::string& name) const;
    // The names of all calls, in order.
    std::vector<std::string> Names() const;
    // Every call of that name, in order.
    std::vector<const Call*> All(const std::string& name) const;

protected:
    // Appends the call to `calls` and to SharedLog(); returns the method's result.
    HRESULT Record(Call call);
    // AddRef and Release are calls like the others; QueryInterface is not recorded.
    void RecordCounting(ComCall call);
};

// A recording fake of one Direct3D interface.
template <class Interface>
class RecordingFake : public FakeComObject<Interface>, public CallRecord {
protected:
    explicit RecordingFake(std::string label) : CallRecord(std::move(label)) {}
    void Heard(ComCall call) override { RecordCounting(call); }
};

// A vertex buffer whose Lock hands out `bytes` (the buffer's length, zero-filled).
class FakeVertexBuffer : public RecordingFake<IDirect3DVertexBuffer9> {
public:
    FakeVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~FakeVertexBuffer() override = default;

    UINT length;
    DWORD usage;
    DWORD fvf;
    D3DPOOL pool;
    std::vector<unsigned char> bytes;    // what the last Unlock left in the buffer
    std::vector<unsigned char> staging;  // what a lock hands out; written into bytes by Unlock
    bool locked = false;

    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) override;
    HRESULT Unlock() override;
};

// A texture with one level of 32-bit pixels that LockRect hands out.
class FakeTexture : public RecordingFake<IDirect3DTexture9> {
public:
    FakeTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);
    ~FakeTexture() override = default;

    UINT width;
    UINT height;
    D3DFORMAT format;
    D3DPOOL pool;
    std::vector<uint32_t> pixels;

    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
};

class RecordingDevice : public RecordingFake<IDirect3DDevice9> {
public:
    explicit RecordingDevice(std::string label = "Device") : RecordingFake(std::move(label)) {}
    ~RecordingDevice() override = default;

    // What the device has made, in order of creation.
    std::vector<std::unique_ptr<FakeVertexBuffer>> vertexBuffers;
    std::vector<std::unique_ptr<FakeTexture>> textures;
    // Results given to every vertex buffer and texture made from now on, e.g. {"Lock", E_FAIL}.
    std::map<std::string, HRESULT> bufferResults;
    std::map<std::string, HRESULT> textureResults;

    // The value of the last SetRenderState of that state, or `otherwise` if none.
    DWORD RenderState(D3DRENDERSTATETYPE state, DWORD otherwise = 0) const;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                            UINT stride) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const void* dirtyRegion) override;
};

// A Direct3D object whose CreateDevice accepts only the back-buffer formats in
// `acceptedFormats` (all formats while it is empty) and then hands out `device`
// (made on first use, labelled "<label>.Device"); a refused format returns
// D3DERR_NOTAVAILABLE and leaves the device slot untouched.
class RecordingDirect3D : public RecordingFake<IDirect3D9> {
public:
    explicit RecordingDirect3D(std::string label = "Direct3D") : RecordingFake(std::move(label)) {}
    ~RecordingDirect3D() override = default;

    std::vector<D3DFORMAT> acceptedFormats;
    std::unique_ptr<RecordingDevice> device;
    D3DDISPLAYMODE displayMode{640, 480, 60, D3DFMT_X8R8G8B8};

    // The device CreateDevice hands out, made now if it does not exist yet.
    RecordingDevice& Device();

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentationParameters,
                         IDirect3DDevice9** returnedDevice) override;
};

}  // namespace fakes
