/*
 * Builds interface pictures as vector drawings in cairo, so a sprite is code plus a pixel size
 * rather than a stored image. The catalogue pairs names and sizes with drawing functions, and
 * nothing is painted until render runs one of them on a fresh transparent surface; overview then
 * lays finished surfaces out on a labelled sheet. Drawing functions share no data of their own
 * beyond the cairo context, whose current path, colour, line width, caps, dashes and fill rule
 * carry over from step to step. That makes the order of calls matter: shadows go down first, then
 * fills, then outlines and highlights. Icon shapes are painted on a separate layer by glyph, which
 * adds their drop before laying them on the sprite.
 */
#include "tools/assetgen/SpriteFactory.hpp"

#include "tools/assetgen/UiPainter.hpp"
#include "tools/common/Rng.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {

using U = UiPainter;

// ---- shared pieces -------------------------------------------------------------------

void panelBody(cairo_t* cr, int w, int h, double radius, double margin) {
    // The extra 8 taken off the height leaves room under the panel for the shadow's downward
    // offset of 8. For a 940x1180 sprite with margin 20 the body runs from y = 20 to 1152, so 28
    // units stay free at the bottom.
    auto shape = [&](cairo_t* c) { U::roundedRect(c, margin, margin, w - 2 * margin, h - 2 * margin - 8, radius); };
    U::softShadow(cr, w, h, shape, 0, 8, margin * 0.9, U::navy.withAlpha(0.35));
    shape(cr);
    U::verticalFill(cr, margin, h - margin, U::cream.lighter(0.4), U::cream);
    U::strokeWith(cr, U::navy, 6);
    // Starting a new path here keeps the outer outline out of the inset line that follows;
    // otherwise both rectangles could be stroked in orange.
    cairo_new_path(cr);
    // The inset line keeps 14 units from the body on all four sides. Its height loses 36 rather
    // than 28 because the body is already 8 shorter: 1180 - 40 - 36 = 1104, so it runs from y = 34
    // to 1138, 14 above the body's bottom edge at 1152.
    U::roundedRect(cr, margin + 14, margin + 14, w - 2 * margin - 28, h - 2 * margin - 36, radius - 10);
    U::strokeWith(cr, U::orange.withAlpha(0.35), 3);
    cairo_new_path(cr);
}

// Gets its raised look from two equal pills: a darker base 10 units lower, then the coloured face
// over it, so a strip of the base shows along the bottom. The face is outlined last so that its
// edge lies over the gloss.
void pillButton(cairo_t* cr, int w, int h, const Colour& colour) {
    double m = 8;
    // Half the height of a pill, which makes the ends full semicircles. At 440x150 this is (150 -
    // 16 - 10) / 2 = 62; the face spans y = 8 to 132 and the base 18 to 142.
    double r = (h - 2 * m - 10) / 2;
    auto base = [&](cairo_t* c) { U::roundedRect(c, m, m + 10, w - 2 * m, h - 2 * m - 10, r); };
    auto face = [&](cairo_t* c) { U::roundedRect(c, m, m, w - 2 * m, h - 2 * m - 10, r); };
    U::softShadow(cr, w, h, base, 0, 2, 8, U::navy.withAlpha(0.3));
    base(cr);
    colour.darker(0.3).use(cr);
    cairo_fill_preserve(cr);
    U::strokeWith(cr, U::navy, 4);
    cairo_new_path(cr);
    face(cr);
    U::verticalFill(cr, m, h - m - 10, colour.lighter(0.2), colour.darker(0.05));
    // The gloss starts half a radius in from the left and is one radius narrower than the face, so
    // it clears both rounded ends equally: x = 39 to 401 on a 440-wide button.
    U::gloss(cr, m + r * 0.5, m + 6, w - 2 * m - r, (h - 2 * m - 10) * 0.42, r * 0.6, 0.55);
    face(cr);
    U::strokeWith(cr, U::navy, 4);
    cairo_new_path(cr);
}

// Same two-layer idea as pillButton, with circles. The vertical centre is taken from the width, so
// the sprite has to be square. At 150 the radius is 65, the base is centred at y = 80 and the face
// at 72, which leaves a lip of 8.
void roundButton(cairo_t* cr, int w, int h, const Colour& colour) {
    double cx = w / 2.0;
    double r = w / 2.0 - 10;
    auto base = [&](cairo_t* c) { cairo_arc(c, cx, cx + 5, r, 0, 2 * M_PI); };
    U::softShadow(cr, w, h, base, 0, 3, 8, U::navy.withAlpha(0.3));
    base(cr);
    colour.darker(0.3).use(cr);
    cairo_fill_preserve(cr);
    U::strokeWith(cr, U::navy, 4);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx - 3, r, 0, 2 * M_PI);
    U::verticalFill(cr, cx - r, cx + r, colour.lighter(0.22), colour.darker(0.05));
    cairo_new_path(cr);
    // The outer save is for the clip that keeps the highlight inside the face, the inner one for
    // the scaling that turns a unit circle into an ellipse. A cairo path survives restore, so the
    // ellipse is still there to be filled afterwards.
    cairo_save(cr);
    cairo_arc(cr, cx, cx - 3, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cx - r * 0.45);
    cairo_scale(cr, r * 0.7, r * 0.42);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline waits until the clip is gone. Stroked inside it, the outer half of the 4-unit
    // line would be cut away.
    cairo_arc(cr, cx, cx - 3, r, 0, 2 * M_PI);
    U::strokeWith(cr, U::navy, 4);
    cairo_new_path(cr);
}

// White glyphs get a faint navy drop so they read on any button colour.
void glyph(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& draw) {
    // Drawing on a separate transparent layer gives the finished glyph one combined alpha, so the
    // drop follows the whole shape however many strokes and fills it took. Colours, caps and fill
    // rules set by the glyph stay in the layer's own context and don't leak into the sprite's.
    cairo_surface_t* layer = cairo_surface_create_similar_image(cairo_get_target(cr), CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* g = cairo_create(layer);
    draw(g);
    cairo_destroy(g);
    cairo_save(cr);
    U::navy.withAlpha(0.28).use(cr);
    // Paints navy through the layer's alpha, 3 units down. The layer itself goes on top at (0, 0),
    // so what remains visible of the drop is its lower edge.
    cairo_mask_surface(cr, layer, 0, 3);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Releases the reference taken when the layer was created; without it each glyph drawn would
    // leak an image.
    cairo_surface_destroy(layer);
}

// Strokes and consumes the current path, so the next shape starts empty. The colour, width and
// round caps and joins stay set on the context, and later strokes inherit them unless they choose
// their own.
void whiteStroke(cairo_t* cr, double width) {
    U::white.use(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Fills and consumes the current path. Shapes gathered beforehand are filled together, and
// overlaps stay solid under cairo's default winding rule as long as the outlines run the same way
// round.
void whiteFill(cairo_t* cr) {
    U::white.use(cr);
    cairo_fill(cr);
}

// Glyph shapes in a 96-unit box; callers scale for other sizes.
void bulbGlyph(cairo_t* cr) {
    // Angles grow clockwise on screen because y points down. The arc runs from 144 to 396 degrees,
    // over the top, and leaves the bottom open for the neck that the next lines close.
    cairo_arc(cr, 48, 38, 24, 0.8 * M_PI, 2.2 * M_PI);
    cairo_line_to(cr, 60, 66);
    cairo_line_to(cr, 36, 66);
    cairo_close_path(cr);
    whiteFill(cr);
    U::roundedRect(cr, 35, 70, 26, 7, 3);
    U::roundedRect(cr, 38, 80, 20, 7, 3);
    whiteFill(cr);
    for (int i = 0; i < 5; ++i) {
        // Five rays at 180, 225, 270, 315 and 360 degrees cover the upper half. They share the
        // bulb's centre and start at radius 31, so a gap shows outside the bulb's 24.
        double a = M_PI + i * M_PI / 4;
        cairo_move_to(cr, 48 + 31 * std::cos(a), 38 + 31 * std::sin(a));
        cairo_line_to(cr, 48 + 40 * std::cos(a), 38 + 40 * std::sin(a));
    }
    whiteStroke(cr, 5);
}

// s is the side of the box, so the plus fits any square size without scaling the context. At 72
// the upright bar is 14.4 wide and runs from y = 10.08 to 61.92; both bars go into a single fill.
void plusGlyph(cairo_t* cr, double s) {
    U::roundedRect(cr, s * 0.4, s * 0.14, s * 0.2, s * 0.72, s * 0.08);
    U::roundedRect(cr, s * 0.14, s * 0.4, s * 0.72, s * 0.2, s * 0.08);
    whiteFill(cr);
}

// The shaft stops at x = 26, short of the head's tip at 22, so its round cap is hidden inside the
// head's join and doesn't blunt the point.
void arrowLeftGlyph(cairo_t* cr) {
    cairo_move_to(cr, 76, 48);
    cairo_line_to(cr, 26, 48);
    whiteStroke(cr, 13);
    cairo_move_to(cr, 46, 24);
    cairo_line_to(cr, 22, 48);
    cairo_line_to(cr, 46, 72);
    whiteStroke(cr, 13);
}

void homeGlyph(cairo_t* cr) {
    cairo_move_to(cr, 14, 48);
    cairo_line_to(cr, 48, 18);
    cairo_line_to(cr, 82, 48);
    whiteStroke(cr, 10);
    // The walls are one outline with the doorway left out as a notch 16 wide and 20 high, so the
    // button colour shows through it. The gable at y = 26 tucks under the roof stroke, whose peak
    // is at 18.
    cairo_move_to(cr, 24, 46);
    cairo_line_to(cr, 24, 80);
    cairo_line_to(cr, 40, 80);
    cairo_line_to(cr, 40, 60);
    cairo_line_to(cr, 56, 60);
    cairo_line_to(cr, 56, 80);
    cairo_line_to(cr, 72, 80);
    cairo_line_to(cr, 72, 46);
    cairo_line_to(cr, 48, 26);
    cairo_close_path(cr);
    whiteFill(cr);
}

void retryGlyph(cairo_t* cr) {
    // Sweeps 297 degrees, from -54 to 243, leaving a 63-degree gap across the top. The triangle
    // below sits over the arc's starting end near (63, 29) and points to the right.
    cairo_arc(cr, 48, 50, 26, -0.3 * M_PI, 1.35 * M_PI);
    whiteStroke(cr, 11);
    cairo_move_to(cr, 56, 12);
    cairo_line_to(cr, 80, 26);
    cairo_line_to(cr, 58, 40);
    cairo_close_path(cr);
    U::white.use(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking in the fill colour with round joins softens the corners and grows the shape by half
    // the line width, here 2 units. The path is preserved so that the fill can still use it; other
    // glyphs here repeat this pair of steps.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

// The mirror image of arrowLeftGlyph about x = 48: 76 becomes 20, 26 becomes 70 and 22 becomes 74.
// Change both together to keep them a matching pair.
void nextGlyph(cairo_t* cr) {
    cairo_move_to(cr, 20, 48);
    cairo_line_to(cr, 70, 48);
    whiteStroke(cr, 13);
    cairo_move_to(cr, 50, 24);
    cairo_line_to(cr, 74, 48);
    cairo_line_to(cr, 50, 72);
    whiteStroke(cr, 13);
}

void listGlyph(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        // Rows fall at y = 26, 48 and 70, centred on the middle of the 96-unit box.
        double y = 26 + i * 22;
        cairo_arc(cr, 22, y, 6, 0, 2 * M_PI);
        whiteFill(cr);
        cairo_move_to(cr, 38, y);
        cairo_line_to(cr, 78, y);
        whiteStroke(cr, 10);
    }
}

// s is the box side, as in plusGlyph. The triangle spans 0.34 to 0.78 of the box, which looks off
// to the right, but its centre of mass is at about 0.49, so it appears balanced on a round button.
void playGlyph(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.34, s * 0.2);
    cairo_line_to(cr, s * 0.78, s * 0.5);
    cairo_line_to(cr, s * 0.34, s * 0.8);
    cairo_close_path(cr);
    U::white.use(cr);
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

// The rim is sixteen arcs of 22.5 degrees that alternate between radius 38 and 30. cairo_arc draws
// a line from the current point to the start of its arc, and those short radial lines become the
// sides of the teeth.
void gearGlyph(cairo_t* cr) {
    int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        double a0 = i * M_PI / teeth;
        double a1 = (i + 1) * M_PI / teeth;
        double r = i % 2 == 0 ? 38 : 30;
        if (i == 0) cairo_move_to(cr, 48 + r * std::cos(a0), 48 + r * std::sin(a0));
        cairo_arc(cr, 48, 48, r, a0, a1);
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo would draw a line from the rim to the hole's first point.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 48, 48, 13, 2 * M_PI, 0);
    cairo_close_path(cr);
    // Even-odd filling leaves the 13-unit centre open. The rule is not put back, which works
    // because the glyph is drawn on glyph's own short-lived context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    U::white.use(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill(cr);
}

// Adds centred text to the path and leaves the painting to the caller. Centring goes by the ink
// box, not the advance width: with a width of 40, an x_bearing of 4 and cx = 48 the origin lands
// at 24, so the ink covers 28 to 68.
void textGlyph(cairo_t* cr, const char* text, double size, double cx, double cy, const char* face) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text);
}

void helpGlyph(cairo_t* cr) {
    textGlyph(cr, "?", 84, 48, 48, "DejaVu Sans");
    U::white.use(cr);
    // Widens the question mark by 1.5 units on each side, since textGlyph has left its outline as
    // the current path.
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void starGlyph(cairo_t* cr) {
    U::star(cr, 48, 51, 42, 19);
    U::white.use(cr);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void shareGlyph(cairo_t* cr) {
    cairo_move_to(cr, 28, 48);
    cairo_line_to(cr, 68, 24);
    // Going back to the left node starts a separate line, so the two arms are not joined into a
    // closed triangle.
    cairo_move_to(cr, 28, 48);
    cairo_line_to(cr, 68, 72);
    whiteStroke(cr, 7);
    // Spelling out the first std::pair gives the braced list its element type; the other two
    // entries are converted to it. The discs are filled after the arms and cover their ends.
    for (auto [x, y] : {std::pair{28.0, 48.0}, {68.0, 24.0}, {68.0, 72.0}}) {
        cairo_arc(cr, x, y, 13, 0, 2 * M_PI);
        whiteFill(cr);
    }
}

void mailGlyph(cairo_t* cr) {
    U::roundedRect(cr, 12, 24, 72, 50, 8);
    whiteFill(cr);
    cairo_move_to(cr, 18, 30);
    cairo_line_to(cr, 48, 54);
    cairo_line_to(cr, 78, 30);
    // The flap is translucent navy over a body that is already opaque, so the layer's alpha stays
    // solid there and the drop made by glyph is not disturbed.
    U::navy.withAlpha(0.45).use(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The bracket is left open on the right, and the arrow runs from inside it out through the
// opening, ending at x = 82.
void exitGlyph(cairo_t* cr) {
    cairo_move_to(cr, 50, 16);
    cairo_line_to(cr, 20, 16);
    cairo_line_to(cr, 20, 80);
    cairo_line_to(cr, 50, 80);
    whiteStroke(cr, 9);
    cairo_move_to(cr, 40, 48);
    cairo_line_to(cr, 82, 48);
    whiteStroke(cr, 10);
    cairo_move_to(cr, 66, 32);
    cairo_line_to(cr, 82, 48);
    cairo_line_to(cr, 66, 64);
    whiteStroke(cr, 10);
}

void videoGlyph(cairo_t* cr) {
    U::roundedRect(cr, 10, 28, 54, 42, 9);
    whiteFill(cr);
    // The body ends at x = 64 and this shape starts at 66. The 4-unit stroke reaches 2 units
    // further left, which closes the gap between them.
    cairo_move_to(cr, 66, 44);
    cairo_line_to(cr, 86, 30);
    cairo_line_to(cr, 86, 68);
    cairo_line_to(cr, 66, 54);
    cairo_close_path(cr);
    U::white.use(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

// The star is laid over the white heart in red at 85 percent, so it comes out slightly lighter
// than solid red.
void rateGlyph(cairo_t* cr) {
    U::heart(cr, 48, 50, 78, 66);
    whiteFill(cr);
    U::star(cr, 48, 46, 16, 7);
    U::red.withAlpha(0.85).use(cr);
    cairo_fill(cr);
}

void shopGlyph(cairo_t* cr) {
    // From 180 to 360 degrees the arc passes over the top, so it forms the handle. Its ends rest
    // at y = 36, on the top edge of the bag.
    cairo_arc(cr, 48, 36, 15, M_PI, 2 * M_PI);
    whiteStroke(cr, 7);
    cairo_move_to(cr, 20, 36);
    cairo_line_to(cr, 76, 36);
    cairo_line_to(cr, 80, 82);
    cairo_line_to(cr, 16, 82);
    cairo_close_path(cr);
    U::white.use(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_arc(cr, 36, 48, 4, 0, 2 * M_PI);
    // cairo joins this circle to the previous one with a line along y = 48. The implied closing
    // line runs back over it, so it encloses nothing and the fill shows two separate dots.
    cairo_arc(cr, 60, 48, 4, 0, 2 * M_PI);
    U::navy.withAlpha(0.45).use(cr);
    cairo_fill(cr);
}

void closeGlyph(cairo_t* cr) {
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 72, 72);
    cairo_move_to(cr, 72, 24);
    cairo_line_to(cr, 24, 72);
    whiteStroke(cr, 14);
}

void padlock(cairo_t* cr, double cx, double cy, double s) {
    // s: overall height; shackle above a rounded gold body with a keyhole.
    double bw = s * 0.72;
    // Body and shackle are placed as fractions of s from the top. At s = 144 the body is 74.9
    // high, starting 60.5 below the top.
    double bh = s * 0.52;
    double top = cy - s / 2;
    cairo_arc(cr, cx, top + s * 0.36, s * 0.22, M_PI, 2 * M_PI);
    // The shackle's legs run down to 0.5 s while the body begins at 0.42 s. The body is painted
    // later and covers their ends, so this order has to stay.
    cairo_line_to(cr, cx + s * 0.22, top + s * 0.5);
    cairo_move_to(cr, cx - s * 0.22, top + s * 0.5);
    cairo_line_to(cr, cx - s * 0.22, top + s * 0.36);
    U::navy.use(cr);
    cairo_set_line_width(cr, s * 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The path is kept for a second, thinner stroke. Navy at 0.14 s under grey at 0.08 s leaves a
    // dark edge of 0.03 s on both sides.
    cairo_stroke_preserve(cr);
    Colour::hex(0xc7ced8).use(cr);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    U::roundedRect(cr, cx - bw / 2, top + s * 0.42, bw, bh, s * 0.1);
    U::verticalFill(cr, top + s * 0.42, top + s * 0.42 + bh, U::yellow, U::gold.darker(0.1));
    // The outline scales with the lock but doesn't drop below 3 units, a floor that takes effect
    // for s under 75. At 190 it is 7.6.
    U::strokeWith(cr, U::navy, std::max(3.0, s * 0.04));
    cairo_new_path(cr);
    // The round part of the keyhole reaches down to 0.68 s and the slot starts at 0.64 s, so they
    // overlap. Both outlines run clockwise, so the winding rule keeps the overlap filled.
    cairo_arc(cr, cx, top + s * 0.62, s * 0.06, 0, 2 * M_PI);
    cairo_move_to(cr, cx - s * 0.03, top + s * 0.64);
    cairo_line_to(cr, cx + s * 0.03, top + s * 0.64);
    cairo_line_to(cr, cx + s * 0.045, top + s * 0.78);
    cairo_line_to(cr, cx - s * 0.045, top + s * 0.78);
    cairo_close_path(cr);
    U::navy.use(cr);
    cairo_fill(cr);
    U::roundedRect(cr, cx - bw / 2 + s * 0.06, top + s * 0.46, bw * 0.25, bh * 0.2, s * 0.04);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
}

// Sizes are fractions of s around the centre (cx, cy), so the drawing fits any button. The waves
// are optional because the same phone serves both toggle states.
void phoneGlyph(cairo_t* cr, double cx, double cy, double s, bool waves) {
    U::roundedRect(cr, cx - s * 0.16, cy - s * 0.28, s * 0.32, s * 0.56, s * 0.06);
    whiteFill(cr);
    U::roundedRect(cr, cx - s * 0.11, cy - s * 0.21, s * 0.22, s * 0.36, s * 0.02);
    U::navy.withAlpha(0.35).use(cr);
    cairo_fill(cr);
    if (waves) {
        for (int side = -1; side <= 1; side += 2) {
            for (int k = 0; k < 2; ++k) {
                double r = s * (0.26 + k * 0.1);
                // The right-hand arcs span -45 to 45 degrees and the left-hand ones 135 to 225, at
                // radii 0.26 s and 0.36 s.
                double a0 = side > 0 ? -0.25 * M_PI : 0.75 * M_PI;
                // Starts each arc on its own; otherwise lines would connect the four waves across
                // the phone.
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, r, a0, a0 + 0.5 * M_PI);
            }
        }
        whiteStroke(cr, s * 0.05);
    }
}

// Works like phoneGlyph, with fractions of s and optional waves. These fan out on the right only,
// 54 degrees either side of level, at radii 0.14 s and 0.25 s from a point just past the cone's
// mouth.
void speakerGlyph(cairo_t* cr, double cx, double cy, double s, bool waves) {
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1);
    cairo_line_to(cr, cx - s * 0.16, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.26);
    cairo_line_to(cr, cx + s * 0.02, cy + s * 0.26);
    cairo_line_to(cr, cx - s * 0.16, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.1);
    cairo_close_path(cr);
    U::white.use(cr);
    cairo_set_line_width(cr, s * 0.04);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    if (waves) {
        for (int k = 0; k < 2; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * 0.04, cy, s * (0.14 + k * 0.11), -0.3 * M_PI, 0.3 * M_PI);
        }
        whiteStroke(cr, s * 0.05);
    }
}

// The note heads are unit circles squashed to 0.12 s by 0.09 s. The scaling is undone before the
// stems are stroked, because a stroke made under it would have uneven thickness.
void noteGlyph(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.14, cy + s * 0.2);
    cairo_scale(cr, s * 0.12, s * 0.09);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.18, cy + s * 0.12);
    cairo_scale(cr, s * 0.12, s * 0.09);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    whiteFill(cr);
    // One line forms the left stem, the upper beam and the right stem. The stems stand 0.02 s
    // inside the right edge of their heads, so the joints leave no gap. The second beam below runs
    // parallel, 0.12 s lower.
    cairo_move_to(cr, cx - s * 0.04, cy + s * 0.2);
    cairo_line_to(cr, cx - s * 0.04, cy - s * 0.26);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.12);
    whiteStroke(cr, s * 0.06);
    cairo_move_to(cr, cx - s * 0.04, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.22);
    whiteStroke(cr, s * 0.06);
}

// Shared face for the on and off buttons. The callback receives the layer's context, the centre
// and the symbol size, 117 on a 150-wide button. When off, the face turns grey, colour has no
// effect, and a slash crosses the symbol.
void toggleFace(cairo_t* cr, int w, int h, bool on, const Colour& colour,
                const std::function<void(cairo_t*, double, double, double)>& draw) {
    roundButton(cr, w, h, on ? colour : U::grey);
    double cx = w / 2.0;
    // Raised by 3 to match the centre of the face that roundButton draws; on a square button both
    // are half the width minus 3.
    double cy = h / 2.0 - 3;
    glyph(cr, w, h, [&](cairo_t* g) {
        draw(g, cx, cy, w * 0.78);
        if (!on) {
            cairo_move_to(g, cx - w * 0.26, cy - w * 0.26);
            cairo_line_to(g, cx + w * 0.26, cy + w * 0.26);
            U::red.use(g);
            cairo_set_line_width(g, w * 0.09);
            cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
            // The wide red line is kept as a path and stroked again in white, giving a white slash
            // with red edges: 13.5 over 7.5 at width 150, so 3 units of red on each side. It
            // belongs to the layer, so it gets the drop too.
            cairo_stroke_preserve(g);
            U::white.use(g);
            cairo_set_line_width(g, w * 0.05);
            cairo_stroke(g);
        }
    });
}

// The wordmark: outlined, gradient-filled bold text with a soft drop shadow.
void wordmark(cairo_t* cr, const char* text, const char* face, double cx, double cy, double maxWidth, double size,
              int canvasW, int canvasH) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Shrinks text that is too wide but doesn't enlarge text that is narrow. A measured width of
    // 1200 against a limit of 810 takes size 150 down to 101.25. Measuring again matters because
    // the position and the gradient below both use the extents.
    if (e.width > maxWidth) {
        size *= maxWidth / e.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text, &e);
    }
    double x = cx - e.width / 2 - e.x_bearing;
    double y = cy - e.height / 2 - e.y_bearing;
    // Sets the font on whichever context it is handed, so the same lettering can be traced on a
    // context that has not been prepared.
    auto path = [&](cairo_t* c) {
        cairo_select_font_face(c, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(c, size);
        cairo_move_to(c, x, y);
        cairo_text_path(c, text);
    };
    // Width of the outline outside the letters. The strokes use twice this because half of a
    // stroke falls inside the shape, where the gradient fill then covers it: at size 150, a
    // 36-unit line shows 18.
    double stroke = size * 0.12;
    U::softShadow(
        cr, canvasW, canvasH,
        [&](cairo_t* c) {
            // The shadow's shape is stroked as well as left as a path, so the shadow is as wide as
            // the outlined letters and not just the bare text.
            path(c);
            cairo_set_line_width(c, stroke * 2);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(c);
        },
        0, size * 0.07, size * 0.1, U::navy.withAlpha(0.45));
    path(cr);
    U::strokeWith(cr, U::navy, stroke * 2);
    // The gradient runs over the measured ink, from its top at y + y_bearing to its bottom, so the
    // full colour range is used at any text size.
    U::verticalFill(cr, y + e.y_bearing, y + e.y_bearing + e.height, U::yellow.lighter(0.3), U::orange);
    cairo_new_path(cr);
    cairo_new_path(cr);
}

// A four-pointed star. Each side is a curve with both control points at the same spot, 0.12 r from
// the centre, which pulls the sides sharply inwards. The outline is at least 2 units, so a radius
// of 14 gets 2 rather than 1.68.
void sparkle(cairo_t* cr, double x, double y, double r, const Colour& c) {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
    cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
    cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
    cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
    cairo_close_path(cr);
    c.use(cr);
    cairo_fill_preserve(cr);
    U::strokeWith(cr, U::navy, std::max(2.0, r * 0.12));
    cairo_new_path(cr);
}

// handleEnd is used as both the x and the y of the handle's tip, in the same coordinates as the
// centre and not as a length. The handle lies at 45 degrees when cx equals cy, as in the calls
// here.
void magnifierShape(cairo_t* cr, double cx, double cy, double r, double handleEnd) {
    // Handle first so the rim sits over its root.
    cairo_move_to(cr, cx + r * 0.75, cy + r * 0.75);
    cairo_line_to(cr, handleEnd, handleEnd);
    U::navy.use(cr);
    cairo_set_line_width(cr, r * 0.38);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The brown core starts further out than the navy underneath, at 0.95 r instead of 0.75 r,
    // which leaves a dark collar next to the rim.
    cairo_move_to(cr, cx + r * 0.95, cy + r * 0.95);
    cairo_line_to(cr, handleEnd, handleEnd);
    Colour::hex(0xb5673d).use(cr);
    cairo_set_line_width(cr, r * 0.26);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The glass is tinted at only 14 percent, so whatever lies behind the lens remains visible.
    cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, 0.14);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    U::navy.use(cr);
    cairo_set_line_width(cr, r * 0.24);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    U::gold.use(cr);
    // Gold at 0.13 r over navy at 0.24 r. With r = 76 that is 9.9 over 18.2, leaving about 4 units
    // of navy on either side of the gold.
    cairo_set_line_width(cr, r * 0.13);
    cairo_stroke(cr);
    // The glint runs from 189 to 261 degrees, on the upper left inside the rim. Its round ends
    // come from the cap set for the handle.
    cairo_arc(cr, cx, cy, r * 0.72, 1.05 * M_PI, 1.45 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
}

// Scatters dots and small bars over the given area. The generator is seeded by the caller and its
// numbers are used in sequence, so adding, removing or reordering a draw in the loop changes the
// pieces that come after it.
void confetti(cairo_t* cr, int w, int h, uint64_t seed, int count, double alpha) {
    Rng rng(seed);
    const Colour colours[] = {U::red, U::orange, U::yellow, U::green, U::sky, U::blue, Colour::hex(0xf48fb1)};
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, w);
        double y = rng.range(0, h);
        // The range 0 to 6 goes with the seven colours listed above; a change to that list needs
        // the same change here.
        const Colour& c = colours[rng.between(0, 6)];
        c.withAlpha(alpha).use(cr);
        if (rng.chance(0.5)) {
            cairo_arc(cr, x, y, rng.range(5, 11), 0, 2 * M_PI);
            cairo_fill(cr);
        } else {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(0, M_PI));
            U::roundedRect(cr, -12, -4, 24, 8, 4);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

// ---- sprites -------------------------------------------------------------------------

void heartRed(cairo_t* cr, int w, int h) {
    // One outline serves both the shadow and the body, so they cannot drift apart. It sits 2 above
    // the middle and is 14 shorter than the sprite, which leaves space below for the shadow.
    auto shape = [&](cairo_t* c) { U::heart(c, w / 2.0, h / 2.0 - 2, w - 12, h - 14); };
    U::softShadow(cr, w, h, shape, 0, 3, 4, U::navy.withAlpha(0.3));
    shape(cr);
    U::verticalFill(cr, 4, h - 6, U::red.lighter(0.2), U::red.darker(0.12));
    U::strokeWith(cr, U::navy, 4);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.32, h * 0.3);
    cairo_rotate(cr, -0.6);
    // With the calls in this order, the circle is squashed to 9 by 5 first and then tilted about
    // 34 degrees anticlockwise. Scaling before rotating would skew it.
    cairo_scale(cr, 9, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
}

// Uses the same outline as heartRed, and the catalogue gives both the same 84x76 size, so one can
// replace the other without a shift. The paler shadow and translucent outline make this one
// recede.
void heartWhite(cairo_t* cr, int w, int h) {
    auto shape = [&](cairo_t* c) { U::heart(c, w / 2.0, h / 2.0 - 2, w - 12, h - 14); };
    U::softShadow(cr, w, h, shape, 0, 3, 4, U::navy.withAlpha(0.2));
    shape(cr);
    U::verticalFill(cr, 4, h - 6, Colour::hex(0xf7f8fb), Colour::hex(0xd5dae3));
    U::strokeWith(cr, U::navy.withAlpha(0.75), 4);
    cairo_new_path(cr);
}

// The height is ignored and the centre comes from the width, so the sprite has to be square.
void dotBlack(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    cairo_arc(cr, c, c, 13, 0, 2 * M_PI);
    U::navy.withAlpha(0.85).use(cr);
    cairo_fill_preserve(cr);
    U::strokeWith(cr, U::white.withAlpha(0.7), 3);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 6, 0, 2 * M_PI);
    U::navy.lighter(0.25).use(cr);
    cairo_fill(cr);
}

// Also square, at the same 40x40 as dotBlack. The glow fades to zero alpha exactly at radius c,
// the sprite's edge, so it ends without a visible rim.
void dotWhite(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 4, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.92, 0.5, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, c, c, c, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, c, c, 12, 0, 2 * M_PI);
    // The inner circle of the gradient is offset by 3 up and to the left, which puts the bright
    // spot there and makes the disc look domed.
    cairo_pattern_t* g = cairo_pattern_create_radial(c - 3, c - 3, 1, c, c, 12);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.86, 0.45);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be released while the
    // pattern is still set as the source.
    cairo_pattern_destroy(g);
    U::strokeWith(cr, U::gold.darker(0.15), 2.5);
    cairo_new_path(cr);
}

void circleRing(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    cairo_arc(cr, c, c, 52, 0, 2 * M_PI);
    U::navy.withAlpha(0.85).use(cr);
    // A 16-unit line at radius 52 reaches out to 60, the very edge of the 120-unit sprite; a
    // larger radius or width would be cut off. The lighter 10-unit band on top leaves 3 units of
    // navy on both sides.
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    // A light ring inside a dark outline: lightness, not hue, sets it apart from grass, sea
    // and sand, so it reads the same with any colour vision (a green ring on grass did not).
    cairo_arc(cr, c, c, 52, 0, 2 * M_PI);
    Colour::hex(0xfff4b8).use(cr);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The glint covers radii 52 to 55 on the upper left, inside the light band, which spans 47 to
    // 57.
    cairo_arc(cr, c, c, 53.5, 1.1 * M_PI, 1.5 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The outline of a difference the player missed: dashes, each white inside a dark edge, where
// the found ring is one solid band. The break-up of the line tells the two apart with any
// colour vision (a hue difference alone vanishes under some), and light-inside-dark shows on
// both light and dark pictures.
void missedRing(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    double r = c - 12;
    double dash[] = {26, 16};
    cairo_set_dash(cr, dash, 2, 0);
    // Flat ends are needed: round caps on a 16-unit line would add 8 to both ends of a dash and
    // close the 16-unit gaps completely.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    U::navy.use(cr);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    // The dashes' light cores, a little shorter than their edges so the edge closes each end.
    double core[] = {22, 20};
    // Both patterns repeat every 42 units, so they stay in step around the ring. The offset of -2
    // starts each core 2 units into its dash: the core covers 2 to 24 of a dash that runs 0 to 26,
    // leaving 2 dark units at either end.
    cairo_set_dash(cr, core, 2, -2);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    U::white.use(cr);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // Dashing stays on the context until switched off, so anything stroked later would otherwise
    // come out broken.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A faint dashed outline, 12 on and 8 off, with nothing filled, so whatever is behind the square
// shows through.
void squareFrame(cairo_t* cr, int w, int h) {
    U::roundedRect(cr, 4, 4, w - 8, h - 8, 14);
    double dash[] = {12, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void magnifier(cairo_t* cr, int w, int h) {
    U::softShadow(
        cr, w, h,
        [&](cairo_t* c) {
            // The shadow uses a simplified silhouette. The inner arc runs backwards and cancels
            // the winding, so the lens stays open and no shadow clouds the glass; the four-point
            // strip stands in for the handle.
            cairo_arc(c, 100, 100, 84, 0, 2 * M_PI);
            cairo_arc_negative(c, 100, 100, 70, 2 * M_PI, 0);
            cairo_close_path(c);
            cairo_move_to(c, 150, 160);
            cairo_line_to(c, 240, 250);
            cairo_line_to(c, 250, 240);
            cairo_line_to(c, 160, 150);
            cairo_close_path(c);
        },
        0, 5, 8, U::navy.withAlpha(0.25));
    magnifierShape(cr, 100, 100, 76, 236);
}

void wrongCross(cairo_t* cr, int w, int h) {
    // cairo_stroke consumes the path, so the cross is traced again for each of the three layers.
    // Widths 30, 26 and 16 leave a faint navy edge of 2 and a white band of 5 around the red.
    auto cross = [&](cairo_t* c) {
        cairo_move_to(c, 22, 22);
        cairo_line_to(c, w - 22, h - 22);
        cairo_move_to(c, w - 22, 22);
        cairo_line_to(c, 22, h - 22);
    };
    cross(cr);
    U::navy.withAlpha(0.35).use(cr);
    cairo_set_line_width(cr, 30);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cross(cr);
    U::white.use(cr);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cross(cr);
    U::red.use(cr);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
}

// Solid white over the whole surface. Paint covers everything regardless of size, so the
// dimensions are not needed.
void backdrop(cairo_t* cr, int, int) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
}

// One routine for both screen edges. The side facing the screen's middle is rounded, outlined and
// shadowed; the side at the edge runs 2 units past the sprite, so most of the outline there is cut
// off. At 170 high the top bar spans y = -2 to 152, and at 220 the bottom bar spans 16 to 222.
void bar(cairo_t* cr, int w, int h, bool top) {
    auto shape = [&](cairo_t* c) {
        if (top) {
            U::roundedRectCorners(c, 0, -2, w, h - 16, 48, false, false, true, true);
        } else {
            U::roundedRectCorners(c, 0, 16, w, h - 14, 48, true, true, false, false);
        }
    };
    U::softShadow(cr, w, h, shape, 0, top ? 5 : -5, 12, U::navy.withAlpha(0.3));
    shape(cr);
    double y0 = top ? 0 : 16;
    double y1 = top ? h - 16 : h;
    U::verticalFill(cr, y0, y1, Colour::hex(0xffc36b), U::orange);
    U::strokeWith(cr, U::navy, 5);
    cairo_new_path(cr);
    // The highlight stops 48 units short of both ends, the corner radius, so it stays on the
    // straight part of the edge: 12 above the lower edge of a top bar, 16 below the upper edge of
    // a bottom bar.
    cairo_move_to(cr, 48, top ? h - 30 : 32);
    cairo_line_to(cr, w - 48, top ? h - 30 : 32);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void pictureFrame(cairo_t* cr, int w, int h) {
    U::roundedRect(cr, 0, 0, w, h, 14);
    // With the even-odd rule the inner rectangle becomes a hole, so the middle stays transparent
    // for the picture. Navy fills the outer 10 units and cream goes over it from 3 to 8, leaving
    // navy lines of 3 outside and 2 inside.
    cairo_rectangle(cr, 10, 10, w - 20, h - 20);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    U::navy.use(cr);
    cairo_fill(cr);
    U::roundedRect(cr, 3, 3, w - 6, h - 6, 11);
    cairo_rectangle(cr, 8, 8, w - 16, h - 16);
    U::cream.use(cr);
    cairo_fill(cr);
    // Puts back cairo's default rule, under which later nested shapes that run the same way fill
    // solid.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void lvlCard(cairo_t* cr, int w, int h) {
    auto outer = [&](cairo_t* c) { U::roundedRect(c, 14, 10, w - 28, h - 24, 34); };
    U::softShadow(cr, w, h, outer, 0, 6, 10, U::navy.withAlpha(0.35));
    // Clear the hole again after the shadow: the thumbnail goes there.
    outer(cr);
    // The opening is 740x542, the same size as the LockOverlay sprite in the catalogue. The three
    // rectangles in this function and that entry have to change together.
    cairo_rectangle(cr, 30, 30, 740, 542);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    U::verticalFill(cr, 10, h - 14, U::cream.lighter(0.3), U::cream.darker(0.04));
    U::strokeWith(cr, U::navy, 5);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_save(cr);
    // Erases what has spilled into the opening, namely the shadow and the inner half of the
    // outline just stroked. The operator is confined by save and restore; left on, it would make
    // the border below erase instead of draw.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 30, 30, 740, 542);
    cairo_fill(cr);
    cairo_restore(cr);
    // A 2-unit line centred one unit outside the opening covers 28 to 30, so it borders the
    // thumbnail area without taking any of it.
    cairo_rectangle(cr, 29, 29, 742, 544);
    U::navy.withAlpha(0.6).use(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A navy veil at 62 percent dims what lies underneath without hiding it, and the padlock is drawn
// over it at full strength.
void lockOverlay(cairo_t* cr, int w, int h) {
    U::roundedRect(cr, 0, 0, w, h, 18);
    U::navy.withAlpha(0.62).use(cr);
    cairo_fill(cr);
    padlock(cr, w / 2.0, h / 2.0, 190);
}

void starIcon(cairo_t* cr, int w, int h) {
    auto shape = [&](cairo_t* c) { U::star(c, w / 2.0, h / 2.0 + 3, w * 0.44, w * 0.2); };
    U::softShadow(cr, w, h, shape, 0, 3, 4, U::navy.withAlpha(0.3));
    shape(cr);
    U::verticalFill(cr, 4, h - 4, U::yellow.lighter(0.3), U::gold);
    U::strokeWith(cr, U::navy, 4);
    cairo_new_path(cr);
    // A much smaller star, offset up and to the left, acts as the highlight.
    U::star(cr, w / 2.0 - 4, h / 2.0 - 2, w * 0.12, w * 0.05);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
}

void hintBadge(cairo_t* cr, int w, int h) {
    double c = w / 2.0;
    U::softShadow(
        cr, w, h, [&](cairo_t* s) { cairo_arc(s, c, c, c - 10, 0, 2 * M_PI); }, 0, 4, 6, U::navy.withAlpha(0.3));
    // The face is centred 2 units above the shadow's circle. At 110 it spans y = 8 to 98, which is
    // exactly the range given to the gradient below.
    cairo_arc(cr, c, c - 2, c - 10, 0, 2 * M_PI);
    U::verticalFill(cr, 8, w - 12, U::yellow.lighter(0.2), U::gold.darker(0.05));
    U::strokeWith(cr, U::navy, 5);
    cairo_new_path(cr);
    cairo_arc(cr, c, c - 2, c - 20, 0, 2 * M_PI);
    U::strokeWith(cr, U::white.withAlpha(0.5), 3);
    cairo_new_path(cr);
}

// Three quarters of a ring, from the top clockwise to the left, with the open quarter at the upper
// left. The arc is centred on the sprite, so turning the sprite about its middle keeps the ring in
// place.
void spinner(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    cairo_arc(cr, c, c, 44, -0.5 * M_PI, M_PI);
    U::navy.withAlpha(0.4).use(cr);
    cairo_set_line_width(cr, 20);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, 44, -0.5 * M_PI, M_PI);
    U::white.use(cr);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
}

// Both states use the same 28x28 sprite and centre, so switching between them doesn't move the
// row. The active dot is larger, solid orange and fully outlined; the other is translucent.
void pageDot(cairo_t* cr, int w, bool on) {
    double c = w / 2.0;
    cairo_arc(cr, c, c, on ? 11 : 9, 0, 2 * M_PI);
    if (on) {
        U::orange.use(cr);
        cairo_fill_preserve(cr);
        U::strokeWith(cr, U::navy, 3);
    } else {
        U::white.withAlpha(0.7).use(cr);
        cairo_fill_preserve(cr);
        U::strokeWith(cr, U::navy.withAlpha(0.5), 2.5);
    }
    cairo_new_path(cr);
}

void toastBg(cairo_t* cr, int w, int h) {
    // A radius of half the height gives fully round ends, 68 at a height of 140. The inset of 2
    // keeps the 3-unit outline inside the sprite.
    U::roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    U::navy.withAlpha(0.86).use(cr);
    cairo_fill_preserve(cr);
    U::strokeWith(cr, U::white.withAlpha(0.25), 3);
    cairo_new_path(cr);
}

// The ornaments are placed by fixed distances from the edges, laid out for 960x320. splash draws
// this same title under a transform instead of passing other dimensions.
void titleDefault(cairo_t* cr, int w, int h) {
    wordmark(cr, "Dapplewick", "DejaVu Sans", w / 2.0, h / 2.0 + 6, w - 150, 150, w, h);
    sparkle(cr, 90, 70, 26, U::yellow);
    sparkle(cr, w - 70, h - 70, 20, U::white);
    sparkle(cr, w - 120, 54, 14, U::yellow.lighter(0.3));
    cairo_save(cr);
    // Reuses the full-size magnifier coordinates at 0.38 scale, which puts the lens centre near
    // (848, 56) on a 960-wide title.
    cairo_translate(cr, w - 150, 18);
    cairo_scale(cr, 0.38, 0.38);
    magnifierShape(cr, 100, 100, 76, 236);
    cairo_restore(cr);
}

void titleChina(cairo_t* cr, int w, int h) {
    // This line needs a font that has Chinese characters, hence the different face from the Latin
    // line below. The two are centred at 40 and 82 percent of the height and limited to 700 and
    // 480 units of width at 960.
    wordmark(cr, "找不同", "WenQuanYi Micro Hei", w / 2.0, h * 0.4, w - 260, 190, w, h);
    wordmark(cr, "Dapplewick", "DejaVu Sans", w / 2.0, h * 0.82, w * 0.5, 56, w, h);
    sparkle(cr, 150, 70, 24, U::yellow);
    sparkle(cr, w - 150, 60, 18, U::white);
    sparkle(cr, w - 190, h - 110, 14, U::yellow.lighter(0.3));
}

// Paints from back to front: sky, hills, clouds, confetti, title, credit line. Hills and clouds
// draw from one seeded generator in turn, so changing the number of hill segments also moves the
// clouds.
void splash(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.78, 0.95);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.99, 0.85, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.93, 0.7);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Soft rolling hills and a few clouds.
    Rng rng(0x5b1a54);
    for (int layer = 0; layer < 3; ++layer) {
        // Rolling hills: valleys and crests joined with level tangents, so no sharp seams.
        double base = h * (0.76 + layer * 0.08);
        int crests = 3;
        double step = w / (2.0 * crests);
        // Slides each nearer layer 126 units further left at a width of 1080, so the crests of the
        // three layers don't line up.
        double shift = layer * step * 0.7;
        cairo_move_to(cr, -step, h);
        double px = -step - shift;
        double py = base;
        cairo_line_to(cr, px, py);
        // Nine segments of 180 units make 1620. Even the most shifted layer, which starts at x =
        // -432, reaches 1188 and so passes the right edge at 1080. Even steps rise 50 to 100 above
        // the base and odd steps return to it.
        for (int i = 0; i < 2 * crests + 3; ++i) {
            double nx = px + step;
            double ny = (i % 2 == 0) ? base - rng.range(50, 100) : base;
            cairo_curve_to(cr, px + step / 2, py, nx - step / 2, ny, nx, ny);
            px = nx;
            py = ny;
        }
        cairo_line_to(cr, px, h);
        cairo_close_path(cr);
        Colour tone = layer == 0 ? Colour::hex(0xaee39a) : layer == 1 ? Colour::hex(0x8bd47a) : Colour::hex(0x6cc160);
        tone.use(cr);
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i) {
        double x = rng.range(80, w - 80);
        // Clouds keep out of the band the wordmark sits in.
        double y = i < 3 ? rng.range(120, h * 0.26) : rng.range(h * 0.5, h * 0.62);
        double s = rng.range(0.7, 1.3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        // The three circles of a cloud share one fill, so their overlaps keep the same 75 percent
        // white; separate fills would show brighter patches.
        cairo_arc(cr, x, y, 50 * s, 0, 2 * M_PI);
        cairo_arc(cr, x + 60 * s, y + 10 * s, 40 * s, 0, 2 * M_PI);
        cairo_arc(cr, x - 60 * s, y + 14 * s, 36 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Cutting the height to 70 percent keeps the centres of the confetti pieces above the hills,
    // the first of which is based at 76 percent.
    confetti(cr, w, h * 0.7, 0x5b1a55, 60, 0.35);
    cairo_save(cr);
    // Centres the scaled title. 960 x 1.05 = 1008 leaves 36 on either side of a 1080 canvas, and
    // 160 is half the title's height, so its middle falls at 36 percent of the screen, from about
    // y = 523 to 859 at 1920.
    cairo_translate(cr, (w - 960 * 1.05) / 2, h * 0.36 - 160 * 1.05);
    cairo_scale(cr, 1.05, 1.05);
    titleDefault(cr, 960, 320);
    cairo_restore(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 40);
    const char* line = "a Dapplewick game";
    cairo_text_extents_t e;
    cairo_text_extents(cr, line, &e);
    // Subtracting x_bearing centres the visible ink and not the text origin; the baseline is 130
    // above the bottom.
    cairo_move_to(cr, (w - e.width) / 2 - e.x_bearing, h - 130);
    U::white.withAlpha(0.95).use(cr);
    cairo_show_text(cr, line);
}

// A quiet relative of splash: a sky gradient, 140 pale bubbles with their own sizes and opacities,
// then confetti at 18 percent.
void background(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.85, 0.97);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.92, 0.8);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Rng rng(0xbac6);
    for (int i = 0; i < 140; ++i) {
        cairo_arc(cr, rng.range(0, w), rng.range(0, h), rng.range(4, 16), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.12, 0.3));
        cairo_fill(cr);
    }
    confetti(cr, w, h, 0xbac7, 50, 0.18);
}

// The program's icon for desktops and the window: two overlapping picture cards with a
// magnifier over the one in front, on a rounded tile, drawn large enough for the biggest
// icon size desktops ask for.
void appIcon(cairo_t* cr, int w, int h) {
    // The layout is written for a 256-unit tile and multiplied by s, so one function serves every
    // icon size: 0.75 at 192 and 2 at 512. Any new measurement has to be multiplied too.
    double s = w / 256.0;
    U::roundedRect(cr, 8 * s, 8 * s, w - 16 * s, h - 16 * s, 48 * s);
    U::verticalFill(cr, 8 * s, h - 8 * s, U::sky, U::blue);
    cairo_new_path(cr);
    // The second card is drawn over the first, offset by 52 across and 32 down, so both hearts
    // remain partly visible until the magnifier covers the front one.
    for (int card = 0; card < 2; ++card) {
        double x = (card ? 92 : 40) * s;
        double y = (card ? 84 : 52) * s;
        U::roundedRect(cr, x, y, 120 * s, 96 * s, 14 * s);
        (card ? U::cream : U::white).use(cr);
        cairo_fill_preserve(cr);
        U::strokeWith(cr, U::navy, 6 * s);
        cairo_new_path(cr);
        U::heart(cr, x + 60 * s, y + 46 * s, 44 * s, 40 * s);
        (card ? U::orange : U::red).use(cr);
        cairo_fill(cr);
    }
    magnifierShape(cr, 150 * s, 150 * s, 42 * s, 222 * s);
}

}  // namespace

// Lists what can be drawn without drawing it. Entries hold a name, a size and a function to call
// later, and their order is the order of cells in the overview sheet when the list is passed there
// unchanged.
std::vector<SpriteDrawing> SpriteFactory::catalogue() {
    std::vector<SpriteDrawing> list;
    auto add = [&](const char* name, int w, int h, std::function<void(cairo_t*, int, int)> f) {
        list.push_back({name, w, h, std::move(f)});
    };
    auto icon = [&](const char* name, int size, std::function<void(cairo_t*)> f) {
        // f and size are captured by value because the stored function outlives this call. The
        // inner lambda may use references, since glyph runs it before returning.
        add(name, size, size, [f, size](cairo_t* cr, int w, int h) {
            glyph(cr, w, h, [&](cairo_t* g) {
                // Maps the 96-unit box the glyph shapes are written in to the icon's real size; at
                // 96 the factor is 1.
                cairo_scale(g, size / 96.0, size / 96.0);
                f(g);
            });
        });
    };
    add("HeartRed", 84, 76, heartRed);
    add("HeartWhite", 84, 76, heartWhite);
    add("DotBlack", 40, 40, dotBlack);
    add("Dotwhite", 40, 40, dotWhite);
    add("CircleRing", 120, 120, circleRing);
    add("SquareFrame", 128, 128, squareFrame);
    add("MissedRing", 160, 160, missedRing);
    add("Magnifier", 260, 260, magnifier);
    add("WrongCross", 96, 96, wrongCross);
    add("Backdrop", 16, 16, backdrop);
    add("Panel", 940, 1180, [](cairo_t* cr, int w, int h) { panelBody(cr, w, h, 56, 20); });
    add("PanelSmall", 900, 640, [](cairo_t* cr, int w, int h) { panelBody(cr, w, h, 50, 20); });
    add("Bar", 1080, 170, [](cairo_t* cr, int w, int h) { bar(cr, w, h, true); });
    add("BottomBar", 1080, 220, [](cairo_t* cr, int w, int h) { bar(cr, w, h, false); });
    add("PictureFrame", 1062, 783, pictureFrame);
    add("ButtonGreen", 440, 150, [](cairo_t* cr, int w, int h) { pillButton(cr, w, h, U::green); });
    add("ButtonBlue", 440, 150, [](cairo_t* cr, int w, int h) { pillButton(cr, w, h, U::blue); });
    add("ButtonOrange", 440, 150, [](cairo_t* cr, int w, int h) { pillButton(cr, w, h, U::orange); });
    add("ButtonRed", 440, 150, [](cairo_t* cr, int w, int h) { pillButton(cr, w, h, U::red); });
    add("ButtonGrey", 440, 150, [](cairo_t* cr, int w, int h) { pillButton(cr, w, h, U::grey); });
    add("ButtonRound", 150, 150, [](cairo_t* cr, int w, int h) { roundButton(cr, w, h, U::orange); });
    add("ButtonRoundBlue", 150, 150, [](cairo_t* cr, int w, int h) { roundButton(cr, w, h, U::blue); });
    icon("IconHint", 96, bulbGlyph);
    // Bypasses the icon helper because plusGlyph takes its box size directly, here 72.
    add("IconPlus", 72, 72, [](cairo_t* cr, int w, int h) { glyph(cr, w, h, [&](cairo_t* g) { plusGlyph(g, w); }); });
    icon("IconBack", 96, arrowLeftGlyph);
    icon("IconHome", 96, homeGlyph);
    icon("IconRetry", 96, retryGlyph);
    icon("IconNext", 96, nextGlyph);
    icon("IconList", 96, listGlyph);
    icon("IconPlay", 96, [](cairo_t* cr) { playGlyph(cr, 96); });
    icon("IconSettings", 96, gearGlyph);
    icon("IconHelp", 96, helpGlyph);
    icon("IconStar", 96, starGlyph);
    icon("IconShare", 96, shareGlyph);
    icon("IconMail", 96, mailGlyph);
    icon("IconExit", 96, exitGlyph);
    icon("IconVideo", 96, videoGlyph);
    icon("IconRate", 96, rateGlyph);
    icon("IconShop", 96, shopGlyph);
    icon("IconClose", 96, closeGlyph);
    add("IconLock", 160, 160, [](cairo_t* cr, int w, int h) {
        // Only the body casts a shadow. The rectangle approximates where padlock puts it: with a
        // height of 144 centred at (80, 80), the body is about 104 by 75, starting near (28, 68).
        U::softShadow(
            cr, w, h, [&](cairo_t* c) { U::roundedRect(c, 28, 72, 104, 74, 14); }, 0, 5, 8, U::navy.withAlpha(0.3));
        padlock(cr, w / 2.0, h / 2.0, 144);
    });
    for (bool right : {false, true}) {
        add(right ? "ArrowRight" : "ArrowLeft", 140, 140, [right](cairo_t* cr, int w, int h) {
            roundButton(cr, w, h, U::orange);
            glyph(cr, w, h, [&](cairo_t* g) {
                double c = w / 2.0;
                // The sign mirrors the chevron around the centre, so both arrows share one set of
                // numbers. Its heights, from c - 32 to c + 26, are centred on c - 3, the middle of
                // the button's face.
                double d = right ? 1 : -1;
                cairo_move_to(g, c - d * 12, c - 32);
                cairo_line_to(g, c + d * 18, c - 3);
                cairo_line_to(g, c - d * 12, c + 26);
                whiteStroke(g, 18);
            });
        });
    }
    const Colour vibrate = Colour::hex(0x8e6ccf);
    add("VibrateOn", 150, 150, [vibrate](cairo_t* cr, int w, int h) {
        toggleFace(cr, w, h, true, vibrate,
                   [](cairo_t* g, double x, double y, double s) { phoneGlyph(g, x, y, s, true); });
    });
    // The off versions leave out the waves, and toggleFace adds the grey face and the slash; the
    // colour passed here takes effect only in the on state.
    add("VibrateOff", 150, 150, [vibrate](cairo_t* cr, int w, int h) {
        toggleFace(cr, w, h, false, vibrate,
                   [](cairo_t* g, double x, double y, double s) { phoneGlyph(g, x, y, s, false); });
    });
    add("VolumeOn", 150, 150, [](cairo_t* cr, int w, int h) {
        toggleFace(cr, w, h, true, U::green,
                   [](cairo_t* g, double x, double y, double s) { speakerGlyph(g, x, y, s, true); });
    });
    add("VolumeOff", 150, 150, [](cairo_t* cr, int w, int h) {
        toggleFace(cr, w, h, false, U::green,
                   [](cairo_t* g, double x, double y, double s) { speakerGlyph(g, x, y, s, false); });
    });
    add("MusicOn", 150, 150, [](cairo_t* cr, int w, int h) {
        toggleFace(cr, w, h, true, U::blue, [](cairo_t* g, double x, double y, double s) { noteGlyph(g, x, y, s); });
    });
    add("MusicOff", 150, 150, [](cairo_t* cr, int w, int h) {
        toggleFace(cr, w, h, false, U::blue, [](cairo_t* g, double x, double y, double s) { noteGlyph(g, x, y, s); });
    });
    add("TitleDefault", 960, 320, titleDefault);
    add("TitleChina", 960, 320, titleChina);
    add("Splash", 1080, 1920, splash);
    add("Background", 1080, 1920, background);
    add("LvlCard", 800, 620, lvlCard);
    // The size equals the opening that lvlCard cuts, so the overlay covers the thumbnail exactly.
    add("LockOverlay", 740, 542, lockOverlay);
    add("StarIcon", 90, 90, starIcon);
    add("HintBadge", 110, 110, hintBadge);
    add("Spinner", 120, 120, spinner);
    add("PageDotOn", 28, 28, [](cairo_t* cr, int w, int) { pageDot(cr, w, true); });
    add("PageDotOff", 28, 28, [](cairo_t* cr, int w, int) { pageDot(cr, w, false); });
    add("ToastBg", 800, 140, toastBg);
    add("AppIcon", 256, 256, appIcon);
    // The browser build's app icons: the sizes a phone's home screen and install prompt ask for.
    add("AppIcon192", 192, 192, appIcon);
    add("AppIcon512", 512, 512, appIcon);
    return list;
}

// The caller owns the returned surface and must release it with cairo_surface_destroy. A new
// ARGB32 image starts fully transparent, so whatever the drawing leaves untouched stays
// see-through.
cairo_surface_t* SpriteFactory::render(const SpriteDrawing& sprite) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height);
    cairo_t* cr = cairo_create(surface);
    sprite.draw(cr, sprite.width, sprite.height);
    cairo_destroy(cr);
    // Finishes pending drawing, so the pixels may be read directly afterwards.
    cairo_surface_flush(surface);
    return surface;
}

// Draws a contact sheet from surfaces that render has already made. rendered must hold a surface
// for each sprite at the same index. Those surfaces are only read and stay with the caller, who
// also owns the returned sheet.
cairo_surface_t* SpriteFactory::overview(const std::vector<SpriteDrawing>& sprites,
                                         const std::vector<cairo_surface_t*>& rendered) {
    const int cell = 280;
    const int label = 24;
    const int columns = 8;
    // Rounds up so that a part-filled last row still gets its space: 17 sprites give (17 + 7) / 8
    // = 3 rows.
    int rows = int((sprites.size() + columns - 1) / columns);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 15);
    for (size_t i = 0; i < sprites.size(); ++i) {
        double x = double(i % columns) * cell;
        double y = double(i / columns) * (cell + label);
        for (int cy = 0; cy < cell; cy += 20) {
            for (int cx = 0; cx < cell; cx += 20) {
                // Tiles of 20 units alternate by the parity of column plus row, forming a
                // checkerboard on which transparent areas of a sprite can be seen.
                bool dark = ((cx + cy) / 20) % 2;
                cairo_set_source_rgb(cr, dark ? 0.72 : 0.82, dark ? 0.74 : 0.84, dark ? 0.78 : 0.88);
                cairo_rectangle(cr, x + cx, y + label + cy, 20, 20);
                cairo_fill(cr);
            }
        }
        // Fits the longer side into 270 units, leaving a margin of 5, and leaves smaller sprites
        // at their real size. A 1080x1920 sprite is scaled by 0.14 to about 152x270.
        double scale = std::min(1.0, (cell - 10.0) / std::max(sprites[i].width, sprites[i].height));
        cairo_save(cr);
        cairo_translate(cr, x + (cell - sprites[i].width * scale) / 2,
                        y + label + (cell - sprites[i].height * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, rendered[i], 0, 0);
        cairo_paint(cr);
        // Drops the scale and offset so that the label is written at normal size in sheet
        // coordinates, in the strip above the checkerboard.
        cairo_restore(cr);
        std::string text =
            sprites[i].name + " " + std::to_string(sprites[i].width) + "x" + std::to_string(sprites[i].height);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x + 6, y + 18);
        cairo_show_text(cr, text.c_str());
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    return sheet;
}

}  // namespace dw
