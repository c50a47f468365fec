#pragma once
#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/Marker.hpp"
#include "tools/common/RgbaImage.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dw {

// A level made from a photo: the two pictures, one marker and one note per difference.
struct PhotoLevel {
    RgbaImage original;
    RgbaImage different;
    std::vector<Marker> markers;
    std::vector<ChangeNote> changes;
};

// Makes a level of eight differences out of a player's photo, with classical image
// processing only: the photo is fitted to the level picture, the places that have something
// in them are found on a saliency map, eight of them far apart from each other and from the
// edge are chosen, and each gets one change of a kind that looks natural on a photo. Every
// change must pass the same floors the level pack keeps (size, extent, strength for every
// colour vision); one that does not is undone and the next kind or place is tried. A photo
// without eight such places is refused with a reason, never made into an unfair level.
class PhotoLevelMaker {
public:
    // Called with the share of the work done, 0 to 1, from the thread that makes the level.
    using Progress = std::function<void(double)>;

    // How far apart two changes stay, and how far from the picture's edge, in pixels.
    static constexpr int gap = 36;
    static constexpr int edgeMargin = 24;
    // The least saliency a place needs to hold something worth changing.
    static constexpr double enoughInIt = 7.0;

    static bool make(const RgbaImage& photo, uint64_t seed, PhotoLevel& level, std::string& reason,
                     const Progress& progress = {});
};

}  // namespace dw
