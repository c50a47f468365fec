#pragma once
#include "tools/levelgen/SceneObject.hpp"

#include <cairo.h>

namespace dw {

// Draws scene objects as outlined cartoon shapes. Each kind stays inside its box.
class ObjectPainter {
public:
    static void draw(cairo_t* cr, const SceneObject& object);
    // Pixels the object can touch, anti-aliasing included.
    static PixelBox bounds(const SceneObject& object);
};

}  // namespace dw
