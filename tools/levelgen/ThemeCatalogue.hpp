#pragma once
#include "tools/levelgen/SceneObject.hpp"

#include <vector>

namespace dw {

enum class ThemeId {
    Town, Garden, Beach, UnderSea, Space, Kitchen, Forest, Winter, Farm, CityNight, Desert,
    ToyRoom, Party, Count
};

// Where in the picture a spawned object may stand.
enum class Zone {
    Sky,     // floats above the horizon
    Ground,  // stands on the ground below the horizon, smaller further away
    Water,   // swims anywhere above the sea floor (under the sea)
    Sea,     // floats on the sea band (beach)
    Road,    // drives along the theme's road band
    Shelf,   // stands on one of the theme's shelf lines
    Wall,    // hangs on the wall above the horizon
};

struct Spawn {
    ObjectKind kind;
    Zone zone;
    double weight;
    double minWidth;  // box width in pixels at the easiest difficulty
    double maxWidth;
    int maxCount;
};

struct ThemeSpec {
    const char* name;
    double horizon;              // fraction of the height where the ground starts
    double seaTop;               // Sea zone base lines run from seaTop to horizon
    std::vector<double> shelves; // fractions of the height
    bool snowy;                  // trees and houses carry snow
    std::vector<Spawn> spawns;
    double roadTop = 0;          // fractions of the height; equal: no road
    double roadBottom = 0;
};

class ThemeCatalogue {
public:
    static const ThemeSpec& spec(ThemeId theme);
    static int count() { return int(ThemeId::Count); }
};

}  // namespace dw
