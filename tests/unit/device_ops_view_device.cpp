// Making a view's device: the Direct3D object, the display query, the three
// back-buffer formats in order, and the depth test.
#include <gtest/gtest.h>
#include "app/view_device.h"
#include "d3d9/testing.h"
#include "fakes/recording_device.h"

namespace {

// Drives CreateViewDevice against a recording Direct3D object that the creation hook hands out,
// checking the display query, the present parameters, the back-buffer format fallback and the
// depth state set on the new device. SetUp points this global at the fixture's fake and installs
// the hook, and TearDown removes the hook. A test sets the global to null to make creation yield
// no object. The fake's acceptedFormats decides which CreateDevice attempts succeed.
fakes::RecordingDirect3D* g_NextDirect3D;

// The argument is ignored; whatever g_NextDirect3D holds, null included, is handed back.
IDirect3D9* HandOutDirect3D(UINT) { return g_NextDirect3D; }

HWND const kWindow = reinterpret_cast<HWND>(0x1234);

class CreateViewDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        g_NextDirect3D = &direct3d;
        standin::testing::SetDirect3DCreateHook(HandOutDirect3D);
    }
    void TearDown() override { standin::testing::SetDirect3DCreateHook(nullptr); }

    // 640 x 400 becomes the back-buffer size; the two slots receive the Direct3D object and the
    // device.
    HRESULT Create() { return CreateViewDevice(kWindow, 640, 400, &direct3dSlot, &deviceSlot); }

    fakes::RecordingDirect3D direct3d;
    IDirect3D9* direct3dSlot = nullptr;
    IDirect3DDevice9* deviceSlot = nullptr;
};

TEST_F(CreateViewDeviceTest, FirstFormatAcceptedMakesAWindowedDeviceWithDepthTest) {
    ASSERT_EQ(Create(), 0);
    EXPECT_EQ(direct3dSlot, &direct3d);
    EXPECT_EQ(deviceSlot, &direct3d.Device());
    EXPECT_EQ(direct3d.Names(), (std::vector<std::string>{"GetAdapterDisplayMode", "CreateDevice"}));
    EXPECT_EQ(direct3d.Find("GetAdapterDisplayMode")->numbers[0], D3DADAPTER_DEFAULT);

    const fakes::Call* create = direct3d.Find("CreateDevice");
    // Adapter 0, a hardware device and software vertex processing. The window goes in as the focus
    // pointer, while the present parameters leave hDeviceWindow null.
    EXPECT_EQ(create->numbers, (std::vector<double>{0, D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING}));
    EXPECT_EQ(create->pointers[0], kWindow);
    const D3DPRESENT_PARAMETERS& p = create->present;
    EXPECT_EQ(p.BackBufferWidth, 640u);
    EXPECT_EQ(p.BackBufferHeight, 400u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(p.MultiSampleQuality, 0u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p.hDeviceWindow, nullptr);
    EXPECT_EQ(p.Windowed, TRUE);
    EXPECT_EQ(p.EnableAutoDepthStencil, TRUE);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(p.Flags, 0u);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(p.PresentationInterval, (UINT)D3DPRESENT_INTERVAL_DEFAULT);

    // On success, the only call on the new device is the one render state that turns on depth
    // testing.
    EXPECT_EQ(direct3d.Device().Names(), std::vector<std::string>{"SetRenderState"});
    EXPECT_EQ(direct3d.Device().RenderState(D3DRS_ZENABLE), (DWORD)D3DZB_TRUE);
}

TEST_F(CreateViewDeviceTest, FallsBackThroughTheFormatsInOrder) {
    // Only the third format is accepted, so the first two attempts fail and the device comes from
    // the third.
    direct3d.acceptedFormats = {D3DFMT_R5G6B5};
    ASSERT_EQ(Create(), 0);
    std::vector<D3DFORMAT> tried;
    for (const fakes::Call* call : direct3d.All("CreateDevice")) tried.push_back(call->present.BackBufferFormat);
    EXPECT_EQ(tried, (std::vector<D3DFORMAT>{D3DFMT_A8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5}));
    EXPECT_EQ(deviceSlot, &direct3d.Device());
}

TEST_F(CreateViewDeviceTest, AllFormatsRefusedFails) {
    // X1R5G5B5 is not among the three tried, so all three attempts fail, E_FAIL comes back and the
    // depth state is never set.
    direct3d.acceptedFormats = {D3DFMT_X1R5G5B5};
    EXPECT_EQ(Create(), E_FAIL);
    EXPECT_EQ(direct3d.Count("CreateDevice"), 3u);
    EXPECT_EQ(direct3d.Device().Count("SetRenderState"), 0u);
}

TEST_F(CreateViewDeviceTest, DisplayModeFailureStopsBeforeAnyDevice) {
    // A failed display query must end creation before any CreateDevice attempt.
    direct3d.Fail("GetAdapterDisplayMode", D3DERR_NOTAVAILABLE);
    EXPECT_EQ(Create(), E_FAIL);
    EXPECT_EQ(direct3d.Count("CreateDevice"), 0u);
}

TEST_F(CreateViewDeviceTest, NoDirect3DObjectFails) {
    g_NextDirect3D = nullptr;
    // The slot is pre-filled so the test can see that failed creation writes null into it.
    direct3dSlot = &direct3d;
    EXPECT_EQ(Create(), E_FAIL);
    EXPECT_EQ(direct3dSlot, nullptr);
}

}  // namespace
