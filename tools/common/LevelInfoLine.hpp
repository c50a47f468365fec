#pragma once
#include "tools/common/Marker.hpp"

#include <string>
#include <vector>

namespace dw {

// What one difference is: its kind of change and the plain name of the object it touches.
struct ChangeNote {
    std::string kind;
    std::string object;
};

// One line of LevelInfo.txt: {"pos":[{"x":..,"y":..,"w":..,"h":..}, ...],
// "changes":[{"kind":..,"object":..}, ...]}, one change per marker in the same order.
// The game reads only "pos"; "changes" is for the validator and for designers.
class LevelInfoLine {
public:
    static std::string format(const std::vector<Marker>& markers, const std::vector<ChangeNote>& changes = {});
    // The "changes" array of a line; false (with `error`) when it is missing or malformed.
    static bool parseChanges(const std::string& line, std::vector<ChangeNote>& changes, std::string& error);
    // Strict reading for the validator: an object whose "pos" is an array of objects, each
    // with integer "x", "y", "w" and "h". On failure returns false and says why in `error`.
    static bool parse(const std::string& line, std::vector<Marker>& markers, std::string& error);
};

}  // namespace dw
