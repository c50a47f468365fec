#pragma once
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <cairo.h>

#include <cstdint>

namespace dw {

// Paints a theme's backdrop: sky, ground, walls and their decoration. It draws the same
// pixels for the same seed, so both pictures of a level share it exactly.
class BackgroundPainter {
public:
    // `stage` is one of the theme's stages (ThemeCatalogue::stage): its lines and light.
    static void draw(cairo_t* cr, ThemeId theme, int stage, uint64_t seed, int width, int height);
};

}  // namespace dw
