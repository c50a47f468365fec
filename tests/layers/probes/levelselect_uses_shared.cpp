// A screen file that uses the folders below it: it must compile.
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SharedState.hpp"

int probe() { return dw::SharedState::current().lvlselect + (dw::ads() ? 1 : 0); }
