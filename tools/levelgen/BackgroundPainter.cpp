#include "tools/levelgen/BackgroundPainter.hpp"

#include "tools/common/Colour.hpp"
#include "tools/common/Rng.hpp"

#include <cmath>
#include <vector>

namespace dw {

namespace {

const Colour ink = Colour::hex(0x23264a);

struct Canvas {
    cairo_t* cr;
    double w;
    double h;
    Rng& rng;
    int layout = 0;  // the stage's look: 1 morning, 2 evening, 3 far mountains
};

// A row of far mountains standing on `base`, hazy so they stay behind everything.
void farMountains(Canvas& c, double base, const Colour& tone) {
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, -20, base);
    double x = -20;
    while (x < c.w + 20) {
        double width = c.rng.range(160, 300);
        double peak = base - c.rng.range(90, 180);
        cairo_line_to(c.cr, x + width / 2, peak);
        cairo_line_to(c.cr, x + width, base - c.rng.range(10, 40));
        x += width;
    }
    cairo_line_to(c.cr, c.w + 20, base);
    cairo_close_path(c.cr);
    tone.use(c.cr);
    cairo_fill(c.cr);
}

void verticalGradient(Canvas& c, double top, double bottom, const Colour& from, const Colour& to) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(g, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(g, 1, to.r, to.g, to.b);
    cairo_set_source(c.cr, g);
    cairo_rectangle(c.cr, 0, top, c.w, bottom - top);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
}

// A smooth line of hills along `base`, bumps up to `amplitude` high, filled down to `bottom`.
void hills(Canvas& c, double base, double amplitude, double bottom, const Colour& colour, bool outline) {
    int bumps = c.rng.between(3, 5);
    std::vector<double> ys;
    for (int i = 0; i <= bumps; ++i) ys.push_back(base - c.rng.range(0.2, 1.0) * amplitude);
    double step = c.w / bumps;
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, -10, bottom);
    cairo_line_to(c.cr, -10, ys[0]);
    for (int i = 0; i < bumps; ++i) {
        double x0 = i * step;
        double x1 = (i + 1) * step;
        cairo_curve_to(c.cr, x0 + step * 0.5, ys[i], x1 - step * 0.5, ys[i + 1], x1, ys[i + 1]);
    }
    cairo_line_to(c.cr, c.w + 10, ys[bumps]);
    cairo_line_to(c.cr, c.w + 10, bottom);
    cairo_close_path(c.cr);
    colour.use(c.cr);
    cairo_fill_preserve(c.cr);
    if (outline) {
        ink.withAlpha(0.35).use(c.cr);
        cairo_set_line_width(c.cr, 2.5);
        cairo_stroke(c.cr);
    }
    cairo_new_path(c.cr);
}

void softDots(Canvas& c, double top, double bottom, const Colour& colour, int count, double rMin, double rMax) {
    colour.use(c.cr);
    for (int i = 0; i < count; ++i) {
        double x = c.rng.range(0, c.w);
        double y = c.rng.range(top, bottom);
        cairo_arc(c.cr, x, y, c.rng.range(rMin, rMax), 0, 2 * M_PI);
        cairo_fill(c.cr);
    }
}

// The sky in the layout's light; the fourth layout adds far mountains along its foot.
// Short white arcs scattered over open water, between the heights top and bottom.
void waveCrests(Canvas& c, int count, double top, double bottom, double alpha) {
    Colour::hex(0xffffff, alpha).use(c.cr);
    cairo_set_line_width(c.cr, 3);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double x = c.rng.range(0, c.w);
        double y = c.rng.range(top, bottom);
        cairo_move_to(c.cr, x, y);
        cairo_curve_to(c.cr, x + 10, y - 6, x + 20, y - 6, x + 30, y);
        cairo_stroke(c.cr);
    }
}

void skyWithGlow(Canvas& c, double bottom, const Colour& top, const Colour& low) {
    Colour high = top;
    Colour foot = low;
    if (c.layout == 1) {
        high = top.mix(Colour::hex(0xffc9a8), 0.35);
        foot = low.mix(Colour::hex(0xfff0d8), 0.5);
    } else if (c.layout == 2) {
        high = top.mix(Colour::hex(0x6a5aa8), 0.45);
        foot = low.mix(Colour::hex(0xffb070), 0.55);
    }
    verticalGradient(c, 0, bottom, high, foot);
    if (c.layout == 3) farMountains(c, bottom - 30, foot.mix(Colour::hex(0x8aa0c0), 0.45));
}

// Indoor walls and the party room change colour with the layout.
Colour wallFor(const Canvas& c, uint32_t a, uint32_t b, uint32_t d, uint32_t e) {
    const uint32_t walls[] = {a, b, d, e};
    return Colour::hex(walls[c.layout & 3]);
}

void town(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    skyWithGlow(c, horizon + 40, Colour::hex(0x7cc8f2), Colour::hex(0xd6f1ff));
    hills(c, horizon - 10, 70, horizon + 40, Colour::hex(0xa7dba0), false);
    verticalGradient(c, horizon, c.h, Colour::hex(0x8fd17a), Colour::hex(0x6cbf5d));
    double roadTop = c.h * t.roadTop;
    double roadHeight = c.h * (t.roadBottom - t.roadTop);
    cairo_rectangle(c.cr, 0, roadTop, c.w, roadHeight);
    Colour::hex(0x8b93a3).use(c.cr);
    cairo_fill(c.cr);
    cairo_rectangle(c.cr, 0, roadTop - 6, c.w, 6);
    cairo_rectangle(c.cr, 0, roadTop + roadHeight, c.w, 6);
    Colour::hex(0xd8d2c4).use(c.cr);
    cairo_fill(c.cr);
    Colour::hex(0xffffff).use(c.cr);
    for (double x = c.rng.range(0, 60); x < c.w; x += 90) {
        cairo_rectangle(c.cr, x, roadTop + roadHeight / 2 - 3, 46, 6);
    }
    cairo_fill(c.cr);
    softDots(c, horizon + 10, roadTop - 10, Colour::hex(0x7fc46b), 70, 2, 5);
}

void garden(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    skyWithGlow(c, horizon + 30, Colour::hex(0x8fd3f5), Colour::hex(0xe8f8ff));
    // A trimmed hedge along the back of the garden.
    Colour hedge = Colour::hex(0x3f9e5a);
    hedge.use(c.cr);
    for (double x = -20; x < c.w + 40; x += 56) {
        cairo_arc(c.cr, x, horizon - 8, 40 + c.rng.range(-6, 6), 0, 2 * M_PI);
        cairo_fill(c.cr);
    }
    cairo_rectangle(c.cr, 0, horizon - 10, c.w, 30);
    cairo_fill(c.cr);
    verticalGradient(c, horizon + 10, c.h, Colour::hex(0x9adb7f), Colour::hex(0x74c660));
    // Mown stripes.
    Colour stripe = Colour::hex(0xffffff, 0.08);
    stripe.use(c.cr);
    for (int i = 0; i < 8; i += 2) {
        double x0 = i * c.w / 8;
        cairo_move_to(c.cr, x0 + 60, horizon + 10);
        cairo_line_to(c.cr, x0 + c.w / 8 + 60, horizon + 10);
        cairo_line_to(c.cr, x0 + c.w / 8 - 40, c.h);
        cairo_line_to(c.cr, x0 - 40, c.h);
        cairo_close_path(c.cr);
        cairo_fill(c.cr);
    }
    // Stepping stones.
    Colour stone = Colour::hex(0xd9d2c5);
    double x = c.rng.range(0.3, 0.7) * c.w;
    for (double y = horizon + 40; y < c.h; y += 70) {
        cairo_save(c.cr);
        cairo_translate(c.cr, x, y);
        cairo_scale(c.cr, 34 + (y - horizon) * 0.06, 12 + (y - horizon) * 0.02);
        cairo_arc(c.cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(c.cr);
        stone.use(c.cr);
        cairo_fill(c.cr);
        x += c.rng.range(-40, 40);
    }
}

void beach(Canvas& c, const Stage& t) {
    double seaTop = t.seaTop * c.h;
    double sand = t.horizon * c.h;
    skyWithGlow(c, seaTop, Colour::hex(0x6ec6f0), Colour::hex(0xd8f3ff));
    verticalGradient(c, seaTop, sand + 20, Colour::hex(0x2fa6d9), Colour::hex(0x5fd0e6));
    waveCrests(c, 14, seaTop + 12, sand - 10, 0.55);
    // Wet sand edge, then dry sand.
    cairo_move_to(c.cr, 0, sand);
    for (double x = 0; x <= c.w; x += 80) cairo_curve_to(c.cr, x + 20, sand - 12, x + 60, sand + 12, x + 80, sand);
    cairo_line_to(c.cr, c.w, c.h);
    cairo_line_to(c.cr, 0, c.h);
    cairo_close_path(c.cr);
    Colour::hex(0xf6dc9b).use(c.cr);
    cairo_fill_preserve(c.cr);
    Colour::hex(0xffffff, 0.8).use(c.cr);
    cairo_set_line_width(c.cr, 4);
    cairo_stroke(c.cr);
    softDots(c, sand + 10, c.h, Colour::hex(0xe3c47f), 120, 1.5, 3);
}

void underSea(Canvas& c, const Stage& t) {
    double floor = t.horizon * c.h;
    const uint32_t shallow[] = {0x46c4e0, 0x6fdbe0, 0x2f9fd0, 0x4cc8b4};
    const uint32_t deep[] = {0x1d5fa6, 0x2a7fb8, 0x173f86, 0x1f6a8c};
    verticalGradient(c, 0, c.h, Colour::hex(shallow[c.layout & 3]), Colour::hex(deep[c.layout & 3]));
    // Light rays from the surface.
    for (int i = 0; i < 5; ++i) {
        double x = c.rng.range(0, c.w);
        cairo_move_to(c.cr, x, 0);
        cairo_line_to(c.cr, x + 60, 0);
        cairo_line_to(c.cr, x + 200, floor);
        cairo_line_to(c.cr, x + 80, floor);
        cairo_close_path(c.cr);
        Colour::hex(0xffffff, 0.07).use(c.cr);
        cairo_fill(c.cr);
    }
    softDots(c, 20, floor - 20, Colour::hex(0xffffff, 0.18), 40, 2, 5);
    hills(c, floor + 10, 30, c.h, Colour::hex(0xe9d29a), true);
    softDots(c, floor + 20, c.h, Colour::hex(0xd6b97a), 80, 1.5, 3.5);
}

void space(Canvas& c, const Stage&) {
    const uint32_t tops[] = {0x1b1f4a, 0x121a3a, 0x2a1a4a, 0x14283f};
    const uint32_t lows[] = {0x3a2a6e, 0x2a3f7a, 0x5a2a5e, 0x1f4a5e};
    verticalGradient(c, 0, c.h, Colour::hex(tops[c.layout & 3]), Colour::hex(lows[c.layout & 3]));
    for (int i = 0; i < 3; ++i) {
        double x = c.rng.range(0, c.w);
        double y = c.rng.range(0, c.h);
        double r = c.rng.range(150, 260);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        Colour hue = i == 0 ? Colour::hex(0xc86bd9) : (i == 1 ? Colour::hex(0x5b8ee6) : Colour::hex(0xe66b9a));
        cairo_pattern_add_color_stop_rgba(g, 0, hue.r, hue.g, hue.b, 0.28);
        cairo_pattern_add_color_stop_rgba(g, 1, hue.r, hue.g, hue.b, 0);
        cairo_set_source(c.cr, g);
        cairo_arc(c.cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(c.cr);
        cairo_pattern_destroy(g);
    }
    softDots(c, 0, c.h, Colour::hex(0xffffff, 0.85), 160, 0.8, 2.0);
    softDots(c, 0, c.h, Colour::hex(0xfff3b0, 0.9), 30, 1.5, 2.6);
}

void woodPlank(Canvas& c, double y, double thickness) {
    cairo_rectangle(c.cr, 0, y, c.w, thickness);
    Colour::hex(0xc98b55).use(c.cr);
    cairo_fill_preserve(c.cr);
    ink.withAlpha(0.6).use(c.cr);
    cairo_set_line_width(c.cr, 2.5);
    cairo_stroke(c.cr);
    cairo_rectangle(c.cr, 0, y + thickness, c.w, 8);
    ink.withAlpha(0.12).use(c.cr);
    cairo_fill(c.cr);
}

void kitchen(Canvas& c, const Stage& t) {
    double counter = t.horizon * c.h;
    Colour wall = wallFor(c, 0xfdf0d5, 0xe4f4ec, 0xfbe3d9, 0xe6ecfa);
    wall.use(c.cr);
    cairo_paint(c.cr);
    // Tiles behind the counter.
    ink.withAlpha(0.07).use(c.cr);
    cairo_set_line_width(c.cr, 2);
    for (double x = 0; x < c.w; x += 52) {
        cairo_move_to(c.cr, x, counter - 160);
        cairo_line_to(c.cr, x, counter);
    }
    for (double y = counter - 160; y < counter; y += 52) {
        cairo_move_to(c.cr, 0, y);
        cairo_line_to(c.cr, c.w, y);
    }
    cairo_stroke(c.cr);
    for (double shelf : t.shelves) woodPlank(c, shelf * c.h, 14);
    // Counter top and cupboards.
    verticalGradient(c, counter, c.h, Colour::hex(0xe0a86f), Colour::hex(0xc98b55));
    cairo_rectangle(c.cr, 0, counter, c.w, 10);
    Colour::hex(0xf3d2a6).use(c.cr);
    cairo_fill(c.cr);
}

void forest(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    skyWithGlow(c, horizon + 30, Colour::hex(0x9ad7e8), Colour::hex(0xeaf7e6));
    for (int layer = 0; layer < 2; ++layer) {
        Colour tone = layer == 0 ? Colour::hex(0xa9d8b0) : Colour::hex(0x7fc08d);
        tone.use(c.cr);
        double base = horizon + 10 + layer * 12;
        for (double x = c.rng.range(-40, 0); x < c.w + 40; x += c.rng.range(34, 60)) {
            double height = c.rng.range(90, 170) - layer * 20;
            cairo_move_to(c.cr, x - 28, base);
            cairo_line_to(c.cr, x, base - height);
            cairo_line_to(c.cr, x + 28, base);
            cairo_close_path(c.cr);
            cairo_fill(c.cr);
        }
    }
    verticalGradient(c, horizon + 18, c.h, Colour::hex(0x83c466), Colour::hex(0x5fa852));
    // A dirt path winding towards the viewer.
    cairo_move_to(c.cr, c.w * 0.46, horizon + 18);
    cairo_curve_to(c.cr, c.w * 0.3, c.h * 0.7, c.w * 0.7, c.h * 0.8, c.w * 0.45, c.h);
    cairo_line_to(c.cr, c.w * 0.7, c.h);
    cairo_curve_to(c.cr, c.w * 0.85, c.h * 0.8, c.w * 0.4, c.h * 0.7, c.w * 0.52, horizon + 18);
    cairo_close_path(c.cr);
    Colour::hex(0xd8b27a).use(c.cr);
    cairo_fill(c.cr);
    softDots(c, horizon + 30, c.h, Colour::hex(0x4f9a46), 60, 2, 4);
}

void winter(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    skyWithGlow(c, horizon + 40, Colour::hex(0x9cc9ee), Colour::hex(0xeaf4ff));
    hills(c, horizon, 80, horizon + 40, Colour::hex(0xdbe9f7), false);
    verticalGradient(c, horizon, c.h, Colour::hex(0xf4f9ff), Colour::hex(0xdde9f5));
    hills(c, horizon + 120, 40, c.h, Colour::hex(0xffffff, 0.6), false);
    softDots(c, 0, c.h, Colour::hex(0xffffff, 0.85), 90, 1.5, 3.5);
}

void farm(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    skyWithGlow(c, horizon + 40, Colour::hex(0x80cdf2), Colour::hex(0xe4f6ff));
    hills(c, horizon, 60, horizon + 60, Colour::hex(0xbfe08c), false);
    // Patchwork fields in the distance.
    const uint32_t fields[] = {0xf2d16b, 0xa8d56f, 0xe6c15a, 0x8fcf6a};
    double x = 0;
    int i = 0;
    while (x < c.w) {
        double width = c.rng.range(140, 260);
        cairo_rectangle(c.cr, x, horizon, width, 40);
        Colour::hex(fields[i++ % 4]).use(c.cr);
        cairo_fill(c.cr);
        x += width;
    }
    verticalGradient(c, horizon + 40, c.h, Colour::hex(0x95d477), Colour::hex(0x6dbb58));
    softDots(c, horizon + 50, c.h, Colour::hex(0x7cc064), 70, 2, 4);
}

void cityNight(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    const uint32_t tops[] = {0x1c2456, 0x141c48, 0x2a2060, 0x182a50};
    const uint32_t lows[] = {0x5a4a8e, 0x3a4a8e, 0x9a5a7e, 0x4a6a8e};
    verticalGradient(c, 0, horizon + 20, Colour::hex(tops[c.layout & 3]), Colour::hex(lows[c.layout & 3]));
    softDots(c, 0, horizon - 120, Colour::hex(0xffffff, 0.7), 60, 0.8, 1.8);
    // Far skyline.
    double x = -10;
    while (x < c.w) {
        double width = c.rng.range(50, 110);
        double height = c.rng.range(80, 190);
        cairo_rectangle(c.cr, x, horizon - height, width, height + 20);
        Colour::hex(0x2f336a).use(c.cr);
        cairo_fill(c.cr);
        Colour::hex(0xf9d648, 0.35).use(c.cr);
        for (double wy = horizon - height + 12; wy < horizon - 10; wy += 22) {
            for (double wx = x + 8; wx < x + width - 12; wx += 18) {
                if (c.rng.chance(0.3)) cairo_rectangle(c.cr, wx, wy, 8, 10);
            }
        }
        cairo_fill(c.cr);
        x += width + c.rng.range(0, 12);
    }
    verticalGradient(c, horizon, c.h, Colour::hex(0x4a4f6e), Colour::hex(0x33374f));
    cairo_rectangle(c.cr, 0, horizon, c.w, 14);
    Colour::hex(0x8a8fa8).use(c.cr);
    cairo_fill(c.cr);
    Colour::hex(0xf9d648, 0.7).use(c.cr);
    double lane = horizon + (c.h - horizon) * 0.62;
    for (double lx = c.rng.range(0, 50); lx < c.w; lx += 100) cairo_rectangle(c.cr, lx, lane, 50, 6);
    cairo_fill(c.cr);
}

void desert(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    skyWithGlow(c, horizon + 40, Colour::hex(0xf7b267), Colour::hex(0xfff0c2));
    hills(c, horizon, 50, horizon + 60, Colour::hex(0xf2c786), false);
    verticalGradient(c, horizon + 10, c.h, Colour::hex(0xf6d59a), Colour::hex(0xeebd72));
    hills(c, horizon + 130, 50, c.h, Colour::hex(0xf0c27e, 0.7), false);
    softDots(c, horizon + 20, c.h, Colour::hex(0xd9a45f), 90, 1.5, 3);
}

void toyRoom(Canvas& c, const Stage& t) {
    double floor = t.horizon * c.h;
    Colour wall = wallFor(c, 0xd7ecff, 0xffe3ec, 0xe9f7dc, 0xfff2cc);
    wall.use(c.cr);
    cairo_paint(c.cr);
    wall.darker(0.05).use(c.cr);
    for (double x = 0; x < c.w; x += 60) cairo_rectangle(c.cr, x, 0, 30, floor);
    cairo_fill(c.cr);
    for (double shelf : t.shelves) woodPlank(c, shelf * c.h, 14);
    cairo_rectangle(c.cr, 0, floor - 16, c.w, 16);
    Colour::hex(0xffffff).use(c.cr);
    cairo_fill(c.cr);
    verticalGradient(c, floor, c.h, Colour::hex(0xd9a06b), Colour::hex(0xc48752));
    ink.withAlpha(0.12).use(c.cr);
    cairo_set_line_width(c.cr, 2);
    for (double y = floor + 30; y < c.h; y += 40) {
        cairo_move_to(c.cr, 0, y);
        cairo_line_to(c.cr, c.w, y);
    }
    cairo_stroke(c.cr);
    // A round rug.
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w * c.rng.range(0.35, 0.65), floor + (c.h - floor) * 0.6);
    cairo_scale(c.cr, 300, 70);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c.cr);
    Colour::hex(0x8fd3c8).use(c.cr);
    cairo_fill(c.cr);
}

void party(Canvas& c, const Stage& t) {
    double table = t.horizon * c.h;
    wallFor(c, 0xfff1c9, 0xe3f2ff, 0xffe6f0, 0xeaf8e4).use(c.cr);
    cairo_paint(c.cr);
    softDots(c, 0, table, Colour::hex(0xf48fb1, 0.18), 70, 3, 7);
    // Bunting across the top.
    const uint32_t flags[] = {0xe8505b, 0xf9d648, 0x5bc0eb, 0x9bd35a, 0x8e6ccf};
    cairo_set_line_width(c.cr, 2);
    ink.withAlpha(0.6).use(c.cr);
    cairo_move_to(c.cr, 0, 18);
    cairo_curve_to(c.cr, c.w * 0.3, 50, c.w * 0.7, 50, c.w, 18);
    cairo_stroke(c.cr);
    for (int i = 0; i < 16; ++i) {
        double x = 20 + i * (c.w - 40) / 15.0;
        double s = x / c.w;
        double y = 18 + 32 * 4 * s * (1 - s) * 0.75;
        cairo_move_to(c.cr, x - 16, y);
        cairo_line_to(c.cr, x + 16, y);
        cairo_line_to(c.cr, x, y + 30);
        cairo_close_path(c.cr);
        Colour::hex(flags[i % 5]).use(c.cr);
        cairo_fill_preserve(c.cr);
        ink.withAlpha(0.5).use(c.cr);
        cairo_stroke(c.cr);
    }
    // Table cloth.
    verticalGradient(c, table, c.h, Colour::hex(0xfafafa), Colour::hex(0xe9e4f5));
    Colour::hex(0x8e6ccf, 0.25).use(c.cr);
    for (double x = 0; x < c.w; x += 70) cairo_rectangle(c.cr, x, table, 35, c.h - table);
    cairo_fill(c.cr);
    cairo_rectangle(c.cr, 0, table, c.w, 8);
    Colour::hex(0xf48fb1).use(c.cr);
    cairo_fill(c.cr);
}

void harbour(Canvas& c, const Stage& t) {
    double seaTop = t.seaTop * c.h;
    double quay = t.horizon * c.h;
    skyWithGlow(c, seaTop, Colour::hex(0x74c4ee), Colour::hex(0xdcf2ff));
    verticalGradient(c, seaTop, quay + 10, Colour::hex(0x2a8fc9), Colour::hex(0x4cb8dc));
    waveCrests(c, 12, seaTop + 12, quay - 12, 0.5);
    // The stone quay, its edge, and its paving.
    verticalGradient(c, quay, c.h, Colour::hex(0xd8cdb8), Colour::hex(0xc4b79e));
    cairo_rectangle(c.cr, 0, quay, c.w, 12);
    Colour::hex(0x9c907c).use(c.cr);
    cairo_fill(c.cr);
    ink.withAlpha(0.1).use(c.cr);
    cairo_set_line_width(c.cr, 2);
    for (double y = quay + 40; y < c.h; y += 46) {
        cairo_move_to(c.cr, 0, y);
        cairo_line_to(c.cr, c.w, y);
    }
    cairo_stroke(c.cr);
}

void campsite(Canvas& c, const Stage& t) {
    double lakeTop = t.seaTop * c.h;
    double shore = t.horizon * c.h;
    skyWithGlow(c, lakeTop + 20, Colour::hex(0x8fcde8), Colour::hex(0xeaf6e8));
    // Far pines along the lake's far shore.
    Colour::hex(0x8cc49a).use(c.cr);
    for (double x = c.rng.range(-40, 0); x < c.w + 40; x += c.rng.range(30, 50)) {
        double height = c.rng.range(60, 120);
        cairo_move_to(c.cr, x - 22, lakeTop + 4);
        cairo_line_to(c.cr, x, lakeTop + 4 - height);
        cairo_line_to(c.cr, x + 22, lakeTop + 4);
        cairo_close_path(c.cr);
        cairo_fill(c.cr);
    }
    verticalGradient(c, lakeTop, shore + 10, Colour::hex(0x5fb6d6), Colour::hex(0x7fcbe0));
    hills(c, shore + 10, 14, c.h, Colour::hex(0x86c46a), false);
    verticalGradient(c, shore + 24, c.h, Colour::hex(0x86c46a), Colour::hex(0x62ad55));
    softDots(c, shore + 30, c.h, Colour::hex(0x4f9a46), 60, 2, 4);
}

void park(Canvas& c, const Stage& t) {
    double horizon = t.horizon * c.h;
    skyWithGlow(c, horizon + 40, Colour::hex(0x86cff4), Colour::hex(0xe0f5ff));
    hills(c, horizon - 6, 50, horizon + 40, Colour::hex(0xb2e0a0), false);
    verticalGradient(c, horizon, c.h, Colour::hex(0x98d67e), Colour::hex(0x72c25e));
    // A gravel path across the lawn.
    cairo_move_to(c.cr, 0, c.h * 0.78);
    cairo_curve_to(c.cr, c.w * 0.3, c.h * 0.66, c.w * 0.6, c.h * 0.95, c.w, c.h * 0.8);
    cairo_line_to(c.cr, c.w, c.h * 0.87);
    cairo_curve_to(c.cr, c.w * 0.6, c.h * 1.02, c.w * 0.3, c.h * 0.73, 0, c.h * 0.85);
    cairo_close_path(c.cr);
    Colour::hex(0xe6d8b8).use(c.cr);
    cairo_fill(c.cr);
    softDots(c, horizon + 10, c.h, Colour::hex(0x7fc46b), 60, 2, 5);
}

}  // namespace

void BackgroundPainter::draw(cairo_t* cr, ThemeId theme, int stage, uint64_t seed, int width, int height) {
    Rng rng(seed);
    const Stage& setting = ThemeCatalogue::stage(theme, stage);
    Canvas c{cr, double(width), double(height), rng, setting.look};
    cairo_save(cr);
    cairo_new_path(cr);
    switch (theme) {
        case ThemeId::Town:
            town(c, setting);
            break;
        case ThemeId::Garden:
            garden(c, setting);
            break;
        case ThemeId::Beach:
            beach(c, setting);
            break;
        case ThemeId::UnderSea:
            underSea(c, setting);
            break;
        case ThemeId::Space:
            space(c, setting);
            break;
        case ThemeId::Kitchen:
            kitchen(c, setting);
            break;
        case ThemeId::Forest:
            forest(c, setting);
            break;
        case ThemeId::Winter:
            winter(c, setting);
            break;
        case ThemeId::Farm:
            farm(c, setting);
            break;
        case ThemeId::CityNight:
            cityNight(c, setting);
            break;
        case ThemeId::Desert:
            desert(c, setting);
            break;
        case ThemeId::ToyRoom:
            toyRoom(c, setting);
            break;
        case ThemeId::Party:
            party(c, setting);
            break;
        case ThemeId::Harbour:
            harbour(c, setting);
            break;
        case ThemeId::Campsite:
            campsite(c, setting);
            break;
        case ThemeId::Park:
            park(c, setting);
            break;
        case ThemeId::Count:
            break;
    }
    cairo_restore(cr);
}

}  // namespace dw
