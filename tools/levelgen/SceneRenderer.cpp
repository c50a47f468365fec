/*
 * Paints a scene into a cairo image surface in two steps: the backdrop first, then the objects
 * over it. render() copies the backdrop's pixels instead of painting on them, so a caller can pass
 * the same one to several renders; without one it paints its own through background().
 */
#include "tools/levelgen/SceneRenderer.hpp"

#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/BackgroundPainter.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace dw {

SurfacePtr SceneRenderer::background(const Scene& scene) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    BackgroundPainter::draw(cr, scene.theme, scene.stage, scene.backgroundSeed, scene.width, scene.height);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

SurfacePtr SceneRenderer::render(const Scene& scene, cairo_surface_t* backdrop) {
    SurfacePtr owned;
    if (!backdrop) {
        owned = background(scene);
        backdrop = owned.get();
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height));
    // The copy is one flat block, so the backdrop must have the scene's size and the same ARGB32
    // format, which gives both surfaces the same stride.
    size_t bytes = size_t(cairo_image_surface_get_stride(surface.get())) * size_t(scene.height);
    std::memcpy(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_data(backdrop), bytes);
    cairo_surface_mark_dirty(surface.get());
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // Sorts indices because the scene is const: depths 0.7, 0.2, 0.7 draw as 1, 0, 2, equal depths
    // keeping their order.
    std::vector<size_t> order(scene.objects.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return scene.objects[a].depth < scene.objects[b].depth; });
    for (size_t i : order) ArtPainter::draw(cr, scene.objects[i]);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace dw
