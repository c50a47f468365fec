#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dw {

// The level catalogue: "LevelInfo" holds one JSON object per line, line n for level n.
// Each gameplay start loads the text again and parses the selected level's line.
class GameData {
public:
    static GameData& getInstance();

    // The parsed object of the level being played. A line that is missing or not a JSON
    // object leaves an empty object (a board without markers) and logs why.
    nlohmann::json levelData = nlohmann::json::object();

    void init();
    // The text resource cut at every line feed, empty pieces kept.
    std::vector<std::string> getData(const std::string& dataName);

    // Parses one level line with the data reader's limits (JsonLine); false (and a reason)
    // when it is not a usable level object.
    static bool parseLevelLine(const std::string& line, nlohmann::json& out, std::string& error);
    // A key of an entry read as an integer: 0 when absent or not a number.
    static int readInt(const nlohmann::json& entry, const char* key);


private:
    GameData() = default;
    std::string datas;
};

}  // namespace dw
