/*
 * Loads the themes from their JSON files and answers questions about their stages and kinds. The
 * first call of theme() loads them all: it parses each file, adds the drawings that name the
 * theme, then has complete() fill in heights and check the set-pieces. The parsing helpers throw
 * on bad data, parse() turns that into an error text, and the texts gather in one list that
 * faults() returns. Because the load happens once, the art folder must be set before the first
 * lookup. onStage() gives a filtered copy and leaves the shared table as it is.
 */
#include "tools/levelgen/ThemeCatalogue.hpp"

#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/BackgroundPainter.hpp"
#include "tools/levelgen/KindHeights.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dw {

namespace {

// The file name of each theme's data, in the order of ThemeId (the backdrops are drawn per
// theme, so the list of themes itself stays here).
const char* const keys[] = {"town", "garden",      "beach",  "underthesea", "space", "kitchen", "forest",   "winter",
                            "farm", "cityatnight", "desert", "toyroom",     "party", "harbour", "campsite", "park"};
// key() indexes the list by ThemeId, so a theme added to the enum without a file name stops the
// build. The order is not checked here and has to be kept by hand.
static_assert(sizeof keys / sizeof keys[0] == size_t(ThemeId::Count));

// Filled while theme() builds its table and not changed afterwards. Read it through faults(),
// which makes sure the table has been built.
std::vector<std::string> themeFaults;

bool fraction(const nlohmann::json& v) { return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1; }

// A missing key gives `otherwise`; a key that is there must hold a number from 0 to 1, both ends
// included.
double fractionAt(const nlohmann::json& stage, const char* key, double otherwise, const std::string& name) {
    if (!stage.contains(key)) return otherwise;
    if (!fraction(stage.at(key))) throw std::runtime_error(name + ": " + key + " must be a fraction of the height");
    return stage.at(key).get<double>();
}

// "#rrggbb" or "#rrggbbaa".
Colour colourNamed(const std::string& text, const std::string& where) {
    // The length is tested first, so an empty text fails before text[0] is read.
    bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
              text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) throw std::runtime_error(where + ": colour \"" + text + "\" is not #rrggbb or #rrggbbaa");
    // Takes exactly the six colour digits, so alpha digits do not spill into the colour:
    // "#ff000080" gives 0xff0000 here and an alpha of 0x80 / 255, about 0.5, below.
    uint32_t rgb = uint32_t(std::strtoul(text.substr(1, 6).c_str(), nullptr, 16));
    double alpha = text.size() == 9 ? double(std::strtoul(text.substr(7, 2).c_str(), nullptr, 16)) / 255.0 : 1.0;
    return Colour::hex(rgb, alpha);
}

// A height as the file writes it: a number, or a line of the stage with an offset
// ("horizon", "horizon+0.05", "seaTop-0.02").
double heightOf(const nlohmann::json& v, const Stage& s, const std::string& where) {
    // A plain number passes without a range check, because parseBrush() sends all of a brush's
    // named numbers through here, not just heights.
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) throw std::runtime_error(where + ": a number or a stage line");
    std::string text = v.get<std::string>();
    // Splits at the first sign, which stays with the offset: with seaTop at 0.4, "seaTop-0.02"
    // becomes the line "seaTop" and the offset -0.02, so 0.38. Without a sign substr() takes the
    // whole text.
    size_t sign = text.find_first_of("+-");
    std::string line = text.substr(0, sign);
    double base = 0;
    if (line == "horizon") {
        base = s.horizon;
    } else if (line == "seaTop") {
        base = s.seaTop;
    } else if (line == "roadTop") {
        base = s.roadTop;
    } else if (line == "roadBottom") {
        base = s.roadBottom;
    } else {
        throw std::runtime_error(where + ": \"" + text +
                                 "\" names no stage line (horizon, seaTop, roadTop, roadBottom)");
    }
    if (sign == std::string::npos) return base;
    char* end = nullptr;
    double offset = std::strtod(text.c_str() + sign, &end);
    // strtod() stops at the first character it cannot use, so "horizon+0.05x" and a lone
    // "horizon+" both leave something behind and are refused.
    if (!end || *end) throw std::runtime_error(where + ": \"" + text + "\" is not a line and an offset");
    return base + offset;
}

// Turns one backdrop entry into a Brush with its stage lines already worked out as numbers. `s`
// must therefore have its horizon, sea and road set before the call. Errors name the stage and the
// brush, so the entry can be found in the file.
Brush parseBrush(const nlohmann::json& j, const Stage& s) {
    Brush b;
    b.draw = j.at("draw").get<std::string>();
    std::string where = s.name + ": " + b.draw;
    for (const auto& [key, v] : j.items()) {
        if (key == "draw") continue;
        if (key == "colour" || key == "colours") {
            // One colour may be written as a bare string; both spellings and both key names fill
            // the same list.
            if (v.is_string()) {
                b.colours.push_back(colourNamed(v.get<std::string>(), where));
            } else {
                for (const nlohmann::json& c : v) b.colours.push_back(colourNamed(c.get<std::string>(), where));
            }
        } else if (key == "points") {
            for (const nlohmann::json& pt : v) {
                if (!pt.is_array() || pt.size() != 2) throw std::runtime_error(where + ": a point is [x, y]");
                // Only the y of a point may name a stage line; x has to be a number.
                b.points.push_back({pt.at(0).get<double>(), heightOf(pt.at(1), s, where)});
            }
        } else {
            // Keys not handled above are kept by name without judging them;
            // BackgroundPainter::fault() gets its say once the brush is complete.
            b.numbers.push_back({key, heightOf(v, s, where + " " + key)});
        }
    }
    std::string fault = BackgroundPainter::fault(b);
    if (!fault.empty()) throw std::runtime_error(where + ": " + fault);
    return b;
}

// Reads one stage and throws at its first fault. The lines come first and the backdrop last,
// because parseBrush() looks up horizon, seaTop and the road in the half-built stage.
Stage parseStage(const nlohmann::json& j) {
    Stage s;
    s.name = j.at("name").get<std::string>();
    // The horizon has to be given, so the 0.5 passed as fallback on the next line is not reached.
    if (!j.contains("horizon")) throw std::runtime_error(s.name + ": a stage needs its horizon");
    s.horizon = fractionAt(j, "horizon", 0.5, s.name);
    s.seaTop = fractionAt(j, "seaTop", 0, s.name);
    // Heights grow down the picture, so a larger seaTop lies lower. Equal values pass, and so does
    // a stage without a seaTop, which gets 0.
    if (s.seaTop > s.horizon) throw std::runtime_error(s.name + ": the sea starts below the horizon");
    s.shelves = j.value("shelves", std::vector<double>());
    if (j.contains("road")) {
        std::vector<double> road = j.at("road").get<std::vector<double>>();
        if (road.size() != 2 || road[0] > road[1]) throw std::runtime_error(s.name + ": road is [top, bottom]");
        s.roadTop = road[0];
        s.roadBottom = road[1];
    }
    s.look = j.value("look", 0);
    if (s.look < 0 || s.look > 3) throw std::runtime_error(s.name + ": look is 0 to 3");
    for (const std::string& z : j.value("zones", std::vector<std::string>())) {
        Zone zone = Zone::Ground;
        // zoneNamed() fills `zone` when it knows the name; the Ground set before it is just a
        // starting value.
        if (!ArtLibrary::zoneNamed(z, zone)) throw std::runtime_error(s.name + ": unknown zone \"" + z + "\"");
        s.zones.push_back(zone);
    }
    if (j.contains("weights")) {
        for (const auto& [kind, factor] : j.at("weights").items()) {
            // A misspelt kind would match nothing in onStage() and its factor would be lost
            // without a word, so it is refused here. A factor of 0 is allowed and takes the kind
            // off the stage.
            if (!ObjectCatalogue::byName(kind))
                throw std::runtime_error(s.name + ": no kind is called \"" + kind + "\"");
            if (!factor.is_number() || factor.get<double>() < 0) {
                throw std::runtime_error(s.name + ": the weight of " + kind + " is a number from 0");
            }
            s.weights.push_back({kind, factor.get<double>()});
        }
    }
    for (const nlohmann::json& b : j.at("backdrop")) s.backdrop.push_back(parseBrush(b, s));
    if (s.backdrop.empty()) throw std::runtime_error(s.name + ": the backdrop paints nothing");
    return s;
}

}  // namespace

// Clears `out` first, so nothing from an earlier read remains. Inside the try block at() throws
// for a required key that is missing, while value() supplies a default for an optional one. The
// first exception ends the read and its text becomes `error`.
bool ThemeCatalogue::parse(const std::string& text, Theme& out, std::string& error) {
    out = Theme();
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches along with a top level that is not an object.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        out.name = j.at("name").get<std::string>();
        out.snowy = j.value("snowy", false);
        for (const nlohmann::json& st : j.at("stages")) out.stages.push_back(parseStage(st));
        if (out.stages.empty()) throw std::runtime_error("a theme needs one stage at least");
        for (const nlohmann::json& k : j.at("kinds")) {
            std::string name = k.at("kind").get<std::string>();
            // Both widths start at 0 and stay so for a standing kind; a floating one gets its own
            // below. The height in metres also stays 0 until complete() sets it.
            Spawn spawn{ArtLibrary::instance().find(name),
                        Zone::Ground,
                        k.at("weight").get<double>(),
                        0,
                        0,
                        k.at("most").get<int>()};
            if (spawn.art < 0) throw std::runtime_error("no drawing is called \"" + name + "\"");
            for (const nlohmann::json& c : k.value("main", nlohmann::json::array())) {
                std::string hex = c.get<std::string>();
                // Unlike a backdrop colour, a main colour has no alpha form: it is stored as a
                // bare 24-bit value, "#ffcc00" as 0xffcc00.
                if (hex.size() != 7 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdefABCDEF", 1) != hex.npos)
                    throw std::runtime_error(name + ": colour " + hex + " is not #rrggbb");
                spawn.mains.push_back(uint32_t(std::stoul(hex.substr(1), nullptr, 16)));
            }
            if (!ArtLibrary::zoneNamed(k.at("zone").get<std::string>(), spawn.zone)) {
                throw std::runtime_error(name + ": unknown zone " + k.at("zone").dump());
            }
            if (spawn.weight <= 0 || spawn.maxCount < 1)
                throw std::runtime_error(name + ": a weight and a most of at least 1");
            if (spawn.standing()) {
                // Its size follows its real height (heights.json) and where it stands.
                if (k.contains("width"))
                    throw std::runtime_error(
                        name + ": stands on the ground, so its size comes from heights.json, not a width");
            } else {
                std::vector<double> width = k.at("width").get<std::vector<double>>();
                // The count is checked before the entries are read. Equal ends pass, so [40, 40]
                // fixes the width at 40 px.
                if (width.size() != 2 || width[0] < 20 || width[1] < width[0]) {
                    throw std::runtime_error(name + ": width [min, max] from 20 px");
                }
                spawn.minWidth = width[0];
                spawn.maxWidth = width[1];
            }
            out.spawns.push_back(spawn);
        }
        // Offsets left out are 0, so the first member needs none. Only the shape is checked here:
        // whether the members are kinds of the theme is left to complete(), since drawings can
        // still add kinds after the file is read.
        for (const nlohmann::json& p : j.value("setPieces", nlohmann::json::array())) {
            SetPiece piece{p.at("name").get<std::string>(), {}};
            for (const nlohmann::json& m : p.at("members")) {
                piece.members.push_back({m.at("kind").get<std::string>(), m.value("right", 0.0), m.value("front", 0.0),
                                         m.value("down", 0.0)});
            }
            if (piece.members.size() < 2)
                throw std::runtime_error("set-piece " + piece.name + ": two members at least");
            out.setPieces.push_back(piece);
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Tells a number given as 0 from one not given, which at() with its default of 0 cannot do.
bool Brush::has(const std::string& key) const {
    for (const auto& [k, v] : numbers) {
        if (k == key) return true;
    }
    return false;
}

double Brush::at(const std::string& key, double otherwise) const {
    for (const auto& [k, v] : numbers) {
        if (k == key) return v;
    }
    return otherwise;
}

// Magenta stands in when the brush has no colours; that test also keeps size() - 1 from wrapping
// round on an empty list. With two colours, asking for number 5 gives the second.
Colour Brush::colour(size_t i) const {
    if (colours.empty()) return Colour::hex(0xff00ff);
    return colours[std::min(i, colours.size() - 1)];
}

const Stage& ThemeCatalogue::stage(ThemeId theme, int index) {
    const Theme& t = ThemeCatalogue::theme(theme);
    // A theme whose file failed has no stages (its levels fail with the file's fault).
    static const Stage none;
    if (t.stages.empty()) return none;
    int n = int(t.stages.size());
    // The second remainder makes negative indices wrap too: with 3 stages, 7 gives 1, and -1 gives
    // -1 + 3 = 2.
    return t.stages[size_t(((index % n) + n) % n)];
}

int ThemeCatalogue::stageCount(ThemeId theme) { return int(ThemeCatalogue::theme(theme).stages.size()); }

// Works on a copy of the theme, so the reweighted kinds do not reach other stages or later calls.
Theme ThemeCatalogue::onStage(ThemeId theme, int index) {
    Theme t = ThemeCatalogue::theme(theme);
    const Stage& stage = ThemeCatalogue::stage(theme, index);
    std::vector<Spawn> kept;
    for (Spawn s : t.spawns) {
        if (!stage.zones.empty() && std::find(stage.zones.begin(), stage.zones.end(), s.zone) == stage.zones.end()) {
            continue;
        }
        std::string name = ObjectCatalogue::info(s.art).name;
        for (const auto& [kind, factor] : stage.weights) {
            // The factor multiplies the theme's own weight: 4 with a factor of 0.5 becomes 2. A
            // kind the stage does not list keeps its weight.
            if (kind == name) s.weight *= factor;
        }
        // Drops kinds brought to 0, so what is left has a positive weight; the list can come out
        // empty.
        if (s.weight > 0) kept.push_back(s);
    }
    t.spawns = kept;
    return t;
}

// Adds each fault to the list and goes on, so one run reports all it finds in a theme. The spawns
// must be complete by now, as the set-pieces are checked against them.
void ThemeCatalogue::complete(Theme& theme, const std::string& path, double (*metres)(const std::string&),
                              std::vector<std::string>& faults) {
    for (Spawn& s : theme.spawns) {
        std::string name = ObjectCatalogue::info(s.art).name;
        s.metres = metres(name);
        if (s.metres <= 0) {
            faults.push_back(path + ": " + name +
                             " has no height in heights.json (every kind needs its real height in metres)");
        }
    }
    // A set-piece is made of the theme's own kinds, so every member is also an object the
    // theme could show on its own: all standing on its ground, or all floating in its sky
    // where one of its stages has no ground (elsewhere the sky is too thin for a group).
    bool groundless = false;
    // A horizon at 1.0 or beyond lies on the picture's bottom edge, which leaves no room for
    // ground.
    for (const Stage& s : theme.stages) groundless = groundless || s.horizon >= 1.0;
    auto kindIn = [&](const std::string& kind, Zone zone) {
        for (const Spawn& s : theme.spawns) {
            if (s.zone == zone && kind == ObjectCatalogue::info(s.art).name) return true;
        }
        return false;
    };
    for (SetPiece& piece : theme.setPieces) {
        // The first member decides for the whole piece: if it is a sky kind in a theme with a
        // groundless stage, the others must be sky kinds as well; otherwise all must be ground
        // kinds.
        piece.sky = groundless && !piece.members.empty() && kindIn(piece.members[0].kind, Zone::Sky);
        for (const SetPieceMember& m : piece.members) {
            std::string where = piece.sky ? "floating in this theme's sky" : "standing on this theme's ground";
            if (!kindIn(m.kind, piece.sky ? Zone::Sky : Zone::Ground)) {
                // A floating piece may not use `front`, nor a standing one `down`.
                faults.push_back(path + ": set-piece " + piece.name + ": " + m.kind + " is not a kind " + where);
            } else if (piece.sky ? m.front != 0 : m.down != 0) {
                faults.push_back(path + ": set-piece " + piece.name + ": " + m.kind +
                                 (piece.sky ? " floats, so it is set `down` from the first, not `front`"
                                            : " stands, so it is set `front` of the first, not `down`"));
            }
        }
    }
}

std::string ThemeCatalogue::key(ThemeId theme) { return keys[size_t(theme)]; }

// Which theme is asked for does not matter: the first call loads them all and so fills the list.
std::vector<std::string> ThemeCatalogue::faults() {
    theme(ThemeId::Town);
    return themeFaults;
}

const Theme& ThemeCatalogue::theme(ThemeId which) {
    // The kinds the theme's file lists, then every drawing that names the theme.
    static const std::array<Theme, size_t(ThemeId::Count)> themes = [] {
        std::array<Theme, size_t(ThemeId::Count)> t;
        for (int id = 0; id < count(); ++id) {
            std::string path = ArtLibrary::folder() + "/themes/" + key(ThemeId(id)) + ".json";
            std::ifstream file(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // The preset text serves a file that did not open, since parse() is then skipped; when
            // parse() fails it writes its own reason over it.
            std::string error = file ? "" : "missing or unreadable";
            // A broken theme is left empty (every level of it then fails) and said by faults().
            if (!file || !parse(text, t[size_t(id)], error)) themeFaults.push_back(path + ": " + error);
        }
        const std::vector<ArtKind>& kinds = ArtLibrary::instance().kinds();
        for (int id = 0; id < count(); ++id) {
            std::string k = key(ThemeId(id));
            // The index `a` is stored as the spawn's art, so it has to be the drawing's position
            // in the library's full list.
            for (size_t a = 0; a < kinds.size(); ++a) {
                const ArtKind& art = kinds[a];
                if (std::find(art.themes.begin(), art.themes.end(), k) == art.themes.end()) continue;
                t[size_t(id)].spawns.push_back(
                    {int(a), art.zone, art.weight, art.minWidth, art.maxWidth, art.maxCount});
            }
        }
        for (const std::string& f : KindHeights::faults()) themeFaults.push_back(f);
        // Runs after the drawings have joined, since their spawns need heights too and a set-piece
        // may use them as members.
        for (int id = 0; id < count(); ++id) {
            complete(t[size_t(id)], ArtLibrary::folder() + "/themes/" + key(ThemeId(id)) + ".json", KindHeights::metres,
                     themeFaults);
        }
        return t;
    }();
    return themes[size_t(which)];
}

}  // namespace dw
