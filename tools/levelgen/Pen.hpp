#pragma once
#include "tools/common/Colour.hpp"
#include "tools/levelgen/SceneObject.hpp"

#include <cairo.h>

#include <initializer_list>

namespace dw {

// Draws one object in its own unit frame: x and y run from -0.5 to 0.5 across the object's
// box (y down), mirrored objects flip x. Outlines are stroked in device pixels so every
// object in a scene gets the same friendly ink line whatever its proportions.
class Pen {
public:
    static const Colour ink;

    Pen(cairo_t* cr, const SceneObject& object);

    double px(double x) const { return cx_ + (mirrored_ ? -x : x) * w_; }
    double py(double y) const { return cy_ + y * h_; }
    double lineWidth() const { return lineWidth_; }
    cairo_t* cairo() const { return cr_; }

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void close();
    void ellipse(double x, double y, double rx, double ry);
    // A circle of radius r in units of the box width (round whatever the box aspect).
    void circle(double x, double y, double r);
    void arc(double x, double y, double rx, double ry, double from, double to);
    void arcNegative(double x, double y, double rx, double ry, double from, double to);
    void rect(double x, double y, double width, double height, double radius = 0);
    void polygon(std::initializer_list<double> xy);

    // Shaded fill (lighter at the top) with the ink outline; consumes the path.
    void paint(const Colour& colour);
    // Shaded fill without outline.
    void fill(const Colour& colour);
    // Union of overlapping sub-paths, outlined only along its outer edge.
    void blob(const Colour& colour);
    void fillFlat(const Colour& colour);
    void stroke(const Colour& colour, double widthScale = 1.0);
    void outline(double widthScale = 1.0);
    void shine(double x, double y, double rx, double ry, double alpha = 0.55);
    // A soft contact shadow under grounded objects, along the bottom of the box.
    void groundShadow(double width = 0.42);

private:
    cairo_t* cr_;
    double cx_;
    double cy_;
    double w_;
    double h_;
    bool mirrored_;
    double lineWidth_;
};

}  // namespace dw
