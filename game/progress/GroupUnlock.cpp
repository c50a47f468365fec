#include "game/progress/GroupUnlock.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/shell/HomeManagerScript.hpp"

namespace dw {

int GroupUnlock::threshold(int lvlCount) {
    // 8n + 8 - (200n + 200) / 100, which is 6 (n + 1): the division is always exact.
    return 8 * lvlCount + 8 - (200 * lvlCount + 200) / 100;
}

void GroupUnlock::run(bool writeLogLine) {
    int n = PlayerPrefs::getInt(SavedKeys::LvlCount);
    if (PlayerPrefs::getInt(SavedKeys::StarCount) < threshold(n)) return;
    int total = HomeManagerScript::TotalLvlCount;
    if (n < total) {
        PlayerPrefs::setInt(SavedKeys::LvlCount, n + 20);
        return;
    }
    PlayerPrefs::setInt(SavedKeys::LvlCount, n + total);
    if (writeLogLine) Log::line("Last time call" + std::to_string(n + total));
}

}  // namespace dw
