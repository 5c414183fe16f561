// Kernel services the game uses: the high-resolution performance counter.
#pragma once
#include <windows.h>

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
