#pragma once
#include "tools/levelgen/SceneObject.hpp"

#include <cairo.h>

#include <string>

namespace dw {

// Draws objects whose drawing comes from the art library: the SVG file with the object's
// colours, hidden parts, turned part and expression applied as a style sheet (and a
// transform on the turned part), rendered by librsvg into the object's box.
class ArtPainter {
public:
    static void draw(cairo_t* cr, const SceneObject& object);
    // Pixels the object can touch: its box and the anti-aliasing its clip lets through.
    static PixelBox bounds(const SceneObject& object);
    // The document as it is drawn for this object (for tests and for designers).
    static std::string document(const SceneObject& object);
};

}  // namespace dw
