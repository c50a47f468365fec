/*
 * Reads and writes go straight to the saved key with no copy kept here, so add() builds on
 * whatever count is stored at that moment.
 */
#include "game/progress/HintCount.hpp"

#include "engine/Math.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

int HintCount::get() { return PlayerPrefs::getInt(SavedKeys::TipsCount); }

void HintCount::add(int count) { PlayerPrefs::setInt(SavedKeys::TipsCount, saturatingAdd(get(), count)); }

void HintCount::grantOne() {
    SoundManager::click();
    add(1);
}

}  // namespace dw
