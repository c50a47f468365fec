/*
 * Builds outlines in a Cairo context and paints them. The shape methods append a closed outline to
 * the current path and paint nothing; verticalFill and strokeWith paint that path and keep it, so
 * one outline can be filled and then stroked. softShadow takes a callback instead, because it must
 * draw the shape on its own mask first. No state is held here between calls, but the context keeps
 * the source colour and line settings that the fill and stroke methods leave behind.
 */
#include "tools/assetgen/UiPainter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dw {

// The palette is built by calls to Colour::hex when the program starts. The order of such set-up
// between source files is not fixed, so a static initialiser elsewhere can't rely on these
// colours.
const Colour UiPainter::navy = Colour::hex(0x23264a);
const Colour UiPainter::cream = Colour::hex(0xfff3d6);
const Colour UiPainter::red = Colour::hex(0xe8505b);
const Colour UiPainter::orange = Colour::hex(0xf59e42);
const Colour UiPainter::yellow = Colour::hex(0xf9d648);
const Colour UiPainter::gold = Colour::hex(0xf2b233);
const Colour UiPainter::green = Colour::hex(0x5cc46a);
const Colour UiPainter::blue = Colour::hex(0x4a90e2);
const Colour UiPainter::sky = Colour::hex(0x5bc0eb);
const Colour UiPainter::grey = Colour::hex(0xaeb6c2);
const Colour UiPainter::white = Colour::hex(0xffffff);

void UiPainter::roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundedRectCorners(cr, x, y, w, h, r, true, true, true, true);
}

void UiPainter::roundedRectCorners(cairo_t* cr, double x, double y, double w, double h, double r, bool tl, bool tr,
                                   bool br, bool bl) {
    // The radius is capped at half the shorter side so that arcs never overlap: a 100 by 20 box
    // asked for a radius of 30 gets 10 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    // Forgetting the current point keeps the first corner from being joined to an earlier outline.
    // The corners then run clockwise from the top right, and cairo_arc draws the straight edge
    // from the previous corner to its own start.
    cairo_new_sub_path(cr);
    if (tr) {
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    } else {
        cairo_line_to(cr, x + w, y);
    }
    if (br) {
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    } else {
        cairo_line_to(cr, x + w, y + h);
    }
    if (bl) {
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    } else {
        cairo_line_to(cr, x, y + h);
    }
    if (tl) {
        cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    } else {
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void UiPainter::heart(cairo_t* cr, double cx, double cy, double w, double h) {
    double top = cy - h / 2;
    double bottom = cy + h / 2;
    double l = cx - w / 2;
    double r = cx + w / 2;
    cairo_new_sub_path(cr);
    // Starts at the notch, 28 % of the height below the top, goes down the left side to the tip
    // and back up the right. The right-hand control points mirror the left about cx, so change
    // them in pairs.
    cairo_move_to(cr, cx, top + h * 0.28);
    cairo_curve_to(cr, cx - w * 0.08, top - h * 0.04, l - w * 0.02, top + h * 0.02, l, top + h * 0.34);
    cairo_curve_to(cr, l + w * 0.02, top + h * 0.62, cx - w * 0.2, bottom - h * 0.16, cx, bottom);
    cairo_curve_to(cr, cx + w * 0.2, bottom - h * 0.16, r - w * 0.02, top + h * 0.62, r, top + h * 0.34);
    cairo_curve_to(cr, r + w * 0.02, top + h * 0.02, cx + w * 0.08, top - h * 0.04, cx, top + h * 0.28);
    cairo_close_path(cr);
}

void UiPainter::star(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart. The y axis points down, so -90 degrees puts the first tip
        // at the top; even points lie on the outer radius and odd ones on the inner.
        double a = -M_PI / 2 + i * M_PI / 5;
        double rad = i % 2 == 0 ? outer : inner;
        double x = cx + rad * std::cos(a);
        double y = cy + rad * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

namespace {

// Three box blurs approximate a Gaussian closely enough for a shadow.
void boxBlur(std::vector<float>& a, int w, int h, int radius) {
    if (radius < 1) return;
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float sum = 0;
            const float* row = &a[size_t(y) * w];
            // The first window is summed in full, with pixels beyond the edge read as the edge
            // pixel. After that each step adds one value and drops one, so the cost doesn't grow
            // with the radius. With radius 2, the window at x = 0 holds pixel 0 three times plus
            // pixels 1 and 2; moving to x = 1 adds pixel 3 and drops one pixel 0.
            for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[size_t(y) * w + x] = sum / float(2 * radius + 1);
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
        }
        // The column pass reads tmp and writes back into a, so each round starts from the last
        // one's result.
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += tmp[size_t(std::clamp(y, 0, h - 1)) * w + x];
            for (int y = 0; y < h; ++y) {
                a[size_t(y) * w + x] = sum / float(2 * radius + 1);
                sum +=
                    tmp[size_t(std::min(y + radius + 1, h - 1)) * w + x] - tmp[size_t(std::max(y - radius, 0)) * w + x];
            }
        }
    }
}

}  // namespace

void UiPainter::softShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& shape, double dx,
                           double dy, double blur, const Colour& colour) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* m = cairo_create(mask);
    // The offset is set before the callback runs, so the callback can use the same coordinates as
    // for the shape itself. It should only build a path, as the fill follows here.
    cairo_translate(m, dx, dy);
    shape(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);
    uint8_t* data = cairo_image_surface_get_data(mask);
    // Cairo may pad rows, so the mask is indexed by stride while the float copy is packed by
    // width.
    int stride = cairo_image_surface_get_stride(mask);
    std::vector<float> a(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) a[size_t(y) * width + x] = data[size_t(y) * stride + x];
    }
    // The halved blur is cut to a whole number: 5 gives radius 2, and anything below 2 leaves the
    // shadow sharp.
    boxBlur(a, width, height, int(blur / 2));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adding 0.5 rounds to nearest, and clamping first keeps the largest value at 255.5,
            // which still fits a byte.
            data[size_t(y) * stride + x] = uint8_t(std::clamp(a[size_t(y) * width + x], 0.0f, 255.0f) + 0.5f);
        }
    }
    // Cairo has to be told that the pixels were changed directly before it uses the mask again.
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    colour.use(cr);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void UiPainter::verticalFill(cairo_t* cr, double top, double bottom, const Colour& from, const Colour& to) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(g, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(g, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// The line is centred on the outline: a width of 6 puts 3 units inside, over a fill painted
// earlier.
void UiPainter::strokeWith(cairo_t* cr, const Colour& c, double width) {
    c.use(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
}

void UiPainter::gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The outline now lives on as the clip, so the path can be cleared for the highlight.
    // cairo_restore brings back the old clip but not the path, so a caller that wants to stroke
    // the outline after the gloss must build it again.
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace dw
