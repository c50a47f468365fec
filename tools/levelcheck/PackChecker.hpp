#pragma once
#include "tools/common/Marker.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/common/RgbaImage.hpp"

#include <string>
#include <vector>

namespace dw {

// One level as read from a pack, with what went wrong reading it.
struct PackLevel {
    int level = 0;
    RgbaImage original;
    RgbaImage different;
    std::vector<Marker> markers;
    bool picturesOk = false;
    bool markersOk = false;
};

// Validates a level pack directory: LevelInfo.txt, OriginalImg/ and DiffrentImg/. Every
// fault is one line naming the level (1-based, as in the file names) and what is wrong.
class PackChecker {
public:
    // A change a player can see: some channel moves by at least this much.
    static constexpr int visibleDelta = 32;

    explicit PackChecker(std::string packDir, PackGeometry geometry = PackGeometry());

    // Reads LevelInfo.txt; file-level faults go to `faults`. False when it cannot be read.
    bool loadInfo(std::vector<std::string>& faults);
    int levelCount() const { return int(lines_.size()); }

    // Reads one level's line and pictures, reporting faults of either.
    PackLevel load(int level, std::vector<std::string>& faults) const;
    // All checks of one level.
    std::vector<std::string> checkLevel(int level) const;
    // Levels first..last on `threads` threads; faults in level order.
    std::vector<std::string> checkRange(int first, int last, int threads) const;

private:
    void checkMarkers(const PackLevel& level, std::vector<std::string>& faults) const;
    void checkPixels(const PackLevel& level, std::vector<std::string>& faults) const;
    std::string picturePath(int level, bool original) const;

    std::string dir_;
    PackGeometry geometry_;
    std::vector<std::string> lines_;
};

}  // namespace dw
