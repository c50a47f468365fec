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
    uint32_t detailMask;          // optional parts a "detail" difference may toggle
    std::vector<uint32_t> mains;  // plausible main colours
    std::vector<uint32_t> seconds;
    std::vector<uint32_t> accents;
    bool celestial = false;  // the sun and the moon: one a picture, in the sky only
    // Sky filler (clouds, birds, stars): a few dress a sky, a dozen turn it into wallpaper.
    bool filler = false;
};

class ObjectCatalogue {
public:
    // What is wrong with painted.json beside the drawings, or empty (read on first use).
    static std::string fault();
    static const KindInfo& info(ObjectKind kind);
    // A painted kind, or the drawing `art` of the art library when art >= 0.
    static const KindInfo& info(ObjectKind kind, int art);
    static const KindInfo& info(const SceneObject& object) { return info(object.kind, object.art); }
    // One number per kind of object, painted or drawn, for telling kinds apart.
    static int id(const SceneObject& object) {
        return object.art >= 0 ? int(ObjectKind::Count) + object.art : int(object.kind);
    }
    static const char* name(ObjectKind kind) { return info(kind).name; }
    // The kind, painted or drawn, with this plain name; null when there is none.
    static const KindInfo* byName(const std::string& name);
    // A drawing's part list by the drawing's plain name; null for painted kinds.
    static const ArtKind* drawingByName(const std::string& name);
};

}  // namespace dw
