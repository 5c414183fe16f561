// Tests put a counter of their own in place of the monotonic clock.
#pragma once
#include <windows.h>

namespace standin::testing {

using PerformanceCounterHook = BOOL (*)(LARGE_INTEGER* count);
using PerformanceFrequencyHook = BOOL (*)(LARGE_INTEGER* frequency);

// While a hook is set, QueryPerformanceCounter (QueryPerformanceFrequency) answers
// with what it writes and returns; nullptr restores the real counter.
void SetPerformanceCounterHook(PerformanceCounterHook hook);
void SetPerformanceFrequencyHook(PerformanceFrequencyHook hook);

}  // namespace standin::testing
