#pragma once
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace dw {

struct SpriteDrawing {
    std::string name;
    int width;
    int height;
    std::function<void(cairo_t*, int, int)> draw;
};

// Every UI sprite of the game, by the name the game loads it under, at the size in UI
// units the game lays it out at.
class SpriteFactory {
public:
    static std::vector<SpriteDrawing> catalogue();
    // Renders a sprite into a new transparent ARGB32 surface (caller destroys it).
    static cairo_surface_t* render(const SpriteDrawing& sprite);
    // One overview picture of rendered sprites, each scaled into a cell over a checkerboard
    // (so transparency shows) with its name: for looking at the whole set at once.
    static cairo_surface_t* overview(const std::vector<SpriteDrawing>& sprites,
                                     const std::vector<cairo_surface_t*>& rendered);
};

}  // namespace dw
