#pragma once

namespace dw {

// A level's best result ("LCoin<level>") and the star total that sums them: a better result
// adds only the difference to the total; a worse one changes nothing.
class LevelResult {
public:
    static void saveBest(int level, int finds);
};

}  // namespace dw
