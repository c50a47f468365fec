#pragma once
#include "tests/support/TempFolder.hpp"
#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/Marker.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace dw::test {

// A small level pack written at test time: flat pictures whose differences are filled
// squares, and the matching LevelInfo. Tests break one thing and expect one fault.
class PackFixture {
public:
    struct Spot {
        int col;  // pixel centre of the changed square
        int row;
        int half;  // half side of the square, pixels
    };

    explicit PackFixture(int levels = 2);

    const std::string& dir() const { return dir_; }
    std::string originalPath(int level) const;
    std::string differentPath(int level) const;
    std::string infoPath() const { return dir_ + "/LevelInfo.txt"; }

    // The eight changed squares of every level, and circle markers on them.
    static std::vector<Spot> spots();
    static std::vector<Marker> markersFor(const std::vector<Spot>& spots);
    // What the standard line says changed at each marker: eight kinds on eight objects.
    static std::vector<ChangeNote> changes();

    void writeLevel(int level, const std::vector<Spot>& changes, uint32_t extraChangeAt = 0);
    void writeInfo(const std::vector<std::string>& lines, bool trailingNewline = false);
    std::vector<std::string> standardLines() const;

private:
    TempFolder folder_{"dw-pack"};
    std::string dir_ = folder_.path();
    int levels_;
};

}  // namespace dw::test
