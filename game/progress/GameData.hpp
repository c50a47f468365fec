#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace dw {

// The level catalogue: "LevelInfo" holds one JSON object per line, line n for level n.
// The text is read once a run and indexed by line (read again only when its file changes);
// each gameplay start parses the selected level's line alone, whatever the pack's size. A
// part of the run: the next run reads the catalogue of its own asset folders.
class GameData {
public:
    static GameData& getInstance();

    // The parsed object of the level being played. A line that is missing or not a JSON
    // object leaves an empty object (a board without markers) and logs why.
    nlohmann::json levelData = nlohmann::json::object();

    void init();
    // The text resource cut at every line feed, empty pieces kept.
    std::vector<std::string> getData(const std::string& dataName);
    // Line `index` of the catalogue (from 0) without its line feed; false when it has no such
    // line (or cannot be read, which is logged).
    bool levelLine(size_t index, std::string& line);
    size_t levelLineCount();

    // Parses one level line with the data reader's limits (JsonLine); false (and a reason)
    // when it is not a usable level object.
    static bool parseLevelLine(const std::string& line, nlohmann::json& out, std::string& error);
    // A key of an entry read as an integer: 0 when absent or not a number.
    static int readInt(const nlohmann::json& entry, const char* key);

private:
    friend class Run;  // the run makes its one catalogue
    GameData() = default;
    // Reads and indexes the catalogue when its file is not the one indexed; false when there
    // is none.
    bool indexCatalogue();

    std::string datas;
    struct Catalogue {
        std::string path;
        std::pair<long long, unsigned long long> stamp;  // the file's modification time and size
        std::string text;
        std::vector<size_t> lineStarts;  // offset of each line in text
    } catalogue_;
};

}  // namespace dw
