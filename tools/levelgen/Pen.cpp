/*
 * Builds cairo paths from coordinates given as fractions of an object's box, then paints them in a
 * shared cartoon style. The shape methods only add to the context's current path, so several can
 * be combined before one painting call. The painting methods consume that path and leave it empty,
 * so a shape needing two treatments must be built again unless one method does both. The context
 * is shared state, and its pending path carries over from call to call.
 */
#include "tools/levelgen/Pen.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

const Colour Pen::ink = Colour::hex(0x23264a);

// Line width follows the shorter side within limits: an 80 by 120 box gives 2.8, while a 40 pixel
// side gives 2 and a 200 pixel side 3.5.
Pen::Pen(cairo_t* cr, const SceneObject& object)
    : cr_(cr),
      cx_(object.cx),
      cy_(object.cy),
      w_(object.w),
      h_(object.h),
      mirrored_(object.mirrored),
      lineWidth_(std::clamp(std::min(object.w, object.h) * 0.035, 2.0, 3.5)) {
    // Drops any path left on the context, which would otherwise join the first shape.
    cairo_new_path(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void Pen::moveTo(double x, double y) { cairo_move_to(cr_, px(x), py(y)); }

void Pen::lineTo(double x, double y) { cairo_line_to(cr_, px(x), py(y)); }

void Pen::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(cr_, px(x1), py(y1), px(x2), py(y2), px(x3), py(y3));
}

void Pen::close() { cairo_close_path(cr_); }

void Pen::ellipse(double x, double y, double rx, double ry) {
    // Without a new sub-path, cairo_arc would draw a line from the current point to the ellipse.
    cairo_new_sub_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, px(x), py(y));
    cairo_scale(cr_, rx * w_, ry * h_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // Points are transformed as they are added, so restoring here keeps the shape but stops the
    // scale from distorting later strokes.
    cairo_restore(cr_);
    cairo_close_path(cr_);
}

// The radius is a fraction of the width. In a 100 by 50 box, r = 0.1 gives ry = 0.2, so both radii
// are 10 pixels.
void Pen::circle(double x, double y, double r) { ellipse(x, y, r, r * w_ / h_); }

// Starts no sub-path, so an existing current point is joined to the arc's start by a straight
// line.
void Pen::arc(double x, double y, double rx, double ry, double from, double to) {
    // A negative x scale mirrors the arc itself, so the angles stay those of the unmirrored
    // drawing and the path still runs from `from` to `to` in the object's own frame.
    cairo_save(cr_);
    cairo_translate(cr_, px(x), py(y));
    cairo_scale(cr_, (mirrored_ ? -rx : rx) * w_, ry * h_);
    cairo_arc(cr_, 0, 0, 1, from, to);
    cairo_restore(cr_);
}

void Pen::arcNegative(double x, double y, double rx, double ry, double from, double to) {
    cairo_save(cr_);
    cairo_translate(cr_, px(x), py(y));
    cairo_scale(cr_, (mirrored_ ? -rx : rx) * w_, ry * h_);
    cairo_arc_negative(cr_, 0, 0, 1, from, to);
    cairo_restore(cr_);
}

void Pen::rect(double x, double y, double width, double height, double radius) {
    // Mirroring can swap the two sides, so they are sorted before use.
    double left = std::min(px(x), px(x + width));
    double right = std::max(px(x), px(x + width));
    double top = py(y);
    double bottom = py(y + height);
    // Capped at half of each side so that opposite corners never overlap.
    double r = std::min({radius * std::min(w_, h_), (right - left) / 2, (bottom - top) / 2});
    cairo_new_sub_path(cr_);
    if (r <= 0.01) {
        cairo_rectangle(cr_, left, top, right - left, bottom - top);
        return;
    }
    // Cairo links successive arcs with straight lines, which form the sides; closing the path adds
    // the top edge.
    cairo_arc(cr_, right - r, top + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, right - r, bottom - r, r, 0, M_PI / 2);
    cairo_arc(cr_, left + r, bottom - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, left + r, top + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
}

// Takes x, y pairs; an odd last value is ignored.
void Pen::polygon(std::initializer_list<double> xy) {
    const double* p = xy.begin();
    size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) {
            moveTo(p[0], p[1]);
        } else {
            lineTo(p[2 * i], p[2 * i + 1]);
        }
    }
    close();
}

void Pen::fill(const Colour& colour) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y1, 0, y2);
    Colour top = colour.lighter(0.22);
    Colour bottom = colour.darker(0.10);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, colour.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, colour.a);
    cairo_set_source(cr_, gradient);
    cairo_fill_preserve(cr_);
    // The context holds its own reference to the source, so only ours is released.
    cairo_pattern_destroy(gradient);
    cairo_new_path(cr_);
}

// The outline goes on after the fill, so its inner half stays visible.
void Pen::paint(const Colour& colour) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y1, 0, y2);
    Colour top = colour.lighter(0.22);
    Colour bottom = colour.darker(0.10);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, colour.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, colour.a);
    cairo_set_source(cr_, gradient);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(gradient);
    outline();
}

void Pen::blob(const Colour& colour) {
    // Overlapping bumps read as one soft shape: a doubled-width ink stroke underneath, then
    // the fill on top, leaves only the outer silhouette outlined.
    ink.use(cr_);
    // With a line width of 3 this strokes 6, and the fill then covers the inner 3.
    cairo_set_line_width(cr_, lineWidth_ * 2);
    cairo_stroke_preserve(cr_);
    fill(colour);
}

void Pen::fillFlat(const Colour& colour) {
    colour.use(cr_);
    cairo_fill(cr_);
}

void Pen::stroke(const Colour& colour, double widthScale) {
    colour.use(cr_);
    cairo_set_line_width(cr_, lineWidth_ * widthScale);
    cairo_stroke(cr_);
}

void Pen::outline(double widthScale) { stroke(ink, widthScale); }

// Any pending path would be filled along with the highlight, so paint it first.
void Pen::shine(double x, double y, double rx, double ry, double alpha) {
    ellipse(x, y, rx, ry);
    fillFlat(Colour{1, 1, 1, alpha});
}

void Pen::groundShadow(double width) {
    ellipse(0, 0.455, width, 0.04);
    fillFlat(ink.withAlpha(0.16));
}

}  // namespace dw
