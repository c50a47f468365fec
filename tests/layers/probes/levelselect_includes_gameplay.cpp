// A screen reaching into another screen instead of the shared state below both.
#include "game/gameplay/GamePlayScript.hpp"
