// An engine file reaching up into the game.
#include "game/progress/SavedKeys.hpp"

const char* probe() { return dw::SavedKeys::TipsCount; }
