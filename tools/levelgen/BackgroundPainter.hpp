#pragma once
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <cairo.h>

#include <cstdint>

namespace dw {

// Paints a theme's backdrop: sky, ground, walls and their decoration. It draws the same
// pixels for the same seed, so both pictures of a level share it exactly.
class BackgroundPainter {
public:
    // `layout` is one of ThemeCatalogue::layouts: where the horizon lies and the light.
    static void draw(cairo_t* cr, ThemeId theme, int layout, uint64_t seed, int width, int height);
};

}  // namespace dw
