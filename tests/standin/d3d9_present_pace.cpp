// Present's pace where the display has no vertical sync (Xvfb): each present
// waits for the display's next refresh after the last one, measured here on a
// clock of the test's own that moves only when a present waits or the test works.
#include "standin/d3d9_support.h"

#include <chrono>

#include "d3d9/testing.h"
#include "window/present.h"

namespace d3d9test {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_Now = Clock::time_point(std::chrono::hours(1));

Clock::time_point FakeNow() { return g_Now; }
void FakeSleepUntil(Clock::time_point t) {
    if (t > g_Now) g_Now = t;
}

// The test display reports no refresh rate; a display of unknown rate refreshes
// 60 times a second.
constexpr double kRefreshSeconds = 1.0 / 60.0;

struct PaceCase {
    const char* name;
    UINT interval;
    double workRefreshes;        // the game's work between two presents
    double refreshesPerPresent;  // expected
};

class PresentPace : public ::testing::TestWithParam<PaceCase> {
protected:
    void SetUp() override {
        main = CreateWindowExA(0, "EDIT", "view", WS_OVERLAPPEDWINDOW, 0, 0, kSize, kSize, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        view = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, kSize, kSize, main, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(standin::ShowsOnRefresh(view)) << "the test display has no vertical sync";
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp = ViewParameters(D3DFMT_A8R8G8B8);
        pp.PresentationInterval = GetParam().interval;
        ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, view,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
                  D3D_OK);
        const standin::testing::PaceClock fake = {FakeNow, FakeSleepUntil};
        standin::testing::SetPaceClock(&fake);
    }
    void TearDown() override {
        standin::testing::SetPaceClock(nullptr);
        if (device) device->Release();
        if (direct3D) direct3D->Release();
        if (IsWindow(main)) DestroyWindow(main);
    }
    HWND main = nullptr;
    HWND view = nullptr;
    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
};

TEST_P(PresentPace, WaitsForTheNextRefreshAfterTheLastPresent) {
    const PaceCase& c = GetParam();
    const auto work = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(c.workRefreshes * kRefreshSeconds));
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const Clock::time_point first = g_Now;
    constexpr int kPresents = 30;
    for (int i = 0; i < kPresents; ++i) {
        g_Now += work;
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    const double refreshes = std::chrono::duration<double>(g_Now - first).count() / kRefreshSeconds;
    EXPECT_NEAR(refreshes / kPresents, c.refreshesPerPresent, 0.001) << c.name;
}

// The game presents with D3DPRESENT_INTERVAL_DEFAULT: at most one present per
// refresh, 60 a second; its two views presenting in turn get 30 each.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresentPace,
    ::testing::Values(PaceCase{"back to back, one per refresh", D3DPRESENT_INTERVAL_DEFAULT, 0.0, 1.0},
                      PaceCase{"a quarter refresh of work", D3DPRESENT_INTERVAL_DEFAULT, 0.25, 1.0},
                      PaceCase{"nine tenths of a refresh of work", D3DPRESENT_INTERVAL_DEFAULT, 0.9, 1.0},
                      PaceCase{"interval one", D3DPRESENT_INTERVAL_ONE, 0.25, 1.0},
                      PaceCase{"immediate never waits", D3DPRESENT_INTERVAL_IMMEDIATE, 0.25, 0.25}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace d3d9test
