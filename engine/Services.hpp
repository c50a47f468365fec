#pragma once
#include "engine/Platform.hpp"
#include "engine/Run.hpp"

namespace dw {

// The outside services the running game uses, a part of the run: MainLoop sets them from its
// platform as the run starts, and they go with the run. The engine and game never own them.
struct Services : PlatformServices {
    // The current run's.
    static Services& current() { return Run::current().part<Services>(); }
};

}  // namespace dw
