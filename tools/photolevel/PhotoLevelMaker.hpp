#pragma once
#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/Marker.hpp"
#include "tools/common/RgbaImage.hpp"

#include <cstdint>
#include <functional>
#include <memory>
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

    // Makes the level in one go.
    static bool make(const RgbaImage& photo, uint64_t seed, PhotoLevel& level, std::string& reason,
                     const Progress& progress = {});

    // Or a step at a time, for a caller without threads that must keep drawing (a browser
    // page): each step is one stage of the looking or one place changed, a small part of the
    // whole. `photo` must outlive the maker.
    PhotoLevelMaker(const RgbaImage& photo, uint64_t seed);
    ~PhotoLevelMaker();
    PhotoLevelMaker(const PhotoLevelMaker&) = delete;
    PhotoLevelMaker& operator=(const PhotoLevelMaker&) = delete;

    // Does the next step; false once the level is made or refused.
    bool step();
    // The share of the work done, 0 to 1; it never goes back.
    double progress() const { return progress_; }
    bool made() const { return made_; }
    // Why the photo was refused, once step() has returned false without a level.
    const std::string& reason() const { return reason_; }
    // The level, once made.
    PhotoLevel& level();

private:
    enum Stage { Fit, Look, Choose, Change, Done };
    struct Work;

    bool refuse(std::string reason);
    void changePlace(size_t place);

    std::unique_ptr<Work> work_;
    Stage stage_ = Fit;
    double progress_ = 0;
    bool made_ = false;
    std::string reason_;
};

}  // namespace dw
