// Tests put a Direct3D object of their own in place of the real one, and a clock
// of their own under Present's pace.
#pragma once
#include <chrono>
#include <d3d9.h>

namespace standin::testing {

using Direct3DCreateHook = IDirect3D9* (*)(UINT sdkVersion);

// While a hook is set, Direct3DCreate9 answers with what it returns; nullptr
// restores the real Direct3D object.
void SetDirect3DCreateHook(Direct3DCreateHook hook);

// Present's wait for the refresh, on a clock of the test's own: `now` reads it and
// `sleepUntil` lets it run to the time given. Setting a clock starts the refresh
// ticks afresh from its present time; nullptr gives back the steady clock.
struct PaceClock {
    std::chrono::steady_clock::time_point (*now)();
    void (*sleepUntil)(std::chrono::steady_clock::time_point);
};
void SetPaceClock(const PaceClock* clock);

}  // namespace standin::testing
