/*
 * Parses script words into numbers, formats values as text, and flattens the engine's node trees
 * into one list. The parsers take a word only when all of it is a number in range. Read their
 * result only after true, since the floating-point ones write it before the last test.
 */
#pragma once
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DecimalNumber.hpp"
#include "engine/Engine.hpp"
#include "engine/Node.hpp"

namespace dw::scenario {

// Reading and writing the words of a scenario line, and walking the scene for it.

inline bool parseFloat(const std::string& s, float& out) {
    if (!isDecimalNumber(s)) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

inline bool parseDouble(const std::string& s, double& out) {
    if (!isDecimalNumber(s)) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

inline bool parseInt(const std::string& s, int& out) {
    if (!isDecimalNumber(s) || s.find_first_of(".eE") != std::string::npos) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale ERANGE would refuse a good
    // word.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 converts without ERANGE and only the INT32_MAX test stops
    // it.
    if (s.empty() || !end || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

inline std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

inline std::string fmt(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

inline std::string shortName(const std::string& resource) {
    size_t slash = resource.rfind('/');
    return slash == std::string::npos ? resource : resource.substr(slash + 1);
}

inline void collect(Node* n, std::vector<Node*>& out) {
    // A parent goes in before its children, so the list follows the tree depth first.
    out.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i), out);
}

inline std::vector<Node*> allNodes() {
    std::vector<Node*> out;
    for (auto& r : Engine::instance().roots()) collect(r.get(), out);
    return out;
}

}  // namespace dw::scenario
