/*
 * Finds and parses the catalogue line of the level being played, leaving the result in levelData.
 * levelLine and levelLineCount both go through indexCatalogue, which holds the whole text with the
 * offset of each line and reuses it while the file stays the same. init chooses the source: a
 * photo level is read from its own folder and bypasses that index, a pack level is looked up by
 * lvlselect. Failures are logged and the game goes on.
 */
#include "game/progress/GameData.hpp"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/JsonLine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/Run.hpp"
#include "game/progress/LevelPictures.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

GameData& GameData::getInstance() { return Run::current().part<GameData>(); }

std::vector<std::string> GameData::getData(const std::string& dataName) {
    auto text = Resources::instance().loadText(dataName);
    if (!text) Log::error("text resource " + dataName + " could not be loaded");
    datas = text.value_or("");
    std::vector<std::string> lines;
    size_t begin = 0;
    while (true) {
        size_t end = datas.find('\n', begin);
        if (end == std::string::npos) {
            // The piece after the last line feed is kept even when empty: "a\n" gives "a" and "",
            // and an unreadable resource gives one empty string.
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
    if (it->is_number_unsigned())
        return static_cast<int>(std::min<uint64_t>(it->get<uint64_t>(), std::numeric_limits<int>::max()));
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        return static_cast<int>(
            std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (it->is_number_float()) {
        double v = it->get<double>();
        if (!std::isfinite(v)) return 0;
        // Clamped before the cast, since converting a double outside the range of int is
        // undefined: 3e9 gives 2147483647, while -2.7 gives -2.
        v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
        return static_cast<int>(v);  // truncates toward zero, like an integer conversion
    }
    return 0;
}

bool GameData::indexCatalogue() {
    std::string path = Resources::instance().pathFor("LevelInfo", ".txt");
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    auto stamp =
        std::make_pair(static_cast<long long>(time.time_since_epoch().count()), static_cast<unsigned long long>(size));
    // A failed size or time query sets ec and forces a fresh load, as the stamp then proves
    // nothing.
    if (!ec && !path.empty() && path == catalogue_.path && stamp == catalogue_.stamp) return true;
    // Dropped before loading, so a failed load leaves no old lines to serve, and the empty path
    // makes the next call try again.
    catalogue_ = {};
    auto text = path.empty() ? std::nullopt : Resources::instance().loadText("LevelInfo");
    if (!text) {
        Log::error("text resource LevelInfo could not be loaded");
        return false;
    }
    catalogue_.path = path;
    catalogue_.stamp = stamp;
    catalogue_.text = std::move(*text);
    // Each line feed opens another line, so "ab\ncd" gives starts 0 and 3. A text ending in a line
    // feed counts one more, empty line.
    catalogue_.lineStarts.push_back(0);
    for (size_t at = catalogue_.text.find('\n'); at != std::string::npos; at = catalogue_.text.find('\n', at + 1))
        catalogue_.lineStarts.push_back(at + 1);
    return true;
}

size_t GameData::levelLineCount() { return indexCatalogue() ? catalogue_.lineStarts.size() : 0; }

bool GameData::levelLine(size_t index, std::string& line) {
    if (!indexCatalogue() || index >= catalogue_.lineStarts.size()) return false;
    // A line ends one before the next start, which leaves out its line feed. The last line has no
    // next start and runs to the end of the text.
    size_t begin = catalogue_.lineStarts[index];
    size_t end =
        index + 1 < catalogue_.lineStarts.size() ? catalogue_.lineStarts[index + 1] - 1 : catalogue_.text.size();
    line.assign(catalogue_.text, begin, end - begin);
    return true;
}

void GameData::init() {
    int level = SharedState::current().lvlselect;
    // Emptied first, so a start that returns early does not keep the markers of the level played
    // before.
    levelData = nlohmann::json::object();
    std::string line;
    if (SharedState::current().photoLevel) {
        // The photo level is a pack of one level of its own, read afresh at every start.
        std::optional<std::string> text = Resources::instance().loadText(LevelPictures::photoFolder + "/LevelInfo");
        std::string error;
        if (!text || !parseLevelLine(text->substr(0, text->find('\n')), levelData, error))
            Log::error("the photo level cannot be read (" + (text ? error : std::string("no LevelInfo")) +
                       "); the board has no markers");
        return;
    }
    if (level < 0 || !levelLine(static_cast<size_t>(level), line)) {
        Log::error("level " + std::to_string(level) + ": LevelInfo has no line for it (" +
                   std::to_string(levelLineCount()) + " lines); the board has no markers");
        return;
    }
    std::string error;
    if (!parseLevelLine(line, levelData, error))
        Log::error("level " + std::to_string(level) + ": LevelInfo line is " + error + "; the board has no markers");
}

}  // namespace dw
