#pragma once
#include "tools/levelgen/Scene.hpp"

#include <cairo.h>

#include <memory>

namespace dw {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Renders a scene into a new opaque ARGB32 surface. Both pictures of a level share the
// backdrop, so it can be painted once and copied under each render.
class SceneRenderer {
public:
    static SurfacePtr background(const Scene& scene);
    static SurfacePtr render(const Scene& scene, cairo_surface_t* background = nullptr);
};

}  // namespace dw
