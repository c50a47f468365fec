#pragma once
#include "tools/common/Rng.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/Difficulty.hpp"
#include "tools/levelgen/Scene.hpp"
#include "tools/levelgen/SceneBuilder.hpp"

#include <vector>

namespace dw {

// The kinds of change a level can hold. The part-level kinds (part-removed to expression)
// are the subtle ones that late levels lean on.
enum class ChangeType {
    Removed,
    Added,
    Moved,
    Resized,
    Recoloured,
    Mirrored,
    PartRemoved,
    PartRecoloured,
    PartCount,
    PartRotated,
    Expression,
    ColourSwap,
    Count
};

// One change between the two pictures. `region` holds every pixel the change can touch,
// which is what lets the generator attribute each changed pixel to exactly one difference.
struct Difference {
    ChangeType type = ChangeType::Removed;
    int objectIndex = -1;  // -1 for an added object
    SceneObject after;
    int otherIndex = -1;  // the second object of a colour swap
    SceneObject otherAfter;
    PixelBox region;
};

// Proposes candidate differences for a scene, in a random order weighted by difficulty.
class DifferencePlanner {
public:
    DifferencePlanner(const SceneBuilder& builder, const Difficulty& difficulty, int width, int height);

    std::vector<Difference> candidates(const Scene& scene, Rng& rng) const;
    // The altered scene: the original with every difference applied.
    static Scene apply(const Scene& original, const std::vector<Difference>& differences);
    static const char* name(ChangeType type);
    static bool partLevel(ChangeType type);
    // Changes to a whole object (it goes, comes, moves, grows, turns round, takes a colour).
    static bool wholeObject(ChangeType type) { return !partLevel(type); }
    // Whether some drawing of the scene has a face big enough for a change of expression to
    // be seen in a picture of this size.
    static bool offersFace(const Scene& scene, int width, int height);

private:
    bool modify(const Scene& scene, int index, ChangeType type, Rng& rng, Difference& out) const;
    bool swapColours(const Scene& scene, int index, Rng& rng, Difference& out) const;
    bool recolourPart(const SceneObject& before, Rng& rng, SceneObject& after) const;
    bool changeDrawnPart(const SceneObject& before, ChangeType type, Rng& rng, SceneObject& after) const;
    bool usable(const PixelBox& region) const;
    // Where one part of a drawing lies in the picture, turned by `turn` degrees about its
    // pivot; and the pixels a part-level change can touch (empty when it reaches further).
    static PixelBox partBox(const SceneObject& object, const ArtPart& part, double turn);
    static PixelBox changedParts(const SceneObject& before, const SceneObject& after);

    const SceneBuilder& builder_;
    Difficulty difficulty_;
    int width_;
    int height_;
};

}  // namespace dw
