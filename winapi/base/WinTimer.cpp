/*
 * Supplies the platform's high-resolution counter and tick count from the monotonic clock,
 * measured from an origin read once while the process starts. QueryPerformanceCounter and
 * GetTickCount both read NanosecondsSinceStart, so the frequency reported is nanoseconds per
 * second and the tick count is that value divided by a million. The test hooks at the end can
 * substitute a fixed clock value or mark the counter unavailable; they are plain globals with no
 * locking.
 */
#include "winapi/base/WinTimer.h"

#include <ctime>

#include "winapi/base/TimerTestHooks.h"

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t ReadMonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t ProcessStartNanoseconds() {
    // A function-local static: the first call reads the clock, and every later call returns that
    // same reading.
    static const int64_t start = ReadMonotonicNanoseconds();
    return start;
}

// Pins the origin while the process starts, not at the first reading.
[[maybe_unused]] const int64_t g_pinStart = ProcessStartNanoseconds();

bool g_useTestClock = false;
int64_t g_testClockNanoseconds = 0;
bool g_counterAvailable = true;

int64_t NanosecondsSinceStart() {
    if (g_useTestClock)
        return g_testClockNanoseconds;
    return ReadMonotonicNanoseconds() - ProcessStartNanoseconds();
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency)
        return FALSE;
    // When unavailable, the frequency is zeroed and FALSE returned, while QueryPerformanceCounter
    // leaves its output untouched.
    if (!g_counterAvailable) {
        frequency->QuadPart = 0;
        return FALSE;
    }
    frequency->QuadPart = kNanosecondsPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count || !g_counterAvailable)
        return FALSE;
    // The count is nanoseconds since the origin, so 1.5 s after start it reads 1500000000.
    count->QuadPart = NanosecondsSinceStart();
    return TRUE;
}

DWORD GetTickCount() {
    // The cast to a 32-bit DWORD wraps the milliseconds back to 0 after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(NanosecondsSinceStart() / 1000000);
}

namespace winapi {

void SetTestClockNanoseconds(int64_t nanosecondsSinceStart) {
    g_useTestClock = true;
    g_testClockNanoseconds = nanosecondsSinceStart;
}

void UseRealClock() {
    g_useTestClock = false;
}

bool UsingTestClock() {
    return g_useTestClock;
}

void SetPerformanceCounterAvailable(bool available) {
    g_counterAvailable = available;
}

}  // namespace winapi
