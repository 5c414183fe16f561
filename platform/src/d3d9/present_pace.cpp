// Present's pace where the display gives no vertical sync to wait on (under Xvfb
// there is none at all): the devices keep the display's refresh with a clock of
// their own, ticks at the display's rate, 60 a second when the rate is unknown,
// shared by all devices.
#include "d3d9/present_pace.h"

#include <chrono>
#include <thread>
#include <SDL2/SDL.h>
#include "d3d9/readback.h"
#include "d3d9/testing.h"

namespace standin {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point SteadyNow() { return Clock::now(); }
void SleepUntil(Clock::time_point t) { std::this_thread::sleep_until(t); }

testing::PaceClock g_Clock = {SteadyNow, SleepUntil};
bool g_PacingEnabled = true;
bool g_ClockStarted = false;
Clock::time_point g_ClockStart;
Clock::duration g_Period;
Clock::time_point g_LastPresent;

Clock::duration RefreshPeriod() {
    int rate = 0;
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) rate = mode.refresh_rate;
    if (rate < 30 || rate > 500) rate = 60;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

}  // namespace

void SetPresentPacing(bool enabled) { g_PacingEnabled = enabled; }

namespace testing {
void SetPaceClock(const PaceClock* clock) {
    g_Clock = clock ? *clock : PaceClock{SteadyNow, SleepUntil};
    g_ClockStarted = false;
}
}  // namespace testing

void WaitForNextRefresh() {
    if (!g_PacingEnabled) return;
    const Clock::time_point now = g_Clock.now();
    if (!g_ClockStarted) {
        g_ClockStarted = true;
        g_Period = RefreshPeriod();
        g_ClockStart = now;
        g_LastPresent = now - g_Period;
    }
    // The first tick after the previous present.
    const auto ticks = (g_LastPresent - g_ClockStart) / g_Period + 1;
    const Clock::time_point next = g_ClockStart + ticks * g_Period;
    if (now < next) g_Clock.sleepUntil(next);
    g_LastPresent = g_Clock.now();
}

}  // namespace standin
