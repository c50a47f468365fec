#pragma once

namespace dw {

// The level pager. It keeps the selected level, which the gameplay scene reads to load
// the level and advances for the next one.
class ScrollSnapRect {
public:
    static inline int lvlselect = 0;  // 0-based; lives for the run, never saved
};

}  // namespace dw
