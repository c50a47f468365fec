// The shared state reaching up into a screen.
#include "game/levelselect/ScrollSnapRect.hpp"
