#pragma once
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace dw {

// Paints a stage's backdrop from the brushes its theme file lists (sky, hills, water, walls,
// a pier's planks), back to front. It draws the same pixels for the same seed, so both
// pictures of a level share it exactly.
class BackgroundPainter {
public:
    // `stage` is one of the theme's stages (ThemeCatalogue::stage): its lines and light.
    static void draw(cairo_t* cr, ThemeId theme, int stage, uint64_t seed, int width, int height);
    static void draw(cairo_t* cr, const Stage& stage, uint64_t seed, int width, int height);
    // What is wrong with a brush as a theme file gives it ("" when nothing): a kind nobody
    // paints, a number it needs, too few colours.
    static std::string fault(const Brush& brush);
};

}  // namespace dw
