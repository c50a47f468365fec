/*
 * Draws one scene object onto a cairo surface, and works out which pixels that drawing may touch.
 * draw skips hidden objects, hands library drawings to ArtPainter, and otherwise switches on the
 * kind to a function that composes the picture with Pen. Positions are fractions of the object's
 * box, with the origin at its centre, x running right, y running down and the edges at 0.5 either
 * way. Shapes go down back to front, so the order of the calls decides what hides what. The object
 * supplies its colours, a mask of optional parts and, for a few kinds, a variant number; bounds
 * must allow for the widest stroke used here.
 */
#include "tools/levelgen/ObjectPainter.hpp"

#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/Pen.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {

// Colours fixed by the painter rather than taken from the object. Parts painted with them look the
// same whatever main, second and accent hold, so recolouring an object never changes these parts.
const Colour white = Colour::hex(0xffffff);
const Colour cream = Colour::hex(0xfff3d6);
const Colour glass = Colour::hex(0xbfe6ff);
const Colour trunk = Colour::hex(0x9a6a45);
const Colour leaf = Colour::hex(0x58b85c);
const Colour grey = Colour::hex(0x9aa5b1);
const Colour darkGrey = Colour::hex(0x5d6673);
const Colour blush = Colour::hex(0xff9aa8);
const Colour orange = Colour::hex(0xf59e42);
const Colour yellow = Colour::hex(0xf9d648);

// Bit numbers mean something different in each kind function: bit 1 is a window on a house but the
// hollow in a treeRound. A part has to keep its number as long as stored masks refer to it. The
// order of the bits says nothing about the order of painting.
bool has(const SceneObject& o, int bit) { return (o.details >> bit) & 1u; }

// Circle centres on a ring, y corrected for the box aspect so the ring stays round.
double ringY(const SceneObject& o, double cy, double radius, double angle) {
    // x is a fraction of the width and y a fraction of the height, so the offset is rescaled by w
    // / h. In a box 100 wide and 200 high, radius 0.2 straight down gives 0.2 * 100 / 200 = 0.1 of
    // the height, which is 20 pixels, the same as 0.2 of the width. The height must not be zero.
    return cy + radius * std::sin(angle) * o.w / o.h;
}

// Draws an ink disc with a white glint up and to the right of its centre. In a square box the
// glint reaches 0.35r * 1.414 + 0.38r, about 0.875r from the centre, so it stays inside the disc.
void eye(Pen& p, double x, double y, double r) {
    p.circle(x, y, r);
    p.fillFlat(Pen::ink);
    p.circle(x + r * 0.35, y - r * 0.35 * 1.0, r * 0.38);
    p.fillFlat(white);
}

// With y pointing down, the angles from 27 to 153 degrees run along the lower side of the ellipse,
// so the ends turn up. Swapping in the upper angles would make a frown.
void smile(Pen& p, double x, double y, double rx, double ry) {
    p.arc(x, y, rx, ry, 0.15 * M_PI, 0.85 * M_PI);
    p.stroke(Pen::ink, 0.9);
}

// Bit 0 is the chimney, bits 1 and 2 the left and right windows, bit 3 the round window in the
// gable.
void house(Pen& p, const SceneObject& o) {
    p.groundShadow(0.44);
    // The chimney goes first so that the roof hides its foot. At its right side, x = 0.28, the
    // roof edge is at -0.45 + 0.45 * 0.28 / 0.47, about -0.18, while the chimney runs down to
    // -0.15.
    if (has(o, 0)) {
        p.rect(0.15, -0.43, 0.13, 0.28, 0.02);
        p.paint(o.second.darker(0.15));
    }
    p.rect(-0.38, -0.06, 0.76, 0.5, 0.04);
    p.paint(o.main);
    // The roof's base at 0.0 lies below the wall's top at -0.06, so painting it after the wall
    // covers the seam.
    p.polygon({-0.47, 0.0, 0.0, -0.45, 0.47, 0.0});
    p.paint(o.second);
    p.rect(-0.08, 0.14, 0.17, 0.3, 0.08);
    p.paint(o.accent);
    p.circle(0.04, 0.3, 0.018);
    p.fillFlat(Pen::ink);
    // x is the left edge of the pane. The bars cross at its middle, half of 0.2 across and half of
    // 0.17 down. The two calls give panes from -0.33 to -0.13 and from 0.13 to 0.33, clear of the
    // door between -0.08 and 0.09.
    auto window = [&](double x) {
        p.rect(x, 0.04, 0.2, 0.17, 0.03);
        p.paint(glass);
        p.moveTo(x + 0.1, 0.04);
        p.lineTo(x + 0.1, 0.21);
        p.moveTo(x, 0.125);
        p.lineTo(x + 0.2, 0.125);
        p.outline(0.6);
    };
    if (has(o, 1)) window(-0.33);
    if (has(o, 2)) window(0.13);
    if (has(o, 3)) {
        p.circle(0, -0.16, 0.08);
        p.paint(glass);
    }
}

// Bit 0 adds the fruit and bit 1 the hollow in the trunk.
void treeRound(Pen& p, const SceneObject& o) {
    p.groundShadow(0.3);
    p.rect(-0.07, 0.02, 0.14, 0.44, 0.03);
    p.paint(trunk);
    p.polygon({0.05, 0.18, 0.2, 0.06, 0.23, 0.1, 0.06, 0.26});
    p.paint(trunk);
    // The four lobes are gathered into one path before blob is called, so the crown is handled as
    // a single shape and not as four separate ones. The trunk and its side branch are already
    // down, which lets the crown cover their tops.
    p.ellipse(0, -0.2, 0.36, 0.26);
    p.ellipse(-0.24, -0.06, 0.24, 0.17);
    p.ellipse(0.24, -0.06, 0.24, 0.17);
    p.ellipse(0, 0.0, 0.3, 0.16);
    p.blob(o.main);
    p.ellipse(-0.12, -0.3, 0.12, 0.05);
    p.fillFlat(white.withAlpha(0.28));
    if (has(o, 0)) {
        const double spots[][2] = {{-0.2, -0.15}, {0.12, -0.26}, {0.22, -0.02}, {-0.05, 0.02}, {-0.28, 0.03}};
        for (auto& s : spots) {
            p.circle(s[0], s[1], 0.065);
            p.paint(o.accent);
        }
    }
    if (has(o, 1)) {
        // The hollow is 0.07 wide, half the trunk's 0.14, and sits just under the crown, whose
        // lowest lobe ends at 0.16.
        p.ellipse(0, 0.18, 0.035, 0.05);
        p.fillFlat(Pen::ink.withAlpha(0.8));
    }
}

// Three tiers are painted from the bottom up, each a little lighter than the one below. A tier's
// base hangs below the tip of the tier under it, 0.11 against -0.02 and -0.1 against -0.26, so the
// tips are hidden. Bit 0 is the baubles and bit 1 the snow.
void pineTree(Pen& p, const SceneObject& o) {
    p.groundShadow(0.3);
    p.rect(-0.07, 0.3, 0.14, 0.16, 0.02);
    p.paint(trunk);
    p.polygon({-0.44, 0.33, 0.0, -0.02, 0.44, 0.33});
    p.paint(o.main.darker(0.05));
    p.polygon({-0.36, 0.11, 0.0, -0.26, 0.36, 0.11});
    p.paint(o.main);
    p.polygon({-0.27, -0.1, 0.0, -0.48, 0.27, -0.1});
    p.paint(o.main.lighter(0.05));
    if (has(o, 1)) {
        // The cap is slightly wider than the tier it lies on: at y = -0.33 the tier's half width
        // is 0.27 * 0.15 / 0.38, about 0.107, against 0.12 for the snow. That makes the snow hang
        // over the edge.
        p.polygon({-0.12, -0.33, 0.0, -0.48, 0.12, -0.33, 0.06, -0.3, 0.0, -0.35, -0.06, -0.3});
        p.paint(white);
        p.polygon({-0.16, -0.12, 0.0, -0.26, 0.16, -0.12, 0.08, -0.09, 0.0, -0.14, -0.08, -0.09});
        p.paint(white);
    }
    if (has(o, 0)) {
        // The baubles come after the snow so that the white patches cannot cover them.
        const double balls[][2] = {{-0.12, -0.17}, {0.1, -0.02}, {-0.2, 0.08}, {0.22, 0.25}, {-0.05, 0.24}};
        for (auto& b : balls) {
            p.circle(b[0], b[1], 0.06);
            p.paint(o.accent);
        }
    }
}

void flower(Pen& p, const SceneObject& o) {
    // The stem is stroked twice, first wide in ink and then narrow in colour. Widths of 2.6 and
    // 1.3 leave 0.65 line widths of ink on either side. The first stroke uses up the path, so the
    // same curve is built again; both copies must be changed together.
    p.moveTo(0, 0.48);
    p.curveTo(0.02, 0.3, -0.03, 0.1, 0, -0.2);
    p.stroke(Pen::ink, 2.6);
    p.moveTo(0, 0.48);
    p.curveTo(0.02, 0.3, -0.03, 0.1, 0, -0.2);
    p.stroke(leaf, 1.3);
    if (has(o, 0)) {
        p.moveTo(0.01, 0.26);
        p.curveTo(0.2, 0.06, 0.42, 0.12, 0.44, 0.15);
        p.curveTo(0.34, 0.3, 0.14, 0.32, 0.01, 0.26);
        p.paint(leaf);
    }
    // Six petals stand 60 degrees apart, turned by 0.3 radians so that none points straight
    // sideways. Neighbouring centres are 0.2 apart and the petals have radius 0.15, so they
    // overlap. The hole left in the middle has radius 0.05 and is covered by the centre disc of
    // 0.13.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 + 0.3;
        p.circle(0.2 * std::cos(a), ringY(o, -0.22, 0.2, a), 0.15);
    }
    p.blob(o.main);
    p.circle(0, -0.22, 0.13);
    p.paint(o.accent);
}

// Three lobes and a rounded base are joined into one path; the base fills the dips between the
// lobes low down. Bit 0 adds the berries.
void bush(Pen& p, const SceneObject& o) {
    p.groundShadow(0.44);
    p.ellipse(-0.24, 0.12, 0.24, 0.3);
    p.ellipse(0.0, -0.05, 0.3, 0.42);
    p.ellipse(0.25, 0.1, 0.23, 0.32);
    p.rect(-0.44, 0.1, 0.88, 0.32, 0.3);
    p.blob(o.main);
    p.ellipse(-0.08, -0.22, 0.1, 0.08);
    p.fillFlat(white.withAlpha(0.25));
    if (has(o, 0)) {
        const double b[][2] = {{-0.25, 0.1}, {0.05, -0.1}, {0.22, 0.16}, {-0.05, 0.22}};
        for (auto& s : b) {
            p.circle(s[0], s[1], 0.06);
            p.paint(o.accent);
        }
    }
}

// Built like the bush, from three lobes and a filler bar in one path, but with no ground shadow.
// No detail bit, second colour or accent is read, so only a change of main shows here.
void cloud(Pen& p, const SceneObject& o) {
    p.ellipse(-0.24, 0.1, 0.22, 0.3);
    p.ellipse(0.02, -0.06, 0.27, 0.42);
    p.ellipse(0.27, 0.12, 0.2, 0.28);
    p.rect(-0.44, 0.05, 0.88, 0.38, 0.45);
    p.blob(o.main);
    p.ellipse(-0.04, -0.2, 0.12, 0.1);
    p.fillFlat(white.withAlpha(0.5));
}

// Twelve triangular rays stand 30 degrees apart, each 0.28 radians wide at the foot, which leaves
// gaps of about 0.24 radians. The rays use plain sine instead of ringY, so the ring is round only
// when the box is as high as it is wide. Bit 0 is the face.
void sun(Pen& p, const SceneObject& o) {
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        double a1 = a - 0.14;
        double a2 = a + 0.14;
        p.moveTo(0.33 * std::cos(a1), 0.33 * std::sin(a1));
        p.lineTo(0.48 * std::cos(a), 0.48 * std::sin(a));
        p.lineTo(0.33 * std::cos(a2), 0.33 * std::sin(a2));
        p.close();
    }
    // All twelve rays are already in the path, so one call paints them together, before the disc.
    p.paint(o.accent);
    p.circle(0, 0, 0.32);
    p.paint(o.main);
    if (has(o, 0)) {
        eye(p, -0.1, -0.06, 0.04);
        eye(p, 0.1, -0.06, 0.04);
        smile(p, 0, 0.04, 0.12, 0.1);
        p.circle(-0.19, 0.07, 0.045);
        p.fillFlat(blush.withAlpha(0.8));
        p.circle(0.19, 0.07, 0.045);
        p.fillFlat(blush.withAlpha(0.8));
    }
}

void bird(Pen& p, const SceneObject& o) {
    // The tail, present only with bit 0, goes down before the body, which then hides its root.
    if (has(o, 0)) {
        p.polygon({-0.2, 0.02, -0.5, -0.18, -0.44, 0.08, -0.5, 0.3, -0.2, 0.18});
        p.paint(o.second);
    }
    p.ellipse(-0.02, 0.08, 0.3, 0.3);
    p.paint(o.main);
    // The beak is painted before the head. Its root at x = 0.36 to 0.38 lies under the head, which
    // reaches 0.24 + 0.16 = 0.40.
    p.polygon({0.38, -0.16, 0.5, -0.06, 0.36, -0.02});
    p.paint(orange);
    p.circle(0.24, -0.14, 0.16);
    p.paint(o.main);
    eye(p, 0.28, -0.2, 0.04);
    // The wing's second curve ends exactly where the first began, so the outline meets without a
    // close call.
    p.moveTo(-0.16, 0.0);
    p.curveTo(-0.05, -0.3, 0.12, -0.1, 0.12, 0.02);
    p.curveTo(0.05, 0.16, -0.1, 0.16, -0.16, 0.0);
    p.paint(o.second);
    p.moveTo(-0.04, 0.38);
    p.lineTo(-0.04, 0.48);
    p.moveTo(0.08, 0.38);
    p.lineTo(0.08, 0.48);
    p.stroke(orange.darker(0.2), 1.1);
}

// Bit 0 is the box on the roof, bit 1 the headlamp, bit 2 the side stripe.
void car(Pen& p, const SceneObject& o) {
    p.groundShadow(0.46);
    // The roof box ends at -0.38 and the cabin begins at -0.4, so the cabin must come later to
    // hide the overlap. The cabin in turn reaches -0.04, under the body that starts at -0.08.
    if (has(o, 0)) {
        p.rect(-0.14, -0.5, 0.24, 0.12, 0.2);
        p.paint(o.accent);
    }
    p.polygon({-0.3, -0.04, -0.19, -0.4, 0.18, -0.4, 0.32, -0.04});
    p.paint(o.main);
    p.polygon({-0.24, -0.06, -0.16, -0.32, -0.03, -0.32, -0.03, -0.06});
    p.paint(glass);
    p.polygon({0.03, -0.06, 0.03, -0.32, 0.15, -0.32, 0.25, -0.06});
    p.paint(glass);
    p.rect(-0.47, -0.08, 0.94, 0.34, 0.14);
    p.paint(o.main);
    if (has(o, 2)) {
        p.rect(-0.44, 0.05, 0.88, 0.07);
        p.fill(o.second);
    }
    if (has(o, 1)) {
        p.circle(0.41, 0.0, 0.04);
        p.paint(yellow);
    }
    // The wheels come last because they overlap the body's lower edge at 0.26 and would otherwise
    // be half hidden.
    for (double x : {-0.26, 0.27}) {
        p.circle(x, 0.27, 0.115);
        p.paint(Pen::ink.lighter(0.15));
        p.circle(x, 0.27, 0.05);
        p.paint(grey);
    }
}

void balloon(Pen& p, const SceneObject& o) {
    p.moveTo(0, 0.2);
    p.curveTo(-0.12, 0.3, 0.14, 0.38, 0.02, 0.49);
    p.stroke(Pen::ink, 0.7);
    // The knot's tip at 0.16 lies above the balloon's lowest point, -0.15 + 0.34 = 0.19. Painting
    // the balloon afterwards hides the tip and leaves just the flared end visible.
    p.polygon({-0.05, 0.22, 0.05, 0.22, 0.0, 0.16});
    p.paint(o.main);
    p.ellipse(0, -0.15, 0.44, 0.34);
    p.paint(o.main);
    if (has(o, 0)) {
        // The band is a plain full-width rectangle; clipping to the balloon's ellipse gives it
        // curved ends. A cairo clip can only shrink, so save and restore are needed to get the
        // full drawing area back for what follows.
        cairo_t* cr = p.cairo();
        cairo_save(cr);
        p.ellipse(0, -0.15, 0.44, 0.34);
        cairo_clip(cr);
        p.rect(-0.5, -0.14, 1.0, 0.09);
        p.fill(o.second);
        cairo_restore(cr);
        // The band has painted over the inner half of the edge line, so the same ellipse is
        // outlined once more. Its numbers must match the ellipse painted and clipped above.
        p.ellipse(0, -0.15, 0.44, 0.34);
        p.outline();
    }
    p.shine(-0.17, -0.3, 0.08, 0.09);
}

void kite(Pen& p, const SceneObject& o) {
    p.moveTo(0, 0.15);
    p.curveTo(0.2, 0.25, -0.12, 0.38, 0.12, 0.49);
    p.stroke(Pen::ink, 0.8);
    if (has(o, 0)) {
        for (double t : {0.26, 0.4}) {
            // Each bow is shifted sideways to sit on the curved string. The curve passes near x =
            // 0.07 at height 0.25 and near 0.03 at height 0.39, so a change to the string calls
            // for new offsets.
            double x = t < 0.3 ? 0.06 : 0.02;
            // The corners are listed so that two sides cross, which turns the rectangle into two
            // triangles meeting at (x, t), a bow.
            p.polygon({x - 0.09, t - 0.05, x + 0.09, t + 0.05, x + 0.09, t - 0.05, x - 0.09, t + 0.05});
            p.paint(o.accent);
        }
    }
    p.polygon({0, -0.5, 0.36, -0.16, 0, 0.16, -0.36, -0.16});
    p.paint(o.main);
    // Two opposite quarters, upper right and lower left, are coloured over the whole diamond. They
    // cover parts of its edge, which is why the diamond is outlined again after the cross spars.
    p.polygon({0, -0.5, 0.36, -0.16, 0, -0.16});
    p.fill(o.second);
    p.polygon({0, -0.16, -0.36, -0.16, 0, 0.16});
    p.fill(o.second);
    p.moveTo(0, -0.5);
    p.lineTo(0, 0.16);
    p.moveTo(-0.36, -0.16);
    p.lineTo(0.36, -0.16);
    p.outline(0.7);
    p.polygon({0, -0.5, 0.36, -0.16, 0, 0.16, -0.36, -0.16});
    p.outline();
}

void butterfly(Pen& p, const SceneObject& o) {
    // s mirrors the wings by changing the sign of x alone. The two sides overlap slightly around
    // the middle, where the body, painted after the loop, covers the join. Bit 0 adds a spot to
    // all four wings.
    for (double s : {-1.0, 1.0}) {
        p.ellipse(s * 0.22, -0.14, 0.24, 0.3);
        p.paint(o.main);
        p.ellipse(s * 0.17, 0.2, 0.16, 0.22);
        p.paint(o.second);
        if (has(o, 0)) {
            p.circle(s * 0.24, -0.16, 0.07);
            p.paint(white);
            p.circle(s * 0.17, 0.22, 0.045);
            p.paint(o.accent);
        }
    }
    p.ellipse(0, 0.02, 0.05, 0.36);
    p.paint(Pen::ink.lighter(0.2));
    p.moveTo(-0.02, -0.3);
    p.curveTo(-0.05, -0.42, -0.12, -0.46, -0.16, -0.46);
    p.moveTo(0.02, -0.3);
    p.curveTo(0.05, -0.42, 0.12, -0.46, 0.16, -0.46);
    p.outline(0.8);
}

void fish(Pen& p, const SceneObject& o) {
    // The tail and the back fin are laid down before the body so that it hides their inner ends.
    // For instance the fin's corner at (-0.05, -0.36) lies inside the body, whose edge there is
    // near -0.386.
    p.polygon({-0.5, -0.34, -0.28, 0.0, -0.5, 0.34, -0.42, 0.0});
    p.paint(o.second);
    p.polygon({-0.05, -0.36, 0.12, -0.48, 0.18, -0.3});
    p.paint(o.second);
    p.ellipse(0.05, 0, 0.38, 0.4);
    p.paint(o.main);
    if (has(o, 0)) {
        // Both stripes run the full height of the box and are trimmed by the clip to the body's
        // ellipse. The edge is outlined again once the clip is gone, as the stripes cover part of
        // it.
        cairo_t* cr = p.cairo();
        cairo_save(cr);
        p.ellipse(0.05, 0, 0.38, 0.4);
        cairo_clip(cr);
        p.rect(-0.12, -0.5, 0.08, 1.0);
        p.rect(0.06, -0.5, 0.08, 1.0);
        p.fill(o.accent);
        cairo_restore(cr);
        p.ellipse(0.05, 0, 0.38, 0.4);
        p.outline();
    }
    eye(p, 0.25, -0.08, 0.06);
    // The angles from 108 to 234 degrees take the left side of the small ellipse, which gives a
    // mouth curving into the head.
    p.arc(0.36, 0.12, 0.06, 0.08, 0.6 * M_PI, 1.3 * M_PI);
    p.stroke(Pen::ink, 0.8);
}

// Adds a closed five-pointed star to the path; the caller has to paint it. Ten corners alternate
// between outer and inner, 36 degrees apart, starting at the top. A star reaches further up than
// down, so cy moves it to balance: with outer 0.5 and cy 0.05 it spans from -0.45 to about 0.45.
// Both radii are fractions of the box sides, so the star stretches with the box.
void starShape(Pen& p, double outer, double inner, double cy) {
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5;
        double r = (i % 2 == 0) ? outer : inner;
        double x = r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0) {
            p.moveTo(x, y);
        } else {
            p.lineTo(x, y);
        }
    }
    p.close();
}

void starfish(Pen& p, const SceneObject& o) {
    starShape(p, 0.5, 0.22, 0.04);
    p.paint(o.main);
    if (has(o, 0)) {
        for (int i = 0; i < 5; ++i) {
            // The dots use the same start angle as starShape and steps of 72 degrees, so each one
            // lies on the line from the centre to a tip. The vertical shift of 0.04 must match the
            // one passed to starShape.
            double a = -M_PI / 2 + i * 2 * M_PI / 5;
            p.circle(0.28 * std::cos(a), 0.04 + 0.28 * std::sin(a), 0.04);
            p.fillFlat(o.accent);
        }
    }
    p.circle(0, 0.04, 0.07);
    p.fillFlat(o.main.lighter(0.4));
}

void shell(Pen& p, const SceneObject& o) {
    // The fan starts at the bottom point, goes up to the left, follows the upper half of an
    // ellipse to the right, and close draws the last side back down.
    p.moveTo(0, 0.46);
    p.lineTo(-0.46, -0.02);
    p.arc(0, -0.02, 0.46, 0.46, M_PI, 2 * M_PI);
    p.close();
    p.paint(o.main);
    for (double x : {-0.3, -0.15, 0.0, 0.15, 0.3}) {
        p.moveTo(0, 0.44);
        // The ribs spread from the base, and the outer ones end lower so that they stay under the
        // curved rim. x = 0 ends at (0, -0.3), and x = 0.3 ends at (0.39, -0.12).
        p.lineTo(x * 1.3, -0.3 + std::abs(x) * 0.6);
    }
    p.stroke(o.main.darker(0.3), 0.8);
    p.rect(-0.12, 0.36, 0.24, 0.12, 0.2);
    p.paint(o.second);
    if (has(o, 0)) {
        p.circle(0.0, -0.12, 0.09);
        p.paint(white);
    }
}

void seaweed(Pen& p, const SceneObject& o) {
    p.moveTo(-0.2, 0.5);
    p.curveTo(-0.45, 0.2, 0.1, 0.0, -0.15, -0.25);
    p.curveTo(-0.3, -0.4, -0.1, -0.48, 0.0, -0.5);
    p.curveTo(0.0, -0.3, 0.12, -0.1, 0.0, 0.1);
    p.curveTo(-0.1, 0.3, 0.1, 0.4, 0.08, 0.5);
    p.close();
    p.paint(o.main);
    // The second frond is painted over the first in a darker shade, so the two stay distinct where
    // they overlap.
    p.moveTo(0.05, 0.5);
    p.curveTo(0.4, 0.3, 0.1, 0.1, 0.3, -0.1);
    p.curveTo(0.42, -0.2, 0.4, -0.3, 0.46, -0.32);
    p.curveTo(0.4, -0.1, 0.32, 0.1, 0.3, 0.25);
    p.curveTo(0.28, 0.38, 0.3, 0.44, 0.25, 0.5);
    p.close();
    p.paint(o.main.darker(0.12));
}

// The fill is mostly transparent, so whatever was drawn earlier shows through and the place of a
// bubble in the drawing order matters. Neither the detail bits nor the second and accent colours
// are read.
void bubble(Pen& p, const SceneObject& o) {
    p.circle(0, 0, 0.46);
    p.fillFlat(o.main.withAlpha(0.28));
    p.circle(0, 0, 0.46);
    p.stroke(white.withAlpha(0.9), 0.9);
    p.shine(-0.16, -0.18, 0.1, 0.08, 0.8);
}

void crab(Pen& p, const SceneObject& o) {
    p.groundShadow(0.4);
    // The legs of both sides are collected first and stroked together after the loops. They go
    // under the body, which hides their upper ends.
    for (double s : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i) {
            p.moveTo(s * 0.2, 0.15 + i * 0.07);
            p.lineTo(s * 0.42, 0.28 + i * 0.07);
        }
    }
    p.stroke(o.main.darker(0.25), 1.2);
    // Bit 0 lifts the left claw alone. Up is negative, so the claw's centre moves from -0.14 to
    // -0.36 and the end of its arm from -0.08 to -0.30. The same offset has to be applied to both
    // or the claw comes off its arm.
    double raised = has(o, 0) ? -0.22 : 0.0;
    p.moveTo(-0.22, 0.0);
    p.lineTo(-0.36, -0.08 + raised);
    p.moveTo(0.22, 0.0);
    p.lineTo(0.36, -0.08);
    p.stroke(Pen::ink, 2.2);
    p.circle(-0.38, -0.14 + raised, 0.1);
    p.paint(o.main);
    p.circle(0.38, -0.14, 0.1);
    p.paint(o.main);
    p.ellipse(0, 0.12, 0.3, 0.26);
    p.paint(o.main);
    for (double x : {-0.09, 0.09}) {
        p.moveTo(x, -0.1);
        p.lineTo(x, -0.24);
        p.stroke(Pen::ink, 1.0);
        p.circle(x, -0.28, 0.05);
        p.paint(white);
        p.circle(x, -0.28, 0.022);
        p.fillFlat(Pen::ink);
    }
    smile(p, 0, 0.08, 0.08, 0.08);
}

void jellyfish(Pen& p, const SceneObject& o) {
    // The four tentacles start at x = -0.22, -0.07, 0.08 and 0.23, slightly above the bell's lower
    // edge, so the bell painted later covers their tops.
    for (int i = 0; i < 4; ++i) {
        double x = -0.22 + i * 0.15;
        p.moveTo(x, 0.05);
        p.curveTo(x + 0.08, 0.2, x - 0.08, 0.32, x + 0.03, 0.48);
    }
    p.stroke(o.second, 1.4);
    p.moveTo(-0.42, 0.08);
    p.arc(0, 0.08, 0.42, 0.5, M_PI, 2 * M_PI);
    // The arc over the top ends at the right edge, so the scallops must run from right to left.
    // Four steps of 0.21 cover the whole 0.84 and end at -0.42, where the path began. Another
    // number of scallops needs another step.
    for (int i = 0; i < 4; ++i) {
        double x0 = 0.42 - i * 0.21;
        p.curveTo(x0 - 0.05, 0.16, x0 - 0.16, 0.16, x0 - 0.21, 0.08);
    }
    p.close();
    p.paint(o.main);
    if (has(o, 0)) {
        for (double x : {-0.2, 0.0, 0.2}) {
            p.circle(x, -0.15 + std::abs(x) * 0.4, 0.05);
            p.fillFlat(white.withAlpha(0.8));
        }
    }
    eye(p, -0.1, -0.02, 0.035);
    eye(p, 0.1, -0.02, 0.035);
}

void planet(Pen& p, const SceneObject& o) {
    bool ring = has(o, 0);
    // The ring is drawn in two halves so that it seems to pass round the planet. The upper half
    // goes down before the disc and is partly hidden by it; the lower half follows after the disc
    // and crosses in front.
    if (ring) {
        p.arc(0, 0.02, 0.48, 0.15, M_PI, 2 * M_PI);
        p.stroke(Pen::ink, 4.2);
        p.arc(0, 0.02, 0.48, 0.15, M_PI, 2 * M_PI);
        p.stroke(o.second, 2.2);
    }
    p.circle(0, 0, 0.32);
    p.paint(o.main);
    if (has(o, 1)) {
        // The bands are full-width rectangles clipped to the disc. The clip is removed before the
        // front of the ring is stroked, otherwise the ring would be cut off at the planet's edge.
        cairo_t* cr = p.cairo();
        cairo_save(cr);
        p.circle(0, 0, 0.32);
        cairo_clip(cr);
        p.rect(-0.5, -0.14, 1.0, 0.07);
        p.rect(-0.5, 0.08, 1.0, 0.1);
        p.fill(o.main.darker(0.18));
        cairo_restore(cr);
    }
    p.shine(-0.12, -0.14, 0.08, 0.06, 0.4);
    if (ring) {
        p.arc(0, 0.02, 0.48, 0.15, 0, M_PI);
        p.stroke(Pen::ink, 4.2);
        p.arc(0, 0.02, 0.48, 0.15, 0, M_PI);
        p.stroke(o.second, 2.2);
    }
}

void star(Pen& p, const SceneObject& o) {
    starShape(p, 0.5, 0.24, 0.05);
    p.paint(o.main);
    // Bit 0 gives the star a face, made with the same eye and smile helpers as the sun's.
    if (has(o, 0)) {
        eye(p, -0.08, 0.02, 0.035);
        eye(p, 0.08, 0.02, 0.035);
        smile(p, 0, 0.1, 0.07, 0.05);
    }
}

void rocket(Pen& p, const SceneObject& o) {
    // Bit 1 is the flame. It starts at 0.28, just above the hull's lower edge at 0.3, so the hull
    // painted later covers its flat top.
    if (has(o, 1)) {
        p.polygon({-0.14, 0.28, 0.0, 0.5, 0.14, 0.28});
        p.paint(orange);
        p.polygon({-0.07, 0.28, 0.0, 0.42, 0.07, 0.28});
        p.fillFlat(yellow);
    }
    p.polygon({-0.2, 0.0, -0.42, 0.22, -0.42, 0.32, -0.18, 0.24});
    p.paint(o.second);
    p.polygon({0.2, 0.0, 0.42, 0.22, 0.42, 0.32, 0.18, 0.24});
    p.paint(o.second);
    // The hull runs from the nose down the right side, across the bottom and up the left. The left
    // curve has the right one's control points in reverse order with x negated, which keeps the
    // hull symmetrical.
    p.moveTo(0, -0.5);
    p.curveTo(0.3, -0.3, 0.26, 0.0, 0.2, 0.3);
    p.lineTo(-0.2, 0.3);
    p.curveTo(-0.26, 0.0, -0.3, -0.3, 0, -0.5);
    p.close();
    p.paint(o.main);
    // The stripe's ends at 0.23 either way lie on the hull's sides, whose half width at y = 0.12
    // is about 0.23. If the hull's curves change, these ends no longer meet its edge.
    if (has(o, 2)) {
        p.moveTo(-0.23, 0.12);
        p.lineTo(0.23, 0.12);
        p.stroke(o.accent, 2.2);
    }
    if (has(o, 0)) {
        p.circle(0, -0.14, 0.12);
        p.paint(o.second);
        p.circle(0, -0.14, 0.08);
        p.paint(glass);
    }
    p.rect(-0.04, 0.14, 0.08, 0.12);
    p.paint(o.second);
}

void ufo(Pen& p, const SceneObject& o) {
    // The dome is a whole ellipse reaching down to 0.2. The saucer, whose top is at -0.12, is
    // painted over it, so just the upper part of the glass stays visible.
    p.ellipse(0, -0.12, 0.22, 0.32);
    p.paint(glass);
    p.shine(-0.08, -0.22, 0.05, 0.08);
    p.ellipse(0, 0.12, 0.48, 0.24);
    p.paint(o.main);
    p.ellipse(0, 0.3, 0.2, 0.08);
    p.paint(o.second);
    if (has(o, 0)) {
        for (double x : {-0.32, -0.11, 0.11, 0.32}) {
            p.circle(x, 0.14, 0.045);
            p.paint(o.accent);
        }
    }
}

void moon(Pen& p, const SceneObject& o) {
    // The crescent lies between two circles. The outer arc goes clockwise round the right side,
    // and the inner arc returns the opposite way on a circle shifted left by 0.17. The angles are
    // chosen so that the arcs meet at about (-0.2225, 0.356) and its mirror point: 0.42 *
    // cos(2.129) equals -0.17 + 0.36 * cos(1.7174). Changing a radius or the shift means working
    // out both angles again.
    p.arc(0, 0, 0.42, 0.42, -2.129, 2.129);
    p.arcNegative(-0.17, 0, 0.36, 0.36, 1.7174, -1.7174);
    p.close();
    p.paint(o.main);
    if (has(o, 0)) {
        // The craters have to stay in the crescent's body, which on the middle line runs from x =
        // 0.19 to 0.42.
        p.circle(0.28, 0.06, 0.05);
        p.fillFlat(o.main.darker(0.15));
        p.circle(0.2, -0.2, 0.035);
        p.fillFlat(o.main.darker(0.15));
        p.circle(0.14, 0.28, 0.04);
        p.fillFlat(o.main.darker(0.15));
    }
}

void cup(Pen& p, const SceneObject& o) {
    // Bit 1 is the steam, two wavy lines that both start at y = -0.26, just above the rim. Bit 0
    // is the heart on the front.
    if (has(o, 1)) {
        for (double x : {-0.14, 0.06}) {
            p.moveTo(x, -0.26);
            p.curveTo(x - 0.08, -0.34, x + 0.08, -0.4, x, -0.48);
        }
        p.stroke(grey.lighter(0.3), 1.3);
    }
    p.ellipse(-0.04, 0.4, 0.46, 0.08);
    p.paint(o.second);
    // The handle is the right half of an ellipse, stroked in ink at 3.6 and in colour at 1.6,
    // which leaves one line width of ink on each side. The cup is painted later and covers the
    // ends of the handle.
    p.arc(0.28, 0.04, 0.14, 0.16, -M_PI / 2, M_PI / 2);
    p.stroke(Pen::ink, 3.6);
    p.arc(0.28, 0.04, 0.14, 0.16, -M_PI / 2, M_PI / 2);
    p.stroke(o.main, 1.6);
    p.moveTo(-0.36, -0.2);
    p.lineTo(0.3, -0.2);
    p.lineTo(0.24, 0.3);
    p.curveTo(0.2, 0.4, -0.26, 0.4, -0.3, 0.3);
    p.close();
    p.paint(o.main);
    // The opening is centred on the rim, which runs from -0.36 to 0.3: middle -0.03, half width
    // 0.33.
    p.ellipse(-0.03, -0.2, 0.33, 0.05);
    p.paint(o.main.darker(0.35));
    if (has(o, 0)) {
        // The heart starts at its lower point, rises on the left to the dip at (-0.03, 0.04) and
        // comes back down the right. The control points mirror each other about x = -0.03, the
        // middle of the cup's rim.
        p.moveTo(-0.03, 0.22);
        p.curveTo(-0.2, 0.1, -0.14, -0.04, -0.03, 0.04);
        p.curveTo(0.08, -0.04, 0.14, 0.1, -0.03, 0.22);
        p.paint(o.accent);
    }
}

void teapot(Pen& p, const SceneObject& o) {
    // Spout and handle go down first, so the round body hides where they join. The handle uses the
    // angles from 90 to 270 degrees, the left half of its ellipse.
    p.polygon({0.22, 0.1, 0.5, -0.22, 0.46, -0.14, 0.3, 0.22});
    p.paint(o.main);
    p.arc(-0.32, 0.08, 0.14, 0.18, M_PI / 2, 1.5 * M_PI);
    p.stroke(Pen::ink, 3.6);
    p.arc(-0.32, 0.08, 0.14, 0.18, M_PI / 2, 1.5 * M_PI);
    p.stroke(o.main, 1.6);
    p.ellipse(0, 0.12, 0.34, 0.36);
    p.paint(o.main);
    p.ellipse(0, -0.2, 0.2, 0.08);
    p.paint(o.second);
    // Bit 0 is the knob on the lid and bit 1 the dots on the body.
    if (has(o, 0)) {
        p.circle(0, -0.32, 0.06);
        p.paint(o.second);
    }
    if (has(o, 1)) {
        const double d[][2] = {{-0.15, 0.05}, {0.1, 0.0}, {0.0, 0.25}, {-0.2, 0.3}, {0.2, 0.22}};
        for (auto& s : d) {
            p.circle(s[0], s[1], 0.045);
            p.fillFlat(o.accent);
        }
    }
    p.shine(-0.14, -0.02, 0.06, 0.08, 0.45);
}

void apple(Pen& p, const SceneObject& o) {
    // Stalk and leaf come before the fruit, so the fruit hides anything that reaches into it.
    p.moveTo(0, -0.3);
    p.curveTo(-0.02, -0.4, 0.02, -0.46, 0.06, -0.5);
    p.stroke(trunk.darker(0.2), 1.4);
    if (has(o, 0)) {
        p.moveTo(0.04, -0.38);
        p.curveTo(0.14, -0.5, 0.3, -0.46, 0.36, -0.42);
        p.curveTo(0.28, -0.3, 0.12, -0.3, 0.04, -0.38);
        p.paint(leaf);
    }
    // The outline goes down the right and back up the left with mirrored control points. It meets
    // the middle line at -0.24 and 0.4, inside the bulges on either side, which makes the dips at
    // the top and bottom.
    p.moveTo(0, -0.24);
    p.curveTo(0.25, -0.42, 0.5, -0.16, 0.42, 0.14);
    p.curveTo(0.34, 0.44, 0.1, 0.48, 0, 0.4);
    p.curveTo(-0.1, 0.48, -0.34, 0.44, -0.42, 0.14);
    p.curveTo(-0.5, -0.16, -0.25, -0.42, 0, -0.24);
    p.close();
    p.paint(o.main);
    p.shine(-0.2, -0.08, 0.07, 0.1, 0.5);
}

void jar(Pen& p, const SceneObject& o) {
    p.rect(-0.36, -0.38, 0.72, 0.86, 0.16);
    p.paint(glass.withAlpha(0.95));
    p.rect(-0.3, -0.16, 0.6, 0.58, 0.12);
    p.fill(o.main);
    // Bit 0 is the label. It is slightly wider than the contents, 0.64 against 0.6, so it seems to
    // lie on the glass.
    if (has(o, 0)) {
        p.rect(-0.32, -0.02, 0.64, 0.2, 0.02);
        p.paint(cream);
        p.moveTo(-0.2, 0.08);
        p.lineTo(0.2, 0.08);
        p.stroke(o.accent, 1.6);
    }
    p.rect(-0.3, -0.5, 0.6, 0.14, 0.3);
    p.paint(o.second);
    // The long highlight is painted last so that it runs across the label too, like a reflection
    // on the glass in front of it.
    p.rect(-0.27, -0.3, 0.08, 0.62, 0.3);
    p.fillFlat(white.withAlpha(0.45));
}

void cupcake(Pen& p, const SceneObject& o) {
    p.polygon({-0.34, 0.02, 0.34, 0.02, 0.25, 0.47, -0.25, 0.47});
    p.paint(o.second);
    for (double x : {-0.18, 0.0, 0.18}) {
        p.moveTo(x, 0.05);
        // The pleats lean inwards because the paper case narrows towards the bottom: a line
        // starting at 0.18 ends at 0.144.
        p.lineTo(x * 0.8, 0.45);
    }
    p.stroke(o.second.darker(0.25), 0.8);
    p.ellipse(-0.2, 0.0, 0.2, 0.14);
    p.ellipse(0.2, 0.0, 0.2, 0.14);
    p.ellipse(0.0, -0.14, 0.3, 0.2);
    p.ellipse(0.0, -0.28, 0.16, 0.12);
    p.blob(o.main);
    if (has(o, 1)) {
        const double s[][2] = {{-0.2, -0.04}, {0.05, -0.2}, {0.18, 0.0}, {-0.05, 0.02}};
        for (auto& d : s) {
            p.rect(d[0], d[1], 0.07, 0.035, 0.5);
            p.fillFlat(o.accent);
        }
    }
    // Bit 0 is the cherry. Its stalk is drawn first so that the fruit hides the lower end. The red
    // is fixed, so a change of accent affects the sprinkles of bit 1 but not the cherry.
    if (has(o, 0)) {
        p.moveTo(0.0, -0.38);
        p.curveTo(0.02, -0.44, 0.06, -0.48, 0.12, -0.5);
        p.stroke(trunk, 1.0);
        p.circle(0.0, -0.36, 0.09);
        p.paint(Colour::hex(0xe8505b));
    }
}

void mushroom(Pen& p, const SceneObject& o) {
    p.groundShadow(0.3);
    p.rect(-0.13, -0.02, 0.26, 0.46, 0.1);
    p.paint(cream);
    // The cap is the upper half of an ellipse closed by a shallow curve that sags to about 0.09 in
    // the middle. The stem begins at -0.02, so its top ends up behind the cap.
    p.moveTo(-0.46, 0.05);
    p.arc(0, 0.05, 0.46, 0.5, M_PI, 2 * M_PI);
    p.curveTo(0.3, 0.1, -0.3, 0.1, -0.46, 0.05);
    p.close();
    p.paint(o.main);
    if (has(o, 0)) {
        // Each row holds a spot's centre and its radius, as the spots differ in size.
        const double s[][3] = {{-0.22, -0.12, 0.07}, {0.05, -0.28, 0.08}, {0.25, -0.08, 0.06}};
        for (auto& d : s) {
            p.circle(d[0], d[1], d[2]);
            p.paint(white);
        }
    }
}

void snowman(Pen& p, const SceneObject& o) {
    p.groundShadow(0.34);
    // The arms are stroked before the snowballs and start inside the middle one, which hides their
    // inner ends. The balls then follow from the bottom up.
    p.moveTo(-0.16, -0.07);
    p.lineTo(-0.44, -0.2);
    p.moveTo(0.16, -0.07);
    p.lineTo(0.42, -0.16);
    p.lineTo(0.48, -0.22);
    p.stroke(trunk.darker(0.2), 1.3);
    p.circle(0, 0.26, 0.3);
    p.paint(white);
    p.circle(0, -0.06, 0.22);
    p.paint(white);
    p.circle(0, -0.29, 0.16);
    p.paint(white);
    if (has(o, 2)) {
        for (double y : {-0.1, 0.0, 0.17}) {
            p.circle(0, y, 0.035);
            p.fillFlat(Pen::ink);
        }
    }
    // The scarf is the one part that uses accent, so a new accent colour is invisible while bit 1
    // is clear.
    if (has(o, 1)) {
        p.rect(-0.2, -0.21, 0.4, 0.05, 0.5);
        p.paint(o.accent);
        p.rect(0.06, -0.19, 0.08, 0.16, 0.3);
        p.paint(o.accent);
    }
    eye(p, -0.06, -0.32, 0.025);
    eye(p, 0.06, -0.32, 0.025);
    p.polygon({0.0, -0.29, 0.2, -0.27, 0.0, -0.26});
    p.paint(orange);
    // The hat is the one part that uses main. With bit 0 clear, an object that differs from
    // another in main alone looks exactly the same.
    if (has(o, 0)) {
        p.rect(-0.2, -0.4, 0.4, 0.03, 0.2);
        p.paint(o.main);
        p.rect(-0.13, -0.5, 0.26, 0.1, 0.08);
        p.paint(o.main);
    }
}

void snowflake(Pen& p, const SceneObject& o) {
    // Builds the path and leaves the stroking to the caller, since it is needed once for the wide
    // ink line and once for the narrower coloured one. Each of the six arms carries two twigs,
    // 0.26 out from the centre and turned 0.7 radians to either side. On the first arm they run
    // from (0.26, 0) to about (0.352, 0.077) and (0.352, -0.077).
    auto arms = [&] {
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            double ca = std::cos(a);
            double sa = std::sin(a);
            p.moveTo(0, 0);
            p.lineTo(0.44 * ca, 0.44 * sa);
            double bx = 0.26 * ca;
            double by = 0.26 * sa;
            p.moveTo(bx, by);
            p.lineTo(bx + 0.12 * std::cos(a + 0.7), by + 0.12 * std::sin(a + 0.7));
            p.moveTo(bx, by);
            p.lineTo(bx + 0.12 * std::cos(a - 0.7), by + 0.12 * std::sin(a - 0.7));
        }
    };
    arms();
    p.stroke(Pen::ink, 2.6);
    arms();
    p.stroke(o.main, 1.2);
}

void barn(Pen& p, const SceneObject& o) {
    p.groundShadow(0.46);
    p.polygon({-0.42, -0.1, -0.28, -0.34, 0.0, -0.46, 0.28, -0.34, 0.42, -0.1, 0.42, 0.44, -0.42, 0.44});
    p.paint(o.main);
    // The roof line is traced twice with the same five points, ink below and colour above. Widths
    // of 3.2 and 1.5 leave 0.85 line widths of ink on each side.
    p.moveTo(-0.45, -0.08);
    p.lineTo(-0.29, -0.36);
    p.lineTo(0.0, -0.49);
    p.lineTo(0.29, -0.36);
    p.lineTo(0.45, -0.08);
    p.stroke(Pen::ink, 3.2);
    p.moveTo(-0.45, -0.08);
    p.lineTo(-0.29, -0.36);
    p.lineTo(0.0, -0.49);
    p.lineTo(0.29, -0.36);
    p.lineTo(0.45, -0.08);
    p.stroke(o.second, 1.5);
    p.rect(-0.2, 0.08, 0.4, 0.36);
    p.paint(o.main.darker(0.15));
    if (has(o, 0)) {
        p.moveTo(-0.2, 0.08);
        p.lineTo(0.2, 0.44);
        p.moveTo(0.2, 0.08);
        p.lineTo(-0.2, 0.44);
        p.stroke(o.second, 1.4);
    }
    // The cross of bit 0 ends exactly in the door's corners and its thick lines run over the
    // frame, so the frame is drawn again on top.
    p.rect(-0.2, 0.08, 0.4, 0.36);
    p.outline();
    if (has(o, 1)) {
        p.rect(-0.1, -0.28, 0.2, 0.16, 0.02);
        p.paint(Colour::hex(0xf9d648));
    }
}

void sheep(Pen& p, const SceneObject& o) {
    p.groundShadow(0.38);
    // The legs go first so that the fleece covers their tops.
    for (double x : {-0.24, -0.08, 0.1, 0.24}) {
        p.rect(x - 0.035, 0.18, 0.07, 0.26, 0.3);
        p.paint(Pen::ink.lighter(0.2));
    }
    // Each row is a puff's centre and radius. All six are put into one path before blob is called,
    // so the fleece is treated as one shape.
    const double puffs[][3] = {{-0.24, -0.02, 0.16}, {-0.06, -0.12, 0.17}, {0.12, -0.06, 0.16},
                               {-0.18, 0.14, 0.14},  {0.06, 0.14, 0.15},   {0.2, 0.08, 0.12}};
    for (auto& d : puffs) p.circle(d[0], d[1], d[2]);
    p.blob(o.main);
    p.ellipse(0.34, -0.12, 0.13, 0.2);
    p.paint(o.second);
    p.ellipse(0.24, -0.22, 0.07, 0.05);
    p.paint(o.second);
    eye(p, 0.38, -0.16, 0.025);
    // Bit 0 is the bell at the neck.
    if (has(o, 0)) {
        p.circle(0.26, 0.12, 0.055);
        p.paint(yellow);
    }
}

void haystack(Pen& p, const SceneObject& o) {
    p.groundShadow(0.46);
    p.moveTo(-0.46, 0.44);
    p.curveTo(-0.46, -0.1, -0.3, -0.46, 0, -0.46);
    p.curveTo(0.3, -0.46, 0.46, -0.1, 0.46, 0.44);
    p.close();
    p.paint(o.main);
    for (double x : {-0.28, -0.1, 0.08, 0.26}) {
        // The outer straws start lower so that they stay under the rounded top: x = -0.28 starts
        // at -0.06, and x = 0.08 at -0.16.
        p.moveTo(x, -0.2 + std::abs(x) * 0.5);
        p.lineTo(x + 0.05, 0.3);
    }
    p.stroke(o.main.darker(0.3), 0.7);
}

void building(Pen& p, const SceneObject& o) {
    // The mast stands behind the block, so it comes first. Bit 0 is the mast, bit 1 changes the
    // lit windows, bit 2 is the door.
    if (has(o, 0)) {
        p.moveTo(0, -0.42);
        p.lineTo(0, -0.5);
        p.stroke(Pen::ink, 1.2);
        p.circle(0, -0.49, 0.04);
        p.fillFlat(Colour::hex(0xe8505b));
    }
    p.rect(-0.46, -0.42, 0.92, 0.9, 0.03);
    p.paint(o.main);
    int cols = 3;
    int rows = 6;
    double ww = 0.16;
    double wh = 0.07;
    // The lit windows follow from the variant alone, so drawing the same object again lights the
    // same ones. The unsigned product wraps around at 32 bits, which is well defined. Variant 0
    // gives a pattern of 0, in which every window is dark.
    uint32_t pattern = uint32_t(o.variant) * 2654435761u;
    // Flips a fixed set of windows. Of the 18 low bits that the windows use, this mask has nine
    // set, so exactly nine windows change. With variant 0 that means nine lit windows instead of
    // none, the first being the middle one in the top row.
    if (has(o, 1)) pattern ^= 0x5a5a5a5au;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            double x = -0.36 + c * 0.26;
            double y = -0.36 + r * 0.12;
            // Windows are numbered row by row from 0 to 17, so the remainder changes nothing at
            // this size; it keeps the shift below 32 if the grid grows. The last row ends at 0.24
            // + 0.07 = 0.31, just above the door's top at 0.34, so a further row would run into
            // the door.
            bool lit = (pattern >> ((r * cols + c) % 31)) & 1u;
            p.rect(x, y, ww, wh, 0.02);
            p.paint(lit ? yellow : o.main.darker(0.45));
        }
    }
    if (has(o, 2)) {
        p.rect(-0.14, 0.34, 0.28, 0.14, 0.02);
        p.paint(o.accent);
    }
}

void streetLamp(Pen& p, const SceneObject& o) {
    // Bit 0 turns the lamp on: it adds the glow here and switches the lamp head to yellow further
    // down. The glow is painted first so that the post stands in front of it.
    if (has(o, 0)) {
        cairo_t* cr = p.cairo();
        // The glow stays inside the box: its radius is bounded by both box sides.
        double x = p.px(0);
        double y = p.py(-0.34);
        // The centre at -0.34 is 0.16 of the height from the top edge, so a limit of 0.15 keeps
        // the glow below it. Across, 0.45 stays within the half width of 0.5. The absolute values
        // keep the radius positive whichever way an axis runs.
        double r = std::min(std::abs(p.px(0.45) - p.px(0)), std::abs(p.py(0.15) - p.py(0)));
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.93, 0.5, 0.75);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.93, 0.5, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        // cairo_set_source took its own reference to the pattern, so this gives up the one held
        // here and prevents a leak.
        cairo_pattern_destroy(glow);
    }
    p.rect(-0.05, -0.34, 0.1, 0.78);
    p.paint(o.second);
    p.rect(-0.16, 0.42, 0.32, 0.06, 0.3);
    p.paint(o.second);
    p.rect(-0.2, -0.4, 0.4, 0.08, 0.3);
    p.paint(has(o, 0) ? yellow : o.main.lighter(0.3));
    p.polygon({-0.26, -0.4, 0.0, -0.48, 0.26, -0.4});
    p.paint(o.main);
}

void cactus(Pen& p, const SceneObject& o) {
    p.groundShadow(0.3);
    // The arms are thick bent lines, 6.4 in ink and 4.4 in colour, leaving one line width of ink
    // each side. They start at 0.12, inside the trunk's half width of 0.16, so the trunk painted
    // later hides their ends. bounds relies on 6.4 being the widest stroke. The right arm is
    // always there; the left one is bit 1.
    p.moveTo(0.12, 0.02);
    p.lineTo(0.32, 0.02);
    p.lineTo(0.32, -0.24);
    p.stroke(Pen::ink, 6.4);
    p.moveTo(0.12, 0.02);
    p.lineTo(0.32, 0.02);
    p.lineTo(0.32, -0.24);
    p.stroke(o.main, 4.4);
    if (has(o, 1)) {
        p.moveTo(-0.12, 0.14);
        p.lineTo(-0.32, 0.14);
        p.lineTo(-0.32, -0.1);
        p.stroke(Pen::ink, 6.4);
        p.moveTo(-0.12, 0.14);
        p.lineTo(-0.32, 0.14);
        p.lineTo(-0.32, -0.1);
        p.stroke(o.main, 4.4);
    }
    p.rect(-0.16, -0.38, 0.32, 0.84, 0.16);
    p.paint(o.main);
    for (double x : {-0.06, 0.06}) {
        p.moveTo(x, -0.3);
        p.lineTo(x, 0.4);
    }
    p.stroke(o.main.darker(0.25), 0.6);
    if (has(o, 0)) {
        // Five petals stand 72 degrees apart round the top of the trunk; ringY keeps the ring
        // round in a box that is not square.
        for (int i = 0; i < 5; ++i) {
            double a = i * 2 * M_PI / 5;
            p.circle(0.07 * std::cos(a), ringY(o, -0.42, 0.07, a), 0.07);
        }
        p.blob(o.accent);
        p.circle(0, -0.42, 0.04);
        p.fillFlat(yellow);
    }
}

void pyramid(Pen& p, const SceneObject& o) {
    p.groundShadow(0.48);
    p.polygon({-0.48, 0.44, 0.0, -0.46, 0.48, 0.44});
    p.paint(o.main);
    // The shaded side is laid over the right part of the body and covers its edge there, so the
    // whole triangle is outlined again at the end.
    p.polygon({0.0, -0.46, 0.48, 0.44, 0.12, 0.44});
    p.fillFlat(o.main.darker(0.14));
    for (double y : {-0.1, 0.15}) {
        // Half the width of the pyramid at height y, by similar triangles: the tip is at -0.46,
        // the height 0.9 and the base half width 0.48. y = -0.1 gives 0.36 / 0.9 * 0.48 = 0.192,
        // so the course line ends on both sloping sides.
        double half = (y + 0.46) / 0.9 * 0.48;
        p.moveTo(-half, y);
        p.lineTo(half, y);
    }
    p.stroke(o.main.darker(0.3), 0.6);
    if (has(o, 0)) {
        p.rect(-0.07, 0.28, 0.14, 0.16, 0.3);
        p.paint(Pen::ink.lighter(0.2));
    }
    p.polygon({-0.48, 0.44, 0.0, -0.46, 0.48, 0.44});
    p.outline();
}

void palmTree(Pen& p, const SceneObject& o) {
    p.groundShadow(0.3);
    p.moveTo(-0.06, 0.46);
    p.curveTo(-0.04, 0.1, 0.04, -0.1, 0.06, -0.26);
    p.lineTo(0.12, -0.26);
    p.curveTo(0.1, -0.1, 0.04, 0.1, 0.07, 0.46);
    p.close();
    p.paint(trunk);
    for (double y : {0.3, 0.12, -0.05}) {
        p.moveTo(-0.04 + y * 0.03, y);
        p.lineTo(0.07 + y * 0.01, y - 0.03);
    }
    p.stroke(trunk.darker(0.3), 0.6);
    // The coconuts go down before the leaves, which may then hang over them.
    if (has(o, 0)) {
        for (double x : {0.03, 0.15}) {
            p.circle(x, -0.23, 0.06);
            p.paint(Colour::hex(0x8a5a3a));
        }
    }
    const double tips[][2] = {{-0.46, -0.12}, {-0.3, -0.46}, {0.1, -0.5}, {0.46, -0.36}, {0.42, -0.06}};
    for (auto& t : tips) {
        // A broad leaf arching out from the crown, with a midrib.
        double bx = 0.09;
        double by = -0.3;
        double mx = (bx + t[0]) / 2;
        double my = (by + t[1]) / 2 - 0.08;
        // The vector at right angles to the line from crown to tip, scaled to 0.09, gives the leaf
        // its breadth. For the tip (0.46, -0.36) the line is (0.37, -0.06), so the vector (0.06,
        // 0.37) becomes about (0.014, 0.089). A tip placed exactly on the crown would give a
        // length of zero and a division by it. The extra -0.08 on the midpoint raises the middle,
        // which makes the leaf arch.
        double nx = -(t[1] - by);
        double ny = t[0] - bx;
        double len = std::sqrt(nx * nx + ny * ny);
        nx = nx / len * 0.09;
        ny = ny / len * 0.09;
        p.moveTo(bx, by);
        p.curveTo(mx + nx, my + ny, t[0] + nx * 0.3, t[1] + ny * 0.3, t[0], t[1]);
        p.curveTo(mx - nx * 0.6, my - ny * 0.6 + 0.06, bx, by + 0.05, bx, by);
        p.close();
        p.paint(o.main);
        p.moveTo(bx, by);
        p.curveTo(mx, my, t[0], t[1], t[0], t[1]);
        p.stroke(o.main.darker(0.3), 0.6);
    }
}

void ball(Pen& p, const SceneObject& o) {
    p.groundShadow(0.34);
    p.circle(0, 0.0, 0.42);
    p.paint(o.main);
    cairo_t* cr = p.cairo();
    // The side panels run out to the corners of the box, and the clip trims them to the ball.
    cairo_save(cr);
    p.circle(0, 0.0, 0.42);
    cairo_clip(cr);
    p.moveTo(-0.5, -0.5);
    p.curveTo(-0.1, -0.2, -0.1, 0.2, -0.5, 0.5);
    p.lineTo(-0.5, -0.5);
    p.close();
    p.fill(o.second);
    p.moveTo(0.5, -0.5);
    p.curveTo(0.1, -0.2, 0.1, 0.2, 0.5, 0.5);
    p.close();
    p.fill(o.second);
    if (has(o, 0)) {
        p.rect(-0.5, -0.07, 1.0, 0.14);
        p.fill(o.accent);
    }
    // The clip must be lifted before the ball is outlined, since it would cut off the outer half
    // of the line.
    cairo_restore(cr);
    p.circle(0, 0.0, 0.42);
    p.outline();
    p.shine(-0.15, -0.2, 0.08, 0.06, 0.6);
}

void toyBlock(Pen& p, const SceneObject& o) {
    p.groundShadow(0.44);
    // Lighter top, darker side and plain front make the block look solid. The front is painted
    // last, over the inner edges of the other two.
    p.polygon({-0.44, -0.24, -0.24, -0.44, 0.44, -0.44, 0.24, -0.24});
    p.paint(o.main.lighter(0.25));
    p.polygon({0.24, -0.24, 0.44, -0.44, 0.44, 0.26, 0.24, 0.44});
    p.paint(o.main.darker(0.2));
    p.rect(-0.44, -0.24, 0.68, 0.68, 0.04);
    p.paint(o.main);
    if (has(o, 0)) {
        // The variant sets the number of dots, from 1 to 4: variant 6 gives 1 + 2 = 3. Row n - 1
        // of the table has n entries in use; the rest are zeros that the loop never reaches.
        int n = 1 + (o.variant % 4);
        const double spots[4][4][2] = {{{0, 0}},
                                       {{-0.15, -0.05}, {0.15, 0.25}},
                                       {{-0.15, -0.05}, {0.0, 0.1}, {0.15, 0.25}},
                                       {{-0.15, -0.05}, {0.15, -0.05}, {-0.15, 0.25}, {0.15, 0.25}}};
        for (int i = 0; i < n; ++i) {
            // The front face runs from -0.44 to 0.24, so its middle is at -0.1 and the dots are
            // moved there. A single dot is put at y = 0.1, the middle of the face from -0.24 to
            // 0.44; the other rows are already centred on that height.
            double x = spots[n - 1][i][0] - 0.1;
            double y = n == 1 ? 0.1 : spots[n - 1][i][1];
            p.circle(x, y, 0.06);
            p.paint(o.accent);
        }
    }
}

void duck(Pen& p, const SceneObject& o) {
    p.groundShadow(0.38);
    p.moveTo(-0.44, 0.0);
    p.curveTo(-0.4, 0.46, 0.4, 0.5, 0.4, 0.16);
    p.curveTo(0.4, 0.0, 0.2, -0.02, 0.1, 0.0);
    p.lineTo(-0.3, 0.0);
    p.lineTo(-0.46, -0.12);
    p.close();
    p.paint(o.main);
    p.circle(0.16, -0.2, 0.21);
    p.paint(o.main);
    p.polygon({0.34, -0.2, 0.5, -0.14, 0.34, -0.08});
    p.paint(orange);
    eye(p, 0.22, -0.26, 0.035);
    p.moveTo(-0.2, 0.12);
    p.curveTo(-0.1, 0.3, 0.12, 0.28, 0.16, 0.14);
    p.outline(0.9);
    // Bit 0 is the bow at the neck, two triangles that share the corner (0.02, 0.02).
    if (has(o, 0)) {
        p.polygon({0.02, 0.02, -0.1, -0.06, -0.1, 0.1});
        p.paint(o.accent);
        p.polygon({0.02, 0.02, 0.14, -0.06, 0.14, 0.1});
        p.paint(o.accent);
    }
}

void boat(Pen& p, const SceneObject& o) {
    // The mast at -0.02 stays visible between the sails, which begin 0.04 to either side of it.
    // The hull comes after and covers the foot of the mast. Bit 0 is the flag and bit 1 the
    // portholes.
    p.moveTo(-0.02, 0.18);
    p.lineTo(-0.02, -0.44);
    p.stroke(trunk.darker(0.2), 1.4);
    p.polygon({0.02, -0.42, 0.38, 0.12, 0.02, 0.12});
    p.paint(o.second);
    p.polygon({-0.06, -0.3, -0.06, 0.12, -0.32, 0.12});
    p.paint(o.second.darker(0.06));
    if (has(o, 0)) {
        p.polygon({-0.02, -0.5, -0.22, -0.45, -0.02, -0.4});
        p.paint(o.accent);
    }
    p.polygon({-0.48, 0.16, 0.48, 0.16, 0.34, 0.42, -0.34, 0.42});
    p.paint(o.main);
    if (has(o, 1)) {
        for (double x : {-0.18, 0.02, 0.22}) {
            p.circle(x, 0.28, 0.045);
            p.paint(glass);
        }
    }
}

void umbrella(Pen& p, const SceneObject& o) {
    p.groundShadow(0.3);
    p.moveTo(0, -0.2);
    p.lineTo(0, 0.46);
    p.stroke(Pen::ink, 1.3);
    // The canopy's path is needed for the fill, the clip and the outline, and each of these uses
    // it up, so it is rebuilt from one place. The arc ends on the right, and four scallops of 0.24
    // lead back to the start at -0.48.
    auto canopy = [&] {
        p.moveTo(-0.48, 0.0);
        p.arc(0, 0.0, 0.48, 0.46, M_PI, 2 * M_PI);
        for (int i = 0; i < 4; ++i) {
            double x0 = 0.48 - i * 0.24;
            p.curveTo(x0 - 0.06, -0.08, x0 - 0.18, -0.08, x0 - 0.24, 0.0);
        }
        p.close();
    };
    canopy();
    p.fill(o.main);
    if (has(o, 0)) {
        cairo_t* cr = p.cairo();
        cairo_save(cr);
        canopy();
        cairo_clip(cr);
        // Two wedges from the top form the coloured panels. Their straight lower edges would stick
        // out below the scallops, so the clip cuts them to the canopy.
        p.polygon({0.0, -0.5, -0.3, 0.0, -0.14, 0.0});
        p.polygon({0.0, -0.5, 0.14, 0.0, 0.3, 0.0});
        p.fill(o.second);
        cairo_restore(cr);
    }
    canopy();
    p.outline();
    p.circle(0, -0.46, 0.03);
    p.paint(o.main);
}

void sandcastle(Pen& p, const SceneObject& o) {
    p.groundShadow(0.46);
    // Adds one tower to the path, from the ground at 0.44 up to its battlements. The width is
    // split into five steps; the even ones stand at top and the odd ones are 0.05 lower, giving
    // three teeth and two gaps. The middle tower of width 0.4 therefore has steps of 0.08.
    auto crenel = [&](double x, double top, double width) {
        double step = width / 5;
        p.moveTo(x, 0.44);
        p.lineTo(x, top);
        for (int i = 0; i < 5; ++i) {
            double y = (i % 2 == 0) ? top : top + 0.05;
            p.lineTo(x + i * step, y);
            p.lineTo(x + (i + 1) * step, y);
        }
        p.lineTo(x + width, 0.44);
        p.close();
    };
    crenel(-0.46, -0.06, 0.28);
    p.paint(o.main.darker(0.05));
    crenel(0.18, -0.06, 0.28);
    p.paint(o.main.darker(0.05));
    // The middle tower overlaps each side tower by 0.02 and is painted last, so it stands in front
    // and no gap shows between them.
    crenel(-0.2, -0.24, 0.4);
    p.paint(o.main);
    if (has(o, 1)) {
        p.moveTo(-0.08, 0.44);
        p.lineTo(-0.08, 0.24);
        p.arc(0, 0.24, 0.08, 0.08, M_PI, 2 * M_PI);
        p.lineTo(0.08, 0.44);
        p.close();
        p.paint(Pen::ink.lighter(0.2));
    }
    if (has(o, 0)) {
        p.moveTo(0, -0.24);
        p.lineTo(0, -0.48);
        p.stroke(Pen::ink, 1.0);
        p.polygon({0.0, -0.49, 0.2, -0.43, 0.0, -0.37});
        p.paint(o.accent);
    }
}

void bucket(Pen& p, const SceneObject& o) {
    p.groundShadow(0.36);
    // The handle is the upper half of an ellipse. Its ends at y = -0.16 are later covered by the
    // rim, which spans -0.22 to -0.12.
    p.arc(0, -0.16, 0.36, 0.3, M_PI, 2 * M_PI);
    p.stroke(Pen::ink, 1.3);
    p.polygon({-0.38, -0.16, 0.38, -0.16, 0.3, 0.44, -0.3, 0.44});
    p.paint(o.main);
    p.rect(-0.42, -0.22, 0.84, 0.1, 0.3);
    p.paint(o.second);
    if (has(o, 0)) {
        // The star is centred at 0.14, halfway down the bucket between -0.16 and 0.44.
        starShape(p, 0.16, 0.07, 0.14);
        p.paint(o.accent);
    }
}

void present(Pen& p, const SceneObject& o) {
    p.groundShadow(0.44);
    p.rect(-0.4, -0.12, 0.8, 0.56, 0.03);
    p.paint(o.main);
    p.rect(-0.46, -0.26, 0.92, 0.16, 0.03);
    p.paint(o.main.lighter(0.1));
    p.rect(-0.07, -0.26, 0.14, 0.7);
    p.paint(o.second);
    // Bit 1 is the crosswise ribbon and bit 0 the bow. The bow's knot follows its loops so that it
    // covers the place where they meet.
    if (has(o, 1)) {
        p.rect(-0.4, 0.1, 0.8, 0.1);
        p.paint(o.second);
    }
    if (has(o, 0)) {
        p.ellipse(-0.15, -0.36, 0.15, 0.1);
        p.paint(o.second);
        p.ellipse(0.15, -0.36, 0.15, 0.1);
        p.paint(o.second);
        p.circle(0, -0.3, 0.06);
        p.paint(o.second.darker(0.1));
    }
}

void chicken(Pen& p, const SceneObject& o) {
    p.groundShadow(0.3);
    p.moveTo(-0.04, 0.3);
    p.lineTo(-0.06, 0.46);
    p.moveTo(0.1, 0.3);
    p.lineTo(0.12, 0.46);
    p.stroke(orange.darker(0.1), 1.2);
    p.polygon({-0.3, -0.02, -0.46, -0.22, -0.36, 0.08});
    p.paint(o.main);
    p.ellipse(0, 0.1, 0.34, 0.26);
    p.paint(o.main);
    p.circle(0.24, -0.18, 0.15);
    p.paint(o.main);
    // The comb is painted after the head and so lies on top of it. Its red is fixed, as is that of
    // the wattle under the beak, which is bit 0.
    p.circle(0.2, -0.33, 0.05);
    p.circle(0.27, -0.35, 0.05);
    p.blob(Colour::hex(0xe8505b));
    p.polygon({0.37, -0.2, 0.48, -0.15, 0.37, -0.1});
    p.paint(orange);
    eye(p, 0.28, -0.2, 0.03);
    if (has(o, 0)) {
        p.ellipse(0.36, -0.04, 0.03, 0.06);
        p.paint(Colour::hex(0xe8505b));
    }
    p.moveTo(-0.16, 0.06);
    p.curveTo(-0.06, 0.22, 0.1, 0.2, 0.14, 0.08);
    p.outline(0.8);
}

void pumpkin(Pen& p, const SceneObject& o) {
    p.groundShadow(0.42);
    p.moveTo(0, -0.26);
    p.curveTo(0.0, -0.36, 0.04, -0.42, 0.1, -0.46);
    p.stroke(Pen::ink, 3.0);
    p.moveTo(0, -0.26);
    p.curveTo(0.0, -0.36, 0.04, -0.42, 0.1, -0.46);
    p.stroke(leaf.darker(0.2), 1.6);
    // The outer ribs are darker and go first; the lighter middle rib overlaps both, so the pumpkin
    // looks round. Its top at 0.1 - 0.36 = -0.26 is where the stalk starts.
    p.ellipse(-0.22, 0.1, 0.24, 0.34);
    p.paint(o.main.darker(0.05));
    p.ellipse(0.22, 0.1, 0.24, 0.34);
    p.paint(o.main.darker(0.05));
    p.ellipse(0, 0.1, 0.2, 0.36);
    p.paint(o.main);
    if (has(o, 0)) {
        p.moveTo(0.06, -0.32);
        p.curveTo(0.2, -0.48, 0.36, -0.38, 0.4, -0.34);
        p.curveTo(0.3, -0.24, 0.14, -0.24, 0.06, -0.32);
        p.paint(leaf);
    }
}

void robot(Pen& p, const SceneObject& o) {
    p.groundShadow(0.36);
    if (has(o, 0)) {
        p.moveTo(0, -0.34);
        p.lineTo(0, -0.46);
        p.stroke(Pen::ink, 1.2);
        p.circle(0, -0.46, 0.05);
        p.paint(Colour::hex(0xe8505b));
    }
    // Arms and legs come before the body. The legs start at 0.36 and the body ends at 0.38, so
    // their tops are hidden.
    p.rect(-0.4, 0.0, 0.12, 0.26, 0.4);
    p.paint(o.second);
    p.rect(0.28, 0.0, 0.12, 0.26, 0.4);
    p.paint(o.second);
    p.rect(-0.2, 0.36, 0.12, 0.1);
    p.paint(o.second);
    p.rect(0.08, 0.36, 0.12, 0.1);
    p.paint(o.second);
    p.rect(-0.28, -0.04, 0.56, 0.42, 0.08);
    p.paint(o.main);
    p.rect(-0.22, -0.36, 0.44, 0.3, 0.1);
    p.paint(o.main);
    for (double x : {-0.09, 0.09}) {
        p.circle(x, -0.22, 0.06);
        p.paint(white);
        p.circle(x, -0.22, 0.028);
        p.fillFlat(Pen::ink);
    }
    if (has(o, 1)) {
        // The lights of bit 1 have fixed colours, so recolouring the robot leaves them alone.
        const uint32_t lights[] = {0xe8505b, 0xf9d648, 0x4caf6a};
        for (int i = 0; i < 3; ++i) {
            p.circle(-0.14 + i * 0.14, 0.14, 0.05);
            p.paint(Colour::hex(lights[i]));
        }
    }
}

void ladybug(Pen& p, const SceneObject& o) {
    p.circle(0, -0.3, 0.17);
    p.paint(Pen::ink.lighter(0.15));
    p.ellipse(0, 0.08, 0.44, 0.38);
    p.paint(o.main);
    p.moveTo(0, -0.28);
    p.lineTo(0, 0.44);
    p.outline(0.9);
    // The spots of bit 0 are ink; the wing cases are the one part that follows a colour of the
    // object, main.
    if (has(o, 0)) {
        const double s[][2] = {{-0.22, -0.05}, {0.22, -0.05}, {-0.18, 0.22}, {0.18, 0.22}};
        for (auto& d : s) {
            p.circle(d[0], d[1], 0.08);
            p.fillFlat(Pen::ink);
        }
    }
    eye(p, -0.07, -0.34, 0.03);
    eye(p, 0.07, -0.34, 0.03);
}

void owl(Pen& p, const SceneObject& o) {
    // Bit 0 is the ear tufts, painted first so that the body hides their lower ends.
    if (has(o, 0)) {
        p.polygon({-0.36, -0.2, -0.34, -0.48, -0.14, -0.3});
        p.paint(o.main);
        p.polygon({0.36, -0.2, 0.34, -0.48, 0.14, -0.3});
        p.paint(o.main);
    }
    p.ellipse(0, 0.06, 0.4, 0.42);
    p.paint(o.main);
    p.ellipse(0, 0.2, 0.24, 0.24);
    p.fill(o.second);
    for (double x : {-0.16, 0.16}) {
        p.circle(x, -0.12, 0.15);
        p.paint(white);
        p.circle(x, -0.12, 0.07);
        p.fillFlat(Pen::ink);
        // The glints are shifted to the same side in both eyes, not mirrored, so that the light
        // seems to come from one direction.
        p.circle(x + 0.025, -0.14, 0.025);
        p.fillFlat(white);
    }
    p.polygon({-0.06, 0.0, 0.06, 0.0, 0.0, 0.1});
    p.paint(orange);
    p.moveTo(-0.08, 0.46);
    p.lineTo(-0.08, 0.5);
    p.moveTo(0.08, 0.46);
    p.lineTo(0.08, 0.5);
    p.stroke(orange, 1.2);
}

// Besides the shared ink and white, just main and its darker shade are used. Detail bits, second
// and accent are not read, so changing them has no effect on a rock.
void rock(Pen& p, const SceneObject& o) {
    p.groundShadow(0.46);
    p.moveTo(-0.46, 0.42);
    p.curveTo(-0.5, 0.0, -0.3, -0.4, 0.0, -0.42);
    p.curveTo(0.3, -0.44, 0.44, -0.1, 0.48, 0.42);
    p.close();
    p.paint(o.main);
    p.ellipse(-0.14, -0.18, 0.12, 0.08);
    p.fillFlat(white.withAlpha(0.3));
    p.moveTo(0.1, 0.0);
    p.curveTo(0.2, 0.1, 0.28, 0.1, 0.34, 0.2);
    p.stroke(o.main.darker(0.3), 0.8);
}

void wallClock(Pen& p, const SceneObject& o) {
    p.circle(0, 0, 0.47);
    p.paint(o.main);
    p.circle(0, 0, 0.37);
    p.paint(cream);
    // Here the detail bit does not add a part but doubles the radius of the marks from 0.025 to
    // 0.05.
    double tickR = has(o, 0) ? 0.05 : 0.025;
    // Steps of three hours give marks at 0, 90, 180 and 270 degrees alone.
    for (int i = 0; i < 12; i += 3) {
        double a = i * M_PI / 6;
        p.circle(0.29 * std::cos(a), 0.29 * std::sin(a), tickR);
        p.fillFlat(Pen::ink);
    }
    p.moveTo(0, 0);
    p.lineTo(0.0, -0.24);
    p.moveTo(0, 0);
    p.lineTo(0.18, 0.06);
    p.stroke(Pen::ink, 1.4);
    p.circle(0, 0, 0.04);
    p.fillFlat(o.accent);
}

void pottedPlant(Pen& p, const SceneObject& o) {
    // Each row is a leaf: the tip's x and y, then the foot's x and y. The feet lie between 0.04
    // and 0.1, behind the rim that spans 0.04 to 0.14, so the pot must be painted after the
    // leaves.
    const double leaves[][4] = {
        {-0.34, -0.18, -0.05, 0.08}, {0.36, -0.26, 0.05, 0.06}, {-0.12, -0.44, 0.0, 0.04}, {0.2, -0.1, 0.02, 0.1}};
    for (auto& l : leaves) {
        p.moveTo(l[2], l[3]);
        p.curveTo(l[0] * 0.3, l[1], l[0], l[1] - 0.02, l[0], l[1]);
        p.curveTo(l[0] * 0.8, l[1] + 0.14, l[2] + 0.05, l[3], l[2], l[3]);
        p.close();
        p.paint(leaf);
    }
    if (has(o, 0)) {
        for (int i = 0; i < 5; ++i) {
            double a = i * 2 * M_PI / 5;
            p.circle(0.2 + 0.07 * std::cos(a), ringY(o, -0.36, 0.07, a), 0.07);
        }
        p.blob(o.accent);
        p.circle(0.2, -0.36, 0.04);
        p.fillFlat(yellow);
    }
    p.polygon({-0.3, 0.08, 0.3, 0.08, 0.22, 0.48, -0.22, 0.48});
    p.paint(o.main);
    p.rect(-0.34, 0.04, 0.68, 0.1, 0.3);
    p.paint(o.main.lighter(0.1));
}

void coral(Pen& p, const SceneObject& o) {
    // The branches are open lines, not outlines, and get their thickness from the stroke: 6.0 in
    // ink below 4.0 in colour leaves one line width of ink per side. The path is built twice
    // because the first stroke uses it up.
    auto branches = [&] {
        p.moveTo(0, 0.48);
        p.lineTo(0, 0.0);
        p.lineTo(-0.25, -0.3);
        p.lineTo(-0.3, -0.44);
        p.moveTo(0, 0.0);
        p.lineTo(0.22, -0.2);
        p.lineTo(0.36, -0.4);
        p.moveTo(-0.1, 0.14);
        p.lineTo(-0.36, 0.0);
        p.moveTo(0.22, -0.2);
        p.lineTo(0.1, -0.42);
        p.moveTo(0.05, 0.22);
        p.lineTo(0.36, 0.08);
    };
    branches();
    p.stroke(Pen::ink, 6.0);
    branches();
    p.stroke(o.main, 4.0);
}

void fence(Pen& p, const SceneObject& o) {
    p.groundShadow(0.48);
    p.rect(-0.48, -0.12, 0.96, 0.12, 0.1);
    p.paint(o.main.darker(0.06));
    p.rect(-0.48, 0.18, 0.96, 0.12, 0.1);
    p.paint(o.main.darker(0.06));
    for (int i = 0; i < 5; ++i) {
        // Bit 0 set means the fence is whole; with it clear, the middle picket is left out and the
        // rails show through the gap. The pickets are 0.2 apart and 0.14 wide, and the last one
        // ends at 0.5, the edge of the box.
        if (i == 2 && !has(o, 0)) continue;
        double x = -0.44 + i * 0.2;
        p.moveTo(x, 0.44);
        p.lineTo(x, -0.3);
        p.lineTo(x + 0.07, -0.44);
        p.lineTo(x + 0.14, -0.3);
        p.lineTo(x + 0.14, 0.44);
        p.close();
        p.paint(o.main);
    }
}

void comet(Pen& p, const SceneObject& o) {
    cairo_t* cr = p.cairo();
    p.moveTo(0.22, -0.36);
    p.curveTo(-0.1, -0.34, -0.3, -0.2, -0.5, -0.06);
    p.curveTo(-0.3, 0.0, -0.1, 0.2, 0.22, 0.36);
    p.close();
    // The gradient runs level from the head to the tail's end and fades from 0.85 to nothing. Its
    // ends go through px because cairo wants device positions here, while the path was given to
    // Pen in box fractions.
    cairo_pattern_t* tail = cairo_pattern_create_linear(p.px(0.25), 0, p.px(-0.5), 0);
    cairo_pattern_add_color_stop_rgba(tail, 0, o.main.r, o.main.g, o.main.b, 0.85);
    cairo_pattern_add_color_stop_rgba(tail, 1, o.main.r, o.main.g, o.main.b, 0.0);
    cairo_set_source(cr, tail);
    // Filling through cairo directly leaves the tail without an ink outline, which would spoil the
    // fade.
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    for (double y : {-0.16, 0.0, 0.16}) {
        p.moveTo(0.05, y);
        // The streaks draw together towards the tail's end: those at 0.16 either way finish at x =
        // -0.14 and a height of 0.096, and the middle one runs on to -0.3.
        p.lineTo(-0.3 + std::abs(y), y * 0.6);
    }
    p.stroke(white.withAlpha(0.7), 0.8);
    p.circle(0.28, 0.0, 0.18);
    p.paint(o.main);
    p.shine(0.22, -0.1, 0.06, 0.08, 0.7);
}

void satellite(Pen& p, const SceneObject& o) {
    for (double s : {-1.0, 1.0}) {
        // rect takes the left edge, so the panels cannot be mirrored by a sign alone. The left one
        // covers -0.5 to -0.2 and the right one 0.2 to 0.5.
        double x = s > 0 ? 0.2 : -0.5;
        p.moveTo(s * 0.12, 0.0);
        p.lineTo(s * 0.22, 0.0);
        p.stroke(Pen::ink, 1.2);
        p.rect(x, -0.22, 0.3, 0.44, 0.05);
        p.paint(o.second);
        p.moveTo(x + 0.1, -0.22);
        p.lineTo(x + 0.1, 0.22);
        p.moveTo(x + 0.2, -0.22);
        p.lineTo(x + 0.2, 0.22);
        p.moveTo(x, 0.0);
        p.lineTo(x + 0.3, 0.0);
        p.stroke(o.second.lighter(0.45), 0.6);
    }
    if (has(o, 0)) {
        p.moveTo(0, -0.26);
        p.lineTo(0.08, -0.4);
        p.stroke(Pen::ink, 1.0);
        // The vertical radius is multiplied by w / h, the same correction as in ringY, so the dish
        // stays round. In a box 200 wide and 100 high, 0.12 of the width and 0.24 of the height
        // are both 24 pixels. close adds the dish's straight edge.
        p.arc(0.08, -0.38, 0.12, 0.12 * o.w / o.h, M_PI * 0.9, M_PI * 2.1);
        p.close();
        p.paint(white);
    }
    p.rect(-0.14, -0.28, 0.28, 0.56, 0.1);
    p.paint(o.main);
    p.circle(0, -0.06, 0.05);
    p.paint(o.accent);
}

}  // namespace

// Draws the object in its own box, or nothing if it is hidden. The hidden test comes first, so it
// holds for library drawings too, and for those the kind is not looked at.
void ObjectPainter::draw(cairo_t* cr, const SceneObject& o) {
    if (o.hidden) return;
    if (o.art >= 0) {
        ArtPainter::draw(cr, o);
        return;
    }
    Pen p(cr, o);
    // There is no default branch, so compilers that check switches over enums can report a kind
    // that was added without a painter. A new kind needs its own function and a case here, and a
    // look at bounds if it strokes wider lines.
    switch (o.kind) {
        case ObjectKind::House:
            house(p, o);
            break;
        case ObjectKind::TreeRound:
            treeRound(p, o);
            break;
        case ObjectKind::PineTree:
            pineTree(p, o);
            break;
        case ObjectKind::Flower:
            flower(p, o);
            break;
        case ObjectKind::Bush:
            bush(p, o);
            break;
        case ObjectKind::Cloud:
            cloud(p, o);
            break;
        case ObjectKind::Sun:
            sun(p, o);
            break;
        case ObjectKind::Bird:
            bird(p, o);
            break;
        case ObjectKind::Car:
            car(p, o);
            break;
        case ObjectKind::Balloon:
            balloon(p, o);
            break;
        case ObjectKind::Kite:
            kite(p, o);
            break;
        case ObjectKind::Butterfly:
            butterfly(p, o);
            break;
        case ObjectKind::Fish:
            fish(p, o);
            break;
        case ObjectKind::Starfish:
            starfish(p, o);
            break;
        case ObjectKind::Shell:
            shell(p, o);
            break;
        case ObjectKind::Seaweed:
            seaweed(p, o);
            break;
        case ObjectKind::Bubble:
            bubble(p, o);
            break;
        case ObjectKind::Crab:
            crab(p, o);
            break;
        case ObjectKind::Jellyfish:
            jellyfish(p, o);
            break;
        case ObjectKind::Planet:
            planet(p, o);
            break;
        case ObjectKind::Star:
            star(p, o);
            break;
        case ObjectKind::Rocket:
            rocket(p, o);
            break;
        case ObjectKind::Ufo:
            ufo(p, o);
            break;
        case ObjectKind::Moon:
            moon(p, o);
            break;
        case ObjectKind::Cup:
            cup(p, o);
            break;
        case ObjectKind::Teapot:
            teapot(p, o);
            break;
        case ObjectKind::Apple:
            apple(p, o);
            break;
        case ObjectKind::Jar:
            jar(p, o);
            break;
        case ObjectKind::Cupcake:
            cupcake(p, o);
            break;
        case ObjectKind::Mushroom:
            mushroom(p, o);
            break;
        case ObjectKind::Snowman:
            snowman(p, o);
            break;
        case ObjectKind::Snowflake:
            snowflake(p, o);
            break;
        case ObjectKind::Barn:
            barn(p, o);
            break;
        case ObjectKind::Sheep:
            sheep(p, o);
            break;
        case ObjectKind::Haystack:
            haystack(p, o);
            break;
        case ObjectKind::Building:
            building(p, o);
            break;
        case ObjectKind::StreetLamp:
            streetLamp(p, o);
            break;
        case ObjectKind::Cactus:
            cactus(p, o);
            break;
        case ObjectKind::Pyramid:
            pyramid(p, o);
            break;
        case ObjectKind::PalmTree:
            palmTree(p, o);
            break;
        case ObjectKind::Ball:
            ball(p, o);
            break;
        case ObjectKind::ToyBlock:
            toyBlock(p, o);
            break;
        case ObjectKind::Duck:
            duck(p, o);
            break;
        case ObjectKind::Boat:
            boat(p, o);
            break;
        case ObjectKind::Umbrella:
            umbrella(p, o);
            break;
        case ObjectKind::Sandcastle:
            sandcastle(p, o);
            break;
        case ObjectKind::Bucket:
            bucket(p, o);
            break;
        case ObjectKind::Present:
            present(p, o);
            break;
        case ObjectKind::Chicken:
            chicken(p, o);
            break;
        case ObjectKind::Pumpkin:
            pumpkin(p, o);
            break;
        case ObjectKind::Robot:
            robot(p, o);
            break;
        case ObjectKind::Ladybug:
            ladybug(p, o);
            break;
        case ObjectKind::Owl:
            owl(p, o);
            break;
        case ObjectKind::Rock:
            rock(p, o);
            break;
        case ObjectKind::WallClock:
            wallClock(p, o);
            break;
        case ObjectKind::PottedPlant:
            pottedPlant(p, o);
            break;
        case ObjectKind::Coral:
            coral(p, o);
            break;
        case ObjectKind::Fence:
            fence(p, o);
            break;
        case ObjectKind::Comet:
            comet(p, o);
            break;
        case ObjectKind::Satellite:
            satellite(p, o);
            break;
        case ObjectKind::Count:
            break;
    }
    // Drops any path left over by a painter. The current path is not part of what cairo_save and
    // cairo_restore handle, so a leftover would join the next shape drawn on this context.
    cairo_new_path(cr);
}

// Returns the pixels a drawing may touch, rounded outwards so that partly covered ones count. It
// does not look at hidden, so a hidden object still has a box.
PixelBox ObjectPainter::bounds(const SceneObject& o) {
    if (o.art >= 0) {
        // Drawings are clipped to their box plus two pixels of anti-aliasing.
        return {int(std::floor(o.cx - o.w / 2 - 3)), int(std::floor(o.cy - o.h / 2 - 3)),
                int(std::ceil(o.cx + o.w / 2 + 3)), int(std::ceil(o.cy + o.h / 2 + 3))};
    }
    // The widest ink line any kind strokes is about 6.4 line widths (thick arms and
    // branches) centred on the path, so it reaches 3.2 line widths past the box.
    double lineWidth = std::clamp(std::min(o.w, o.h) * 0.035, 2.0, 3.5);
    // At a shorter side of 60 the line width is 2.1 and the pad 3.3 * 2.1 + 2 = 8.93. An object of
    // 100 by 60 centred on (200, 100) thus gets 141 to 259 across and 61 to 139 down. The clamp
    // keeps the pad between 8.6 and 13.55. If a painter strokes wider than 6.4 along the edge of
    // the box, the factor 3.3 has to grow, and the line width must stay in step with the one used
    // for stroking.
    double pad = 3.3 * lineWidth + 2;
    return {int(std::floor(o.cx - o.w / 2 - pad)), int(std::floor(o.cy - o.h / 2 - pad)),
            int(std::ceil(o.cx + o.w / 2 + pad)), int(std::ceil(o.cy + o.h / 2 + pad))};
}

}  // namespace dw
