#include "game/progress/GroupUnlock.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

namespace {
// 32-bit two's-complement sums and products that wrap, as the threshold's arithmetic is
// defined; on ints they would be undefined past the range (and GCC folds them away).
int wrap(uint32_t v) { return static_cast<int>(v); }

// "LvlCount" only grows: a raise past the largest count stops there instead of wrapping to a
// negative count that would lock every level.
int raised(int n, int by) { return n > INT32_MAX - by ? INT32_MAX : n + by; }
}  // namespace

int GroupUnlock::threshold(int lvlCount) {
    // 8n + 8 - (200n + 200) / 100 with wrapping and a truncating division: 6 (n + 1) while
    // nothing wraps, and a defined value for every stored count.
    uint32_t n = static_cast<uint32_t>(lvlCount);
    int stars = wrap(8u * n + 8u);
    int share = wrap(200u * n + 200u) / 100;
    return wrap(static_cast<uint32_t>(stars) - static_cast<uint32_t>(share));
}

void GroupUnlock::run(bool writeLogLine) {
    int n = PlayerPrefs::getInt(SavedKeys::LvlCount);
    if (PlayerPrefs::getInt(SavedKeys::StarCount) < threshold(n)) return;
    int total = SharedState::current().TotalLvlCount;
    if (n < total) {
        PlayerPrefs::setInt(SavedKeys::LvlCount, raised(n, 20));
        return;
    }
    int next = raised(n, std::max(total, 0));
    PlayerPrefs::setInt(SavedKeys::LvlCount, next);
    if (writeLogLine) Log::line("Last time call" + std::to_string(next));
}

}  // namespace dw
