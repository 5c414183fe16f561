// The frame clock: the counter reading at which the last frame was let through,
// seeded with the counter's frequency.
#include <cstdint>
#include <new>
#include "app/frame_clock.h"

LARGE_INTEGER* g_FrameClock;

LARGE_INTEGER* NewFrameClock() {
    LARGE_INTEGER* clock = new (std::nothrow) LARGE_INTEGER;
    if (!clock) {
        return nullptr;
    }
    if (!QueryPerformanceFrequency(clock)) {
        delete clock;
        return nullptr;
    }
    return clock;
}

BOOL FrameClockTooSoon(DWORD interval, LARGE_INTEGER* clock) {
    LARGE_INTEGER now;
    now.QuadPart = 0;
    QueryPerformanceCounter(&now);
    LONGLONG elapsed = (LONGLONG)((uint64_t)now.QuadPart - (uint64_t)clock->QuadPart);
    if (elapsed < (LONGLONG)(uint64_t)interval) {
        return TRUE;
    }
    clock->QuadPart = now.QuadPart;
    return FALSE;
}
