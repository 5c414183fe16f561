// A 32-bit process holds at most 2 GiB: once what the game has takes all of it,
// every call that allocates fails as the platform reports running out (each with
// its own code, one line on standard error), and what is released can be had
// again. The budget is filled by hand here, as the game's objects would fill it.
#include <functional>
#include <gtest/gtest.h>
#include <dsound.h>
#include "com/budget.h"
#include "standin/d3d9_support.h"
#include "standin/mesh_xfiles.h"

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
