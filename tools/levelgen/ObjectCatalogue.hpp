#pragma once
#include "tools/levelgen/SceneObject.hpp"

#include <cstdint>
#include <vector>

namespace dw {

// What the scene builder and the difference planner need to know about each kind.
struct KindInfo {
    const char* name;
    double aspect;          // box height / width
    bool grounded;          // stands on a base line: grows from its base, moves sideways
    bool mirrorable;        // visibly different when flipped
    uint32_t detailMask;    // optional parts a "detail" difference may toggle
    std::vector<uint32_t> mains;    // plausible main colours
    std::vector<uint32_t> seconds;
    std::vector<uint32_t> accents;
};

class ObjectCatalogue {
public:
    static const KindInfo& info(ObjectKind kind);
    // Bright, clearly different colours for recolour differences.
    static const std::vector<uint32_t>& recolourPalette();
};

}  // namespace dw
