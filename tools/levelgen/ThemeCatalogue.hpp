#pragma once
#include "tools/common/Colour.hpp"
#include "tools/levelgen/SceneObject.hpp"

#include <cstdint>
#include <string>
#include <utility>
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
    int art;  // the kind: its drawing in the art library
    Zone zone;
    double weight;
    double minWidth;  // box width in pixels at the easiest difficulty
    double maxWidth;
    int maxCount;
    // The theme's own main colours for the kind in place of the drawing's (dim clouds in a
    // night sky); empty: the drawing's.
    std::vector<uint32_t> mains = {};
    double metres = 0;  // real height of the figure as drawn (heights.json)
    // Whether it stands on the ground plane (the ground, the road, the sea): sized by its
    // height and the depth of its foot, not by a width.
    bool standing() const { return zone == Zone::Ground || zone == Zone::Road || zone == Zone::Sea; }
};

// A few kinds that tell something together (a picnic: its blanket and basket), placed as
// one unit. On the ground each member stands at an offset from the first, in heights of the
// first as drawn: `right` from its centre to the member's centre, `front` from its foot to
// the member's foot (down the picture, nearer the viewer). A piece floating in the sky (a
// planet and its moon) has no feet: `right` and `down` run from the first's centre to the
// member's centre, in widths of the first as drawn, as floating things are sized by width.
struct SetPieceMember {
    std::string kind;
    double right = 0;
    double front = 0;
    double down = 0;
};
struct SetPiece {
    std::string name;
    std::vector<SetPieceMember> members;
    // Its members float in the sky (worked out from the kinds when the theme is complete):
    // such a piece is only set where a stage has no ground to stand it on.
    bool sky = false;
};

// One element of a stage's backdrop as its data file gives it: what it paints (a sky, a row
// of hills, a pier's planks) with its numbers by name and its colours. Heights are
// fractions of the picture's height and widths of its width; the file may write a height
// as a stage line ("horizon", "seaTop+0.02"), stored here already worked out.
struct Brush {
    std::string draw;
    std::vector<std::pair<std::string, double>> numbers;
    std::vector<Colour> colours;
    std::vector<std::pair<double, double>> points;  // a shape's corners, (x, y)
    bool has(const std::string& key) const;
    double at(const std::string& key, double otherwise = 0) const;
    // The colour `i`, or the last one given when there are fewer.
    Colour colour(size_t i) const;
};

// One place a theme's scenes are set (a street corner, a riverside): where its lines lie,
// the light it is seen in, and what its backdrop paints. Every line is a fraction of the
// picture's height.
struct Stage {
    std::string name;
    double horizon = 0.5;         // where the ground starts
    double seaTop = 0;            // Sea zone base lines run from seaTop to horizon
    std::vector<double> shelves;  // shelves on the wall
    double roadTop = 0;           // equal: no road
    double roadBottom = 0;
    // The backdrop's look: 0 as designed, 1 morning light, 2 evening, 3 far mountains (or
    // the indoor and sky themes' own fourth colours).
    int look = 0;
    // The zones objects may stand in here (empty: every zone of the theme), and how much
    // more or less often a kind (its plain name) turns up on this stage; 0 keeps it away.
    std::vector<Zone> zones;
    std::vector<std::pair<std::string, double>> weights;
    // What the backdrop paints, back to front.
    std::vector<Brush> backdrop;
};

// One theme as its data file (themes/KEY.json beside the drawings) describes it; the
// drawings that name the theme in data-themes join its kinds.
struct Theme {
    std::string name;
    bool snowy = false;  // trees and houses carry snow
    std::vector<Spawn> spawns;
    // Where its scenes are set; a theme has one at least, and a level shows one of them.
    std::vector<Stage> stages;
    // Little scenes within the scene, each of kinds of the theme standing on its ground or,
    // in a theme with a stage without ground, floating in its sky.
    std::vector<SetPiece> setPieces = {};
};

class ThemeCatalogue {
public:
    static const Theme& theme(ThemeId which);
    // The theme files that could not be read (read on first use), each with its fault.
    static std::vector<std::string> faults();
    // Reads one theme's data file; false with `error` when it breaks the format.
    static bool parse(const std::string& text, Theme& out, std::string& error);
    // Gives each kind of a read theme its height by `metres` (0: none) and checks its
    // set-pieces; a kind without a height or a member the theme does not stand on its
    // ground is a fault naming `path`, since neither could be drawn to scale.
    static void complete(Theme& theme, const std::string& path, double (*metres)(const std::string&),
                         std::vector<std::string>& faults);
    // One of the theme's stages; `index` wraps round its list, so a level may simply count.
    static const Stage& stage(ThemeId theme, int index);
    static int stageCount(ThemeId theme);
    // The theme's kinds as the stage offers them: only those of its zones, weighed by it.
    static Theme onStage(ThemeId theme, int index);
    static int count() { return int(ThemeId::Count); }
    // The theme's name as drawings list it in data-themes: its name without spaces.
    static std::string key(ThemeId theme);
};

}  // namespace dw
