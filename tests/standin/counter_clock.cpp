// The performance counter: 10,000,000 ticks a second from the monotonic clock.
#include <gtest/gtest.h>
#include <time.h>
#include <windows.h>

// The frequency is fixed at ten million, so a count divided by it gives seconds; with a null
// out-pointer the call returns false instead of writing.
TEST(PerformanceCounter, FrequencyIsTenMillion) {
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10000000);
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

// The counter is read between two monotonic clock readings, each turned into 100 ns ticks as
// seconds × 10,000,000 plus nanoseconds / 100 (2 s and 500 ns give 20,000,005), so it must fall
// between them.
TEST(PerformanceCounter, CountsTheMonotonicClockInHundredNanosecondTicks) {
    timespec before, after;
    LARGE_INTEGER count, later;
    clock_gettime(CLOCK_MONOTONIC, &before);
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    clock_gettime(CLOCK_MONOTONIC, &after);
    LONGLONG low = before.tv_sec * 10000000LL + before.tv_nsec / 100;
    LONGLONG high = after.tv_sec * 10000000LL + after.tv_nsec / 100;
    EXPECT_GE(count.QuadPart, low);
    EXPECT_LE(count.QuadPart, high);
    ASSERT_TRUE(QueryPerformanceCounter(&later));
    EXPECT_GE(later.QuadPart, count.QuadPart);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}
