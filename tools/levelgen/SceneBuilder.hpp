#pragma once
#include "tools/common/Rng.hpp"
#include "tools/levelgen/Difficulty.hpp"
#include "tools/levelgen/Scene.hpp"

#include <cmath>
#include <vector>

namespace dw {

// Fills a theme's picture with objects: sizes, colours, positions, depth order.
class SceneBuilder {
public:
    SceneBuilder(ThemeId theme, const Difficulty& difficulty, int width, int height, int stage = 0);

    Scene build(Rng& rng) const;
    // A new object of the theme in a spot that overlaps nothing of `scene` and none of
    // `avoid`: the "added" kind of difference.
    bool placeFree(const Scene& scene, const std::vector<PixelBox>& avoid, Rng& rng, SceneObject& out) const;

    // At most this many sky fillers (clouds, birds, stars) in either picture.
    static constexpr int mostFillers = 6;
    // A kind with this many copies in a picture is wallpaper: changing one whole copy is a
    // needle in a haystack, so only its parts may change.
    static constexpr int crowdedKind = 6;
    // How tall a theme's middling and its larger standing kinds (the one at `largeShare` of
    // its placings, shortest first) are drawn at most on the bottom edge, as shares of the
    // picture's height; each copy of a kind is `sizeJitter` taller or shorter at most.
    static constexpr double typicalHeight = 0.16;
    static constexpr double largeHeight = 0.3;
    static constexpr double largeShare = 0.75;
    static constexpr double sizeJitter = 0.06;
    // How much larger the hardest scenes draw everything standing than the easiest.
    static constexpr double nearer = 0.4;
    // How far above the road a foot must stand (an outline reaches past its box), and how
    // far below it: a thing there stands before the road, not on it.
    static constexpr double roadClearance = 18;
    static constexpr double roadFront = 26;
    // How many objects of `object`'s kind `scene` shows; how many fillers stand in its sky.
    static int copies(const Scene& scene, const SceneObject& object);
    static int fillers(const Scene& scene);

    // Whether the object still stands inside the band of its zone (moves and resizes).
    bool inZone(const SceneObject& object) const;
    // Whether a sun or moon, as drawn with its rays and glow, stays above the sky's end
    // (true for everything else and for hidden objects).
    bool keepsToSky(const SceneObject& object) const;
    // Where the sky ends, the horizon and the sea's far edge, in pixels (the scene record).
    double skyBottom() const;
    double horizon() const { return stage_.horizon * height_; }
    double seaTop() const { return stage_.seaTop * height_; }
    double roadTop() const { return stage_.roadTop * height_; }
    double roadBottom() const { return stage_.roadBottom * height_; }
    // Pixels of drawn height for a softened metre (GroundScale) standing on the bottom edge.
    double unit() const { return unit_; }
    const Stage& stage() const { return stage_; }

private:
    void band(Zone zone, double& top, double& bottom) const;
    // `focal`: the picture's centre of interest, in the middle and at the front. `atFoot`
    // and `atCentre`, when given (not NaN), stand it there; `atMiddle` floats it with its
    // centre that high (a set-piece's members).
    bool place(const Spawn& spawn, Rng& rng, SceneObject& out, bool focal = false, double atFoot = NAN,
               double atCentre = NAN, double atMiddle = NAN) const;
    // The theme's spawn of a kind in `zone`, by plain name; -1 when none.
    int spawnOf(const std::string& name, Zone zone) const;
    // The theme's set-pieces this stage can show: those floating in the sky only where the
    // stage has no ground.
    std::vector<int> piecesHere() const;
    int pickFocal(Rng& rng) const;
    // The first of the ground's back, middle and front bands with nothing standing in it;
    // -1 when all three are used.
    int emptyBand(const Scene& scene) const;
    // Sizes a standing object for its foot row: its height, softened, times the row's scale.
    void standAt(const Spawn& spawn, double foot, Rng& rng, SceneObject& o) const;
    // Where the members of the theme's set-piece `piece` would stand, each with its spawn's
    // index; false when the first cannot stand anywhere or fewer than two fit the picture.
    bool placePiece(int piece, Rng& rng, std::vector<std::pair<SceneObject, int>>& out) const;
    void dress(const Spawn& spawn, Rng& rng, SceneObject& object) const;

    ThemeId theme_;
    int stageIndex_;
    Theme setting_;  // the theme's kinds as its stage offers them
    Stage stage_;    // where the scene is set: its horizon, sea, road and shelves
    Difficulty difficulty_;
    int width_;
    int height_;
    double unit_ = 100;
};

}  // namespace dw
