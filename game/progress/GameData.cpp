#include "game/progress/GameData.hpp"

#include <cmath>
#include <limits>

#include "engine/JsonLine.hpp"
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

bool GameData::parseLevelLine(const std::string& line, nlohmann::json& out, std::string& error) {
    return JsonLine::parseObject(line, out, error);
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
