/*
 * Refuses or parses one line of text in order of rising cost: its length, a single scan for
 * nesting, then the JSON library, with the type of the result checked last.
 */
#include "engine/JsonLine.hpp"

#include <algorithm>

namespace dw {

int JsonLine::nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is passed over whatever it is, so an escaped quote
            // does not end the string.
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        if (ch == '[' || ch == '{') deepest = std::max(deepest, ++depth);
        if (ch == ']' || ch == '}') --depth;
    }
    return deepest;
}

bool JsonLine::parseObject(const std::string& line, nlohmann::json& out, std::string& error) {
    out = nlohmann::json::object();
    if (line.size() > maxLineBytes) {
        error = "line longer than 64 KiB";
        return false;
    }
    if (nestingDepth(line) > maxDepth) {
        error = "nested deeper than 64";
        return false;
    }
    // The false turns exceptions off: a syntax error comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!parsed.is_object()) {
        error = "not a JSON object";
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace dw
