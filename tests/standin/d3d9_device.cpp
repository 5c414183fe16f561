// The stand-in's Direct3D object and device: creation, reference counting, two
// devices drawing in turn, presenting into a view window, meshes, and bad input.
#include "standin/d3d9_support.h"

#include <SDL.h>

#include "d3d9/mesh_draw.h"
#include "d3d9/testing.h"
#include "fakes/recording_device.h"
#include "window/present.h"
#include "window/testing.h"
#include "window/window_system.h"
#include "standin/screen.h"

namespace d3d9test {
namespace {

// Creates a device with the given parameters and returns it, null when creation fails; the result
// goes out through hr so a caller can check both. pp is taken by value, so whatever CreateDevice
// writes into it never reaches the caller's copy.
IDirect3DDevice9* CreateWith(IDirect3D9* direct3D, D3DPRESENT_PARAMETERS pp, HRESULT* hr,
                             DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING, HWND window = OffscreenWindow(),
                             D3DDEVTYPE type = D3DDEVTYPE_HAL) {
    IDirect3DDevice9* device = nullptr;
    *hr = direct3D->CreateDevice(D3DADAPTER_DEFAULT, type, window, flags, &pp, &device);
    return device;
}

// The mode must follow SDL's bounds for display 0. Only adapter 0 is answered, and a null mode is
// refused. Release returning 0 shows the test held the only reference.
TEST(Direct3D, AnswersTheDesktopMode) {
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    D3DDISPLAYMODE mode = {};
    ASSERT_EQ(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    // The size of the screen the tests run on, whatever it is.
    SDL_Rect screen = {};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    EXPECT_EQ(mode.Width, UINT(screen.w));
    EXPECT_EQ(mode.Height, UINT(screen.h));
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(direct3D->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(direct3D->Release(), 0u);
}

// Any version other than D3D_SDK_VERSION gets no object at all.
TEST(Direct3D, RefusesAnotherGenerationOfHeaders) { EXPECT_EQ(Direct3DCreate9(9), nullptr); }

// Only ever compared, never called through, so any non-null value that no real object could have
// serves.
IDirect3D9* g_Hooked = reinterpret_cast<IDirect3D9*>(0x1);
IDirect3D9* HookedCreate(UINT) { return g_Hooked; }

// The hook is cleared before the test ends; otherwise every later Direct3DCreate9 in the process
// would return the hooked value.
TEST(Direct3D, TestHookStandsInForTheRealObject) {
    standin::testing::SetDirect3DCreateHook(HookedCreate);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), g_Hooked);
    standin::testing::SetDirect3DCreateHook(nullptr);
    IDirect3D9* real = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(real, nullptr);
    EXPECT_NE(real, g_Hooked);
    real->Release();
}

// One back-buffer format and the result CreateDevice must give for it.
struct FormatCase {
    D3DFORMAT format;
    HRESULT expected;
};

class BackBufferFormat : public ::testing::TestWithParam<FormatCase> {};

// For a format that is accepted, a white clear is read back and must fill a kSize by kSize buffer.
// Only the low 24 bits of the first pixel are compared, since formats without alpha need not give
// 0xff there. The device pointer must be set exactly when the expected result is a success.
TEST_P(BackBufferFormat, IsAcceptedAsOpenGLCanServeIt) {
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    HRESULT hr = E_FAIL;
    IDirect3DDevice9* device = CreateWith(direct3D, ViewParameters(GetParam().format), &hr);
    EXPECT_EQ(hr, GetParam().expected);
    EXPECT_EQ(device != nullptr, SUCCEEDED(GetParam().expected));
    if (device) {
        // The depth test the game switches on works in every format.
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xffffffff, 1.0f, 0), D3D_OK);
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(standin::ReadBackBuffer(device, &pixels));
        EXPECT_EQ(pixels.size(), kSize * kSize);
        EXPECT_EQ(pixels[0] & 0xffffff, 0xffffffu);
        device->Release();
    }
    direct3D->Release();
}

// Four colour formats are served; A4R4G4B4 and the depth format D16 are refused as back buffers
// with D3DERR_NOTAVAILABLE.
INSTANTIATE_TEST_SUITE_P(Cases, BackBufferFormat,
                         ::testing::Values(FormatCase{D3DFMT_A8R8G8B8, D3D_OK}, FormatCase{D3DFMT_R8G8B8, D3D_OK},
                                           FormatCase{D3DFMT_R5G6B5, D3D_OK}, FormatCase{D3DFMT_X8R8G8B8, D3D_OK},
                                           FormatCase{D3DFMT_A4R4G4B4, D3DERR_NOTAVAILABLE},
                                           FormatCase{D3DFMT_D16, D3DERR_NOTAVAILABLE}));

TEST(Direct3D, RefusesDevicesItCannotMake) {
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    struct Case {
        const char* name;
        void (*change)(D3DPRESENT_PARAMETERS*);
        DWORD flags;
        HWND window;
        D3DDEVTYPE type;
        HRESULT expected;
    } cases[] = {
        {"full screen", [](D3DPRESENT_PARAMETERS* p) { p->Windowed = FALSE; }, 0x20, OffscreenWindow(),
         D3DDEVTYPE_HAL, D3DERR_NOTAVAILABLE},
        {"stencil depth", [](D3DPRESENT_PARAMETERS* p) { p->AutoDepthStencilFormat = D3DFMT_D24S8; }, 0x20,
         OffscreenWindow(), D3DDEVTYPE_HAL, D3DERR_NOTAVAILABLE},
        {"multisampling", [](D3DPRESENT_PARAMETERS* p) { p->MultiSampleType = D3DMULTISAMPLE_4_SAMPLES; }, 0x20,
         OffscreenWindow(), D3DDEVTYPE_HAL, D3DERR_NOTAVAILABLE},
        {"huge back buffer", [](D3DPRESENT_PARAMETERS* p) { p->BackBufferWidth = 1u << 20; }, 0x20,
         OffscreenWindow(), D3DDEVTYPE_HAL, D3DERR_NOTAVAILABLE},
        {"no window", [](D3DPRESENT_PARAMETERS*) {}, 0x20, nullptr, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
        {"no vertex processing", [](D3DPRESENT_PARAMETERS*) {}, 0, OffscreenWindow(), D3DDEVTYPE_HAL,
         D3DERR_INVALIDCALL},
        {"two vertex processings", [](D3DPRESENT_PARAMETERS*) {}, 0x60, OffscreenWindow(), D3DDEVTYPE_HAL,
         D3DERR_INVALIDCALL},
        {"reference rasterizer", [](D3DPRESENT_PARAMETERS*) {}, 0x20, OffscreenWindow(), D3DDEVTYPE_REF,
         D3DERR_NOTAVAILABLE},
        {"size from a window that is not there", [](D3DPRESENT_PARAMETERS* p) { p->BackBufferWidth = 0; }, 0x20,
         OffscreenWindow(), D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
    };
    // Fresh parameters for each case, so that one case's change never carries into the next.
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS pp = ViewParameters(D3DFMT_A8R8G8B8);
        c.change(&pp);
        HRESULT hr = E_FAIL;
        IDirect3DDevice9* device = CreateWith(direct3D, pp, &hr, c.flags, c.window, c.type);
        EXPECT_EQ(hr, c.expected) << c.name;
        // A refused creation must leave the device slot null as well as return the error.
        EXPECT_EQ(device, nullptr) << c.name;
    }
    // Null presentation parameters are refused like the malformed cases above.
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, OffscreenWindow(), 0x20, nullptr, &device),
              D3DERR_INVALIDCALL);
    direct3D->Release();
}

// After the device and Direct3D releases, the counts left over (2, then 1) show that the texture
// and the buffer each hold the device, and the device holds its Direct3D object. Both resources
// can still be locked afterwards, and their own final releases return 0.
TEST_F(DeviceTest, ResourcesKeepTheirDeviceAlive) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, 0x142, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, buffer, 0, 24);
    // The teardown's order: the device and its Direct3D object first.
    EXPECT_EQ(device->Release(), 2u);
    // This test has given up its references, so the pointers are cleared.
    device = nullptr;
    EXPECT_EQ(direct3D->Release(), 1u);
    direct3D = nullptr;
    D3DLOCKED_RECT locked = {};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(locked.pBits)[0] = 0xffffffff;
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

// The texture is released while bound to stage 0. The triangle must still draw, and pixel (4, 60),
// inside the lower-left triangle, must come out plain green.
TEST_F(DeviceTest, ReleasedResourcesLeaveTheDeviceBindings) {
    IDirect3DTexture9* texture = Texture(1, 1, {0xffff0000});
    device->SetTexture(0, texture);
    texture->Release();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    std::vector<ColorVertex> v = {{-1, -1, 0.5f, 0xff00ff00, 0, 0}, {-1, 1, 0.5f, 0xff00ff00, 0, 0},
                                  {1, -1, 0.5f, 0xff00ff00, 0, 0}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    ASSERT_EQ(Draw(v, 0x142, D3DPT_TRIANGLELIST, 1), D3D_OK);
    EXPECT_EQ(PixelAt(4, 60), 0x00ff00u) << "drawn untextured";
    // Draw's vertex buffer has been released by now, so its stream binding no longer counts and a
    // bare DrawPrimitive is refused.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "its buffer is gone";
}

// Each round, the first device draws unlit white over its blue clear, with culling off, so that
// the counter-clockwise triangle is not dropped. The second device stays lit with no light. With
// ambient 0 (round 0) the triangle is black; with ambient 0xffffff (round 1) it takes the red of
// the ambient material. Neither device's state may leak into the other's picture.
TEST_F(DeviceTest, TwoDevicesDrawInTurnEachWithItsOwnState) {
    HRESULT hr = E_FAIL;
    IDirect3DDevice9* second = CreateWith(direct3D, ViewParameters(D3DFMT_A8R8G8B8), &hr);
    ASSERT_EQ(hr, D3D_OK);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);  // the second stays lit, with no light: black
    second->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    std::vector<ColorVertex> v = {{-1, -1, 0.5f, 0xffffffff, 0, 0}, {1, -1, 0.5f, 0xffffffff, 0, 0},
                                  {-1, 1, 0.5f, 0xffffffff, 0, 0}};  // counter-clockwise
    for (int round = 0; round < 2; ++round) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff0000ff, 1.0f, 0);
        second->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff00ff00, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        Draw(v, 0x142, D3DPT_TRIANGLELIST, 1);
        // A buffer made by the first device, used below to show the second device refuses it.
        IDirect3DVertexBuffer9* buffer = Buffer(v.data(), sizeof(ColorVertex) * 3, 0x142);
        second->SetRenderState(D3DRS_AMBIENT, round ? 0xffffff : 0);
        D3DMATERIAL9 material = {};
        material.Ambient = {1, 0, 0, 1};
        second->SetMaterial(&material);
        IDirect3DVertexBuffer9* own = nullptr;
        second->CreateVertexBuffer(sizeof(ColorVertex) * 3, 0, 0x142, D3DPOOL_DEFAULT, &own, nullptr);
        void* data = nullptr;
        own->Lock(0, 0, &data, 0);
        std::memcpy(data, v.data(), sizeof(ColorVertex) * 3);
        own->Unlock();
        EXPECT_EQ(second->SetStreamSource(0, buffer, 0, sizeof(ColorVertex)), D3DERR_INVALIDCALL)
            << "another device's buffer";
        second->SetStreamSource(0, own, 0, sizeof(ColorVertex));
        second->SetFVF(0x142);
        EXPECT_EQ(second->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
        own->Release();
        buffer->Release();
        std::vector<uint32_t> first, other;
        ASSERT_TRUE(standin::ReadBackBuffer(device, &first));
        ASSERT_TRUE(standin::ReadBackBuffer(second, &other));
        // Pixels are indexed as y * kSize + x: (4, 60) lies inside the triangle and (60, 4)
        // outside it, where the clear colour shows.
        EXPECT_EQ(first[60 * kSize + 4] & 0xffffff, 0xffffffu) << round;
        EXPECT_EQ(first[4 * kSize + 60] & 0xffffff, 0x0000ffu) << round;
        EXPECT_EQ(other[60 * kSize + 4] & 0xffffff, round ? 0xff0000u : 0u) << round;
        EXPECT_EQ(other[4 * kSize + 60] & 0xffffff, 0x00ff00u) << round;
    }
    second->Release();
}

// Diffuse lighting from a light of strength 2 shining along +z onto normals of -z, so N·L is 1.
// Material (0.5, 0.25, 1) times 2 gives (1, 0.5, 2), clamped to 0xff80ff. With MESH_HAS_DIFFUSE
// the green vertex colour (0, 1, 0) doubles and clamps to 0x00ff00.
TEST_F(DeviceTest, DrawsMeshTrianglesWithItsCurrentState) {
    using standin::MeshVertex;
    MeshVertex v[3] = {};
    const float at[3][2] = {{-1, -1}, {-1, 1}, {1, -1}};
    for (int i = 0; i < 3; ++i) {
        v[i].position[0] = at[i][0];
        v[i].position[1] = at[i][1];
        v[i].position[2] = 0.5f;
        v[i].normal[2] = -1.0f;
        v[i].diffuse = 0xff00ff00;
    }
    const uint32_t indices[3] = {0, 1, 2};
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = {0.5f, 0.25f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0);
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {2, 2, 2, 0};
    light.Direction = {0, 0, 1};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    ASSERT_EQ(standin::DrawMeshTriangles(device, v, 3, indices, 1, standin::MESH_HAS_NORMAL), D3D_OK);
    EXPECT_EQ(PixelAt(4, 60), 0xff80ffu);
    // A vertex colour stands in for the diffuse material.
    ASSERT_EQ(standin::DrawMeshTriangles(device, v, 3, indices, 1,
                                         standin::MESH_HAS_NORMAL | standin::MESH_HAS_DIFFUSE),
              D3D_OK);
    EXPECT_EQ(PixelAt(4, 60), 0x00ff00u);
    // Index 3 points past the 3 vertices, so the whole draw is refused.
    const uint32_t outOfRange[3] = {0, 1, 3};
    EXPECT_EQ(standin::DrawMeshTriangles(device, v, 3, outOfRange, 1, 0), D3DERR_INVALIDCALL);
    // Zero triangles is a successful draw of nothing.
    EXPECT_EQ(standin::DrawMeshTriangles(device, v, 3, indices, 0, 0), D3D_OK);
    fakes::RecordingDevice fake;
    EXPECT_EQ(standin::DrawMeshTriangles(&fake, v, 3, indices, 1, 0), D3DERR_INVALIDCALL);
}

// In the 96-byte buffer, a lock from 90 for 8 ends at 98 and is refused. A lock starting at 96
// leaves nothing to hand out. A lock with a null data pointer is refused. An unlock with no lock
// held is refused too.
TEST_F(DeviceTest, BuffersAndTexturesRefuseLocksOutsideThem) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, 0x142, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(90, 8, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(96, 0, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    ASSERT_EQ(buffer->Lock(48, 0, &data, 0), D3D_OK);
    buffer->Unlock();
    // Drawing past the end of the buffer is refused.
    device->SetStreamSource(0, buffer, 0, 24);
    device->SetFVF(0x142);
    // With a stride of 24 the buffer holds 4 vertices. A two-triangle strip from vertex 0 needs
    // vertices 0 to 3 and draws; from vertex 1 it would need vertex 4. A two-triangle list needs 6
    // vertices.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    buffer->Release();

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    // The texture was made with one level, so level 1 has no description.
    EXPECT_EQ(texture->GetLevelDesc(1, &desc), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked = {};
    // Its right edge of 9 is past the width of 8.
    RECT outside = {4, 0, 9, 4};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    // The refused lock left nothing locked, so there is nothing to unlock.
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // 8 pixels of 4 bytes make a 32-byte row.
    EXPECT_EQ(locked.Pitch, 32);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked already";
    texture->UnlockRect(0);
    texture->Release();

    // Preset to non-null to prove that a refused CreateTexture writes null into the slot.
    IDirect3DTexture9* refused = reinterpret_cast<IDirect3DTexture9*>(0x1);
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &refused, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(refused, nullptr);
    // A depth format is refused as a texture format, and a zero length or null out-pointer is
    // refused for a vertex buffer.
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &refused, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexBuffer(0, 0, 0x142, D3DPOOL_DEFAULT, nullptr, nullptr), D3DERR_INVALIDCALL);
}

// Each call is refused here: an unknown transform or render state, a null matrix, a light with no
// type, a directional light with a zero direction, and texture stage 8. Scenes must pair: no
// EndScene before BeginScene, no nested BeginScene, and no Present inside a scene. The final
// EndScene leaves the device with no scene open.
TEST_F(DeviceTest, RefusesStatesItDoesNotKnow) {
    const D3DMATRIX identity = Translation(0, 0, 0);
    EXPECT_EQ(device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(16), &identity), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
    D3DLIGHT9 light = {};
    EXPECT_EQ(device->SetLight(0, &light), D3DERR_INVALIDCALL) << "no type";
    light.Type = D3DLIGHT_DIRECTIONAL;
    EXPECT_EQ(device->SetLight(0, &light), D3DERR_INVALIDCALL) << "no direction";
    EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(300), 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL) << "inside the scene";
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

// Each test runs both ways a window can show its picture: copying what changed
// from a back buffer that holds the composition, and swapping.
class PresentTest : public ::testing::TestWithParam<bool> {
protected:
    // ShowBySwapping is set before any window exists. The main window is kSize wide and twice
    // kSize tall, and the view is a child filling its lower half from row kSize. The device
    // presents into the view, not the main window.
    void SetUp() override {
        standin::testing::ShowBySwapping(GetParam());
        main = CreateWindowExA(0, "EDIT", "view", WS_OVERLAPPEDWINDOW, 0, 0, kSize, 2 * kSize, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        view = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, kSize, kSize, kSize, main, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(view, nullptr);
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp = ViewParameters(D3DFMT_A8R8G8B8);
        HRESULT hr = E_FAIL;
        device = CreateWith(direct3D, pp, &hr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, view);
        ASSERT_EQ(hr, D3D_OK);
    }
    // Releases the device before its Direct3D object. The main window is destroyed only if a test
    // has not already done so, and swapping is switched back off.
    void TearDown() override {
        if (device) device->Release();
        if (direct3D) direct3D->Release();
        if (IsWindow(main)) DestroyWindow(main);
        standin::testing::ShowBySwapping(false);
    }
    HWND main = nullptr;
    HWND view = nullptr;
    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
};

// The main window's shown picture at a point of its client area, without alpha.
uint32_t Shown(HWND main, int x, int y) {
    std::vector<uint32_t> shown;
    int width = 0;
    EXPECT_TRUE(standin::testing::ReadShownPicture(main, &shown, &width));
    // at() stops the test on a point outside the picture instead of reading past it.
    return shown.at(static_cast<size_t>(y) * width + x);
}

// Pacing is switched off so presents do not wait; it is restored at the end. The clear colours
// carry zero alpha, yet the shown pixels carry 0xff, so a present makes its picture opaque.
TEST_P(PresentTest, CopiesTheBackBufferIntoItsWindowOpaque) {
    standin::SetPresentPacing(false);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x000000ff, 1.0f, 0);
    D3DRECT rect = {0, 0, 2, 1};
    // Right and bottom are exclusive, so only pixels (0, 0) and (1, 0) turn red.
    device->Clear(1, &rect, D3DCLEAR_TARGET, 0x00ff0000, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The view starts at row kSize of the main window's client area.
    EXPECT_EQ(Shown(main, 0, kSize), 0xffff0000u);  // the top row first
    EXPECT_EQ(Shown(main, 2, kSize), 0xff0000ffu);
    EXPECT_EQ(Shown(main, 0, kSize + 1), 0xff0000ffu);
    EXPECT_EQ(Shown(main, 0, kSize - 1), 0xff000000u) << "the main window's own pixels above the view";
    RECT source = {0, 0, 1, 1};
    // Presenting only part of the back buffer is refused.
    EXPECT_EQ(device->Present(&source, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    // Destroying the main window destroys the view inside it, so the device has no window left to
    // present into.
    DestroyWindow(main);
    EXPECT_NE(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK) << "its window is gone";
    standin::SetPresentPacing(true);
}

TEST_P(PresentTest, StretchesASmallerBackBufferOverTheWholeWindow) {
    standin::SetPresentPacing(false);
    // A back buffer kSize/2 wide and kSize/4 high; its left quarter-width rectangle is half of it.
    D3DPRESENT_PARAMETERS pp = ViewParameters(D3DFMT_A8R8G8B8, kSize / 2, kSize / 4);
    HRESULT hr = E_FAIL;
    IDirect3DDevice9* small = CreateWith(direct3D, pp, &hr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, view);
    ASSERT_EQ(hr, D3D_OK);
    // Left half red, right half green.
    small->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff00ff00, 1.0f, 0);
    D3DRECT left = {0, 0, kSize / 4, kSize / 4};
    small->Clear(1, &left, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0);
    ASSERT_EQ(small->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    RECT client;
    GetClientRect(main, &client);
    // Stretched over the view, the red half reaches column kSize/2, so columns 3 either side of it
    // differ. The checks reach the last row and column of the client area.
    EXPECT_EQ(Shown(main, 2, kSize + 2), 0xffff0000u);
    EXPECT_EQ(Shown(main, kSize / 2 - 3, client.bottom - 1), 0xffff0000u) << "down to the window's last row";
    EXPECT_EQ(Shown(main, kSize / 2 + 3, kSize + 2), 0xff00ff00u);
    EXPECT_EQ(Shown(main, client.right - 1, kSize + kSize / 2), 0xff00ff00u);
    small->Release();
    standin::SetPresentPacing(true);
}

TEST_P(PresentTest, WindowsAboveTheViewKeepTheirPixels) {
    standin::SetPresentPacing(false);
    // A window made after the view lies above it, over its top-left corner.
    HWND above = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, kSize, 8, 8, main, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(above, nullptr);
    std::vector<uint32_t> white(8 * 8, 0xffffffffu);
    ASSERT_TRUE(standin::PresentToWindow(above, white.data(), 8, 8));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff0000ff, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Pixel (7, kSize + 7) is the last one covered by the window above; one step right or down
    // shows the view.
    EXPECT_EQ(Shown(main, 7, kSize + 7), 0xffffffffu) << "under the window above";
    EXPECT_EQ(Shown(main, 8, kSize + 7), 0xff0000ffu);
    EXPECT_EQ(Shown(main, 7, kSize + 8), 0xff0000ffu);
    DestroyWindow(above);
    // Once the window above is gone, the next present covers its corner too.
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Shown(main, 7, kSize + 7), 0xff0000ffu) << "the window above is gone";
    standin::SetPresentPacing(true);
}

// With a zero width and height, the back buffer takes the view's kSize by kSize client size.
TEST_P(PresentTest, TakesItsSizeFromTheWindowWhenGivenNone) {
    D3DPRESENT_PARAMETERS pp = ViewParameters(D3DFMT_A8R8G8B8);
    pp.BackBufferWidth = 0;
    pp.BackBufferHeight = 0;
    HRESULT hr = E_FAIL;
    IDirect3DDevice9* sized = CreateWith(direct3D, pp, &hr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, view);
    ASSERT_EQ(hr, D3D_OK);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(standin::ReadBackBuffer(sized, &pixels));
    EXPECT_EQ(pixels.size(), kSize * kSize);
    sized->Release();
}

// What reaches the screen: each present puts its view there and leaves the rest
// as it was, and what GDI draws afterwards shows over it at the next message.
TEST_P(PresentTest, TheScreenShowsEachPresentAndWhatGdiDrewSince) {
    // Unlike Shown, screentest reads what actually reached the screen, so the window is shown and
    // must be viewable first. Messages are dispatched so that GDI's pending paints happen.
    const int k = static_cast<int>(kSize);
    standin::SetPresentPacing(false);
    ShowWindow(main, SW_SHOWDEFAULT);
    ASSERT_TRUE(screentest::WaitUntilViewable(main));
    RECT client;
    GetClientRect(main, &client);
    std::vector<uint32_t> grey(8 * 8, 0xff808080u);
    HWND above = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 4, 4, 8, 8, main, nullptr, nullptr, nullptr);
    ASSERT_NE(above, nullptr);
    ASSERT_TRUE(standin::PresentToWindow(above, grey.data(), 8, 8));
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff0000ff, 1.0f, 0);
    // Covers columns 10 to 12 and rows 20 to 21 of the view, which are rows kSize + 20 and kSize +
    // 21 of the main window. The checks at column 13 and row kSize + 22 fall just outside it.
    D3DRECT red = {10, 20, 13, 22};
    device->Clear(1, &red, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(screentest::OnScreen(main, 0, k), 0xff0000ffu) << "the view's first row";
    EXPECT_EQ(screentest::OnScreen(main, 10, k + 20), 0xffff0000u);
    EXPECT_EQ(screentest::OnScreen(main, 12, k + 21), 0xffff0000u);
    EXPECT_EQ(screentest::OnScreen(main, 13, k + 21), 0xff0000ffu);
    EXPECT_EQ(screentest::OnScreen(main, 10, k + 22), 0xff0000ffu);
    EXPECT_EQ(screentest::OnScreen(main, client.right - 1, client.bottom - 1), 0xff0000ffu) << "the last row";
    EXPECT_EQ(screentest::OnScreen(main, 5, 5), 0xff808080u) << "the window above the main one";
    std::vector<uint32_t> white(8 * 8, 0xffffffffu);
    ASSERT_TRUE(standin::PresentToWindow(above, white.data(), 8, 8));
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    EXPECT_EQ(screentest::OnScreen(main, 11, 11), 0xffffffffu) << "GDI's new pixels";
    EXPECT_EQ(screentest::OnScreen(main, 12, k + 21), 0xffff0000u) << "the view stays";
    // At a grid of points, from corners to the red rectangle, the screen must agree with the
    // composed picture Shown reads.
    for (int y : {0, 4, k, k + 21, static_cast<int>(client.bottom) - 1})
        for (int x : {0, 5, 12, static_cast<int>(client.right) - 1})
            EXPECT_EQ(screentest::OnScreen(main, x, y), Shown(main, x, y)) << x << "," << y;
    standin::SetPresentPacing(true);
}

// One frame of the game once it is over: text drawn with GDI into the other view,
// then this view's present. Both reach the screen whole, to the last row and column
// of each: the view's new picture, a gradient with no pixel of the old grey one,
// leaves nothing of that behind, and the text's line shows beside it.
TEST_P(PresentTest, TextAndAPresentInOneFrameBothReachTheScreenWhole) {
    const int k = static_cast<int>(kSize);
    standin::SetPresentPacing(false);
    HWND other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, k, k, main, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(main, SW_SHOWDEFAULT);
    ASSERT_TRUE(screentest::WaitUntilViewable(main));
    RECT client;
    GetClientRect(main, &client);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff808080, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);

    // SetTextColor takes a COLORREF, whose 0x00FF0000 is blue, so the letters show as 0xff0000ff
    // in the picture's own order.
    HDC dc = GetDC(other);
    SetBkColor(dc, 0);
    SetTextColor(dc, 0x00FF0000);
    RECT line = {10, 8, 40, 40};
    ASSERT_GT(DrawTextA(dc, "GAME OVER", 9, &line, DT_CENTER), 0);
    ReleaseDC(other, dc);
    // Every pixel of the view gets its own value, cleared one at a time: x * 4 as red, y * 4 as
    // green, and a fixed blue of 0x40.
    auto gradient = [](int x, int y) { return 0xff000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40u; };
    for (int y = 0; y < k; ++y)
        for (int x = 0; x < k; ++x) {
            D3DRECT pixel = {x, y, x + 1, y + 1};
            device->Clear(1, &pixel, D3DCLEAR_TARGET, gradient(x, y), 1.0f, 0);
        }
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    std::vector<uint32_t> screen, shown;
    int width = 0;
    ASSERT_TRUE(screentest::OnScreenPicture(main, client.right, client.bottom, &screen));
    ASSERT_TRUE(standin::testing::ReadShownPicture(main, &shown, &width));
    ASSERT_EQ(width, client.right);
    int blue = 0;
    // Every pixel of the client area is checked. Below row k it must equal the gradient at (x, y -
    // k), and everywhere the screen must equal the composed picture. Pure blue pixels in the top
    // half are counted as the text's letters.
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const uint32_t p = screen[y * width + x];
            if (y >= k) { ASSERT_EQ(p, gradient(x, y - k)) << "the view at " << x << "," << y; }
            ASSERT_EQ(p, shown[y * width + x]) << "at " << x << "," << y;
            blue += y < k && p == 0xff0000ffu;
        }
    EXPECT_GT(blue, 10) << "the text's letters";
    standin::SetPresentPacing(true);
}

// The parameter names each run: false is copying what changed, true is swapping, matching what
// SetUp passes to ShowBySwapping.
INSTANTIATE_TEST_SUITE_P(BothWays, PresentTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Swapping" : "CopyingWhatChanged";
                         });

}  // namespace
}  // namespace d3d9test
