// A game file that stays in its layers: it must compile.
#include "engine/PlayerPrefs.hpp"
#include "game/progress/SavedKeys.hpp"

int probe() { return dw::PlayerPrefs::getInt(dw::SavedKeys::TipsCount); }
