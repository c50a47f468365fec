#pragma once
#include "tools/levelgen/SceneObject.hpp"

#include <string>
#include <vector>

namespace dw {

enum class ThemeId {
    Town,
    Garden,
    Beach,
    UnderSea,
    Space,
    Kitchen,
    Forest,
    Winter,
    Farm,
    CityNight,
    Desert,
    ToyRoom,
    Party,
    Harbour,
    Campsite,
    Park,
    Count
};

struct Spawn {
    ObjectKind kind;
    Zone zone;
    double weight;
    double minWidth;  // box width in pixels at the easiest difficulty
    double maxWidth;
    int maxCount;
    int art = -1;  // a drawing of the art library instead of a painted kind
};

// One theme as its data file (themes/KEY.json beside the drawings) describes it; the
// drawings that name the theme in data-themes join its kinds.
struct Theme {
    std::string name;
    double horizon = 0.5;         // fraction of the height where the ground starts
    double seaTop = 0;            // Sea zone base lines run from seaTop to horizon
    std::vector<double> shelves;  // fractions of the height
    bool snowy = false;           // trees and houses carry snow
    std::vector<Spawn> spawns;
    double roadTop = 0;  // fractions of the height; equal: no road
    double roadBottom = 0;
    // Little scenes within the scene: kinds (plain names) that stand side by side on the
    // ground and tell something together, a street corner or a picnic.
    std::vector<std::vector<std::string>> groups = {};
};

class ThemeCatalogue {
public:
    static const Theme& theme(ThemeId which);
    // The theme files that could not be read (read on first use), each with its fault.
    static std::vector<std::string> faults();
    // Reads one theme's data file; false with `error` when it breaks the format.
    static bool parse(const std::string& text, Theme& out, std::string& error);
    // The theme seen in one of its layouts: 0 as designed, 1 a higher horizon in morning
    // light, 2 a lower horizon at evening, 3 far mountains (or the indoor and sky themes'
    // own fourth look). Every zone line moves with the horizon, so objects stay in place.
    static constexpr int layouts = 4;
    static Theme layout(ThemeId theme, int layout);
    static int count() { return int(ThemeId::Count); }
    // The theme's name as drawings list it in data-themes: its name without spaces.
    static std::string key(ThemeId theme);
};

}  // namespace dw
