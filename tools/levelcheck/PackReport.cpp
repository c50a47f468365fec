/*
 * Turns the facts gathered per level into faults of rules over the whole pack and into the printed
 * report. Both jobs start again from `levels` on each call and group it by band of levels or by
 * theme with the same helpers; nothing is kept between calls, so they can run in either order once
 * `levels`, `packLevels` and `judgeEnd` are filled. Levels without changes stay out of the band
 * numbers and levels without a theme out of the theme numbers, so a report over part of a pack
 * still prints while several pack rules stay silent.
 */
#include "tools/levelcheck/PackChecker.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

namespace dw {

namespace {

// The column order of the band lines in text(). A kind that is not listed here still counts in its
// band's totals but gets no column, so a new kind has to be added here to show up.
const char* const kindOrder[] = {"removed",    "added",        "moved",        "resized",
                                 "recoloured", "mirrored",     "part-removed", "part-recoloured",
                                 "count",      "part-rotated", "expression",   "colour-swap"};

// A stage by its name, or by its number in a record without names.
std::string stageOf(const LevelFacts& f) { return f.stageName.empty() ? "#" + std::to_string(f.stage) : f.stageName; }

// A zero `whole` gives "0.0 %" instead of a division by zero, so callers can pass empty groups.
// Limits are printed through it as well: a share of 0.03 goes in as 30 of 1000 and comes out as
// "3.0 %". The cast to long in those calls drops anything finer than a tenth of a percent.
std::string percent(long part, long whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", whole ? 100.0 * double(part) / double(whole) : 0.0);
    return text;
}

// Totals of one run of `bandSize` levels. `levels` counts only those that had changes, which lets
// packFaults() tell a whole band from a partly checked one.
struct Band {
    int first = 0;
    int last = 0;
    int levels = 0;  // of the band present in the report
    long changes = 0;
    long partLevel = 0;
    std::map<std::string, long> kinds;
};

// Groups the changes by band, with the band's position in the result fixed by its level numbers:
// element k starts at level 31k + 1, whatever order the levels come in.
std::vector<Band> bands(const PackReport& r) {
    std::vector<Band> out;
    for (const LevelFacts& f : r.levels) {
        if (f.changes.empty()) continue;
        // Levels count from 1, so one is taken off first: level 31 falls in band 0 and level 32 in
        // band 1.
        int index = (f.level - 1) / PackChecker::bandSize;
        // Bands that are skipped over are added empty, so a report on levels 63-93 alone gets
        // three bands, the first two with no levels.
        while (int(out.size()) <= index) {
            Band b;
            b.first = int(out.size()) * PackChecker::bandSize + 1;
            // The last band ends where the pack does: with 100 levels the fourth band is 94-100.
            // The max keeps the end from falling below the start when `packLevels` is smaller than
            // the level.
            b.last = std::min(b.first + PackChecker::bandSize - 1, std::max(r.packLevels, b.first));
            out.push_back(b);
        }
        // Taken only after the loop above, since push_back may move the elements and leave an
        // earlier reference dangling.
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

struct ThemeFacts {
    std::map<std::string, int> stages;
    std::map<std::string, long> kinds;
    std::map<std::string, int> pieces;
    long objects = 0;
    long bands[3] = {0, 0, 0};
    int levels = 0;
    // The three commonest kinds, commonest first, and how many objects they make.
    long topThree(std::string& names) const {
        // `names` is appended to, so callers pass an empty string. Equal counts are ordered by
        // name to keep the output the same from run to run: car 5, tree 3, bench 3, dog 1 gives
        // "car, bench, tree" and returns 11.
        std::vector<std::pair<long, std::string>> byCount;
        for (const auto& [kind, n] : kinds) byCount.push_back({n, kind});
        std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        long top = 0;
        for (size_t i = 0; i < byCount.size() && i < 3; ++i) {
            top += byCount[i].first;
            names += (i ? ", " : "") + byCount[i].second;
        }
        return top;
    }
};

// Sums the scene facts by theme name. The maps are sorted by name, which also fixes the order of
// the table's lines and of the theme faults.
std::map<std::string, ThemeFacts> themeFacts(const PackReport& r) {
    std::map<std::string, ThemeFacts> themes;
    for (const LevelFacts& f : r.levels) {
        if (f.theme.empty()) continue;
        ThemeFacts& t = themes[f.theme];
        ++t.levels;
        ++t.stages[stageOf(f)];
        for (const std::string& o : f.objects) {
            ++t.kinds[o];
            ++t.objects;
        }
        for (const std::string& p : f.pieces) ++t.pieces[p];
        for (int b = 0; b < 3; ++b) t.bands[b] += f.bands[b];
    }
    return themes;
}

// Each theme as the player meets it over the pack: how many of its stages appear, how many
// kinds of object, how much of the picture its three commonest kinds make, how its ground's
// things spread over the depth bands, which set-pieces it shows how often, and its stages.
std::string themeTable(const PackReport& r) {
    std::map<std::string, ThemeFacts> themes = themeFacts(r);
    if (themes.empty()) return "";
    std::string out =
        "themes (levels, stages used, kinds used, share of the three commonest kinds; ground things in the back, "
        "middle and front bands; set-pieces shown; the stages):\n";
    for (const auto& [name, t] : themes) {
        std::string names;
        long top = t.topThree(names);
        // The band shares are of the ground things only, not of all objects, so the three add up
        // to about 100 % or are all 0.0 % when there are none.
        long ground = t.bands[0] + t.bands[1] + t.bands[2];
        std::string pieces;
        for (const auto& [piece, n] : t.pieces)
            pieces += (pieces.empty() ? "" : ", ") + piece + " " + std::to_string(n);
        std::string stages;
        for (const auto& [stage, n] : t.stages)
            stages += (stages.empty() ? "" : ", ") + stage + " " + std::to_string(n);
        char line[1024];
        // The strings returned by percent() live until the end of this full statement, so their
        // c_str() pointers stay valid for the whole call.
        std::snprintf(line, sizeof line,
                      "  %-14s %3d levels  %d stages  %3zu kinds  top three %s (%s)  bands %s/%s/%s  pieces: %s; "
                      "stages: %s\n",
                      name.c_str(), t.levels, int(t.stages.size()), t.kinds.size(), percent(top, t.objects).c_str(),
                      names.c_str(), percent(t.bands[0], ground).c_str(), percent(t.bands[1], ground).c_str(),
                      percent(t.bands[2], ground).c_str(), pieces.empty() ? "none" : pieces.c_str(), stages.c_str());
        out += line;
    }
    return out;
}

// What a phone shows of each change: its visible pixels at the size the picture has on a
// 412-px-wide phone, per band of levels, and the ten smallest.
std::string phoneView(const PackReport& r) {
    // A length ratio; a pixel count is an area, so it is multiplied by the scale twice below. At
    // half the width, 400 visible pixels become 100.
    const double scale = double(PackReport::phoneWidth) / PackGeometry::pictureWidth;
    std::map<int, std::vector<double>> perBand;
    std::vector<std::pair<double, std::string>> all;
    for (const LevelFacts& f : r.levels) {
        for (size_t i = 0; i < f.meters.size(); ++i) {
            double px = double(f.meters[i].count()) * scale * scale;
            // Only bands with a measured change get an entry here, unlike in bands(), so no list
            // is empty when it is read below.
            perBand[(f.level - 1) / PackChecker::bandSize].push_back(px);
            // The label is the level and the change's index from 0, such as "12/0". Kind and
            // object follow only if the level has a note at that index, as the two lists may
            // differ in length.
            std::string what = std::to_string(f.level) + "/" + std::to_string(i);
            if (i < f.changes.size()) what += " " + f.changes[i].kind + " " + f.changes[i].object;
            all.push_back({px, what});
        }
    }
    if (all.empty()) return "";
    char line[256];
    std::snprintf(line, sizeof line,
                  "phone view (visible pixels of each change on a %d-px-wide picture): smallest, tenth "
                  "percentile, median per band\n",
                  PackReport::phoneWidth);
    std::string out = line;
    for (auto& [band, list] : perBand) {
        // The picks below need the list sorted. They are plain positions without interpolation: of
        // 31 values the tenth percentile is index 3 and the median index 15; of 5 values they are
        // indexes 0 and 2.
        std::sort(list.begin(), list.end());
        int first = band * PackChecker::bandSize + 1;
        std::snprintf(line, sizeof line, "  %4d-%-4d %6.0f %6.0f %6.0f\n", first, first + PackChecker::bandSize - 1,
                      list.front(), list[list.size() / 10], list[list.size() / 2]);
        out += line;
    }
    // Pairs compare by size first and then by label, so equal sizes also come out in a fixed
    // order.
    std::sort(all.begin(), all.end());
    out += "  smallest:";
    for (size_t i = 0; i < all.size() && i < 10; ++i) {
        std::snprintf(line, sizeof line, " %s (%.0f px)%s", all[i].second.c_str(), all[i].first,
                      i + 1 < all.size() && i < 9 ? ";" : "");
        out += line;
    }
    return out + "\n";
}

}  // namespace

// Runs the rules one after another and returns their faults in that order. A rule that lacks the
// levels it needs adds nothing, so an empty result does not mean that every rule was judged.
std::vector<std::string> PackReport::packFaults() const {
    std::vector<std::string> faults;
    long changes = 0;
    long clouds = 0;
    for (const LevelFacts& f : levels) {
        for (const ChangeNote& c : f.changes) {
            ++changes;
            // The limit is tested in whole numbers, so exactly 4 % passes: 8 clouds in 200 changes
            // are accepted and 9 are reported.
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
    // The band must have all 31 of its levels with changes, otherwise a check of a few levels
    // would be judged as if it were the whole start. Exactly 10 % passes: 10 part-level changes of
    // 100 are fine, 11 are not.
    if (!list.empty() && list.front().first == 1 && list.front().levels == PackChecker::bandSize &&
        list.front().partLevel * 10 > list.front().changes) {
        faults.push_back("pack: levels 1-31 have " + percent(list.front().partLevel, list.front().changes) +
                         " part-level changes (10 % at most)");
    }
    lateParts(faults);
    for (const auto& [name, t] : themeFacts(*this)) {
        std::string names;
        long top = t.topThree(names);
        // A theme with three kinds or fewer is over the limit by definition, its top three being
        // all its objects. With evenly used kinds, eight give 37.5 % and fail, while nine give
        // 33.3 % and pass.
        if (t.objects && double(top) > mostTopThree * double(t.objects)) {
            faults.push_back("pack: the " + name + "'s three commonest kinds (" + names + ") are " +
                             percent(top, t.objects) + " of its objects (" + percent(long(mostTopThree * 1000), 1000) +
                             " at most)");
        }
    }
    themeStages(faults);
    // Counted back from the end of the pack, so it need not match a band of the report: 100 levels
    // give 70-100 here, though the table shows 63-93 and 94-100.
    int lastFirst = packLevels - PackChecker::bandSize + 1;
    // Two full bands are the least at which the first and the last 31 levels do not overlap;
    // otherwise one level could be held to both the low and the high limit.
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
        // Needs all 31 last levels with changes, as at the start. Exactly 40 % passes: 40 of 100
        // is accepted, 39 is reported.
        if (present == PackChecker::bandSize && partLevel * 10 < total * 4) {
            faults.push_back("pack: levels " + std::to_string(lastFirst) + "-" + std::to_string(packLevels) + " have " +
                             percent(partLevel, total) + " part-level changes (40 % at least)");
        }
    }
    return faults;
}

// Collects all counts over the last levels first and judges them only afterwards, so each early
// return leaves `faults` untouched.
void PackReport::lateParts(std::vector<std::string>& faults) const {
    if (!judgeEnd || packLevels < fullPack) return;
    // Both ends are included, hence the plus one: a pack of 310 levels is judged on 250-310, which
    // is 61 levels.
    int first = packLevels - lateLevels + 1;
    long changes = 0;
    long partLevel = 0;
    int present = 0;
    std::map<std::string, long> count;
    // Kind of change to the objects it was made on. Only the number of different objects is used
    // below, not how often each occurs.
    std::map<std::string, std::map<std::string, long>> kindsOf;
    std::map<std::string, long> pairs;
    for (const LevelFacts& f : levels) {
        if (f.level < first || f.changes.empty()) continue;
        // Only a level with its scene record tells which part changed.
        if (f.parts.size() != f.changes.size()) return;
        ++present;
        for (size_t i = 0; i < f.changes.size(); ++i) {
            const ChangeNote& c = f.changes[i];
            ++changes;
            ++count[c.kind];
            ++kindsOf[c.kind][c.object];
            // Whole-object changes count towards `changes`, the base of the kind shares, but not
            // towards `partLevel`, the base of the pair shares.
            if (!PackChecker::partLevel(c.kind)) continue;
            ++partLevel;
            ++pairs[c.object + " " + f.parts[i]];
        }
    }
    // One missing level in the range is enough to skip the rules, since shares over a part of it
    // could differ from those of the whole.
    if (present < lateLevels || changes == 0) return;
    std::string range = "levels " + std::to_string(first) + "-" + std::to_string(packLevels);
    for (const char* kind : {"part-rotated", "expression"}) {
        // Indexing the map adds a zero for a kind that never occurs, so a missing kind is reported
        // with 0.0 % rather than passed over. With 305 changes the least is 9.15, so 9 fail and 10
        // pass.
        if (double(count[kind]) < leastLateShare * double(changes)) {
            faults.push_back("pack: " + range + ": " + kind + " is " + percent(count[kind], changes) +
                             " of the changes (" + percent(long(leastLateShare * 1000), 1000) + " at least)");
        }
        if (int(kindsOf[kind].size()) < leastLateKinds) {
            faults.push_back("pack: " + range + ": " + kind + " on " + std::to_string(kindsOf[kind].size()) +
                             " kinds (" + std::to_string(leastLateKinds) + " at least)");
        }
    }
    for (const auto& [pair, n] : pairs) {
        // Of 200 part-level changes a pair may have 10; the eleventh makes it a fault. Keeping
        // every pair within 5 % takes at least 20 different pairs.
        if (double(n) > mostPairShare * double(partLevel)) {
            faults.push_back("pack: " + range + ": " + pair + " is " + percent(n, partLevel) +
                             " of the part-level changes (" + percent(long(mostPairShare * 1000), 1000) + " at most)");
        }
    }
}

// Stages are told apart by the text of stageOf(), so the same stage counts twice if some records
// name it and others give only its number.
void PackReport::themeStages(std::vector<std::string>& faults) const {
    std::map<std::string, std::map<std::string, int>> stages;
    std::map<std::string, int> seen;
    for (const LevelFacts& f : levels) {
        if (f.theme.empty()) continue;
        ++seen[f.theme];
        ++stages[f.theme][stageOf(f)];
    }
    // Twenty levels of one street corner look alike however the objects fall.
    for (const auto& [theme, n] : seen) {
        // A theme met once or twice is not judged, as it could not reach three stages. From three
        // levels on the demand stays at three, however often the theme returns.
        if (n >= leastStages && int(stages[theme].size()) < leastStages) {
            faults.push_back("pack: " + theme + " is set on " + std::to_string(stages[theme].size()) +
                             " stages over its " + std::to_string(n) + " levels (" + std::to_string(leastStages) +
                             " at least)");
        }
    }
}

// Builds the whole report as one string and leaves the printing to the caller. The limits for
// clouds and the band size are fixed words in the text here, so they must be changed along with
// the rules.
std::string PackReport::text() const {
    std::string out = "change kinds per band of 31 levels:\n";
    long changes = 0;
    long clouds = 0;
    for (const Band& b : bands(*this)) {
        char head[48];
        std::snprintf(head, sizeof head, "  %4d-%-4d", b.first, b.last);
        out += head;
        for (const char* k : kindOrder) {
            auto it = b.kinds.find(k);
            out += std::string(" ") + k + " " + std::to_string(it == b.kinds.end() ? 0 : it->second);
        }
        out += " | part-level " + percent(b.partLevel, b.changes) + "\n";
    }
    // Starting values far above any real measurement, so the first meter replaces them.
    double smallestArea = 1e18, smallestSide = 1e18, lowest[ChangeMeter::Visions];
    std::fill(std::begin(lowest), std::end(lowest), 1e18);
    for (const LevelFacts& f : levels) {
        for (const ChangeNote& c : f.changes) {
            ++changes;
            clouds += c.object == "cloud";
        }
        for (const ChangeMeter& m : f.meters) {
            // Each minimum is taken on its own, so the figures printed together may come from
            // different changes.
            smallestArea = std::min(smallestArea, double(m.count()));
            smallestSide = std::min(smallestSide, double(std::min(m.width(), m.height())));
            for (int v = 0; v < ChangeMeter::Visions; ++v) lowest[v] = std::min(lowest[v], m.meanDelta(v));
        }
    }
    char line[400];
    // The pixel floor is worked out from `minAreaShare`, but the 0.11 % beside it is fixed text
    // and has to follow that constant by hand.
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
    // Pointers avoid copying the facts and stay valid because `levels` does not change during this
    // const method. Levels with no meters are left out, having no measured change to rank.
    std::vector<const LevelFacts*> order;
    for (const LevelFacts& f : levels) {
        if (!f.meters.empty()) order.push_back(&f);
    }
    // The tightest level comes first. The level number settles ties, which std::sort alone would
    // leave in no particular order.
    std::sort(order.begin(), order.end(), [](const LevelFacts* a, const LevelFacts* b) {
        if (a->margin() != b->margin()) return a->margin() < b->margin();
        return a->level < b->level;
    });
    // This and the phone view return an empty string when they have no data, so their headings
    // disappear with them.
    out += themeTable(*this);
    out += phoneView(*this);
    out += "worst ten levels (tightest floor as a multiple of it):";
    for (size_t i = 0; i < order.size() && i < 10; ++i) {
        std::snprintf(line, sizeof line, " %d (%.2f)", order[i]->level, order[i]->margin());
        out += line;
    }
    out += "\n";
    return out;
}

}  // namespace dw
