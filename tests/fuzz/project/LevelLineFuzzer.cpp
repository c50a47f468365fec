// The level line reader takes text from the level catalogue, which ships with the game but
// is data, not code: a broken or hostile line must give an error, never a crash. The input
// goes through the same steps as a gameplay start: parseLevelLine, then readInt for x, y, w
// and h of every entry of "pos".
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/JsonLine.hpp"
#include "game/progress/GameData.hpp"

namespace {

void require(bool ok, const char* promise) {
    if (ok) return;
    std::fprintf(stderr, "level line reader broke its promise: %s\n", promise);
    std::abort();
}

// Nesting depth of a parsed value, counted as the reader counts it: an object or array is one
// level more than its deepest member. It stops looking past the limit, so a reader that let a
// deep line through is reported here, not by a stack overflow.
int depthOf(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) return 0;
    if (limit == 0) return 1;
    int deepest = 0;
    for (const auto& member : value) {
        int d = depthOf(member, limit - 1);
        if (d > deepest) deepest = d;
    }
    return 1 + deepest;
}

// What readInt gives is fixed where there is no doubt: 0 when absent or not a number, the
// value itself for an integer that fits, the value cut toward zero for a fraction that fits,
// and never a sign the value does not have.
const char* readIntFault(const nlohmann::json& entry, const char* key, int got) {
    if (!entry.is_object()) return got == 0 ? nullptr : "readInt of a non-object is 0";
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number())
        return got == 0 ? nullptr : "readInt of an absent or non-number key is 0";
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (it->is_number_unsigned()) {
        uint64_t v = it->get<uint64_t>();
        if (v <= static_cast<uint64_t>(high) && got != static_cast<int>(v)) return "readInt keeps an unsigned int";
        if (got < 0) return "readInt of an unsigned number is not negative";
    } else if (it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        if (v >= low && v <= high && got != static_cast<int>(v)) return "readInt keeps an int";
        if ((got < 0) != (v < 0)) return "readInt keeps the sign of an integer";
    } else {
        double v = it->get<double>();
        if (!std::isfinite(v)) return nullptr;
        if (v > low - 1 && v < high + 1 && got != static_cast<int>(std::trunc(v)))
            return "readInt cuts a fraction toward zero";
        if (v <= -1 && got >= 0) return "readInt keeps a negative sign";
        if (v >= 1 && got <= 0) return "readInt keeps a positive sign";
    }
    return nullptr;
}

void checkReadInt(const nlohmann::json& entry, const char* key) {
    int got = dw::GameData::readInt(entry, key);
    const char* fault = readIntFault(entry, key, got);
    if (!fault) return;
    std::fprintf(stderr, "entry %s, key \"%s\": readInt gave %d\n", entry.dump().c_str(), key, got);
    require(false, fault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    nlohmann::json level;
    std::string error;
    bool ok = dw::GameData::parseLevelLine(line, level, error);
    if (!ok) {
        require(!error.empty(), "a rejected line has a reason");
        require(level.is_object() && level.empty(), "a rejected line leaves an empty object");
        return 0;
    }
    require(line.size() <= dw::JsonLine::maxLineBytes, "lines over the size limit are rejected");
    require(level.is_object(), "an accepted line is an object");
    require(depthOf(level, dw::JsonLine::maxDepth) <= dw::JsonLine::maxDepth,
            "lines over the depth limit are rejected");

    auto pos = level.find("pos");
    if (pos == level.end() || !pos->is_array()) return 0;
    for (size_t i = 0; i < pos->size(); ++i) {
        const nlohmann::json& entry = (*pos)[i];
        for (const char* key : {"x", "y", "w", "h"}) checkReadInt(entry, key);
    }
    return 0;
}
