#include "game/progress/GameData.hpp"

#include <cmath>
#include <limits>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"

namespace dw {

GameData& GameData::getInstance() {
    static GameData instance;
    return instance;
}

std::vector<std::string> GameData::getData(const std::string& dataName) {
    auto text = Resources::instance().loadText(dataName);
    if (!text) Log::error("text resource " + dataName + " could not be loaded");
    datas = text.value_or("");
    std::vector<std::string> lines;
    size_t begin = 0;
    while (true) {
        size_t end = datas.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(datas.substr(begin));
            break;
        }
        lines.push_back(datas.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

namespace {
// Nesting depth of a JSON text, counted outside strings, before the parser sees it.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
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
}  // namespace

bool GameData::parseLevelLine(const std::string& line, nlohmann::json& out, std::string& error) {
    out = nlohmann::json::object();
    if (line.size() > maxLineBytes) {
        error = "line longer than 64 KiB";
        return false;
    }
    if (nestingDepth(line) > maxDepth) {
        error = "nested deeper than 64";
        return false;
    }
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

int GameData::readInt(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return 0;
    auto it = entry.find(key);
    if (it == entry.end()) return 0;
    // Unsigned first: the reader counts unsigned numbers as integers too, and reading one
    // above the signed range as signed would wrap it negative.
    if (it->is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(it->get<uint64_t>(), std::numeric_limits<int>::max()));
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (it->is_number_float()) {
        double v = it->get<double>();
        if (!std::isfinite(v)) return 0;
        v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
        return static_cast<int>(v);  // truncates toward zero, like an integer conversion
    }
    return 0;
}

void GameData::init() {
    std::vector<std::string> lines = getData("LevelInfo");
    int level = ScrollSnapRect::lvlselect;
    levelData = nlohmann::json::object();
    if (level < 0 || static_cast<size_t>(level) >= lines.size()) {
        Log::error("level " + std::to_string(level) + ": LevelInfo has no line for it (" + std::to_string(lines.size()) +
                   " lines); the board has no markers");
        return;
    }
    std::string error;
    if (!parseLevelLine(lines[static_cast<size_t>(level)], levelData, error))
        Log::error("level " + std::to_string(level) + ": LevelInfo line is " + error + "; the board has no markers");
}

}  // namespace dw
