#pragma once
#include "tools/common/Marker.hpp"
#include "tools/levelgen/DifferencePlanner.hpp"
#include "tools/levelgen/SceneRenderer.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

struct LevelPictures {
    SurfacePtr original;
    SurfacePtr different;
    std::vector<Marker> markers;
    std::vector<ChangeType> changes;   // per marker
    std::vector<std::string> objects;  // per marker, the changed object's kind
    ThemeId theme = ThemeId::Town;
    // What the pictures show, for the scene record the validator checks: the original
    // scene, its differences in marker order, and the zone lines of its layout.
    Scene scene;
    std::vector<Difference> differences;
    double skyBottom = 0;
    double horizon = 0;
    double seaTop = 0;
    double roadTop = 0;  // equal: no road
    double roadBottom = 0;
    int attempts = 0;
    bool ok = false;
    std::string error;
};

// How many of a level's eight changes are part-level ones, both ends included.
struct PartRange {
    int least = 0;
    int most = 0;
};

// Makes one level: a scene, eight differences that keep their markers apart, the two
// renders, and markers fitted to the exact changed pixels. Deterministic from (seed, level):
// nothing depends on other levels or on which thread runs it.
class LevelGenerator {
public:
    LevelGenerator(uint64_t seed, int levels);

    LevelPictures generate(int level) const;  // level is 1-based
    ThemeId themeFor(int level) const;
    PartRange partRange(int level) const;
    // Levels that may hold a cloud change (one in four, at most one each).
    static bool cloudLevel(int level);
    static int kindId(const SceneObject& object);
    static std::string kindName(const SceneObject& object);

    static constexpr int maxScenes = 400;
    // After maxScenes, up to this many fewer part-level changes, slackScenes scenes each.
    static constexpr int maxPartSlack = 2;
    static constexpr int slackScenes = 100;
    // From this far along the pack, a level's first faceScenes valid scenes must change a
    // face to be taken.
    static constexpr double lateFaces = 0.78;
    static constexpr int faceScenes = 2;

private:
    bool tryScene(const Scene& scene, const SceneBuilder& builder, const Difficulty& difficulty, const PartRange& parts,
                  int level, Rng& rng, LevelPictures& out) const;

    uint64_t seed_;
    int levels_;
};

}  // namespace dw
