// The frame clock against a counter the test moves by hand.
#include <memory>
#include <gtest/gtest.h>
#include "app/frame_clock.h"
#include "counter/testing.h"

namespace {

// Tests the frame clock, a LARGE_INTEGER holding the counter reading of the last accepted frame,
// against hooks that read the counter and frequency from these globals. SetUp resets them to a
// frequency of 1000000 and a counter of zero, and TearDown removes the hooks. NewFrameClock seeds
// the stored value with the frequency. FrameClockTooSoon refuses until the counter is at least the
// interval past the stored value, and stores the new reading only when it accepts.
LONGLONG g_Now;
LONGLONG g_Frequency;
bool g_FrequencyWorks;

BOOL ReadCounter(LARGE_INTEGER* count) {
    count->QuadPart = g_Now;
    return TRUE;
}

BOOL ReadFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = g_Frequency;
    // Returning FALSE here makes NewFrameClock return null, as NoCounterNoClock checks.
    return g_FrequencyWorks ? TRUE : FALSE;
}

class FrameClockTest : public testing::Test {
protected:
    void SetUp() override {
        g_Now = 0;
        g_Frequency = 1000000;
        g_FrequencyWorks = true;
        standin::testing::SetPerformanceCounterHook(ReadCounter);
        standin::testing::SetPerformanceFrequencyHook(ReadFrequency);
    }
    void TearDown() override {
        standin::testing::SetPerformanceCounterHook(nullptr);
        standin::testing::SetPerformanceFrequencyHook(nullptr);
    }
};

TEST_F(FrameClockTest, SeededWithTheFrequency) {
    std::unique_ptr<LARGE_INTEGER> clock(NewFrameClock());
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->QuadPart, 1000000);
}

TEST_F(FrameClockTest, NoCounterNoClock) {
    g_FrequencyWorks = false;
    EXPECT_EQ(NewFrameClock(), nullptr);
}

TEST_F(FrameClockTest, FirstFrameMeasuresFromTheFrequency) {
    std::unique_ptr<LARGE_INTEGER> clock(NewFrameClock());
    // The stored value starts at 1000000, so the gap is measured from there: 1024999 is 24999
    // past, is refused, and leaves the value untouched.
    g_Now = 1000000 + 24999;
    EXPECT_TRUE(FrameClockTooSoon(25000, clock.get()));
    EXPECT_EQ(clock->QuadPart, 1000000);
    g_Now = 1000000 + 25000;  // exactly the interval is enough
    EXPECT_FALSE(FrameClockTooSoon(25000, clock.get()));
    EXPECT_EQ(clock->QuadPart, 1025000);
}

TEST_F(FrameClockTest, SecondTestInOnePassIsRefused) {
    LARGE_INTEGER clock;
    clock.QuadPart = 0;
    g_Now = 30000;
    // 30000 is 30000 past 0 and is accepted, storing 30000. 30001 is then only 1 past and is
    // refused, and 55000 is exactly 25000 past and is accepted.
    EXPECT_FALSE(FrameClockTooSoon(25000, &clock));
    g_Now = 30001;
    EXPECT_TRUE(FrameClockTooSoon(25000, &clock));
    g_Now = 55000;
    EXPECT_FALSE(FrameClockTooSoon(25000, &clock));
}

TEST_F(FrameClockTest, CounterBelowTheStoredValueIsRefused) {
    LARGE_INTEGER clock;
    clock.QuadPart = 1000000;
    g_Now = 0;
    // A reading behind the stored value gives a negative difference, which counts as too soon and
    // leaves the value unchanged.
    EXPECT_TRUE(FrameClockTooSoon(25000, &clock));
    EXPECT_EQ(clock.QuadPart, 1000000);
}

TEST_F(FrameClockTest, LargeIntervalsAndExtremeReadingsDoNotWrap) {
    LARGE_INTEGER clock;
    clock.QuadPart = 0;
    g_Now = 0xFFFFFFFELL;
    // 0xFFFFFFFE is one short of the interval 0xFFFFFFFF, so it is refused. Read as a signed
    // 32-bit value, that interval would be -1, and any reading would pass.
    EXPECT_TRUE(FrameClockTooSoon(0xFFFFFFFFu, &clock));  // the interval is unsigned
    clock.QuadPart = INT64_MIN;
    g_Now = INT64_MAX;  // the difference wraps to -1: refused, not undefined
    EXPECT_TRUE(FrameClockTooSoon(25000, &clock));
}

}  // namespace
