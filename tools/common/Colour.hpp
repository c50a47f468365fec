#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

namespace dw {

// A colour in 0..1 components, with the few operations cartoon shading needs.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    static Colour hex(uint32_t rgb, double alpha = 1.0);
    Colour lighter(double amount) const;  // towards white
    Colour darker(double amount) const;   // towards black
    Colour mix(const Colour& other, double t) const;
    Colour withAlpha(double alpha) const;
    // Euclidean distance in 0..255 RGB, the contrast measure for recolour differences.
    double distance(const Colour& other) const;
    void use(cairo_t* cr) const;
    // "#rrggbb", as SVG styles and the scene record write a colour.
    std::string css() const;
};

}  // namespace dw
