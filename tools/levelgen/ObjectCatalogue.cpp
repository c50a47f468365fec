#include "tools/levelgen/ObjectCatalogue.hpp"

#include "tools/levelgen/ArtLibrary.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dw {

namespace {

// The painted kinds by their plain names, in the order of ObjectKind: the painter draws each
// in code, and painted.json beside the drawings says the rest of what each kind is.
const char* const paintedNames[] = {
    "house",   "tree",      "pine tree", "flower",    "bush",        "cloud",      "sun",        "bird",
    "car",     "balloon",   "kite",      "butterfly", "fish",        "starfish",   "shell",      "seaweed",
    "bubble",  "crab",      "jellyfish", "planet",    "star",        "rocket",     "ufo",        "moon",
    "cup",     "teapot",    "apple",     "jar",       "cupcake",     "mushroom",   "snowman",    "snowflake",
    "barn",    "sheep",     "haystack",  "building",  "street lamp", "cactus",     "pyramid",    "palm tree",
    "ball",    "toy block", "duck",      "boat",      "umbrella",    "sandcastle", "bucket",     "present",
    "chicken", "pumpkin",   "robot",     "ladybug",   "owl",         "rock",       "wall clock", "potted plant",
    "coral",   "fence",     "comet",     "satellite"};
static_assert(sizeof paintedNames / sizeof paintedNames[0] == size_t(ObjectKind::Count));

std::vector<uint32_t> coloursOf(const nlohmann::json& list) {
    std::vector<uint32_t> out;
    for (const nlohmann::json& c : list) {
        std::string text = c.get<std::string>();
        if (text.size() != 7 || text[0] != '#') throw std::runtime_error("colour " + text + " is not #rrggbb");
        out.push_back(uint32_t(std::stoul(text.substr(1), nullptr, 16)));
    }
    if (out.empty()) throw std::runtime_error("an empty list of colours");
    return out;
}

std::string tableFault;

std::array<KindInfo, size_t(ObjectKind::Count)> readTable() {
    std::array<KindInfo, size_t(ObjectKind::Count)> t;
    for (size_t k = 0; k < t.size(); ++k) {
        // What a kind the file forgets is drawn with, so the fault shows rather than crashes.
        t[k] = {paintedNames[k], 1.0, true, false, 0, {0xffffff}, {0xffffff}, {0xffffff}};
    }
    std::string path = ArtLibrary::folder() + "/painted.json";
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    std::string error = !file ? "missing or unreadable" : doc.is_array() ? "" : "not a JSON array";
    std::vector<bool> seen(t.size(), false);
    for (size_t i = 0; error.empty() && i < doc.size(); ++i) {
        try {
            const nlohmann::json& j = doc[i];
            std::string name = j.at("kind").get<std::string>();
            size_t k = 0;
            while (k < t.size() && name != paintedNames[k]) ++k;
            if (k == t.size()) throw std::runtime_error("no painted kind is called \"" + name + "\"");
            KindInfo& info = t[k];
            info.aspect = j.at("aspect").get<double>();
            info.grounded = j.at("grounded").get<bool>();
            info.mirrorable = j.at("mirror").get<bool>();
            info.detailMask = j.at("details").get<uint32_t>();
            info.mains = coloursOf(j.at("main"));
            info.seconds = coloursOf(j.at("second"));
            info.accents = coloursOf(j.at("accent"));
            info.celestial = j.value("celestial", false);
            info.filler = j.value("filler", false);
            seen[k] = true;
        } catch (const std::exception& e) {
            error = "entry " + std::to_string(i) + ": " + e.what();
        }
    }
    for (size_t k = 0; error.empty() && k < t.size(); ++k) {
        if (!seen[k]) error = std::string("no entry for ") + paintedNames[k];
    }
    if (!error.empty()) tableFault = path + ": " + error;
    return t;
}

}  // namespace

std::string ObjectCatalogue::fault() {
    info(ObjectKind::House);
    return tableFault;
}

const KindInfo& ObjectCatalogue::info(ObjectKind kind) {
    static const std::array<KindInfo, size_t(ObjectKind::Count)> table = readTable();
    return table[size_t(kind)];
}

const KindInfo& ObjectCatalogue::info(ObjectKind kind, int art) {
    if (art < 0) return info(kind);
    static const std::vector<KindInfo> drawn = [] {
        std::vector<KindInfo> out;
        for (const ArtKind& a : ArtLibrary::instance().kinds()) {
            KindInfo i{a.name.c_str(), a.aspect(), a.grounded(), a.mirrorable, 0, a.mains, a.seconds, a.accents};
            if (i.seconds.empty()) i.seconds = {a.mains.front()};
            if (i.accents.empty()) i.accents = {a.mains.front()};
            i.celestial = a.celestial;
            i.filler = a.filler;
            out.push_back(std::move(i));
        }
        return out;
    }();
    return drawn[size_t(art)];
}

const KindInfo* ObjectCatalogue::byName(const std::string& name) {
    for (int k = 0; k < int(ObjectKind::Count); ++k) {
        if (name == info(ObjectKind(k)).name) return &info(ObjectKind(k));
    }
    int art = ArtLibrary::instance().find(name);
    return art >= 0 ? &info(ObjectKind::Count, art) : nullptr;
}

const ArtKind* ObjectCatalogue::drawingByName(const std::string& name) {
    int art = ArtLibrary::instance().find(name);
    return art >= 0 ? &ArtLibrary::instance().kind(art) : nullptr;
}

}  // namespace dw
