/*
 * Draws a grid of reduced backdrops with a caption over each and saves it as a PNG. Each cell
 * calls the painter at full picture size under a scaled cairo transform, so proportions match
 * those of a real level.
 */
#include "tools/levelgen/StageSheet.hpp"

#include "tools/common/PackGeometry.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/levelgen/BackgroundPainter.hpp"
#include "tools/levelgen/SceneRenderer.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <cairo.h>

#include <algorithm>

namespace dw {

bool StageSheet::write(const std::string& path, std::string& error) {
    // A third of the picture's size: big enough to judge a horizon and a pier's boards.
    const double scale = 1.0 / 3;
    const int w = int(PackGeometry::pictureWidth * scale);
    const int h = int(PackGeometry::pictureHeight * scale);
    const int label = 22;
    // The widest row sets the sheet's width; themes with fewer stages leave white cells at the
    // right.
    int columns = 0;
    for (int t = 0; t < ThemeCatalogue::count(); ++t)
        columns = std::max(columns, ThemeCatalogue::stageCount(ThemeId(t)));
    if (columns == 0) {
        error = "no theme has a stage";
        return false;
    }
    // Each cell takes 4 px of gap, and each row 22 px more for its caption.
    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * (w + 4) + 4,
                                                ThemeCatalogue::count() * (h + label + 4)));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int t = 0; t < ThemeCatalogue::count(); ++t) {
        for (int s = 0; s < ThemeCatalogue::stageCount(ThemeId(t)); ++s) {
            double left = 4 + s * (w + 4);
            double top = t * (h + label + 4) + label;
            // Clip and scale must end before the caption is written: it lies above the clipped box
            // and is measured in sheet pixels.
            cairo_save(cr);
            cairo_rectangle(cr, left, top, w, h);
            cairo_clip(cr);
            cairo_translate(cr, left, top);
            cairo_scale(cr, scale, scale);
            BackgroundPainter::draw(cr, ThemeId(t), s, 1, PackGeometry::pictureWidth, PackGeometry::pictureHeight);
            cairo_restore(cr);
            std::string name =
                ThemeCatalogue::theme(ThemeId(t)).name + ": " + ThemeCatalogue::stage(ThemeId(t), s).name;
            cairo_set_source_rgb(cr, 0.14, 0.15, 0.29);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 13);
            // The baseline sits 6 px above the picture, inside the caption strip.
            cairo_move_to(cr, left + 2, top - 6);
            cairo_show_text(cr, name.c_str());
        }
    }
    cairo_destroy(cr);
    return PngFile::writeSurface(path, sheet.get(), false, 3, error);
}

}  // namespace dw
