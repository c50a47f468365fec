#include "platform/sdl/StartupClock.hpp"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.hpp"

namespace dw {

namespace {
long long nanoseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The start time in /proc/self/stat: field 22, in clock ticks since boot. The command name
// (field 2) may hold spaces, so fields are counted after its closing parenthesis.
bool processStartTicks(long long& ticks) {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!std::getline(in, stat)) return false;
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return false;
    }
    ticks = std::atoll(field.c_str());
    return true;
}
}  // namespace

long long StartupClock::monotonicNanoseconds() { return nanoseconds(CLOCK_MONOTONIC); }

double StartupClock::millisecondsSinceStart() {
    if (const char* launch = std::getenv(launchVariable); launch && *launch) {
        long long then = std::atoll(launch);
        if (then > 0) return static_cast<double>(monotonicNanoseconds() - then) / 1e6;
        Log::warning(std::string("startup clock: ") + launchVariable + " is not a time: " + launch);
    }
    long long ticks = 0;
    long perSecond = sysconf(_SC_CLK_TCK);
    if (!processStartTicks(ticks) || perSecond <= 0) {
        Log::warning("startup clock: the process start time is unknown");
        return 0;
    }
    // Boot time counts suspended time too, like the kernel's start times.
    double sinceBoot = static_cast<double>(nanoseconds(CLOCK_BOOTTIME)) / 1e6;
    return sinceBoot - static_cast<double>(ticks) * 1000.0 / static_cast<double>(perSecond);
}

}  // namespace dw
