#pragma once

namespace dw {

// Opens the next twenty levels once the star total reaches three quarters of the stars of
// every open level. One run opens one group at most.
class GroupUnlock {
public:
    // Only the level-selection screen's creation run writes the "Last time call" line.
    static void run(bool writeLogLine = false);
    // The star total needed while "LvlCount" is n.
    static int threshold(int lvlCount);
};

}  // namespace dw
