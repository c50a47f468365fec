/*
 * Runs the level pack checker on small packs written to a temporary folder, and the pack report on
 * level facts built in memory. The checker tests mostly start from a valid PackFixture, damage one
 * thing and look for the matching fault line; the LevelInfo file is loaded before any level is
 * checked. The report tests fill LevelFacts by hand and read packFaults, so the percentages they
 * expect follow from the counts in the builder functions. The last tests run the checker's binary
 * for its exit code and draw a contact sheet of a pack with a picture missing.
 */
#include "PackFixture.hpp"

#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/levelcheck/ContactSheet.hpp"
#include "tools/levelcheck/PackChecker.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace dw::test {
namespace {

// When loadInfo returns false no level is checked, and the list holds just what loading reported.
// Otherwise the faults of levels 1 to levelCount() follow those from loading.
std::vector<std::string> runChecker(const PackFixture& pack) {
    PackChecker checker(pack.dir());
    std::vector<std::string> faults;
    if (checker.loadInfo(faults)) {
        auto more = checker.checkRange(1, checker.levelCount(), 2);
        faults.insert(faults.end(), more.begin(), more.end());
    }
    return faults;
}

// Ends each line with a line feed, so an empty list gives "" and a whole list can be compared with
// one string or searched.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The broken cases lean on this one: the untouched pack yields no fault, so a fault they find
// comes from the damage.
TEST(PackChecker, AcceptsACleanPack) {
    PackFixture pack(2);
    EXPECT_EQ(joined(runChecker(pack)), "");
}

// The name becomes part of a gtest test name, so it must be unique and made of letters and digits.
// breakIt runs on a finished two-level pack and may rewrite or delete its files.
struct BrokenCase {
    const char* name;
    std::function<void(PackFixture&)> breakIt;
    const char* expected;  // a fault line must contain this
};

// Keeps as many changes as markers, so a case that alters the markers does not also make the two
// counts differ. Seven markers drop the last note; a ninth would get a moved rock.
std::string lineWith(std::vector<Marker> markers) {
    std::vector<ChangeNote> notes = PackFixture::changes();
    notes.resize(markers.size(), {"moved", "rock"});
    return LevelInfoLine::format(markers, notes);
}

// The markers stay the standard eight whatever the number of notes, which lets a case make the two
// counts differ.
std::string lineWithChanges(std::vector<ChangeNote> notes) {
    return LevelInfoLine::format(PackFixture::markersFor(PackFixture::spots()), notes);
}

// Replaces level 2's line by one whose changes have been edited.
void editChanges(PackFixture& p, const std::function<void(std::vector<ChangeNote>&)>& edit) {
    auto lines = p.standardLines();
    std::vector<ChangeNote> notes = PackFixture::changes();
    // The edit sees house, tree and car first, in the order of changes(). Renaming entries 1 and 2
    // to house therefore gives three changes on house, and renaming entry 1 to sun gives an added
    // sun.
    edit(notes);
    // Index 1 is level 2, so the pack needs at least two levels; level 1 keeps its valid line.
    lines[1] = lineWithChanges(notes);
    p.writeInfo(lines);
}

const std::vector<BrokenCase>& brokenCases() {
    // Built on the first call and kept, so an index refers to the same case throughout the run.
    // The first case paints an extra blob at column 500, row 380, between the two rows of squares;
    // the nearest marker centre, at column 380, is about 216 pixels away.
    static const std::vector<BrokenCase> cases = {
        {"ChangeOutsideEveryMarker", [](PackFixture& p) { p.writeLevel(2, PackFixture::spots(), (500u << 16) | 380u); },
         "level 2: changed pixels outside every marker near (500,380)"},
        {"MarkerOverNoChange",
         [](PackFixture& p) {
             auto spots = PackFixture::spots();
             // The pictures now differ in seven places while LevelInfo still lists eight markers.
             // The dropped spot is column 880, row 560, which is (360,-179) counted from the
             // picture's centre with y upwards.
             spots.pop_back();
             p.writeLevel(2, spots);
         },
         "level 2: marker 7 at (360,-179) covers no visible change"},
        {"MissingPicture", [](PackFixture& p) { std::filesystem::remove(p.differentPath(2)); },
         "level 2: missing picture"},
        {"SevenEntries",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             auto markers = PackFixture::markersFor(PackFixture::spots());
             // lineWith trims the changes to seven as well, so the fault is about the expected
             // eight and not about unequal lists.
             markers.pop_back();
             lines[1] = lineWith(markers);
             p.writeInfo(lines);
         },
         "level 2: 7 entries in \"pos\", expected 8"},
        {"CircleTooCloseToEdge",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             auto markers = PackFixture::markersFor(PackFixture::spots());
             // The left edge is 521 from the centre, so this circle's centre lies 40 from the
             // edge, ten short of the 50 required.
             markers[0].x = -521 + 40;
             lines[1] = lineWith(markers);
             p.writeInfo(lines);
         },
         "level 2: marker 0 at (-481,181): centre closer than 50 to a picture edge"},
        {"BoxOutsidePicture",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             auto markers = PackFixture::markersFor(PackFixture::spots());
             // A width and height other than zero make this marker a box. It crosses the picture's
             // lower edge, which is about 381 below the centre.
             markers[4] = {-400, -300, 120, 200};
             lines[1] = lineWith(markers);
             p.writeInfo(lines);
         },
         "level 2: marker 4 at (-400,-300) 120x200: box reaches outside the picture"},
        {"BadJsonLine",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             lines[1] = "{\"pos\":[{\"x\":1,\"y\":2,";
             p.writeInfo(lines);
         },
         "level 2: LevelInfo line is not valid JSON"},
        {"NonIntegerEntry",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             // The first "w":0 belongs to entry 0, since the standard markers are circles of zero
             // width. The search relies on format writing no space after the colon; without a
             // match, replace would throw.
             lines[1].replace(lines[1].find("\"w\":0"), 5, "\"w\":1.5");
             p.writeInfo(lines);
         },
         "level 2: entry 0: \"w\" is missing or not an integer"},
        {"OverlappingMarkers",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             auto markers = PackFixture::markersFor(PackFixture::spots());
             // Markers 0 and 1 share a row, so their centres end up 99 apart: -391 + 99 = -292.
             // That is one less than two circles of radius 50 need to clear each other.
             markers[1].x = markers[0].x + 99;
             lines[1] = lineWith(markers);
             p.writeInfo(lines);
         },
         "level 2: markers 0 at (-391,181) and 1 at (-292,181) overlap"},
        {"TruncatedPicture", [](PackFixture& p) { std::filesystem::resize_file(p.originalPath(2), 400); }, "level 2: "},
        {"GarbagePicture",
         [](PackFixture& p) {
             // Truncating the file leaves no PNG signature. The expected text is only the level
             // prefix, so the wording of the read error may change freely.
             std::ofstream(p.originalPath(1), std::ios::binary | std::ios::trunc) << "not a png at all";
         },
         "level 1: "},
        {"MissingLevelLine",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             // Level 2 keeps its pictures but loses its line, so the two sources disagree about
             // how many levels there are.
             lines.pop_back();
             p.writeInfo(lines);
             p.writeLevel(2, PackFixture::spots());
         },
         "LevelInfo"},
        {"TrailingLineFeed", [](PackFixture& p) { p.writeInfo(p.standardLines(), true); },
         "LevelInfo.txt: ends with a line feed"},
        {"CarriageReturns",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             lines[0] += "\r";
             p.writeInfo(lines);
         },
         "LevelInfo.txt: line 1 ends with a carriage return"},
        {"NoChangesKey",
         [](PackFixture& p) {
             auto lines = p.standardLines();
             // Called without notes, format leaves out the "changes" key, which is a different
             // fault from an array of the wrong length.
             lines[1] = LevelInfoLine::format(PackFixture::markersFor(PackFixture::spots()));
             p.writeInfo(lines);
         },
         "level 2: LevelInfo line has no \"changes\" array"},
        {"ChangesShort", [](PackFixture& p) { editChanges(p, [](auto& n) { n.pop_back(); }); },
         "level 2: 7 entries in \"changes\" for 8 in \"pos\""},
        {"UnknownKind", [](PackFixture& p) { editChanges(p, [](auto& n) { n[0].kind = "wobbled"; }); },
         "level 2: change 0 (wobbled house): unknown kind of change"},
        {"SamePairTwice", [](PackFixture& p) { editChanges(p, [](auto& n) { n[1] = n[0]; }); },
         "level 2: changes 0 and 1 are both removed house"},
        {"ObjectChangedThrice",
         [](PackFixture& p) { editChanges(p, [](auto& n) { n[1].object = n[2].object = "house"; }); },
         "level 2: 3 changes on house (two at most)"},
        {"AddedSun", [](PackFixture& p) { editChanges(p, [](auto& n) { n[1].object = "sun"; }); },
         "level 2: change 1 (added sun): a sun or moon is never added"},
        {"ChangeTooSmallForAPhone",
         [](PackFixture& p) {
             auto spots = PackFixture::spots();
             // Half a side of 8 gives a square of 17 x 17 = 289 pixels, about 0.04 % of the 795046
             // in the picture. The standard half of 20 gives 1681 pixels, about 0.21 %, which
             // passes the 0.11 % limit.
             spots[3].half = 8;
             p.writeLevel(2, spots);
         },
         "level 2: marker 3 at (360,181): change smaller than 0.11 % of the picture"},
        {"WrongSize",
         [](PackFixture& p) {
             // Both pictures of level 1 get the same small size, so they still match each other
             // and the fault has to come from the comparison with the expected size.
             std::vector<uint8_t> small(100 * 80 * 3, 200);
             std::string error;
             PngFile::writeRgb(p.originalPath(1), 100, 80, small.data(), 3, error);
             PngFile::writeRgb(p.differentPath(1), 100, 80, small.data(), 3, error);
         },
         "level 1: picture size 100x80, expected 1042x763"},
    };
    return cases;
}

// The parameter is an index into brokenCases(), and each index gets a fresh pack, so damage never
// carries over from one case to the next.
class PackCheckerRejects : public ::testing::TestWithParam<size_t> {};

TEST_P(PackCheckerRejects, WithAClearLine) {
    const BrokenCase& c = brokenCases()[GetParam()];
    PackFixture pack(2);
    c.breakIt(pack);
    std::vector<std::string> faults = runChecker(pack);
    bool found = false;
    // One matching line is enough. Damage may raise further faults, and these are printed only
    // when the expected one is absent.
    for (const std::string& f : faults) found = found || f.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected a fault containing \"" << c.expected << "\", got:\n" << joined(faults);
}

// The range takes its end from the list itself, so a case added there becomes a test without a
// change here.
INSTANTIATE_TEST_SUITE_P(Broken, PackCheckerRejects, ::testing::Range(size_t(0), brokenCases().size()),
                         [](const auto& param) { return std::string(brokenCases()[param.param].name); });

// The rules over many levels, judged from the changes alone.
std::vector<LevelFacts> levelsWith(int count, const std::function<std::vector<ChangeNote>(int)>& changesOf) {
    // Only the level number and the changes are filled in; the other facts keep their defaults,
    // and no picture is needed.
    std::vector<LevelFacts> out;
    for (int level = 1; level <= count; ++level) {
        LevelFacts f;
        f.level = level;
        f.changes = changesOf(level);
        out.push_back(f);
    }
    return out;
}

// The two counts overlap from the front: eight(4, 1) gives a part-removed cloud, three more
// removed parts, then four moved objects. Each level thus has partLevel eighths of part-level
// changes and clouds eighths of clouds.
std::vector<ChangeNote> eight(int partLevel, int clouds) {
    std::vector<ChangeNote> n;
    const char* objects[] = {"house", "tree", "car", "kite", "shop", "fox", "bird", "boat"};
    for (int i = 0; i < 8; ++i) {
        n.push_back({i < partLevel ? "part-removed" : "moved", i < clouds ? "cloud" : objects[i]});
    }
    return n;
}

TEST(PackReport, JudgesTheCurveAndTheShareOfClouds) {
    struct Case {
        const char* name;
        std::function<std::vector<ChangeNote>(int)> changesOf;
        const char* expected;  // "" when the pack is fine
    };
    // The 62 levels form two bands of 31. One part-level change in eight is 12.5 % and three in
    // eight are 37.5 %. In the cloudy case the 31 odd levels have one cloud each, so 31 of 496
    // changes are clouds: 6.25 %, printed as 6.2.
    const std::vector<Case> cases = {
        {"a rising curve", [](int level) { return eight(level <= 31 ? 0 : 4, 0); }, ""},
        {"busy start", [](int level) { return eight(level <= 31 ? 1 : 4, 0); }, "levels 1-31 have 12.5 %"},
        {"flat end", [](int level) { return eight(level <= 31 ? 0 : 3, 0); }, "levels 32-62 have 37.5 %"},
        {"cloudy", [](int level) { return eight(level <= 31 ? 0 : 4, level % 2); }, "pack: clouds are 6.2 %"},
    };
    for (const Case& c : cases) {
        PackReport report;
        report.packLevels = 62;
        report.levels = levelsWith(62, c.changesOf);
        std::string faults = joined(report.packFaults());
        // A case with "" demands that no rule at all complains, whereas a faulty case only has to
        // contain its own line.
        if (*c.expected) {
            EXPECT_NE(faults.find(c.expected), std::string::npos) << c.name << ": " << faults;
        } else {
            EXPECT_EQ(faults, "") << c.name;
        }
        EXPECT_NE(report.text().find("change kinds per band of 31 levels"), std::string::npos);
    }
}

// The fixture's squares stand for mirrored objects: a square that fills its object's box
// turned round for all to see; the same square in a box five times its side is a highlight
// that swapped sides on a near-symmetric drawing.
TEST(PackChecker, AMirrorMustChangeMoreThanAHighlight) {
    // With grow 0 the 41-pixel square fills its box. With 80 the box is 201 pixels a side and the
    // same square covers about 4 % of it.
    for (int grow : {0, 80}) {
        PackFixture pack(1);
        PackFixture::Spot s = PackFixture::spots()[0];
        // The box is left, top, right, bottom, with right and bottom one past the last pixel. For
        // the first spot that is 110,180,151,221, and 30,100,231,301 when grown, still inside the
        // picture.
        std::string box = std::to_string(s.col - s.half - grow) + "," + std::to_string(s.row - s.half - grow) + "," +
                          std::to_string(s.col + s.half + 1 + grow) + "," + std::to_string(s.row + s.half + 1 + grow);
        // The record stays on one line, as JSON Lines needs. Its change 0 is a mirrored bird
        // although LevelInfo says a removed house, so the fault searched for below can only take
        // its words from the scene.
        std::string record =
            "{\"level\":1,\"theme\":\"town\",\"stage\":0,\"skyBottom\":300,\"horizon\":380,"
            "\"seaTop\":0,\"objects\":[],\"changes\":[{\"kind\":\"mirrored\",\"index\":0,\"after\":"
            "{\"object\":\"bird\",\"zone\":\"sky\",\"box\":[" +
            box + "],\"main\":\"#5bc0eb\",\"second\":\"#5bc0eb\",\"accent\":\"#5bc0eb\",\"hidden\":false}}]}";
        std::string path = pack.dir() + "/scenes.jsonl";
        std::ofstream(path) << record << "\n";
        PackChecker checker(pack.dir());
        std::vector<std::string> faults;
        ASSERT_TRUE(checker.loadInfo(faults));
        checker.loadScenes(path, faults);
        std::string all = joined(checker.checkRange(1, 1, 1));
        bool flagged = all.find("change 0: mirrored bird changes only") != std::string::npos;
        EXPECT_EQ(flagged, grow > 0) << all;
    }
}

// The last 61 levels of a 310-level pack: eight changes each, the first `rotated` levels
// with a turned part and the next `faces` with a face, on kinds that take turns; every other
// part-level change is on a part of its own, except `sameCat` levels that all take the cat
// off the bench.
std::vector<LevelFacts> lateLevels(int rotated, int faces, int kinds, int sameCat) {
    // Levels 250 to 310 hold 61 x 8 = 488 changes, so 15 turned parts are 3.07 % and 14 are 2.87
    // %. That puts the limit of 3 % between the first two cases.
    std::vector<LevelFacts> out;
    for (int level = 1; level <= 310; ++level) {
        LevelFacts f;
        f.level = level;
        int late = level - 250;
        for (int i = 0; i < 8; ++i) {
            ChangeNote c{"moved", "house" + std::to_string(i)};
            std::string part;
            // Consecutive levels step through the kinds by remainder, so 15 of them meet every one
            // of the three or four kinds.
            if (late >= 0 && i == 0 && late < rotated) c = {"part-rotated", "clock" + std::to_string(late % kinds)};
            if (late >= 0 && i == 0 && late >= rotated && late < rotated + faces) {
                c = {"expression", "fox" + std::to_string(late % kinds)};
            }
            if (late >= 0 && i >= 1 && i <= 3) c = {"part-removed", "shop" + std::to_string(level)};
            // Must come after the line above, because it replaces the shop given to change 1. With
            // 15 turned parts and 15 faces there are 183 + 30 = 213 part-level changes, and 11
            // cats off the bench are 5.2 % of them.
            if (late >= 0 && i == 1 && late < sameCat) c = {"part-removed", "bench"};
            if (PackChecker::partLevel(c.kind)) part = c.kind == "part-removed" ? "cat" : "hand";
            f.changes.push_back(c);
            // parts runs parallel to changes, with an empty string where the change is not to a
            // part, so both must grow together.
            f.parts.push_back(part);
        }
        out.push_back(f);
    }
    return out;
}

TEST(PackReport, LateLevelsTurnPartsAndFacesOnManyKinds) {
    struct Case {
        const char* name;
        int rotated, faces, kinds, sameCat;
        const char* expected;  // "" when the late levels are fine
    };
    const Case cases[] = {
        {"enough of both on four kinds", 15, 15, 4, 0, ""},
        {"too few turned parts", 14, 15, 4, 0, "part-rotated is 2.9 % of the changes (3.0 % at least)"},
        {"faces on three kinds", 15, 15, 3, 0, "expression on 3 kinds (4 at least)"},
        {"one pair worn out", 15, 15, 4, 11, "bench cat is 5.2 % of the part-level changes (5.0 % at most)"},
    };
    for (const Case& c : cases) {
        PackReport report;
        report.packLevels = 310;
        report.levels = lateLevels(c.rotated, c.faces, c.kinds, c.sameCat);
        std::string faults;
        for (const std::string& f : report.packFaults()) {
            // Only the last band is judged here. The levels before it contain nothing but moved
            // houses, and whatever the report says of them does not count.
            if (f.find("levels 250-310:") != std::string::npos) faults += f + "\n";
        }
        if (*c.expected) {
            EXPECT_NE(faults.find(c.expected), std::string::npos) << c.name << ": " << faults;
        } else {
            EXPECT_EQ(faults, "") << c.name;
        }
    }
}

// Each theme over the pack: one seen three times or more must be set on three stages; the
// per-theme table lists them.
// A theme whose pictures are mostly three kinds is rows of the same things, however many
// kinds it offers; the report names them.
TEST(PackReport, NoThemeIsMostlyThreeKinds) {
    struct Case {
        const char* name;
        std::vector<std::string> objects;  // of each of the theme's two levels
        const char* expected;              // "" when the pack is fine
    };
    // Both levels of the theme show the same nine objects, so the shares are those of one level:
    // three of nine is 33.3 %, under the limit, and six of nine is 66.7 %. The three kinds tie and
    // are named in alphabetical order.
    const Case cases[] = {
        {"nine kinds alike", {"shell", "crab", "ball", "bucket", "umbrella", "boat", "cloud", "sun", "kite"}, ""},
        {"shells, crabs and balls",
         {"shell", "shell", "crab", "crab", "ball", "ball", "bucket", "umbrella", "boat"},
         "pack: the beach's three commonest kinds (ball, crab, shell) are 66.7 % of its objects (35.0 % at most)"},
    };
    for (const Case& c : cases) {
        PackReport report;
        report.packLevels = 2;
        for (int level = 1; level <= 2; ++level) {
            LevelFacts f;
            f.level = level;
            f.theme = "beach";
            f.objects = c.objects;
            report.levels.push_back(f);
        }
        std::string faults;
        for (const std::string& f : report.packFaults()) faults += f + "\n";
        // Compares the whole output, so a second fault would fail the case as well.
        EXPECT_EQ(faults, *c.expected ? std::string(c.expected) + "\n" : "") << c.name;
    }
}

TEST(PackReport, AThemeMetOftenIsSetOnThreeStages) {
    struct Case {
        const char* name;
        std::vector<std::string> beachStages;  // one per level of the beach
        const char* expected;                  // "" when the pack is fine
    };
    // The last case has one stage but only two levels, below the three from which the rule
    // applies.
    const Case cases[] = {
        {"three stages", {"shore", "pier", "dunes", "shore"}, ""},
        {"two stages over four levels",
         {"shore", "pier", "shore", "pier"},
         "beach is set on 2 stages over its 4 levels"},
        {"met twice, on one stage", {"shore", "shore"}, ""},
    };
    for (const Case& c : cases) {
        PackReport report;
        report.packLevels = 8;
        // Runs on through both loops, so the town's levels follow the beach's and no number is
        // used twice.
        int level = 0;
        for (const std::string& stage : c.beachStages) {
            LevelFacts f;
            f.level = ++level;
            f.theme = "beach";
            f.stageName = stage;
            // Nine kinds, one each: no three of them crowd the beach.
            f.objects = {"shell", "crab", "ball", "bucket", "umbrella", "boat", "cloud", "sun", "kite"};
            report.levels.push_back(f);
        }
        // Three levels on three stages keep the town itself within the rule. The table lists
        // stages by name, not in the order they were added here.
        for (const char* stage : {"corner", "square", "riverside"}) {
            LevelFacts f;
            f.level = ++level;
            f.theme = "town";
            f.stageName = stage;
            report.levels.push_back(f);
        }
        std::string faults = joined(report.packFaults());
        if (*c.expected) {
            EXPECT_NE(faults.find(c.expected), std::string::npos) << c.name << ": " << faults;
        } else {
            EXPECT_EQ(faults, "") << c.name;
        }
        EXPECT_NE(report.text().find("corner 1, riverside 1, square 1"), std::string::npos) << report.text();
    }
}

TEST(PackChecker, MissingLevelLineNamesTheLevel) {
    PackFixture pack(2);
    auto lines = pack.standardLines();
    lines.pop_back();
    pack.writeInfo(lines);
    PackChecker checker(pack.dir());
    std::vector<std::string> faults;
    // A missing line does not make loading fail; it surfaces only when that level is checked.
    // Exactly one fault is expected, so the level's intact pictures must add none.
    ASSERT_TRUE(checker.loadInfo(faults));
    auto levelFaults = checker.checkLevel(2);
    ASSERT_EQ(levelFaults.size(), 1u);
    EXPECT_EQ(levelFaults[0], "level 2: no LevelInfo line (the file has 1)");
}

TEST(PackChecker, BinaryExitsNonZeroOnFaultsAndZeroWhenClean) {
    PackFixture pack(2);
    // The binary's path comes from a macro set by the build. Only standard output is dropped, so
    // error messages still reach the test log.
    std::string command = std::string(DW_LEVELCHECK_BINARY) + " --pack " + pack.dir() + " > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The same command runs again on the same folder, so the missing picture alone accounts for
    // the changed exit code.
    std::filesystem::remove(pack.originalPath(1));
    EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(ContactSheet, DrawsARangeIncludingABrokenLevel) {
    PackFixture pack(3);
    std::filesystem::remove(pack.differentPath(2));
    PackChecker checker(pack.dir());
    std::vector<std::string> faults;
    ASSERT_TRUE(checker.loadInfo(faults));
    std::string sheet = pack.dir() + "/sheet.png";
    std::string error;
    ASSERT_TRUE(ContactSheet::write(checker, 1, 3, 2, sheet, error)) << error;
    RgbaImage image;
    ASSERT_TRUE(PngFile::read(sheet, image, error)) << error;
    // Each column of the sheet must have room for two thumbnails side by side, with some space
    // left over.
    EXPECT_GT(image.width, 2 * ContactSheet::thumbWidth * ContactSheet::columns);
    // Level 1's changed squares are tinted: somewhere in its cell a pixel is magenta-ish.
    bool magenta = false;
    for (int row = 0; row < image.height / 2 && !magenta; ++row) {
        for (int col = 0; col < image.width / ContactSheet::columns && !magenta; ++col) {
            const uint8_t* p = image.at(col, row);
            // The tint is needed to pass: the sky has only 120 red, and the painted squares are
            // (230,60,60), too green and not blue enough.
            magenta = p[0] > 200 && p[1] < 60 && p[2] > 100;
        }
    }
    EXPECT_TRUE(magenta);
}

}  // namespace
}  // namespace dw::test
