#pragma once
#include "tools/levelcheck/PackChecker.hpp"

#include <string>

namespace dw {

// A designer's overview of a pack: for each level the two pictures side by side, scaled
// down, with every changed pixel tinted magenta and the markers outlined, and the level
// number above. Levels that fail to load are drawn as an empty, labelled cell.
class ContactSheet {
public:
    static constexpr int thumbWidth = 260;
    static constexpr int columns = 3;

    static bool write(const PackChecker& checker, int first, int last, int threads, const std::string& path,
                      std::string& error);
};

}  // namespace dw
