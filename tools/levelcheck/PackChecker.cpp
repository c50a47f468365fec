#include "tools/levelcheck/PackChecker.hpp"

#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/WorkerPool.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dw {

namespace {

std::string prefix(int level) { return "level " + std::to_string(level) + ": "; }

std::string describe(const Marker& m) {
    std::string s = "(" + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
    if (!m.isCircle()) s += " " + std::to_string(m.w) + "x" + std::to_string(m.h);
    return s;
}

int channelDelta(const uint8_t* p, const uint8_t* q) {
    int best = 0;
    for (int c = 0; c < 4; ++c) best = std::max(best, std::abs(int(p[c]) - int(q[c])));
    return best;
}

}  // namespace

PackChecker::PackChecker(std::string packDir, PackGeometry geometry)
    : dir_(std::move(packDir)), geometry_(geometry) {}

std::string PackChecker::picturePath(int level, bool original) const {
    std::string n = std::to_string(level);
    return original ? dir_ + "/OriginalImg/img_original_" + n + ".png"
                    : dir_ + "/DiffrentImg/img_different_" + n + ".png";
}

bool PackChecker::loadInfo(std::vector<std::string>& faults) {
    lines_.clear();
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
    while (true) {
        size_t end = text.find('\n', start);
        lines_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (text.back() == '\n') faults.push_back("LevelInfo.txt: ends with a line feed (an empty last level)");
    // Pictures past the last line would never be played: the catalogue is short.
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/OriginalImg", ec)) {
        std::string name = entry.path().filename().string();
        const std::string head = "img_original_";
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

PackLevel PackChecker::load(int level, std::vector<std::string>& faults) const {
    PackLevel out;
    out.level = level;
    std::string p = prefix(level);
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
    }
    bool good = true;
    for (bool original : {true, false}) {
        std::string path = picturePath(level, original);
        std::string error;
        RgbaImage& image = original ? out.original : out.different;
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
        if (out.original.width != out.different.width || out.original.height != out.different.height) {
            faults.push_back(p + "the pictures differ in size (" + std::to_string(out.original.width) + "x" +
                             std::to_string(out.original.height) + " and " + std::to_string(out.different.width) +
                             "x" + std::to_string(out.different.height) + ")");
            good = false;
        } else if (out.original.width != geometry_.width() || out.original.height != geometry_.height()) {
            faults.push_back(p + "picture size " + std::to_string(out.original.width) + "x" +
                             std::to_string(out.original.height) + ", expected " +
                             std::to_string(geometry_.width()) + "x" + std::to_string(geometry_.height()));
            good = false;
        }
    }
    out.picturesOk = good;
    return out;
}

void PackChecker::checkMarkers(const PackLevel& level, std::vector<std::string>& faults) const {
    std::string p = prefix(level.level);
    const std::vector<Marker>& m = level.markers;
    for (size_t i = 0; i < m.size(); ++i) {
        std::string edge = geometry_.edgeFault(m[i]);
        if (!edge.empty()) faults.push_back(p + "marker " + std::to_string(i) + " at " + describe(m[i]) + ": " + edge);
        if (!m[i].isCircle() && (m[i].w == 0 || m[i].h == 0)) {
            faults.push_back(p + "marker " + std::to_string(i) + " at " + describe(m[i]) + ": box with a zero side");
        }
    }
    for (size_t i = 0; i < m.size(); ++i) {
        for (size_t j = i + 1; j < m.size(); ++j) {
            if (PackGeometry::overlap(m[i], m[j])) {
                faults.push_back(p + "markers " + std::to_string(i) + " at " + describe(m[i]) + " and " +
                                 std::to_string(j) + " at " + describe(m[j]) + " overlap");
            }
        }
    }
}

void PackChecker::checkPixels(const PackLevel& level, std::vector<std::string>& faults) const {
    std::string p = prefix(level.level);
    const RgbaImage& a = level.original;
    const RgbaImage& b = level.different;
    const std::vector<Marker>& markers = level.markers;
    std::vector<bool> seen(markers.size(), false);
    // Uncovered changes are gathered on a coarse grid and reported per cluster of cells,
    // so a stray blob gives one line with its position, not thousands.
    const int cell = 32;
    int gridW = (a.width + cell - 1) / cell;
    int gridH = (a.height + cell - 1) / cell;
    std::vector<long> stray(size_t(gridW) * gridH, 0);
    std::vector<long> strayCol(stray.size(), 0);
    std::vector<long> strayRow(stray.size(), 0);
    for (int row = 0; row < a.height; ++row) {
        const uint8_t* pa = a.at(0, row);
        const uint8_t* pb = b.at(0, row);
        for (int col = 0; col < a.width; ++col, pa += 4, pb += 4) {
            if (pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2] && pa[3] == pb[3]) continue;
            bool covered = false;
            bool visible = channelDelta(pa, pb) >= visibleDelta;
            for (size_t i = 0; i < markers.size(); ++i) {
                if (geometry_.covers(markers[i], col, row)) {
                    covered = true;
                    if (visible) seen[i] = true;
                }
            }
            if (!covered) {
                size_t c = size_t(row / cell) * gridW + size_t(col / cell);
                ++stray[c];
                strayCol[c] += col;
                strayRow[c] += row;
            }
        }
    }
    for (size_t i = 0; i < markers.size(); ++i) {
        if (!seen[i]) {
            faults.push_back(p + "marker " + std::to_string(i) + " at " + describe(markers[i]) +
                             " covers no visible change");
        }
    }
    std::vector<bool> done(stray.size(), false);
    int reported = 0;
    for (size_t start = 0; start < stray.size(); ++start) {
        if (!stray[start] || done[start]) continue;
        long count = 0, sumCol = 0, sumRow = 0;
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
                        done[n] = true;
                        stack.push_back(n);
                    }
                }
            }
        }
        int col = int(sumCol / count);
        int row = int(sumRow / count);
        if (++reported <= 6) {
            faults.push_back(p + "changed pixels outside every marker near (" + std::to_string(col) + "," +
                             std::to_string(row) + ") [" + std::to_string(count) + " pixels; x=" +
                             std::to_string(int(geometry_.pixelX(col))) + " y=" +
                             std::to_string(int(geometry_.pixelY(row))) + "]");
        }
    }
    if (reported > 6) faults.push_back(p + std::to_string(reported - 6) + " more clusters of unmarked changes");
}

std::vector<std::string> PackChecker::checkLevel(int level) const {
    std::vector<std::string> faults;
    PackLevel data = load(level, faults);
    if (data.markersOk) checkMarkers(data, faults);
    if (data.markersOk && data.picturesOk) checkPixels(data, faults);
    return faults;
}

std::vector<std::string> PackChecker::checkRange(int first, int last, int threads) const {
    int count = std::max(0, last - first + 1);
    std::vector<std::vector<std::string>> perLevel(static_cast<size_t>(count));
    WorkerPool::run(count, threads, [&](int i) { perLevel[size_t(i)] = checkLevel(first + i); });
    std::vector<std::string> all;
    for (auto& faults : perLevel) all.insert(all.end(), faults.begin(), faults.end());
    return all;
}

}  // namespace dw
