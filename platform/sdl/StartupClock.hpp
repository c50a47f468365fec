#pragma once

namespace dw {

// Milliseconds since this process started, for cold-start figures ("first-present-ms").
//
// A launcher that wants exact figures puts its CLOCK_MONOTONIC reading, in nanoseconds, into
// DW_LAUNCH_MONOTONIC_NS just before it starts the program; without it the kernel's start
// time of the process is used, which is only good to a clock tick (10 ms).
class StartupClock {
public:
    static double millisecondsSinceStart();
    static constexpr const char* launchVariable = "DW_LAUNCH_MONOTONIC_NS";
    static long long monotonicNanoseconds();
};

}  // namespace dw
