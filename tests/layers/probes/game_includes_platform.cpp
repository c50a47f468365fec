// A game file reaching into a backend instead of the engine's interface.
#include "platform/sdl/SdlDevice.hpp"
