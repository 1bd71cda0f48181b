/*
 * Checks the timer functions against their test hooks. QueryPerformanceFrequency and
 * QueryPerformanceCounter report a nanosecond counter, and GetTickCount reads milliseconds from
 * the same clock. Hooks can swap in a settable test clock or switch the counter off. TearDown puts
 * both back after every test, so no change carries into the next.
 */
#include "winapi/base/TimerTestHooks.h"
#include "winapi/base/WinTimer.h"

#include <gtest/gtest.h>

namespace win_timer_test {

namespace {

class WinTimerTest : public ::testing::Test {
protected:
    void TearDown() override {
        winapi::UseRealClock();
        winapi::SetPerformanceCounterAvailable(true);
    }
};

// A frequency of 1000000000 counts a second is one count per nanosecond. Two readings in a row may
// be equal but never go backwards.
TEST_F(WinTimerTest, CounterRunsInNanosecondsFromProcessStart) {
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);

    LARGE_INTEGER first;
    LARGE_INTEGER second;
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    EXPECT_GE(first.QuadPart, 0);
    EXPECT_GE(second.QuadPart, first.QuadPart);
    // A test program starts well within a minute of its first reading.
    EXPECT_LT(first.QuadPart, 60LL * 1000000000);
}

TEST_F(WinTimerTest, TestClockDrivesCounterAndTickCount) {
    EXPECT_FALSE(winapi::UsingTestClock());
    // 5 s plus 999999 ns: the extra part is under a millisecond, so GetTickCount truncates it away
    // and reads 5000.
    winapi::SetTestClockNanoseconds(5 * 1000000000LL + 999999);
    EXPECT_TRUE(winapi::UsingTestClock());
    LARGE_INTEGER counter;
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ(counter.QuadPart, 5 * 1000000000LL + 999999);
    EXPECT_EQ(GetTickCount(), 5000u);

    // 50 days of ticks wrap the 32-bit millisecond count.
    winapi::SetTestClockNanoseconds(50LL * 24 * 3600 * 1000 * 1000000);
    // 50 days are 4320000000 ms. Cast to 32 bits that is 4320000000 - 4294967296 = 25032704.
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>(50ULL * 24 * 3600 * 1000));

    winapi::UseRealClock();
    EXPECT_FALSE(winapi::UsingTestClock());
}

TEST_F(WinTimerTest, SwitchedOffCounterReportsFailure) {
    winapi::SetPerformanceCounterAvailable(false);
    LARGE_INTEGER value;
    EXPECT_FALSE(QueryPerformanceFrequency(&value));
    EXPECT_FALSE(QueryPerformanceCounter(&value));
    // Even with a null pointer the call reports failure instead of writing.
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

}  // namespace

}  // namespace win_timer_test
