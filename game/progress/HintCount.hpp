#pragma once

namespace dw {

// The player's hints ("TipsCount"). Every grant goes through here, so a count at the very top
// stays there rather than wrapping negative, wherever the hints come from.
class HintCount {
public:
    static int get();
    static void add(int count);
    // One step of a reward's count-up, as the player hears and sees it: a click and one hint.
    static void grantOne();
};

}  // namespace dw
