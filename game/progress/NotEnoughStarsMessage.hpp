#pragma once
#include <string>

namespace dw {

// The message of a locked level: how many stars open the group of twenty it belongs to.
// `level` picks the group (its first level number is 20 * floor(level / 20) + 1); `bound`
// above 300 makes the last level of the message the last level of the game.
//   "You need atleast 120 star\nto unlock 21 to 40 Levels"
class NotEnoughStarsMessage {
public:
    static std::string build(int level, int bound);
};

}  // namespace dw
