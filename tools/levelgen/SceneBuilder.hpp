#pragma once
#include "tools/common/Rng.hpp"
#include "tools/levelgen/Difficulty.hpp"
#include "tools/levelgen/Scene.hpp"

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
    const Stage& stage() const { return stage_; }

private:
    void band(Zone zone, double& top, double& bottom) const;
    // `focal`: the picture's centre of interest, larger, in the middle and at the front.
    bool place(const Spawn& spawn, Rng& rng, SceneObject& out, bool focal = false, double atBase = -1,
               double atLeft = -1) const;
    // The theme's spawn of a kind standing on the ground, by plain name; -1 when none.
    int groundSpawn(const std::string& name) const;
    int pickFocal(Rng& rng) const;
    void dress(const Spawn& spawn, Rng& rng, SceneObject& object) const;

    ThemeId theme_;
    int stageIndex_;
    Theme setting_;  // the theme's kinds as its stage offers them
    Stage stage_;    // where the scene is set: its horizon, sea, road and shelves
    Difficulty difficulty_;
    int width_;
    int height_;
};

}  // namespace dw
