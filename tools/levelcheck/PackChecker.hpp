#pragma once
#include "tools/common/ChangeMeter.hpp"
#include "tools/common/LevelInfoLine.hpp"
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
    std::vector<ChangeNote> changes;
    bool picturesOk = false;
    bool markersOk = false;
    bool changesOk = false;
};

// What the report needs of one checked level.
struct LevelFacts {
    int level = 0;
    std::vector<ChangeNote> changes;
    std::vector<ChangeMeter> meters;  // per marker
    // From the scene record, when there is one: the theme, the stage it was set on, and
    // the kinds of the original's objects, one name per object.
    std::string theme;
    int stage = -1;
    std::string stageName;  // "" in a record from before stages had names
    std::vector<std::string> objects;
    // The set-pieces the original shows, by name, and how many of its ground's things stand
    // in the back, middle and front bands.
    std::vector<std::string> pieces;
    int bands[3] = {0, 0, 0};
    // Per change, the part a part-level change touches ("" for whole-object changes).
    std::vector<std::string> parts;
    // The tightest floor of the level as a ratio (1 = exactly on a floor, below 1 fails).
    double margin() const;
};

// The pack-wide numbers the report prints and the pack rules judge.
struct PackReport {
    std::vector<LevelFacts> levels;
    int packLevels = 0;    // lines in LevelInfo.txt
    bool judgeEnd = true;  // whether the last band must reach 40 % part-level changes
    // The last levels of a full pack must show turned parts and faces, each in at least
    // this share of their changes and on this many kinds, and no (kind, part) pair may be
    // more than `mostPairShare` of their part-level changes.
    static constexpr int lateLevels = 61;
    static constexpr int fullPack = 310;
    static constexpr double leastLateShare = 0.03;
    static constexpr int leastLateKinds = 4;
    static constexpr double mostPairShare = 0.05;
    // A theme the player meets this many times or more is set in at least as many places.
    static constexpr int leastStages = 3;
    // The picture's width on a common phone, for the phone view of each change.
    static constexpr int phoneWidth = 412;
    // No theme's three commonest kinds may be more than this share of its objects: a scene
    // is many kinds of thing, not rows of a few.
    static constexpr double mostTopThree = 0.35;
    // Faults of the rules over many levels: the share of clouds, the difficulty curve.
    std::vector<std::string> packFaults() const;
    std::string text() const;

private:
    // Turned parts and faces in the last levels, and no (kind, part) pair worn out there.
    void lateParts(std::vector<std::string>& faults) const;
    // Each theme over the pack: the stages it is set on.
    void themeStages(std::vector<std::string>& faults) const;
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
    // Reads the generator's scene record (one line per level); every level checked after
    // this also meets the rules only the record shows (SceneCheck).
    bool loadScenes(const std::string& path, std::vector<std::string>& faults);

    // Reads one level's line and pictures, reporting faults of either.
    PackLevel load(int level, std::vector<std::string>& faults) const;
    // All checks of one level.
    std::vector<std::string> checkLevel(int level) const;
    // Levels first..last on `threads` threads; faults in level order.
    std::vector<std::string> checkRange(int first, int last, int threads) const;
    // The same, also gathering what the report shows; pack-wide faults come last.
    std::vector<std::string> checkRange(int first, int last, int threads, PackReport& report) const;

    // The kinds of change a level may name, and which of them are part-level.
    static bool knownKind(const std::string& kind);
    static bool partLevel(const std::string& kind);
    static constexpr int bandSize = 31;

private:
    void checkMarkers(const PackLevel& level, std::vector<std::string>& faults) const;
    void checkPixels(const PackLevel& level, std::vector<std::string>& faults, LevelFacts& facts) const;
    void checkChanges(const PackLevel& level, std::vector<std::string>& faults) const;
    // The rules that need both the record and the pixels (mirrors that show), and the
    // record's facts for the report.
    void checkRecordPixels(const PackLevel& level, const std::string& record, std::vector<std::string>& faults,
                           LevelFacts& facts) const;
    std::vector<std::string> checkLevel(int level, LevelFacts& facts) const;
    std::string picturePath(int level, bool original) const;

    std::string dir_;
    PackGeometry geometry_;
    std::vector<std::string> lines_;
    std::vector<std::string> scenes_;
    bool haveScenes_ = false;
};

}  // namespace dw
