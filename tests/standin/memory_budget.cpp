// A 32-bit process holds at most 2 GiB: once what the game has takes all of it,
// every call that allocates fails as the platform reports running out (each with
// its own code, one line on standard error), and what is released can be had
// again. The budget is filled by hand here, as the game's objects would fill it.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <d3dx9tex.h>
#include <dsound.h>
#include "com/budget.h"
#include "standin/d3d9_support.h"
#include "standin/mesh_xfiles.h"
#include "unit/image_fixtures.h"

namespace {

TEST(MemoryBudget, HoldsTwoGibibytesAndGivesBackWhatIsReleased) {
    const uint64_t before = standin::BytesReserved();
    const uint64_t room = (uint64_t(2) << 30) - before;
    EXPECT_FALSE(standin::ReserveBytes(room + 1));
    EXPECT_EQ(standin::BytesReserved(), before);
    ASSERT_TRUE(standin::ReserveBytes(room));
    EXPECT_FALSE(standin::ReserveBytes(1));
    standin::ReleaseBytes(1);
    EXPECT_TRUE(standin::ReserveBytes(1));
    standin::ReleaseBytes(room);
    EXPECT_EQ(standin::BytesReserved(), before);
}

// Takes everything the budget has left for as long as it lives.
struct FullBudget {
    uint64_t taken = (uint64_t(2) << 30) - standin::BytesReserved();
    FullBudget() { EXPECT_TRUE(standin::ReserveBytes(taken)); }
    ~FullBudget() { standin::ReleaseBytes(taken); }
};

std::string PlateFile() {
    XMesh m;
    m.name = "Plate";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m.faces = {{0, 1, 2}};
    return meshtest::WriteTemp("budget.x", meshtest::Bytes(XTextFile({XFrame{"Root", XIdentity(), {m}, {}}})));
}

// One allocating call: makes its object (released with the returned function)
// and gives the call's result.
using Make = std::function<HRESULT(IDirect3D9*, IDirect3DDevice9*, std::function<void()>*)>;

struct AllocatingCall {
    const char* name;
    HRESULT outOfMemory;  // what the platform returns when the process has no room
    Make make;
};

template <typename T>
std::function<void()> Releaser(T* object) {
    return [object] { object->Release(); };
}

const AllocatingCall kCalls[] = {
    {"CreateTexture", E_OUTOFMEMORY,
     [](IDirect3D9*, IDirect3DDevice9* device, std::function<void()>* release) {
         IDirect3DTexture9* texture = nullptr;
         HRESULT r = device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
         if (texture) *release = Releaser(texture);
         return r;
     }},
    {"CreateVertexBuffer", E_OUTOFMEMORY,
     [](IDirect3D9*, IDirect3DDevice9* device, std::function<void()>* release) {
         IDirect3DVertexBuffer9* buffer = nullptr;
         HRESULT r = device->CreateVertexBuffer(4096, 0, 0x142, D3DPOOL_DEFAULT, &buffer, nullptr);
         if (buffer) *release = Releaser(buffer);
         return r;
     }},
    {"CreateDevice", D3DERR_OUTOFVIDEOMEMORY,
     [](IDirect3D9* direct3D, IDirect3DDevice9*, std::function<void()>* release) {
         IDirect3DDevice9* made = nullptr;
         D3DPRESENT_PARAMETERS pp = d3d9test::ViewParameters(D3DFMT_X8R8G8B8, 640, 400);
         HRESULT r = direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, d3d9test::OffscreenWindow(),
                                            D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &made);
         if (made) *release = Releaser(made);
         return r;
     }},
    {"D3DXLoadMeshFromXA", E_OUTOFMEMORY,
     [](IDirect3D9*, IDirect3DDevice9* device, std::function<void()>* release) {
         static const std::string path = PlateFile();
         ID3DXMesh* mesh = nullptr;
         HRESULT r = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, nullptr, nullptr, nullptr,
                                        &mesh);
         if (mesh) *release = Releaser(mesh);
         return r;
     }},
    {"CreateSoundBuffer", DSERR_OUTOFMEMORY,
     [](IDirect3D9*, IDirect3DDevice9*, std::function<void()>* release) {
         LPDIRECTSOUND sound = nullptr;
         if (DirectSoundCreate(nullptr, &sound, nullptr) != DS_OK) return E_FAIL;
         WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
         DSBUFFERDESC desc = {};
         desc.dwSize = sizeof desc;
         desc.dwBufferBytes = 44100;
         desc.lpwfxFormat = &format;
         LPDIRECTSOUNDBUFFER buffer = nullptr;
         HRESULT r = sound->CreateSoundBuffer(&desc, &buffer, nullptr);
         *release = [sound, buffer] {
             if (buffer) buffer->Release();
             sound->Release();
         };
         return r;
     }},
};

class AllocationPastTheBudget : public d3d9test::DeviceTest, public ::testing::WithParamInterface<AllocatingCall> {};

TEST_P(AllocationPastTheBudget, FailsAsThePlatformRunsOutAndSucceedsOnceThereIsRoom) {
    const AllocatingCall& call = GetParam();
    const uint64_t before = standin::BytesReserved();
    {
        FullBudget full;
        std::function<void()> release = [] {};
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(call.make(direct3D, device, &release), call.outOfMemory);
        std::string said = ::testing::internal::GetCapturedStderr();
        release();
        EXPECT_NE(said, "");
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_EQ(standin::BytesReserved(), before + full.taken);
    }
    std::function<void()> release = [] {};
    EXPECT_EQ(call.make(direct3D, device, &release), D3D_OK);
    EXPECT_GT(standin::BytesReserved(), before);
    release();
    EXPECT_EQ(standin::BytesReserved(), before);
}

INSTANTIATE_TEST_SUITE_P(Calls, AllocationPastTheBudget, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<AllocatingCall>& info) { return info.param.name; });

// A texture or a buffer costs more than its bytes: the objects that OpenGL and
// the stand-in keep for it. A million 1x1 textures hold more than 2 GB, so a
// 1x1 texture cannot be had in the room its four texels (twice) would take.
class ResourceCost : public d3d9test::DeviceTest {};

TEST_F(ResourceCost, TexturesAndBuffersCostTheirObjectsBesidesTheirBytes) {
    const uint64_t before = standin::BytesReserved();
    IDirect3DTexture9* texture = nullptr;
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    EXPECT_GE(standin::BytesReserved() - before, 2048u);
    texture->Release();
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, 0x142, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    EXPECT_GT(standin::BytesReserved() - before, 96u);
    buffer->Release();
    EXPECT_EQ(standin::BytesReserved(), before);

    const uint64_t filler = (uint64_t(2) << 30) - before - 96;
    ASSERT_TRUE(standin::ReserveBytes(filler));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(device->CreateVertexBuffer(96, 0, 0x142, D3DPOOL_DEFAULT, &buffer, nullptr), E_OUTOFMEMORY);
    ::testing::internal::GetCapturedStderr();
    standin::ReleaseBytes(filler);
    EXPECT_EQ(standin::BytesReserved(), before);
}

// What a decoder holds while it decodes is counted as well as the texture: a
// file whose texture fits in what is left of the budget, but not with its
// decoder's memory beside it, is refused with E_OUTOFMEMORY and one line, takes
// nothing with it, and loads once the decoder has its room. A progressive
// JPEG's decoder holds every coefficient of the picture (here 768 KB), far
// more than a sequential one's rows and tables (some 32 KB in all).
struct DecodedFile {
    const char* name;
    fixtures::Bytes (*bytes)();
    uint64_t room;  // left beside the file's bytes and its texture
};

const int kSide = 512;

const DecodedFile kDecodedFiles[] = {
    {"ProgressiveJpeg",
     [] {
         fixtures::JpegCoding progressive;
         progressive.progressive = true;
         return fixtures::Jpeg(fixtures::Pattern(kSide, kSide), kSide, kSide, 90, progressive);
     },
     256 << 10},
    {"BaselineJpeg", [] { return fixtures::Jpeg(fixtures::Pattern(kSide, kSide), kSide, kSide, 90); }, 8 << 10},
    {"Png", [] { return fixtures::Png(fixtures::Pattern(kSide, kSide), kSide, kSide); }, 0},
};

class DecodingPastTheBudget : public d3d9test::DeviceTest, public ::testing::WithParamInterface<DecodedFile> {
protected:
    // What the device charges for a texture of the picture's size.
    uint64_t TextureCost() {
        const uint64_t before = standin::BytesReserved();
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        const uint64_t cost = standin::BytesReserved() - before;
        if (texture) texture->Release();
        return cost;
    }
};

TEST_P(DecodingPastTheBudget, IsRefusedWithOutOfMemoryAndGivesBackAllItTook) {
    const fixtures::Bytes bytes = GetParam().bytes();
    const std::string path = meshtest::WriteTemp(std::string(GetParam().name) + ".img", bytes);
    const uint64_t before = standin::BytesReserved();
    const uint64_t room = bytes.size() + TextureCost() + GetParam().room;
    const uint64_t filler = (uint64_t(2) << 30) - before - room;
    ASSERT_TRUE(standin::ReserveBytes(filler));
    IDirect3DTexture9* texture = nullptr;
    ::testing::internal::CaptureStderr();
    const HRESULT result = D3DXCreateTextureFromFileA(device, path.c_str(), &texture);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(standin::BytesReserved(), before + filler);
    standin::ReleaseBytes(filler);
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(said, "D3DXCreateTextureFromFile: " + path + ": out of memory to decode a 512x512 picture\n");

    ASSERT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), D3D_OK);
    texture->Release();
    EXPECT_EQ(standin::BytesReserved(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodingPastTheBudget, ::testing::ValuesIn(kDecodedFiles),
                         [](const ::testing::TestParamInfo<DecodedFile>& info) { return info.param.name; });

// A window whose picture the process cannot hold is not made.
TEST(WindowPastTheBudget, IsNotMadeAndIsOnceThereIsRoom) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "budget";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    HWND window = nullptr;
    {
        FullBudget full;
        ::testing::internal::CaptureStderr();
        window = CreateWindowExA(0, "budget", "budget", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(window, nullptr);
        EXPECT_NE(said, "");
    }
    window = CreateWindowExA(0, "budget", "budget", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr, nullptr,
                             nullptr);
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
    UnregisterClassA("budget", nullptr);
}

}  // namespace
