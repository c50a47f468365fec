#include "game/progress/NotEnoughStarsMessage.hpp"

#include <cmath>

#include "engine/Localization.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

std::string NotEnoughStarsMessage::build(int level, int bound) {
    const Localization& l = Localization::instance();
    float first = std::floor(static_cast<float>(level) / 20.0f) * 20.0f + 1.0f;
    // Wide enough for every level number: near the top of int the float rounds past it, and
    // the group's last level and its stars would not fit.
    long long firstLevel = static_cast<long long>(first);
    long long stars = 8 * (firstLevel - 1) - 8 * (firstLevel - 1) * 25 / 100;
    long long last = bound > 300 ? SharedState::current().TotalLvlCount : firstLevel + 19;
    return l.translate("You need atleast") + " " + std::to_string(stars) + " " + l.translate("star") + "\n" +
           l.translate("to unlock") + " " + std::to_string(firstLevel) + " " + l.translate("to") + " " +
           std::to_string(last) + " " + l.translate("Levels");
}

}  // namespace dw
