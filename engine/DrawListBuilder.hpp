#pragma once
#include "engine/DrawList.hpp"

namespace dw {

// Walks the scene graph and lists what is visible.
class DrawListBuilder {
public:
    static DrawList build();
};

}  // namespace dw
