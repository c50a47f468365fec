#pragma once
#include "tools/common/Marker.hpp"

#include <string>
#include <vector>

namespace dw {

// One line of LevelInfo.txt: {"pos":[{"x":..,"y":..,"w":..,"h":..}, ...]}.
class LevelInfoLine {
public:
    static std::string format(const std::vector<Marker>& markers);
    // Strict reading for the validator: an object whose "pos" is an array of objects, each
    // with integer "x", "y", "w" and "h". On failure returns false and says why in `error`.
    static bool parse(const std::string& line, std::vector<Marker>& markers, std::string& error);
};

}  // namespace dw
