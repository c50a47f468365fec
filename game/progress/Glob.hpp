#pragma once

#include "engine/Run.hpp"

namespace dw {

// The settings switches as the home screen last set them (true: on), for the run. The
// gameplay reads isvibrate before vibrating; the volumes follow the saved keys, not these.
struct Glob {
    // The current run's switches.
    static Glob& current() { return Run::current().part<Glob>(); }

    bool isvibrate = true;
    bool isvolume = true;
    bool ismusic = true;

    bool operator==(const Glob&) const = default;
};

}  // namespace dw
