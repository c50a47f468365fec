#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace dw {

// One line of a data file read as a JSON object, with the limits every reader of our data
// keeps: a line longer than 64 KiB or nested deeper than 64 is refused before the parser
// sees it, so a hostile or broken line costs neither memory nor stack. The game and the
// pack's checker read level lines through this one reader, so the checker cannot pass a line
// the game would refuse.
class JsonLine {
public:
    static constexpr std::size_t maxLineBytes = 64 * 1024;
    static constexpr int maxDepth = 64;

    // The line as an object in `out`; false, an empty object and the reason in `error`
    // ("not valid JSON", "not a JSON object", "line longer than 64 KiB", "nested deeper
    // than 64") otherwise.
    static bool parseObject(const std::string& line, nlohmann::json& out, std::string& error);
    // The deepest nesting of arrays and objects, counted outside strings.
    static int nestingDepth(const std::string& text);
};

}  // namespace dw
