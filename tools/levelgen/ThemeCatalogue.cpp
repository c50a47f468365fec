#include "tools/levelgen/ThemeCatalogue.hpp"

#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dw {

namespace {

// The file name of each theme's data, in the order of ThemeId (the backdrops are drawn per
// theme, so the list of themes itself stays here).
const char* const keys[] = {"town", "garden",      "beach",  "underthesea", "space", "kitchen", "forest",   "winter",
                            "farm", "cityatnight", "desert", "toyroom",     "party", "harbour", "campsite", "park"};
static_assert(sizeof keys / sizeof keys[0] == size_t(ThemeId::Count));

std::vector<std::string> themeFaults;

bool fraction(const nlohmann::json& v) { return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1; }

}  // namespace

bool ThemeCatalogue::parse(const std::string& text, Theme& out, std::string& error) {
    out = Theme();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        out.name = j.at("name").get<std::string>();
        if (!fraction(j.at("horizon"))) throw std::runtime_error("horizon must be a fraction of the height");
        out.horizon = j.at("horizon").get<double>();
        out.seaTop = j.value("seaTop", 0.0);
        out.shelves = j.value("shelves", std::vector<double>());
        out.snowy = j.value("snowy", false);
        if (j.contains("road")) {
            std::vector<double> road = j.at("road").get<std::vector<double>>();
            if (road.size() != 2 || road[0] > road[1]) throw std::runtime_error("road is [top, bottom]");
            out.roadTop = road[0];
            out.roadBottom = road[1];
        }
        for (const nlohmann::json& k : j.at("kinds")) {
            std::string name = k.at("kind").get<std::string>();
            Spawn spawn{ObjectKind::Count, Zone::Ground, k.at("weight").get<double>(), 0, 0, k.at("most").get<int>()};
            for (int kind = 0; kind < int(ObjectKind::Count); ++kind) {
                if (name == ObjectCatalogue::name(ObjectKind(kind))) spawn.kind = ObjectKind(kind);
            }
            if (spawn.kind == ObjectKind::Count) throw std::runtime_error("no painted kind is called \"" + name + "\"");
            if (!ArtLibrary::zoneNamed(k.at("zone").get<std::string>(), spawn.zone)) {
                throw std::runtime_error(name + ": unknown zone " + k.at("zone").dump());
            }
            std::vector<double> width = k.at("width").get<std::vector<double>>();
            if (width.size() != 2 || width[0] < 20 || width[1] < width[0] || spawn.weight <= 0 || spawn.maxCount < 1) {
                throw std::runtime_error(name + ": width [min, max] from 20 px, a weight and a most of at least 1");
            }
            spawn.minWidth = width[0];
            spawn.maxWidth = width[1];
            out.spawns.push_back(spawn);
        }
        out.groups = j.value("groups", std::vector<std::vector<std::string>>());
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

Theme ThemeCatalogue::layout(ThemeId theme, int layout) {
    Theme t = ThemeCatalogue::theme(theme);
    // Space has no ground; under the sea and indoors the floor line moves less, so the
    // shelves and the sea floor keep their room.
    double shift = 0;
    bool indoor = theme == ThemeId::Kitchen || theme == ThemeId::ToyRoom || theme == ThemeId::Party;
    double step = (indoor || theme == ThemeId::UnderSea) ? 0.04 : 0.07;
    if (layout == 1) shift = -step;
    if (layout == 2) shift = step;
    if (theme == ThemeId::Space) shift = 0;
    t.horizon += shift;
    if (t.seaTop > 0) t.seaTop += shift;
    // The road is the front of the ground: it keeps its place unless the horizon comes near.
    if (t.roadBottom > t.roadTop && t.horizon > t.roadTop - 0.12) {
        t.roadTop += shift;
        t.roadBottom += shift;
    }
    return t;
}

std::string ThemeCatalogue::key(ThemeId theme) { return keys[size_t(theme)]; }

std::vector<std::string> ThemeCatalogue::faults() {
    theme(ThemeId::Town);
    return themeFaults;
}

const Theme& ThemeCatalogue::theme(ThemeId which) {
    // The theme's own painted kinds, then every drawing that names the theme.
    static const std::array<Theme, size_t(ThemeId::Count)> themes = [] {
        std::array<Theme, size_t(ThemeId::Count)> t;
        for (int id = 0; id < count(); ++id) {
            std::string path = ArtLibrary::folder() + "/themes/" + key(ThemeId(id)) + ".json";
            std::ifstream file(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            std::string error = file ? "" : "missing or unreadable";
            // A broken theme is left empty (every level of it then fails) and said by faults().
            if (!file || !parse(text, t[size_t(id)], error)) themeFaults.push_back(path + ": " + error);
        }
        const std::vector<ArtKind>& kinds = ArtLibrary::instance().kinds();
        for (int id = 0; id < count(); ++id) {
            std::string k = key(ThemeId(id));
            for (size_t a = 0; a < kinds.size(); ++a) {
                const ArtKind& art = kinds[a];
                if (std::find(art.themes.begin(), art.themes.end(), k) == art.themes.end()) continue;
                t[size_t(id)].spawns.push_back(
                    {ObjectKind::Count, art.zone, art.weight, art.minWidth, art.maxWidth, art.maxCount, int(a)});
            }
        }
        return t;
    }();
    return themes[size_t(which)];
}

}  // namespace dw
