#include "tests/support/TempFolder.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/ArtSheet.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace dw {
namespace {

// The planet drawn at two pixels a unit of its drawing, its box's corner at (22, 20).
struct Drawn {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 260, 240);

    explicit Drawn(const SceneObject& o) {
        cairo_t* cr = cairo_create(surface);
        ArtPainter::draw(cr, o);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    ~Drawn() { cairo_surface_destroy(surface); }
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;

    uint32_t at(double x, double y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        int col = int(22 + 2 * x);
        int row = int(20 + 2 * y);
        return reinterpret_cast<const uint32_t*>(data + row * stride)[col];
    }
    static int alpha(uint32_t p) { return int(p >> 24); }
    static int red(uint32_t p) { return int((p >> 16) & 0xff); }
    static int blue(uint32_t p) { return int(p & 0xff); }
};

SceneObject planet() {
    SceneObject o;
    o.art = ArtLibrary::instance().find("planet");
    o.cx = 130;
    o.cy = 120;
    o.w = 216;
    o.h = 200;
    o.main = Colour::hex(0xf59e42);
    o.second = Colour::hex(0xf9d648);
    o.accent = Colour::hex(0xffffff);
    return o;
}

// The ring passes behind the planet and in front of it, two pieces of one part: hidden, both
// go, or a half ring would hang in the sky. The bands are drawn in a shade of the planet's
// own colour, so they follow it when the planet takes another.
TEST(ArtPainter, APartGoesWithAllItsPiecesAndShadesFollowTheirColour) {
    SceneObject o = planet();
    ASSERT_GE(o.art, 0);
    const ArtKind& kind = ArtLibrary::instance().kind(o.art);
    int ring = kind.partIndex("ring");
    ASSERT_GE(ring, 0);
    ASSERT_FALSE(kind.parts[size_t(ring)].pieces.empty());
    const double backOfRing[2] = {20, 41.4};  // the far arc, beyond the planet's edge
    const double endOfRing[2] = {8, 52.5};    // where the near arc meets the far one
    const double band[2] = {54, 39.5};        // a band across the planet's face
    {
        Drawn shown(o);
        EXPECT_GT(Drawn::alpha(shown.at(backOfRing[0], backOfRing[1])), 200);
        EXPECT_GT(Drawn::alpha(shown.at(endOfRing[0], endOfRing[1])), 200);
        EXPECT_GT(Drawn::red(shown.at(band[0], band[1])), Drawn::blue(shown.at(band[0], band[1])) + 60);
    }
    o.hiddenParts = kind.withRiders(size_t(ring));
    o.main = Colour::hex(0x3d7dd8);
    Drawn hidden(o);
    EXPECT_EQ(Drawn::alpha(hidden.at(backOfRing[0], backOfRing[1])), 0);
    EXPECT_EQ(Drawn::alpha(hidden.at(endOfRing[0], endOfRing[1])), 0);
    EXPECT_GT(Drawn::blue(hidden.at(band[0], band[1])), Drawn::red(hidden.at(band[0], band[1])) + 60);
}

// The designers' sheet of every drawing keeps within what an image can hold however many
// drawings the library grows to (one tall column of them once did not).
TEST(ArtSheet, DrawsTheWholeLibrary) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ArtSheet::write(folder.file("sheet.png"), error)) << error;
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(folder.file("sheet.png").c_str());
    EXPECT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    // Seven cells of 150 pixels a band of rows, each row one drawing.
    int bands = cairo_image_surface_get_width(sheet) / (7 * 150);
    int rows = cairo_image_surface_get_height(sheet) / 150;
    EXPECT_GE(bands * rows, int(ArtLibrary::instance().kinds().size()));
    cairo_surface_destroy(sheet);
}

}  // namespace
}  // namespace dw
