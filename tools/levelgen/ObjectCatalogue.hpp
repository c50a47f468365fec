#pragma once
#include "tools/levelgen/SceneObject.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

struct ArtKind;

// What the scene builder and the difference planner need to know about each kind.
struct KindInfo {
    const char* name;
    double aspect;                // box height / width
    bool grounded;                // stands on a base line: grows from its base, moves sideways
    bool mirrorable;              // visibly different when flipped
    std::vector<uint32_t> mains;  // plausible main colours
    std::vector<uint32_t> seconds;
    std::vector<uint32_t> accents;
    bool celestial = false;  // the sun and the moon: one a picture, in the sky only
    // Sky filler (clouds, birds, stars): a few dress a sky, a dozen turn it into wallpaper.
    bool filler = false;
};

// Every kind is a drawing of the art library; this is what each says about itself.
class ObjectCatalogue {
public:
    // The drawing `art` of the art library.
    static const KindInfo& info(int art);
    static const KindInfo& info(const SceneObject& object) { return info(object.art); }
    // One number per kind of object, for telling kinds apart.
    static int id(const SceneObject& object) { return object.art; }
    // The kind with this plain name; null when there is none.
    static const KindInfo* byName(const std::string& name);
    // A drawing's part list by the drawing's plain name; null when there is none.
    static const ArtKind* drawingByName(const std::string& name);
};

}  // namespace dw
