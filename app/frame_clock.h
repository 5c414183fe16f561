// The frame clock that paces both views, in raw performance-counter ticks.
#pragma once
#include <windows.h>

extern LARGE_INTEGER* g_FrameClock;

LARGE_INTEGER* NewFrameClock();
BOOL FrameClockTooSoon(DWORD interval, LARGE_INTEGER* clock);
