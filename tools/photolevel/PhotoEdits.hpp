#pragma once
#include "tools/common/RgbaImage.hpp"
#include "tools/common/Rng.hpp"
#include "tools/photolevel/PhotoSaliency.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

// A square place of the picture a change may use, by its top-left pixel and side.
struct PhotoWindow {
    int x = 0;
    int y = 0;
    int size = 0;

    bool meets(const PhotoWindow& o, int gap) const {
        return x < o.x + o.size + gap && o.x < x + size + gap && y < o.y + o.size + gap && o.y < y + size + gap;
    }
};

// The changes a photo level is made of, each kept inside its window, so a change can never
// spill into another or onto the picture's edge. Pixels are read from the untouched original
// and written into the changed copy. Where a change pastes pixels from elsewhere (removing,
// copying, mirroring, growing) it is blended in the gradient domain: the pasted pixels keep
// their own detail while their colour is bent to meet the surroundings at the region's rim,
// so no seam shows.
class PhotoEdits {
public:
    enum Kind { Recolour, Remove, Copy, Mirror, Grow, Kinds };
    // The names the level data gives the kinds.
    static const char* kindName(Kind kind);

    PhotoEdits(const RgbaImage& original, const PhotoSaliency& saliency);

    // The thing a window holds: the pixels that stand apart from the colour of the window's
    // rim, as one piece without holes, kept a few pixels inside the window. Empty (all 0) when
    // nothing in the window is big enough to change by itself.
    std::vector<uint8_t> objectMask(const PhotoWindow& window) const;
    // Whether the thing stands apart from the grain around it enough to be missed once gone.
    bool standsOut(const PhotoWindow& window, const std::vector<uint8_t>& thing) const;
    // The thing with the rim where it fades into its background.
    std::vector<uint8_t> softEdge(const PhotoWindow& window, const std::vector<uint8_t>& thing) const;

    // Each makes one change in `window` of `different` and says whether it could; `others`
    // are the windows of the other changes (a removal never fills from them) and `spare`
    // places with something in them that a copy may take its object from.
    bool apply(Kind kind, const PhotoWindow& window, const std::vector<PhotoWindow>& others,
               const std::vector<PhotoWindow>& spare, Rng& rng, RgbaImage& different) const;

    // Gradient-domain blending of `source` (window-local RGB, 3 floats a pixel) into the
    // window's `region` of `different`: solves for the smooth correction that makes the
    // pasted pixels meet `different` all along the region's rim.
    static void blend(const PhotoWindow& window, const std::vector<uint8_t>& region, const std::vector<float>& source,
                      RgbaImage& different);

private:
    // Each pixel's L*a*b* distance from the mean colour of the window's rim, and the distance
    // from which a pixel is part of a thing.
    std::vector<float> rimDistance(const PhotoWindow& w, double& threshold) const;
    bool recolour(const PhotoWindow& w, Rng& rng, RgbaImage& different) const;
    bool remove(const PhotoWindow& w, const std::vector<PhotoWindow>& others, Rng& rng, RgbaImage& different) const;
    bool copy(const PhotoWindow& w, const std::vector<PhotoWindow>& spare, Rng& rng, RgbaImage& different) const;
    bool mirror(const PhotoWindow& w, RgbaImage& different) const;
    bool grow(const PhotoWindow& w, RgbaImage& different) const;
    // The photo's hues (degrees in L*a*b*) with the share of its colour each holds.
    std::vector<std::pair<double, double>> photoHues() const;
    // The window's pixels of the original, 3 floats a pixel, from the window moved by (dx, dy).
    std::vector<float> patch(const PhotoWindow& w, int dx = 0, int dy = 0) const;

    const RgbaImage& original_;
    const PhotoSaliency& saliency_;
    // The places copies took their things from so far (a copy undone for failing a floor
    // stays listed: its thing was shown to be too faint anyway).
    mutable std::vector<PhotoWindow> copied_;
    mutable std::vector<std::pair<double, double>> hues_;
};

}  // namespace dw
