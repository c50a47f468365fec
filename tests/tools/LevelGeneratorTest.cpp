#include "tests/support/TempFolder.hpp"
#include "tools/common/ChangeMeter.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/KindHeights.hpp"
#include "tools/levelgen/LevelGenerator.hpp"
#include "tools/levelgen/MarkerFitter.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"
#include "tools/levelgen/SceneBuilder.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace dw {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    // Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as an
    // empty string, so a picture absent from the second run shows up as a difference.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

int runGenerator(const std::string& out, const std::string& extra) {
    std::string command =
        std::string(DW_LEVELGEN_BINARY) + " --out " + out + " --levels 310 --first 3 " + extra + " 2>/dev/null";
    return std::system(command.c_str());
}

TEST(LevelGenerator, SameSeedGivesIdenticalBytesWhateverTheThreadCount) {
    TempFolder one("dw-levelgen"), three("dw-levelgen"), other("dw-levelgen");
    ASSERT_EQ(runGenerator(one.path(), "--jobs 1"), 0);
    ASSERT_EQ(runGenerator(three.path(), "--jobs 3"), 0);
    ASSERT_EQ(runGenerator(other.path(), "--jobs 3 --seed 99"), 0);
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(one.path())) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), one.path()).string());
    }
    EXPECT_EQ(files.size(), 7u);  // three pairs and LevelInfo.txt
    for (const std::string& f : files) {
        EXPECT_EQ(slurp(fs::path(one.path()) / f), slurp(fs::path(three.path()) / f)) << f;
    }
    EXPECT_NE(slurp(fs::path(one.path()) / "LevelInfo.txt"), slurp(fs::path(other.path()) / "LevelInfo.txt"));
    std::string info = slurp(fs::path(one.path()) / "LevelInfo.txt");
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 2);
    EXPECT_NE(info.back(), '\n');
}

TEST(LevelGenerator, RejectsBadArguments) {
    // The first command lacks --out, the second has a --jobs value that is not a number; each must
    // end in a non-zero status.
    EXPECT_NE(std::system((std::string(DW_LEVELGEN_BINARY) + " --levels 3 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((std::string(DW_LEVELGEN_BINARY) + " --out /tmp/x --jobs zero 2>/dev/null").c_str()), 0);
}

// One late, dense level generated in this process: its markers must cover exactly its
// changed pixels, keep apart and keep off the edges.
TEST(LevelGenerator, LateLevelMarkersCoverExactlyTheChanges) {
    LevelGenerator generator(20240611, 310);
    LevelPictures level = generator.generate(300);
    ASSERT_TRUE(level.ok) << level.error;
    ASSERT_EQ(level.markers.size(), 8u);
    PackGeometry g;
    for (size_t i = 0; i < level.markers.size(); ++i) {
        EXPECT_EQ(g.edgeFault(level.markers[i]), "") << i;
        for (size_t j = i + 1; j < level.markers.size(); ++j) {
            EXPECT_FALSE(PackGeometry::overlap(level.markers[i], level.markers[j])) << i << " " << j;
        }
    }
    // cairo gives the stride in bytes, so dividing by 4 turns it into 32-bit pixels. The pointers
    // belong to level's surfaces, so level must outlive this view.
    PixelPair pixels{reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(level.original.get())),
                     reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(level.different.get())),
                     cairo_image_surface_get_stride(level.original.get()) / 4, g.width(), g.height()};
    std::vector<ChangeMeter> meters(level.markers.size());
    long stray = 0;
    for (int row = 0; row < g.height(); ++row) {
        for (int col = 0; col < g.width(); ++col) {
            if (!pixels.differs(col, row)) continue;
            bool covered = false;
            // The loop goes on after a hit. As the markers are expected not to overlap, a changed
            // pixel should feed one meter at most.
            for (size_t i = 0; i < level.markers.size(); ++i) {
                if (g.covers(level.markers[i], col, row)) {
                    covered = true;
                    size_t at = size_t(row) * pixels.strideWords + col;
                    uint32_t p = pixels.a[at], q = pixels.b[at];
                    // Red sits in bits 16-23, green in 8-15 and blue in the low byte; the casts
                    // drop the rest, alpha included.
                    meters[i].add(col, row, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(q >> 16),
                                  uint8_t(q >> 8), uint8_t(q));
                }
            }
            stray += !covered;
        }
    }
    EXPECT_EQ(stray, 0);
    // Even the last levels keep every change above the phone floors, for every vision.
    for (size_t i = 0; i < meters.size(); ++i)
        EXPECT_STREQ(meters[i].fault(g.width(), g.height()), "") << "marker " << i;
}

// A sun's drawn edge reaches past its box: a sun moved down until its box touches the
// sky's end still stands in its zone by the box, but its edge falls below the sky, which
// the pack check rejects. A cloud there, or a sun higher up, is fine.
TEST(LevelGenerator, SunsKeepTheirRaysInTheSky) {
    SceneBuilder builder(ThemeId::Town, Difficulty::at(1.0), PackGeometry::pictureWidth, PackGeometry::pictureHeight);
    SceneObject sun;
    sun.art = ArtLibrary::instance().find("sun");
    sun.zone = Zone::Sky;
    sun.w = sun.h = 120;
    sun.cx = 400;
    sun.cy = builder.skyBottom() - sun.h / 2;
    EXPECT_TRUE(builder.inZone(sun));
    EXPECT_FALSE(builder.keepsToSky(sun));
    SceneObject removed = sun;
    removed.hidden = true;
    EXPECT_TRUE(builder.keepsToSky(removed));
    SceneObject cloud = sun;
    cloud.art = ArtLibrary::instance().find("cloud");
    EXPECT_TRUE(builder.keepsToSky(cloud));
    sun.cy -= 60;
    EXPECT_TRUE(builder.keepsToSky(sun));
}

// Every theme, easy and hard: what stands on a ground stands below the horizon; a kind six
// times taller than another is drawn taller wherever each stands on the ground; nearer
// things are drawn over further ones; and a set-piece's members stand (or float, in a theme
// without ground) where the theme's data puts them beside its first member.
TEST(LevelGenerator, ScenesStandToScaleInDepthAndKeepTheirSetPieces) {
    int pieces = 0;
    int floating = 0;
    for (int id = 0; id < ThemeCatalogue::count(); ++id) {
        ThemeId theme = ThemeId(id);
        const Theme& data = ThemeCatalogue::theme(theme);
        for (double t : {0.0, 1.0}) {
            SceneBuilder builder(theme, Difficulty::at(t), PackGeometry::pictureWidth, PackGeometry::pictureHeight);
            for (uint64_t seed = 1; seed <= 4; ++seed) {
                Rng rng(seed * 7919 + uint64_t(id));
                Scene scene = builder.build(rng);
                std::vector<const SceneObject*> standing;
                for (const SceneObject& o : scene.objects) {
                    if (o.zone == Zone::Ground || o.zone == Zone::Road || o.zone == Zone::Sea) standing.push_back(&o);
                }
                for (const SceneObject* o : standing) {
                    if (o->zone != Zone::Sea) {
                        EXPECT_GE(o->cy + o->h / 2, builder.horizon()) << data.name;
                    }
                }
                for (size_t i = 1; i < standing.size(); ++i) {
                    double foot = standing[i]->cy + standing[i]->h / 2;
                    double before = standing[i - 1]->cy + standing[i - 1]->h / 2;
                    EXPECT_GE(foot, before - 0.01) << data.name << ": drawn out of foot order";
                }
                for (const SceneObject* a : standing) {
                    for (const SceneObject* b : standing) {
                        // The sea lies beyond the ground, further than anything on it.
                        if (a->zone == Zone::Sea || b->zone == Zone::Sea) continue;
                        double ma = KindHeights::metres(ObjectCatalogue::info(*a).name);
                        double mb = KindHeights::metres(ObjectCatalogue::info(*b).name);
                        if (ma < 6 * mb) continue;
                        EXPECT_GT(a->h, b->h)
                            << data.name << ": " << ObjectCatalogue::info(*a).name << " drawn " << a->h << " px beside "
                            << ObjectCatalogue::info(*b).name << " " << b->h << " px";
                    }
                }
                for (const SceneObject& anchor : scene.objects) {
                    if (anchor.piece < 0) continue;
                    const SetPiece& piece = data.setPieces[size_t(anchor.piece)];
                    if (ObjectCatalogue::info(anchor).name != piece.members[0].kind) continue;
                    ++pieces;
                    floating += piece.sky;
                    double reach = 0;
                    double ahead = 0;
                    for (const SetPieceMember& m : piece.members) {
                        reach = std::max(reach, std::abs(m.right));
                        ahead = std::max(ahead, std::abs(piece.sky ? m.down : m.front));
                    }
                    // Standing members are set in the first's heights from its foot, floating
                    // ones in its widths from its centre.
                    double unit = piece.sky ? anchor.w : anchor.h;
                    for (const SceneObject& o : scene.objects) {
                        if (o.piece != anchor.piece) continue;
                        EXPECT_EQ(o.zone, piece.sky ? Zone::Sky : Zone::Ground) << piece.name;
                        EXPECT_LE(std::abs(o.cx - anchor.cx), reach * unit + 1) << piece.name;
                        double off = piece.sky ? o.cy - anchor.cy : o.cy + o.h / 2 - (anchor.cy + anchor.h / 2);
                        EXPECT_LE(std::abs(off), ahead * unit + 1) << piece.name;
                    }
                }
            }
        }
    }
    EXPECT_GT(pieces, 30);
    EXPECT_GT(floating, 3);
}

}  // namespace
}  // namespace dw
