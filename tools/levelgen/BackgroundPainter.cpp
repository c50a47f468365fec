#include "tools/levelgen/BackgroundPainter.hpp"

#include "tools/common/Colour.hpp"
#include "tools/common/Rng.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace dw {

namespace {

struct Canvas {
    cairo_t* cr;
    double w;
    double h;
    Rng& rng;
    int look = 0;  // the stage's look: 1 morning, 2 evening, 3 far mountains
};

// A brush's colour `i`. A brush with "perLook": k gives k colours for each look of its
// stage in turn (an undersea stage deepens its blue at evening), cycling when it gives fewer.
Colour tone(const Canvas& c, const Brush& b, size_t i) {
    int k = int(b.at("perLook", 0));
    if (k <= 0 || b.colours.size() < size_t(k)) return b.colour(i);
    size_t groups = b.colours.size() / size_t(k);
    return b.colour(size_t(c.look % int(groups)) * size_t(k) + i);
}

// The brush's outline, when it gives a second colour, in its line width (2.5 px unless said).
void outline(Canvas& c, const Brush& b) {
    if (b.colours.size() < 2) {
        cairo_new_path(c.cr);
        return;
    }
    tone(c, b, 1).use(c.cr);
    cairo_set_line_width(c.cr, b.at("line", 2.5));
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr);
}

void fillThenOutline(Canvas& c, const Brush& b) {
    tone(c, b, 0).use(c.cr);
    cairo_fill_preserve(c.cr);
    outline(c, b);
}

void verticalGradient(Canvas& c, double left, double top, double right, double bottom, const Colour& from,
                      const Colour& to) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(g, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(g, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(c.cr, g);
    cairo_rectangle(c.cr, left, top, right - left, bottom - top);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
}

// A row of far mountains standing on `base` (pixels), peaks `low` to `high` pixels up.
void mountainRow(Canvas& c, double base, double low, double high, const Colour& colour) {
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, -20, base);
    double x = -20;
    while (x < c.w + 20) {
        double width = c.rng.range(160, 300);
        double peak = base - c.rng.range(low, high);
        cairo_line_to(c.cr, x + width / 2, peak);
        cairo_line_to(c.cr, x + width, base - c.rng.range(10, 40));
        x += width;
    }
    cairo_line_to(c.cr, c.w + 20, base);
    cairo_close_path(c.cr);
    colour.use(c.cr);
    cairo_fill(c.cr);
}

// The sky from the top down to `bottom` in the stage's light; the far-mountains look adds a
// hazy row along its foot.
void sky(Canvas& c, const Brush& b) {
    double bottom = b.at("bottom") * c.h;
    Colour high = tone(c, b, 0);
    Colour foot = tone(c, b, 1);
    if (c.look == 1) {
        high = high.mix(Colour::hex(0xffc9a8), 0.35);
        foot = foot.mix(Colour::hex(0xfff0d8), 0.5);
    } else if (c.look == 2) {
        high = high.mix(Colour::hex(0x6a5aa8), 0.45);
        foot = foot.mix(Colour::hex(0xffb070), 0.55);
    }
    verticalGradient(c, 0, 0, c.w, bottom, high, foot);
    if (c.look == 3) mountainRow(c, bottom - 30, 90, 180, foot.mix(Colour::hex(0x8aa0c0), 0.45));
}

void gradient(Canvas& c, const Brush& b) {
    verticalGradient(c, b.at("left", 0) * c.w, b.at("top") * c.h, b.at("right", 1) * c.w, b.at("bottom") * c.h,
                     tone(c, b, 0), tone(c, b, b.colours.size() > 1 ? 1 : 0));
}

void rect(Canvas& c, const Brush& b) {
    double x0 = b.at("left") * c.w, y0 = b.at("top") * c.h, x1 = b.at("right") * c.w, y1 = b.at("bottom") * c.h;
    double r = std::min(b.at("radius", 0), std::min(x1 - x0, y1 - y0) / 2);
    cairo_new_path(c.cr);
    if (r <= 0) {
        cairo_rectangle(c.cr, x0, y0, x1 - x0, y1 - y0);
    } else {
        cairo_arc(c.cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
        cairo_arc(c.cr, x1 - r, y1 - r, r, 0, M_PI / 2);
        cairo_arc(c.cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
        cairo_arc(c.cr, x0 + r, y0 + r, r, M_PI, 1.5 * M_PI);
        cairo_close_path(c.cr);
    }
    fillThenOutline(c, b);
}

void ellipse(Canvas& c, const Brush& b) {
    cairo_new_path(c.cr);
    cairo_save(c.cr);
    cairo_translate(c.cr, b.at("x") * c.w, b.at("y") * c.h);
    cairo_scale(c.cr, std::max(1e-3, b.at("rx") * c.w), std::max(1e-3, b.at("ry") * c.h));
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c.cr);
    fillThenOutline(c, b);
}

// A closed shape through its points; "smooth" rounds it through them like a brush stroke.
void polygon(Canvas& c, const Brush& b) {
    std::vector<std::pair<double, double>> p;
    for (const auto& [x, y] : b.points) p.push_back({x * c.w, y * c.h});
    size_t n = p.size();
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, p[0].first, p[0].second);
    bool smooth = b.at("smooth", 0) != 0;
    for (size_t i = 1; i <= n; ++i) {
        const auto& here = p[i % n];
        if (!smooth) {
            if (i < n) cairo_line_to(c.cr, here.first, here.second);
            continue;
        }
        // Catmull-Rom through the corners, as Bezier segments.
        const auto& a = p[(i + n - 2) % n];
        const auto& from = p[(i + n - 1) % n];
        const auto& next = p[(i + 1) % n];
        cairo_curve_to(c.cr, from.first + (here.first - a.first) / 6, from.second + (here.second - a.second) / 6,
                       here.first - (next.first - from.first) / 6, here.second - (next.second - from.second) / 6,
                       here.first, here.second);
    }
    cairo_close_path(c.cr);
    fillThenOutline(c, b);
}

// A smooth line of hills along `base`, bumps up to `height` high, filled down to `bottom`.
void hills(Canvas& c, const Brush& b) {
    double base = b.at("base") * c.h;
    double amplitude = b.at("height") * c.h;
    double bottom = b.at("bottom", 1) * c.h;
    int bumps = c.rng.between(int(b.at("fewest", 3)), int(b.at("most", 5)));
    std::vector<double> ys;
    for (int i = 0; i <= bumps; ++i) ys.push_back(base - c.rng.range(0.2, 1.0) * amplitude);
    double step = c.w / bumps;
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, -10, bottom);
    cairo_line_to(c.cr, -10, ys[0]);
    for (int i = 0; i < bumps; ++i) {
        double x0 = i * step;
        double x1 = (i + 1) * step;
        cairo_curve_to(c.cr, x0 + step * 0.5, ys[size_t(i)], x1 - step * 0.5, ys[size_t(i) + 1], x1, ys[size_t(i) + 1]);
    }
    cairo_line_to(c.cr, c.w + 10, ys[size_t(bumps)]);
    cairo_line_to(c.cr, c.w + 10, bottom);
    cairo_close_path(c.cr);
    fillThenOutline(c, b);
}

void mountains(Canvas& c, const Brush& b) {
    mountainRow(c, b.at("base") * c.h, b.at("low") * c.h, b.at("high") * c.h, tone(c, b, 0));
}

// A row of pointed trees (or any spikes) standing on `base`, `low` to `high` tall.
void pines(Canvas& c, const Brush& b) {
    double base = b.at("base") * c.h;
    double half = b.at("width", 0.027) * c.w;
    double gapMin = b.at("gapMin", 0.033) * c.w;
    double gapMax = std::max(gapMin, b.at("gapMax", 0.058) * c.w);
    tone(c, b, 0).use(c.cr);
    for (double x = c.rng.range(-40, 0); x < c.w + 40; x += c.rng.range(gapMin, gapMax)) {
        double height = c.rng.range(b.at("low"), b.at("high")) * c.h;
        cairo_move_to(c.cr, x - half, base);
        cairo_line_to(c.cr, x, base - height);
        cairo_line_to(c.cr, x + half, base);
        cairo_close_path(c.cr);
        cairo_fill(c.cr);
    }
}

// Round tops side by side: a trimmed hedge, a wood's canopy, a row of bushes.
void hedge(Canvas& c, const Brush& b) {
    double base = b.at("base") * c.h;
    double r = b.at("radius") * c.h;
    double step = std::max(4.0, b.at("step", 0.054) * c.w);
    tone(c, b, 0).use(c.cr);
    for (double x = -20; x < c.w + 40; x += step) {
        cairo_arc(c.cr, x, base, r * c.rng.range(0.85, 1.15), 0, 2 * M_PI);
        cairo_fill(c.cr);
    }
    cairo_rectangle(c.cr, 0, base, c.w, b.at("foot", 0.04) * c.h);
    cairo_fill(c.cr);
}

// Lines across (floorboards, paving, furrows) or down (tiles, planks, wallpaper).
void lines(Canvas& c, const Brush& b, bool across) {
    double x0 = b.at("left", 0) * c.w, x1 = b.at("right", 1) * c.w;
    double y0 = b.at("top") * c.h, y1 = b.at("bottom") * c.h;
    double step = std::max(3.0, b.at("step") * (across ? c.h : c.w));
    tone(c, b, 0).use(c.cr);
    cairo_set_line_width(c.cr, b.at("line", 2));
    cairo_new_path(c.cr);
    if (across) {
        // "widen" spreads the lines apart towards the viewer, as a floor in perspective.
        double grow = b.at("widen", 0);
        for (double y = y0 + step; y < y1; y += step, step *= 1 + grow) {
            cairo_move_to(c.cr, x0, y);
            cairo_line_to(c.cr, x1, y);
        }
    } else {
        // "fan" leans the lines out from the middle, as boards running towards the viewer.
        double fan = b.at("fan", 0);
        double middle = (x0 + x1) / 2;
        for (double x = x0; x <= x1; x += step) {
            cairo_move_to(c.cr, x, y0);
            cairo_line_to(c.cr, x + (x - middle) * fan, y1);
        }
    }
    cairo_stroke(c.cr);
}

void dashes(Canvas& c, const Brush& b) {
    double y = b.at("y") * c.h;
    double length = b.at("length") * c.w;
    double gap = std::max(4.0, b.at("gap") * c.w);
    double thick = b.at("thickness", 6);
    tone(c, b, 0).use(c.cr);
    for (double x = c.rng.range(0, gap); x < c.w; x += length + gap)
        cairo_rectangle(c.cr, x, y - thick / 2, length, thick);
    cairo_fill(c.cr);
}

void dots(Canvas& c, const Brush& b) {
    double x0 = b.at("left", 0) * c.w, x1 = b.at("right", 1) * c.w;
    double y0 = b.at("top") * c.h, y1 = b.at("bottom") * c.h;
    int count = int(b.at("count"));
    for (int i = 0; i < count; ++i) {
        tone(c, b, size_t(i) % std::max<size_t>(1, b.colours.size())).use(c.cr);
        double x = c.rng.range(x0, x1);
        double y = c.rng.range(y0, y1);
        cairo_arc(c.cr, x, y, c.rng.range(b.at("small", 1.5), b.at("big", 3)), 0, 2 * M_PI);
        cairo_fill(c.cr);
    }
}

// Short arcs scattered over open water.
void waves(Canvas& c, const Brush& b) {
    tone(c, b, 0).use(c.cr);
    cairo_set_line_width(c.cr, b.at("line", 3));
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    double size = b.at("size", 30);
    int count = int(b.at("count"));
    for (int i = 0; i < count; ++i) {
        double x = c.rng.range(0, c.w);
        double y = c.rng.range(b.at("top") * c.h, b.at("bottom") * c.h);
        cairo_move_to(c.cr, x, y);
        cairo_curve_to(c.cr, x + size / 3, y - size / 5, x + 2 * size / 3, y - size / 5, x + size, y);
        cairo_stroke(c.cr);
    }
}

// Land meeting water along a gently waving edge at `y`, filled down to the bottom; the
// second colour is the foam on the edge.
void shore(Canvas& c, const Brush& b) {
    double y = b.at("y") * c.h;
    double wave = b.at("wave", 12);
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, 0, y);
    for (double x = 0; x <= c.w; x += 80) cairo_curve_to(c.cr, x + 20, y - wave, x + 60, y + wave, x + 80, y);
    cairo_line_to(c.cr, c.w, c.h);
    cairo_line_to(c.cr, 0, c.h);
    cairo_close_path(c.cr);
    tone(c, b, 0).use(c.cr);
    cairo_fill_preserve(c.cr);
    if (b.colours.size() > 1) {
        tone(c, b, 1).use(c.cr);
        cairo_set_line_width(c.cr, b.at("line", 4));
        cairo_stroke(c.cr);
    }
    cairo_new_path(c.cr);
}

// Far buildings along `base`, `low` to `high` tall, some windows lit.
void skyline(Canvas& c, const Brush& b) {
    double base = b.at("base") * c.h;
    double lit = b.at("lit", 0.3);
    double x = -10;
    while (x < c.w) {
        double width = c.rng.range(b.at("narrow", 0.048), b.at("wide", 0.106)) * c.w;
        double height = c.rng.range(b.at("low"), b.at("high")) * c.h;
        cairo_rectangle(c.cr, x, base - height, width, height + 20);
        tone(c, b, 0).use(c.cr);
        cairo_fill(c.cr);
        if (b.colours.size() > 1) {
            tone(c, b, 1).use(c.cr);
            for (double wy = base - height + 12; wy < base - 10; wy += 22) {
                for (double wx = x + 8; wx < x + width - 12; wx += 18) {
                    if (c.rng.chance(lit)) cairo_rectangle(c.cr, wx, wy, 8, 10);
                }
            }
            cairo_fill(c.cr);
        }
        x += width + c.rng.range(0, b.at("gap", 0.012) * c.w);
    }
}

// Shafts of light falling from the top to `bottom`.
void rays(Canvas& c, const Brush& b) {
    double bottom = b.at("bottom") * c.h;
    int count = int(b.at("count", 5));
    for (int i = 0; i < count; ++i) {
        double x = c.rng.range(0, c.w);
        cairo_move_to(c.cr, x, 0);
        cairo_line_to(c.cr, x + 60, 0);
        cairo_line_to(c.cr, x + 200, bottom);
        cairo_line_to(c.cr, x + 80, bottom);
        cairo_close_path(c.cr);
        tone(c, b, 0).use(c.cr);
        cairo_fill(c.cr);
    }
}

// Soft round glows (nebulae, lamplight), one per colour, fading to nothing at their rim.
void glows(Canvas& c, const Brush& b) {
    for (size_t i = 0; i < b.colours.size(); ++i) {
        double x = b.has("x") ? b.at("x") * c.w : c.rng.range(0, c.w);
        double y = b.has("y") ? b.at("y") * c.h : c.rng.range(0, c.h);
        double r = c.rng.range(b.at("small", 150), b.at("big", 260));
        Colour hue = b.colours[i];
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(g, 0, hue.r, hue.g, hue.b, hue.a);
        cairo_pattern_add_color_stop_rgba(g, 1, hue.r, hue.g, hue.b, 0);
        cairo_set_source(c.cr, g);
        cairo_arc(c.cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
}

// A string of flags sagging from one side of the picture to the other; the last colour is
// the string's.
void bunting(Canvas& c, const Brush& b) {
    double y0 = b.at("y") * c.h;
    double sag = b.at("sag", 0.042) * c.h;
    int count = int(b.at("count", 16));
    double x0 = b.at("left", 0) * c.w, x1 = b.at("right", 1) * c.w;
    size_t flags = std::max<size_t>(1, b.colours.size() - 1);
    Colour string = b.colour(b.colours.size() - 1);
    cairo_set_line_width(c.cr, 2);
    string.use(c.cr);
    cairo_move_to(c.cr, x0, y0);
    cairo_curve_to(c.cr, x0 + (x1 - x0) * 0.3, y0 + sag * 1.33, x0 + (x1 - x0) * 0.7, y0 + sag * 1.33, x1, y0);
    cairo_stroke(c.cr);
    for (int i = 0; i < count; ++i) {
        double s = (i + 0.5) / count;
        double x = x0 + s * (x1 - x0);
        double y = y0 + sag * 4 * s * (1 - s);
        cairo_move_to(c.cr, x - 16, y);
        cairo_line_to(c.cr, x + 16, y);
        cairo_line_to(c.cr, x, y + 30);
        cairo_close_path(c.cr);
        b.colour(size_t(i) % flags).use(c.cr);
        cairo_fill_preserve(c.cr);
        string.use(c.cr);
        cairo_stroke(c.cr);
    }
}

// Patches side by side across a strip: far fields, a row of shop fronts.
void fields(Canvas& c, const Brush& b) {
    double top = b.at("top") * c.h;
    double height = b.at("height") * c.h;
    double x = 0;
    size_t i = 0;
    while (x < c.w) {
        double width = c.rng.range(b.at("narrow", 0.134), b.at("wide", 0.25)) * c.w;
        cairo_rectangle(c.cr, x, top, width, height);
        b.colour(i++ % b.colours.size()).use(c.cr);
        cairo_fill(c.cr);
        x += width;
    }
}

// Mown stripes running from `top` down to the bottom of the picture.
void stripes(Canvas& c, const Brush& b) {
    double top = b.at("top") * c.h;
    tone(c, b, 0).use(c.cr);
    for (int i = 0; i < 8; i += 2) {
        double x0 = i * c.w / 8;
        cairo_move_to(c.cr, x0 + 60, top);
        cairo_line_to(c.cr, x0 + c.w / 8 + 60, top);
        cairo_line_to(c.cr, x0 + c.w / 8 - 40, c.h);
        cairo_line_to(c.cr, x0 - 40, c.h);
        cairo_close_path(c.cr);
        cairo_fill(c.cr);
    }
}

// Flat stones wandering from `top` towards the viewer, bigger as they come nearer.
void stones(Canvas& c, const Brush& b) {
    double top = b.at("top") * c.h;
    double x = c.rng.range(b.at("left", 0.3), b.at("right", 0.7)) * c.w;
    for (double y = top + 30; y < c.h; y += 70) {
        cairo_save(c.cr);
        cairo_translate(c.cr, x, y);
        cairo_scale(c.cr, 34 + (y - top) * 0.06, 12 + (y - top) * 0.02);
        cairo_arc(c.cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(c.cr);
        tone(c, b, 0).use(c.cr);
        cairo_fill(c.cr);
        x += c.rng.range(-40, 40);
    }
}

// Upright posts in a row: a fence, a pier's legs, a railing.
void posts(Canvas& c, const Brush& b) {
    double x0 = b.at("left", 0) * c.w, x1 = b.at("right", 1) * c.w;
    double top = b.at("top") * c.h, bottom = b.at("bottom") * c.h;
    double step = std::max(6.0, b.at("step") * c.w);
    double width = b.at("width", 10);
    for (double x = x0; x <= x1; x += step) {
        cairo_new_path(c.cr);
        cairo_rectangle(c.cr, x - width / 2, top, width, bottom - top);
        fillThenOutline(c, b);
    }
}

// A board across the whole picture at `y` with its shadow below: a shelf, a rail.
void plank(Canvas& c, const Brush& b) {
    double y = b.at("y") * c.h;
    double thickness = b.at("thickness", 14);
    cairo_new_path(c.cr);
    cairo_rectangle(c.cr, b.at("left", 0) * c.w, y, (b.at("right", 1) - b.at("left", 0)) * c.w, thickness);
    fillThenOutline(c, b);
    cairo_rectangle(c.cr, b.at("left", 0) * c.w, y + thickness, (b.at("right", 1) - b.at("left", 0)) * c.w, 8);
    Colour::hex(0x23264a, 0.12).use(c.cr);
    cairo_fill(c.cr);
}

// A grid of window panes in a box; "lit" is the chance a pane shows its second colour.
void windows(Canvas& c, const Brush& b) {
    double x0 = b.at("left") * c.w, x1 = b.at("right") * c.w;
    double y0 = b.at("top") * c.h, y1 = b.at("bottom") * c.h;
    int cols = std::max(1, int(b.at("cols", 3)));
    int rows = std::max(1, int(b.at("rows", 2)));
    double cellW = (x1 - x0) / cols, cellH = (y1 - y0) / rows;
    double pad = b.at("pad", 0.22);
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < cols; ++k) {
            cairo_new_path(c.cr);
            cairo_rectangle(c.cr, x0 + k * cellW + pad * cellW / 2, y0 + r * cellH + pad * cellH / 2, cellW * (1 - pad),
                            cellH * (1 - pad));
            bool lit = b.colours.size() > 2 && c.rng.chance(b.at("lit", 0));
            (lit ? b.colour(2) : b.colour(0)).use(c.cr);
            cairo_fill_preserve(c.cr);
            outline(c, b);
        }
    }
}

void fill(Canvas& c, const Brush& b) {
    tone(c, b, 0).use(c.cr);
    cairo_paint(c.cr);
}

struct Kind {
    const char* name;
    std::vector<const char*> needs;  // numbers it cannot do without
    size_t colours;                  // at least this many
    bool points;
    void (*paint)(Canvas&, const Brush&);
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"fill", {}, 1, false, fill},
        {"sky", {"bottom"}, 2, false, sky},
        {"gradient", {"top", "bottom"}, 1, false, gradient},
        {"rect", {"left", "top", "right", "bottom"}, 1, false, rect},
        {"ellipse", {"x", "y", "rx", "ry"}, 1, false, ellipse},
        {"polygon", {}, 1, true, polygon},
        {"hills", {"base", "height"}, 1, false, hills},
        {"mountains", {"base", "low", "high"}, 1, false, mountains},
        {"pines", {"base", "low", "high"}, 1, false, pines},
        {"hedge", {"base", "radius"}, 1, false, hedge},
        {"lines", {"top", "bottom", "step"}, 1, false, [](Canvas& c, const Brush& b) { lines(c, b, true); }},
        {"verticals", {"top", "bottom", "step"}, 1, false, [](Canvas& c, const Brush& b) { lines(c, b, false); }},
        {"dashes", {"y", "length", "gap"}, 1, false, dashes},
        {"dots", {"top", "bottom", "count"}, 1, false, dots},
        {"waves", {"top", "bottom", "count"}, 1, false, waves},
        {"shore", {"y"}, 1, false, shore},
        {"skyline", {"base", "low", "high"}, 1, false, skyline},
        {"rays", {"bottom"}, 1, false, rays},
        {"glows", {}, 1, false, glows},
        {"bunting", {"y"}, 2, false, bunting},
        {"fields", {"top", "height"}, 1, false, fields},
        {"stripes", {"top"}, 1, false, stripes},
        {"stones", {"top"}, 1, false, stones},
        {"posts", {"top", "bottom", "step"}, 1, false, posts},
        {"plank", {"y"}, 1, false, plank},
        {"windows", {"left", "top", "right", "bottom"}, 1, false, windows},
    };
    return all;
}

const Kind* kindOf(const std::string& name) {
    for (const Kind& k : kinds()) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

}  // namespace

std::string BackgroundPainter::fault(const Brush& brush) {
    const Kind* kind = kindOf(brush.draw);
    if (!kind) {
        std::string known;
        for (const Kind& k : kinds()) known += std::string(known.empty() ? "" : ", ") + k.name;
        return "nothing paints \"" + brush.draw + "\" (" + known + ")";
    }
    for (const char* key : kind->needs) {
        if (!brush.has(key)) return std::string("needs ") + key;
    }
    if (brush.colours.size() < kind->colours) return "needs " + std::to_string(kind->colours) + " colours at least";
    if (kind->points && brush.points.size() < 3) return "needs three points at least";
    return "";
}

void BackgroundPainter::draw(cairo_t* cr, ThemeId theme, int stage, uint64_t seed, int width, int height) {
    draw(cr, ThemeCatalogue::stage(theme, stage), seed, width, height);
}

void BackgroundPainter::draw(cairo_t* cr, const Stage& setting, uint64_t seed, int width, int height) {
    Rng rng(seed);
    Canvas c{cr, double(width), double(height), rng, setting.look};
    cairo_save(cr);
    for (const Brush& b : setting.backdrop) {
        const Kind* kind = kindOf(b.draw);
        if (!kind) continue;  // refused when the theme was read
        cairo_save(cr);
        cairo_new_path(cr);
        kind->paint(c, b);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

}  // namespace dw
