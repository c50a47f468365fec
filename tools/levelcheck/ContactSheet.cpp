/*
 * Draws a range of levels as a grid of labelled picture pairs and writes it as one RGB PNG. Worker
 * threads load the levels and render each pair onto a surface of its own; after they have ended,
 * the calling thread alone puts the pairs, labels and frames on the sheet. The faults behind a red
 * label are those from loading, since the marker and pixel checks are not run here.
 */
#include "tools/levelcheck/ContactSheet.hpp"

#include "tools/common/Colour.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/WorkerPool.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace dw {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

const Colour ink = Colour::hex(0x23264a);

// A full-size copy of `image` with changed pixels blended towards magenta.
Surface tinted(const RgbaImage& image, const RgbaImage& other) {
    // Both pictures must have the same size, because other is read at the indices of image.
    // thumbnailPair calls this only for levels with picturesOk, which load sets after comparing
    // the sizes.
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    uint8_t* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int row = 0; row < image.height; ++row) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + size_t(row) * stride);
        for (int col = 0; col < image.width; ++col) {
            const uint8_t* p = image.at(col, row);
            const uint8_t* q = other.at(col, row);
            int r = p[0], g = p[1], b = p[2];
            // Alpha is compared although it is not drawn, so a change in alpha alone is tinted
            // too.
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2] || p[3] != q[3]) {
                // One third picture and two thirds magenta: a grey of 90 becomes (200, 30, 200),
                // so the drawing stays readable under the tint.
                r = (r + 2 * 255) / 3;
                g = g / 3;
                b = (b + 2 * 255) / 3;
            }
            dst[col] = 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    // The pixels were written past Cairo, which has to be told before it uses the surface as a
    // source.
    cairo_surface_mark_dirty(s.get());
    return s;
}

// The pair at thumbnail size with markers outlined, drawn by a worker thread.
Surface thumbnailPair(const PackLevel& level, const PackGeometry& geometry) {
    const int tw = ContactSheet::thumbWidth;
    // 260 * 763 / 1042 is 190.4, so 190 rows. write computes its cell height by the same formula,
    // and the two must stay equal for the frame to fit the pair.
    const int th = int(std::lround(tw * double(geometry.height()) / geometry.width()));
    Surface pair(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * tw + 10, th));
    cairo_t* cr = cairo_create(pair.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (level.picturesOk) {
        double scale = double(tw) / geometry.width();
        for (int side = 0; side < 2; ++side) {
            const RgbaImage& image = side == 0 ? level.original : level.different;
            const RgbaImage& other = side == 0 ? level.different : level.original;
            Surface full = tinted(image, other);
            cairo_save(cr);
            // Moving before scaling keeps the offset in thumbnail pixels, so the second picture
            // starts at 270. After the scaling one unit is one full-size picture pixel: the marker
            // line of width 6 shows about 1.5 pixels wide.
            cairo_translate(cr, side * (tw + 10), 0);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, full.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            if (level.markersOk) {
                for (size_t index = 0; index < level.markers.size(); ++index) {
                    const Marker& m = level.markers[index];
                    // From marker coordinates to picture coordinates with y down; in a 1042x763
                    // picture the marker (0, 0) lands at (521, 381.5).
                    double cx = m.x + geometry.width() / 2.0;
                    double cy = geometry.height() / 2.0 - m.y;
                    if (m.isCircle()) {
                        cairo_arc(cr, cx, cy, PackGeometry::circleRadius, 0, 2 * M_PI);
                        cairo_set_source_rgb(cr, 0.1, 0.85, 0.3);
                    } else {
                        cairo_rectangle(cr, cx - m.w / 2.0, cy - m.h / 2.0, m.w, m.h);
                        cairo_set_source_rgb(cr, 1.0, 0.55, 0.0);
                    }
                    cairo_set_line_width(cr, 6);
                    cairo_stroke(cr);
                    // The marker's number, as in "pos" and "changes" (from 1), light on dark.
                    std::string number = std::to_string(index + 1);
                    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                    cairo_set_font_size(cr, 46);
                    cairo_text_extents_t ext;
                    cairo_text_extents(cr, number.c_str(), &ext);
                    // Text is placed by its origin on the baseline, not by its corner. Taking off
                    // the bearings puts the middle of the drawn digits on the marker's centre.
                    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
                    cairo_text_path(cr, number.c_str());
                    ink.use(cr);
                    cairo_set_line_width(cr, 9);
                    // The path is kept for the fill below, which covers the inner half of the
                    // outline. That fill then clears the path, so the next marker's circle is not
                    // joined to this number by a line.
                    cairo_stroke_preserve(cr);
                    cairo_set_source_rgb(cr, 1, 1, 1);
                    cairo_fill(cr);
                }
            }
            // Takes back the offset and scale, otherwise the second picture would be placed
            // relative to the first.
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(pair.get());
    return pair;
}

}  // namespace

bool ContactSheet::write(const PackChecker& checker, int first, int last, int threads, const std::string& path,
                         std::string& error) {
    int count = std::max(0, last - first + 1);
    if (count == 0) {
        error = "no levels for the contact sheet";
        return false;
    }
    PackGeometry geometry;
    const int tw = thumbWidth;
    const int th = int(std::lround(tw * double(geometry.height()) / geometry.width()));
    const int label = 26;
    const int gap = 16;
    const int cellW = 2 * tw + 10 + gap;
    const int cellH = th + label + gap;
    // Rounds up, so 7 levels in 3 columns take 3 rows.
    int rows = (count + columns - 1) / columns;
    int sheetW = columns * cellW + gap;
    int sheetH = rows * cellH + gap;
    // Cairo image surfaces cannot be taller than 32767 pixels. A row takes 190 + 26 + 16 = 232, so
    // 137 rows or 411 levels fit. The test comes before the loading, so a range that is too long
    // fails at once.
    if (sheetH > 32000) {
        error = "too many levels for one sheet (" + std::to_string(count) + "); choose a range with --levels";
        return false;
    }

    std::vector<Surface> thumbs(static_cast<size_t>(count));
    std::vector<bool> broken(size_t(count), false);
    WorkerPool::run(count, threads, [&](int i) {
        std::vector<std::string> faults;
        PackLevel level = checker.load(first + i, faults);
        broken[size_t(i)] = !faults.empty();
        // Stored by index, so a cell's place on the sheet follows the level number and not the
        // order in which the threads finish.
        thumbs[size_t(i)] = thumbnailPair(level, geometry);
    });

    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH));
    cairo_t* cr = cairo_create(sheet.get());
    Colour::hex(0xfff3d6).use(cr);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    for (int i = 0; i < count; ++i) {
        double x = gap + (i % columns) * cellW;
        double y = gap + (i / columns) * cellH;
        std::string text = "Level " + std::to_string(first + i) + (broken[size_t(i)] ? "  (faults)" : "");
        (broken[size_t(i)] ? Colour::hex(0xe8505b) : ink).use(cr);
        cairo_move_to(cr, x, y + 19);
        cairo_show_text(cr, text.c_str());
        cairo_set_source_surface(cr, thumbs[size_t(i)].get(), x, y + label);
        cairo_paint(cr);
        ink.withAlpha(0.5).use(cr);
        cairo_set_line_width(cr, 1);
        // The half-pixel shift puts the thin line exactly on the pixels just outside the pair: 530
        // wide, it gets a frame from x - 0.5 to x + 530.5.
        cairo_rectangle(cr, x - 0.5, y + label - 0.5, 2 * tw + 11, th + 1);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    return PngFile::writeSurface(path, sheet.get(), false, 3, error);
}

}  // namespace dw
