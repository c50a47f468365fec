/*
 * Checks a level pack on disk and gathers what is wrong as lines of text. loadInfo has to fill the
 * level lines first, and loadScenes adds the optional scene record; the checks then only read
 * both. For each level, load parses the line and decodes the two pictures, and its flags decide
 * which checks have sound input to work on. Beside the faults each level yields facts, such as its
 * meters and themes, from which the report draws the faults of the pack as a whole.
 */
#include "tools/levelcheck/PackChecker.hpp"

#include "tools/levelcheck/SceneCheck.hpp"

#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/WorkerPool.hpp"
#include "tools/levelgen/GroundScale.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dw {

namespace {

std::string prefix(int level) { return "level " + std::to_string(level) + ": "; }

// Gives "(10,-20)" for a circle and "(10,-20) 80x60" for a box, in marker coordinates.
std::string describe(const Marker& m) {
    std::string s = "(" + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
    if (!m.isCircle()) s += " " + std::to_string(m.w) + "x" + std::to_string(m.h);
    return s;
}

// The largest step of any one channel, alpha included: (10,20,30,255) against (12,50,30,255) gives
// 30. This is a plain byte difference, not the CIE76 distance the meters use.
int channelDelta(const uint8_t* p, const uint8_t* q) {
    int best = 0;
    for (int c = 0; c < 4; ++c) best = std::max(best, std::abs(int(p[c]) - int(q[c])));
    return best;
}

}  // namespace

PackChecker::PackChecker(std::string packDir, PackGeometry geometry) : dir_(std::move(packDir)), geometry_(geometry) {}

// The names have to match the pack's folders letter for letter, DiffrentImg included.
std::string PackChecker::picturePath(int level, bool original) const {
    std::string n = std::to_string(level);
    return original ? dir_ + "/OriginalImg/img_original_" + n + ".png"
                    : dir_ + "/DiffrentImg/img_different_" + n + ".png";
}

// Level n ends up in lines_[n - 1]. False means there was nothing to split; the faults found after
// that still return true, so the levels can be checked all the same.
bool PackChecker::loadInfo(std::vector<std::string>& faults) {
    lines_.clear();
    // Binary mode keeps carriage returns as they are on every platform, for the check at the end
    // of this method to find.
    std::ifstream file(dir_ + "/LevelInfo.txt", std::ios::binary);
    if (!file) {
        faults.push_back("LevelInfo.txt: missing or unreadable in " + dir_);
        return false;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    std::string text = buffer.str();
    if (text.empty()) {
        faults.push_back("LevelInfo.txt: empty");
        return false;
    }
    // The game splits at each line feed and keeps empty pieces, so a trailing line feed
    // would be one more (broken) level.
    size_t start = 0;
    // The last piece is stored before the loop ends, even when it is empty: "a\nb\n" gives "a",
    // "b" and "", three levels.
    while (true) {
        size_t end = text.find('\n', start);
        lines_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (text.back() == '\n') faults.push_back("LevelInfo.txt: ends with a line feed (an empty last level)");
    // Pictures past the last line would never be played: the catalogue is short.
    int highest = 0;
    // With the error code a missing OriginalImg folder gives an empty listing instead of an
    // exception. `highest` then stays 0, and load reports the missing pictures level by level.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/OriginalImg", ec)) {
        std::string name = entry.path().filename().string();
        const std::string head = "img_original_";
        // The 4 is the length of ".png", so at least one character must stand where the number
        // goes. For img_original_12.png atoi stops at the dot and gives 12; a name without a
        // number there gives 0 and changes nothing.
        if (name.rfind(head, 0) == 0 && name.size() > head.size() + 4 && name.ends_with(".png")) {
            highest = std::max(highest, std::atoi(name.c_str() + head.size()));
        }
    }
    if (highest > int(lines_.size())) {
        faults.push_back("LevelInfo.txt: " + std::to_string(lines_.size()) + " lines, but OriginalImg holds level " +
                         std::to_string(highest));
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].empty() && lines_[i].back() == '\r') {
            faults.push_back("LevelInfo.txt: line " + std::to_string(i + 1) + " ends with a carriage return");
        }
    }
    return true;
}

// Unlike the split in loadInfo, getline makes no extra entry for a closing line feed: "a\nb\n"
// gives two scenes.
bool PackChecker::loadScenes(const std::string& path, std::vector<std::string>& faults) {
    scenes_.clear();
    // Set before the file is opened. If that fails, checkLevel finds no scene for a level and says
    // so, rather than passing over the scene checks in silence.
    haveScenes_ = true;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        faults.push_back("scene record: missing or unreadable " + path);
        return false;
    }
    std::string line;
    while (std::getline(file, line)) scenes_.push_back(line);
    return true;
}

// Reads as much of a level as it can and adds a fault for each thing that fails. The pictures are
// tried even when the info line is bad. Later checks must look at the three flags before they use
// the matching fields.
PackLevel PackChecker::load(int level, std::vector<std::string>& faults) const {
    PackLevel out;
    out.level = level;
    std::string p = prefix(level);
    // Levels count from 1; this test keeps the index level - 1 inside lines_.
    if (level < 1 || level > levelCount()) {
        faults.push_back(p + "no LevelInfo line (the file has " + std::to_string(levelCount()) + ")");
    } else {
        std::string error;
        if (!LevelInfoLine::parse(lines_[size_t(level - 1)], out.markers, error)) {
            faults.push_back(p + error);
        } else if (out.markers.size() != size_t(PackGeometry::differencesPerLevel)) {
            faults.push_back(p + std::to_string(out.markers.size()) + " entries in \"pos\", expected " +
                             std::to_string(PackGeometry::differencesPerLevel));
        } else {
            out.markersOk = true;
        }
        // Changes pair with markers by position, so they are read only once the markers are right.
        // changesOk therefore implies markersOk and exactly differencesPerLevel changes.
        if (out.markersOk) {
            if (!LevelInfoLine::parseChanges(lines_[size_t(level - 1)], out.changes, error)) {
                faults.push_back(p + error);
            } else if (out.changes.size() != out.markers.size()) {
                faults.push_back(p + std::to_string(out.changes.size()) + " entries in \"changes\" for " +
                                 std::to_string(out.markers.size()) + " in \"pos\"");
            } else {
                out.changesOk = true;
            }
        }
    }
    bool good = true;
    // A failure of the first picture does not stop the second, so one run names both.
    for (bool original : {true, false}) {
        std::string path = picturePath(level, original);
        std::string error;
        RgbaImage& image = original ? out.original : out.different;
        // Opening the file first separates a missing picture from one that is there but does not
        // decode.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) {
            faults.push_back(p + "missing picture " + path);
            good = false;
        } else if (!PngFile::read(path, image, error)) {
            faults.push_back(p + error);
            good = false;
        }
    }
    if (good) {
        // checkPixels walks both pictures by the original's width and height, so unequal sizes
        // must never reach it as picturesOk.
        if (out.original.width != out.different.width || out.original.height != out.different.height) {
            faults.push_back(p + "the pictures differ in size (" + std::to_string(out.original.width) + "x" +
                             std::to_string(out.original.height) + " and " + std::to_string(out.different.width) + "x" +
                             std::to_string(out.different.height) + ")");
            good = false;
        } else if (out.original.width != geometry_.width() || out.original.height != geometry_.height()) {
            faults.push_back(p + "picture size " + std::to_string(out.original.width) + "x" +
                             std::to_string(out.original.height) + ", expected " + std::to_string(geometry_.width()) +
                             "x" + std::to_string(geometry_.height()));
            good = false;
        }
    }
    out.picturesOk = good;
    return out;
}

// Works from the numbers in the info line alone, so it also runs for a level whose pictures are
// missing.
void PackChecker::checkMarkers(const PackLevel& level, std::vector<std::string>& faults) const {
    std::string p = prefix(level.level);
    const std::vector<Marker>& m = level.markers;
    for (size_t i = 0; i < m.size(); ++i) {
        std::string edge = geometry_.edgeFault(m[i]);
        if (!edge.empty()) faults.push_back(p + "marker " + std::to_string(i) + " at " + describe(m[i]) + ": " + edge);
        // Both sides zero make a circle. A single zero side, as in 40x0, is neither a circle nor a
        // box with an area to tap.
        if (!m[i].isCircle() && (m[i].w == 0 || m[i].h == 0)) {
            faults.push_back(p + "marker " + std::to_string(i) + " at " + describe(m[i]) + ": box with a zero side");
        }
    }
    for (size_t i = 0; i < m.size(); ++i) {
        // Starting at i + 1 names each pair once and never compares a marker with itself; 8
        // markers make 28 pairs.
        for (size_t j = i + 1; j < m.size(); ++j) {
            if (PackGeometry::overlap(m[i], m[j])) {
                faults.push_back(p + "markers " + std::to_string(i) + " at " + describe(m[i]) + " and " +
                                 std::to_string(j) + " at " + describe(m[j]) + " overlap");
            }
        }
    }
}

// The match is exact, case included. A new kind has to be added here, and to partLevel as well if
// it touches only part of an object, or changedPart will name no part for it.
bool PackChecker::knownKind(const std::string& kind) {
    static const char* kinds[] = {"removed",    "added",        "moved",        "resized",
                                  "recoloured", "mirrored",     "part-removed", "part-recoloured",
                                  "count",      "part-rotated", "expression",   "colour-swap"};
    for (const char* k : kinds) {
        if (kind == k) return true;
    }
    return false;
}

bool PackChecker::partLevel(const std::string& kind) {
    return kind == "part-removed" || kind == "part-recoloured" || kind == "part-rotated" || kind == "count" ||
           kind == "expression";
}

// Compares the changes of one level with each other by the plain names of their objects, so two
// different trees both called "tree" count as the same object.
void PackChecker::checkChanges(const PackLevel& level, std::vector<std::string>& faults) const {
    std::string p = prefix(level.level);
    const std::vector<ChangeNote>& c = level.changes;
    for (size_t i = 0; i < c.size(); ++i) {
        std::string what = "change " + std::to_string(i) + " (" + c[i].kind + " " + c[i].object + ")";
        if (!knownKind(c[i].kind)) faults.push_back(p + what + ": unknown kind of change");
        if (c[i].object.empty()) faults.push_back(p + what + ": no object named");
        // A second sun or moon would be absurd, and it could only come by adding one.
        if (c[i].kind == "added" && (c[i].object == "sun" || c[i].object == "moon")) {
            faults.push_back(p + what + ": a sun or moon is never added");
        }
        int sameObject = 0;
        // Counts the change itself too, so the result is at least 1.
        for (size_t j = 0; j < c.size(); ++j) sameObject += c[j].object == c[i].object;
        for (size_t j = i + 1; j < c.size(); ++j) {
            if (c[j].kind == c[i].kind && c[j].object == c[i].object) {
                faults.push_back(p + "changes " + std::to_string(i) + " and " + std::to_string(j) + " are both " +
                                 c[i].kind + " " + c[i].object);
            }
        }
        // Only the first change on an object reports the total. If changes 1, 4 and 6 all touch
        // "tree", change 1 gives "3 changes on tree" and the other two stay quiet.
        bool firstOfObject = true;
        for (size_t j = 0; j < i; ++j) firstOfObject = firstOfObject && c[j].object != c[i].object;
        if (sameObject > 2 && firstOfObject) {
            faults.push_back(p + std::to_string(sameObject) + " changes on " + c[i].object + " (two at most)");
        }
    }
}

// The smallest ratio of a measured value to its floor over all the level's changes: 1 just meets
// the floor, less breaks it. A mean of 18 against 15 gives 1.2 and a shorter side of 39 against 26
// gives 1.5, so 1.2 wins. The area is taken against the default picture size. Without meters the
// answer is 0, not the huge starting value.
double LevelFacts::margin() const {
    double worst = 1e9;
    PackGeometry g;
    for (const ChangeMeter& m : meters) {
        worst = std::min(worst, double(m.count()) / (ChangeMeter::minAreaShare * g.width() * g.height()));
        worst = std::min(worst, double(std::min(m.width(), m.height())) / ChangeMeter::minSide);
        worst = std::min(worst, m.meanDelta() / ChangeMeter::minMeanDelta);
        for (int v = ChangeMeter::Protan; v < ChangeMeter::Visions; ++v) {
            worst = std::min(worst, m.meanDelta(v) / ChangeMeter::minMeanDeltaCvd);
        }
    }
    return meters.empty() ? 0 : worst;
}

// Goes over the pictures once, handing each changed pixel to the markers that cover it or else to
// the stray grid. Then it judges the markers and groups the stray cells. Needs markersOk and
// picturesOk.
void PackChecker::checkPixels(const PackLevel& level, std::vector<std::string>& faults, LevelFacts& facts) const {
    std::string p = prefix(level.level);
    const RgbaImage& a = level.original;
    const RgbaImage& b = level.different;
    const std::vector<Marker>& markers = level.markers;
    std::vector<bool> seen(markers.size(), false);
    std::vector<ChangeMeter> meters(markers.size());
    // Uncovered changes are gathered on a coarse grid and reported per cluster of cells,
    // so a stray blob gives one line with its position, not thousands.
    const int cell = 32;
    // Rounded up so that the partial cells at the right and bottom edges exist: 1042 x 763 gives
    // 33 x 24 cells.
    int gridW = (a.width + cell - 1) / cell;
    int gridH = (a.height + cell - 1) / cell;
    std::vector<long> stray(size_t(gridW) * gridH, 0);
    // Sums of the pixel positions, from which the centre of a cluster is worked out at the end.
    std::vector<long> strayCol(stray.size(), 0);
    std::vector<long> strayRow(stray.size(), 0);
    for (int row = 0; row < a.height; ++row) {
        const uint8_t* pa = a.at(0, row);
        const uint8_t* pb = b.at(0, row);
        for (int col = 0; col < a.width; ++col, pa += 4, pb += 4) {
            if (pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2] && pa[3] == pb[3]) continue;
            bool covered = false;
            bool visible = channelDelta(pa, pb) >= visibleDelta;
            // There is no early exit: a pixel under two tap areas counts for both markers, and
            // checkMarkers reports the overlap itself.
            for (size_t i = 0; i < markers.size(); ++i) {
                if (geometry_.covers(markers[i], col, row)) {
                    // Even a faint change counts as covered. In the same way a pixel outside every
                    // marker is stray however small its change, since there is no threshold on
                    // that side.
                    covered = true;
                    if (visible) seen[i] = true;
                    meters[i].add(col, row, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]);
                }
            }
            if (!covered) {
                // Pixel (100, 70) falls in cell column 3 and cell row 2, so with 33 columns its
                // index is 2 * 33 + 3 = 69.
                size_t c = size_t(row / cell) * gridW + size_t(col / cell);
                ++stray[c];
                strayCol[c] += col;
                strayRow[c] += row;
            }
        }
    }
    for (size_t i = 0; i < markers.size(); ++i) {
        // A marker over nothing visible gets this one fault; the floors would only repeat it in
        // other words.
        if (!seen[i]) {
            faults.push_back(p + "marker " + std::to_string(i) + " at " + describe(markers[i]) +
                             " covers no visible change");
            continue;
        }
        // Every change stays findable on a phone, and for colour-blind players.
        const char* floor = meters[i].fault(a.width, a.height);
        // fault returns an empty string when every floor holds, so the first character tells.
        if (*floor) {
            char numbers[160];
            std::snprintf(numbers, sizeof numbers, " (%ld px, %dx%d, mean %.1f; %.1f/%.1f/%.1f)", meters[i].count(),
                          meters[i].width(), meters[i].height(), meters[i].meanDelta(),
                          meters[i].meanDelta(ChangeMeter::Protan), meters[i].meanDelta(ChangeMeter::Deutan),
                          meters[i].meanDelta(ChangeMeter::Tritan));
            faults.push_back(p + "marker " + std::to_string(i) + " at " + describe(markers[i]) + ": change " + floor +
                             numbers);
        }
    }
    // `meters` is moved away here and must not be read below this point.
    facts.meters = std::move(meters);
    std::vector<bool> done(stray.size(), false);
    int reported = 0;
    for (size_t start = 0; start < stray.size(); ++start) {
        if (!stray[start] || done[start]) continue;
        long count = 0, sumCol = 0, sumRow = 0;
        // Flood fill over touching cells, diagonals included, with a stack of its own instead of
        // recursion. A change that crosses cell borders thus becomes one cluster.
        std::vector<size_t> stack{start};
        done[start] = true;
        while (!stack.empty()) {
            size_t c = stack.back();
            stack.pop_back();
            count += stray[c];
            sumCol += strayCol[c];
            sumRow += strayRow[c];
            int gx = int(c % size_t(gridW));
            int gy = int(c / size_t(gridW));
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = gx + dx;
                    int ny = gy + dy;
                    if (nx < 0 || ny < 0 || nx >= gridW || ny >= gridH) continue;
                    size_t n = size_t(ny) * gridW + size_t(nx);
                    if (stray[n] && !done[n]) {
                        // Marked when pushed, not when popped; otherwise several neighbours could
                        // push the same cell and its pixels would be counted more than once.
                        done[n] = true;
                        stack.push_back(n);
                    }
                }
            }
        }
        // Only cells with stray pixels join a cluster, so count is never 0. This is the mean
        // position of the pixels: columns 10, 11 and 15 give 36 / 3 = 12. For a ring-shaped change
        // it can lie on a pixel that did not change.
        int col = int(sumCol / count);
        int row = int(sumRow / count);
        // The counter runs on past the six printed clusters, so nine clusters give six lines and
        // then "3 more".
        if (++reported <= 6) {
            faults.push_back(p + "changed pixels outside every marker near (" + std::to_string(col) + "," +
                             std::to_string(row) + ") [" + std::to_string(count) +
                             " pixels; x=" + std::to_string(int(geometry_.pixelX(col))) +
                             " y=" + std::to_string(int(geometry_.pixelY(row))) + "]");
        }
    }
    if (reported > 6) faults.push_back(p + std::to_string(reported - 6) + " more clusters of unmarked changes");
}

namespace {

// The part a part-level change of the scene record touches, by its id in the drawing.
std::string changedPart(const nlohmann::json& change, const nlohmann::json& objects) {
    std::string kind = change.at("kind").get<std::string>();
    if (!PackChecker::partLevel(kind)) return "";
    const nlohmann::json& after = change.at("after");
    int index = change.at("index").get<int>();
    if (kind == "expression") return "face";
    if (kind == "part-rotated") return after.value("turnPart", std::string("?"));
    if (kind == "part-recoloured") return after.value("tintPart", std::string("colours"));
    // For removed parts and counts, the answer is what is hidden after the change but was not
    // before: from "hat" to "hat", "left", "right" gives "left+right". With an index outside the
    // objects the earlier list stays empty, and every hidden part is named.
    std::vector<std::string> now = after.value("hiddenParts", std::vector<std::string>());
    std::vector<std::string> was;
    if (index >= 0 && index < int(objects.size())) {
        was = objects[size_t(index)].value("hiddenParts", std::vector<std::string>());
    }
    std::string out;
    for (const std::string& id : now) {
        if (std::find(was.begin(), was.end(), id) == was.end()) out += (out.empty() ? "" : "+") + id;
    }
    return out.empty() ? "?" : out;
}

}  // namespace

// Draws the level's facts from its scene record and then, if the pictures are usable, measures how
// much each mirrored object really changes.
void PackChecker::checkRecordPixels(const PackLevel& level, const std::string& record, std::vector<std::string>& faults,
                                    LevelFacts& facts) const {
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(record, nullptr, false);
    // A malformed record is already a fault of the scene check.
    if (doc.is_discarded() || !doc.is_object()) return;
    // The facts are filled in as the record is read. A missing or mistyped field ends the reading
    // there: facts gathered before it stay, and the mirror check is skipped.
    try {
        facts.theme = doc.at("theme").get<std::string>();
        facts.stage = doc.value("stage", -1);
        facts.stageName = doc.value("stageName", std::string());
        double horizon = doc.at("horizon").get<double>();
        for (const nlohmann::json& o : doc.at("objects")) {
            facts.objects.push_back(o.at("object").get<std::string>());
            std::string piece = o.value("piece", std::string());
            // Each piece is kept once, in the order of first use, whereas facts.objects keeps
            // repeats.
            if (!piece.empty() && std::find(facts.pieces.begin(), facts.pieces.end(), piece) == facts.pieces.end()) {
                facts.pieces.push_back(piece);
            }
            if (o.at("zone") == "ground" && o.contains("foot")) {
                ++facts.bands[GroundScale::band(o.at("foot").get<double>(), horizon, PackGeometry::pictureHeight)];
            }
        }
        const nlohmann::json& changes = doc.at("changes");
        const nlohmann::json& objects = doc.at("objects");
        // One entry for each change, empty ones included, so that positions in parts match
        // positions in the record's changes.
        for (const nlohmann::json& c : changes) facts.parts.push_back(changedPart(c, objects));
        // The facts above need only the record; from here on pixels are read.
        if (!level.picturesOk || !level.changesOk) return;
        for (size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].at("kind") != "mirrored") continue;
            const nlohmann::json& box = changes[i].at("after").at("box");
            // The box holds left, top, right and bottom, with right and bottom just outside it.
            // Clamping keeps at() within the pixels: [-10, 700, 90, 800] becomes 0, 700, 90, 763
            // on a 1042 x 763 picture. That is 90 x 63 = 5670 pixels, of which 851 must change
            // visibly to reach 15 %.
            int left = std::max(0, box.at(0).get<int>());
            int top = std::max(0, box.at(1).get<int>());
            int right = std::min(level.original.width, box.at(2).get<int>());
            int bottom = std::min(level.original.height, box.at(3).get<int>());
            // A box wholly outside the picture gives a side of zero or less, hence an area of 0,
            // and the test below then passes over it.
            long area = long(std::max(0, right - left)) * std::max(0, bottom - top);
            long visible = 0;
            for (int row = top; row < bottom; ++row) {
                for (int col = left; col < right; ++col) {
                    const uint8_t* p = level.original.at(col, row);
                    const uint8_t* q = level.different.at(col, row);
                    // delta converts both colours anew on each call, so equal pixels are skipped
                    // before it.
                    if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
                    visible += ChangeMeter::delta(ChangeMeter::Normal, p[0], p[1], p[2], q[0], q[1], q[2]) >=
                               ChangeMeter::visible;
                }
            }
            if (area > 0 && double(visible) < ChangeMeter::minMirrorShare * double(area)) {
                char share[200];
                // snprintf cuts the text to the buffer, so a very long object name shortens the
                // message and does no more.
                std::snprintf(share, sizeof share,
                              "mirrored %s changes only %.1f %% of its box (%.0f %% at least): it is near-symmetric",
                              changes[i].at("after").at("object").get<std::string>().c_str(),
                              100.0 * double(visible) / double(area), 100 * ChangeMeter::minMirrorShare);
                faults.push_back(prefix(level.level) + "change " + std::to_string(i) + ": " + share);
            }
        }
    } catch (const nlohmann::json::exception&) {
        // Reported by the scene check with its own words.
    }
}

std::vector<std::string> PackChecker::checkLevel(int level) const {
    LevelFacts facts;
    return checkLevel(level, facts);
}

// Runs the checks from the cheapest input to the dearest, each behind the flag that vouches for
// its data. The faults come out in that fixed order, starting with those of load.
std::vector<std::string> PackChecker::checkLevel(int level, LevelFacts& facts) const {
    std::vector<std::string> faults;
    PackLevel data = load(level, faults);
    facts.level = level;
    if (data.markersOk) checkMarkers(data, faults);
    if (data.changesOk) {
        checkChanges(data, faults);
        facts.changes = data.changes;
        // The record has one line for each level, in level order. One that ends early is a fault
        // of the levels it leaves out.
        if (haveScenes_ && level > int(scenes_.size())) {
            faults.push_back("level " + std::to_string(level) + ": no line in the scene record");
        } else if (haveScenes_) {
            std::vector<std::string> scene = SceneCheck::check(level, scenes_[size_t(level - 1)], data.changes);
            faults.insert(faults.end(), scene.begin(), scene.end());
        }
    }
    if (data.markersOk && data.picturesOk) checkPixels(data, faults, facts);
    if (haveScenes_ && level <= int(scenes_.size())) {
        checkRecordPixels(data, scenes_[size_t(level - 1)], faults, facts);
    }
    return faults;
}

std::vector<std::string> PackChecker::checkRange(int first, int last, int threads) const {
    PackReport report;
    return checkRange(first, last, threads, report);
}

// Both ends are included, so 1 to 30 is 30 levels; a last level below the first gives none.
std::vector<std::string> PackChecker::checkRange(int first, int last, int threads, PackReport& report) const {
    int count = std::max(0, last - first + 1);
    // Both lists get their full size before the threads start. Each job writes only to its own
    // slot, so they need no lock and nothing moves under a running job.
    std::vector<std::vector<std::string>> perLevel(static_cast<size_t>(count));
    report.levels.assign(size_t(count), LevelFacts());
    // The size of the whole pack, which may be more than the range checked here.
    report.packLevels = levelCount();
    WorkerPool::run(count, threads,
                    [&](int i) { perLevel[size_t(i)] = checkLevel(first + i, report.levels[size_t(i)]); });
    // Joined by level, whatever order the threads finished in, so the same pack gives the same
    // list every time. The faults of the pack come last because they need the facts of all the
    // checked levels.
    std::vector<std::string> all;
    for (auto& faults : perLevel) all.insert(all.end(), faults.begin(), faults.end());
    std::vector<std::string> pack = report.packFaults();
    all.insert(all.end(), pack.begin(), pack.end());
    return all;
}

}  // namespace dw
