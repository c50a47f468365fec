#pragma once
#include "tools/common/Colour.hpp"

#include <cairo.h>

#include <functional>

namespace dw {

// Shared drawing for the game's UI sprites: one palette, rounded shapes, soft shadows.
class UiPainter {
public:
    // The palette every sprite draws from.
    static const Colour navy;
    static const Colour cream;
    static const Colour red;
    static const Colour orange;
    static const Colour yellow;
    static const Colour gold;
    static const Colour green;
    static const Colour blue;
    static const Colour sky;
    static const Colour grey;
    static const Colour white;

    static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    // Rounded only at the listed corners (top-left, top-right, bottom-right, bottom-left).
    static void roundedRectCorners(cairo_t* cr, double x, double y, double w, double h, double r, bool tl, bool tr,
                                   bool br, bool bl);
    static void heart(cairo_t* cr, double cx, double cy, double w, double h);
    static void star(cairo_t* cr, double cx, double cy, double outer, double inner);

    // A blurred shadow of whatever `shape` builds as a path, offset by (dx, dy).
    static void softShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& shape, double dx,
                           double dy, double blur, const Colour& colour);
    static void verticalFill(cairo_t* cr, double top, double bottom, const Colour& from, const Colour& to);
    static void strokeWith(cairo_t* cr, const Colour& c, double width);
    // Glossy top highlight clipped to the current path.
    static void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha);
};

}  // namespace dw
