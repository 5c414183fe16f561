// The high-resolution performance counter: the monotonic clock in 100 ns ticks.
#include <ctime>
#include <windows.h>
#include "counter/testing.h"

namespace {
// 10,000,000 per second, which is 100 ns per tick.
const LONGLONG kTicksPerSecond = 10000000;
standin::testing::PerformanceCounterHook g_CounterHook;
standin::testing::PerformanceFrequencyHook g_FrequencyHook;
}  // namespace

void standin::testing::SetPerformanceCounterHook(PerformanceCounterHook hook) { g_CounterHook = hook; }
void standin::testing::SetPerformanceFrequencyHook(PerformanceFrequencyHook hook) { g_FrequencyHook = hook; }

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    // While a hook is set it answers the call entirely, including when the pointer is null.
    if (g_FrequencyHook) return g_FrequencyHook(frequency);
    if (!frequency) return FALSE;
    frequency->QuadPart = kTicksPerSecond;
    return TRUE;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (g_CounterHook) return g_CounterHook(count);
    if (!count) return FALSE;
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return FALSE;
    // For example, 2 s and 350 ns give 2 × 10,000,000 + 350 / 100 = 20,000,003 ticks; sub-tick
    // nanoseconds are dropped.
    count->QuadPart = LONGLONG(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100;
    return TRUE;
}
