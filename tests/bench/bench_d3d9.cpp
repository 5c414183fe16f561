// A view's frame on the real device at the game's view size: clear, lit textured
// meshes, additive quads, and the present into the shown view window (blits into
// the main window's composition and the swap), without the wait for the display's
// refresh. CPU time is the benchmark thread's (the game's own thread), and with
// "/process_time" the whole process's, the renderer's threads included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <windows.h>
#include <d3d9.h>
#include "d3d9/mesh_draw.h"
#include "d3d9/readback.h"
#include "standin/d3d9_support.h"

namespace {

// The view child is created at this size. The framed main window of the same outer size has a
// client area of only 632 x 372.
const UINT kWidth = 640, kHeight = 400;

// Six 4-byte values make 24 bytes per vertex, the stride passed to SetStreamSource.
struct QuadVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Builds a perspective matrix with w taken from z (_34 = 1), mapping depth zn to 0 and zf to 1.
// For fovY 0.8 the cotangent h is about 2.365, so with aspect 1.6, _11 is about 1.478.
D3DMATRIX Perspective(float fovY, float aspect, float zn, float zf) {
    D3DMATRIX m = {};
    const float h = 1.0f / std::tan(fovY / 2);
    m._11 = h / aspect;
    m._22 = h;
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

// A grid of triangles facing the camera, rows x columns cells of two triangles.
void Grid(int rows, int columns, std::vector<standin::MeshVertex>* vertices, std::vector<uint32_t>* indices) {
    // Makes (rows + 1) x (columns + 1) vertices, 176 for 10 x 15. They span x -40..40 and y
    // -25..25, with depth waving between 15 and 25.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            standin::MeshVertex v = {};
            v.position[0] = -40.0f + 80.0f * c / columns;
            v.position[1] = -25.0f + 50.0f * r / rows;
            v.position[2] = 20.0f + 5.0f * std::sin(0.7f * c + 0.3f * r);
            v.normal[0] = 0.2f;
            v.normal[2] = -1.0f;
            v.texcoord[0] = static_cast<float>(c) / columns;
            v.texcoord[1] = static_cast<float>(r) / rows;
            vertices->push_back(v);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // a is a cell's first corner, b the next along the row, d the one a row further, and e
            // the diagonal. For r = 0, c = 0 and 15 columns these are 0, 1, 16 and 17.
            const uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            indices->insert(indices->end(), {a, d, b, b, d, e});
        }
}

void BM_ViewFrame(benchmark::State& state) {
    HWND main = CreateWindowExA(0, "EDIT", "bench", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                nullptr, nullptr);
    HWND view = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, main, nullptr,
                                nullptr, nullptr);
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp = d3d9test::ViewParameters(D3DFMT_A8R8G8B8, kWidth, kHeight);
    IDirect3DDevice9* device = nullptr;
    // Without a view window or device the benchmark is skipped instead of measured.
    if (!view || !direct3D ||
        FAILED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, view, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &pp, &device))) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    ShowWindow(main, SW_SHOW);
    // Turns off the wait for the display's refresh so each Present is timed without it. It is
    // turned back on after the loop.
    standin::SetPresentPacing(false);

    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    // Writes the 4,096 texels as one continuous run. Bit 3 of (column XOR row) picks the colour,
    // making 8 x 8 squares.
    for (int i = 0; i < 64 * 64; ++i) static_cast<uint32_t*>(locked.pBits)[i] = ((i ^ (i >> 6)) & 8) ? 0xffc08040 : 0xff204080;
    texture->UnlockRect(0);
    IDirect3DVertexBuffer9* quad = nullptr;
    // 96 bytes hold the four 24-byte corners, exactly the sizeof(corners) copied in below.
    device->CreateVertexBuffer(96, 0, 0x142, D3DPOOL_DEFAULT, &quad, nullptr);
    void* data = nullptr;
    quad->Lock(0, 0, &data, 0);
    // As a triangle strip, these four corners make two triangles covering a 20 x 20 square.
    const QuadVertex corners[4] = {{-10, -10, 0, 0xffffffff, 0, 0}, {-10, 10, 0, 0xffffffff, 0, 1},
                                   {10, -10, 0, 0xffffffff, 1, 0}, {10, 10, 0, 0xffffffff, 1, 1}};
    std::memcpy(data, corners, sizeof(corners));
    quad->Unlock();

    std::vector<standin::MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Grid(10, 15, &vertices, &indices);  // 300 triangles
    // 900 indices / 3 = 300.
    const UINT triangles = static_cast<UINT>(indices.size() / 3);
    // 1.6 is the view's 640 / 400 aspect.
    const D3DMATRIX projection = Perspective(0.8f, 1.6f, 1.0f, 1000.0f);
    D3DMATRIX world = Identity();
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {2, 2, 2, 0};
    light.Direction = {0, -707, 707};
    light.Range = 1000;
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = {0.4f, 0.5f, 0.6f, 1.0f};

    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff0000ff, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_AMBIENT, 0x404040);
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        const D3DMATRIX camera = Identity();
        device->SetTransform(D3DTS_VIEW, &camera);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        // Ten meshes of thirty triangles each, as a view's hearts, ships, missiles and maze.
        for (int mesh = 0; mesh < 10; ++mesh) {
            // Moves each mesh sideways, from -5 to 4.
            world._41 = static_cast<float>(mesh) - 5.0f;
            device->SetTransform(D3DTS_WORLD, &world);
            device->SetMaterial(&material);
            device->SetTexture(0, texture);
            // Each mesh draws its own 30-triangle slice of the index list, starting 90 indices
            // further on, and is given all 176 vertices.
            standin::DrawMeshTriangles(device, vertices.data(), static_cast<UINT>(vertices.size()),
                                       indices.data() + mesh * (triangles / 10) * 3, triangles / 10,
                                       standin::MESH_HAS_NORMAL | standin::MESH_HAS_TEXCOORD);
        }
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // ONE/ONE blending adds the quads' colour to what is already drawn.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetStreamSource(0, quad, 0, sizeof(QuadVertex));
        device->SetFVF(0x142);
        device->SetTexture(0, texture);
        for (int glow = 0; glow < 4; ++glow) {
            D3DMATRIX at = Identity();
            // The four quads sit at x -15, -5, 5 and 15, at depth 60.
            at._41 = -15.0f + 10.0f * glow;
            at._43 = 60.0f;
            device->SetTransform(D3DTS_WORLD, &at);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        }
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        // Blending is turned off again, so the next frame's meshes are drawn the same way as the
        // first frame's.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // The 300 mesh triangles plus two for each of the 4 quads.
    state.counters["triangles"] = static_cast<double>(triangles + 8);
    // The share of the view the frame covers, so that an empty frame shows.
    std::vector<uint32_t> pixels;
    standin::ReadBackBuffer(device, &pixels);
    size_t drawn = 0;
    // A pixel counts as covered when its RGB differs from the clear colour. The clear value
    // 0xff0000ff masks to 0x0000ff. The read-back is of the last frame drawn.
    for (uint32_t p : pixels) drawn += (p & 0xffffff) != 0x0000ff;
    state.counters["covered"] = pixels.empty() ? 0.0 : static_cast<double>(drawn) / pixels.size();

    standin::SetPresentPacing(true);
    quad->Release();
    texture->Release();
    device->Release();
    direct3D->Release();
    DestroyWindow(main);
}
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMicrosecond);
// The same benchmark again, timing the whole process's CPU use.
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
