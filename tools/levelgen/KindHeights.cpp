/*
 * Loads the height table once, on the first lookup or fault query, and answers both from that one
 * copy. A missing or malformed file becomes a fault line, and lookups carry on with whatever
 * heights were read.
 */
#include "tools/levelgen/KindHeights.hpp"

#include "tools/levelgen/ArtLibrary.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>

namespace dw {

namespace {

struct Table {
    std::map<std::string, double> heights;
    std::vector<std::string> faults;
};

const Table& table() {
    static const Table t = [] {
        Table out;
        std::string path = ArtLibrary::folder() + "/heights.json";
        std::ifstream file(path, std::ios::binary);
        // Buffer iterators leave the stream's own flags alone, so the test below still tells
        // whether the file opened; an empty file goes on to the parser and fails there.
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::pair<std::string, double>> entries;
        std::string error;
        if (!file) {
            out.faults.push_back(path + ": missing or unreadable");
        } else if (!KindHeights::parse(text, entries, error)) {
            out.faults.push_back(path + ": " + error);
        }
        // Runs after a failed parse too, so entries accepted before the bad one still count.
        for (const auto& [name, metres] : entries) out.heights[name] = metres;
        return out;
    }();
    return t;
}

}  // namespace

bool KindHeights::parse(const std::string& text, std::vector<std::pair<std::string, double>>& out, std::string& error) {
    out.clear();
    // The false turns exceptions off: bad syntax comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object of kind names and heights in metres";
        return false;
    }
    for (const auto& [name, value] : j.items()) {
        if (!value.is_number() || value.get<double>() <= 0) {
            error = "\"" + name + "\": the height must be a number of metres above zero";
            return false;
        }
        out.push_back({name, value.get<double>()});
    }
    return true;
}

double KindHeights::metres(const std::string& name) {
    auto it = table().heights.find(name);
    return it == table().heights.end() ? 0 : it->second;
}

std::vector<std::string> KindHeights::faults() { return table().faults; }

}  // namespace dw
