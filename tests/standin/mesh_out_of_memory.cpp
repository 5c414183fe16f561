// Memory that runs out anywhere inside D3DXLoadMeshFromXA fails the call with
// E_OUTOFMEMORY and one line; no std::bad_alloc comes out of it. This program's
// operator new refuses its n-th allocation while armed.
#include <cstdlib>
#include <new>
#include <gtest/gtest.h>
#include "fakes/recording_device.h"
#include "standin/mesh_xfiles.h"

namespace {
long g_allocationsLeft = -1;  // -1: never refuse
bool g_refused = false;
}  // namespace

void* operator new(size_t size) {
    if (g_allocationsLeft == 0) {
        g_refused = true;
        throw std::bad_alloc();
    }
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes the pair for a mismatch: this operator new is malloc's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

std::vector<uint8_t> Plate() {
    XMesh m;
    m.name = "Plate";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.texcoords = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.faces = {{0, 1, 2, 3}};
    m.faceMaterials = {0};
    m.materials = {XMaterial{{1, 0, 0, 1}, 0, {0, 0, 0}, {0, 0, 0}, "plate.bmp"}};
    return meshtest::XCompressed(meshtest::Bytes(XTextFile({XFrame{"Root", XIdentity(), {m}, {}}})));
}

TEST(MeshMemory, EveryAllocationThatFailsFailsTheCall) {
    std::string path = meshtest::WriteTemp("memory.x", Plate());
    fakes::RecordingDevice device;
    for (long n = 0;; ++n) {
        ID3DXBuffer* materials = nullptr;
        ID3DXMesh* mesh = nullptr;
        DWORD count = 7;
        ::testing::internal::CaptureStderr();
        g_refused = false;
        g_allocationsLeft = n;
        HRESULT result = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, &materials, nullptr,
                                            &count, &mesh);
        bool refused = g_refused;
        g_allocationsLeft = -1;
        std::string said = ::testing::internal::GetCapturedStderr();
        if (!refused) {  // every allocation the call makes has now been refused once
            ASSERT_EQ(result, D3D_OK);
            EXPECT_GT(n, 10);
            materials->Release();
            mesh->Release();
            break;
        }
        EXPECT_EQ(result, E_OUTOFMEMORY) << "allocation " << n;
        EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(materials, nullptr);
        EXPECT_EQ(count, 7u);
        EXPECT_EQ(device.references, 1u);
        EXPECT_EQ(said, "D3DXLoadMeshFromXA: " + path + ": out of memory\n");
    }
}

}  // namespace
