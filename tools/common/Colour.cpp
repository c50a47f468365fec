/*
 * Does the arithmetic on colour components and passes the result to Cairo or to text. lighter and
 * darker mix with white or black that carries the colour's own alpha, so opacity stays the same.
 */
#include "tools/common/Colour.hpp"

#include <cmath>
#include <cstdio>

namespace dw {

Colour Colour::hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Colour Colour::lighter(double amount) const { return mix({1, 1, 1, a}, amount); }

Colour Colour::darker(double amount) const { return mix({0, 0, 0, a}, amount); }

Colour Colour::mix(const Colour& other, double t) const {
    // A t of 0 keeps this colour and 1 gives the other: 0.2 mixed a quarter towards 1.0 is 0.4.
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Colour Colour::withAlpha(double alpha) const { return {r, g, b, alpha}; }

double Colour::distance(const Colour& other) const {
    // Alpha plays no part; black to white is about 441.7.
    double dr = (r - other.r) * 255;
    double dg = (g - other.g) * 255;
    double db = (b - other.b) * 255;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

void Colour::use(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }

std::string Colour::css() const {
    // Fits "#", six digits and the terminator, given components in 0..1.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(r * 255)), int(std::lround(g * 255)),
                  int(std::lround(b * 255)));
    return text;
}

}  // namespace dw
