/*
 * Turns the facts gathered per level into the pack-wide faults and the printed report. Both
 * results are worked out afresh at each call from levels and packLevels, so these must be filled
 * in first. bands() groups the levels into fixed runs of bandSize; packFaults() takes the opening
 * run from it, while text() prints a line for each. The closing stretch is counted separately
 * because it ends at the last level of the pack, wherever that falls in a run.
 */
#include "tools/levelcheck/PackChecker.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

namespace dw {

namespace {

// Column order of the band lines in text(). A kind missing here gets no column, though its changes
// still count in the part-level share. The strings are looked up as keys, so they must match
// ChangeNote::kind exactly.
const char* const kindOrder[] = {"removed",    "added",        "moved",        "resized",
                                 "recoloured", "mirrored",     "part-removed", "part-recoloured",
                                 "count",      "part-rotated", "expression",   "colour-swap"};

// An empty whole gives 0.0 % instead of a division by zero. For example, 3 of 40 prints as 7.5 %.
std::string percent(long part, long whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", whole ? 100.0 * double(part) / double(whole) : 0.0);
    return text;
}

// Sums over one run of levels. A band no level fell into keeps levels and changes at 0 and merely
// holds its place in the list.
struct Band {
    int first = 0;
    int last = 0;
    int levels = 0;  // of the band present in the report
    long changes = 0;
    long partLevel = 0;
    std::map<std::string, long> kinds;
};

// Groups the levels by number, whatever order they come in. Levels are 1-based, so with bandSize
// 31 level 31 has index 0 and level 32 index 1.
std::vector<Band> bands(const PackReport& r) {
    std::vector<Band> out;
    for (const LevelFacts& f : r.levels) {
        // A level without changes does not count as present, so its band cannot reach the full
        // bandSize that packFaults() asks for.
        if (f.changes.empty()) continue;
        int index = (f.level - 1) / PackChecker::bandSize;
        // Fills up to the wanted index, so that the position in the list stays equal to the band
        // number even when earlier levels were not checked.
        while (int(out.size()) <= index) {
            Band b;
            b.first = int(out.size()) * PackChecker::bandSize + 1;
            // The last band is cut at the end of the pack: with 100 levels the fourth band runs
            // 94-100. The inner max keeps last from falling below first when packLevels is
            // smaller.
            b.last = std::min(b.first + PackChecker::bandSize - 1, std::max(r.packLevels, b.first));
            out.push_back(b);
        }
        Band& b = out[size_t(index)];
        ++b.levels;
        for (const ChangeNote& c : f.changes) {
            ++b.changes;
            ++b.kinds[c.kind];
            b.partLevel += PackChecker::partLevel(c.kind);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> PackReport::packFaults() const {
    std::vector<std::string> faults;
    long changes = 0;
    long clouds = 0;
    for (const LevelFacts& f : levels) {
        for (const ChangeNote& c : f.changes) {
            ++changes;
            clouds += c.object == "cloud";
        }
    }
    // Big clouds are the easiest find of all; a pack full of them plays flat.
    if (changes && clouds * 100 > changes * 4) {
        faults.push_back("pack: clouds are " + percent(clouds, changes) + " of the changes (4 % at most)");
    }
    // The curve a player feels: few part-level changes at first, many at the end. Judged
    // on whole bands only, and the end only for a pack long enough to have a curve.
    std::vector<Band> list = bands(*this);
    // Checking a part of the pack leaves levels below bandSize, and then the opening rule stays
    // silent. Exactly one part-level change in ten still passes.
    if (!list.empty() && list.front().first == 1 && list.front().levels == PackChecker::bandSize &&
        list.front().partLevel * 10 > list.front().changes) {
        faults.push_back("pack: levels 1-31 have " + percent(list.front().partLevel, list.front().changes) +
                         " part-level changes (10 % at most)");
    }
    // First level of the closing stretch, which need not start on a band boundary: a pack of 100
    // levels is judged on 70-100.
    int lastFirst = packLevels - PackChecker::bandSize + 1;
    // Two full bands are the least length at which the opening and closing stretches do not
    // overlap.
    if (judgeEnd && packLevels >= 2 * PackChecker::bandSize) {
        long partLevel = 0;
        long total = 0;
        int present = 0;
        for (const LevelFacts& f : levels) {
            if (f.level < lastFirst || f.changes.empty()) continue;
            ++present;
            for (const ChangeNote& c : f.changes) {
                ++total;
                partLevel += PackChecker::partLevel(c.kind);
            }
        }
        // As with the opening band, a single level missing or without changes leaves the stretch
        // unjudged. 40 part-level changes in 100 pass, 39 fail.
        if (present == PackChecker::bandSize && partLevel * 10 < total * 4) {
            faults.push_back("pack: levels " + std::to_string(lastFirst) + "-" + std::to_string(packLevels) + " have " +
                             percent(partLevel, total) + " part-level changes (40 % at least)");
        }
    }
    return faults;
}

std::string PackReport::text() const {
    std::string out = "change kinds per band of 31 levels:\n";
    long changes = 0;
    long clouds = 0;
    for (const Band& b : bands(*this)) {
        char head[48];
        std::snprintf(head, sizeof head, "  %4d-%-4d", b.first, b.last);
        out += head;
        for (const char* k : kindOrder) {
            // find() leaves the map as it is, and a kind the band lacks is printed as 0.
            auto it = b.kinds.find(k);
            out += std::string(" ") + k + " " + std::to_string(it == b.kinds.end() ? 0 : it->second);
        }
        out += " | part-level " + percent(b.partLevel, b.changes) + "\n";
    }
    // The minima start far above real measurements, so the first meter replaces them. lowest keeps
    // one minimum for each kind of vision, indexed by the ChangeMeter constants.
    double smallestArea = 1e18, smallestSide = 1e18, lowest[ChangeMeter::Visions];
    std::fill(std::begin(lowest), std::end(lowest), 1e18);
    for (const LevelFacts& f : levels) {
        for (const ChangeNote& c : f.changes) {
            ++changes;
            clouds += c.object == "cloud";
        }
        for (const ChangeMeter& m : f.meters) {
            smallestArea = std::min(smallestArea, double(m.count()));
            smallestSide = std::min(smallestSide, double(std::min(m.width(), m.height())));
            for (int v = 0; v < ChangeMeter::Visions; ++v) lowest[v] = std::min(lowest[v], m.meanDelta(v));
        }
    }
    char line[400];
    std::snprintf(line, sizeof line,
                  "floors: smallest change %.0f px (floor %.0f, 0.11 %% of the picture), shortest side %.0f px "
                  "(floor %d), lowest mean CIE76 %.1f (floor %.0f)\n",
                  smallestArea, ChangeMeter::minAreaShare * PackGeometry::pictureWidth * PackGeometry::pictureHeight,
                  smallestSide, ChangeMeter::minSide, lowest[ChangeMeter::Normal], ChangeMeter::minMeanDelta);
    out += line;
    std::snprintf(line, sizeof line,
                  "colour vision: lowest mean difference %.1f with protanopia, %.1f with deuteranopia, %.1f with "
                  "tritanopia (floor %.0f)\n",
                  lowest[ChangeMeter::Protan], lowest[ChangeMeter::Deutan], lowest[ChangeMeter::Tritan],
                  ChangeMeter::minMeanDeltaCvd);
    out += line;
    out += "clouds: " + std::to_string(clouds) + " of " + std::to_string(changes) + " changes (" +
           percent(clouds, changes) + ", 4 % at most)\n";
    // Pointers into levels are sorted instead of the facts, which keeps the report unchanged and
    // the vectors uncopied. Levels without meters are left out of the ranking.
    std::vector<const LevelFacts*> order;
    for (const LevelFacts& f : levels) {
        if (!f.meters.empty()) order.push_back(&f);
    }
    std::sort(order.begin(), order.end(), [](const LevelFacts* a, const LevelFacts* b) {
        // Equal margins fall back to the level number, so the list comes out the same on every
        // run.
        if (a->margin() != b->margin()) return a->margin() < b->margin();
        return a->level < b->level;
    });
    out += "worst ten levels (tightest floor as a multiple of it):";
    for (size_t i = 0; i < order.size() && i < 10; ++i) {
        std::snprintf(line, sizeof line, " %d (%.2f)", order[i]->level, order[i]->margin());
        out += line;
    }
    out += "\n";
    return out;
}

}  // namespace dw
