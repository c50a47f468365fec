/*
 * Draws a contact sheet of the art library and writes it to an image file. For each kind, a helper
 * builds a list of scene objects: the plain drawing, then copies that each change one part
 * according to its role. The writer gives each list a row of square cells, sets each object's box
 * and passes it to ArtPainter, so the sheet goes through the same drawing code as any other
 * object.
 */
#include "tools/levelgen/ArtSheet.hpp"

#include "tools/common/PngFile.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/SceneRenderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace dw {

namespace {

// The kind needs at least one main colour; missing second or accent colours fall back to it.
std::vector<SceneObject> variants(int art) {
    const ArtKind& kind = ArtLibrary::instance().kind(art);
    SceneObject base;
    base.art = art;
    base.main = Colour::hex(kind.mains.front());
    base.second = Colour::hex(kind.seconds.empty() ? kind.mains.front() : kind.seconds.front());
    base.accent = Colour::hex(kind.accents.empty() ? kind.mains.front() : kind.accents.front());
    std::vector<SceneObject> out{base};
    // Seven entries with the plain one, matching the sheet's seven columns: a longer list would
    // run into the next band, so parts past the sixth are not shown.
    for (size_t i = 0; i < kind.parts.size() && out.size() < 7; ++i) {
        SceneObject v = base;
        const ArtPart& p = kind.parts[i];
        switch (p.role) {
            case PartRole::Remove:
            case PartRole::Member:
                v.hiddenParts = kind.withRiders(i);
                break;
            case PartRole::Recolour:
                v.tintPart = int(i);
                v.tint = Colour::hex(p.colours.back());
                break;
            case PartRole::Rotate:
                v.turnPart = int(i);
                // The furthest turn it may take one way: the one most likely to go wrong.
                v.turn = p.turns.empty() ? 0 : p.turns.back();
                break;
            case PartRole::Face:
                v.otherFace = true;
                break;
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace

bool ArtSheet::write(const std::string& path, std::string& error) {
    const ArtLibrary& library = ArtLibrary::instance();
    const int cell = 150;
    const int columns = 7;
    int kinds = int(library.kinds().size());
    // Zero kinds would make zero bands, and the row count below divides by the bands.
    if (kinds == 0) {
        error = "the art library is empty";
        return false;
    }
    // An image surface is at most 32767 pixels a side: a long library is laid out in bands
    // of rows side by side.
    const int tallest = 30000;
    // Both divisions round up: 201 kinds need 30150 pixels, so 2 bands of 101 rows, and kind 101
    // starts the second band at x 1050.
    int bands = (kinds * cell + tallest - 1) / tallest;
    int rows = (kinds + bands - 1) / bands;
    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bands * columns * cell, rows * cell));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.86, 0.93, 0.86);
    cairo_paint(cr);
    for (int k = 0; k < kinds; ++k) {
        std::vector<SceneObject> list = variants(k);
        const ArtKind& kind = library.kind(k);
        double left = double(k / rows) * columns * cell;
        double top = double(k % rows) * cell;
        for (size_t col = 0; col < list.size(); ++col) {
            SceneObject& o = list[col];
            // The smaller ratio keeps the proportions: a 200 by 100 drawing scales by 0.6 to 120
            // by 60.
            double scale = std::min(120.0 / kind.viewWidth, 120.0 / kind.viewHeight);
            o.w = kind.viewWidth * scale;
            o.h = kind.viewHeight * scale;
            o.cx = left + double(col) * cell + cell / 2.0;
            // Eight pixels below the middle, so even a 120-pixel-tall drawing starts at 23, under
            // the name's baseline at 14.
            o.cy = top + cell / 2.0 + 8;
            ArtPainter::draw(cr, o);
        }
        cairo_set_source_rgb(cr, 0.14, 0.15, 0.29);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, left + 4, top + 14);
        cairo_show_text(cr, kind.name.c_str());
    }
    cairo_destroy(cr);
    return PngFile::writeSurface(path, sheet.get(), false, 3, error);
}

}  // namespace dw
